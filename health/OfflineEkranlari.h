#pragma once
// The offline, error and security screens of the three tabs: the offline page and its re-show suppression,
// the 25 s offline watchdog with its per-tab nonces, the recovery poll, the checks after a completed load,
// the engine's error event and the offline_retry command.
//
// Every probe runs on a worker of the time seam; workers touch nothing of the object or the window (they
// hold only copies and shared state) and queue their effects to the main thread, where the object's
// liveness flag is checked first. Main thread otherwise.

#include "health/NetDurumu.h"
#include "health/SekmeGorunumleri.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

namespace nuvra {

// What the screens need of the window beyond the tabs' views and last URLs.
class IOfflinePenceresi : public ISekmeGorunumleri {
public:
    // The cached connectivity answer (may probe when the cache is empty).
    virtual bool BaglantiVarMi() = 0;
    // The cached answer only, never a probe.
    virtual bool BaglantiVarMiOnbellekten() = 0;
    // The connectivity state shared with the probe workers; the watchdog records its identity probe there.
    virtual std::shared_ptr<TNetDurumu> NetDurumu() = 0;
    // Sends the home tab to its start page (offline_retry while the home tab has no last URL).
    virtual void EvBaslangicinaDon() = 0;
    // The window's operations of the same names, which forward to TOfflineEkranlari: the screens reach
    // their own operations through them too, so that every show, reachability check and watchdog of the
    // program passes the window's one seam.
    virtual void OfflineEkranGoster(TTMSFNCWebBrowser* AWb, const QString& ASonUrl, bool AGuvenlikHatasi) = 0;
    virtual void OfflineWatchdogBaslat(TTMSFNCWebBrowser* AWb, const QString& ASonUrl) = 0;
    virtual void SunucuUlasimKontrolAsync(TTMSFNCWebBrowser* AWb, const QString& AUrl) = 0;
};

// The program's own pages (splash, offline and recovery pages, blank): empty, "data:", "about:", "edge:"
// (any case, after trimming). A completion of one of them is not examined.
bool HataEkraniUrluMu(const QString& AUrl);

class TOfflineEkranlari {
public:
    explicit TOfflineEkranlari(IOfflinePenceresi& APencere);
    ~TOfflineEkranlari();
    TOfflineEkranlari(const TOfflineEkranlari&) = delete;
    TOfflineEkranlari& operator=(const TOfflineEkranlari&) = delete;

    // Shows the offline page (the security variant when AGuvenlikHatasi) in AWb, at most once per 10 s per
    // tab.
    void OfflineEkranGoster(TTMSFNCWebBrowser* AWb, const QString& ASonUrl, bool AGuvenlikHatasi);
    // Watches a navigation of AWb: after 25 s without its completion, decides with the probes.
    void OfflineWatchdogBaslat(TTMSFNCWebBrowser* AWb, const QString& ASonUrl);
    // A completion of the tab: its running watchdog no longer acts.
    void WatchdogSustur(int ATab) { ++FWdNonce.at(ATab); }
    // The probe of an identity page's own server; the offline page when it does not answer.
    void SunucuUlasimKontrolAsync(TTMSFNCWebBrowser* AWb, const QString& AUrl);
    // While some tab shows the offline page: probes the home server and navigates those tabs back.
    void OfflineKurtarmaYokla();
    // The checks after a completed load of a tab, once its start-up phase is over.
    void SayfaSonrasiKontroller(int ATab, TTMSFNCWebBrowser* AWb, const QString& AUrl);
    void SunucuHataKontrol(TTMSFNCWebBrowser* AWb, const QString& AHedef);
    void GuvenlikKontrolAsync(TTMSFNCWebBrowser* AWb, const QString& AUrl);
    // The social tab's fused error-and-blank script.
    void SosyalBosSayfaKontrolu();
    // OnError of the three views.
    void WebBrowserOnError(QObject* ASender, const TTMSFNCWebBrowserError& AError);
    // The offline page's retry (AHedef: the command's tab key).
    void OfflineRetry(const QString& AHedef);

    // The tab shows the offline page (the recovery poll navigates it back); an ordinary navigation of the
    // tab ends that.
    bool OfflineAktif(int ATab) const { return FOfflineAktif.at(ATab); }
    void OfflineAktifAyarla(int ATab, bool AAktif) { FOfflineAktif.at(ATab) = AAktif; }
    // When the offline page was last shown in the tab: a time-seam tick in ms, 0 = never (or since a real
    // page loaded).
    std::uint64_t SonGosterim(int ATab) const { return FOfflineSonGosterim.at(ATab); }
    std::int64_t WdNonce(int ATab) const { return FWdNonce.at(ATab); }
    bool KurtarmaSuruyor() const { return FKurtarma->FOfflineKurtarAktif.load() != 0; }

private:
    // The recovery probe's flag: written by its worker, which may outlive the object.
    struct TOfflineKurtarma {
        std::atomic<std::int32_t> FOfflineKurtarAktif{0};
    };
    // The main-thread half of the watchdog, after its 25 s: decides with the probes' answers.
    void OfflineWatchdogKarar(int ATab, std::int64_t ANonce, TTMSFNCWebBrowser* AWb, const QString& AUrl,
                              bool ANetVar, bool ASrvVar);
    // The main-thread half of the recovery poll: navigates the offline tabs back.
    void OfflineKurtarmaUygula();

    IOfflinePenceresi& FPencere;
    std::array<std::int64_t, 3> FWdNonce{};
    std::array<bool, 3> FOfflineAktif{};
    std::array<std::uint64_t, 3> FOfflineSonGosterim{};
    std::shared_ptr<TOfflineKurtarma> FKurtarma = std::make_shared<TOfflineKurtarma>();
    std::uint32_t FSonOfflineRetryTick = 0; // when the last offline_retry was accepted
    // Lowered on destruction so that delayed steps queued by workers do nothing afterwards.
    std::shared_ptr<bool> FCanli = std::make_shared<bool>(true);
};

} // namespace nuvra
