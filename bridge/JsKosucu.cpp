#include "bridge/JsKosucu.h"

#include "app/EkosistemHostlari.h"
#include "app/uMatrixLogger.h"
#include "base/HataKorumasi.h"
#include "engines/WebBrowser.h"

#include <exception>

namespace nuvra {

namespace {

// Events for the pages reach only views that show an ecosystem page: what they carry (progress, another
// page's parameters) is none of a foreign or local page's business.
bool EkosistemSayfasiGosteriyor(TTMSFNCWebBrowser* AHedef) {
    return AHedef && EkosistemUrlsiMi(AHedef->GetURL());
}

void TekGorunumdeCalistir(TTMSFNCWebBrowser* AHedef, const QString& AEtiket, const QString& ACode) {
    if (!EkosistemSayfasiGosteriyor(AHedef))
        return;
    Korumali([&] { AHedef->ExecuteJavaScript(ACode); },
             [&](const QString& AHata) { TMatrixLogger::Error(AEtiket + AHata); });
}

} // namespace

void JsCalistir(const TJsHedefleri& AHedefler, bool AYuklendi, const QString& ACode) {
    if (!AYuklendi)
        return;
    TekGorunumdeCalistir(AHedefler.Nuvram, QStringLiteral("[OT367l-JsCalistir-nuvram] "), ACode);
    TekGorunumdeCalistir(AHedefler.Nuvras, QStringLiteral("[OT367l-JsCalistir-nuvras] "), ACode);
    TekGorunumdeCalistir(AHedefler.Nuvra, QStringLiteral("[OT367l-JsCalistir-nuvra] "), ACode);
}

// Can return null, since the chosen field may be unset; callers must test the result. An unknown
// or empty source falls through to Nuvram.
TTMSFNCWebBrowser* JsKaynakHedefi(const TJsHedefleri& AHedefler, const QString& AKaynak) {
    if (AKaynak.compare(QStringLiteral("nuvras"), Qt::CaseInsensitive) == 0)
        return AHedefler.Nuvras;
    if (AKaynak.compare(QStringLiteral("nuvra"), Qt::CaseInsensitive) == 0)
        return AHedefler.Nuvra;
    return AHedefler.Nuvram;
}

void JsCalistirKaynak(const TJsHedefleri& AHedefler, const QString& AKaynak, const QString& AJsCode) {
    TTMSFNCWebBrowser* hedef = JsKaynakHedefi(AHedefler, AKaynak);
    if (!EkosistemSayfasiGosteriyor(hedef))
        return;
    Korumali([&] { hedef->ExecuteJavaScript(AJsCode); },
             [&](const QString& AHata) {
                 TMatrixLogger::Warning(QStringLiteral("[OT290.8-JS] JsCalistirKaynak(") + AKaynak +
                                        QStringLiteral(") hata: ") + AHata);
             });
}

} // namespace nuvra
