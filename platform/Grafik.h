#pragma once
// What the machine offers for drawing, asked before the UI toolkit starts.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace nuvra::platform {

// The OpenGL libraries whose presence means hardware drawing may be tried.
const QStringList& VarsayilanGlKutuphaneleri();
// Loads the first library of the list that loads and frees it at once; false when none loads.
bool GlKutuphanesiYuklenir(const QStringList& AKutuphaneler);

// The graphics adapter probe of the Chromium start: is there a hardware adapter Chromium can draw with?
// An adapter is a render node under /dev/dri.
struct TGrafikAdaptoru {
    QString Dugum;       // "/dev/dri/renderD128"
    QString Surucu;      // its kernel driver ("i915", "amdgpu", ...); empty when it cannot be read
    bool Acilir = false; // the node can be opened for drawing
};

// The render nodes of the machine, in name order.
QList<TGrafikAdaptoru> GrafikAdaptorleri();
// Whether the driver is a virtual one that draws in software ("vgem", "vkms").
bool YazilimSurucusuMu(const QString& ASurucu);
// Whether the GL renderer's name is a software renderer ("llvmpipe", "softpipe", "swrast", "SwiftShader").
bool YazilimCiziciMi(const QString& ARenderer);
// The decision: adapters that cannot be opened, whose driver is unknown or draws in software are skipped;
// the first one left decides: usable when AGlBaglami holds for it (a GL context can be made on it and its
// renderer is not a software one). None left: no adapter.
bool KullanilabilirAdaptorVar(const QList<TGrafikAdaptoru>& AAdaptorler,
                              const std::function<bool(const TGrafikAdaptoru&)>& AGlBaglami);
// Makes an OpenGL ES context on the node through EGL on GBM (libraries loaded for the moment only), and
// tells whether it is a hardware one. Every failure: false.
bool DonanimGlBaglamiKurulur(const TGrafikAdaptoru& AAdaptor);
// The whole probe on this machine. Never throws.
bool DonanimGrafikAdaptoruVar();

// Whether the display server places windows itself (a Wayland compositor): a client cannot choose where its
// window goes there. Asked once the UI toolkit runs.
bool DizgecPencereleriYerlestirir();

} // namespace nuvra::platform
