#pragma once
// The texts and page scripts of the update prompts: what the user reads for each outcome of a check, the
// dialog texts, the toasts of the download statuses, and the scripts that keep the pages' own update
// widgets in step. Pure functions without widgets; the language system gives the texts it owns.

#include "services/uNuvraToast.h"

#include <QString>

#include <optional>

namespace nuvra {

// The outcomes of a manual check that end in a message (an available update has its own road).
enum class TKontrolSonucu { ZatenSuruyor, Ulasilamadi, HttpHatasi, Islenemedi, Istisna, Guncel };

struct TSonucGorunumu {
    std::optional<TToastType> Toast; // none: no toast
    QString ToastMetni;
    bool Guncel = false; // the card's "up to date" colour
    QString KartMetni;
};

// AAyrinti: the HTTP status for HttpHatasi, the message for Istisna, the version for Guncel.
TSonucGorunumu KontrolSonucuGorunumu(TKontrolSonucu ASonuc, const QString& AAyrinti = {});

// A found update, as the check hands it over.
struct TGuncellemeTeklifi {
    QString Url;
    QString YeniSurum;
    QString MevcutSurum;
    QString Notlar;
    bool IsCritical = false;
    bool IsForced = false;
};

struct TToastIstegi {
    TToastType Tur = TToastType::ttInfo;
    QString Metin;
};

// The toast of a found update: critical, else forced (warnings), else available (info).
TToastIstegi TeklifToastu(const TGuncellemeTeklifi& ATeklif);
QString ZorunluDiyalogMetni(const TGuncellemeTeklifi& ATeklif);
QString SecmeliDiyalogMetni(const TGuncellemeTeklifi& ATeklif);
// The info toast after the optional dialog was declined.
TToastIstegi ErtelemeToastu();

// The download statuses that show a toast (numbered as the updater numbers its statuses).
enum class TIndirmeDurumu { Indiriliyor, Indirildi, Kuruluyor, Kuruldu, Hata };
TToastIstegi DurumToastu(TIndirmeDurumu ADurum, const QString& AYeniSurum);

// "%s" of a language text filled with a version.
QString SurumluMetin(const QString& AAnahtar, const QString& ASurum);

// Page scripts.
// After an up-to-date result: the pages' update overlay goes, the version is stored and shown.
QString GuncelSurumBetigi(const QString& ASurum);
// Progress for every page's own widget (all views).
QString ApkProgressBetigi(int AYuzde, const QString& ADurum);
// After an error: the pages' progress overlay goes.
QString HataOverlayBetigi();
// The home page's own update modal (its arguments single-quoted, one line each).
QString WebModalBetigi(const QString& AUrl, const QString& AYeniSurum, const QString& AMevcutSurum);
// The home page's own update check, asked from the native menu.
QString MenuWebKontrolBetigi();

} // namespace nuvra
