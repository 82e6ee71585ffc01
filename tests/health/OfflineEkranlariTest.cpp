// The offline, error and security screens over three fake-engine views on virtual time, with a scripted
// prober: the page and its suppression, the watchdog, the recovery poll, the checks after a completed
// load, the error event and the retry command. No window.

#include "base/UrlLogFormu.h"
#include "base/Utf8.h"
#include "fixtures/QtYazdir.h"
#include "fixtures/SahteYoklayici.h"
#include "health/SahteSekmeler.h"

namespace nuvra::test {
namespace {

// Chat page address with a secret-looking value in its query. The tests expect navigation and
// probes to use it whole, while the log carries the form in kSohbetLog, cut before the question
// mark; searches for gizli.jwt check that nothing of the query leaks into a log line.
const QString kSohbetSayfasi = u"https://t.nuvrabiz.com/panel/chat.html?embed=apk&nuvra_at=gizli.jwt"_s;
const QString kSohbetLog = u"https://t.nuvrabiz.com/panel/chat.html"_s;
const QString kSosyal = u"https://s.nuvrabiz.com/x/xnuvras/web/panel/?embed=apk"_s;
const QString kSosyalLog = u"https://s.nuvrabiz.com/x/xnuvras/web/panel/"_s;
// Ends in an open _cb= parameter, so a test can append a value to get a concrete page address, as
// ChecksPerTab does with 1.
const QString kAnasayfa =
    u"https://kim.nuvrabiz.com/x/x2kimlik/web/panel/nuvra_anasayfa.html?embed=apk&_cb="_s;
// The one address the recovery poll is expected to ask, whichever tabs are offline. Like other
// unscripted URLs it is dead until a test scripts it.
const QString kSurumler = u"https://m.nuvrabiz.com/_matrix/client/versions"_s;

// Fixture for the screens object under test. A test puts the tabs, the cached state and the
// prober's answers into a known state, calls the object, moves the virtual clock or runs the held
// workers, then checks loaded pages, requested navigations, recorded probes and log lines. The
// fake tabs and the screens point at each other, so their creation and destruction order matters.
class OfflineEkranlari : public SahteSekmeTesti {
protected:
    // The base class has to run first, because the screens object is built on the tabs in
    // FSekmeler. The raw pointer set at the end lets the tabs reach the screens without owning
    // them.
    void SetUp() override {
        SahteSekmeTesti::SetUp();
        FYoklayici.VarsayilanAyarla(false); // a URL the test has not scripted is dead
        FYoklayici.Kur();
        FEkranlar = std::make_unique<TOfflineEkranlari>(*FSekmeler);
        FSekmeler->Ekranlar = FEkranlar.get();
    }
    // The screens object was built on a reference to the tabs, so it is destroyed before the base
    // class tears its own state down.
    void TearDown() override {
        FEkranlar.reset();
        SahteSekmeTesti::TearDown();
    }
    // The offline pages loaded into a view, oldest first.
    static QStringList Sayfalar(TTMSFNCWebBrowser* AWb) { return M(AWb).HtmlYuklemeleri().filter(u"td()"_s); }
    TOfflineEkranlari& E() { return *FEkranlar; }
    // Fresh tabs and a fresh object, for a case of a table.
    void Yenile() {
        // The old screens go before the tabs they refer to, then both are rebuilt and linked
        // again. This also drops the suppression and offline state of the previous case. The log
        // and the prober's scripted answers survive, which is why the tables compare log counts
        // with a baseline and clear the recorded probes themselves.
        FEkranlar.reset();
        FSekmeler = std::make_unique<TSahteSekmeler>();
        FEkranlar = std::make_unique<TOfflineEkranlari>(*FSekmeler);
        FSekmeler->Ekranlar = FEkranlar.get();
    }
    TTMSFNCWebBrowser* Ev() const { return FSekmeler->Ev(); }
    TTMSFNCWebBrowser* Sohbet() const { return FSekmeler->Sohbet(); }
    TTMSFNCWebBrowser* Sosyal() const { return FSekmeler->Sosyal(); }

