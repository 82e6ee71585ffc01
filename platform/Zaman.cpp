#include "platform/Zaman.h"

#include "base/Gunluk.h"
#include "base/HataKorumasi.h"
#include "platform/IsciHavuzu.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <unordered_map>

namespace nuvra::platform {

namespace {

// Made at each use: a worker may still report while the program's statics are going.
QString BilinmeyenIstisna() {
    return QStringLiteral("bilinmeyen istisna");
}

// A step that escapes with an exception would otherwise unwind through Qt's event loop and end the process.
void AdimiCalistir(const Adim& AAdim) noexcept {
    if (AAdim)
        Korumali(
            AAdim,
            [](const QString& AHata) { gunluk::Hata(QStringLiteral("[ZAMAN] adim hatasi: ") + AHata); },
            BilinmeyenIstisna());
}

// The workers of the real clock (Isci) that are still running, and the end of the program.
// Never destroyed: a worker may outlive the static destructors.
struct TIsciKaydi {
    std::mutex Kilit;
    std::condition_variable Degisti;
    int Calisan = 0;
    bool Bitiyor = false;
};

TIsciKaydi& IsciKaydi() {
    static TIsciKaydi* kayit = new TIsciKaydi();
    return *kayit;
}

bool ProgramBitiyor() {
    TIsciKaydi& k = IsciKaydi();
    std::lock_guard kilit(k.Kilit);
    return k.Bitiyor;
}

// Counts one worker from before its thread starts to the end of its thread function.
class TIsciSayaci {
public:
    TIsciSayaci() {
        TIsciKaydi& k = IsciKaydi();
        std::lock_guard kilit(k.Kilit);
        ++k.Calisan;
    }
    ~TIsciSayaci() {
        TIsciKaydi& k = IsciKaydi();
        {
            std::lock_guard kilit(k.Kilit);
            --k.Calisan;
        }
        k.Degisti.notify_all();
    }
    TIsciSayaci(const TIsciSayaci&) = delete;
    TIsciSayaci& operator=(const TIsciSayaci&) = delete;
};

bool AnaIplikte(const QCoreApplication* AUygulama) {
    return QThread::currentThread() == AUygulama->thread();
}

// The real clock over Qt. The application object, which lives in the main thread, is the target of every
// queued call; without one (before it exists, after it is gone) there is no main thread to run a step on,
// and the step is dropped with a log line rather than run on a wrong thread.
class GercekZaman final : public IZaman {
public:
    std::uint64_t Tick64() override {
        // steady_clock is CLOCK_MONOTONIC here: it never jumps with the wall clock and needs no Qt object.
        const auto simdi = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<std::uint64_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(simdi).count());
    }

    void AnaKuyruk(Adim AAdim) override {
        if (ProgramBitiyor())
            return;
        try {
            QCoreApplication* uygulama = QCoreApplication::instance();
            if (!uygulama) {
                gunluk::Uyari(QStringLiteral("[ZAMAN] uygulama nesnesi yok, kuyruk adimi atlandi"));
                return;
            }
            QMetaObject::invokeMethod(
                uygulama, [adim = std::move(AAdim)] { AdimiCalistir(adim); }, Qt::QueuedConnection);
        } catch (const std::exception& e) {
            gunluk::Hata(QStringLiteral("[ZAMAN] kuyruk hatasi: ") + HataMetni(e));
        }
    }

    void AnaSenkron(Adim AAdim) override {
        if (ProgramBitiyor())
            return;
        try {
            QCoreApplication* uygulama = QCoreApplication::instance();
            if (!uygulama) {
                gunluk::Uyari(QStringLiteral("[ZAMAN] uygulama nesnesi yok, senkron adim atlandi"));
                return;
            }
            if (AnaIplikte(uygulama)) {
                AdimiCalistir(AAdim);
                return;
            }
            // Should the application go away first, Qt releases the waiting worker without running the step.
            QMetaObject::invokeMethod(
                uygulama, [&AAdim] { AdimiCalistir(AAdim); }, Qt::BlockingQueuedConnection);
        } catch (const std::exception& e) {
            gunluk::Hata(QStringLiteral("[ZAMAN] senkron hatasi: ") + HataMetni(e));
        }
    }

