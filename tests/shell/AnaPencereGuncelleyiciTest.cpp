// The main window holds the updater: while it lives the bridge's update check reaches it, and it goes with
// the window. The updater's own behaviour is tested in tests/update/.

#include "app/YerlesikAyarlar.h"
#include "bridge/GuncelleyiciErisimi.h"
#include "shell/SahteMotorluPencere.h"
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

} // namespace
} // namespace nuvra::test
