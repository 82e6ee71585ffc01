// Sign-in recovery against a fake window on virtual time: the background opening with its retry, the
// sign-in waiter, the hand-over to the social page, the silent sign-in, the token pull and the stuck-splash
// recovery of the social view.

#include "session/OturumKurtarma.h"

#include "fixtures/GeciciLog.h"
#include "fixtures/SanalZaman.h"
#include "session/uMatrixGlobal.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <algorithm>

namespace nuvra::test {
namespace {

using namespace Qt::Literals::StringLiterals;

// The views as a list of what was asked of them; scripts with a result get Yanit's answer at once.
class TSahteOturumPenceresi final : public IOturumPenceresi {
public:
    bool SekmeVar(int ATab) const override { return ATab >= 0 && ATab < 3 && Var[ATab]; }
    bool SekmeKendiSayfasinda(int ATab) const override { return ATab >= 0 && ATab < 3 && Kendi[ATab]; }
    void SekmeGit(int ATab, const QString& AUrl) override { Kaydet(ATab, u"git "_s + AUrl); }
    void SekmeAdresAyarlaGit(int ATab, const QString& AUrl) override { Kaydet(ATab, u"adres "_s + AUrl); }
    void SekmeBetikCalistir(int ATab, const QString& ABetik,
                            std::function<void(const QString&)> ASonuc) override {
        Kaydet(ATab, u"betik "_s + ABetik);
        if (ASonuc)
            ASonuc(Yanit(ABetik));
    }
    void OfflineBekcisiBaslat(int ATab, const QString& AUrl) override { Kaydet(ATab, u"bekci "_s + AUrl); }
    void SosyalBaslangicaGit() override {
        Kaydet(2, u"baslangic"_s);
        Kurtarma->SosyalGezinmeBasladi(); // as the window's start navigation does
    }
    bool SosyalAcildi() const override { return Acildi; }
    void SosyalAcildiIsaretle() override { Acildi = true; }
    bool KopruVar() const override { return Kopru.has_value(); }
    TKopruOturumu KopruOturumu() override {
        ++KopruSorulari;
        return *Kopru;
    }

    // "tab: what", in order.
    int Say(const QString& AParca) const {
        // Matches a fragment, not a whole entry. Tests put the tab in front, as in "1: git ", when
        // the same operation on another tab must not count.
        return static_cast<int>(std::count_if(Islemler.begin(), Islemler.end(),
                                              [&](const QString& S) { return S.contains(AParca); }));
    }

