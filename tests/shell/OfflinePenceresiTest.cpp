// The wiring of the offline screens, render-crash recovery and the socket-staleness check into the main
// window, over fake engines on virtual time with a scripted prober: the navigation gate and the
// completions reach the screens, the engine's events and the page commands reach their objects. The
// objects' own rules are tested in tests/health/.

#include "base/Utf8.h"
#include "fixtures/QtYazdir.h"
#include "fixtures/SahteYoklayici.h"
#include "health/UrlYoklama.h"
#include "shell/SahteMotorluPencere.h"

namespace nuvra::test {
namespace {

// The window with the cached internet answer in the test's hands.
class TOfflinePencere : public Tf_nuvra_webform {
public:
    bool Cevrimici = true;

private:
    bool InternetVarMi() override { return Cevrimici; }
};

const QString kSohbetSayfasi = u"https://t.nuvrabiz.com/panel/chat.html?embed=apk&nuvra_at=gizli.jwt"_s;
const QString kSohbetLog = u"https://t.nuvrabiz.com/panel/chat.html"_s;
const QString kSosyalLog = u"https://s.nuvrabiz.com/x/xnuvras/web/panel/"_s;

class OfflinePenceresi : public SahteMotorluPencere {
protected:
    void SetUp() override {
        SahteMotorluPencere::SetUp();
        FYoklayici.VarsayilanAyarla(false); // a URL the test has not scripted is dead
        FYoklayici.Kur();
    }
    void TearDown() override {
        FSaat->IscileriBirak();
        UrlYoklayiciAyarla(nullptr);
        SahteMotorluPencere::TearDown();
    }

    // A started window whose three views have shown their splash pages: every later completion is a page.
    std::unique_ptr<TOfflinePencere> Ac() {
        auto f = std::make_unique<TOfflinePencere>();
        f->show();
        FSaat->Ilerlet(50);
        // The internet passes (the first one and every 5 s) are not these tests' subject.
        f->net_t->SetEnabled(false);
        f->sunucuIzle_t->SetEnabled(false);
        FSaat->IscileriBirak();
        for (TTMSFNCWebBrowser* wb : {f->wb_nuvram, f->wb_nuvras, f->wb_nuvra})
            M(wb).GezinmeTamam(kSplash);
        EXPECT_EQ(FSaat->TutulanIsciSayisi(), 0u);
        return f;
    }
    // The offline pages loaded into a view, oldest first.
    static QStringList Sayfalar(TTMSFNCWebBrowser* AWb) { return M(AWb).HtmlYuklemeleri().filter(u"td()"_s); }
    int LogSay(const QString& AParca) const { return Say(FLog.Satirlar(), AParca); }
    void Isciler() {
        FSaat->IscileriCalistir();
        FSaat->KuyruguCalistir();
    }

