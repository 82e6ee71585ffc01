// The recovery page after a render-process failure: its text, and its behaviour in a real offscreen page of
// the default engine: the ordinary page reopens its target after about 2.5 s by itself, the crash-loop page
// waits for its button.

#include "health/RenderKurtarmaSayfasi.h"

#include "base/JsKacis.h"
#include "engines/VarsayilanMotor.h"
#include "fixtures/MotorTesti.h"
#include "fixtures/TestWebProfili.h"
#include "fixtures/YerelHttp.h"

#include <gtest/gtest.h>

#include <mutex>

using namespace Qt::Literals::StringLiterals;

namespace nuvra::test {
namespace {

// Quotes, a backslash, an element end, markup and a non-ASCII letter: none may end the literal or the script.
const QString kGarip = u"?q=%22\"'\\</script><b>ç&x=1"_s;

TEST(RenderKurtarmaSayfasi, TheTargetIsAnInertLiteralAndTheLoopFlagIsWritten) {
    const QString sayfa =
        RenderKurtarmaSayfasi(u"https://t.ornek.localhost/panel/chat.html"_s + kGarip, false);
    EXPECT_TRUE(
        sayfa.contains(u"var _u=\"https://t.ornek.localhost/panel/chat.html?q=%22\\\"'\\\\\\u003c/script>"
                       u"\\u003cb>\\u00e7&x=1\";\nvar _dongu=false;"_s))
        << sayfa.toStdString();
    EXPECT_EQ(sayfa.count(u"</script>"_s), 1) << "only the page's own";
    EXPECT_TRUE(RenderKurtarmaSayfasi(u"https://x.localhost/"_s, true).contains(u"var _dongu=true;"_s));
    for (const QString& parca :
         {u"<meta charset=\"UTF-8\">"_s, u"<div class=\"logo\">Nuvra</div>"_s,
          u"<div class=\"ikon\">&#128260;</div>"_s, u"<div class=\"bas\">Uygulama tazeleniyor</div>"_s,
          u"Nuvra belleği temizleniyor. Birkaç saniye içinde kaldığınız yerden otomatik açılacak."_s,
          u"<i id=\"bar\"></i>"_s, u"onclick=\"ac()\">&#9889; Şimdi Aç</button>"_s,
          u"Sorun devam ederse Nuvra&#39;yu tamamen kapatıp yeniden açın."_s,
          u"<div class=\"durum\" id=\"durum\"></div>"_s, u"transition:width .25s linear"_s,
          u"function ac(){ try{ document.getElementById(\"durum\").textContent=\"Açılıyor...\"; }catch(e){} "
          u"location.replace(_u); }"_s})
        EXPECT_TRUE(sayfa.contains(parca)) << parca.toStdString();
}

class RenderKurtarmaSayfasiMotor : public TMotorTesti {
protected:
    static void SetUpTestSuite() { TestWebProfiliHazirla(); }
    void SetUp() override {
        TMotorTesti::SetUp();
        VarsayilanWebMotorunuKaydet();
        FHttp.Sunucu().Get("/hedef", [this](const httplib::Request& AIstek, httplib::Response& AYanit) {
            {
                std::lock_guard kilit(FKilit);
                FHedefler << QString::fromStdString(AIstek.target);
            }
            AYanit.set_content("<title>hedef</title>", "text/html");
        });
        ASSERT_TRUE(FHttp.Baslat());
    }
    QStringList Hedefler() {
        std::lock_guard kilit(FKilit);
        return FHedefler;
    }

    TYerelHttp FHttp;
    std::mutex FKilit;
    QStringList FHedefler;
};

TEST_F(RenderKurtarmaSayfasiMotor, TheOrdinaryPageReopensItsTargetAndTheLoopPageWaits) {
    const QString hedef = FHttp.Url(u"/hedef"_s) + kGarip;
    TTMSFNCWebBrowser* dongu = Kur();
    ASSERT_TRUE(Baslat(dongu));
    ASSERT_TRUE(Yukle(RenderKurtarmaSayfasi(hedef, true)));
    EXPECT_EQ(Y(Calistir(u"_u"_s, dongu)), Y(JsonTirnakla(hedef)));
    EXPECT_EQ(Y(Calistir(u"document.getElementById('durum').textContent"_s, dongu)),
              Y(u"\"Otomatik yenileme duraklatıldı — lütfen şimdi aç.\""_s));
    EXPECT_EQ(Y(Calistir(u"document.getElementById('bar').style.width"_s, dongu)), Y(u"\"100%\""_s));
    const QString donguKonumu = Calistir(u"location.href"_s, dongu);

    // Loaded after the loop page: by the time it has reopened its target, the loop page has had as long.
    TTMSFNCWebBrowser* olagan = Kur();
    ASSERT_TRUE(Baslat(olagan));
    ASSERT_TRUE(Yukle(RenderKurtarmaSayfasi(hedef, false)));
    ASSERT_TRUE(Bekle([&] { return !Hedefler().isEmpty(); }, std::chrono::seconds(30)));
    ASSERT_TRUE(Bekle([&] { return olagan->GetURL().startsWith(FHttp.Url(u"/hedef"_s)); }));
    EXPECT_EQ(Y(Calistir(u"document.title"_s, olagan)), Y(u"\"hedef\""_s));
    EXPECT_TRUE(Hedefler()[0].startsWith(u"/hedef?q=%22"_s)) << Y(Hedefler()[0]);

    EXPECT_EQ(Y(Calistir(u"location.href"_s, dongu)), Y(donguKonumu));
    EXPECT_EQ(Hedefler().size(), 1);
    // Its button reopens the target.
    Calistir(u"document.querySelector('button').click(); 1"_s, dongu);
    ASSERT_TRUE(Bekle([&] { return Hedefler().size() == 2; }));
}

} // namespace
} // namespace nuvra::test
