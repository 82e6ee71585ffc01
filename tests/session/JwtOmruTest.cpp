// The expiry rule of the identity service's access token: only an empty token or a JWT within the margin
// of its "exp" counts as expired; everything the rule cannot judge is kept.

#include "session/JwtOmru.h"

#include "fixtures/GeciciLog.h"

#include <QByteArray>

#include <gtest/gtest.h>

namespace nuvra::test {
namespace {

// Feeds hand-built tokens to the expiry check together with a fixed present time, so no result
// depends on the machine's clock. The helpers place a JSON body between a constant header and a
// constant last part. The verdict rests on "exp" unless "iat" lies too far in the future.
constexpr std::int64_t kSimdi = 1'800'000'000;

// JWT parts are base64url without the trailing "=", so the body has to be encoded the same way.
QString Jwt(const QByteArray& AGovde) {
    return QStringLiteral("eyJhbGciOiJIUzI1NiJ9.") +
           QString::fromLatin1(
               AGovde.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)) +
           QStringLiteral(".imza");
}
QString ExpJwt(std::int64_t AExp) {
    return Jwt("{\"exp\":" + QByteArray::number(AExp) + "}");
}

TEST(JwtOmru, JudgesOnlyWhatItCanRead) {
    struct TDurum {
        const char* Ad;
        QString Token;
        bool Doldu;
    } durumlar[] = {
        {"bos", QString(), true},
        {"bosluklar", QStringLiteral("  \t "), true},
        {"noktasiz", QStringLiteral("gizli-erisim-duz"), false},
        {"govde_base64_degil", QStringLiteral("a.%%%%.c"), false},
        {"govde_nesne_degil", Jwt("[1,2]"), false},
        {"govde_json_degil", Jwt("{exp:1"), false},
        {"exp_yok", Jwt("{\"sub\":\"ali\"}"), false},
        {"exp_metin", Jwt("{\"exp\":\"1\"}"), false},
        {"pay_disinda", ExpJwt(kSimdi + 61), false},
        {"payin_tam_sinirinda", ExpJwt(kSimdi + 60), true},
        {"30_sn_kaldi", ExpJwt(kSimdi + 30), true},
        {"coktan_doldu", ExpJwt(kSimdi - 3600), true},
        {"ondalik_exp", Jwt("{\"exp\":" + QByteArray::number(kSimdi + 30) + ".5}"), true},
        {"iki_parca_yeter", QStringLiteral("x.") + ExpJwt(kSimdi).section(QLatin1Char('.'), 1, 1), true},
        {"iat_5_dk_ileride_yargilanir",
         Jwt("{\"iat\":" + QByteArray::number(kSimdi + 300) + ",\"exp\":" + QByteArray::number(kSimdi) + "}"),
         true},
    };
    // The margin's edge belongs to the expired side: 61 seconds left is kept, 60 counts as
    // expired. A fractional "exp" is accepted as a number, and two parts are enough because the
    // last one is not looked at.
    for (const TDurum& d : durumlar)
        EXPECT_EQ(JwtSuresiDoldu(d.Token, kJwtPayiSn, kSimdi), d.Doldu) << d.Ad;
}

TEST(JwtOmru, ATokenIssuedInTheFutureIsNotJudgedAndTheClockIsSuspected) {
    TGeciciLog log;
    // By its "exp", ten seconds ago, this token would be expired, but an "iat" 600 seconds ahead
    // stops the judgement. The table above still judges one that is 300 ahead, so small clock
    // differences are tolerated.
    const QString token = Jwt("{\"iat\":" + QByteArray::number(kSimdi + 600) +
                              ",\"exp\":" + QByteArray::number(kSimdi - 10) + "}");
    EXPECT_FALSE(JwtSuresiDoldu(token, kJwtPayiSn, kSimdi));
    EXPECT_TRUE(
        log.Govde().contains(QStringLiteral("WARN - [OT654f-JWT] saat kaymasi suphesi (iat gelecekte: iat=") +
                             QString::number(kSimdi + 600) + QStringLiteral(" simdi=") +
                             QString::number(kSimdi) + QStringLiteral(") -> omur karari VERILMEDI")))
        << log.Govde().join('\n').toStdString();
}

} // namespace
} // namespace nuvra::test
