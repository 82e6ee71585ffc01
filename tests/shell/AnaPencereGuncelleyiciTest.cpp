// The main window holds the updater: while it lives the bridge's update check reaches it, and it goes with
// the window. The updater's own behaviour is tested in tests/update/.

#include "app/YerlesikAyarlar.h"
#include "bridge/GuncelleyiciErisimi.h"
#include "shell/SahteMotorluPencere.h"
#include "update/GuncellemeKarti.h"
#include "update/uNuvraMAutoUpdate.h"

#include <gtest/gtest.h>

namespace nuvra::test {
namespace {

using namespace Qt::Literals::StringLiterals;

using AnaPencereGuncelleyici = SahteMotorluPencere;

TEST_F(AnaPencereGuncelleyici, TheWindowInstallsItsUpdaterAndTakesItAlong) {
    auto f = Baslat<Tf_nuvra_webform>();
    TNuvraMAutoUpdate* g = Guncelleyici();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->ManifestUrl(), YerlesikAyarlar().AnaSite +
                                    u"/x/xkavrel_kavrelltd/web/indir/linux/latest/update_manifest.json"_s);
    EXPECT_EQ(g->CurrentPlatform(), TUpdatePlatform::upLinux);
    EXPECT_FALSE(g->IsChecking());
    f.reset();
    EXPECT_EQ(Guncelleyici(), nullptr);
    EXPECT_FALSE(ManuelGuncellemeKontroluBaslat([](int, const QString&) {}));
}

// The menu's update entry (away from the home app's start page) goes through the prompts: the menu closes,
// the card turns in check mode and the bridge's check reaches the window's updater. The check's worker is
// held, so nothing leaves the machine.
TEST_F(AnaPencereGuncelleyici, TheMenuEntryShowsTheCardCheckingAndStartsTheCheck) {
    auto f = Baslat<Tf_nuvra_webform>();
    const std::size_t isciler = FSaat->TutulanIsciSayisi();
    f->NativeMenuAc();
    f->FMenu->mnUygulamaGuncelleClick();
    TGuncellemeKarti& kart = f->Guncelleme().Kart();
    EXPECT_TRUE(kart.Goruluyor());
    EXPECT_TRUE(kart.KontrolModunda());
    EXPECT_TRUE(kart.SpinnerDonuyor());
    EXPECT_FALSE(kart.TamamGorunur());
    EXPECT_TRUE(Guncelleyici()->IsChecking());
    EXPECT_EQ(FSaat->TutulanIsciSayisi(), isciler + 1);
    EXPECT_FALSE(f->FMenu->Acik());
}

// The home app's start page with its own update check, then the offline page in its place: there the
// menu entry no longer sends a script nobody answers but shows the card's check, whose outcome it gets.
TEST_F(AnaPencereGuncelleyici, OnTheOfflinePageTheMenuEntryStillShowsTheCardsCheck) {
    auto f = Baslat<Tf_nuvra_webform>();
    const QString ana = u"https://kim.nuvrabiz.com/x/x2kimlik/web/panel/NUVRA_ANASAYFA.html"_s;
    TGuncellemeKarti& kart = f->Guncelleme().Kart();
    M(f->wb_nuvra).GezinmeTamam(ana);
    f->SonUrlAyarla(0, ana);
    f->NativeMenuAc();
    f->FMenu->mnUygulamaGuncelleClick();
    EXPECT_FALSE(kart.Goruluyor()) << "the start page checks itself";
    EXPECT_FALSE(Guncelleyici()->IsChecking());

    static_cast<IOfflinePenceresi&>(*f).OfflineEkranGoster(f->wb_nuvra, ana, false);
    f->SonUrlAyarla(0, ana);
    f->NativeMenuAc();
    f->FMenu->mnUygulamaGuncelleClick();
    EXPECT_TRUE(kart.Goruluyor());
    EXPECT_TRUE(kart.KontrolModunda());
    EXPECT_TRUE(Guncelleyici()->IsChecking());
}

} // namespace
} // namespace nuvra::test