    std::array<bool, 3> Var{true, true, true};
    std::array<bool, 3> Kendi{}; // the tab shows one of the program's own pages
    QStringList Islemler;
    std::function<QString(const QString&)> Yanit = [](const QString&) { return u"null"_s; };
    bool Acildi = false;
    std::optional<TKopruOturumu> Kopru;
    int KopruSorulari = 0;
    // Not owned. The fixture sets it in SetUp, since the window is built before the object that
    // refers to it.
    TOturumKurtarma* Kurtarma = nullptr;

private:
    // Operations on a missing view are dropped, so an absent entry can mean either that nothing
    // was asked or that the view was not there.
    void Kaydet(int ATab, const QString& AIs) {
        if (SekmeVar(ATab))
            Islemler << QString::number(ATab) + u": "_s + AIs;
    }
};

// Short, distinct texts, so that a test can spell out the full expected operation and Yanit can
// tell the scripts apart by comparing them.
TOturumMetinleri Metinler() {
    TOturumMetinleri m;
    m.SessizSsoBetigi = u"sessiz-sso()"_s;
    m.TokenCekBetigi = u"token-cek()"_s;
    m.SplashYoklamaBetigi = u"splash-mi()"_s;
    m.SosyalSsoBetigi = [](const TKopruOturumu& AO, const QString& APellan, const QString& ASso,
                           const QString& AKoken) {
        // All six values go in with one arg call, so a value that itself contains a percent mark
        // and a digit is not substituted again.
        return u"sso(%1,%2,%3,%4,%5,%6)"_s.arg(AO.UserId, AO.Token, AO.HomeServer, APellan, ASso, AKoken);
    };
    // The angle brackets make encoding visible: an expected address with <jwt> in it shows that
    // the token passed through this function.
    m.UrlKodla = [](const QString& A) { return u"<"_s + A + u">"_s; };
    m.BetikSonucuLogu = [](const QString& A) { return u"log:"_s + A; };
    return m;
}

// Builds a three-part token whose payload holds just the expiry, in seconds since the epoch. The
// payload is URL-safe base64 without padding, as the JWT format requires. The last part is plain
// text, so the token is of use only where the signature is not checked.
QString Jwt(std::int64_t AExp) {
    const QByteArray govde = "{\"exp\":" + QByteArray::number(AExp) + "}";
    return u"eyJhbGciOiJIUzI1NiJ9."_s +
           QString::fromLatin1(
               govde.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)) +
           u".imza"_s;
}

// The session holder is shared by the whole process, so it is emptied before and after each test;
// a token left in it would change what the next test's recovery does.
class OturumKurtarma : public ::testing::Test {
protected:
    void SetUp() override {
        MatrixGlobal() = TMatrixGlobal();
        FPencere.Kurtarma = &FKurtarma;
        // The silent sign-in answers as a page with the re-authorisation does; the splash probe as a social
        // view still on its splash page (while FSplashta holds).
        FPencere.Yanit = [this](const QString& AScript) {
            // The scripts are compared whole, so these texts must stay equal to the ones Metinler
            // returns.
            if (AScript == u"sessiz-sso()"_s)
                return u"tetik"_s;
            // FSplashta is read when the probe runs, not when the function is set, so a test can
            // flip it between two checks.
            if (AScript == u"splash-mi()"_s)
                return FSplashta ? u"1"_s : u"0"_s;
            return u"null"_s;
        };
    }
    void TearDown() override { MatrixGlobal() = TMatrixGlobal(); }
    int LogSay(const QString& AParca) const {
        // The lines are taken once, so that both iterators below belong to the same list.
        const QStringList s = FLog.Satirlar();
        return static_cast<int>(
            std::count_if(s.begin(), s.end(), [&](const QString& S) { return S.contains(AParca); }));
    }
    // The social view sent to its real content AMs ago.
    void SosyalAcik(std::uint64_t AMs) {
        // Both steps are needed: without the mark the splash check does not probe at all, and the
        // navigation sets the moment its waiting time counts from. The navigation also adds a
        // "baslangic" entry, so tests take their base count afterwards.
        FPencere.Acildi = true;
        FPencere.SosyalBaslangicaGit();
        FSaat->Ilerlet(AMs);
    }

