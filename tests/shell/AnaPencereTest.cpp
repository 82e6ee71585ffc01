// The main window over fake engines: start step, tab switching, visibility guards, the bar's buttons and
// hamburgers, the tab-showing operations and the script runners. Time is virtual.

#include "shell/SahteMotorluPencere.h"

#include <gtest/gtest.h>

namespace nuvra::test {
namespace {

// Drives the real window class while fake engines record what each view was told to do. A test
// starts the window with Baslat(), acts on it through its public methods or by moving the virtual
// clock, then reads the outcome from three places: widget state, the records reached through
// M(view) (scripts, loaded HTML, operations) and the log lines counted with Say. SetUp installs
// one responder for scripts before the window exists, so scripts sent during the start step are
// answered as well. Sign-in is decided by the global access token, which a test sets before the
// step that depends on it.
class AnaPencere : public SahteMotorluPencere {
protected:
    void SetUp() override {
        SahteMotorluPencere::SetUp();
        // The lambda reads FSidebarCevabi each time a script is answered, so a test can change the
        // page's answer between two calls without installing a new responder.
        FKapsam.Servis().Yanitlayici = [this](const QString& AScript) -> std::optional<QString> {
            if (AScript.contains(QStringLiteral("nuvraAnaMenuGorunurMu")))
                return FSidebarCevabi;
            return QStringLiteral("null"); // a ready page answers every script at once
        };
    }

    // Returns a null string when the view has run no script, so a contains() check simply fails;
    // last() on an empty list would be invalid.
    static QString SonScript(TTMSFNCWebBrowser* AWb) {
        const QStringList s = M(AWb).ScriptMetinleri();
        return s.isEmpty() ? QString() : s.last();
    }

