#pragma once
// The blank-document watchdog. A web view can fail without any engine event: its document stays empty or
// its renderer stops answering scripts. The watchdog probes the three views with a tiny script and counts
// the answers per view; the decision lives in health/BosDokKarari.h. It runs on a 2 s timer for the first
// 80 s after start and, all along, on the server monitor's 20 s tick (YavasTik).
//
// Thread rules: main thread (timers and script results alike), so the counters need no locking.

#include "engines/WebBrowser.h"
#include "health/BosDokKarari.h"
#include "platform/Zaman.h"

#include <array>
#include <cstdint>
#include <memory>

namespace nuvra {

// What the blank-document watchdog needs of the window.
class IBosDokPenceresi {
public:
    virtual ~IBosDokPenceresi() = default;
    // 0 home, 1 messaging, 2 social; nullptr when there is none.
    virtual TTMSFNCWebBrowser* Gorunum(int AIdx) const = 0;
    virtual int AktifSekme() const = 0;
};

class TBosDokBekcisi {
public:
    explicit TBosDokBekcisi(IBosDokPenceresi& APencere) : FPencere(APencere) {}
    ~TBosDokBekcisi() { *FCanli = false; }
    TBosDokBekcisi(const TBosDokBekcisi&) = delete;
    TBosDokBekcisi& operator=(const TBosDokBekcisi&) = delete;

    // Starts the fast 2 s timer.
    void Baslat();
    // The fast timer's tick: quiet for the first ticks, then decide and probe, then the timer stops.
    void HizliTik();
    // The slow tick's steps: decide, then probe the three views.
    void YavasTik();
    void BosDokYokla(int AIdx, TTMSFNCWebBrowser* AWb);
    void BosDokKararVer();

    // Per view: blank answers in a row, probes not answered yet, tick of the last answer (0 = never).
    std::int32_t Sayac(int AIdx) const { return FSayac.at(AIdx); }
    std::int32_t Cevapsiz(int AIdx) const { return FCevapsiz.at(AIdx); }
    std::uint32_t SonCevapTick(int AIdx) const { return FSonCevapTick.at(AIdx); }
    std::int32_t HizliTikSayisi() const { return FHizliTik; }
    platform::TZamanlayici* Zamanlayici() const { return FBosDokHizli_t.get(); }

private:
    IBosDokPenceresi& FPencere;
    std::unique_ptr<platform::TZamanlayici> FBosDokHizli_t;
    // Per view (index as above) the blank answers in a row, the probes not answered yet, and the ticks of
    // the last answer and of the last reload by this watchdog (0 = never).
    std::array<std::int32_t, kBosDokGorunumSayisi> FSayac{};
    std::array<std::int32_t, kBosDokGorunumSayisi> FCevapsiz{};
    std::array<std::uint32_t, kBosDokGorunumSayisi> FSonCevapTick{};
    std::array<std::uint32_t, kBosDokGorunumSayisi> FSonReloadTick{};
    std::uint32_t FGenelReloadTick = 0; // last reload of any view by this watchdog
    std::int32_t FHizliTik = 0;         // ticks of the fast timer so far
    // Lowered on destruction: answers still on their way then do nothing.
    std::shared_ptr<bool> FCanli = std::make_shared<bool>(true);
};

} // namespace nuvra
