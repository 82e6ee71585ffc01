/*
 * Runs JavaScript in the web views named by a TJsHedefleri, either in its three views in turn or
 * in one picked by source name. Null views are skipped, and exceptions from ExecuteJavaScript end
 * in the log, so callers get no sign of failure.
 */
#include "bridge/uJsKosucu.h"

#include "app/uMatrixLogger.h"
#include "engines/uWebBrowser.h"

#include <exception>

namespace nuvra {

namespace {

QString HataMetni(const std::exception* AHata) {
    return AHata ? QString::fromUtf8(AHata->what()) : QStringLiteral("bilinmeyen hata");
}

// Catches per view, so a throw from one does not keep JsCalistir from reaching the next.
void TekGorunumdeCalistir(TTMSFNCWebBrowser* AHedef, const QString& AEtiket, const QString& ACode) {
    if (!AHedef)
        return;
    try {
        AHedef->ExecuteJavaScript(ACode);
    } catch (const std::exception& e) {
        TMatrixLogger::Error(AEtiket + HataMetni(&e));
    } catch (...) {
        TMatrixLogger::Error(AEtiket + HataMetni(nullptr));
    }
}

} // namespace

void JsCalistir(const TJsHedefleri& AHedefler, bool AYuklendi, const QString& ACode) {
    if (!AYuklendi)
        return;
    TekGorunumdeCalistir(AHedefler.Nuvram, QStringLiteral("[OT367l-JsCalistir-nuvram] "), ACode);
    TekGorunumdeCalistir(AHedefler.Nuvras, QStringLiteral("[OT367l-JsCalistir-nuvras] "), ACode);
    TekGorunumdeCalistir(AHedefler.Nuvra, QStringLiteral("[OT367l-JsCalistir-nuvra] "), ACode);
}

// Compares whole names without regard to case, so "NUVRAS" gives Nuvras and the order of the tests
// does not matter.
TTMSFNCWebBrowser* JsKaynakHedefi(const TJsHedefleri& AHedefler, const QString& AKaynak) {
    if (AKaynak.compare(QStringLiteral("nuvras"), Qt::CaseInsensitive) == 0)
        return AHedefler.Nuvras;
    if (AKaynak.compare(QStringLiteral("nuvra"), Qt::CaseInsensitive) == 0)
        return AHedefler.Nuvra;
    // Any other name, the empty one included, falls back to Nuvram, so a mistyped source runs
    // there unnoticed.
    return AHedefler.Nuvram;
}

// Takes no loaded flag, unlike JsCalistir, so the caller decides whether the page is ready.
void JsCalistirKaynak(const TJsHedefleri& AHedefler, const QString& AKaynak, const QString& AJsCode) {
    TTMSFNCWebBrowser* hedef = JsKaynakHedefi(AHedefler, AKaynak);
    if (!hedef)
        return;
    try {
        hedef->ExecuteJavaScript(AJsCode);
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT290.8-JS] JsCalistirKaynak(") + AKaynak +
                               QStringLiteral(") hata: ") + HataMetni(&e));
    } catch (...) {
        TMatrixLogger::Warning(QStringLiteral("[OT290.8-JS] JsCalistirKaynak(") + AKaynak +
                               QStringLiteral(") hata: ") + HataMetni(nullptr));
    }
}

} // namespace nuvra