    // The inner quotes belong to the value: a script result arrives as JSON text, so this is the
    // JSON string "0", not the number. "0" means the page shows no sidebar of its own, "1" that it
    // does.
    QString FSidebarCevabi = QStringLiteral("\"0\"");
};

TEST_F(AnaPencere, StartStepBringsUpViewsInOrderWithTheirSplashAndShowsHomeWhenSignedOut) {
    auto f = Baslat();
    const auto& motorlar = FKapsam.Servis().Motorlar();
    ASSERT_EQ(motorlar.size(), 3u);
    // Each view has asked for exactly one splash page, the social one with its marker.
    for (TTMSFNCWebBrowser* wb : {f->wb_nuvram, f->wb_nuvras, f->wb_nuvra}) {
        // An assertion that ends the test, because the next line calls first(), which needs a
        // non-empty list.
        ASSERT_EQ(M(wb).HtmlYuklemeleri().size(), 1) << wb->objectName().toStdString();
        EXPECT_TRUE(M(wb).HtmlYuklemeleri().first().contains(QStringLiteral("Nuvra")));
    }
    EXPECT_TRUE(M(f->wb_nuvras).HtmlYuklemeleri().first().contains(QStringLiteral("_nuvraSplashS")));
    EXPECT_FALSE(M(f->wb_nuvra).HtmlYuklemeleri().first().contains(QStringLiteral("_nuvraSplashS")));
    EXPECT_FALSE(f->wb_nuvram->GetEnableContextMenu());
    EXPECT_EQ(f->AktifTab(), 0);
    // isHidden() is used rather than isVisible(): it reports the widget's own hidden state, while
    // isVisible() is also false when some ancestor is not shown.
    EXPECT_FALSE(f->nuvrakulu->isHidden());
    EXPECT_TRUE(f->NuvramKulu->isHidden());
    EXPECT_TRUE(f->NuvraSKulu->isHidden());
    EXPECT_FALSE(f->TabanRect->isHidden());
    const QStringList log = FLog.Satirlar();
    EXPECT_EQ(Say(log, QStringLiteral("[OT144-FORMSHOW] InitTimer enabled - web init basliyor")), 1);
    EXPECT_EQ(
        Say(log, QStringLiteral("[OT666-TABAN] FormShow -> TabanRect.Visible=True (NavComp beklenmedi)")), 1);
    EXPECT_EQ(Say(log, QStringLiteral("[OT438-TABGEC] FAktifTab=0")), 1);
}

TEST_F(AnaPencere, SignedInStartShowsTheMessagingTab) {
    // The token has to be in place before Baslat(), since the start step chooses the first tab
    // from it: 0 when signed out, 1 when signed in.
    MatrixGlobal().PellanAccessToken = QStringLiteral("belirtec");
    auto f = Baslat();
    EXPECT_EQ(f->AktifTab(), 1);
    EXPECT_FALSE(f->NuvramKulu->isHidden());
}

TEST_F(AnaPencere, TabSwitchShowsOneContainerAndNeverHidesTheViews) {
    auto f = Baslat();
    struct TDurum {
        int Hedef;
        bool Nuvra, Nuvram, Nuvras;
    };
    // Targets 5 and -1 match no container. TabGec still stores them as the active tab and leaves
    // all three containers hidden. Coming from 1 to 2 to 0, each step also proves that the
    // previous container was hidden again.
    for (const TDurum d :
         {TDurum{1, false, true, false}, TDurum{2, false, false, true}, TDurum{0, true, false, false},
          TDurum{5, false, false, false}, TDurum{-1, false, false, false}}) {
        f->TabGec(d.Hedef);
        EXPECT_EQ(f->AktifTab(), d.Hedef);
        EXPECT_EQ(!f->nuvrakulu->isHidden(), d.Nuvra) << d.Hedef;
        EXPECT_EQ(!f->NuvramKulu->isHidden(), d.Nuvram) << d.Hedef;
        EXPECT_EQ(!f->NuvraSKulu->isHidden(), d.Nuvras) << d.Hedef;
        // Switching hides the containers only; the views keep their own visible state, even for a
        // target without a container.
        for (TTMSFNCWebBrowser* wb : {f->wb_nuvra, f->wb_nuvram, f->wb_nuvras})
            EXPECT_FALSE(wb->isHidden()) << d.Hedef;
    }
    EXPECT_EQ(Say(FLog.Satirlar(), QStringLiteral("[OT438-TABGEC] FAktifTab=5")), 1);
    // The view-visibility line is written only when the active tab changed since it was last written.
    const int once = Say(FLog.Satirlar(), QStringLiteral("[OT664-WBGOR] "));
    // The last switch left the active tab at -1 and nothing has changed since, so this call must
    // add no line, whatever reason text it is given.
    f->WbGorunurlukUygula(QStringLiteral("tekrar"));
    EXPECT_EQ(Say(FLog.Satirlar(), QStringLiteral("[OT664-WBGOR] ")), once);
}

TEST_F(AnaPencere, VisibilityGuardFindsAHiddenChainAndForcesItUnlessAnOverlayIsShown) {
    auto f = Baslat();
    EXPECT_FALSE(f->NativeGorunmezMi());
    // Hides an ancestor, not a view: the guard must look up the parent chain, because the views'
    // own state still says visible.
    f->icerikLA->setVisible(false);
    EXPECT_TRUE(f->NativeGorunmezMi());

    // While this flag is set, a hidden chain counts as intended: the guard reports nothing and
    // forcing leaves icerikLA hidden. Otherwise the safety step would bring the views back over
    // the open menu.
    f->FMenuKarantiGorunur = true;
    EXPECT_FALSE(f->NativeGorunmezMi());
    f->ParentZinciriZorla(QStringLiteral("menu-acik"));
    EXPECT_TRUE(f->icerikLA->isHidden());

    f->FMenuKarantiGorunur = false;
    f->ParentZinciriZorla(QStringLiteral("deneme"));
    EXPECT_FALSE(f->icerikLA->isHidden());
    EXPECT_FALSE(f->NativeGorunmezMi());
    EXPECT_EQ(
        Say(FLog.Satirlar(), QStringLiteral("[OT666-TABAN] boot emniyet: parent zinciri ZORLANDI (deneme)")),
        1);
    // Nothing to force: no line.
    f->ParentZinciriZorla(QStringLiteral("ikinci"));
    EXPECT_EQ(Say(FLog.Satirlar(), QStringLiteral("ZORLANDI (ikinci)")), 0);
}

TEST_F(AnaPencere, BootSafetyFiveSecondsAfterShowRestoresAHiddenBase) {
    auto f = Baslat();
    f->TabanRect->setVisible(false);
    // 3400 ms and then 1600 ms make up the 5000 ms of the boot safety step. The base must still be
    // hidden at the first stop, which shows that nothing restores it earlier.
    FSaat->Ilerlet(3400);
    EXPECT_TRUE(f->TabanRect->isHidden());
    FSaat->Ilerlet(1600);
    EXPECT_FALSE(f->TabanRect->isHidden());
    const QStringList log = FLog.Satirlar();
    EXPECT_EQ(Say(log, QStringLiteral("[OT394m-SIYAH-GUARD] FormShow 3 WebView Visible=True zorlandi")), 1);
    EXPECT_EQ(Say(log, QStringLiteral("ZORLANDI (OT666-boot-emniyet-5sn)")), 1);
}

TEST_F(AnaPencere, HamburgerOfTheActiveTabOnlyAndThePageSidebarHidesItOnWideWindows) {
    auto f = Baslat();
    f->resize(396, 752);
    f->TabGec(2);
    EXPECT_TRUE(f->hamNuvra->isHidden());
    EXPECT_TRUE(f->hamNuvram->isHidden());
    EXPECT_FALSE(f->hamNuvras->isHidden());
    // At 396 wide the hamburger is shown without asking the page, so the sidebar question must not
    // appear among the scripts.
    EXPECT_FALSE(
        M(f->wb_nuvras).ScriptMetinleri().join('\n').contains(QStringLiteral("nuvraAnaMenuGorunurMu")));

    // Wider than 900: the page is asked; its own sidebar hides the hamburger, none shows it again.
    FSidebarCevabi = QStringLiteral("\"1\"");
    // The answer is set before the resize, so any update the resize itself triggers already sees
    // "1".
    f->resize(1000, 752);
    f->NavbarHamburgerGuncelle();
    EXPECT_TRUE(f->hamNuvras->isHidden());
    FSidebarCevabi = QStringLiteral("\"0\"");
    f->NavbarHamburgerGuncelle();
    EXPECT_FALSE(f->hamNuvras->isHidden());
}

TEST_F(AnaPencere, HamburgerClickRunsThePageMenuOnMessagingAndSocialTabs) {
    auto f = Baslat();
    f->TabGec(1);
    f->btnHamburgerClick();
    EXPECT_TRUE(SonScript(f->wb_nuvram).contains(QStringLiteral("nuvraMenuAc")));
    EXPECT_EQ(Say(FLog.Satirlar(), QStringLiteral("[OT507-HAMBURGER] menu acildi (FAktifTab=1)")), 1);
}

TEST_F(AnaPencere, TabButtonsNeedSignInForMessagingAndSocialAndReloadTheActiveTab) {
    auto f = Baslat();
    // A refused click leaves the active tab at 0 and puts the sign-in hint into the home view, the
    // one the user is looking at.
    f->btnTabNuvramClick(); // signed out
    EXPECT_EQ(f->AktifTab(), 0);
    EXPECT_TRUE(SonScript(f->wb_nuvra).contains(QStringLiteral("Once giris yapin")));
    EXPECT_EQ(Say(FLog.Satirlar(), QStringLiteral("[OT494-GATE] pasif bolge tiklandi -> giris gerek")), 1);
    f->btnTabNuvrasClick();
    EXPECT_EQ(f->AktifTab(), 0);

    f->btnTabNuvraClick(); // already active
    EXPECT_EQ(M(f->wb_nuvra).Islemler().count(QStringLiteral("Reload")), 1);
    EXPECT_EQ(Say(FLog.Satirlar(), QStringLiteral("[OT439-BTN-NUVRA] zaten aktif -> Reload")), 1);

    // The token is set while the window is running, so the next click passes only because the gate
    // reads it at click time.
    MatrixGlobal().PellanAccessToken = QStringLiteral("belirtec");
    f->btnTabNuvramClick();
    EXPECT_EQ(f->AktifTab(), 1);
    f->btnTabNuvramClick();
    EXPECT_EQ(f->AktifTab(), 1);
    // Of the two signed-in clicks, the first only switches and the second reloads; a count of 1
    // shows that the switch caused no reload.
    EXPECT_EQ(M(f->wb_nuvram).Islemler().count(QStringLiteral("Reload")), 1);
}

TEST_F(AnaPencere, ShowingATabWithAnActionHandsTheParsedParametersToItsPage) {
    auto f = Baslat();
    f->wb_nuvram->SetURL(QStringLiteral("https://t.nuvrabiz.com/panel/chat.html"));
    // Counted after the start step, so the comparison below sees only what nuvram_goster adds:
    // exactly one script, none from the tab switch itself.
    const int onceki = M(f->wb_nuvram).ScriptMetinleri().size();
    f->nuvram_goster(QStringLiteral(R"({"oda_id":"!oda:m.nuvra.localhost"})"));
    EXPECT_EQ(f->AktifTab(), 1);
    const QStringList s = M(f->wb_nuvram).ScriptMetinleri();
    ASSERT_EQ(s.size(), onceki + 1);
    EXPECT_TRUE(s.last().contains(QStringLiteral("nuvram_goster")));
    EXPECT_TRUE(s.last().contains(QStringLiteral("!oda:m.nuvra.localhost")));

    // No action key: only the switch.
    f->nuvra_goster(QStringLiteral(R"({"baska":1})"));
    EXPECT_EQ(f->AktifTab(), 0);
    EXPECT_EQ(Say(FLog.Satirlar(),
                  QStringLiteral("[OT352-NUVRA-GOSTER] sade tab gecisi (aksiyon yok), JS event atlandi")),
              1);

    // An action key in text that is not JSON: no script reaches the page, one warning.
    const int simdi = M(f->wb_nuvram).ScriptMetinleri().size();
    // This text begins with a complete object and continues with further statements. Pasted
    // unparsed into a script it could run as code; parsed as a whole it fails, so nothing is sent.
    f->nuvram_goster(QStringLiteral(R"({"oda_id":1}); window.x=1; ({)"));
    EXPECT_EQ(M(f->wb_nuvram).ScriptMetinleri().size(), simdi);
    EXPECT_EQ(Say(FLog.Satirlar(), QStringLiteral("[OT290.11e-NUVRAM-GOSTER] param ilet hata: ")), 1);
    const QStringList log = FLog.Satirlar();
    // Two lines for the two nuvram_goster calls: the tab switch and the closing line also happen
    // when the parameters are rejected. The nuvra_goster call in between logs under its own tag.
    EXPECT_EQ(Say(log, QStringLiteral("[OT290.11e-NUVRAM-GOSTER] TabGec(1) OK")), 2);
    EXPECT_EQ(Say(log, QStringLiteral("[OT290.11e-NUVRAM-GOSTER] BITTI")), 2);
}

TEST_F(AnaPencere, FirstOpeningOfTheSocialTabKeepsItsParametersForTheRealPage) {
    auto f = Baslat();
    const int onceki = M(f->wb_nuvras).ScriptMetinleri().size();
    f->nuvras_goster(QStringLiteral(R"({"paylasim_id":"42"})"));
    EXPECT_EQ(f->AktifTab(), 2);
    // No navigation has been completed in the social view, so its splash is still pending. The tab
    // switches at once, but no script may be spent on the splash page.
    EXPECT_EQ(M(f->wb_nuvras).ScriptMetinleri().size(), onceki);
    const QStringList log = FLog.Satirlar();
    EXPECT_EQ(Say(log, QStringLiteral("[OT317-NUVRAS-GOSTER] splash henuz bitmedi")), 1);
    EXPECT_EQ(Say(log, QStringLiteral("[OT290.11e-NUVRAS-GOSTER] BITTI ilkAcilis=True")), 1);
}

TEST_F(AnaPencere, AllViewsRunnerWaitsForTheMessagingSplashThenServesMessagingSocialHome) {
    auto f = Baslat();
    f->JsCalistir(QStringLiteral("erken()"));
    for (TTMSFNCWebBrowser* wb : {f->wb_nuvra, f->wb_nuvram, f->wb_nuvras})
        EXPECT_FALSE(M(wb).ScriptMetinleri().contains(QStringLiteral("erken()")));

    // Opens the runner's gate. From here on, what a view receives depends on the address it shows.
    M(f->wb_nuvram).GezinmeTamam(QStringLiteral("about:blank")); // the messaging splash has loaded
    // Only views that show an ecosystem page hear these events.
    f->JsCalistir(QStringLiteral("yerel()"));
    for (TTMSFNCWebBrowser* wb : {f->wb_nuvra, f->wb_nuvram, f->wb_nuvras})
        EXPECT_FALSE(M(wb).ScriptMetinleri().contains(QStringLiteral("yerel()")));
    f->wb_nuvra->SetURL(QStringLiteral("https://kim.nuvrabiz.com/x/x2kimlik/web/panel/nuvra_anasayfa.html"));
    f->wb_nuvram->SetURL(QStringLiteral("https://t.nuvrabiz.com/panel/chat.html"));
    f->wb_nuvras->SetURL(QStringLiteral("https://s.nuvrabiz.com/x/xnuvras/web/panel/"));
    f->JsCalistir(QStringLiteral("gec()"));
    for (TTMSFNCWebBrowser* wb : {f->wb_nuvra, f->wb_nuvram, f->wb_nuvras})
        EXPECT_TRUE(M(wb).ScriptMetinleri().contains(QStringLiteral("gec()")))
            << wb->objectName().toStdString();
    // Same host and path as before, only the scheme differs: plain HTTP excludes this view, while
    // the messaging view still gets the script.
    f->wb_nuvras->SetURL(QStringLiteral("http://s.nuvrabiz.com/x/xnuvras/web/panel/"));
    f->JsCalistir(QStringLiteral("duz_http()"));
    EXPECT_FALSE(M(f->wb_nuvras).ScriptMetinleri().contains(QStringLiteral("duz_http()")));
    EXPECT_TRUE(M(f->wb_nuvram).ScriptMetinleri().contains(QStringLiteral("duz_http()")));
    f->wb_nuvras->SetURL(QStringLiteral("https://s.nuvrabiz.com/x/xnuvras/web/panel/"));

    struct TKaynak {
        const char* Ad;
        TTMSFNCWebBrowser* Wb;
    };
    // "NUVRAS" shows that the source name is matched regardless of case, and the empty name falls
    // back to the messaging view.
    for (const TKaynak k : {TKaynak{"NUVRAS", f->wb_nuvras}, TKaynak{"nuvra", f->wb_nuvra},
                            TKaynak{"nuvram", f->wb_nuvram}, TKaynak{"", f->wb_nuvram}}) {
        // The name is part of the script, so each round looks for a different text. Both "nuvram"
        // and "" go to the same view, and a leftover from the earlier round cannot satisfy the
        // later check.
        const QString betik = QStringLiteral("kaynak_") + QString::fromLatin1(k.Ad) + QStringLiteral("()");
        f->JsCalistirKaynak(QString::fromLatin1(k.Ad), betik);
        EXPECT_EQ(SonScript(k.Wb), betik) << k.Ad;
    }
}

TEST_F(AnaPencere, KeyboardOnAnIdentityPageLeavesTheLayoutAlone) {
    auto f = Baslat();
    // Without a finished messaging splash the all-views runner would send nothing anyway, and the
    // absence of "--qz-vh" below would prove nothing.
    M(f->wb_nuvram).GezinmeTamam(QStringLiteral("about:blank"));
    f->wb_nuvram->SetURL(QStringLiteral("https://t.nuvrabiz.com/panel/chat.html"));
    f->wb_nuvras->SetURL(QStringLiteral("https://s.nuvrabiz.com/x/xnuvras/web/panel/"));
    f->SonUrlAyarla(
        0, QStringLiteral("https://kim.nuvrabiz.com/x/x2kimlik/web/panel/nuvra_anasayfa.html?t=gizli"));
    f->FormVirtualKeyboardShown(true, QRect(0, 0, 396, 300));
    const QStringList log = FLog.Satirlar();
    EXPECT_EQ(
        Say(log, QStringLiteral(
                     "[OT437+OT337h] Pellan/discover aktif - klavye Shown TabControl resize ATLANDI: ")),
        1);
    // The log line ends with the page address, but the query value t=gizli must not be written
    // there.
    EXPECT_EQ(Say(log, QStringLiteral("gizli")), 0);
    for (TTMSFNCWebBrowser* wb : {f->wb_nuvra, f->wb_nuvram, f->wb_nuvras})
        EXPECT_FALSE(M(wb).ScriptMetinleri().join('\n').contains(QStringLiteral("--qz-vh")));

    // A look-alike of the identity host is no identity page.
    f->SonUrlAyarla(0, QStringLiteral("https://kim.nuvrabiz.com.evil.test/x/x2kimlik/web/panel/"));
    f->FormVirtualKeyboardShown(true, QRect(0, 0, 396, 300));
    // Host comparison must cover the whole name: this host merely starts with the identity host's
    // text, so the layout scripts are sent as for an ordinary page.
    EXPECT_EQ(M(f->wb_nuvras).ScriptMetinleri().filter(QStringLiteral("--qz-vh")).size(), 2);
    f->SonUrlAyarla(0, QStringLiteral("https://s.nuvrabiz.com/x/xnuvras/web/panel/"));
    f->FormVirtualKeyboardShown(true, QRect(0, 0, 396, 300));
    EXPECT_TRUE(SonScript(f->wb_nuvras).contains(QStringLiteral("--qz-vh")));
    // Once through the all-views runner and once more directly in the social view.
    EXPECT_EQ(M(f->wb_nuvras).ScriptMetinleri().filter(QStringLiteral("--qz-vh")).size(), 4);
    // The messaging view is reached by the runner alone: one script for each of the two keyboard
    // events, against two per event in the social view.
    EXPECT_EQ(M(f->wb_nuvram).ScriptMetinleri().filter(QStringLiteral("--qz-vh")).size(), 2);
}

TEST_F(AnaPencere, DestroyRunsItsStepsOnce) {
    auto f = Baslat();
    // Destroys the window here rather than at the end of the scope, while the fixture's log is
    // still there to be read.
    f.reset();
    const QStringList log = FLog.Satirlar();
    EXPECT_EQ(Say(log, QStringLiteral("[OT135-WEBFORM] FormDestroy ENTRY")), 1);
    EXPECT_EQ(Say(log, QStringLiteral("[OT135-WEBFORM] FormDestroy tamam (bridge TMS-managed)")), 1);
}

// The bar's own cases are in NavBarTest; the window hands the photo to its bar.
TEST_F(AnaPencere, TheProfilePhotoGoesToTheBar) {
    auto f = Baslat();
    // Refused before any connection (the photo is fetched over HTTPS only).
    f->NavbarFotoYukle(QStringLiteral("http://127.0.0.1:1/foto.png"));
    // The refusal is reported through the event loop, so the test waits for its log line before
    // checking that the bar still has no picture.
    ASSERT_TRUE(QtUygulamasi::Bekle([&] {
        return Say(FLog.Satirlar(), QStringLiteral("[OT437b-NAVBAR-FOTO] indirme fail (resp nil)")) == 1;
    }));
    EXPECT_FALSE(f->profilFoto->ResimVarMi());
}

} // namespace
} // namespace nuvra::test
