#include "bridge/CevapAdresi.h"

#include "app/EkosistemHostlari.h"
#include "app/uMatrixLogger.h"
#include "bridge/KopruCevaplari.h"
#include "bridge/KopruGuvenligi.h"
#include "bridge/KopruLogGizleme.h"
#include "engines/WebBrowser.h"

namespace nuvra {

TCevapAdresi TCevapAdresi::Simdiki(TTMSFNCWebBrowser* AWb) {
    return AWb ? TCevapAdresi{AWb, AWb->BelgeNo()} : TCevapAdresi{};
}

bool CevapGonder(const TCevapAdresi& AAdres, const QString& ACbId, const QString& AJson, bool AGizli) {
    if (ACbId.isEmpty() || AJson.isEmpty()) {
        TMatrixLogger::Warning(QStringLiteral("[OT156-CB] JSCevapGonder atlandi - cb_id veya json bos"));
        return false;
    }
    TTMSFNCWebBrowser* wb = AAdres.Gorunum.data();
    const QString ad = wb ? wb->objectName() : QStringLiteral("(yok)");
    const auto reddet = [&](const QString& ANeden, const QString& AKaynak) {
        TMatrixLogger::Warning(
            QStringLiteral("[OT156-CB] ") + (AGizli ? QStringLiteral("gizli ") : QString()) +
            QStringLiteral("cevap gonderilmedi (") + ANeden + QStringLiteral("): cb=") +
            KopruLogMetni(ACbId) + QStringLiteral(" kaynak=") + AKaynak + QStringLiteral(" gorunum=") + ad);
        return false;
    };
    if (!wb || wb->BelgeNo() != AAdres.Belge)
        return reddet(QStringLiteral("gonderen belge artik gosterilmiyor"), QStringLiteral("-"));
    const QString belge = wb->GetURL();
    const TKopruKaynagi kaynak = KopruKaynagiDegerlendir(
        belge, [wb](const QString& AVeriUrl) { return wb->KendiBelgesiMi(AVeriUrl); });
    if (!kaynak.Kabul || (AGizli && !GizliBilgiAlabilir(belge)))
        return reddet(AGizli ? QStringLiteral("gorunum ekosistem sayfasi gostermiyor")
                             : QStringLiteral("gorunum komut kabul edilen bir sayfa gostermiyor"),
                      KopruLogMetni(kaynak.Koken));
    // The page checks its origin once more when the script runs: a document committed in between (its
    // navigation not yet told to the view) is not the one that asked.
    const TWebAdresi adres = WebAdresiOku(belge);
    const QString koken = adres.Web() ? adres.Koken() : QStringLiteral("null");
    if (!wb->ExecuteJavaScriptBelgede(AAdres.Belge, BelgeyeKopruCevapBetigi(koken, ACbId, AJson)))
        return reddet(QStringLiteral("gorunum betik calistirmiyor"), KopruLogMetni(kaynak.Koken));
    TMatrixLogger::Info(QStringLiteral("[OT156-CB] JSCevapGonder cb=") + KopruLogMetni(ACbId) +
                        QStringLiteral(" json_len=") + QString::number(AJson.length()) +
                        QStringLiteral(" (yalniz ") + ad + QLatin1Char(')'));
    return true;
}

TCevapYolu CevapYolu(const TCevapAdresi& AAdres, bool AGizli) {
    return [AAdres, AGizli](const QString& ACbId, const QString& AJson) {
        CevapGonder(AAdres, ACbId, AJson, AGizli);
    };
}

} // namespace nuvra
