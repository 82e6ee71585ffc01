/*
 * Reads, writes and deletes keys in one section of an INI file under the user's application data.
 * Nothing is cached between calls: each one opens the file anew and so sees the last save.
 * PrefsYaz and PrefsSil are one-entry forms of PrefsGuncelle, which loads the file, applies its
 * list in memory and saves at most once. File trouble comes back as false, an empty text or 0.
 */
#include "session/Prefs.h"

#include "app/uIniHelper.h"
#include "app/uMatrixLogger.h"
#include "base/HataKorumasi.h"
#include "base/Utf8.h"
#include "platform/DosyaYazici.h"
#include "platform/Klasorler.h"

#include <QDir>
#include <QStringList>

#include <exception>

namespace nuvra {

namespace {

QString Bolum() {
    return QString::fromLatin1(kPrefsBolumu);
}

// Callers pass key names and never values, since a value may be a sign-in token.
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

// The sign-in is the user's alone: the file is written 0600 whatever mode it had.
bool Kaydet(const char* AIslem, const QString& AAnahtar, const QString& AYol, const TIniDosyasi& AIni) {
    QString hata;
    if (!AIni.Kaydet(AYol, &hata, platform::TDosyaIzni::YalnizSahip)) {
        HataYaz(AIslem, AAnahtar, hata + QStringLiteral(" (eski dosya korundu)"));
        return false;
    }
    return true;
}

} // namespace

QString PrefsYolu() {
    const QString kok = platform::DolasanUygulamaVerisi();
    const QString klasor = kok + QStringLiteral("/Nuvra");
    // mkpath also succeeds when the folder already exists, so asking on each call is harmless. If
    // it cannot be created, the file sits directly in the root folder instead.
    if (QDir().mkpath(klasor))
        return klasor + QStringLiteral("/nuvram_prefs.ini");
    return kok + QStringLiteral("/nuvram_prefs.ini");
}

bool PrefsYaz(const QString& AAnahtar, const QString& ADeger) {
    return PrefsGuncelle({{AAnahtar, ADeger}});
}

QString PrefsOku(const QString& AAnahtar) {
    try {
        const TIniDosyasi ini = TIniDosyasi::Oku(PrefsYolu());
        if (ini.Durum() == TIniDosyasi::TDurum::Okunamadi) {
            HataYaz("oku", AAnahtar, ini.Hata());
            // The caller cannot tell this from an empty value; only the log shows that reading
            // failed.
            return {};
        }
        return ini.Deger(Bolum(), AAnahtar);
    } catch (const std::exception& e) {
        HataYaz("oku", AAnahtar, HataMetni(e));
    } catch (...) {
        HataYaz("oku", AAnahtar, QStringLiteral("bilinmeyen hata"));
    }
    return {};
}

bool PrefsSil(const QString& AAnahtar) {
    return PrefsGuncelle({{AAnahtar, std::nullopt}});
}

bool PrefsGuncelle(const std::vector<TPrefsDegisikligi>& ADegisiklikler) {
    QStringList adlar;
    // Stays true only while each entry is a delete: a list with one delete and one write is logged
    // as "yaz".
    bool silme = true;
    for (const TPrefsDegisikligi& d : ADegisiklikler) {
        adlar << d.first;
        silme = silme && !d.second;
    }
    const char* islem = silme ? "sil" : "yaz";
    const QString anahtarlar = adlar.join(QLatin1Char(','));
    try {
        const QString yol = PrefsYolu();
        TIniDosyasi ini;
        if (!DegisiklikIcinOku(islem, anahtarlar, yol, ini))
            return false;
        bool degisti = false;
        for (const auto& [anahtar, deger] : ADegisiklikler) {
            if (!deger) {
                // Sil has to stand on the left: with degisti first, the short circuit would skip
                // every delete after the first change.
                degisti = ini.Sil(Bolum(), anahtar) || degisti;
                continue;
            }
            // An equal value is no change and causes no save. Var is asked too, so that writing an
            // empty text to an absent key still creates it.
            if (ini.Var(Bolum(), anahtar) && ini.Deger(Bolum(), anahtar) == *deger)
                continue;
            if (!ini.Yaz(Bolum(), anahtar, *deger)) {
                HataYaz(islem, anahtar, QStringLiteral("gecersiz anahtar veya deger"));
                // Leaving before Kaydet discards the entries already applied, as they exist only
                // in ini; the file keeps its old content.
                return false;
            }
            degisti = true;
        }
        // With nothing changed the result is true without a write, so deleting an absent key
        // counts as success.
        return !degisti || Kaydet(islem, anahtarlar, yol, ini);
    } catch (const std::exception& e) {
        HataYaz(islem, anahtarlar, HataMetni(e));
    } catch (...) {
        HataYaz(islem, anahtarlar, QStringLiteral("bilinmeyen hata"));
    }
    return false;
}

int PrefsBozukSatirSayisi() {
    try {
        return TIniDosyasi::Oku(PrefsYolu()).BozukSatirSayisi();
    } catch (...) {
        // The count serves only as a diagnostic, so a failure here reads as no damaged lines
        // instead of disturbing the start.
        return 0;
    }
}

} // namespace nuvra
