/*
 * Stateless forwarders to the window's own members let a test show a screen, start the watchdog or
 * retry directly, without a navigation or page command, then read the resulting per-tab state.
 */
#pragma once
// Test access to the main window's offline, error and security screens (friend of the window).

#include "shell/u_nuvra_webform.h"

namespace nuvra {

struct TOfflineTestErisimi {
    using W = Tf_nuvra_webform;
    static bool HataEkraniUrluMu(const QString& AUrl) { return W::HataEkraniUrluMu(AUrl); }
    static void Goster(W& AW, TTMSFNCWebBrowser* AWb, const QString& AUrl, bool AGuvenlik) {
        AW.OfflineEkranGoster(AWb, AUrl, AGuvenlik);
    }
    static void WatchdogBaslat(W& AW, TTMSFNCWebBrowser* AWb, const QString& AUrl) {
        AW.OfflineWatchdogBaslat(AWb, AUrl);
    }
    static void KurtarmaYokla(W& AW) { AW.OfflineKurtarmaYokla(); }
    static void Retry(W& AW, const QString& AHedef) { AW.OfflineRetry(AHedef); }
    // ATab uses the window's tab numbers: 0 is nuvra, 1 nuvram, 2 nuvras.
    static bool Aktif(const W& AW, int ATab) { return AW.FOfflineAktif.at(ATab); }
    static std::uint64_t SonGosterim(const W& AW, int ATab) { return AW.FOfflineSonGosterim.at(ATab); }
    // Any nonzero value counts as running; FOfflineKurtarma is dereferenced unchecked, so it must
    // already exist.
    static bool KurtarmaSuruyor(const W& AW) { return AW.FOfflineKurtarma->FOfflineKurtarAktif.load() != 0; }
    static std::int64_t Nonce(W& AW, int ATab) { return AW.WdNonce(ATab); }
    // The reference is to the window's own object, not a copy, so changes made through it affect
    // the window.
    static TNetDurumu& Net(W& AW) { return *AW.FNetDurumu; }
    static bool BosReloadDenendi(const W& AW) { return AW.FNuvrasBosReloadDenendi; }
};

} // namespace nuvra