    TSahteYoklayici FYoklayici;
};

TEST_F(OfflinePenceresi, GateRefusesWhileOfflineAndLetsIdentityPagesThroughWithAProbeOnly) {
    auto f = Ac();
    f->Cevrimici = false;

    EXPECT_TRUE(M(f->wb_nuvram).GezinmeOncesi(kSohbetSayfasi)) << "cancelled";
    ASSERT_EQ(Sayfalar(f->wb_nuvram).size(), 1);
    const QString sayfa = Sayfalar(f->wb_nuvram).first();
    EXPECT_TRUE(sayfa.contains(u"<div class=\"bas\">Internet baglantisi yok</div>"_s));
    EXPECT_TRUE(sayfa.contains(u"var _qzHost=\"https://t.nuvrabiz.com\";var _qzSekme=\"nuvram\";"_s));
    EXPECT_EQ(FSaat->TutulanIsciSayisi(), 0u);
    EXPECT_EQ(LogSay(u"WARN - [OT395k] Internet YOK -> navigate IPTAL + offline ekran. url="_s + kSohbetLog),
              1);
    EXPECT_EQ(LogSay(u"INFO - [OT394s-OFFLINE] Offline ekran gosterildi (nuvram), sonUrl="_s + kSohbetLog),
              1);
    EXPECT_EQ(LogSay(u"gizli.jwt"_s), 0);

    // An identity page proceeds; only its server is probed, in the background.
    const QString kimlik = u"https://kim.nuvrabiz.com/oauth/authorize?client_id=nuvra"_s;
    const QString kimlikLog = u"https://kim.nuvrabiz.com/oauth/authorize"_s;
    for (const bool canli : {true, false}) {
        FYoklayici.Ayarla(kimlik, canli);
        FYoklayici.Temizle();
        EXPECT_FALSE(M(f->wb_nuvra).GezinmeOncesi(kimlik));
        EXPECT_EQ(FSaat->TutulanIsciSayisi(), 1u);
        Isciler();
        EXPECT_EQ(FYoklayici.Yoklananlar(), QStringList{kimlik + u" 3500 sabirli"_s});
        EXPECT_EQ(Sayfalar(f->wb_nuvra).size(), canli ? 0 : 1) << canli;
    }
    EXPECT_EQ(LogSay(u"WARN - [OT531n] kim.* hedef sunucu ULASILAMIYOR -> offline ekran. url="_s + kimlikLog),
              1);
    // Neither the refused navigation nor the identity page is watched.
    FSaat->Ilerlet(30000);
    EXPECT_EQ(LogSay(u"[OT395j2-WD]"_s), 0);
}

TEST_F(OfflinePenceresi, ANavigationIsWatchedUntilItsCompletion) {
    auto f = Ac();
    FYoklayici.Ayarla(Yoklama204Birincil(), true);
    FYoklayici.Ayarla(kSohbetSayfasi, true);
    ASSERT_FALSE(M(f->wb_nuvram).GezinmeOncesi(kSohbetSayfasi));
    FSaat->Ilerlet(10000);
    M(f->wb_nuvram).GezinmeTamam(kSohbetSayfasi);
    FSaat->IscileriBirak(); // the completion's own checks are not under test here
    f->Cevrimici = false;   // the network drops after the page has loaded
    FSaat->Ilerlet(30000);
    EXPECT_EQ(LogSay(u"[OT395j2-WD]"_s), 0);
    EXPECT_TRUE(Sayfalar(f->wb_nuvram).isEmpty());

    // Each tab's completion disarms its own watchdog only.
    const QString b = u"https://s.nuvrabiz.com/b"_s;
    f->Cevrimici = true;
    ASSERT_FALSE(M(f->wb_nuvras).GezinmeOncesi(b));
    M(f->wb_nuvra).GezinmeTamam(u"https://kim.nuvrabiz.com/x/ev"_s);
    FSaat->IscileriBirak();
    f->Cevrimici = false;
    FSaat->Ilerlet(25000);
    EXPECT_EQ(LogSay(u"WARN - [OT395j2-WD] 25sn + False/net True/srv -> offline ekran. url="_s + b), 1);
    EXPECT_EQ(Sayfalar(f->wb_nuvras).size(), 1);
}

TEST_F(OfflinePenceresi, CompletionsRunTheChecksAndTheSocialTabsFusedScriptOncePerStart) {
    auto f = Ac();
    FYoklayici.Ayarla(Yoklama204Birincil(), true);
    const QString ilk = Yoklama204Birincil() + u" 2500"_s;

    // Home: error text, security, and the identity server for an identity page.
    const QString ev = kAnasayfa + u"1"_s;
    FYoklayici.Ayarla(ev, true);
    ASSERT_FALSE(M(f->wb_nuvra).GezinmeOncesi(ev));
    Isciler(); // the gate's own reachability probe
    FYoklayici.Temizle();
    M(f->wb_nuvra).GezinmeTamam(ev);
    Isciler();
    EXPECT_EQ(FYoklayici.Yoklananlar(), (QStringList{ilk, ev + u" 4000 sabirli"_s, ev + u" 3500 sabirli"_s}));
    EXPECT_EQ(ScriptSay(f->wb_nuvra, u"params:\"nuvra\""_s), 1);

    // Social: the fused script once per start, not spent on own pages.
    FYoklayici.Ayarla(kSosyal, true);
    ASSERT_FALSE(M(f->wb_nuvras).GezinmeOncesi(kSosyal));
    M(f->wb_nuvras).GezinmeTamam(u"data:text/html;charset=UTF-8,offline"_s);
    EXPECT_EQ(ScriptSay(f->wb_nuvras, u"offline_goster"_s), 0);
    FYoklayici.Temizle();
    for (int i = 0; i < 2; ++i) {
        M(f->wb_nuvras).GezinmeTamam(kSosyal);
        Isciler();
        EXPECT_EQ(FYoklayici.Yoklananlar(), (QStringList{ilk, kSosyal + u" 4000 sabirli"_s}));
        FYoklayici.Temizle();
    }
    ASSERT_EQ(ScriptSay(f->wb_nuvras, u"offline_goster"_s), 1);
    EXPECT_TRUE(M(f->wb_nuvras)
                    .ScriptMetinleri()
                    .filter(u"offline_goster"_s)
                    .first()
                    .contains(u"params:\"nuvras\""_s));
}

TEST_F(OfflinePenceresi, ErrorEventAndPageCommandsReachTheScreens) {
    auto f = Ac();
    f->SonUrlAyarla(2, kSosyal);
    M(f->wb_nuvras).Hata(u"net::ERR_CONNECTION_REFUSED"_s, u"Connection"_s);
    EXPECT_EQ(
        LogSay(
            u"WARN - [OT394s-OFFLINE] WebBrowser OnError: net::ERR_CONNECTION_REFUSED (tip=Connection) url="_s +
            kSosyalLog),
        1);
    ASSERT_EQ(Sayfalar(f->wb_nuvras).size(), 1);

    // The error-text script's command, from the engine's error page of the messaging view.
    f->SonUrlAyarla(1, kSohbetSayfasi);
    f->wb_nuvram->SetURL(kSohbetSayfasi);
    f->KopruKomutIsle(f->wb_nuvram, uR"({"cmd":"offline_goster","params":"nuvram"})"_s);
    EXPECT_EQ(LogSay(u"INFO - [OT515-OFFLINE] offline_goster cmd (hata sayfasi tespit), hedef=nuvram"_s), 1);
    ASSERT_EQ(Sayfalar(f->wb_nuvram).size(), 1);
    EXPECT_TRUE(Sayfalar(f->wb_nuvram).first().contains(u"var _qzHost=\"https://t.nuvrabiz.com\";"_s));

    // The offline page's retry: the tab's last URL, at most once per 2 s.
    const int once = Istekler(f->wb_nuvram).size();
    const QString komut = uR"({"cmd":"offline_retry","params":"nuvram"})"_s;
    f->KopruKomutIsle(f->wb_nuvram, komut);
    f->KopruKomutIsle(f->wb_nuvram, komut);
    ASSERT_EQ(Istekler(f->wb_nuvram).size(), once + 1);
    EXPECT_EQ(Istekler(f->wb_nuvram).last(), kSohbetSayfasi);
    EXPECT_EQ(
        LogSay(
            u"INFO - [OT487-OFFLINE] offline_retry cmd, hedef=nuvram (net cache=True, kosulsuz Navigate)"_s),
        1);

    // Without the home tab's last URL the home tab goes to its start page.
    FSaat->Ilerlet(2000);
    f->SonUrlAyarla(0, QString());
    const int ev0 = Istekler(f->wb_nuvra).size();
    f->KopruKomutIsle(f->wb_nuvram, uR"({"cmd":"offline_retry","params":"baska"})"_s);
    ASSERT_EQ(Istekler(f->wb_nuvra).size(), ev0 + 1);
    EXPECT_TRUE(Istekler(f->wb_nuvra).last().startsWith(kAnasayfa)) << Utf8(Istekler(f->wb_nuvra).last());
    EXPECT_EQ(LogSay(u"WARN - [OT572i] offline_retry: FSonUrlNuvra BOS - NuvraBaslangicUrlAyarla fallback"_s),
              1);
}

TEST_F(OfflinePenceresi, ARenderCrashOfAViewShowsItsRecoveryPage) {
    auto f = Ac();
    f->SonUrlAyarla(2, kSosyal);
    M(f->wb_nuvras).SurecCoktu(TTMSFNCWebBrowserProcessFailedKind::pfkRenderProcessExited);
    ASSERT_FALSE(M(f->wb_nuvras).HtmlYuklemeleri().isEmpty());
    EXPECT_TRUE(M(f->wb_nuvras).HtmlYuklemeleri().last().contains(u"var _u=\""_s + kSosyal + u"\";"_s));
    EXPECT_EQ(LogSay(u"WARN - [OT610-PF] RENDER COKTU (OOM olasi) kind=1 url="_s + kSosyalLog), 1);
}

TEST_F(OfflinePenceresi, TheSocketCommandReachesTheCheckWithItsParams) {
    auto f = Ac();
    f->wb_nuvram->Navigate(u"https://t.nuvrabiz.com/panel/chat.html"_s);
    FSaat->IscileriTut(true);
    // The home server does not answer: an outage, so the check never restarts the program.
    f->KopruKomutIsle(f->wb_nuvram, u"{\"cmd\":\"soket_tazele\",\"params\":\"75\"}"_s);
    ASSERT_TRUE(FSaat->IsciCalistir());
    const QStringList satirlar = FLog.Satirlar().filter(u"[OT573f]"_s);
    ASSERT_EQ(satirlar.size(), 1);
    EXPECT_TRUE(satirlar[0].contains(u"JS imza (75sn) var AMA"_s));
}

} // namespace
} // namespace nuvra::test
