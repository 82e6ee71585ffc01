// The start-up choreography of the main window over fake engines, on virtual time: which view asks for
// which page when, the sign-in waiter, the home fall-back, the waiting parameters and the sign-in state.

#include "fixtures/TestAyarlari.h"
#include "shell/SahteMotorluPencere.h"

#include <QDir>

namespace nuvra::test {
namespace {

using BaslangicKoreografisi = SahteMotorluPencere;

TEST_F(BaslangicKoreografisi, SignedOutHomeLoadsItsPageWhileMessagingAndSocialKeepTheirSplash) {
    auto f = Baslat();
    // Every view has its own bridge object; the messaging one is the dispatcher's.
    QObject* mKopru = M(f->wb_nuvram).Kopru(u"qzNative"_s);
    ASSERT_NE(mKopru, nullptr);
    EXPECT_NE(M(f->wb_nuvras).Kopru(u"qzNative"_s), nullptr);
    EXPECT_NE(M(f->wb_nuvras).Kopru(u"qzNative"_s), mKopru);
    EXPECT_NE(M(f->wb_nuvra).Kopru(u"qzNative"_s), mKopru);
    EXPECT_TRUE(QDir(FEv.Yol(u"NuvraM/WebView2Cache"_s)).exists());

    for (TTMSFNCWebBrowser* wb : {f->wb_nuvram, f->wb_nuvras, f->wb_nuvra})
        M(wb).GezinmeTamam(kSplash);
    FSaat->Ilerlet(20000);

    ASSERT_EQ(Istekler(f->wb_nuvra).size(), 1); // the splash completion asked, the fall-back did not
    EXPECT_TRUE(Istekler(f->wb_nuvra).first().startsWith(kAnasayfa));
    EXPECT_FALSE(Istekler(f->wb_nuvra).first().contains(u"nuvra_at"_s));
    EXPECT_TRUE(Istekler(f->wb_nuvram).isEmpty());
    EXPECT_TRUE(Istekler(f->wb_nuvras).isEmpty());
    EXPECT_EQ(f->AktifTab(), 0);
    // Signed out, the bar paints the messaging and social letters in its own colour.
    EXPECT_EQ(f->lblHarfM->YaziRengi(), kBarRengi);
    EXPECT_EQ(f->lblHarfS->YaziRengi(), kBarRengi);
    const QStringList log = FLog.Satirlar();
    EXPECT_EQ(
        Say(log,
            u"[OT494-GATE] 1.NavComp splash hazir + login YOK -> chat.html preload ATLANDI (splash kal)"_s),
        1);
    EXPECT_EQ(Say(log, u"[OT646-NUVRA-URL] gecikmeli Navigate ATLANDI (splash NavComp zaten yapti)"_s), 1);
    EXPECT_EQ(Say(log, u"[OT378.1-NUVRA-URL] Navigate -> https://kim.nuvrabiz.com/x/x2kimlik/web/panel/"
                       u"nuvra_anasayfa.html?embed=apk (token yok)"_s),
              1);
}

TEST_F(BaslangicKoreografisi, HomeFallBackNavigatesWhenTheSplashNeverCompletes) {
    auto f = Baslat();
    FSaat->Ilerlet(799);
    EXPECT_TRUE(Istekler(f->wb_nuvra).isEmpty());
    FSaat->Ilerlet(1);
    ASSERT_EQ(Istekler(f->wb_nuvra).size(), 1);
    EXPECT_TRUE(Istekler(f->wb_nuvra).first().startsWith(kAnasayfa));
    EXPECT_EQ(Say(FLog.Satirlar(), u"[OT352-NUVRA-URL] gecikmeli Navigate tetiklendi (800ms fallback)"_s), 1);
}

TEST_F(BaslangicKoreografisi, SignedInStartOpensMessagingAndSocialWithTheTokenWithoutWaitingLong) {
    MatrixGlobal().PellanAccessToken = u"jwt.govde.imza"_s;
    auto f = Baslat();
    EXPECT_EQ(f->AktifTab(), 1);
    M(f->wb_nuvram).GezinmeTamam(kSplash);
    ASSERT_EQ(Istekler(f->wb_nuvram).size(), 1);
    EXPECT_TRUE(Istekler(f->wb_nuvram).first().startsWith(kSohbet));
    // With no home server known the chat-app origin serves and "server" stays empty.
    EXPECT_TRUE(Istekler(f->wb_nuvram).first().endsWith(u"&nuvra_at=jwt.govde.imza&server="_s));

    M(f->wb_nuvras).GezinmeTamam(kSplash);
    ASSERT_EQ(Istekler(f->wb_nuvras).size(), 1);
    EXPECT_EQ(Istekler(f->wb_nuvras).first(), kSosyal + u"&nuvra_at=jwt.govde.imza&server=m.nuvrabiz.com"_s);
    const QStringList log = FLog.Satirlar();
    EXPECT_EQ(Say(log,
                  u"[OT373.1a-NUVRAS-URL] Navigate -> https://s.nuvrabiz.com/x/xnuvras/web/panel/?embed=apk "
                  u"(nuvra_at gizlendi)"_s),
              1);
    EXPECT_EQ(Say(log, u"jwt.govde.imza"_s), 0);
}

TEST_F(BaslangicKoreografisi, SocialWaiterEndsAsSoonAsATokenArrives) {
    auto f = Baslat();
    M(f->wb_nuvras).GezinmeTamam(kSplash);
    FSaat->Ilerlet(2000);
    EXPECT_TRUE(Istekler(f->wb_nuvras).isEmpty());
    MatrixGlobal().PellanAccessToken = u"jwt"_s;
    FSaat->Ilerlet(500);
    ASSERT_EQ(Istekler(f->wb_nuvras).size(), 1);
    EXPECT_TRUE(Istekler(f->wb_nuvras).first().contains(u"nuvra_at=jwt"_s));
    FSaat->Ilerlet(20000);
    EXPECT_EQ(Istekler(f->wb_nuvras).size(), 1);
}

TEST_F(BaslangicKoreografisi, WaitingParametersReachTheFirstRealSocialPage300msLater) {
    MatrixGlobal().PellanAccessToken = u"jwt"_s;
    auto f = Baslat();
    f->nuvras_goster(uR"({"paylasim_id":"42"})"_s); // before the social splash has completed
    M(f->wb_nuvras).GezinmeTamam(kSplash);
    M(f->wb_nuvras).GezinmeTamam(kSosyal + u"&nuvra_at=jwt"_s);
    // The real page got the sign-in hand-over at once, the parameters not yet.
    EXPECT_EQ(ScriptSay(f->wb_nuvras, u"nuvras_sso_hazir"_s), 1);
    EXPECT_EQ(ScriptSay(f->wb_nuvras, u"\"nuvras_goster\""_s), 0);
    FSaat->Ilerlet(300);
    ASSERT_EQ(ScriptSay(f->wb_nuvras, u"\"nuvras_goster\""_s), 1);
    const QStringList s = M(f->wb_nuvras).ScriptMetinleri();
    EXPECT_TRUE(s.last().contains(uR"({"paylasim_id":"42"})"_s));
    // Delivered once only.
    M(f->wb_nuvras).GezinmeTamam(kSosyal + u"&sayfa=2"_s);
    FSaat->Ilerlet(1000);
    EXPECT_EQ(ScriptSay(f->wb_nuvras, u"\"nuvras_goster\""_s), 1);
}

TEST_F(BaslangicKoreografisi, SocialSignInHandOverOnlyOnTheAppsOwnPage) {
    MatrixGlobal().PellanAccessToken = u"jwt"_s;
    MatrixGlobal().AccessToken = u"syt_matrix"_s;
    MatrixGlobal().UserId = u"@ali:nuvrabiz.com"_s;
    auto f = Baslat();
    M(f->wb_nuvras).GezinmeTamam(kSplash);
    M(f->wb_nuvras).GezinmeTamam(u"https://s.nuvrabiz.com/profil/ali"_s); // a guest page
    M(f->wb_nuvras).GezinmeTamam(u"data:text/html,hata"_s);               // an error page
    EXPECT_EQ(ScriptSay(f->wb_nuvras, u"__nuvras_sso"_s), 0);
    M(f->wb_nuvras).GezinmeTamam(kSosyal);
    ASSERT_EQ(ScriptSay(f->wb_nuvras, u"__nuvras_sso"_s), 1);
    const QString betik = M(f->wb_nuvras).ScriptMetinleri().filter(u"__nuvras_sso"_s).first();
    EXPECT_TRUE(betik.contains(u"\"syt_matrix\""_s));
    EXPECT_TRUE(betik.contains(u"https://kim.nuvrabiz.com/oauth/sso-session"_s));
    const QStringList log = FLog.Satirlar();
    EXPECT_EQ(Say(log, u"[OT290.11n-SSO] user=@ali:nuvrabiz.com token_len=10"_s), 1);
    EXPECT_EQ(Say(log, u"[OT310-FAZ1-SSO] Pellan token enjekte edildi len=3"_s), 1);
    EXPECT_EQ(Say(log, u"syt_matrix"_s), 0);
}

TEST_F(BaslangicKoreografisi, RealPagesGetTheirEnvironment) {
    MatrixGlobal().PellanAccessToken = u"jwt"_s;
    auto f = Baslat();
    for (TTMSFNCWebBrowser* wb : {f->wb_nuvram, f->wb_nuvras, f->wb_nuvra})
        M(wb).GezinmeTamam(kSplash);
    EXPECT_EQ(ScriptSay(f->wb_nuvra, u"nuvra_apk_surum"_s), 0); // not on the splash
    M(f->wb_nuvram).GezinmeTamam(kSohbet + u"1"_s);
    for (TTMSFNCWebBrowser* wb : {f->wb_nuvram, f->wb_nuvras, f->wb_nuvra})
        EXPECT_EQ(ScriptSay(wb, u"qz_embed_apk_v"_s), 1) << wb->objectName().toStdString();
    M(f->wb_nuvra).GezinmeTamam(kAnasayfa + u"1"_s);
    EXPECT_EQ(ScriptSay(f->wb_nuvra, u"nuvra_apk_surum"_s), 1);
}

TEST_F(BaslangicKoreografisi, TheProgramsOwnPagesGetNoEnvironmentAndStartNoTokenPull) {
    const QString offline = u"data:text/html;charset=UTF-8,offline"_s;
    auto f = Baslat();
    for (TTMSFNCWebBrowser* wb : {f->wb_nuvram, f->wb_nuvras, f->wb_nuvra})
        M(wb).GezinmeTamam(kSplash);
    const auto cekmeler = [&] {
        return Say(FLog.Satirlar(), u"[OT647-TOKEN-PULL] token BOS -> sayfadan ISTENIYOR"_s);
    };
    const auto ortamlar = [&] {
        return Say(FLog.Satirlar(), u"[OT393e-NUVRA-INJECT] anasayfa JS env inject"_s);
    };
    // Signed out, the real home page starts the pull and gets its environment.
    M(f->wb_nuvra).GezinmeTamam(kAnasayfa + u"1"_s);
    FSaat->Ilerlet(20000);
    ASSERT_EQ(cekmeler(), 3);
    ASSERT_EQ(ortamlar(), 1);
    // Three minutes offline: every 30 s a retry fails (the engine's error page completes under the page's
    // URL) and the offline page loads again; a pull that was running when it came finds nobody to ask.
    M(f->wb_nuvra).GezinmeTamam(kAnasayfa + u"2"_s);
    for (int i = 0; i < 6; ++i) {
        FSaat->Ilerlet(i == 0 ? 1000 : 30000);
        if (i > 0)
            M(f->wb_nuvra).GezinmeTamam(kAnasayfa + u"2"_s, false, -324);
        M(f->wb_nuvra).GezinmeTamam(offline);
    }
    FSaat->Ilerlet(30000);
    EXPECT_EQ(cekmeler(), 3);
    EXPECT_EQ(ortamlar(), 2);
    EXPECT_EQ(ScriptSay(f->wb_nuvra, u"nuvra_apk_surum"_s), 2);
    EXPECT_EQ(ScriptSay(f->wb_nuvra, u"_nuvraTokenGonderZorla"_s), 3);
    // The messaging app's environment, too, goes only to views that show an app.
    MatrixGlobal().PellanAccessToken = u"jwt"_s;
    M(f->wb_nuvram).GezinmeTamam(kSohbet + u"1"_s);
    EXPECT_EQ(ScriptSay(f->wb_nuvram, u"qz_embed_apk_v"_s), 1);
    EXPECT_EQ(ScriptSay(f->wb_nuvra, u"qz_embed_apk_v"_s), 0);
    M(f->wb_nuvram).GezinmeTamam(offline);
    EXPECT_EQ(ScriptSay(f->wb_nuvram, u"qz_embed_apk_v"_s), 1);
    // The real home page back: the pull runs again.
    MatrixGlobal().PellanAccessToken.clear();
    M(f->wb_nuvra).GezinmeTamam(kAnasayfa + u"3"_s);
    FSaat->Ilerlet(20000);
    EXPECT_EQ(cekmeler(), 6);
    EXPECT_EQ(ortamlar(), 3);
}

TEST_F(BaslangicKoreografisi, HomeCompletionOnAnotherInstallationsIdentityHostLearnsItsHomeServer) {
    // Other installations whose domains the settings admit.
    const TTestAyarlari ayarlar(FEv.Yol(),
                                "[sunucu]\nekosistem_alanlari=nuvrabiz.com,baska.test,ucuncu.test\n");
    auto f = Baslat();
    // A look-alike identity host teaches nothing.
    M(f->wb_nuvra).GezinmeTamam(kSplash);
    M(f->wb_nuvra)
        .GezinmeTamam(u"https://kim.baska.test.evil.test/x/x2kimlik/web/panel/nuvra_anasayfa.html"_s);
    EXPECT_TRUE(MatrixGlobal().HomeServer.isEmpty());
    M(f->wb_nuvra).GezinmeTamam(u"https://kim.baska.test/x/x2kimlik/web/panel/nuvra_anasayfa.html"_s);
    EXPECT_EQ(MatrixGlobal().HomeServer, u"m.baska.test"_s);
    MatrixGlobal().HomeServer = u"m.kendi.test"_s;
    M(f->wb_nuvra).GezinmeTamam(u"https://kim.ucuncu.test/"_s);
    EXPECT_EQ(MatrixGlobal().HomeServer, u"m.kendi.test"_s);
    EXPECT_EQ(Say(FLog.Satirlar(),
                  u"[OT470-HS-TURET] Kimlik kim.ucuncu.test ama HomeServer korundu (mevcut=m.kendi.test"_s),
              1);
}

TEST_F(BaslangicKoreografisi, SignInStateMovesMessagingAndSocialOnAndSignOutParksThemOnTheHostedSplash) {
    auto f = Baslat();
    for (TTMSFNCWebBrowser* wb : {f->wb_nuvram, f->wb_nuvras, f->wb_nuvra})
        M(wb).GezinmeTamam(kSplash);
    MatrixGlobal().PellanAccessToken = u"j w"_s;
    f->LoginDurumuUygula();
    ASSERT_EQ(Istekler(f->wb_nuvram).size(), 1);
    EXPECT_TRUE(
        Istekler(f->wb_nuvram).first().startsWith(u"https://t.nuvrabiz.com/panel/chat.html?embed=apk&t="_s));
    EXPECT_TRUE(Istekler(f->wb_nuvram).first().endsWith(u"&nuvra_at=j+w&server=m.nuvrabiz.com"_s));
    ASSERT_EQ(Istekler(f->wb_nuvras).size(), 1);
    EXPECT_EQ(Istekler(f->wb_nuvras).first(), u"https://s.nuvrabiz.com/x/xnuvras/web/panel/?nuvra_at=j+w"_s);
    EXPECT_EQ(f->lblHarfM->YaziRengi(), 0xFFFFFFFFu);
    EXPECT_EQ(f->lblHarfS->YaziRengi(), 0xFFFFFFFFu);

    // The retry 600 ms later navigates only while the messaging view has completed nothing.
    M(f->wb_nuvram).GezinmeTamam(Istekler(f->wb_nuvram).first());
    FSaat->Ilerlet(600);
    EXPECT_EQ(Istekler(f->wb_nuvram).size(), 1);
    EXPECT_EQ(Say(FLog.Satirlar(), u"[OT614-SSO-RETRY] Sayfa zaten yuklendi"_s), 1);

    MatrixGlobal().PellanAccessToken.clear();
    f->LoginDurumuUygula();
    EXPECT_EQ(Istekler(f->wb_nuvram).last(),
              u"https://kim.nuvrabiz.com/x/x2kimlik/web/panel/nuvra_splash.html?h=M"_s);
    EXPECT_EQ(Istekler(f->wb_nuvras).last(),
              u"https://kim.nuvrabiz.com/x/x2kimlik/web/panel/nuvra_splash.html?h=S"_s);
    EXPECT_EQ(f->lblHarfM->YaziRengi(), kBarRengi);
}

} // namespace
} // namespace nuvra::test
