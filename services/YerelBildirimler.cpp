/*
 * Shows a system notification for a new chat message and opens the room when it is clicked.
 * MesajBildirimiGoster reads the page's parameters, stops if the user already has the conversation
 * in front of them, gives the room a notification name and hands the texts to the centre; if the
 * centre shows nothing, a toast carries the message. A click travels back through Tiklandi, which
 * queues to the main thread, turns the name into a room and calls OdayaGit. Both directions share
 * the room list in FOdalar.
 */
#include "services/YerelBildirimler.h"

#include "app/uMatrixLogger.h"
#include "platform/Zaman.h"
#include "services/uNuvraToast.h"

#include <exception>

namespace nuvra {

namespace {

const QString kEtiket = QStringLiteral("[OT942-BILDIRIM] ");
const QString kYerel = QStringLiteral("yerel");

} // namespace

TYerelBildirimler::TYerelBildirimler(IYerelBildirimPenceresi& APencere, TMerkezYapici AMerkezYapici)
    : FPencere(APencere), FMerkezYapici(std::move(AMerkezYapici)) {}

TYerelBildirimler::~TYerelBildirimler() {
    *FCanli = false;
}

// Missing handlers are filled in on each call, not only on creation, so a centre passed to
// MerkezAyarla gets them too; handlers it already has are kept.
platform::IBildirimMerkezi& TYerelBildirimler::Merkez() {
    if (!FMerkez)
        FMerkez = FMerkezYapici ? FMerkezYapici() : platform::BildirimMerkeziOlustur();
    if (!FMerkez->OnYerelBildirimAlindi)
        FMerkez->OnYerelBildirimAlindi = [this](const QString& AAd) { Tiklandi(AAd); };
    // A notification the server turned out not to be there for is told in the window, once.
    if (!FMerkez->OnGosterilemedi)
        FMerkez->OnGosterilemedi = [](const platform::TYerelBildirim& ABildirim) {
            ToastInfo(ABildirim.Baslik + QStringLiteral(": ") + ABildirim.Metin);
        };
    return *FMerkez;
}

void TYerelBildirimler::MerkezAyarla(std::unique_ptr<platform::IBildirimMerkezi> AMerkez) {
    FMerkez = std::move(AMerkez);
}

TYerelBildirimSonucu TYerelBildirimler::MesajBildirimiGoster(const QString& AParamJson) {
    const std::optional<TYerelBildirimIstegi> istek = YerelBildirimIstegiOku(AParamJson);
    if (!istek || istek->Oda.isEmpty())
        return TYerelBildirimSonucu::Olmadi;
    // Aktif only says that the page has the room open; that page may be behind another tab or
    // window, so both are checked as well.
    if (istek->Aktif && FPencere.AktifTab() == 1 && FPencere.YerelBildirimPencereOnde())
        return TYerelBildirimSonucu::Atlandi;

    platform::IBildirimMerkezi& merkez = Merkez();
    if (!FOdalar)
        FOdalar = std::make_unique<TYerelBildirimOdalari>();
    platform::TYerelBildirim bildirim;
    // The room is named before Sun so that a click can be resolved; it stays listed even when Sun
    // fails.
    bildirim.Ad = FOdalar->AdVer(istek->Oda);
    bildirim.Baslik = YerelBildirimKes(istek->Baslik, kYerelBildirimBaslikSiniri);
    bildirim.Metin = YerelBildirimKes(istek->Metin, kYerelBildirimMetinSiniri);
    bildirim.Ses = false;
    if (!merkez.Sun(bildirim)) {
        // No notification service: the message is told in the window instead.
        ToastInfo(bildirim.Baslik + QStringLiteral(": ") + bildirim.Metin);
        return TYerelBildirimSonucu::Olmadi;
    }
    TMatrixLogger::Info(kEtiket + QStringLiteral("gosterildi ad=") + bildirim.Ad + QStringLiteral(" oda=") +
                        FPencere.BildirimLogMetni(istek->Oda, 40));
    return TYerelBildirimSonucu::Gosterildi;
}

void TYerelBildirimler::Tiklandi(const QString& AAd) {
    if (AAd.isEmpty())
        return;
    // The queued job holds its own share of the flag and tests it before touching this, which may
    // be gone by then.
    platform::Zaman().AnaKuyruk([this, canli = FCanli, AAd] {
        if (!*canli)
            return;
        if (const std::optional<QString> oda = FOdalar ? FOdalar->OdaBul(AAd) : std::nullopt)
            OdayaGit(*oda, kYerel);
        else if (AAd.startsWith(QLatin1String("sunucu_izle_")))
            FPencere.BildirimIcinOneGetir(); // the server monitor's notices show the window
    });
}

// Failures end in the log here, so none escapes into the queued job that calls this.
void TYerelBildirimler::OdayaGit(const QString& AOda, const QString& AKaynak) {
    try {
        TMatrixLogger::Info(kEtiket + QStringLiteral("tiklandi (") + AKaynak + QStringLiteral(") oda=") +
                            FPencere.BildirimLogMetni(AOda, 40));
        if (FPencere.AktifTab() != 1)
            FPencere.TabGec(1);
        FPencere.BildirimIcinOneGetir();
        FPencere.BildirimOdasiniAc(AOda, AKaynak);
    } catch (const std::exception& e) {
        TMatrixLogger::Error(kEtiket + QStringLiteral("odaya git hata: ") + QString::fromUtf8(e.what()));
    } catch (...) {
        TMatrixLogger::Error(kEtiket + QStringLiteral("odaya git hata: bilinmeyen hata"));
    }
}

} // namespace nuvra