    ZamanlayiciNo TekSeferlik(std::uint32_t AMs, Adim AAdim) override {
        return Kur(AMs, std::move(AAdim), false);
    }
    ZamanlayiciNo Periyodik(std::uint32_t AMs, Adim AAdim) override {
        return Kur(AMs, std::move(AAdim), true);
    }

    void Durdur(ZamanlayiciNo ANo) override {
        const auto it = FZamanlayicilar.find(ANo);
        if (it == FZamanlayicilar.end())
            return;
        QTimer* zamanlayici = it->second.Zamanlayici;
        FZamanlayicilar.erase(it);
        zamanlayici->stop();
        // Possibly inside this timer's own timeout: delete it once control is back in the event loop.
        zamanlayici->deleteLater();
    }

    // A one-shot timer of the main thread, not a sleeping thread: a step that the end of the program
    // overtakes goes with the application object, and nothing wakes up later to log into a gone logger.
    // From a worker, the timer is set up by a queued step; the delay still counts from this call.
    void Gecikmeli(std::uint32_t AMs, Adim AAdim) override {
        const std::uint64_t son = Tick64() + AMs;
        auto kur = [this, son, adim = std::move(AAdim)] {
            QCoreApplication* uygulama = QCoreApplication::instance();
            if (!uygulama || ProgramBitiyor())
                return;
            const std::uint64_t simdi = Tick64();
            const auto kalan =
                static_cast<int>(std::min<std::uint64_t>(son > simdi ? son - simdi : 0, INT_MAX));
            QTimer::singleShot(kalan, Qt::PreciseTimer, uygulama, [adim] {
                if (!ProgramBitiyor())
                    AdimiCalistir(adim);
            });
        };
        try {
            QCoreApplication* uygulama = QCoreApplication::instance();
            if (uygulama && AnaIplikte(uygulama))
                kur();
            else
                AnaKuyruk(std::move(kur));
        } catch (const std::exception& e) {
            gunluk::Hata(QStringLiteral("[ZAMAN] gecikmeli adim kurulamadi: ") + HataMetni(e));
        }
    }

private:
    struct TKayitli {
        QTimer* Zamanlayici;
        std::shared_ptr<const Adim> Isleyici;
    };

    ZamanlayiciNo Kur(std::uint32_t AMs, Adim AAdim, bool APeriyodik) {
        try {
            QCoreApplication* uygulama = QCoreApplication::instance();
            if (!uygulama || !AnaIplikte(uygulama)) {
                gunluk::Hata(QStringLiteral("[ZAMAN] zamanlayici ana iplik disinda istendi, kurulmadi"));
                return 0;
            }
            const ZamanlayiciNo no = ++FSonNo;
            auto* zamanlayici = new QTimer();
            zamanlayici->setTimerType(Qt::PreciseTimer);
            zamanlayici->setSingleShot(!APeriyodik);
            zamanlayici->setInterval(static_cast<int>(std::min<std::uint32_t>(AMs, INT_MAX)));
            QObject::connect(zamanlayici, &QTimer::timeout, zamanlayici, [this, no] { Tetikle(no); });
            FZamanlayicilar.emplace(no,
                                    TKayitli{zamanlayici, std::make_shared<const Adim>(std::move(AAdim))});
            zamanlayici->start();
            return no;
        } catch (const std::exception& e) {
            gunluk::Hata(QStringLiteral("[ZAMAN] zamanlayici kurulamadi: ") + HataMetni(e));
            return 0;
        }
    }

    void Tetikle(ZamanlayiciNo ANo) {
        const auto it = FZamanlayicilar.find(ANo);
        if (it == FZamanlayicilar.end())
            return;
        // Held here so that Durdur inside the step does not free the step while it runs.
        const std::shared_ptr<const Adim> adim = it->second.Isleyici;
        if (it->second.Zamanlayici->isSingleShot())
            Durdur(ANo);
        AdimiCalistir(*adim);
    }

    // Main thread only, as the timer functions are.
    std::unordered_map<ZamanlayiciNo, TKayitli> FZamanlayicilar;
    ZamanlayiciNo FSonNo = 0;
};

// Never destroyed: pool workers may still report while static objects are torn down.
GercekZaman& Gercek() {
    static GercekZaman* saat = new GercekZaman();
    return *saat;
}

std::atomic<IZaman*> gKurulu{nullptr};

} // namespace

