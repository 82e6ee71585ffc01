#pragma once
// The server monitor: every 20 s it reads the messaging page's liveness stamp and, unless a fresh stamp
// proves the home server alive, probes the server on a worker; a "down" or "back" verdict becomes a local
// notification, and after a "back" the messaging page is watched until it talks to its server again
// (health/MesajGeriGetirme.h). The decisions live in health/SunucuIzleme.h. Its 20 s tick is the slow clock
// of the other watchdogs too: the window hangs their steps on it (YavasTikSonrasi).
//
// Thread rules: main thread; the probe worker reaches this object only through the main-thread queue.

#include "engines/WebBrowser.h"
#include "health/MesajGeriGetirme.h"
#include "health/SunucuIzleme.h"
#include "platform/BildirimMerkezi.h"
#include "platform/Zaman.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace nuvra {

// What the server monitor needs of the window.
class ISunucuBekciPenceresi {
public:
    virtual ~ISunucuBekciPenceresi() = default;
    // 0 home, 1 messaging, 2 social; nullptr when there is none.
    virtual TTMSFNCWebBrowser* Gorunum(int AIdx) const = 0;
    // Presents a notification; may throw.
    virtual bool BildirimSun(const platform::TYerelBildirim& ABildirim) = 0;
    // The other watchdogs' steps on the slow tick, after the monitor's own.
    virtual void YavasTikSonrasi() = 0;
    // The messaging view shows the messaging app (signed in; not the offline page nor another page of the
    // program's own).
    virtual bool MesajSayfasiAcik() const = 0;
    virtual void MesajGorunumunuYenile() = 0;
    // The offline screen in the messaging view, to return to the messaging page.
    virtual void MesajOfflineEkrani() = 0;
};

class TSunucuBekcisi {
public:
    explicit TSunucuBekcisi(ISunucuBekciPenceresi& APencere) : FPencere(APencere) {}
    ~TSunucuBekcisi() { *FCanli = false; }
    TSunucuBekcisi(const TSunucuBekcisi&) = delete;
    TSunucuBekcisi& operator=(const TSunucuBekcisi&) = delete;

    // Starts the 20 s timer.
    void Baslat();
    // The timer's tick: the stamp, the monitoring step, then the window's further steps.
    void Tik();
    void JsTemasDamgaOku();
    // Whether the last reading, aged by the time since, proves the server alive; AEfektifYasMs as
    // JsTemasDamgasiTazeMi gives it.
    bool JsTemasTazeMi(std::int64_t& AEfektifYasMs) const;
    // One monitoring step: nothing while a probe runs or nobody is signed in.
    void SunucuIzleKontrol();
    void SunucuDownBildir(const QString& ABaslik, const QString& AMetin, int AId);
    // After a fresh reading of the stamp: brings the messaging view back when the server has returned and
    // the page stays silent (health/MesajGeriGetirme.h).
    void MesajGeriGetirmeAdimi();

    platform::TZamanlayici* Zamanlayici() const { return FSunucuIzle_t.get(); }

private:
    ISunucuBekciPenceresi& FPencere;
    std::unique_ptr<platform::TZamanlayici> FSunucuIzle_t;
    // Written by the probe workers, which may outlive this object: shared with them.
    std::shared_ptr<TSunucuIzleDurumu> FDurum = std::make_shared<TSunucuIzleDurumu>();
    std::uint64_t FJsTemasTick = 0; // 64-bit tick of the last usable reading (0 = never)
    std::int64_t FJsTemasYasMs = 0; // the stamp's age then, as the page reported it
    int FSunucuIzleAtlama = 0;      // consecutive probes skipped on a fresh stamp
    int FYoklamaAtildi = 0;
    int FYoklamaAtlandi = 0;
    TMesajGeriGetirme FMesajGeri; // the watch over the messaging page after the server's return
    // Lowered on destruction: late answers and queued notifications then do nothing.
    std::shared_ptr<bool> FCanli = std::make_shared<bool>(true);
};

} // namespace nuvra
