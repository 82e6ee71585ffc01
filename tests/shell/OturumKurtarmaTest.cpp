// The main window's sign-in recovery over fake engines on virtual time: the silent sign-in, the token
// pull and the stuck-splash recovery of the social view.

#include "shell/SahteMotorluPencere.h"

#include <QDateTime>

namespace nuvra {

struct TOturumKurtarmaErisimi {
    static void SessizSso(Tf_nuvra_webform& AW, const QString& ANeden) { AW.SessizSsoGerekirseTetikle(ANeden); }
    static void SplashKontrol(Tf_nuvra_webform& AW, const QString& ANeden, int AEsik) {
        AW.NuvrasSplashKontrol(ANeden, AEsik);
    }
    static bool TokenCekiliyor(const Tf_nuvra_webform& AW) { return AW.FTokenPullAktif.load() != 0; }
};

namespace test {
namespace {

using E = TOturumKurtarmaErisimi;

QString Jwt(std::int64_t AExp) {
    const QByteArray govde = "{\"exp\":" + QByteArray::number(AExp) + "}";
    return u"eyJhbGciOiJIUzI1NiJ9."_s +
           QString::fromLatin1(govde.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)) +
           u".imza"_s;
}

class OturumKurtarma : public SahteMotorluPencere {
protected:
    void SetUp() override {
        SahteMotorluPencere::SetUp();
        // The silent sign-in answers as a page with the re-authorisation does; the splash probe as a
        // social view still on its splash page (while FSplashta holds).
        FKapsam.Servis().Yanitlayici = [this](const QString& AScript) -> std::optional<QString> {
            if (AScript.contains(u"_pkceYeniAuthorize"_s))
                return u"\"tetik\""_s;
            if (AScript.contains(u"_nuvraSplashS"_s))
                return FSplashta ? u"1"_s : u"0"_s;
            return u"null"_s;
        };
    }
    int LogSay(const QString& AParca) const { return Say(FLog.Satirlar(), AParca); }