void IZaman::Isci(Adim AIs) {
    try {
        auto sayac = std::make_shared<TIsciSayaci>();
        TIsciHavuzu::Ortak().Calistir([is = std::move(AIs), sayac] {
            if (is)
                Korumali(
                    is,
                    [](const QString& AHata) {
                        gunluk::Hata(QStringLiteral("[ZAMAN] isci hatasi: ") + AHata);
                    },
                    BilinmeyenIstisna());
        });
    } catch (const std::exception& e) {
        gunluk::Hata(QStringLiteral("[ZAMAN] isci ipligi baslatilamadi: ") + HataMetni(e));
    }
}

bool IscilerinSonunuBekle(std::uint32_t AEnFazlaMs) {
    TIsciKaydi& k = IsciKaydi();
    {
        std::lock_guard kilit(k.Kilit);
        k.Bitiyor = true;
    }
    k.Degisti.notify_all();
    const auto son = std::chrono::steady_clock::now() + std::chrono::milliseconds(AEnFazlaMs);
    std::unique_lock kilit(k.Kilit);
    while (k.Calisan > 0) {
        // A worker that already waits in AnaSenkron is released by dropping its queued call (Qt frees the
        // waiter when the call's event is deleted unrun); a short wait catches one queued just now.
        kilit.unlock();
        if (QCoreApplication* uygulama = QCoreApplication::instance())
            QCoreApplication::removePostedEvents(uygulama, QEvent::MetaCall);
        kilit.lock();
        if (std::chrono::steady_clock::now() >= son)
            return false;
        k.Degisti.wait_for(kilit, std::chrono::milliseconds(20), [&k] { return k.Calisan == 0; });
    }
    return true;
}

IZaman& Zaman() {
    if (IZaman* z = gKurulu.load(std::memory_order_acquire))
        return *z;
    return Gercek();
}

void ZamanAyarla(IZaman* ASaat) {
    gKurulu.store(ASaat, std::memory_order_release);
}

// TZamanlayici ------------------------------------------------------------------------------------------

TZamanlayici::TZamanlayici(std::uint32_t AInterval, Adim AOnTimer, bool ATekSefer)
    : FInterval(AInterval), FTekSefer(ATekSefer), FOnTimer(std::move(AOnTimer)) {}

TZamanlayici::~TZamanlayici() {
    Durdur();
}

void TZamanlayici::SetInterval(std::uint32_t AMs) {
    if (AMs == FInterval)
        return;
    FInterval = AMs;
    if (FEnabled)
        Kur();
}

void TZamanlayici::SetOnTimer(Adim AOnTimer) {
    FOnTimer = std::move(AOnTimer);
}

void TZamanlayici::SetEnabled(bool AEnabled) {
    if (AEnabled == FEnabled)
        return;
    FEnabled = AEnabled;
    if (FEnabled)
        Kur();
    else
        Durdur();
}

void TZamanlayici::Durdur() {
    // A tick already on its way (queued by a clock before it learnt of the stop) finds the flag down.
    *FCanli = false;
    // A seam that is no longer installed may be gone already (a test's clock); its timers went with it.
    if (FNo != 0 && FSaat == &Zaman())
        FSaat->Durdur(FNo);
    FNo = 0;
}

void TZamanlayici::Kur() {
    Durdur();
    if (FInterval == 0)
        return;
    FCanli = std::make_shared<bool>(true);
    FSaat = &Zaman();
    auto tik = [this, canli = FCanli] {
        if (!*canli)
            return;
        if (FTekSefer) {
            *canli = false;
            FNo = 0;
            FEnabled = false;
        }
        // A copy: the handler may disable, re-arm or destroy this object while it runs.
        const Adim isleyici = FOnTimer;
        if (isleyici)
            isleyici();
    };
    FNo = FTekSefer ? FSaat->TekSeferlik(FInterval, std::move(tik))
                    : FSaat->Periyodik(FInterval, std::move(tik));
}

} // namespace nuvra::platform
