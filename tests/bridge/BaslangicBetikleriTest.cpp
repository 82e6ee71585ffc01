// The start-up scripts in a real page: what the page sees after each has run.

#include "bridge/BaslangicBetikleri.h"

#include "base/Surum.h"
#include "fixtures/TestSayfasi.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace nuvra {
namespace {

// The generated version: a build of another version must tell the pages its own.
const QString kSurum = QString::fromLatin1(kProgramSurumu);

using test::TTestSayfasi;

TEST(BaslangicBetikleri, MessagingEnvironmentSetsTheGlobalsAndCallsThePage) {
    TTestSayfasi sayfa;
    ASSERT_TRUE(sayfa.Yukle(uR"(<html><body><span id="qz-surum-apk"></span><script>
window.qzNative = {};
window.kayit = [];
window.qzAPKHazir = function () { kayit.push("hazir"); };
window.qzBildirimOdaKontrol = function (n) { kayit.push("oda:" + n); };
</script></body></html>)"_s));
    sayfa.Calistir(MesajlasmaOrtamBetigi());
    EXPECT_EQ(sayfa.Calistir(u"[qzApkAktif, qzApkPlatform, qzOS, qzApkSurum, qzApkPaket, qzPlayKurulum, "
                             u"qzNativeCallerHazir].join('|')"_s),
              u"true|linux|linux|"_s + kSurum + u"||false|false"_s);
    EXPECT_EQ(
        sayfa.Calistir(u"kayit.join(',') + '/' + document.getElementById('qz-surum-apk').textContent"_s),
        u"hazir,oda:navcomp/"_s + kSurum);
}

TEST(BaslangicBetikleri, MessagingEnvironmentSurvivesAPageWithoutAnyOfItsNames) {
    TTestSayfasi sayfa;
    ASSERT_TRUE(sayfa.Yukle(u"<html><body>bos</body></html>"_s));
    sayfa.Calistir(MesajlasmaOrtamBetigi());
    EXPECT_EQ(sayfa.Calistir(u"String(window.qzApkSurum)"_s), kSurum);
    EXPECT_TRUE(sayfa.Konsol().filter(u"qzNative inject:"_s).isEmpty());
}

TEST(BaslangicBetikleri, HomeEnvironmentWritesTheFooterOnceItAppears) {
    TTestSayfasi sayfa;
    ASSERT_TRUE(sayfa.Yukle(uR"(<html><body><span id="nuvra-surum-apk"></span><script>
window.sayac = 0;
function _surumGuncelle() { sayac++; }
setTimeout(function () { var f = document.createElement("div"); f.id = "footer-surum"; document.body.appendChild(f); }, 500);
</script></body></html>)"_s));
    sayfa.Calistir(AnasayfaOrtamBetigi());
    EXPECT_EQ(sayfa.Calistir(u"sayac + '/' + document.getElementById('nuvra-surum-apk').textContent"_s),
              u"1/"_s + kSurum);
    EXPECT_EQ(sayfa.Bekle(u"(document.getElementById('footer-surum') || {}).textContent || ''"_s,
                          u"\U0001F4F1 Nuvra v"_s + kSurum + u" \u00b7 Linux"_s),
              u"\U0001F4F1 Nuvra v"_s + kSurum + u" \u00b7 Linux"_s);
}

TEST(BaslangicBetikleri, SocialHandOverDispatchesItsEventWithTheValuesAsTheyWere) {
    TTestSayfasi sayfa;
    ASSERT_TRUE(sayfa.Yukle(uR"(<html><body><script>
window.gelen = null;
window.addEventListener("nuvras_sso_hazir", function (e) { gelen = e.detail; });
</script></body></html>)"_s));
    // Built for another document: nothing happens.
    sayfa.Calistir(NuvrasSsoBetigi(u"@ali:x"_s, u"syt"_s, u"m.x"_s, u"jwt"_s,
                                   u"https://kim.x/oauth/sso-session"_s, u"https://s.x"_s));
    EXPECT_EQ(
        sayfa.Calistir(
            u"String(window.gelen) + String(window.__nuvras_sso) + String(window.__pellan_token_for_sso)"_s),
        u"nullundefinedundefined"_s);
    // A user id that tries to close the string and run code stays a value (the test page is a data: one).
    const QString koken = sayfa.Calistir(u"location.origin"_s);
    sayfa.Calistir(NuvrasSsoBetigi(u"@ali\";alert(1);//:x"_s, u"syt"_s, u"m.x"_s, QString(),
                                   u"https://kim.x/oauth/sso-session"_s, koken));
    EXPECT_EQ(
        sayfa.Calistir(u"[gelen.matrix_user, gelen.matrix_token, gelen.matrix_homeserver, gelen.kaynak, "
                       u"window.__nuvras_sso === gelen, qzApkAktif, qzApkOS].join('|')"_s),
        u"@ali\";alert(1);//:x|syt|m.x|nuvram_apk|true|true|linux"_s);
    EXPECT_EQ(sayfa.Calistir(u"String(window.__pellan_token_for_sso)"_s), u"undefined"_s);
}

TEST(BaslangicBetikleri, WaitingParametersArriveAsTheirValueOrNotAtAll) {
    TTestSayfasi sayfa;
    ASSERT_TRUE(sayfa.Yukle(uR"(<html><body><script>
window.gelen = [];
window.addEventListener("nuvras_goster", function (e) { gelen.push(JSON.stringify(e.detail)); });
</script></body></html>)"_s));
    const std::optional<QString> betik = GecikmisParamBetigi(uR"({"a":"</script>\u2028","b":[1,2]})"_s);
    ASSERT_TRUE(betik.has_value());
    sayfa.Calistir(*betik);
    EXPECT_EQ(
        sayfa.Calistir(
            u"String(gelen.length === 1 && gelen[0] === JSON.stringify({a: '</script>\\u2028', b: [1, 2]}))"_s),
        u"true"_s);
    EXPECT_FALSE(GecikmisParamBetigi(u"1);alert(2"_s).has_value());
}

} // namespace
} // namespace nuvra
