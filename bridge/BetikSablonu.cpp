/*
 * Fills script templates and turns page JSON into a literal that fits in them. JsonDegeriAscii
 * makes such a value, and BetikDoldur places a value without looking into it.
 */
#include "bridge/BetikSablonu.h"

#include "base/JsonDeger.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

namespace nuvra {

QString BetikDoldur(QLatin1StringView AKalip, std::initializer_list<TBetikYeri> AYerler) {
    QString sonuc;
    sonuc.reserve(AKalip.size() * 2);
    qsizetype i = 0;
    while (i < AKalip.size()) {
        const qsizetype bas = AKalip.indexOf(QLatin1Char('@'), i);
        const qsizetype son = bas < 0 ? -1 : AKalip.indexOf(QLatin1Char('@'), bas + 1);
        // No further pair of @ signs: the rest is copied and the loop ends.
        if (son < 0) {
            sonuc += AKalip.sliced(i);
            break;
        }
        sonuc += AKalip.sliced(i, bas - i);
        const QLatin1StringView ad = AKalip.sliced(bas + 1, son - bas - 1);
        const auto yer = std::find_if(AYerler.begin(), AYerler.end(),
                                      [&](const TBetikYeri& AYer) { return AYer.first == ad; });
        if (yer != AYerler.end()) {
            sonuc += yer->second;
            i = son + 1;
        } else {
            // Only the first @ is copied, since the second may open a real place: in "a@b@x@" with
            // b unknown, the scan resumes at b and then finds @x@.
            sonuc += QLatin1Char('@');
            i = bas + 1;
        }
    }
    return sonuc;
}

std::optional<QString> JsonDegeriAscii(const QString& AJson) {
    QString deger;
    try {
        const auto cozulen = JsonCozumle(AJson);
        if (!cozulen)
            return std::nullopt;
        // ensure_ascii: the value is written in pure ASCII, which also escapes U+2028 and U+2029.
        const std::string yazilan =
            cozulen->dump(-1, ' ', true, nlohmann::ordered_json::error_handler_t::strict);
        deger = QString::fromLatin1(yazilan.data(), static_cast<qsizetype>(yazilan.size()));
    } catch (...) {
        // The strict handler makes dump throw on invalid UTF-8, and that ends here as nullopt.
        return std::nullopt;
    }
    // "<" occurs only inside strings, where "<\/" still reads as "</".
    deger.replace(QStringLiteral("</"), QStringLiteral("<\\/"));
    return deger;
}

} // namespace nuvra
