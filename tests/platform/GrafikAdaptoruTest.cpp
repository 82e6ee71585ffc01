// The graphics adapter probe of the Chromium start: which render node decides, and what counts as drawing
// in software.
#include "platform/Grafik.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace nuvra::platform;

namespace {

TEST(GrafikAdaptoru, SoftwareAndUnusableNodesAreSkippedAndTheFirstOtherDecides) {
    const TGrafikAdaptoru sanal{"/dev/dri/renderD128", "vgem", true};
    const TGrafikAdaptoru kapali{"/dev/dri/renderD129", "i915", false};
    const TGrafikAdaptoru bilinmeyen{"/dev/dri/renderD130", "", true};
    const TGrafikAdaptoru intel{"/dev/dri/renderD131", "i915", true};
    const TGrafikAdaptoru amd{"/dev/dri/renderD132", "amdgpu", true};
    struct TDurum {
        const char* Ad;
        QList<TGrafikAdaptoru> Adaptorler;
        QString BaglamKurulan; // the node on which a hardware context can be made
        bool Beklenen;
        QStringList Sorulan;
    };
    const TDurum durumlar[] = {
        {"none", {}, {}, false, {}},
        {"only skipped ones",
         {sanal, kapali, bilinmeyen, {"/dev/dri/renderD133", "vkms", true}},
         intel.Dugum,
         false,
         {}},
        {"first real one usable", {sanal, intel, amd}, intel.Dugum, true, {intel.Dugum}},
        // The first one not skipped decides, even when a later one would do.
        {"first real one unusable", {kapali, intel, amd}, amd.Dugum, false, {intel.Dugum}},
    };
    for (const TDurum& d : durumlar) {
        QStringList sorulan;
        const bool var = KullanilabilirAdaptorVar(d.Adaptorler, [&](const TGrafikAdaptoru& A) {
            sorulan << A.Dugum;
            return A.Dugum == d.BaglamKurulan;
        });
        EXPECT_EQ(var, d.Beklenen) << d.Ad;
        EXPECT_EQ(sorulan, d.Sorulan) << d.Ad;
    }
}

TEST(GrafikAdaptoru, SoftwareRenderersAndDriversAreRecognised) {
    for (const char* ad : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Mesa X11 swrast",
                           "Google SwiftShader", "LLVMPIPE"})
        EXPECT_TRUE(YazilimCiziciMi(QString::fromLatin1(ad))) << ad;
    for (const char* ad : {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "AMD Radeon RX 6600 (navi23)", ""})
        EXPECT_FALSE(YazilimCiziciMi(QString::fromLatin1(ad))) << ad;
    EXPECT_TRUE(YazilimSurucusuMu("vgem"));
    EXPECT_TRUE(YazilimSurucusuMu("vkms"));
    EXPECT_FALSE(YazilimSurucusuMu("i915"));
}

TEST(GrafikAdaptoru, TheMachinesNodesAreListedAndProbedWithoutFailing) {
    const QList<TGrafikAdaptoru> adaptorler = GrafikAdaptorleri();
    for (const TGrafikAdaptoru& a : adaptorler)
        EXPECT_TRUE(a.Dugum.startsWith("/dev/dri/renderD")) << a.Dugum.toStdString();
    if (!QFileInfo::exists("/dev/dri")) {
        EXPECT_TRUE(adaptorler.isEmpty());
    }
    // Without any render node there is no adapter; with one, the probe answers either way without failing.
    const bool var = DonanimGrafikAdaptoruVar();
    if (adaptorler.isEmpty()) {
        EXPECT_FALSE(var);
    }
    // A node that does not exist makes no context.
    EXPECT_FALSE(DonanimGlBaglamiKurulur({"/dev/dri/renderD-yok", "i915", true}));
}

} // namespace
