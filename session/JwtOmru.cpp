/*
 * Judges from a token's text alone whether it has run out; the signature is not checked. The
 * second dot-separated part is decoded to JSON and its "exp" compared with the given time plus a
 * margin. A blank token gives true, while each failure on the way to "exp" gives false.
 */
#include "session/JwtOmru.h"

#include "app/uMatrixLogger.h"

#include <QByteArray>
#include <QDateTime>

#include <nlohmann/json.hpp>

namespace nuvra {

namespace {

// A JSON number that fits 64 bits; nothing for other types (a string "exp" is not a date).
bool Tamsayi64(const nlohmann::json& AJson, const char* AAd, std::int64_t& ADeger) {
    const auto it = AJson.find(AAd);
    if (it == AJson.end())
        return false;
    if (it->is_number_integer()) {
        ADeger = it->get<std::int64_t>();
        return true;
    }
    if (it->is_number_float()) {
        const double d = it->get<double>();
        // Casting a double beyond the 64-bit range is undefined, so the bounds lie just inside it.
        // The negated form also refuses NaN.
        if (!(d > -9.2e18 && d < 9.2e18))
            return false;
        ADeger = static_cast<std::int64_t>(d);
        return true;
    }
    return false;
}

} // namespace

bool JwtSuresiDoldu(const QString& AToken, std::int64_t APaySn, std::int64_t ASimdi) {
    try {
        if (AToken.trimmed().isEmpty())
            return true;
        const QStringList parcalar = AToken.split(QLatin1Char('.'));
        if (parcalar.size() < 2)
            return false;
        QByteArray govde = parcalar.at(1).toLatin1();
        // Maps the two letters special to base64url to the standard ones; the loop then restores
        // the padding, so 22 letters get two "=".
        govde.replace('-', '+').replace('_', '/');
        while (govde.size() % 4 != 0)
            govde.append('=');
        const auto cozulen = QByteArray::fromBase64Encoding(govde, QByteArray::AbortOnBase64DecodingErrors);
        if (!cozulen)
            return false;
        // With false as last argument a parse error gives a discarded value instead of an
        // exception, and is_object refuses it.
        const nlohmann::json json = nlohmann::json::parse(cozulen.decoded.toStdString(), nullptr, false);
        if (!json.is_object())
            return false;
        std::int64_t exp = 0;
        if (!Tamsayi64(json, "exp", exp))
            return false;
        std::int64_t iat = 0;
        if (Tamsayi64(json, "iat", iat) && iat > ASimdi + 300) {
            TMatrixLogger::Warning(QStringLiteral("[OT654f-JWT] saat kaymasi suphesi (iat gelecekte: iat=") +
                                   QString::number(iat) + QStringLiteral(" simdi=") +
                                   QString::number(ASimdi) + QStringLiteral(") -> omur karari VERILMEDI"));
            return false;
        }
        // With exp = 1000 and a margin of 60, the token counts as expired from ASimdi = 940 on.
        return ASimdi + APaySn >= exp;
    } catch (...) {
        return false;
    }
}

bool JwtSuresiDoldu(const QString& AToken, std::int64_t APaySn) {
    return JwtSuresiDoldu(AToken, APaySn, QDateTime::currentSecsSinceEpoch());
}

} // namespace nuvra
