// The main window's wiring of sign-in recovery (the logic itself: tests/session/OturumKurtarmaTest.cpp) and
// its one mapping between tabs and views, over fake engines on virtual time.

#include "session/PellanOturum.h"
#include "shell/SahteMotorluPencere.h"

#include <QDateTime>

namespace nuvra::test {
namespace {

QString Jwt(std::int64_t AExp) {
    const QByteArray govde = "{\"exp\":" + QByteArray::number(AExp) + "}";
    return u"eyJhbGciOiJIUzI1NiJ9."_s +
           QString::fromLatin1(
               govde.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)) +
           u".imza"_s;
}

class OturumKurtarmaPencere : public SahteMotorluPencere {
protected:
    void SetUp() override {
        SahteMotorluPencere::SetUp();
        FKapsam.Servis().Yanitlayici = [](const QString& AScript) -> std::optional<QString> {
            if (AScript.contains(u"_pkceYeniAuthorize"_s))
                return u"\"tetik\""_s;
            if (AScript.contains(u"_nuvraSplashS"_s))
                return u"1"_s; // still on the splash page
            return u"null"_s;
        };
    }
    int LogSay(const QString& AParca) const { return Say(FLog.Satirlar(), AParca); }
};

// The social tab shown again runs the silent sign-in in the home view and, once the social app had its
// 20 s, the splash probe in the social view, whose first positive answer recovers it.
TEST_F(OturumKurtarmaPencere, SocialTabRunsSilentSignInAndSplashRecoveryInTheRealViews) {
    MatrixGlobal().PellanAccessToken = Jwt(QDateTime::currentSecsSinceEpoch() + 30); // about to expire
    auto f = Baslat();
    M(f->wb_nuvra).GezinmeTamam(kSplash);
    M(f->wb_nuvra).GezinmeTamam(kAnasayfa + u"1"_s); // the home app is there to sign in again
    M(f->wb_nuvras).GezinmeTamam(kSplash);           // a token is there: the social view goes to its content
    const int gezinme = Istekler(f->wb_nuvras).size();
    ASSERT_GE(gezinme, 1);

    f->nuvras_goster(u"{}"_s);
    EXPECT_EQ(ScriptSay(f->wb_nuvra, u"_pkceYeniAuthorize"_s), 1);
    EXPECT_EQ(LogSay(u"INFO - [OT667-SESSIZ-SSO] sonuc=tetik (nuvras-goster)"_s), 1);
    EXPECT_EQ(ScriptSay(f->wb_nuvras, u"_nuvraSplashS"_s), 0);

    FSaat->Ilerlet(20000);
    f->nuvras_goster(u"{}"_s);
    EXPECT_EQ(ScriptSay(f->wb_nuvras, u"_nuvraSplashS"_s), 1);
    EXPECT_EQ(LogSay(u"SPLASH-TAKILI -> kurtarma: sessiz SSO + panele yeniden Navigate (nuvras-goster)"_s),
              1);
    EXPECT_EQ(LogSay(u"sessiz SSO tetikleniyor (splash-kurtarma/nuvras-goster)"_s), 1);
    ASSERT_EQ(Istekler(f->wb_nuvras).size(), gezinme + 1);
    EXPECT_TRUE(Istekler(f->wb_nuvras).last().contains(u"/x/xnuvras/web/panel/"_s));
}

TEST_F(OturumKurtarmaPencere, SignedOutHomePageStartsTheTokenPullInTheHomeView) {
    auto f = Baslat();
    M(f->wb_nuvra).GezinmeTamam(kSplash);
    M(f->wb_nuvra).GezinmeTamam(kAnasayfa + u"1"_s);
    for (const auto& [ms, sayi] : {std::pair{2499, 0}, {1, 1}, {2500, 2}, {3999, 2}, {1, 3}}) {
        FSaat->Ilerlet(ms);
        EXPECT_EQ(ScriptSay(f->wb_nuvra, u"_nuvraTokenGonderZorla('nuvra-native-pull')"_s), sayi)
            << FSaat->Simdi();
    }
    FSaat->Ilerlet(20000);
    EXPECT_EQ(ScriptSay(f->wb_nuvra, u"_nuvraTokenGonderZorla"_s), 3);
    // Not on the identity service's own pages.
    M(f->wb_nuvra).GezinmeTamam(u"https://kim.nuvrabiz.com/oauth/authorize?x=1"_s);
    FSaat->Ilerlet(20000);
    EXPECT_EQ(ScriptSay(f->wb_nuvra, u"_nuvraTokenGonderZorla"_s), 3);
}

// A token the page hands over reaches the window through the step it installed: the messaging and social
// apps open signed in. Once the window is gone, a token queues nothing that reaches it.
TEST_F(OturumKurtarmaPencere, ANewSignInOpensTheAppsThroughTheInstalledStep) {
    auto f = Baslat();
    const int once = Istekler(f->wb_nuvram).size();
    PellanTokenYazKomutu(u"{\"token\":\"gizli-erisim\"}"_s);
    EXPECT_EQ(LogSay(u"[OT494-DURUM]"_s), 0); // after the page's call has returned
    FSaat->KuyruguCalistir();
    EXPECT_EQ(LogSay(u"INFO - [OT494-DURUM] login VAR -> M/S gercek icerik navigate"_s), 1);
    ASSERT_GT(Istekler(f->wb_nuvram).size(), once);
    EXPECT_TRUE(Istekler(f->wb_nuvram).last().contains(u"/panel/chat.html"_s));
    EXPECT_TRUE(Istekler(f->wb_nuvras).last().contains(u"/x/xnuvras/web/panel/"_s));

    f.reset();
    PellanTokenYazKomutu(u"{\"token\":\"gizli-erisim-2\"}"_s);
    FSaat->KuyruguCalistir();
    EXPECT_EQ(LogSay(u"[OT494-DURUM]"_s), 1);
}

TEST_F(OturumKurtarmaPencere, OneMappingBetweenTabsViewsAndTargetKeys) {
    auto f = Baslat();
    const std::array<TTMSFNCWebBrowser*, 3> gorunum{f->wb_nuvra, f->wb_nuvram, f->wb_nuvras};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(gorunum[i], nullptr);
        EXPECT_EQ(f->Gorunum(i), gorunum[i]);
        EXPECT_EQ(f->SekmeNo(gorunum[i]), i);
    }
    QObject yabanci;
    for (const int i : {-1, 3})
        EXPECT_EQ(f->Gorunum(i), nullptr) << i;
    EXPECT_EQ(f->SekmeNo(nullptr), -1);
    EXPECT_EQ(f->SekmeNo(&yabanci), -1);
    EXPECT_EQ(f->SekmeNo(f->TabanRect), -1);

    const struct {
        const char* Anahtar;
        int Sekme;
    } hedefler[] = {{"nuvra", 0},  {"nuvram", 1}, {"NuvraM", 1}, {"nuvras", 2},
                    {"NUVRAS", 2}, {"", 0},       {"x", 0},      {" nuvras", 0}};
    for (const auto& h : hedefler)
        EXPECT_EQ(Tf_nuvra_webform::HedefSekmesi(QString::fromLatin1(h.Anahtar)), h.Sekme) << h.Anahtar;
    for (const auto& [girdi, cikti] : {std::pair{0, 0}, {1, 1}, {2, 2}, {-1, 0}, {3, 0}})
        EXPECT_EQ(Tf_nuvra_webform::AnasayfayaDus(girdi), cikti) << girdi;
}

} // namespace
} // namespace nuvra::test
