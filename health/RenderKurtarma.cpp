/*
 * Turns a web view's process failure into a recovery page in that same view. The event handler
 * finds the tab by comparing view pointers, lets only render failures through and passes the view
 * with its last URL to RenderCokmeKurtar. That method keeps one time stamp for all the tabs, so
 * crashes of two different views shortly after each other also count as a loop.
 */
#include "health/RenderKurtarma.h"

#include "app/uMatrixLogger.h"
#include "app/YerlesikAyarlar.h"
#include "base/HataKorumasi.h"
#include "base/UrlLogFormu.h"
#include "health/RenderKurtarmaSayfasi.h"
#include "platform/Zaman.h"

#include <exception>

namespace nuvra {

namespace {

const QString kPf = QStringLiteral("[OT610-PF] ");

bool RenderHatasi(TTMSFNCWebBrowserProcessFailedKind AKind) {
    using K = TTMSFNCWebBrowserProcessFailedKind;
    return AKind == K::pfkRenderProcessExited || AKind == K::pfkRenderProcessUnresponsive ||
           AKind == K::pfkFrameRenderProcessExited;
}

} // namespace

// The handler keeps a bare pointer to this object, so the object must live as long as the view can
// raise the event.
void TRenderKurtarma::WebViewProcessFailedBagla(TTMSFNCWebBrowser* AWb) {
    if (!AWb)
        return;
    AWb->OnProcessFailed = [this](TTMSFNCWebBrowser& ASender, TTMSFNCWebBrowserProcessFailedParams& AParams) {
        WebBrowserProcessFailed(&ASender, AParams);
    };
}

void TRenderKurtarma::WebBrowserProcessFailed(QObject* ASender,
                                              TTMSFNCWebBrowserProcessFailedParams& AParams) {
    try {
        TTMSFNCWebBrowser* wb = nullptr;
        QString sonUrl;
        // Messaging, social, home: the order in which the views are told apart.
        for (const int tab : {1, 2, 0}) {
            TTMSFNCWebBrowser* aday = FSekmeler.SekmeGorunumu(tab);
            // The null test matters because a tab without a view also yields null, which a null
            // sender would match.
            if (ASender && ASender == aday) {
                wb = aday;
                sonUrl = FSekmeler.SekmeSonUrl(tab);
                break;
            }
        }
        if (!wb)
            return;
        const int tur = static_cast<int>(AParams.ProcessFailedKind);
        if (!RenderHatasi(AParams.ProcessFailedKind)) {
            TMatrixLogger::Warning(kPf + QStringLiteral("ProcessFailed kind=") + QString::number(tur) +
                                   QStringLiteral(" (render disi -> atlandi)"));
            return;
        }
        TMatrixLogger::Warning(kPf + QStringLiteral("RENDER COKTU (OOM olasi) kind=") + QString::number(tur) +
                               QStringLiteral(" url=") + UrlLogFormu(sonUrl));
        RenderCokmeKurtar(wb, sonUrl);
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(kPf + QStringLiteral("handler hata: ") + HataMetni(e));
    } catch (...) {
        TMatrixLogger::Warning(kPf + QStringLiteral("handler hata: bilinmeyen hata"));
    }
}

void TRenderKurtarma::RenderCokmeKurtar(TTMSFNCWebBrowser* AWb, const QString& ASonUrl) {
    if (!AWb)
        return;
    // A URL of blanks counts as empty, but any other is used as it stands, untrimmed.
    QString hedef = ASonUrl.trimmed().isEmpty() ? QString() : ASonUrl;
    if (hedef.isEmpty())
        hedef = YerlesikAyarlar().SohbetKokeni + QStringLiteral("/panel/chat.html");

    const std::uint32_t simdi = platform::Zaman().Tick32();
    // The unsigned difference stays right when the 32-bit tick wraps: from 4294966296 to 2000 it
    // gives 3000, which is below 15000 and so a loop.
    const bool dongu = FRenderKurtarSonTick != 0 && simdi - FRenderKurtarSonTick < kRenderKurtarDonguMs;
    // The stamp moves on in a loop too, so the window slides: after crashes at 10 s, 20 s and 30
    // s, the second and third both get the page that waits for its button. It is set before the
    // load, so a failed load counts as well.
    FRenderKurtarSonTick = simdi;

    try {
        AWb->LoadHTML(RenderKurtarmaSayfasi(hedef, dongu));
        TMatrixLogger::Warning(kPf + QStringLiteral("toparlaniyor sayfasi gosterildi") +
                               (dongu ? QStringLiteral(" (crash-loop -> OTO-reload DURDURULDU, elle ac)")
                                      : QStringLiteral(" -> ~2.5sn oto-reload: ") + UrlLogFormu(hedef)));
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(kPf + QStringLiteral("LoadHTML hata: ") + HataMetni(e) +
                               QStringLiteral(" -> dogrudan Navigate"));
        // Without the local page to reopen the target, the view is sent there directly.
        Sessiz([&] { AWb->Navigate(hedef); });
    }
}

} // namespace nuvra