    TSahteYoklayici FYoklayici;
    std::unique_ptr<TOfflineEkranlari> FEkranlar;
};

// Blank addresses and the data, about and edge schemes count as the program's own pages,
// regardless of letter case and leading blanks. The false rows guard the match: about as part of a
// host name and database, which merely begins like data, must not count.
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
        EXPECT_EQ(HataEkraniUrluMu(d.Url), d.Kendi) << Utf8(d.Url);
}

TEST_F(OfflineEkranlari, ThePageNamesItsTabAndTheHostToReturnTo) {
    // State 2 is what a pass stores when no probe answers, and it selects the heading about the
    // missing internet. With state 1 the same kind of page says that the server cannot be reached,
    // as the later tables show.
    FSekmeler->Net->FNetSonDurum = 2;
    E().OfflineEkranGoster(Sohbet(), kSohbetSayfasi, false);
    ASSERT_EQ(Sayfalar(Sohbet()).size(), 1);
    const QString sayfa = Sayfalar(Sohbet()).first();
    EXPECT_TRUE(sayfa.contains(u"<div class=\"bas\">Internet baglantisi yok</div>"_s));
    // The host variable holds just the scheme and host of the URL passed in, without path or
    // query, and the tab variable holds the key that OfflineRetry accepts as its target.
    EXPECT_TRUE(sayfa.contains(u"var _qzHost=\"https://t.nuvrabiz.com\";var _qzSekme=\"nuvram\";"_s));
    EXPECT_TRUE(E().OfflineAktif(1));
    EXPECT_FALSE(E().OfflineAktif(0) || E().OfflineAktif(2));
    EXPECT_EQ(LogSay(u"INFO - [OT394s-OFFLINE] Offline ekran gosterildi (nuvram), sonUrl="_s + kSohbetLog),
              1);
    EXPECT_EQ(LogSay(u"gizli.jwt"_s), 0);
    // A view that is none of the tabs' is the home tab's business; no view, nothing.
    E().OfflineEkranGoster(nullptr, kSohbetSayfasi, false);
    EXPECT_FALSE(E().OfflineAktif(0));
}

// Timeline for the chat tab: shown at 0 ms, refused at 5000 and 9999, shown again at 10000. The
// refused attempts must not restart the window; if the one at 5000 did, the show at 10000 would be
// refused too.
TEST_F(OfflineEkranlari, ShowsWithin10SecondsAreSuppressedPerTab) {
    const QString satir =
        u"INFO - [OT650-DONGU] offline ekran GERI-CEKILME: 10 sn icinde tekrar basim atlandi (wb=1)"_s;
    E().OfflineEkranGoster(Sohbet(), kSohbetSayfasi, false);
    FSaat->Ilerlet(5000);
    // The social tab is shown 5 seconds after the chat tab, so the time of the last show has to be
    // kept per tab.
    E().OfflineEkranGoster(Sosyal(), kSosyal, false); // another tab: shown
    E().OfflineEkranGoster(Sohbet(), kSohbetSayfasi, false);
    EXPECT_EQ(Sayfalar(Sohbet()).size(), 1);
    EXPECT_EQ(Sayfalar(Sosyal()).size(), 1);
    EXPECT_EQ(LogSay(satir), 1);
    EXPECT_EQ(LogSay(u"(wb=2)"_s), 0);
    FSaat->Ilerlet(4999); // 9.999 s: still fewer than 10 whole seconds
    // The security variant falls under the same window as the plain offline page; asking for a
    // different variant does not get around it.
    E().OfflineEkranGoster(Sohbet(), kSohbetSayfasi, true);
    EXPECT_EQ(Sayfalar(Sohbet()).size(), 1);
    EXPECT_EQ(LogSay(satir), 2);
    FSaat->Ilerlet(1);
    E().OfflineEkranGoster(Sohbet(), kSohbetSayfasi, true);
    ASSERT_EQ(Sayfalar(Sohbet()).size(), 2);
    EXPECT_TRUE(Sayfalar(Sohbet()).last().contains(u"Guvenli baglanti yenileniyor"_s));
}

// With the internet gone the watchdog shows the page without asking the server; with the internet
// present the identity server decides. In the last row the log says True/srv and the stored server
// state stays 0, because no probe ran; the Kimlik column has no influence there.
TEST_F(OfflineEkranlari, WatchdogAfter25SecondsDecidesOnInternetAndIdentityServer) {
    struct {
        const char* Ad;
        bool Net;    // the cached answer when the 25 s are up
        bool Kimlik; // the identity endpoint
        bool Yavas;  // ... answers, but slowly (alive only to a patient probe)
        int NetSonDurum;
        QString Satir;
        QString Baslik; // of the offline page; empty: none shown
        int SrvSonDurum;
    } const durumlar[] = {
        {"slow page",
         true,
         true,
         false,
         1,
         u"INFO - [OT395j2-WD] 25sn doldu ama INTERNET+SUNUCU VAR -> yavas sayfa, offline GOSTERILMEDI (kesme yok). url="_s,
         {},
         1},
        {"slow page of a slow identity server",
         true,
         true,
         true,
         1,
         u"INFO - [OT395j2-WD] 25sn doldu ama INTERNET+SUNUCU VAR -> yavas sayfa, offline GOSTERILMEDI (kesme yok). url="_s,
         {},
         1},
        {"server down", true, false, false, 1,
         u"WARN - [OT395j2-WD] 25sn + True/net False/srv -> offline ekran. url="_s,
         u"Sunucuya ulasilamiyor"_s, 2},
        {"internet down", false, true, false, 2,
         u"WARN - [OT395j2-WD] 25sn + False/net True/srv -> offline ekran. url="_s,
         u"Internet baglantisi yok"_s, 0},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        Yenile();
        FSekmeler->Net->FNetSonDurum = d.NetSonDurum;
        FYoklayici.Ayarla(KimlikYoklamaUrl(), d.Kimlik);
        if (d.Yavas)
            FYoklayici.YavasAyarla(KimlikYoklamaUrl());
        FYoklayici.Temizle();
        // The log is shared by all rows and the two slow rows expect the same line, so a row
        // checks the increase and not the total.
        const int satir0 = LogSay(d.Satir + kSohbetLog);
        E().OfflineWatchdogBaslat(Sohbet(), kSohbetSayfasi);
        // Set after arming on purpose: the watchdog has to judge by the state when the 25 seconds
        // are up, not by the state at the start of the navigation.
        FSekmeler->Cevrimici = d.Net;
        FSaat->Ilerlet(24999);
        EXPECT_EQ(FSaat->TutulanIsciSayisi(), 0u);
        FSaat->Ilerlet(1);
        // Nothing may run at 24999 ms. One millisecond later an online case holds one worker for
        // the server probe, while an offline case is decided without a worker.
        EXPECT_EQ(FSaat->TutulanIsciSayisi(), d.Net ? 1u : 0u);
        Isciler();
        // A recorded probe is its URL and its limit, followed by sabirli when it is a patient one.
        // Patience is what keeps the slow identity server from counting as dead.
        EXPECT_EQ(FYoklayici.Yoklananlar(),
                  d.Net ? QStringList{KimlikYoklamaUrl() + u" 2500 sabirli"_s} : QStringList());
        // An alive server leaves 1, a dead one 2, and a watchdog that never asked leaves the
        // initial 0.
        EXPECT_EQ(FSekmeler->Net->FSrvSonDurum.load(), d.SrvSonDurum);
        EXPECT_EQ(LogSay(d.Satir + kSohbetLog) - satir0, 1);
        ASSERT_EQ(Sayfalar(Sohbet()).size(), d.Baslik.isEmpty() ? 0 : 1);
        if (!d.Baslik.isEmpty()) {
            EXPECT_TRUE(Sayfalar(Sohbet()).first().contains(u"<div class=\"bas\">"_s + d.Baslik));
        }
        EXPECT_EQ(E().OfflineAktif(1), !d.Baslik.isEmpty());
    }
}

TEST_F(OfflineEkranlari, CompletionOrNewerWatchdogDisarmsTheOlderOne) {
    // Arming raises the tab's nonce by exactly one, which gives the tests a way to see that a
    // navigation is being watched.
    const std::int64_t nonce = E().WdNonce(1);
    E().OfflineWatchdogBaslat(Sohbet(), kSohbetSayfasi);
    EXPECT_EQ(E().WdNonce(1), nonce + 1);
    FSaat->Ilerlet(10000);
    E().WatchdogSustur(1);        // the page completed
    // A watchdog that were still armed would now find no internet and show the page, so the
    // silence after 30 more seconds proves that completion disarmed it.
    FSekmeler->Cevrimici = false; // the network drops after the page has loaded
    FSaat->Ilerlet(30000);
    EXPECT_EQ(LogSay(u"[OT395j2-WD]"_s), 0);
    EXPECT_TRUE(Sayfalar(Sohbet()).isEmpty());

    // Two navigations 10 s apart: only the second one's watchdog acts.
    const QString a = u"https://s.nuvrabiz.com/a"_s;
    const QString b = u"https://s.nuvrabiz.com/b"_s;
    FSekmeler->Cevrimici = true;
    E().OfflineWatchdogBaslat(Sosyal(), a);
    FSaat->Ilerlet(10000);
    E().OfflineWatchdogBaslat(Sosyal(), b);
    FSekmeler->Cevrimici = false;
    // This is 25 seconds after the first navigation and 15 after the second. The first watchdog
    // would be due with the network down, yet must stay silent; 10 seconds later the second one is
    // due and logs its own URL.
    FSaat->Ilerlet(15000);
    EXPECT_EQ(LogSay(u"[OT395j2-WD]"_s), 0);
    FSaat->Ilerlet(10000);
    EXPECT_EQ(LogSay(u"WARN - [OT395j2-WD] 25sn + False/net True/srv -> offline ekran. url="_s + b), 1);
    EXPECT_EQ(LogSay(u"[OT395j2-WD]"_s), 1);
    EXPECT_EQ(Sayfalar(Sosyal()).size(), 1);

    // Once the object is gone, a running watchdog does nothing.
    E().OfflineWatchdogBaslat(Ev(), a);
    // The tabs' raw pointer is cleared before the object dies, as the tabs outlive it here. The
    // clock then passes the moment the armed watchdog was due, and the log count has to stay at 1.
    FSekmeler->Ekranlar = nullptr;
    FEkranlar.reset();
    FSaat->Ilerlet(30000);
    EXPECT_EQ(LogSay(u"[OT395j2-WD]"_s), 1);
    EXPECT_TRUE(Sayfalar(Ev()).isEmpty());
}

// The check first asks the 204 address and goes on to the page only if that answers, so a dead
// connection is never blamed on a certificate. A TLS result then gives the security screen, a dead
// or failing server the offline page, and a live page nothing.
TEST_F(OfflineEkranlari, SecurityScreenOnlyForATlsFailureWhileTheInternetWorks) {
    const QString ilk = Yoklama204Birincil() + u" 2500"_s;
    const QString sayfa = kSohbetSayfasi + u" 4000 sabirli"_s;
    const QString guvenlikSatiri =
        u"WARN - [OT641-GUVENLIK] HTTPS hedef guvenli ulasilamiyor (cert/SSL olasi) -> guvenlik ekrani. url="_s +
        kSohbetLog;
    const QString offlineSatiri =
        u"WARN - [OT641-GUVENLIK] HTTPS hedef ulasilamiyor (TLS disi hata) -> offline ekran. url="_s +
        kSohbetLog;
    struct {
        const char* Ad;
        bool Internet;
        TYoklamaSonucu Sayfa;
        QStringList Sorulan;
        QString Baslik; // of the page shown; empty: none
        QString Satir;  // the check's warning; empty: none
    } const durumlar[] = {
        {"all well", true, TYoklamaSonucu::ysCanli, {ilk, sayfa}, {}, {}},
        {"a 502 is no certificate failure",
         true,
         TYoklamaSonucu::ysSunucuHatasi,
         {ilk, sayfa},
         u"Sunucuya ulasilamiyor"_s,
         offlineSatiri},
        {"no internet: no verdict", false, TYoklamaSonucu::ysTls, {ilk}, {}, {}},
        {"certificate failure",
         true,
         TYoklamaSonucu::ysTls,
         {ilk, sayfa},
         u"Guvenli baglanti yenileniyor"_s,
         guvenlikSatiri},
        {"server down: no certificate talk",
         true,
         TYoklamaSonucu::ysOlu,
         {ilk, sayfa},
         u"Sunucuya ulasilamiyor"_s,
         offlineSatiri},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        Yenile();
        FSekmeler->Net->FNetSonDurum = 1; // the cached internet state agrees with the 204 probe
        FSekmeler->SonUrl[1] = kSohbetSayfasi;
        FYoklayici.Ayarla(Yoklama204Birincil(), d.Internet);
        FYoklayici.Ayarla(kSohbetSayfasi, d.Sayfa);
        FYoklayici.Temizle();
        const int guvenlik0 = LogSay(guvenlikSatiri);
        const int offline0 = LogSay(offlineSatiri);
        E().SayfaSonrasiKontroller(1, Sohbet(), kSohbetSayfasi);
        // Both probes run one after the other in a single worker, so the second can depend on the
        // first.
        EXPECT_EQ(FSaat->TutulanIsciSayisi(), 1u);
        Isciler();
        EXPECT_EQ(FYoklayici.Yoklananlar(), d.Sorulan);
        ASSERT_EQ(Sayfalar(Sohbet()).size(), d.Baslik.isEmpty() ? 0 : 1);
        if (!d.Baslik.isEmpty()) {
            EXPECT_TRUE(
                Sayfalar(Sohbet()).first().contains(u"<div class=\"bas\">"_s + d.Baslik + u"</div>"_s));
        }
        EXPECT_EQ(E().OfflineAktif(1), !d.Baslik.isEmpty());
        // Both warnings are counted in each row, so a row fails as well when it logs the other
        // row's verdict.
        EXPECT_EQ(LogSay(guvenlikSatiri) - guvenlik0, d.Satir == guvenlikSatiri ? 1 : 0);
        EXPECT_EQ(LogSay(offlineSatiri) - offline0, d.Satir == offlineSatiri ? 1 : 0);
    }
    EXPECT_EQ(LogSay(u"gizli.jwt"_s), 0);

    // A plain http page is not checked.
    FSekmeler->SonUrl[1] = u"http://t.nuvrabiz.com/panel/chat.html"_s;
    // An http address has no certificate to judge, so not even the first probe may be queued.
    E().SayfaSonrasiKontroller(1, Sohbet(), FSekmeler->SonUrl[1]);
    EXPECT_EQ(FSaat->TutulanIsciSayisi(), 0u);
}

TEST_F(OfflineEkranlari, AnIdentityServerThatDoesNotAnswerGetsTheOfflinePage) {
    const QString kimlik = u"https://kim.nuvrabiz.com/oauth/authorize?client_id=nuvra"_s;
    const QString kimlikLog = u"https://kim.nuvrabiz.com/oauth/authorize"_s;
    // Alive, slow (its first byte later than the plain limit: still there), dead.
    for (const int hal : {0, 1, 2}) {
        FYoklayici.Ayarla(kimlik, hal != 2);
        if (hal == 1)
            FYoklayici.YavasAyarla(kimlik);
        FYoklayici.Temizle();
        E().SunucuUlasimKontrolAsync(Ev(), kimlik);
        EXPECT_EQ(FSaat->TutulanIsciSayisi(), 1u);
        Isciler();
        EXPECT_EQ(FYoklayici.Yoklananlar(), QStringList{kimlik + u" 3500 sabirli"_s});
        // The rounds share one tab without a reset. That works because the alive and slow rounds
        // show nothing, so no earlier show can suppress the page of the dead round.
        EXPECT_EQ(Sayfalar(Ev()).size(), hal == 2 ? 1 : 0) << hal;
    }
    EXPECT_EQ(LogSay(u"WARN - [OT531n] kim.* hedef sunucu ULASILAMIYOR -> offline ekran. url="_s + kimlikLog),
              1);
    EXPECT_EQ(LogSay(u"INFO - [OT394s-OFFLINE] Offline ekran gosterildi (nuvra), sonUrl="_s + kimlikLog), 1);
    EXPECT_TRUE(Sayfalar(Ev()).first().contains(u"var _qzHost=\"https://kim.nuvrabiz.com\";"_s));
    // Nothing to probe without a view or a web URL.
    E().SunucuUlasimKontrolAsync(nullptr, kimlik);
    E().SunucuUlasimKontrolAsync(Ev(), u"data:text/html,x"_s);
    EXPECT_EQ(FSaat->TutulanIsciSayisi(), 0u);
}

// Retries come at 0, 1999 and 2000 ms, and the first and last navigate. The ignored one does not
// extend the limit, or the last would be refused as well.
TEST_F(OfflineEkranlari, OfflineRetryTwiceWithin2SecondsNavigatesOnce) {
    FSekmeler->SonUrl[1] = kSohbetSayfasi;
    const std::int64_t nonce = E().WdNonce(1);
    E().OfflineRetry(u"nuvram"_s);
    ASSERT_EQ(Istekler(Sohbet()).size(), 1);
    EXPECT_EQ(Istekler(Sohbet()).last(), kSohbetSayfasi);
    EXPECT_EQ(E().WdNonce(1), nonce + 1) << "the retried navigation is watched";
    FSaat->Ilerlet(1999);
    E().OfflineRetry(u"nuvram"_s);
    EXPECT_EQ(Istekler(Sohbet()).size(), 1);
    FSaat->Ilerlet(1);
    // The cached state may change the log text but not the outcome: the retry navigates even when
    // the cache says offline. The key with blanks around it also has to find its tab.
    FSekmeler->OnbellekCevrimici = false;
    E().OfflineRetry(u" nuvram "_s);
    EXPECT_EQ(Istekler(Sohbet()).size(), 2);
    EXPECT_EQ(
        LogSay(
            u"INFO - [OT487-OFFLINE] offline_retry cmd, hedef=nuvram (net cache=True, kosulsuz Navigate)"_s),
        1);
    EXPECT_EQ(LogSay(u"(net cache=False, kosulsuz Navigate)"_s), 1);
    // Two attempts for three calls: the one inside the limit logs no navigation.
    EXPECT_EQ(LogSay(u"INFO - [OT487-OFFLINE] son URL Navigate denendi (UI blok YOK)"_s), 2);
}

// The chat and social tabs have no last URL here, so their keys fall back to the home tab, and so
// does an unknown key. If the home tab has none either, it is sent to its start page and no URL is
// requested from the view.
TEST_F(OfflineEkranlari, OfflineRetryWithoutTheTabsLastUrlRetriesTheHomeTab) {
    const QString ev = u"https://m.nuvrabiz.com/anasayfa"_s;
    const QString yedekSatiri =
        u"WARN - [OT572i] offline_retry: FSonUrlNuvra BOS - NuvraBaslangicUrlAyarla fallback"_s;
    struct {
        const char* Ad;
        QString Hedef;
        QString EvSonUrl;
        bool Yedek; // the home tab goes to its start page instead
    } const durumlar[] = {
        {"nuvras, home page known", u"nuvras"_s, ev, false},
        {"nuvram, home page known", u"nuvram"_s, ev, false},
        {"home page unknown: its start page", u"nuvras"_s, {}, true},
        {"unknown key", u"baska"_s, ev, false},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        FSekmeler->SonUrl[0] = d.EvSonUrl;
        // The tabs live through the whole table, so requests, returns to the start page and log
        // lines add up and are compared with their values before the call.
        const int ev0 = Istekler(Ev()).size();
        const int donus0 = FSekmeler->BaslangicaDonus;
        const int yedek0 = LogSay(yedekSatiri);
        E().OfflineRetry(d.Hedef);
        ASSERT_EQ(Istekler(Ev()).size(), ev0 + (d.Yedek ? 0 : 1));
        if (!d.Yedek) {
            EXPECT_EQ(Istekler(Ev()).last(), ev);
        }
        EXPECT_EQ(FSekmeler->BaslangicaDonus, donus0 + (d.Yedek ? 1 : 0));
        EXPECT_TRUE(Istekler(Sohbet()).isEmpty());
        EXPECT_TRUE(Istekler(Sosyal()).isEmpty());
        EXPECT_EQ(LogSay(yedekSatiri), yedek0 + (d.Yedek ? 1 : 0));
        // Passes the two second retry limit, so that the next row's call is not swallowed by this
        // one.
        FSaat->Ilerlet(2000);
    }
}

TEST_F(OfflineEkranlari, RecoveryPollNavigatesTabsBackOnceTheServerAnswers) {
    E().OfflineKurtarmaYokla(); // no tab is offline: nothing to recover
    EXPECT_EQ(FSaat->TutulanIsciSayisi(), 0u);

    const QString sosyal = kSosyal + u"&nuvra_at=gizli.jwt"_s;
    FSekmeler->SonUrl[1] = kSohbetSayfasi;
    FSekmeler->SonUrl[2] = sosyal;
    // This tab is offline but has nothing to return to; it takes part to show that recovery leaves
    // it alone.
    E().OfflineEkranGoster(Ev(), QString(), false); // no last URL
    E().OfflineEkranGoster(Sohbet(), kSohbetSayfasi, false);
    E().OfflineEkranGoster(Sosyal(), sosyal, false);

    // One probe at a time; a dead server changes nothing.
    E().OfflineKurtarmaYokla();
    E().OfflineKurtarmaYokla();
    // The second call finds a poll in progress and adds no worker. The flag must drop again even
    // after a failed probe, or the poll further down could not start.
    EXPECT_EQ(FSaat->TutulanIsciSayisi(), 1u);
    EXPECT_TRUE(E().KurtarmaSuruyor());
    Isciler();
    EXPECT_FALSE(E().KurtarmaSuruyor());
    // Three offline tabs cost a single probe, whose answer serves them all.
    EXPECT_EQ(FYoklayici.Yoklananlar(), QStringList{kSurumler + u" 4000 sabirli"_s});
    EXPECT_TRUE(Istekler(Sohbet()).isEmpty());
    EXPECT_TRUE(E().OfflineAktif(0) && E().OfflineAktif(1) && E().OfflineAktif(2));

    FYoklayici.Ayarla(kSurumler, true);
    E().OfflineKurtarmaYokla();
    Isciler();
    EXPECT_FALSE(E().KurtarmaSuruyor());
    EXPECT_TRUE(Istekler(Ev()).isEmpty());
    EXPECT_EQ(Istekler(Sohbet()), QStringList{kSohbetSayfasi});
    EXPECT_EQ(Istekler(Sosyal()), QStringList{sosyal});
    EXPECT_TRUE(E().OfflineAktif(0)) << "a tab without a last URL keeps its offline page";
    EXPECT_FALSE(E().OfflineAktif(1));
    EXPECT_FALSE(E().OfflineAktif(2));
    // The log line carries at most the first 70 characters of the URL's log form, while the
    // navigation itself uses the full URL.
    EXPECT_EQ(LogSay(u"WARN - [OT644b-OFFLINE-KURTAR] webview#1 sunucu geri geldi -> NATIVE navigate: "_s +
                     UrlLogFormu(kSohbetSayfasi).left(70)),
              1);
    EXPECT_EQ(LogSay(u"WARN - [OT644b-OFFLINE-KURTAR] webview#2 sunucu geri geldi -> NATIVE navigate: "_s +
                     UrlLogFormu(sosyal).left(70)),
              1);
    EXPECT_EQ(LogSay(u"webview#0"_s), 0);
    EXPECT_EQ(LogSay(u"gizli.jwt"_s), 0);

    // An answer that arrives after the object is gone navigates nothing.
    E().OfflineEkranGoster(Sohbet(), kSohbetSayfasi, false);
    // The test has not moved the clock since the first show, so the suppression window could hold
    // back the call above. After 10 seconds the next show goes through and marks the tab offline,
    // without which the poll would start no probe.
    FSaat->Ilerlet(10000);
    E().OfflineEkranGoster(Sohbet(), kSohbetSayfasi, false);
    E().OfflineKurtarmaYokla();
    FSekmeler->Ekranlar = nullptr;
    FEkranlar.reset();
    Isciler();
    // The one request is from the recovery above; a late answer that still acted would make it
    // two.
    EXPECT_EQ(Istekler(Sohbet()).size(), 1);
}

TEST_F(OfflineEkranlari, OwnPagesCompletingRunNoChecksAndKeepTheSuppression) {
    FYoklayici.Ayarla(Yoklama204Birincil(), true);
    FYoklayici.Ayarla(kSohbetSayfasi, true);
    FSekmeler->SonUrl[1] = kSohbetSayfasi;
    E().OfflineEkranGoster(Sohbet(), kSohbetSayfasi, false);
    // Time of the tab's last show, where 0 means that no suppression is running. The offline page
    // is itself a load that completes; if that cleared the stamp, a failing tab could show the
    // page over and over.
    const std::uint64_t damga = E().SonGosterim(1);
    ASSERT_NE(damga, 0u);
    for (const QString& url : {u"about:blank"_s, u"data:text/html;charset=UTF-8,%3Chtml%3E"_s, QString()}) {
        E().SayfaSonrasiKontroller(1, Sohbet(), url);
        EXPECT_EQ(E().SonGosterim(1), damga) << Utf8(url);
    }
    EXPECT_EQ(
        LogSay(
            u"INFO - [OT650-DONGU] NavComp kendi hata ekranimiz (data:) -> hata-tespit ATLANDI (nuvram)"_s),
        3);
    EXPECT_EQ(ScriptSay(Sohbet(), u"offline_goster"_s), 0);
    EXPECT_EQ(FSaat->TutulanIsciSayisi(), 0u);
    FSaat->Ilerlet(1000);
    E().OfflineEkranGoster(Sohbet(), kSohbetSayfasi, false);
    EXPECT_EQ(Sayfalar(Sohbet()).size(), 1) << "still suppressed";

    // A real page ends the suppression at once and is checked.
    E().SayfaSonrasiKontroller(1, Sohbet(), kSohbetSayfasi);
    // Clearing the stamp lets the show below through just 1 second after the first one, well
    // inside the 10 seconds.
    EXPECT_EQ(E().SonGosterim(1), 0u);
    ASSERT_EQ(ScriptSay(Sohbet(), u"offline_goster"_s), 1);
    const QString betik = M(Sohbet()).ScriptMetinleri().filter(u"offline_goster"_s).first();
    EXPECT_TRUE(betik.contains(u"params:\"nuvram\""_s));
    EXPECT_TRUE(betik.contains(u"_o=\"https://nuvrabiz.com\""_s));
    EXPECT_EQ(FSaat->TutulanIsciSayisi(), 1u); // the security check
    E().OfflineEkranGoster(Sohbet(), kSohbetSayfasi, false);
    EXPECT_EQ(Sayfalar(Sohbet()).size(), 2);
}

TEST_F(OfflineEkranlari, ChecksPerTab) {
    FYoklayici.Ayarla(Yoklama204Birincil(), true);
    const QString ilk = Yoklama204Birincil() + u" 2500"_s;

    // Home: error text, security, and the identity server for identity and splash pages.
    const QString ev = kAnasayfa + u"1"_s;
    FYoklayici.Ayarla(ev, true);
    FSekmeler->SonUrl[0] = ev;
    E().SayfaSonrasiKontroller(0, Ev(), ev);
    Isciler();
    // The page is asked twice because two checks want it: the security check with limit 4000 and
    // the identity server check with 3500. The 204 probe belongs to the security check.
    EXPECT_EQ(FYoklayici.Yoklananlar(), (QStringList{ilk, ev + u" 4000 sabirli"_s, ev + u" 3500 sabirli"_s}));
    EXPECT_EQ(ScriptSay(Ev(), u"params:\"nuvra\""_s), 1);
    const QString duz = u"https://s.nuvrabiz.com/haber/1"_s;
    FYoklayici.Ayarla(duz, true);
    FSekmeler->SonUrl[0] = duz;
    // Clears the list of recorded probes but not the scripted answers, so the 204 address still
    // counts as alive below.
    FYoklayici.Temizle();
    E().SayfaSonrasiKontroller(0, Ev(), duz);
    Isciler();
    EXPECT_EQ(FYoklayici.Yoklananlar(), (QStringList{ilk, duz + u" 4000 sabirli"_s}));

    // Social: no separate error-text script; the fused one is a call of its own.
    FYoklayici.Ayarla(kSosyal, true);
    FSekmeler->SonUrl[2] = kSosyal;
    FYoklayici.Temizle();
    E().SayfaSonrasiKontroller(2, Sosyal(), kSosyal);
    Isciler();
    EXPECT_EQ(FYoklayici.Yoklananlar(), (QStringList{ilk, kSosyal + u" 4000 sabirli"_s}));
    // A completed load of the social tab runs the security check but no script. The script comes
    // from SosyalBosSayfaKontrolu, which joins the error text search with the empty page check and
    // sends its command to the tab's own origin.
    EXPECT_EQ(ScriptSay(Sosyal(), u"offline_goster"_s), 0);
    E().SosyalBosSayfaKontrolu();
    ASSERT_EQ(ScriptSay(Sosyal(), u"offline_goster"_s), 1);
    const QString betik = M(Sosyal()).ScriptMetinleri().filter(u"offline_goster"_s).first();
    EXPECT_TRUE(betik.contains(u"params:\"nuvras\""_s));
    EXPECT_TRUE(betik.contains(u"_o=\"https://s.nuvrabiz.com\""_s));
    EXPECT_TRUE(betik.contains(u"[OT394g] bos-body tespit, reload"_s));
}

TEST_F(OfflineEkranlari, ErrorEventShowsTheTabsPage) {
    FSekmeler->SonUrl[2] = kSosyal;
    // The error value carries just a message and a type, so the address in the log and the host in
    // the page come from the tab's last URL.
    E().WebBrowserOnError(Sosyal(),
                          TTMSFNCWebBrowserError{u"net::ERR_CONNECTION_REFUSED"_s, u"Connection"_s});
    EXPECT_EQ(
        LogSay(
            u"WARN - [OT394s-OFFLINE] WebBrowser OnError: net::ERR_CONNECTION_REFUSED (tip=Connection) url="_s +
            kSosyalLog),
        1);
    ASSERT_EQ(Sayfalar(Sosyal()).size(), 1);
    EXPECT_TRUE(Sayfalar(Sosyal()).first().contains(
        u"var _qzHost=\"https://s.nuvrabiz.com\";var _qzSekme=\"nuvras\";"_s));
    EXPECT_TRUE(E().OfflineAktif(2));

    // A certificate failure named by the engine shows the security variant at once.
    FSekmeler->SonUrl[0] = kAnasayfa;
    E().WebBrowserOnError(
        Ev(), TTMSFNCWebBrowserError{u"net::ERR_CERT_AUTHORITY_INVALID"_s, u"CertificateErrorDomain"_s});
    // The page appears with no worker run in between: the engine's certificate error is enough,
    // and no probe has to confirm it.
    ASSERT_EQ(Sayfalar(Ev()).size(), 1);
    EXPECT_TRUE(Sayfalar(Ev()).first().contains(u"<div class=\"bas\">Guvenli baglanti yenileniyor"_s));

    // A sender that is no view is ignored.
    QObject yabanci;
    E().WebBrowserOnError(&yabanci, TTMSFNCWebBrowserError{u"x"_s, u"y"_s});
    E().WebBrowserOnError(nullptr, TTMSFNCWebBrowserError{u"x"_s, u"y"_s});
    // The two lines come from the real views above, so neither the foreign object nor the null
    // sender got as far as the log.
    EXPECT_EQ(LogSay(u"OnError"_s), 2);
}

} // namespace
} // namespace nuvra::test