    TGeciciLog FLog;
    SanalZamanKapsami FSaat;
    TSahteOturumPenceresi FPencere;
    // Declared last, so it is built after the clock and the window it refers to and destroyed
    // before them.
    TOturumKurtarma FKurtarma{FPencere, Metinler()};
    bool FSplashta = true;
};

TEST_F(OturumKurtarma, BackgroundOpeningNavigatesBothAppsAndRetriesOnceUnlessMessagingLoaded) {
    MatrixGlobal().HomeServer = u"m.nuvrabiz.com"_s;
    for (const bool yuklendi : {false, true}) {
        SCOPED_TRACE(yuklendi);
        // Each round has its own window and object, so the operations of the first round cannot be
        // counted in the second.
        TSahteOturumPenceresi pencere;
        TOturumKurtarma k(pencere, Metinler());
        k.SsoArkaPlanAcPellanToken(u"jwt"_s);
        // Each of the two views gets an address and then an offline guard for the same address.
        ASSERT_EQ(pencere.Islemler.size(), 4);
        // The value after "t=" is left open, which is why the start and the end of the address are
        // checked separately.
        EXPECT_TRUE(pencere.Islemler[0].startsWith(
            u"1: adres https://t.nuvrabiz.com/panel/chat.html?embed=apk&t="_s));
        EXPECT_TRUE(pencere.Islemler[0].endsWith(u"&nuvra_at=<jwt>&server=<m.nuvrabiz.com>"_s));
        // mid(9) cuts off "1: adres ", which is nine characters, and leaves the bare address.
        EXPECT_EQ(pencere.Islemler[1], u"1: bekci "_s + pencere.Islemler[0].mid(9));
        EXPECT_EQ(pencere.Islemler[2],
                  u"2: adres https://s.nuvrabiz.com/x/xnuvras/web/panel/?nuvra_at=<jwt>"_s);
        EXPECT_EQ(pencere.Islemler[3],
                  u"2: bekci https://s.nuvrabiz.com/x/xnuvras/web/panel/?nuvra_at=<jwt>"_s);
        if (yuklendi)
            k.MesajlasmaYuklendi();
        FSaat->Ilerlet(599);
        EXPECT_EQ(pencere.Say(u": git "_s), 0);
        for (const std::uint64_t ms : {1, 5000}) { // at 600 ms, and once only
            FSaat->Ilerlet(ms);
            EXPECT_EQ(pencere.Say(u"1: git "_s + pencere.Islemler[0].mid(9)), yuklendi ? 0 : 1);
            EXPECT_EQ(pencere.Say(u"2: git https://s.nuvrabiz.com/x/xnuvras/web/panel/?nuvra_at=<jwt>"_s),
                      yuklendi ? 0 : 1);
        }
    }
    // The log spans both rounds: the one without a loaded page gives the retry line, the other
    // gives the skip line.
    EXPECT_EQ(LogSay(u"INFO - [OT437b-SSO-RETRY] M/S Navigate retry (600ms timer) yapildi"_s), 1);
    EXPECT_EQ(
        LogSay(
            u"INFO - [OT614-SSO-RETRY] Sayfa zaten yuklendi -> retry Navigate ATLANDI (cift yukleme onlendi)"_s),
        1);
}

TEST_F(OturumKurtarma, BackgroundOpeningSendsNoTokenToAForeignHomeServerAndNothingWithoutOne) {
    MatrixGlobal().HomeServer = u"https://m.yabanci.example/_matrix"_s;
    FKurtarma.SsoArkaPlanAcPellanToken(u"jwt"_s);
    EXPECT_EQ(FPencere.Say(u"yabanci"_s), 0);
    EXPECT_EQ(FPencere.Say(u"2: adres https://s.nuvrabiz.com/x/xnuvras/web/panel/?nuvra_at=<jwt>"_s), 1);
    EXPECT_EQ(LogSay(u"WARN - [OT353-TODO8-ARKA] ekosistem disi HomeServer yok sayildi: m.yabanci.example"_s),
              1);

    TSahteOturumPenceresi bos;
    TOturumKurtarma k(bos, Metinler());
    k.SsoArkaPlanAcPellanToken(QString());
    // Runs well past the 600 ms retry, to show that an empty token leaves no timer behind.
    FSaat->Ilerlet(5000);
    EXPECT_TRUE(bos.Islemler.isEmpty());
    EXPECT_EQ(LogSay(u"WARN - [OT353-TODO8-ARKA] Pellan token bos, iptal"_s), 1);
}

TEST_F(OturumKurtarma, SignInWaiterOpensTheSocialAppOnceATokenIsThereOrKeepsTheSplashFor15s) {
    // A token after 2 s: the social app opens signed in, once.
    FKurtarma.SsoBekleyiciAdimi(1);
    // The token is set between two checks, so it is noticed at the next one, 2.5 s after the
    // start.
    FSaat->Ilerlet(2000);
    EXPECT_EQ(FPencere.Say(u"baslangic"_s), 0);
    MatrixGlobal().PellanAccessToken = u"jwt"_s;
    FSaat->Ilerlet(500);
    EXPECT_EQ(FPencere.Say(u"2: baslangic"_s), 1);
    EXPECT_TRUE(FPencere.Acildi);
    EXPECT_EQ(LogSay(u"INFO - [OT317-NUVRAS-NAVCOMP] SSO hazir, asil panele Navigate (arka plan yukleme)"_s),
              1);

    // Opened meanwhile by the tab: the waiter does nothing more.
    FKurtarma.SsoBekleyiciAdimi(1);
    EXPECT_EQ(FPencere.Say(u"baslangic"_s), 1);

    // Signed out all along: 29 more waits of 0.5 s, then the splash stays.
    MatrixGlobal() = TMatrixGlobal();
    // The first part left the view marked as opened, which would end the waiter at its first step.
    FPencere.Acildi = false;
    FKurtarma.SsoBekleyiciAdimi(1);
    // The first check is immediate and 29 waits of 500 ms follow, so the last one falls at 14500
    // ms. This stops one millisecond short of it.
    FSaat->Ilerlet(14499);
    EXPECT_EQ(LogSay(u"splash'ta kaliyor"_s), 0);
    FSaat->Ilerlet(1);
    EXPECT_EQ(
        LogSay(
            u"WARN - [OT317-NUVRAS-NAVCOMP] SSO token 15sn bekledi, BOS hala - splash'ta kaliyor (login bekleniyor)"_s),
        1);
    EXPECT_EQ(FPencere.Say(u"baslangic"_s), 1);
    EXPECT_FALSE(FPencere.Acildi);
}

TEST_F(OturumKurtarma, HandOverTakesTheSessionHolderAndFallsBackToTheBridgeObject) {
    MatrixGlobal().PellanAccessToken = u"jwt"_s;
    FPencere.Kopru = TKopruOturumu{u"kopru-token"_s, u"@k:m"_s, u"m.k"_s};
    FKurtarma.NuvrasSsoAktar(u"https://s.nuvrabiz.com/x/xnuvras/web/panel/?a=1"_s);
    EXPECT_EQ(
        FPencere.Say(u"2: betik sso(@k:m,kopru-token,m.k,jwt,https://kim.nuvrabiz.com/oauth/sso-session,"
                     u"https://s.nuvrabiz.com)"_s),
        1);
    // The log gives the length, not the token: "kopru-token" has 11 characters. The next line does
    // the same with "jwt" and 3.
    EXPECT_EQ(LogSay(u"INFO - [OT290.11n-SSO] user=@k:m token_len=11 hs=m.k FNativeBridge=True"_s), 1);
    EXPECT_EQ(LogSay(u"INFO - [OT310-FAZ1-SSO] Pellan token enjekte edildi len=3"_s), 1);

    // With a Matrix session of its own, the bridge object is not asked.
    MatrixGlobal().AccessToken = u"tok"_s;
    MatrixGlobal().UserId = u"@u:m"_s;
    MatrixGlobal().PellanAccessToken.clear();
    FKurtarma.NuvrasSsoAktar(u"https://s.nuvrabiz.com/x/"_s);
    // Still 1 from the first hand-over.
    EXPECT_EQ(FPencere.KopruSorulari, 1);
    // The two empty places are the home server and the Pellan token. The script still runs for the
    // Matrix session when there is no Pellan token to pass on.
    EXPECT_EQ(FPencere.Say(u"2: betik sso(@u:m,tok,,,"_s), 1);
    EXPECT_EQ(LogSay(u"WARN - [OT310-FAZ1-SSO] PellanAccessToken BOS, cookie enjeksiyon ATLANDI"_s), 1);
}

TEST_F(OturumKurtarma, SilentSignInRunsOnlyForAMissingOrStaleToken) {
    MatrixGlobal().PellanAccessToken = Jwt(QDateTime::currentSecsSinceEpoch() + 3600);
    const int onceki = FLog.Satirlar().size();
    FKurtarma.SessizSsoGerekirseTetikle(u"nuvras-goster"_s);
    EXPECT_EQ(FPencere.Say(u"sessiz-sso"_s), 0);
    EXPECT_EQ(FLog.Satirlar().size(), onceki); // nothing at all is logged

    // A token with 30 s left has not expired yet but already counts as stale, the same as an empty
    // one.
    for (const QString& token : {Jwt(QDateTime::currentSecsSinceEpoch() + 30), QString()}) {
        MatrixGlobal().PellanAccessToken = token;
        FKurtarma.SessizSsoGerekirseTetikle(u"nuvras-goster"_s);
    }
    EXPECT_EQ(FPencere.Say(u"0: betik sessiz-sso()"_s), 2);
    EXPECT_EQ(
        LogSay(
            u"WARN - [OT667-SESSIZ-SSO] Pellan token bos/bayat -> sessiz SSO tetikleniyor (nuvras-goster)"_s),
        2);
    EXPECT_EQ(LogSay(u"INFO - [OT667-SESSIZ-SSO] sonuc=log:tetik (nuvras-goster)"_s), 2);

    // Without a home view there is no one to ask.
    FPencere.Var[0] = false;
    FKurtarma.SessizSsoGerekirseTetikle(u"x"_s);
    EXPECT_EQ(LogSay(u"sessiz SSO tetikleniyor (x)"_s), 0);
}

TEST_F(OturumKurtarma, TokenPullStartedTwiceRunsOnceAndStopsWhenTheTokenArrives) {
    FKurtarma.TokenPullSigorta();
    FSaat->Ilerlet(1000);
    FKurtarma.TokenPullSigorta(); // a second start while it runs does nothing
    EXPECT_TRUE(FKurtarma.TokenCekiliyor());
    FSaat->Ilerlet(1500); // 2.5 s: the first pull
    EXPECT_EQ(FPencere.Say(u"0: betik token-cek()"_s), 1);
    EXPECT_EQ(LogSay(u"WARN - [OT647-TOKEN-PULL] token BOS -> sayfadan ISTENIYOR (push yutulmus olabilir)"_s),
              1);
    // The next check is due at 5 s, 2.5 s after the first pull. It finds the token and ends the
    // run, and the logged number is the count of pulls made so far.
    FSaat->Ilerlet(1500); // 4 s: the page hands its token over
    MatrixGlobal().PellanAccessToken = u"jwt"_s;
    FSaat->Ilerlet(10000);
    EXPECT_EQ(FPencere.Say(u"token-cek"_s), 1);
    EXPECT_EQ(LogSay(u"INFO - [OT647-TOKEN-PULL] token geldi (deneme 1) - sigorta gerekmedi"_s), 1);
    EXPECT_FALSE(FKurtarma.TokenCekiliyor());
}

TEST_F(OturumKurtarma, TokenPullAsksThreeTimesAndThenRests) {
    FKurtarma.TokenPullSigorta();
    // The steps add up to 2499, 2500, 5000, 8999 and 9000 ms, so the pulls fall at 2.5 s, 5 s and
    // 9 s, and two of them are also checked one millisecond early.
    for (const auto& [ms, sayi] : {std::pair{2499, 0}, {1, 1}, {2500, 2}, {3999, 2}, {1, 3}}) {
        FSaat->Ilerlet(ms);
        EXPECT_EQ(FPencere.Say(u"token-cek"_s), sayi) << FSaat->Simdi();
    }
    EXPECT_FALSE(FKurtarma.TokenCekiliyor());
    FSaat->Ilerlet(20000);
    EXPECT_EQ(FPencere.Say(u"token-cek"_s), 3);

    // A new start of the views forgets a pull of the previous one.
    FKurtarma.TokenPullSigorta();
    FKurtarma.YenidenBasla();
    FKurtarma.TokenPullSigorta();
    FSaat->Ilerlet(2500);
    // Three pulls from before plus one from each of the two starts. YenidenBasla lets the second
    // start through, while the timer set by the first one still fires.
    EXPECT_EQ(FPencere.Say(u"token-cek"_s), 5);
}

TEST_F(OturumKurtarma, TheProgramsOwnPageInTheHomeViewGetsNoPullAndNoSilentSignIn) {
    // The home view shows the offline page: neither a pull nor a silent sign-in reaches it; a pull that
    // finds it there ends, and the next one (the real page back) asks again.
    FPencere.Kendi[0] = true;
    FKurtarma.SessizSsoGerekirseTetikle(u"nuvras-goster"_s);
    FKurtarma.TokenPullSigorta();
    FSaat->Ilerlet(20000);
    EXPECT_EQ(FPencere.Say(u"sessiz-sso"_s) + FPencere.Say(u"token-cek"_s), 0);
    EXPECT_EQ(LogSay(u"[OT647-TOKEN-PULL] token BOS"_s) + LogSay(u"[OT667-SESSIZ-SSO]"_s), 0);
    EXPECT_EQ(LogSay(u"INFO - [OT647-TOKEN-PULL] ev sekmesi kendi sayfamizda (deneme 0) -> pull BIRAKILDI"_s),
              1);
    EXPECT_FALSE(FKurtarma.TokenCekiliyor());

    // Offline meanwhile on the first wait, the real page back for the second: the pull asks from there on.
    FKurtarma.TokenPullSigorta();
    FPencere.Kendi[0] = false;
    FSaat->Ilerlet(20000);
    EXPECT_EQ(FPencere.Say(u"0: betik token-cek()"_s), 3);
    FKurtarma.SessizSsoGerekirseTetikle(u"nuvras-goster"_s);
    EXPECT_EQ(FPencere.Say(u"0: betik sessiz-sso()"_s), 1);
}

TEST_F(OturumKurtarma, StuckSocialSplashIsRecoveredOnTheFourthStrikeOnceAMinute) {
    MatrixGlobal().PellanAccessToken = u"jwt"_s;
    // Not before the social view was sent to its content.
    FKurtarma.NuvrasSplashKontrol(u"bekci"_s, 4);
    EXPECT_EQ(FPencere.Say(u"splash-mi"_s), 0);

    // The app gets 20 s after each start navigation to replace the splash.
    SosyalAcik(0);
    // Taken after SosyalAcik, whose own navigation is already in the list.
    const int gezinme = FPencere.Say(u"baslangic"_s);
    FKurtarma.NuvrasSplashKontrol(u"bekci"_s, 4);
    EXPECT_EQ(FPencere.Say(u"splash-mi"_s), 0);
    FSaat->Ilerlet(20000);

    for (int i = 1; i <= 3; ++i)
        FKurtarma.NuvrasSplashKontrol(u"bekci"_s, 4);
    EXPECT_EQ(LogSay(u"WARN - [OT667-SPLASH] NuvraS hala SPLASH iceriginde (strike=3/4, bekci)"_s), 1);
    EXPECT_EQ(FKurtarma.SplashStrike(), 3);
    EXPECT_EQ(FPencere.Say(u"baslangic"_s), gezinme);
    // The fourth positive probe reaches the limit passed in, so the count returns to 0 and the
    // start page is loaded again. That navigation begins a new 20 s wait, which is why the clock
    // moves on before the next check.
    FKurtarma.NuvrasSplashKontrol(u"bekci"_s, 4);
    EXPECT_EQ(LogSay(u"SPLASH-TAKILI -> kurtarma: sessiz SSO + panele yeniden Navigate (bekci)"_s), 1);
    EXPECT_EQ(FPencere.Say(u"2: baslangic"_s), gezinme + 1);
    EXPECT_EQ(FKurtarma.SplashStrike(), 0);

    // A negative probe resets the count; within a minute of the recovery another one is skipped.
    FSaat->Ilerlet(20000);
    FSplashta = false;
    FKurtarma.NuvrasSplashKontrol(u"bekci"_s, 4);
    FSplashta = true;
    for (int i = 1; i <= 4; ++i)
        FKurtarma.NuvrasSplashKontrol(u"bekci"_s, 4);
    // Once in each of the two series, so the second one counted from 1 again.
    EXPECT_EQ(LogSay(u"(strike=1/4, bekci)"_s), 2);
    EXPECT_EQ(LogSay(u"WARN - [OT667-SPLASH] kurtarma cooldown icinde -> atlandi (bekci)"_s), 1);
    EXPECT_EQ(FPencere.Say(u"baslangic"_s), gezinme + 1);

    // After the minute, recovery runs again.
    FSaat->Ilerlet(41000);
    // 20 s and 41 s make 61 s since the recovery, just past the minute.
    for (int i = 1; i <= 4; ++i)
        FKurtarma.NuvrasSplashKontrol(u"bekci"_s, 4);
    EXPECT_EQ(LogSay(u"SPLASH-TAKILI"_s), 2);
}

TEST_F(OturumKurtarma, AnswersArrivingAfterTheObjectIsGoneDoNothing) {
    std::function<void(const QString&)> gec;
    struct TGeciken final : IOturumPenceresi {
        std::function<void(const QString&)>* Tut;
        bool SekmeVar(int) const override { return true; }
        bool SekmeKendiSayfasinda(int) const override { return false; }
        void SekmeGit(int, const QString&) override {}
        void SekmeAdresAyarlaGit(int, const QString&) override {}
        void SekmeBetikCalistir(int, const QString&, std::function<void(const QString&)> ASonuc) override {
            *Tut = std::move(ASonuc);
        }
        void OfflineBekcisiBaslat(int, const QString&) override {}
        void SosyalBaslangicaGit() override {}
        bool SosyalAcildi() const override { return true; }
        void SosyalAcildiIsaretle() override {}
        bool KopruVar() const override { return false; }
        TKopruOturumu KopruOturumu() override { return {}; }
    } pencere;
    pencere.Tut = &gec;
    {
        TOturumKurtarma k(pencere, Metinler());
        k.NuvrasSplashKontrol(u"bekci"_s, 1);
        k.TokenPullSigorta();
    }
    ASSERT_TRUE(gec);
    gec(u"1"_s);
    FSaat->Ilerlet(20000);
    EXPECT_EQ(LogSay(u"OT667-SPLASH"_s), 0);
    EXPECT_EQ(LogSay(u"OT647-TOKEN-PULL"_s), 0);
}

} // namespace
} // namespace nuvra::test
