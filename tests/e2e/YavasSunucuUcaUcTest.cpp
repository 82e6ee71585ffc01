// A slow identity server end to end on the real engine against the local ecosystem, on the real clock of
// the watchdogs: every answer of kim. held back 8 s (connection and handshake at once, the first byte late)
// is a slow server, not a dead one: the home page loads and stays, with no offline screen in between, for
// three minutes of the program's probes and timers. A kim. that does not answer at all still gives the
// offline screen, whose loads over three more minutes get no environment script and no token pull; the
// pull comes again with the real page.
//
// It watches for six real minutes, so it runs only under its own CTest entry (YavasSunucuUcaUc.Uzun, with
// a longer time limit; NUVRA_UZUN_UCAUC=1), in a process of its own as the web engine needs.

#include "fixtures/PencereTesti.h"
#include "fixtures/QtUygulamasi.h"
#include "fixtures/UcaUcOrtami.h"
#include "shell/u_nuvra_webform.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace nuvra::test {
namespace {

const QString kEvDurumu = u"(document.body && document.body.dataset.durum) || ''"_s;

TEST(YavasSunucuUcaUc, ASlowIdentityServerIsNotADeadOne) {
    if (qEnvironmentVariable("NUVRA_UZUN_UCAUC") != u"1"_s)
        GTEST_SKIP() << "six real minutes: run by its own CTest entry YavasSunucuUcaUc.Uzun";
    if (QCoreApplication::instance())
        GTEST_SKIP() << "needs a process of its own (the web engine must start in the isolated home)";

    TUcaUcOrtami o;
    ASSERT_TRUE(o.Hazir()) << o.Hata().toStdString();
    TYerelEkosistem& eko = o.Eko();
    ASSERT_TRUE(eko.YavasAyarla(u"kim"_s, 8000)) << eko.Hata().toStdString();
    MotoruSec();
    QtUygulamasi::Hazirla();
    auto f = PencereAc();
    TTMSFNCWebBrowser* const ev = f->wb_nuvra;

    // Loaded within a minute: its document and every file of it arrive 8 s late.
    ASSERT_TRUE(SayfadaBekle(ev, kEvDurumu, u"\"girissiz\""_s, 60s)) << o.LogSonu();
    const QString sayfa = ev->GetURL();
    ASSERT_TRUE(sayfa.startsWith(eko.Url(u"kim"_s, {}))) << sayfa.left(80).toStdString();
    EXPECT_TRUE(o.LogdaVar(u"[OT393e-NUVRA-INJECT] anasayfa JS env inject"_s)) << o.LogSonu();

    // Three minutes of the program's probes, watchdogs and polls: the page stays, nothing replaces it.
    const int ilk = o.SatirSayisi();
    EXPECT_FALSE(QtUygulamasi::Bekle(
        [&] {
            return o.LogdaVar(u"Offline ekran gosterildi (nuvra)"_s, ilk) || o.LogdaVar(u"[OT531n]"_s, ilk) ||
                   o.LogdaVar(u"[OT395j2-WD] 25sn + "_s, ilk);
        },
        180s))
        << o.LogSonu();
    EXPECT_EQ(ev->GetURL(), sayfa);
    EXPECT_EQ(Deger(ev, kEvDurumu), u"\"girissiz\""_s);
    // It was slow all along: the internet probe on kim. gave up in its 2.5 s, the secondary one answered.
    EXPECT_GT(eko.IstekSayisi(u"kim"_s, u"HEAD"_s, u"/generate_204"_s), 0)
        << eko.SayaclarMetni().toStdString();

    // A kim. that does not answer at all: the offline screen, as ever.
    ASSERT_TRUE(eko.YavasAyarla(u"kim"_s, 0)) << eko.Hata().toStdString();
    ASSERT_TRUE(eko.HostDurdur(u"kim"_s)) << eko.Hata().toStdString();
    const int durdu = o.SatirSayisi();
    f->NuvraBaslangicUrlAyarla();
    EXPECT_TRUE(o.SatirBekle(u"[OT394s-OFFLINE] Offline ekran gosterildi (nuvra)"_s, durdu, 60s))
        << o.LogSonu();
    EXPECT_TRUE(SayfadaBekle(
        ev, u"document.querySelector('.bas') ? document.querySelector('.bas').textContent : ''"_s,
        u"\"Sunucuya ulasilamiyor\""_s, 30s))
        << o.LogSonu();

    // Three minutes on the offline page, which loads again and again (its own retry every 30 s, the
    // recovery poll while m. answers): none of its loads gets the home app's environment or a token pull.
    const int offline = o.SatirSayisi();
    const auto uygulamaIcin = [&] {
        return o.LogdaVar(u"[OT393e-NUVRA-INJECT] anasayfa JS env inject"_s, offline) ||
               o.LogdaVar(u"[OT647-TOKEN-PULL] token BOS"_s, offline);
    };
    EXPECT_FALSE(QtUygulamasi::Bekle(uygulamaIcin, 180s)) << o.LogSonu();
    EXPECT_GE(o.Say(u"[OT650-DONGU] NavComp kendi hata ekranimiz (data:) -> hata-tespit ATLANDI (nuvra)"_s,
                    offline),
              3)
        << o.LogSonu();
    // kim. back: the real home page, and with it the pull (signed out, no token came).
    ASSERT_TRUE(eko.HostBaslat(u"kim"_s)) << eko.Hata().toStdString();
    EXPECT_TRUE(o.SatirBekle(u"[OT647-TOKEN-PULL] token BOS -> sayfadan ISTENIYOR"_s, offline, 120s))
        << o.LogSonu();
    EXPECT_TRUE(SayfadaBekle(ev, kEvDurumu, u"\"girissiz\""_s, 60s)) << o.LogSonu();
}

} // namespace
} // namespace nuvra::test
