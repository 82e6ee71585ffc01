#pragma once
// What the update prompts need of the window and its pages: scripts in all three views, the home page's
// own update widgets, the tab switch and the native menu. The window implements it; tests use a fake.
//
// Thread rules: main thread only.

#include <QString>

namespace nuvra {

class IGuncellemeSayfalari {
public:
    virtual ~IGuncellemeSayfalari() = default;
    // Runs AKod in all three views once the messaging page has loaded (queued until then).
    virtual void JSCalistirPublic(const QString& AKod) = 0;
    // The home view exists and its last URL (lower case) contains "nuvra_anasayfa": the home app's own
    // start page, which has update widgets of its own.
    virtual bool AnaSayfaGuncellemeSayfasi() const = 0;
    // Runs AKod in the home view.
    virtual void AnaSayfadaCalistir(const QString& AKod) = 0;
    virtual void TabGec(int AHedef) = 0;
    virtual void NativeMenuKapat() = 0;
};

} // namespace nuvra
