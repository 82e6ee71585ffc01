#include "session/Prefs.h"

#include "app/uIniHelper.h"
#include "app/uMatrixLogger.h"
#include "app/Utf8.h"
#include "platform/Klasorler.h"

#include <QDir>
#include <QFile>

#include <exception>

namespace nuvra {

namespace {

QString Bolum() {
    return QString::fromLatin1(kPrefsBolumu);
}

void HataYaz(const char* AIslem, const QString& AAnahtar, const QString& AMesaj) {
    TMatrixLogger::Error(QStringLiteral("[OT647-PREFS] ") + QLatin1String(AIslem) + QLatin1Char('(') +
                         AAnahtar + QStringLiteral("): ") + AMesaj);
}

// Reads the file for a change. A file that exists but cannot be read is never written over: the change
// would replace whatever it holds.
bool DegisiklikIcinOku(const char* AIslem, const QString& AAnahtar, const QString& AYol, TIniDosyasi& AIni) {
    AIni = TIniDosyasi::Oku(AYol);
    if (AIni.Durum() == TIniDosyasi::TDurum::Okunamadi) {
        HataYaz(AIslem, AAnahtar, AIni.Hata());
        return false;
    }
    return true;
}

bool Kaydet(const char* AIslem, const QString& AAnahtar, const QString& AYol, const TIniDosyasi& AIni) {
    QString hata;
    if (!AIni.Kaydet(AYol, &hata)) {
        HataYaz(AIslem, AAnahtar, hata);
        return false;
    }
    // The sign-in is the user's alone.
    QFile::setPermissions(AYol, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

} // namespace

QString PrefsYolu() {
    const QString kok = platform::DolasanUygulamaVerisi();
    const QString klasor = kok + QStringLiteral("/Nuvra");
    if (QDir().mkpath(klasor))
        return klasor + QStringLiteral("/nuvram_prefs.ini");
    return kok + QStringLiteral("/nuvram_prefs.ini");
}

void PrefsYaz(const QString& AAnahtar, const QString& ADeger) {
    try {
        const QString yol = PrefsYolu();
        TIniDosyasi ini;
        if (!DegisiklikIcinOku("yaz", AAnahtar, yol, ini))
            return;
        if (!ini.Yaz(Bolum(), AAnahtar, ADeger)) {
            HataYaz("yaz", AAnahtar, QStringLiteral("gecersiz anahtar veya deger"));
            return;
        }
        Kaydet("yaz", AAnahtar, yol, ini);
    } catch (const std::exception& e) {
        HataYaz("yaz", AAnahtar, Utf8Metin(e.what()));
    } catch (...) {
        HataYaz("yaz", AAnahtar, QStringLiteral("bilinmeyen hata"));
    }
}

QString PrefsOku(const QString& AAnahtar) {
    try {
        const TIniDosyasi ini = TIniDosyasi::Oku(PrefsYolu());
        if (ini.Durum() == TIniDosyasi::TDurum::Okunamadi) {
            HataYaz("oku", AAnahtar, ini.Hata());
            return {};
        }
        return ini.Deger(Bolum(), AAnahtar);
    } catch (const std::exception& e) {
        HataYaz("oku", AAnahtar, Utf8Metin(e.what()));
    } catch (...) {
        HataYaz("oku", AAnahtar, QStringLiteral("bilinmeyen hata"));
    }
    return {};
}

void PrefsSil(const QString& AAnahtar) {
    try {
        const QString yol = PrefsYolu();
        TIniDosyasi ini;
        if (!DegisiklikIcinOku("sil", AAnahtar, yol, ini))
            return;
        if (ini.Sil(Bolum(), AAnahtar))
            Kaydet("sil", AAnahtar, yol, ini);
    } catch (const std::exception& e) {
        HataYaz("sil", AAnahtar, Utf8Metin(e.what()));
    } catch (...) {
        HataYaz("sil", AAnahtar, QStringLiteral("bilinmeyen hata"));
    }
}

int PrefsBozukSatirSayisi() {
    try {
        return TIniDosyasi::Oku(PrefsYolu()).BozukSatirSayisi();
    } catch (...) {
        return 0;
    }
}

} // namespace nuvra
