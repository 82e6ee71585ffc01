// The main window's offline, error and security screens over fake engines on virtual time, with a
// scripted prober: the navigation gate, the watchdog, the page and its suppression, the recovery poll,
// the checks after a completed load, the error event and the page commands.

#include "base/Utf8.h"
#include "fixtures/QtYazdir.h"
#include "fixtures/SahteYoklayici.h"
#include "health/UrlYoklama.h"
#include "shell/OfflineTestErisimi.h"
#include "shell/SahteMotorluPencere.h"
#include "base/UrlLogFormu.h"

namespace nuvra::test {
namespace {

using E = TOfflineTestErisimi;

// The window with the cached internet answer in the test's hands.
class TOfflinePencere : public Tf_nuvra_webform {
public:
    // What the window gets when it asks whether there is internet. It is separate from
    // FNetSonDurum, the last recorded network state, so tests that depend on both set both.
    bool Cevrimici = true;

private:
    bool InternetVarMi() override { return Cevrimici; }
};

const QString kSohbetSayfasi = u"https://t.nuvrabiz.com/panel/chat.html?embed=apk&nuvra_at=gizli.jwt"_s;
// The log form of the address above: the query with the access token is cut off. Tests search the
// log for this form and for the token's absence.
const QString kSohbetLog = u"https://t.nuvrabiz.com/panel/chat.html"_s;
const QString kSosyalLog = u"https://s.nuvrabiz.com/x/xnuvras/web/panel/"_s;
const QString kSurumler = u"https://m.nuvrabiz.com/_matrix/client/versions"_s;

class OfflineEkranlari : public SahteMotorluPencere {
protected:
    void SetUp() override {
        SahteMotorluPencere::SetUp();
        // With dead as the default, a probe the test did not expect shows up as a failure instead
        // of passing unnoticed.
        FYoklayici.VarsayilanAyarla(false); // a URL the test has not scripted is dead
        FYoklayici.Kur();
    }
    void TearDown() override {
        // Held workers are dropped before the prober is unset, so none is left that could still
        // call it. The unsetting matters because FYoklayici is a member of this fixture and dies
        // with it.
        FSaat->IscileriBirak();
        UrlYoklayiciAyarla(nullptr);
        SahteMotorluPencere::TearDown();
    }

    // A started window whose three views have shown their splash pages: every later completion is a page.
    std::unique_ptr<TOfflinePencere> Ac() {
        auto f = Baslat<TOfflinePencere>();
        // The internet passes (the first one and every 5 s) are not these tests' subject: the tests set the
        // cached state themselves.
        f->net_t->SetEnabled(false);
        // Drops the workers queued during start-up, so that tests can count held workers from
        // zero; the check below confirms it.
        FSaat->IscileriBirak();
        for (TTMSFNCWebBrowser* wb : {f->wb_nuvram, f->wb_nuvras, f->wb_nuvra})
            M(wb).GezinmeTamam(kSplash);
        EXPECT_EQ(FSaat->TutulanIsciSayisi(), 0u);
        return f;
    }
    // The offline pages loaded into a view, oldest first.
    static QStringList Sayfalar(TTMSFNCWebBrowser* AWb) { return M(AWb).HtmlYuklemeleri().filter(u"td()"_s); }
    // The log lasts for the whole test, also across the several windows a table loop opens. A line
    // that can repeat there is compared with a count taken beforehand.
    int LogSay(const QString& AParca) const { return Say(FLog.Satirlar(), AParca); }
    // Runs the held workers and what they queued.
    void Isciler() {
        // The workers must run first, since the steps they post back to the main thread are what
        // KuyruguCalistir then runs.
        FSaat->IscileriCalistir();
        FSaat->KuyruguCalistir();
    }

