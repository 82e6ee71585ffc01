// The main window on the desktop: running on in the background after its window is closed, starting at
// login, and the tray menu that holds both.

#include "app/uMatrixLogger.h"
#include "services/uNuvraToast.h"
#include "shell/OturumAcilisi.h"
#include "shell/u_nuvra_webform.h"

#include <QAction>
#include <QCoreApplication>

namespace nuvra {

namespace {
constexpr int kKapatmaIpucuMs = 3500;
}

void Tf_nuvra_webform::MasaustuMenusunuKur() {
    FOkunmamis->EylemEkle(QStringLiteral("Sağ kenara yerleştir"), [this] {
        PencereyiOneGetir();
        SagKenaraYerlestir();
    });
    FOkunmamis->SecimEkle(QStringLiteral("Pencere kapatılınca arka planda çalış"),
                          FKabukAyarlari.ArkaPlandaCalis(), [this](bool AAcik) { ArkaPlanAyarla(AAcik); });
    FOkunmamis->SecimEkle(QStringLiteral("Oturum açılışında başlat"), FKabukAyarlari.OturumAcilisindaBasla(),
                          [this](bool AAcik) { OturumAcilisiDegistir(AAcik); });
}

bool Tf_nuvra_webform::GizliBaslamali(const QStringList& AArgumanlar) {
    if (!AArgumanlar.contains(QString::fromLatin1(kGizliBaslatmaAnahtari)))
        return false;
    if (!FKabukAyarlari.ArkaPlandaCalis()) {
        TMatrixLogger::Info(
            QStringLiteral("[OT135-WEBFORM] --gizli: arka plan ayari kapali, pencere gosteriliyor"));
        return false;
    }
    TMatrixLogger::Info(QStringLiteral("[OT135-WEBFORM] --gizli: arka planda basladi, pencere gizli"));
    return true;
}

void Tf_nuvra_webform::ArkaPlanAyarla(bool AAcik) {
    if (!FKabukAyarlari.ArkaPlandaCalisYaz(AAcik)) {
        ToastError(QStringLiteral("Ayar kaydedilemedi"));
        return;
    }
    TMatrixLogger::Info(QStringLiteral("[OT135-WEBFORM] arka planda calis: ") +
                        (AAcik ? QStringLiteral("ACIK") : QStringLiteral("KAPALI")));
    // A start at login follows it: hidden only while closing keeps the program running.
    if (FKabukAyarlari.OturumAcilisindaBasla())
        OturumAcilisiDegistir(true);
}

void Tf_nuvra_webform::OturumAcilisiDegistir(bool AAcik) {
    QString hata;
    if (!OturumAcilisiAyarla(AAcik, AAcik && FKabukAyarlari.ArkaPlandaCalis(), &hata)) {
        TMatrixLogger::Error(QStringLiteral("[OT135-WEBFORM] oturum acilisi girdisi yazilamadi: ") + hata);
        ToastError(QStringLiteral("Oturum açılışında başlatma ayarlanamadı"));
        return;
    }
    FKabukAyarlari.OturumAcilisindaBaslaYaz(AAcik);
    TMatrixLogger::Info(QStringLiteral("[OT135-WEBFORM] oturum acilisi: ") +
                        (AAcik ? QStringLiteral("YAZILDI ") : QStringLiteral("SILINDI ")) +
                        OturumAcilisiYolu());
}

bool Tf_nuvra_webform::KapatmaKabulEdilsinMi() {
    // Without a tray the window could not be had back: closing ends the program.
    if (FCikiliyor || !FOkunmamis || !FOkunmamis->TepsiGorunur())
        return true;
    if (FKabukAyarlari.ArkaPlandaCalis()) {
        hide();
        TMatrixLogger::Info(
            QStringLiteral("[OT135-WEBFORM] pencere kapatildi -> arka planda calisiyor (tepsi)"));
        return false;
    }
    if (FKabukAyarlari.KapatmaIpucuGosterildi())
        return true;
    // Once: where the setting is, in a toast the user can read before the program ends.
    FKabukAyarlari.KapatmaIpucuGosterildiYaz();
    TMatrixLogger::Info(QStringLiteral("[OT135-WEBFORM] ilk kapatma: arka plan ayarinin yeri soyleniyor"));
    ToastInfo(QStringLiteral("Nuvra kapanıyor. Arka planda çalışması için: tepsi menüsünde "
                             "“Pencere kapatılınca arka planda çalış”."));
    platform::Zaman().Gecikmeli(kKapatmaIpucuMs, [this, canli = FCanli] {
        if (*canli)
            ProgramdanCik();
    });
    return false;
}

} // namespace nuvra
