// The main window's side of the navigation bar (shell/NavBar.h), and the three operations that show a tab
// with parameters for its page.

#include "app/uMatrixLogger.h"
#include "base/HataKorumasi.h"
#include "bridge/SayfaBetikleri.h"
#include "shell/NavBarKurallari.h"
#include "shell/u_nuvra_webform.h"

#include <exception>

namespace nuvra {

// ---- what the navigation bar needs of the window ----

namespace {
// Shows a tab and hands its page the parameters as a script event. The three goster methods share
// two steps: GosterBasla switches the tab and re-applies the layout, then GosterOrtak builds the
// event and runs it in the page. The navigation bar enters through NavBarSekmeGoster with empty
// parameters. The social tab differs on its first opening: its parameters are stored in FBaslangic
// and no event is sent, with FNuvrasNavigated marking that the real page was requested. Tab
// numbers are 0 for wb_nuvra, 1 for wb_nuvram and 2 for wb_nuvras.
TTMSFNCWebBrowser* SekmeninGorunumu(const Tf_nuvra_webform& AW, int ATab) {
    return ATab == 1 ? AW.wb_nuvram : ATab == 2 ? AW.wb_nuvras : AW.wb_nuvra;
}
} // namespace

void Tf_nuvra_webform::NavBarBetikCalistir(int ATab, const QString& ABetik,
                                           std::function<void(const QString&)> ACevap) {
    // With no view for the tab, the script is dropped and ACevap is not called, so a caller must
    // not depend on an answer.
    if (TTMSFNCWebBrowser* wb = SekmeninGorunumu(*this, ATab))
        wb->ExecuteJavaScript(ABetik, std::move(ACevap));
}

void Tf_nuvra_webform::NavBarGorunumuYenile(int ATab) {
    SekmeninGorunumu(*this, ATab)->Reload();
}

void Tf_nuvra_webform::NavBarSekmeGoster(int ATab) {
    if (ATab == 1)
        nuvram_goster(QString());
    else if (ATab == 2)
        nuvras_goster(QString());
    else
        nuvra_goster(QString());
}

// ---- showing a tab with parameters ----

void Tf_nuvra_webform::GosterOrtak(int ATab, const QString& AEtiket, const QString& AOlayAdi,
                                   const QString& AKaynak, const QString& AParamJson, bool AOlayGonder) {
    // False comes from the first social opening, where the parameters are already stored for the
    // real page and an event now would reach the splash.
    if (!AOlayGonder)
        return;
    // A plain tab change has nothing to tell the page, so it ends here without a script.
    if (!ParametreAksiyonIceriyor(ATab, AParamJson)) {
        TMatrixLogger::Info(AEtiket + QStringLiteral(" sade tab gecisi (aksiyon yok), JS event atlandi"));
        return;
    }
    try {
        // The parameters are parsed and embedded re-serialised: a page can hand over data, never code.
        const std::optional<QString> betik = GosterOlayBetigi(AOlayAdi, AEtiket, AParamJson);
        // An empty result means the parameters did not parse as JSON; the tab stays shown, and the
        // page gets no event.
        if (!betik) {
            TMatrixLogger::Warning(AEtiket +
                                   QStringLiteral(" param ilet hata: parametre gecerli JSON degil"));
            return;
        }
        JsCalistirKaynak(AKaynak, *betik);
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(AEtiket + QStringLiteral(" param ilet hata: ") + HataMetni(e));
    }
}

void Tf_nuvra_webform::GosterBasla(int ATab, const QString& AEtiket, const QString& AParamJson) {
    // Indexed by tab number, so ATab must be 0, 1 or 2; the name serves as the source label of the
    // layout call.
    static const char* const kAdlar[] = {"nuvra_goster", "nuvram_goster", "nuvras_goster"};
    // The log takes at most the first 200 characters, as the parameters can be of any length.
    TMatrixLogger::Info(AEtiket + QStringLiteral(" BASLA param=") + AParamJson.left(200));
    try {
        TabGec(ATab);
        TMatrixLogger::Info(AEtiket + QStringLiteral(" TabGec(%d) OK"), {ATab});
    } catch (const std::exception& e) {
        // A failed switch is logged but does not stop the sequence: the layout call below still
        // runs, and the caller goes on to send its event.
        TMatrixLogger::Error(AEtiket + QStringLiteral(" tab gec hata: ") + HataMetni(e));
    }
    Sessiz([&] { TabControlBoyutAyarla(QString::fromLatin1(kAdlar[ATab])); });
}

void Tf_nuvra_webform::nuvra_goster(const QString& AParamJson) {
    const QString tag = QStringLiteral("[OT352-NUVRA-GOSTER]");
    GosterBasla(0, tag, AParamJson);
    GosterOrtak(0, tag, QStringLiteral("nuvra_goster"), QStringLiteral("nuvra"), AParamJson, true);
    TMatrixLogger::Info(tag + QStringLiteral(" BITTI"));
}

void Tf_nuvra_webform::nuvram_goster(const QString& AParamJson) {
    const QString tag = QStringLiteral("[OT290.11e-NUVRAM-GOSTER]");
    GosterBasla(1, tag, AParamJson);
    GosterOrtak(1, tag, QStringLiteral("nuvram_goster"), QStringLiteral("nuvram"), AParamJson, true);
    TMatrixLogger::Info(tag + QStringLiteral(" BITTI"));
}

void Tf_nuvra_webform::nuvras_goster(const QString& AParamJson) {
    const QString tag = QStringLiteral("[OT290.11e-NUVRAS-GOSTER]");
    GosterBasla(2, tag, AParamJson);
    bool ilkAcilis = false;
    // The branch depends on FNuvrasNavigated, not on a count of calls. While the splash is
    // unfinished the flag stays false, so a second call comes here again and hands over its own
    // parameters.
    if (wb_nuvras && !FNuvrasNavigated) {
        // The social tab's first opening: the parameters wait for the real page.
        ilkAcilis = true;
        try {
            FBaslangic->SosyalParametresiBekle(AParamJson);
            // If the splash has been shown, the real page is requested at once; otherwise that is
            // left to the splash's navigation-complete step.
            if (FBaslangic->SosyalSplashGosterildi()) {
                // Set before the navigation starts, so a further call during loading takes the
                // other branch and does not navigate again.
                FNuvrasNavigated = true;
                NuvrasBaslangicUrlAyarla();
            } else {
                TMatrixLogger::Info(QStringLiteral("[OT317-NUVRAS-GOSTER] splash henuz bitmedi, asil "
                                                   "Navigate splash NavComp\"te tetiklenecek, "
                                                   "param saklandi"));
            }
        } catch (const std::exception& e) {
            TMatrixLogger::Warning(tag + QStringLiteral(" Navigate hata: ") + HataMetni(e));
        }
    } else {
        // Reached once the real page has been requested, and also when there is no social view.
        Sessiz([this] {
            SessizSsoGerekirseTetikle(QStringLiteral("nuvras-goster"));
            // The 1 is the strike threshold; the drawing watchdog passes 4 to the same check, so
            // an explicit opening reacts sooner than the timer does.
            NuvrasSplashKontrol(QStringLiteral("nuvras-goster"), 1);
        });
    }
    // The event goes out on later openings, when the real page has already been requested.
    GosterOrtak(2, tag, QStringLiteral("nuvras_goster"), QStringLiteral("nuvras"), AParamJson, !ilkAcilis);
    TMatrixLogger::Info(tag + QStringLiteral(" BITTI ilkAcilis=") +
                        (ilkAcilis ? QStringLiteral("True") : QStringLiteral("False")));
}

} // namespace nuvra