    bool FSplashta = true;
};

TEST_F(OturumKurtarma, SilentSignInRunsOnlyForAMissingOrStaleToken) {
    MatrixGlobal().PellanAccessToken = Jwt(QDateTime::currentSecsSinceEpoch() + 3600);
    auto f = Baslat();
    const int onceki = FLog.Satirlar().size();
    E::SessizSso(*f, u"nuvras-goster"_s);
    EXPECT_EQ(ScriptSay(f->wb_nuvra, u"_pkceYeniAuthorize"_s), 0);
    EXPECT_EQ(FLog.Satirlar().size(), onceki); // nothing at all is logged

    for (const QString& token : {Jwt(QDateTime::currentSecsSinceEpoch() + 30), QString()}) {
        MatrixGlobal().PellanAccessToken = token;
        E::SessizSso(*f, u"nuvras-goster"_s);
    }
    EXPECT_EQ(ScriptSay(f->wb_nuvra, u"_pkceYeniAuthorize"_s), 2);
    EXPECT_EQ(LogSay(u"WARN - [OT667-SESSIZ-SSO] Pellan token bos/bayat -> sessiz SSO tetikleniyor (nuvras-goster)"_s), 2);
    EXPECT_EQ(LogSay(u"INFO - [OT667-SESSIZ-SSO] sonuc=tetik (nuvras-goster)"_s), 2);
}

TEST_F(OturumKurtarma, TokenPullStartedTwiceRunsOnceAndStopsWhenTheTokenArrives) {
    auto f = Baslat();
    M(f->wb_nuvra).GezinmeTamam(kSplash);
    M(f->wb_nuvra).GezinmeTamam(kAnasayfa + u"1"_s); // signed-out home page: the pull starts
    FSaat->Ilerlet(1000);
    M(f->wb_nuvra).GezinmeTamam(kAnasayfa + u"2"_s); // a second start while it runs does nothing
    EXPECT_TRUE(E::TokenCekiliyor(*f));
    FSaat->Ilerlet(1500); // 2.5 s: the first pull
    EXPECT_EQ(ScriptSay(f->wb_nuvra, u"_nuvraTokenGonderZorla('nuvra-native-pull')"_s), 1);
    EXPECT_EQ(LogSay(u"WARN - [OT647-TOKEN-PULL] token BOS -> sayfadan ISTENIYOR (push yutulmus olabilir)"_s), 1);
    FSaat->Ilerlet(1500); // 4 s: the page hands its token over
    MatrixGlobal().PellanAccessToken = u"jwt"_s;
    FSaat->Ilerlet(10000);
    EXPECT_EQ(ScriptSay(f->wb_nuvra, u"_nuvraTokenGonderZorla"_s), 1);
    EXPECT_EQ(LogSay(u"INFO - [OT647-TOKEN-PULL] token geldi (deneme 1) - sigorta gerekmedi"_s), 1);
    EXPECT_FALSE(E::TokenCekiliyor(*f));
}

TEST_F(OturumKurtarma, TokenPullAsksThreeTimesAndThenRests) {
    auto f = Baslat();
    M(f->wb_nuvra).GezinmeTamam(kSplash);
    M(f->wb_nuvra).GezinmeTamam(kAnasayfa + u"1"_s);
    for (const auto& [ms, sayi] : {std::pair{2499, 0}, {1, 1}, {2500, 2}, {3999, 2}, {1, 3}}) {
        FSaat->Ilerlet(ms);
        EXPECT_EQ(ScriptSay(f->wb_nuvra, u"_nuvraTokenGonderZorla"_s), sayi) << FSaat->Simdi();
    }
    EXPECT_FALSE(E::TokenCekiliyor(*f));
    FSaat->Ilerlet(20000);
    EXPECT_EQ(ScriptSay(f->wb_nuvra, u"_nuvraTokenGonderZorla"_s), 3);
    // Not on the identity service's own pages.
    M(f->wb_nuvra).GezinmeTamam(u"https://kim.nuvrabiz.com/oauth/authorize?x=1"_s);
    EXPECT_FALSE(E::TokenCekiliyor(*f));
}

TEST_F(OturumKurtarma, StuckSocialSplashIsRecoveredOnTheFourthStrikeOnceAMinute) {
    MatrixGlobal().PellanAccessToken = u"jwt"_s;
    auto f = Baslat();
    M(f->wb_nuvras).GezinmeTamam(kSplash); // the social view is sent to its real content
    const int gezinme = Istekler(f->wb_nuvras).size();
    ASSERT_GE(gezinme, 1);

    // The app gets 20 s after each start navigation to replace the splash.
    E::SplashKontrol(*f, u"bekci"_s, 4);
    EXPECT_EQ(ScriptSay(f->wb_nuvras, u"_nuvraSplashS"_s), 0);
    FSaat->Ilerlet(20000);

    for (int i = 1; i <= 3; ++i)
        E::SplashKontrol(*f, u"bekci"_s, 4);
    EXPECT_EQ(LogSay(u"WARN - [OT667-SPLASH] NuvraS hala SPLASH iceriginde (strike=3/4, bekci)"_s), 1);
    EXPECT_EQ(Istekler(f->wb_nuvras).size(), gezinme);
    E::SplashKontrol(*f, u"bekci"_s, 4);
    EXPECT_EQ(LogSay(u"SPLASH-TAKILI -> kurtarma: sessiz SSO + panele yeniden Navigate (bekci)"_s), 1);
    EXPECT_EQ(Istekler(f->wb_nuvras).size(), gezinme + 1);
    EXPECT_TRUE(Istekler(f->wb_nuvras).last().contains(u"/x/xnuvras/web/panel/"_s));

    // A negative probe resets the count; within a minute of the recovery another one is skipped.
    FSaat->Ilerlet(20000);
    FSplashta = false;
    E::SplashKontrol(*f, u"bekci"_s, 4);
    FSplashta = true;
    for (int i = 1; i <= 4; ++i)
        E::SplashKontrol(*f, u"bekci"_s, 4);
    EXPECT_EQ(LogSay(u"(strike=1/4, bekci)"_s), 2);
    EXPECT_EQ(LogSay(u"WARN - [OT667-SPLASH] kurtarma cooldown icinde -> atlandi (bekci)"_s), 1);
    EXPECT_EQ(Istekler(f->wb_nuvras).size(), gezinme + 1);

    // After the minute, recovery runs again.
    FSaat->Ilerlet(41000);
    for (int i = 1; i <= 4; ++i)
        E::SplashKontrol(*f, u"bekci"_s, 4);
    EXPECT_EQ(LogSay(u"SPLASH-TAKILI"_s), 2);
}

} // namespace
} // namespace test
} // namespace nuvra
