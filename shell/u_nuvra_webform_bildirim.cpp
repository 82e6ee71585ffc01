// The main window's side of the local notifications (services/YerelBildirimler.h): the command's reply, and
// what the notifications need of the window; messaging links, which reach the page by the same road.

#include "app/EkosistemHostlari.h"
#include "app/uMatrixLogger.h"
#include "base/JsKacis.h"
#include "bridge/KopruCevaplari.h"
#include "bridge/KopruLogGizleme.h"
#include "services/uNuvraToast.h"
#include "shell/MesajBaglantisi.h"
#include "shell/u_nuvra_webform.h"

#include <QApplication>

namespace nuvra {

// Answers local notification requests and handles the window's part in them. A request's JSON goes
// to FBildirimler, and its outcome comes back as the bridge reply. The other methods tell whether
// the window is in front, bring it forward, and pass a room to the messaging page by script.
// FBildirimler is used unchecked, so it has to exist before the first request.
platform::IBildirimMerkezi& Tf_nuvra_webform::NotifMerkez() {
    return FBildirimler->Merkez();
}

QString Tf_nuvra_webform::YerelMesajBildirimiGoster(const QString& AParamJson) {
    const TYerelBildirimSonucu sonuc = FBildirimler->MesajBildirimiGoster(AParamJson);
    // A new message while the window is not in front: the window asks for attention (urgency hint).
    if (sonuc == TYerelBildirimSonucu::Gosterildi && !YerelBildirimPencereOnde()) {
        QApplication::alert(this);
        TMatrixLogger::Info(QStringLiteral("[OT942-DIKKAT] pencere dikkat istedi (acil ipucu)"));
    }
    switch (sonuc) {
    case TYerelBildirimSonucu::Gosterildi:
        return KopruCevap::Tamam;
    case TYerelBildirimSonucu::Atlandi:
        return QStringLiteral("{\"ok\":true,\"atlandi\":true}");
    case TYerelBildirimSonucu::Olmadi:
        break;
    }
    return KopruCevap::Olmadi;
}

bool Tf_nuvra_webform::YerelBildirimPencereOnde() const {
    // activeWindow() is null while no window of the application has focus. A separate dialog in
    // front also gives false, because its window() is the dialog itself.
    const QWidget* on = QApplication::activeWindow();
    return on && on->window() == this && !isMinimized();
}

void Tf_nuvra_webform::BildirimIcinOneGetir() {
    // Raising and activating do not restore a minimized window, so this comes first.
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void Tf_nuvra_webform::BildirimOdasiniAc(const QString& AOda, const QString& AKaynak) {
    // A page that has not defined the function ignores the call, and the room is not kept for
    // later. No quotes are added here, so JsonMetinAscii has to return complete script literals.
    if (wb_nuvram)
        wb_nuvram->ExecuteJavaScript(
            QStringLiteral("try{ if(typeof window.qzBildirimOdaAc==='function') window.qzBildirimOdaAc(") +
            JsonMetinAscii(AOda) + QStringLiteral(",") + JsonMetinAscii(AKaynak) +
            QStringLiteral("); }catch(e){}"));
}

bool Tf_nuvra_webform::BildirimSun(const platform::TYerelBildirim& ABildirim) {
    if (NotifMerkez().Sun(ABildirim))
        return true;
    ToastWarning(ABildirim.Baslik + QStringLiteral(" — ") + ABildirim.Metin);
    return false;
}

void Tf_nuvra_webform::BaglantilariAc(const QStringList& AArgumanlar) {
    for (const QString& link : BaglantiArgumanlari(AArgumanlar)) {
        const TMesajBaglantisi b = MesajBaglantisiCoz(link);
        // The link itself may carry anything: the log names only why it was refused, or the room.
        if (!b.Gecerli) {
            TMatrixLogger::Warning(QStringLiteral("[OT942-BAGLANTI] baglanti reddedildi (") + b.Neden +
                                   QStringLiteral(")"));
            continue;
        }
        TMatrixLogger::Info(QStringLiteral("[OT942-BAGLANTI] oda baglantisi: ") + b.Oda.left(80));
        FBekleyenOda = b.Oda;
        BekleyenBaglantiyiVer(FSekmeler[1].SonUrl);
    }
}

void Tf_nuvra_webform::BekleyenBaglantiyiVer(const QString& AUrl) {
    if (FBekleyenOda.isEmpty() || !EkosistemUrlsiMi(AUrl) || !AUrl.startsWith(QLatin1String("https://")))
        return;
    const QString oda = std::exchange(FBekleyenOda, QString());
    if (FAktifTab != 1)
        TabGec(1);
    BildirimOdasiniAc(oda, QStringLiteral("baglanti"));
    TMatrixLogger::Info(QStringLiteral("[OT942-BAGLANTI] mesaj sayfasina verildi: ") + oda.left(80));
}

QString Tf_nuvra_webform::BildirimLogMetni(const QString& AMetin, qsizetype AEnFazla) const {
    return KopruLogMetni(AMetin, AEnFazla);
}

} // namespace nuvra