    TSahteYoklayici FYoklayici;
};

// Blank text counts as the window's own page, and leading spaces and letter case are ignored. The
// scheme must match up to its colon: "database:x" and a host starting with "about" are ordinary
// addresses.
TEST_F(OfflineEkranlari, OwnErrorScreenUrls) {
    struct {
        QString Url;
        bool Kendi;
    } const durumlar[] = {
        {u""_s, true},
        {u"   "_s, true},
        {u"data:text/html;charset=UTF-8,%3Chtml%3E"_s, true},
        {u"  DATA:text/plain,x"_s, true},
        {u"about:blank"_s, true},
        {u"About:srcdoc"_s, true},
        {u"edge://settings"_s, true},
        {u"https://t.nuvrabiz.com/panel/chat.html"_s, false},
        {u"http://about.localhost/"_s, false},
        {u"database:x"_s, false},
        {u"javascript:void(0)"_s, false},
    };
    for (const auto& d : durumlar)
        EXPECT_EQ(E::HataEkraniUrluMu(d.Url), d.Kendi) << Utf8(d.Url);
}

TEST_F(OfflineEkranlari, GateRefusesWhileOfflineAndLetsIdentityPagesThroughWithAProbeOnly) {
    auto f = Ac();
    f->Cevrimici = false;
    E::Net(*f).FNetSonDurum = 2;
    // The nonce goes up when a navigation comes under the watchdog, so an unchanged value proves
    // that none was armed.
    const std::int64_t nonce = E::Nonce(*f, 1);

    // True from GezinmeOncesi means the navigation is cancelled; false lets it go on.
    EXPECT_TRUE(M(f->wb_nuvram).GezinmeOncesi(kSohbetSayfasi)) << "cancelled";
    ASSERT_EQ(Sayfalar(f->wb_nuvram).size(), 1);
    const QString sayfa = Sayfalar(f->wb_nuvram).first();
    EXPECT_TRUE(sayfa.contains(u"<div class=\"bas\">Internet baglantisi yok</div>"_s));
    // The page gets just the scheme and host of the failed address, so the token in its query does
    // not end up in the HTML.
    EXPECT_TRUE(sayfa.contains(u"var _qzHost=\"https://t.nuvrabiz.com\";var _qzSekme=\"nuvram\";"_s));
    EXPECT_TRUE(E::Aktif(*f, 1));
    EXPECT_EQ(E::Nonce(*f, 1), nonce) << "no watchdog for a refused navigation";
    EXPECT_EQ(FSaat->TutulanIsciSayisi(), 0u);
    EXPECT_EQ(LogSay(u"WARN - [OT395k] Internet YOK -> navigate IPTAL + offline ekran. url="_s + kSohbetLog), 1);
    EXPECT_EQ(LogSay(u"INFO - [OT394s-OFFLINE] Offline ekran gosterildi (nuvram), sonUrl="_s + kSohbetLog), 1);
    EXPECT_EQ(LogSay(u"gizli.jwt"_s), 0);

    // An identity page proceeds; only its server is probed, in the background.
    const QString kimlik = u"https://kim.nuvrabiz.com/oauth/authorize?client_id=nuvra"_s;
    const QString kimlikLog = u"https://kim.nuvrabiz.com/oauth/authorize"_s;
    const std::int64_t evNonce = E::Nonce(*f, 0);
    // The window still believes it is offline here, yet the identity page is let through in both
    // rounds. The live server leaves no offline page; the dead one brings it afterwards, from the
    // probe's result.
    for (const bool canli : {true, false}) {
        FYoklayici.Ayarla(kimlik, canli);
        FYoklayici.Temizle();
        EXPECT_FALSE(M(f->wb_nuvra).GezinmeOncesi(kimlik));
        EXPECT_EQ(FSaat->TutulanIsciSayisi(), 1u);
        Isciler();
        // The prober records the URL together with the number passed to it. That number tells the
        // checks apart: 3500 for this one, 4000 for the security check of a page, 2500 for the
        // internet probe.
        EXPECT_EQ(FYoklayici.Yoklananlar(), QStringList{kimlik + u" 3500"_s});
        EXPECT_EQ(Sayfalar(f->wb_nuvra).size(), canli ? 0 : 1) << canli;
    }
    EXPECT_EQ(E::Nonce(*f, 0), evNonce) << "no watchdog for an identity page";
    EXPECT_EQ(LogSay(u"WARN - [OT531n] kim.* hedef sunucu ULASILAMIYOR -> offline ekran. url="_s + kimlikLog), 1);
    EXPECT_EQ(LogSay(u"INFO - [OT394s-OFFLINE] Offline ekran gosterildi (nuvra), sonUrl="_s + kimlikLog), 1);
    EXPECT_TRUE(Sayfalar(f->wb_nuvra).first().contains(u"var _qzHost=\"https://kim.nuvrabiz.com\";"_s));
}

// The show at 0 s starts the wait; attempts at 5 s and 9.999 s are skipped and the one at 10 s
// goes through. So a skipped attempt does not restart the 10 seconds, or a steady stream of errors
// would keep the page away for good.
TEST_F(OfflineEkranlari, ShowsWithin10SecondsAreSuppressedPerTab) {
    auto f = Ac();
    const QString satir = u"INFO - [OT650-DONGU] offline ekran GERI-CEKILME: 10 sn icinde tekrar basim atlandi (wb=1)"_s;
    E::Goster(*f, f->wb_nuvram, kSohbetSayfasi, false);
    FSaat->Ilerlet(5000);
    E::Goster(*f, f->wb_nuvras, kSosyal, false); // another tab: shown
    E::Goster(*f, f->wb_nuvram, kSohbetSayfasi, false);
    EXPECT_EQ(Sayfalar(f->wb_nuvram).size(), 1);
    EXPECT_EQ(Sayfalar(f->wb_nuvras).size(), 1);
    EXPECT_EQ(LogSay(satir), 1);
    EXPECT_EQ(LogSay(u"(wb=2)"_s), 0);
    FSaat->Ilerlet(4999); // 9.999 s: still fewer than 10 whole seconds
    // The security variant falls under the same limit as the plain offline page, since the limit
    // belongs to the tab and not to the kind of page.
    E::Goster(*f, f->wb_nuvram, kSohbetSayfasi, true);
    EXPECT_EQ(Sayfalar(f->wb_nuvram).size(), 1);
    EXPECT_EQ(LogSay(satir), 2);
    FSaat->Ilerlet(1);
    E::Goster(*f, f->wb_nuvram, kSohbetSayfasi, true);
    ASSERT_EQ(Sayfalar(f->wb_nuvram).size(), 2);
    EXPECT_TRUE(Sayfalar(f->wb_nuvram).last().contains(u"Guvenli baglanti yenileniyor"_s));
}

// When the 25 seconds are up, the cached internet answer is read first. Without internet the
// offline page follows at once; with it, a worker asks the identity server, and a live answer
// means the page is merely slow and is left alone.
TEST_F(OfflineEkranlari, WatchdogAfter25SecondsDecidesOnInternetAndIdentityServer) {
    struct {
        const char* Ad;
        bool Net;    // the cached answer when the 25 s are up
        bool Kimlik; // the identity endpoint
        int NetSonDurum;
        QString Satir;
        QString Baslik; // of the offline page; empty: none shown
        int SrvSonDurum;
    } const durumlar[] = {
        {"slow page", true, true, 1,
         u"INFO - [OT395j2-WD] 25sn doldu ama INTERNET+SUNUCU VAR -> yavas sayfa, offline GOSTERILMEDI (kesme yok). url="_s,
         {}, 1},
        {"server down", true, false, 1, u"WARN - [OT395j2-WD] 25sn + True/net False/srv -> offline ekran. url="_s,
         u"Sunucuya ulasilamiyor"_s, 2},
        {"internet down", false, true, 2, u"WARN - [OT395j2-WD] 25sn + False/net True/srv -> offline ekran. url="_s,
         u"Internet baglantisi yok"_s, 0},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        auto f = Ac();
        E::Net(*f).FNetSonDurum = d.NetSonDurum;
        FYoklayici.Ayarla(KimlikYoklamaUrl(), d.Kimlik);
        FYoklayici.Temizle();
        ASSERT_FALSE(M(f->wb_nuvram).GezinmeOncesi(kSohbetSayfasi));
        // Changed after the gate has let the navigation pass. Set earlier, the gate would have
        // refused it and no watchdog would be running.
        f->Cevrimici = d.Net;
        FSaat->Ilerlet(24999);
        EXPECT_EQ(FSaat->TutulanIsciSayisi(), 0u);
        FSaat->Ilerlet(1);
        // The internet-down row needs no worker. Its log line still says True/srv although the
        // server was not asked, and the recorded server state stays 0.
        EXPECT_EQ(FSaat->TutulanIsciSayisi(), d.Net ? 1u : 0u);
        Isciler();
        EXPECT_EQ(FYoklayici.Yoklananlar(), d.Net ? QStringList{KimlikYoklamaUrl() + u" 2500"_s} : QStringList());
        // As the rows show, 1 follows an answer from the identity server, 2 follows silence, and 0
        // means it was not asked.
        EXPECT_EQ(E::Net(*f).FSrvSonDurum.load(), d.SrvSonDurum);
        EXPECT_EQ(LogSay(d.Satir + kSohbetLog), 1);
        ASSERT_EQ(Sayfalar(f->wb_nuvram).size(), d.Baslik.isEmpty() ? 0 : 1);
        if (!d.Baslik.isEmpty()) {
            EXPECT_TRUE(Sayfalar(f->wb_nuvram).first().contains(u"<div class=\"bas\">"_s + d.Baslik));
        }
        EXPECT_EQ(E::Aktif(*f, 1), !d.Baslik.isEmpty());
    }
}

TEST_F(OfflineEkranlari, CompletionOrNewerWatchdogDisarmsTheOlderOne) {
    auto f = Ac();
    FYoklayici.Ayarla(Yoklama204Birincil(), true);
    FYoklayici.Ayarla(kSohbetSayfasi, true);
    ASSERT_FALSE(M(f->wb_nuvram).GezinmeOncesi(kSohbetSayfasi));
    FSaat->Ilerlet(10000);
    M(f->wb_nuvram).GezinmeTamam(kSohbetSayfasi);
    FSaat->IscileriBirak(); // the completion's own checks are not under test here
    f->Cevrimici = false;   // the network drops after the page has loaded
    // Now 40 s after the navigation began, well past the 25 s limit and with the internet gone. A
    // watchdog still armed would have put an offline page over a page that had loaded.
    FSaat->Ilerlet(30000);
    EXPECT_EQ(LogSay(u"[OT395j2-WD]"_s), 0);
    EXPECT_TRUE(Sayfalar(f->wb_nuvram).isEmpty());

    // Two navigations 10 s apart: only the second one's watchdog acts.
    const QString a = u"https://s.nuvrabiz.com/a"_s;
    const QString b = u"https://s.nuvrabiz.com/b"_s;
    f->Cevrimici = true;
    ASSERT_FALSE(M(f->wb_nuvras).GezinmeOncesi(a));
    FSaat->Ilerlet(10000);
    ASSERT_FALSE(M(f->wb_nuvras).GezinmeOncesi(b));
    f->Cevrimici = false;
    // 25 s after the first navigation but 15 s after the second. The older watchdog sees that a
    // newer navigation has replaced it and does nothing.
    FSaat->Ilerlet(15000);
    EXPECT_EQ(LogSay(u"[OT395j2-WD]"_s), 0);
    // 25 s after the second navigation, so its watchdog acts, and the log names address b.
    FSaat->Ilerlet(10000);
    EXPECT_EQ(LogSay(u"WARN - [OT395j2-WD] 25sn + False/net True/srv -> offline ekran. url="_s + b), 1);
    EXPECT_EQ(LogSay(u"[OT395j2-WD]"_s), 1);
    EXPECT_EQ(Sayfalar(f->wb_nuvras).size(), 1);
}

// After an https page completes, one worker probes the internet address and then the page itself.
// Without internet it stops there, because the page's failure would prove nothing about its
// certificate. With internet, a TLS failure brings the security screen and any other failure the
// server-down screen.
TEST_F(OfflineEkranlari, SecurityScreenOnlyForATlsFailureWhileTheInternetWorks) {
    const QString ilk = Yoklama204Birincil() + u" 2500"_s;
    const QString sayfa = kSohbetSayfasi + u" 4000"_s;
    const QString guvenlikSatiri =
        u"WARN - [OT641-GUVENLIK] HTTPS hedef guvenli ulasilamiyor (cert/SSL olasi) -> guvenlik ekrani. url="_s +
        kSohbetLog;
    const QString offlineSatiri =
        u"WARN - [OT641-GUVENLIK] HTTPS hedef ulasilamiyor (TLS disi hata) -> offline ekran. url="_s + kSohbetLog;
    struct {
        const char* Ad;
        bool Internet;
        TYoklamaSonucu Sayfa;
        QStringList Sorulan;
        QString Baslik; // of the page shown; empty: none
        QString Satir;  // the check's warning; empty: none
    } const durumlar[] = {
        {"all well", true, TYoklamaSonucu::ysCanli, {ilk, sayfa}, {}, {}},
        {"no internet: no verdict", false, TYoklamaSonucu::ysTls, {ilk}, {}, {}},
        {"certificate failure", true, TYoklamaSonucu::ysTls, {ilk, sayfa}, u"Guvenli baglanti yenileniyor"_s,
         guvenlikSatiri},
        {"server down: no certificate talk", true, TYoklamaSonucu::ysOlu, {ilk, sayfa}, u"Sunucuya ulasilamiyor"_s,
         offlineSatiri},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        auto f = Ac();
        E::Net(*f).FNetSonDurum = 1; // the internet test of the window agrees with the 204 probe
        FYoklayici.Ayarla(Yoklama204Birincil(), d.Internet);
        FYoklayici.Ayarla(kSohbetSayfasi, d.Sayfa);
        FYoklayici.Temizle();
        // Counts taken per row, because the log still holds the lines of the rows before. Without
        // them the last two rows' warnings could not be tied to their row.
        const int guvenlik0 = LogSay(guvenlikSatiri);
        const int offline0 = LogSay(offlineSatiri);
        ASSERT_FALSE(M(f->wb_nuvram).GezinmeOncesi(kSohbetSayfasi));
        M(f->wb_nuvram).GezinmeTamam(kSohbetSayfasi);
        // Both probes share a single worker, which keeps their order fixed and lets the second be
        // skipped.
        EXPECT_EQ(FSaat->TutulanIsciSayisi(), 1u);
        Isciler();
        EXPECT_EQ(FYoklayici.Yoklananlar(), d.Sorulan);
        ASSERT_EQ(Sayfalar(f->wb_nuvram).size(), d.Baslik.isEmpty() ? 0 : 1);
        if (!d.Baslik.isEmpty()) {
            EXPECT_TRUE(Sayfalar(f->wb_nuvram).first().contains(u"<div class=\"bas\">"_s + d.Baslik + u"</div>"_s));
        }
        EXPECT_EQ(E::Aktif(*f, 1), !d.Baslik.isEmpty());
        // Both differences are checked in each row, so a warning of the wrong kind fails the test
        // as well as a missing one.
        EXPECT_EQ(LogSay(guvenlikSatiri) - guvenlik0, d.Satir == guvenlikSatiri ? 1 : 0);
        EXPECT_EQ(LogSay(offlineSatiri) - offline0, d.Satir == offlineSatiri ? 1 : 0);
    }
    EXPECT_EQ(LogSay(u"gizli.jwt"_s), 0);

    // A plain http page is not checked.
    auto f = Ac();
    ASSERT_FALSE(M(f->wb_nuvram).GezinmeOncesi(u"http://t.nuvrabiz.com/panel/chat.html"_s));
    // The check is about certificates, so completing a plain http page must not start a worker.
    M(f->wb_nuvram).GezinmeTamam(u"http://t.nuvrabiz.com/panel/chat.html"_s);
    EXPECT_EQ(FSaat->TutulanIsciSayisi(), 0u);
}

TEST_F(OfflineEkranlari, OfflineRetryTwiceWithin2SecondsNavigatesOnce) {
    auto f = Ac();
    // The retry goes to the tab's last real address. The view itself may be showing an offline
    // page by then, whose address would be of no use.
    f->SonUrlAyarla(1, kSohbetSayfasi);
    f->wb_nuvram->SetURL(kSohbetSayfasi); // the page the command comes from
    const int once = Istekler(f->wb_nuvram).size();
    const std::int64_t nonce = E::Nonce(*f, 1);
    const QString komut = uR"({"cmd":"offline_retry","params":"nuvram"})"_s;
    f->KopruKomutIsle(f->wb_nuvram, komut);
    ASSERT_EQ(Istekler(f->wb_nuvram).size(), once + 1);
    EXPECT_EQ(Istekler(f->wb_nuvram).last(), kSohbetSayfasi);
    EXPECT_EQ(E::Nonce(*f, 1), nonce + 1) << "the retried navigation is watched";
    // At 1.999 s the second command is dropped, and at exactly 2 s the third is carried out, which
    // gives two navigations for three commands.
    FSaat->Ilerlet(1999);
    f->KopruKomutIsle(f->wb_nuvram, komut);
    EXPECT_EQ(Istekler(f->wb_nuvram).size(), once + 1);
    FSaat->Ilerlet(1);
    f->KopruKomutIsle(f->wb_nuvram, komut);
    EXPECT_EQ(Istekler(f->wb_nuvram).size(), once + 2);
    // Two lines for three commands: the dropped one leaves no trace in the log.
    EXPECT_EQ(LogSay(u"INFO - [OT487-OFFLINE] offline_retry cmd, hedef=nuvram (net cache=True, kosulsuz Navigate)"_s), 2);
    EXPECT_EQ(LogSay(u"INFO - [OT487-OFFLINE] son URL Navigate denendi (UI blok YOK)"_s), 2);
}

// Tabs 1 and 2 have no last address in this test, so their retry falls back to the home view, as
// does an unknown key. If the home view has none either, it gets its start page and a warning is
// logged.
TEST_F(OfflineEkranlari, OfflineRetryWithoutTheTabsLastUrlRetriesTheHomeTab) {
    auto f = Ac();
    const QString ev = u"https://m.nuvrabiz.com/anasayfa"_s;
    struct {
        const char* Ad;
        QString Hedef;
        QString EvSonUrl;
        QString Beklenen; // prefix of the home view's new request
        bool Yedek;
    } const durumlar[] = {
        {"nuvras, home page known", u"nuvras"_s, ev, ev, false},
        {"nuvram, home page known", u"nuvram"_s, ev, ev, false},
        {"home page unknown: its start page", u"nuvras"_s, {}, kAnasayfa, true},
        {"unknown key", u"baska"_s, ev, ev, false},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        f->SonUrlAyarla(0, d.EvSonUrl);
        const int ev0 = Istekler(f->wb_nuvra).size();
        const int m0 = Istekler(f->wb_nuvram).size();
        const int s0 = Istekler(f->wb_nuvras).size();
        const int yedek0 = LogSay(u"WARN - [OT572i] offline_retry: FSonUrlNuvra BOS - NuvraBaslangicUrlAyarla fallback"_s);
        E::Retry(*f, d.Hedef);
        ASSERT_EQ(Istekler(f->wb_nuvra).size(), ev0 + 1);
        EXPECT_TRUE(Istekler(f->wb_nuvra).last().startsWith(d.Beklenen)) << Utf8(Istekler(f->wb_nuvra).last());
        // The tab that was named must stay untouched; the fallback moves the home view alone.
        EXPECT_EQ(Istekler(f->wb_nuvram).size(), m0);
        EXPECT_EQ(Istekler(f->wb_nuvras).size(), s0);
        EXPECT_EQ(LogSay(u"WARN - [OT572i] offline_retry: FSonUrlNuvra BOS - NuvraBaslangicUrlAyarla fallback"_s),
                  yedek0 + (d.Yedek ? 1 : 0));
        // Moves the clock past the 2-second retry limit; without it the next row's command could
        // be dropped as a repeat.
        FSaat->Ilerlet(2000);
    }
}

TEST_F(OfflineEkranlari, RecoveryPollNavigatesTabsBackOnceTheServerAnswers) {
    auto f = Ac();
    E::KurtarmaYokla(*f); // no tab is offline: nothing to recover
    EXPECT_EQ(FSaat->TutulanIsciSayisi(), 0u);

    const QString sosyal = kSosyal + u"&nuvra_at=gizli.jwt"_s;
    f->SonUrlAyarla(1, kSohbetSayfasi);
    f->SonUrlAyarla(2, sosyal);
    // All three tabs go offline, but the home tab has no address to return to, so the poll will
    // have to pass over it.
    E::Goster(*f, f->wb_nuvra, QString(), false); // no last URL
    E::Goster(*f, f->wb_nuvram, kSohbetSayfasi, false);
    E::Goster(*f, f->wb_nuvras, sosyal, false);
    const int ev0 = Istekler(f->wb_nuvra).size();
    const int m0 = Istekler(f->wb_nuvram).size();
    const int s0 = Istekler(f->wb_nuvras).size();

    // One probe at a time; a dead server changes nothing.
    E::KurtarmaYokla(*f);
    // The second poll finds one already under way and starts nothing, so a slow server does not
    // collect a pile of probes.
    E::KurtarmaYokla(*f);
    EXPECT_EQ(FSaat->TutulanIsciSayisi(), 1u);
    EXPECT_TRUE(E::KurtarmaSuruyor(*f));
    Isciler();
    // The running flag has to clear after a failed probe too. Left set, it would block the poll
    // further down and the tabs would stay offline.
    EXPECT_FALSE(E::KurtarmaSuruyor(*f));
    // One probe of one address serves all offline tabs, although each of them may have failed on a
    // different host.
    EXPECT_EQ(FYoklayici.Yoklananlar(), QStringList{kSurumler + u" 4000"_s});
    EXPECT_EQ(Istekler(f->wb_nuvram).size(), m0);
    EXPECT_TRUE(E::Aktif(*f, 0) && E::Aktif(*f, 1) && E::Aktif(*f, 2));

    FYoklayici.Ayarla(kSurumler, true);
    E::KurtarmaYokla(*f);
    Isciler();
    EXPECT_FALSE(E::KurtarmaSuruyor(*f));
    EXPECT_EQ(Istekler(f->wb_nuvra).size(), ev0);
    ASSERT_EQ(Istekler(f->wb_nuvram).size(), m0 + 1);
    // The request goes to the full address including its token, while the log lines checked below
    // carry the shortened form.
    EXPECT_EQ(Istekler(f->wb_nuvram).last(), kSohbetSayfasi);
    ASSERT_EQ(Istekler(f->wb_nuvras).size(), s0 + 1);
    EXPECT_EQ(Istekler(f->wb_nuvras).last(), sosyal);
    EXPECT_TRUE(E::Aktif(*f, 0)) << "a tab without a last URL keeps its offline page";
    // The offline mark is cleared together with the navigation, so the next poll will not navigate
    // these tabs again.
    EXPECT_FALSE(E::Aktif(*f, 1));
    EXPECT_FALSE(E::Aktif(*f, 2));
    EXPECT_EQ(LogSay(u"WARN - [OT644b-OFFLINE-KURTAR] webview#1 sunucu geri geldi -> NATIVE navigate: "_s +
                     UrlLogFormu(kSohbetSayfasi).left(70)),
              1);
    EXPECT_EQ(LogSay(u"WARN - [OT644b-OFFLINE-KURTAR] webview#2 sunucu geri geldi -> NATIVE navigate: "_s +
                     UrlLogFormu(sosyal).left(70)),
              1);
    EXPECT_EQ(LogSay(u"webview#0"_s), 0);
    EXPECT_EQ(LogSay(u"gizli.jwt"_s), 0);
}

TEST_F(OfflineEkranlari, OwnPagesCompletingRunNoChecksAndKeepTheSuppression) {
    auto f = Ac();
    FYoklayici.Ayarla(Yoklama204Birincil(), true);
    FYoklayici.Ayarla(kSohbetSayfasi, true);
    f->SonUrlAyarla(1, kSohbetSayfasi);
    E::Goster(*f, f->wb_nuvram, kSohbetSayfasi, false);
    // The time of the last show, which the 10-second limit is measured from; 0 means there is
    // nothing to measure against.
    const std::uint64_t damga = E::SonGosterim(*f, 1);
    ASSERT_NE(damga, 0u);
    // The offline page completes like any other page. If that cleared the stamp, the page would
    // end its own suppression and the next error could load it again at once, in a loop.
    for (const QString& url : {u"about:blank"_s, u"data:text/html;charset=UTF-8,%3Chtml%3E"_s, QString()}) {
        M(f->wb_nuvram).GezinmeTamam(url);
        EXPECT_EQ(E::SonGosterim(*f, 1), damga) << Utf8(url);
    }
    EXPECT_EQ(LogSay(u"INFO - [OT650-DONGU] NavComp kendi hata ekranimiz (data:) -> hata-tespit ATLANDI (nuvram)"_s), 3);
    EXPECT_EQ(ScriptSay(f->wb_nuvram, u"offline_goster"_s), 0);
    EXPECT_EQ(FSaat->TutulanIsciSayisi(), 0u);
    FSaat->Ilerlet(1000);
    E::Goster(*f, f->wb_nuvram, kSohbetSayfasi, false);
    EXPECT_EQ(Sayfalar(f->wb_nuvram).size(), 1) << "still suppressed";

    // A real page ends the suppression at once and is checked.
    M(f->wb_nuvram).GezinmeTamam(kSohbetSayfasi);
    // Resetting the stamp means that a later, genuine failure is shown without waiting out the
    // rest of the 10 seconds.
    EXPECT_EQ(E::SonGosterim(*f, 1), 0u);
    ASSERT_EQ(ScriptSay(f->wb_nuvram, u"offline_goster"_s), 1);
    const QString betik = M(f->wb_nuvram).ScriptMetinleri().filter(u"offline_goster"_s).first();
    EXPECT_TRUE(betik.contains(u"params:\"nuvram\""_s));
    EXPECT_TRUE(betik.contains(u"_o=\"https://nuvrabiz.com\""_s));
    EXPECT_EQ(FSaat->TutulanIsciSayisi(), 1u); // the security check
    // Just 1 s of virtual time has passed since the first show, so it is the cleared stamp, not
    // the clock, that allows this second page.
    E::Goster(*f, f->wb_nuvram, kSohbetSayfasi, false);
    EXPECT_EQ(Sayfalar(f->wb_nuvram).size(), 2);
}

TEST_F(OfflineEkranlari, ChecksPerTab) {
    auto f = Ac();
    FYoklayici.Ayarla(Yoklama204Birincil(), true);
    const QString ilk = Yoklama204Birincil() + u" 2500"_s;

    // Home: error text, security, and the identity server for identity and splash pages.
    const QString ev = kAnasayfa + u"1"_s;
    FYoklayici.Ayarla(ev, true);
    ASSERT_FALSE(M(f->wb_nuvra).GezinmeOncesi(ev));
    Isciler(); // the gate's own reachability probe
    // Forgets the gate's probe, so that the list below holds what the completion started and
    // nothing else.
    FYoklayici.Temizle();
    M(f->wb_nuvra).GezinmeTamam(ev);
    Isciler();
    // The internet probe and the page come from the security check, and the same page with 3500
    // from the identity check that follows it.
    EXPECT_EQ(FYoklayici.Yoklananlar(), (QStringList{ilk, ev + u" 4000"_s, ev + u" 3500"_s}));
    EXPECT_EQ(ScriptSay(f->wb_nuvra, u"params:\"nuvra\""_s), 1);
    const QString duz = u"https://s.nuvrabiz.com/haber/1"_s;
    FYoklayici.Ayarla(duz, true);
    ASSERT_FALSE(M(f->wb_nuvra).GezinmeOncesi(duz));
    FYoklayici.Temizle();
    M(f->wb_nuvra).GezinmeTamam(duz);
    Isciler();
    // A plain page in the home view gets the security check but no identity probe. The list also
    // shows that the gate had started none, since its worker would have run here too.
    EXPECT_EQ(FYoklayici.Yoklananlar(), (QStringList{ilk, duz + u" 4000"_s}));

    // Social: no separate error-text script; the fused one once per start, not spent on own pages.
    FYoklayici.Ayarla(kSosyal, true);
    ASSERT_FALSE(M(f->wb_nuvras).GezinmeOncesi(kSosyal));
    // The tab's own offline page completes first. It must not use up the single attempt, or the
    // real page after it would go unchecked for an empty body.
    M(f->wb_nuvras).GezinmeTamam(u"data:text/html;charset=UTF-8,offline"_s);
    EXPECT_FALSE(E::BosReloadDenendi(*f));
    FYoklayici.Temizle();
    // The security probes repeat with each completion, but the fused script is sent in the first
    // round alone. A reload on an empty body could otherwise set off the next one without end.
    for (int i = 0; i < 2; ++i) {
        M(f->wb_nuvras).GezinmeTamam(kSosyal);
        Isciler();
        EXPECT_EQ(FYoklayici.Yoklananlar(), (QStringList{ilk, kSosyal + u" 4000"_s}));
        FYoklayici.Temizle();
    }
    EXPECT_TRUE(E::BosReloadDenendi(*f));
    ASSERT_EQ(ScriptSay(f->wb_nuvras, u"offline_goster"_s), 1);
    const QString betik = M(f->wb_nuvras).ScriptMetinleri().filter(u"offline_goster"_s).first();
    EXPECT_TRUE(betik.contains(u"params:\"nuvras\""_s));
    EXPECT_TRUE(betik.contains(u"_o=\"https://s.nuvrabiz.com\""_s));
    EXPECT_TRUE(betik.contains(u"[OT394g] bos-body tespit, reload"_s));
}

TEST_F(OfflineEkranlari, ErrorEventAndOfflineGosterCommandShowTheTabsPage) {
    auto f = Ac();
    f->SonUrlAyarla(2, kSosyal);
    // The engine's error event brings no address with it. The one in the log line and the host in
    // the page come from the tab's last address set above.
    M(f->wb_nuvras).Hata(u"net::ERR_CONNECTION_REFUSED"_s, u"Connection"_s);
    EXPECT_EQ(LogSay(u"WARN - [OT394s-OFFLINE] WebBrowser OnError: net::ERR_CONNECTION_REFUSED (tip=Connection) url="_s +
                     kSosyalLog),
              1);
    ASSERT_EQ(Sayfalar(f->wb_nuvras).size(), 1);
    EXPECT_TRUE(Sayfalar(f->wb_nuvras).first().contains(u"var _qzHost=\"https://s.nuvrabiz.com\";var _qzSekme=\"nuvras\";"_s));
    EXPECT_TRUE(E::Aktif(*f, 2));

    // A certificate failure named by the engine shows the security variant at once.
    f->SonUrlAyarla(0, kAnasayfa);
    // The engine has already named the cause here, so the security page appears without running
    // any worker, unlike the check after a completed load.
    M(f->wb_nuvra).Hata(u"net::ERR_CERT_AUTHORITY_INVALID"_s, u"CertificateErrorDomain"_s);
    ASSERT_EQ(Sayfalar(f->wb_nuvra).size(), 1);
    EXPECT_TRUE(Sayfalar(f->wb_nuvra).first().contains(u"<div class=\"bas\">Guvenli baglanti yenileniyor"_s));

    // The error-text script's command, from the engine's error page of the messaging view.
    f->SonUrlAyarla(1, kSohbetSayfasi);
    f->wb_nuvram->SetURL(kSohbetSayfasi);
    f->KopruKomutIsle(f->wb_nuvram, uR"({"cmd":"offline_goster","params":"nuvram"})"_s);
    EXPECT_EQ(LogSay(u"INFO - [OT515-OFFLINE] offline_goster cmd (hata sayfasi tespit), hedef=nuvram"_s), 1);
    ASSERT_EQ(Sayfalar(f->wb_nuvram).size(), 1);
    EXPECT_TRUE(Sayfalar(f->wb_nuvram).first().contains(u"var _qzHost=\"https://t.nuvrabiz.com\";"_s));
    // Still the one page from the certificate error: the command acts on the tab named in its
    // params and leaves the home view alone.
    EXPECT_EQ(Sayfalar(f->wb_nuvra).size(), 1);
}

} // namespace
} // namespace nuvra::test
