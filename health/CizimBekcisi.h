#pragma once
// The drawing watchdog. A web view can stop painting while it claims to be visible: every 5 s the
// watchdog asks each view for the age of its last painted animation frame (health/CizimOlcumu.h) and,
// after three passes in a row with a stalled view in the foreground, recovers the window (at most every
// ten minutes). The same tick watches that the native area stays visible and that the social view does
// not hang on its splash page.
//
// Thread rules: main thread (timers and script results alike), so the counters need no locking.

#include "engines/WebBrowser.h"
#include "platform/Zaman.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace nuvra {

// What the drawing watchdog needs of the window.
class ICizimBekciPenceresi {
public:
    virtual ~ICizimBekciPenceresi() = default;
    // 0 home, 1 messaging, 2 social; nullptr when there is none.
    virtual TTMSFNCWebBrowser* Gorunum(int AIdx) const = 0;
    virtual int AktifSekme() const = 0;
    // The window is the active application window.
    virtual bool OnPlanda() const = 0;
    // The three views made visible again; ANeden goes to the log.
    virtual void GorunurlukUygula(const QString& ANeden) = 0;
    // The layout applied again and the window repainted.
    virtual void YerlesimiTazele(const QString& AKaynak) = 0;
    // The native area (the active tab's chain of parents) is hidden, and its forced showing.
    virtual bool NativeGorunmez() = 0;
    virtual void ParentZinciriniZorla(const QString& ANeden) = 0;
    // The social view's stuck-splash probe (AEsik strikes recover it), and the end of its strikes.
    virtual void SplashKontrol(const QString& ANeden, int AEsik) = 0;
    virtual void SplashStrikeSifirla() = 0;
};

class TCizimBekcisi {
public:
    explicit TCizimBekcisi(ICizimBekciPenceresi& APencere) : FPencere(APencere) {}
    ~TCizimBekcisi() { *FCanli = false; }
    TCizimBekcisi(const TCizimBekcisi&) = delete;
    TCizimBekcisi& operator=(const TCizimBekcisi&) = delete;

    // Starts the 5 s timer.
    void Baslat();
    // The timer's tick: judges the previous pass, then starts a new one.
    void Tik();
    void CizimYokla(int AIdx, TTMSFNCWebBrowser* AWb);
    void CizimKurtar();
    // The window left the foreground: strikes start again from zero.
    void ArkaPlanaGecti();

    std::int32_t Tur() const { return FTur; }
    bool Olu() const { return FOlu; }
    std::int32_t Strike() const { return FStrike; }
    const QString& SonOlcum() const { return FSonOlcum; }
    int NativeStrike() const { return FNativeStrike; }
    platform::TZamanlayici* Zamanlayici() const { return FCizimBekci_t.get(); }

private:
    ICizimBekciPenceresi& FPencere;
    std::unique_ptr<platform::TZamanlayici> FCizimBekci_t;
    // The pass number, whether a view of this pass said it is visible but not painting, the passes in a row
    // that ended so in the foreground, the last recovery (0 = never), the answers of this pass.
    std::int32_t FTur = 0;
    bool FOlu = false;
    std::int32_t FStrike = 0;
    std::uint32_t FSonKurtarTick = 0;
    QString FSonOlcum;
    int FNativeStrike = 0; // passes in a row with the native area hidden in the foreground
    // Lowered on destruction: answers still on their way then do nothing.
    std::shared_ptr<bool> FCanli = std::make_shared<bool>(true);
};

} // namespace nuvra
