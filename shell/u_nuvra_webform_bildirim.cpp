// The main window's local notifications: a system notification for a new message unless the user is already
// looking at that conversation, one notification name per chat room, and a click that brings the window
// forward on the messaging tab with the room open.

#include "app/uMatrixLogger.h"
#include "base/JsKacis.h"
#include "bridge/KopruCevaplari.h"
#include "bridge/KopruLogGizleme.h"
#include "shell/FormKorumasi.h"
#include "shell/u_nuvra_webform.h"

#include <QApplication>

#include <exception>

namespace nuvra {

namespace {

const QString kEtiket = QStringLiteral("[OT942-BILDIRIM] ");
const QString kAtlandi = QStringLiteral("{\"ok\":true,\"atlandi\":true}");
const QString kYerel = QStringLiteral("yerel");

} // namespace

platform::IBildirimMerkezi& Tf_nuvra_webform::NotifMerkez() {
    if (!FNotifMerkez)
        FNotifMerkez = platform::BildirimMerkeziOlustur();
    if (!FNotifMerkez->OnYerelBildirimAlindi)
        FNotifMerkez->OnYerelBildirimAlindi = [this](const QString& AAd) { YerelBildirimTiklandi(AAd); };
    return *FNotifMerkez;
}

bool Tf_nuvra_webform::YerelBildirimPencereOnde() const {
    const QWidget* on = QApplication::activeWindow();
    return on && on->window() == this && !isMinimized();
}

QString Tf_nuvra_webform::YerelMesajBildirimiGoster(const QString& AParamJson) {
    const std::optional<TYerelBildirimIstegi> istek = YerelBildirimIstegiOku(AParamJson);
    if (!istek || istek->Oda.isEmpty())
        return KopruCevap::Olmadi;
    // The user is looking at this conversation right now.
    if (istek->Aktif && FAktifTab == 1 && YerelBildirimPencereOnde())
        return kAtlandi;

    platform::IBildirimMerkezi& merkez = NotifMerkez();
    if (!FYerelBildirimOdalar)
        FYerelBildirimOdalar = std::make_unique<TYerelBildirimOdalari>();
    platform::TYerelBildirim bildirim;
    bildirim.Ad = FYerelBildirimOdalar->AdVer(istek->Oda);
    bildirim.Baslik = YerelBildirimKes(istek->Baslik, kYerelBildirimBaslikSiniri);
    bildirim.Metin = YerelBildirimKes(istek->Metin, kYerelBildirimMetinSiniri);
    bildirim.Ses = false;
    if (!merkez.Sun(bildirim))
        return KopruCevap::Olmadi;
    TMatrixLogger::Info(kEtiket + QStringLiteral("gosterildi ad=") + bildirim.Ad + QStringLiteral(" oda=") +
                        KopruLogMetni(istek->Oda, 40));
    return KopruCevap::Tamam;
}

void Tf_nuvra_webform::YerelBildirimTiklandi(const QString& AAd) {
    if (AAd.isEmpty())
        return;
    platform::Zaman().AnaKuyruk([this, canli = FCanli, AAd] {
        if (!*canli || !FYerelBildirimOdalar)
            return;
        // Names of other notifications (the server monitor's) are not rooms.
        if (const std::optional<QString> oda = FYerelBildirimOdalar->OdaBul(AAd))
            BildirimdenOdayaGit(*oda, kYerel);
    });
}

void Tf_nuvra_webform::BildirimdenOdayaGit(const QString& AOda, const QString& AKaynak) {
    try {
        TMatrixLogger::Info(kEtiket + QStringLiteral("tiklandi (") + AKaynak + QStringLiteral(") oda=") +
                            KopruLogMetni(AOda, 40));
        if (FAktifTab != 1)
            TabGec(1);
        if (isMinimized())
            showNormal();
        raise();
        activateWindow();
        if (wb_nuvram)
            wb_nuvram->ExecuteJavaScript(
                QStringLiteral(
                    "try{ if(typeof window.qzBildirimOdaAc==='function') window.qzBildirimOdaAc(") +
                JsonMetinAscii(AOda) + QStringLiteral(",") + JsonMetinAscii(AKaynak) +
                QStringLiteral("); }catch(e){}"));
    } catch (const std::exception& e) {
        TMatrixLogger::Error(kEtiket + QStringLiteral("odaya git hata: ") + HataMesaji(e));
    } catch (...) {
        TMatrixLogger::Error(kEtiket + QStringLiteral("odaya git hata: bilinmeyen hata"));
    }
}

} // namespace nuvra
