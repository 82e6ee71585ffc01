/*
 * Gives tests static entry points to the window's private handlers for a failed render process and
 * a stale socket, and to the callables behind restarting and ending the program. It keeps no
 * state: each function works on the window passed in.
 */
#pragma once
// Test access to the main window's render-crash recovery and socket-staleness restart.

#include "shell/u_nuvra_webform.h"

namespace nuvra {

// Friend of the window (declared there).
struct TKurtarmaTestErisimi {
    static void ProcessFailed(Tf_nuvra_webform& AW, QObject* ASender,
                              TTMSFNCWebBrowserProcessFailedKind AKind) {
        TTMSFNCWebBrowserProcessFailedParams p;
        p.ProcessFailedKind = AKind;
        AW.WebBrowserProcessFailed(ASender, p);
    }
    static void SoketTazele(Tf_nuvra_webform& AW, const QString& AImzaSn) { AW.SoketCurumesiTazele(AImzaSn); }
    static bool SoketTazeleAktif(const Tf_nuvra_webform& AW) {
        return AW.FSoketTazele->FSoketTazeleAktif.load() != 0;
    }
    // Replaces the stored callable by move, so a test can note both strings and choose the
    // returned number.
    static void YenidenBaslaticiAyarla(Tf_nuvra_webform& AW, std::function<long(const QString&, const QString&)> AIs) {
        AW.FYenidenBaslatici = std::move(AIs);
    }
    static void SonlandiriciAyarla(Tf_nuvra_webform& AW, std::function<void()> AIs) {
        AW.FSonlandirici = std::move(AIs);
    }
};

} // namespace nuvra
