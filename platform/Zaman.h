#pragma once
// The one time seam of the program: millisecond ticks, the main-thread queue, timers and
// delayed steps. Production uses the real clock and Qt's event loop
// (GercekZaman); tests install a virtual clock (SanalZaman) and drive it, so waits, time-outs
// and cooldowns are tested deterministically and in no real time at all.
//
// Thread rules: Tick32/Tick64, AnaKuyruk, Gecikmeli and Isci may be called from any thread.
// TekSeferlik, Periyodik and Durdur are called on the main thread, and their callbacks run there.
// AnaSenkron is called from a worker thread only; called on the main thread it runs the step at once.
// The real clock needs the Qt application object for everything but the ticks: without one (before it
// is created, after it is gone) a step or timer is dropped with a log line. A step that throws is logged
// and does not stop the steps after it.

#include <cstdint>
#include <functional>
#include <memory>

namespace nuvra::platform {

using Adim = std::function<void()>;
using ZamanlayiciNo = std::uint64_t; // 0 is never a valid timer

class IZaman {
public:
    virtual ~IZaman() = default;

    // Milliseconds of a monotonic clock; the 32-bit form wraps and is compared as unsigned differences.
    virtual std::uint64_t Tick64() = 0;
    std::uint32_t Tick32() { return static_cast<std::uint32_t>(Tick64()); }

    // Queues one step to the main thread's event loop.
    virtual void AnaKuyruk(Adim AAdim) = 0;
    // Runs one step on the main thread and returns when it has run.
    virtual void AnaSenkron(Adim AAdim) = 0;

    // Timers on the main thread. A periodic timer first fires one interval after it starts.
    virtual ZamanlayiciNo TekSeferlik(std::uint32_t AMs, Adim AAdim) = 0;
    virtual ZamanlayiciNo Periyodik(std::uint32_t AMs, Adim AAdim) = 0;
    // Stops a timer; an unknown or finished timer is ignored. Safe inside the timer's own callback.
    virtual void Durdur(ZamanlayiciNo ANo) = 0;

    // Runs AAdim on the main thread AMs from now. No thread waits for it (the real clock sets a main-thread
    // timer): a step still waiting when the program ends never runs.
    virtual void Gecikmeli(std::uint32_t AMs, Adim AAdim) = 0;

    // Runs AIs on a detached worker thread (reused, platform/IsciHavuzu.h): for blocking work (network
    // probes) that must never run on the main thread. The worker reaches the main thread only through
    // AnaKuyruk / AnaSenkron. An exception escaping AIs is logged. Any thread.
    virtual void Isci(Adim AIs);
};

// The end of the program, on the main thread once the window and the web engine are gone: from here on
// the real clock drops steps for the main thread (nobody would run them) and delayed steps, and the call
// waits at most AEnFazlaMs for the workers still running (a probe ends with its time-out). True when none is
// left; otherwise the process must end without the static destructors and the libraries' exit handlers, which
// the workers may still be using.
bool IscilerinSonunuBekle(std::uint32_t AEnFazlaMs);

// The process-wide seam. Until one is installed, the real clock is used.
IZaman& Zaman();
// Installs ASaat (tests); nullptr returns to the real clock. The caller keeps ownership and uninstalls it
// before destroying it.
void ZamanAyarla(IZaman* ASaat);

// A restartable timer object in the manner of a form's timer component: interval, enabled flag,
// handler. Lives on the main thread and runs on the seam installed when it was (re)started; stops on
// destruction. As with the form component, enabling an enabled timer changes nothing, while disabling and
// enabling it again, or changing its interval while it runs, starts the interval afresh. An interval of 0
// never fires. A one-shot timer disables itself before its handler runs, so the handler may enable it
// again. The handler may disable, re-arm or destroy the object from inside its own tick.
class TZamanlayici {
public:
    TZamanlayici() = default;
    TZamanlayici(std::uint32_t AInterval, Adim AOnTimer, bool ATekSefer = false);
    ~TZamanlayici();
    TZamanlayici(const TZamanlayici&) = delete;
    TZamanlayici& operator=(const TZamanlayici&) = delete;

    void SetInterval(std::uint32_t AMs);
    std::uint32_t Interval() const { return FInterval; }
    // Takes effect from the next tick; the interval runs on.
    void SetOnTimer(Adim AOnTimer);
    void SetEnabled(bool AEnabled);
    bool Enabled() const { return FEnabled; }

private:
    void Kur();
    void Durdur();

    std::uint32_t FInterval = 1000;
    bool FTekSefer = false;
    bool FEnabled = false;
    Adim FOnTimer;
    IZaman* FSaat = nullptr; // the seam the running timer belongs to
    ZamanlayiciNo FNo = 0;
    // Shared with the running timer's callback; lowered when that timer is stopped or replaced, so that a
    // tick already on its way does nothing.
    std::shared_ptr<bool> FCanli = std::make_shared<bool>(false);
};

} // namespace nuvra::platform
