/*
 * Steers the update prompts: it takes check results, found offers, progress and errors and passes
 * them on to the toasts, the card, the dialogs and the web pages. An offer is remembered in
 * FSonTeklif, then announced by toast, card and dialog; accepting the dialog starts the updater,
 * and the card takes the download over. From then on Ilerleme and Hata feed the card while its
 * IndirmeAktif flag is set, and the pages are told as well. Exceptions are caught and logged in
 * the entry points, so a failing prompt does not reach the caller.
 */
#include "update/GuncellemeSunumu.h"

#include "app/uMatrixLogger.h"
#include "platform/Zaman.h"

#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace nuvra {

namespace {

QString Mesaj(const std::exception& AHata) {
    return QString::fromUtf8(AHata.what());
}

} // namespace

// A kind outside the five listed shows nothing.
void ToastGoster(const TToastIstegi& AIstek) {
    switch (AIstek.Tur) {
    case TToastType::ttLoading:
        ToastLoading(AIstek.Metin);
        break;
    case TToastType::ttSuccess:
        ToastSuccess(AIstek.Metin);
        break;
    case TToastType::ttError:
        ToastError(AIstek.Metin);
        break;
    case TToastType::ttInfo:
        ToastInfo(AIstek.Metin);
        break;
    case TToastType::ttWarning:
        ToastWarning(AIstek.Metin);
        break;
    }
}

TGuncellemeSunumu::TGuncellemeSunumu(TGuncellemeKarti& AKart, IGuncellemeDurumu& AGuncelleyici,
                                     IGuncellemeDiyalogu& ADiyalog, IGuncellemeSayfalari& ASayfalar)
    : FKart(AKart), FGuncelleyici(AGuncelleyici), FDiyalog(ADiyalog), FSayfalar(ASayfalar) {}

// Queued calls and dialog answers may arrive after this object is gone. They hold their own copy
// of FCanli and test it before they touch a member.
TGuncellemeSunumu::~TGuncellemeSunumu() {
    *FCanli = false;
}

// When the home page has its own update page the check is left to that page and AKontrolBaslat is
// not called. Otherwise the card shows the spinner and AKontrolBaslat starts the check.
void TGuncellemeSunumu::MenudenKontrol(const std::function<bool()>& AKontrolBaslat) {
    try {
        if (FSayfalar.AnaSayfaGuncellemeSayfasi()) {
            FSayfalar.NativeMenuKapat();
            FSayfalar.TabGec(0);
            FSayfalar.AnaSayfadaCalistir(MenuWebKontrolBetigi());
            TMatrixLogger::Info(
                u"[OT508b-GUNCELLE] menu Nuvra Guncelle -> WEB kontrol (nuvraWebGuncellemeKontrol)"_s);
            return;
        }
        FSayfalar.NativeMenuKapat();
        // The spinner comes up before the check starts, so a result that arrives at once is not
        // covered by it. An empty function or a false answer ends the check mode with a message.
        KontrolBasladi();
        if (!AKontrolBaslat || !AKontrolBaslat())
            FKart.KontrolBitti(false, u"Güncelleme kontrolü başlatılamadı. Lütfen tekrar deneyin."_s);
    } catch (const std::exception& e) {
        TMatrixLogger::Error(u"[OT508b-MENU] guncelle hata: "_s + Mesaj(e));
        // Also ends the spinner, so the user is not left waiting for the watchdog.
        FKart.KontrolBitti(false, u"Güncelleme kontrol edilemedi: "_s + Mesaj(e));
    }
}

void TGuncellemeSunumu::KontrolBasladi() {
    try {
        FKart.KontrolBasladi();
    } catch (const std::exception& e) {
        TMatrixLogger::Error(u"[OT501-GUNCELLE] KontrolBasladi hata: "_s + Mesaj(e));
    }
}

void TGuncellemeSunumu::KontrolSonucu(TKontrolSonucu ASonuc, const QString& AAyrinti) {
    try {
        const TSonucGorunumu g = KontrolSonucuGorunumu(ASonuc, AAyrinti);
        if (g.Toast)
            ToastGoster({*g.Toast, g.ToastMetni});
        FKart.KontrolBitti(g.Guncel, g.KartMetni);
        // AAyrinti is a version for this outcome only; for the others it is a status or a message
        // and must not reach the pages as a version.
        if (ASonuc == TKontrolSonucu::Guncel)
            GuncelSurum(AAyrinti);
    } catch (const std::exception& e) {
        TMatrixLogger::Error(u"[OT501-GUNCELLE] KontrolSonucu hata: "_s + Mesaj(e));
    }
}

void TGuncellemeSunumu::GuncelSurum(const QString& ASurum) {
    FSayfalar.JSCalistirPublic(GuncelSurumBetigi(ASurum));
}

void TGuncellemeSunumu::GuncellemeVar(const TGuncellemeTeklifi& ATeklif) {
    try {
        // Kept for KartIndirmeyiUstlenir, which may need the versions and notes long after this
        // call.
        FSonTeklif = ATeklif;
        ToastGoster(TeklifToastu(ATeklif));
        // ShowUpdateDialogSafe
        TMatrixLogger::Info(u"[AUTO-UPDATE] 📋 ShowUpdateDialogSafe called"_s);
        TMatrixLogger::Info(u"[AUTO-UPDATE] 📋 URL: "_s + ATeklif.Url + u", Ver: "_s + ATeklif.YeniSurum);
        // The card is filled later from the main queue, so the offer is copied into the call. It
        // has its own try block because the outer one is left by the time it runs.
        platform::Zaman().AnaKuyruk([this, canli = FCanli, ATeklif] {
            if (!*canli)
                return;
            try {
                GuncellemeFormuGoster(ATeklif.MevcutSurum, ATeklif.YeniSurum, ATeklif.Url, ATeklif.Notlar);
            } catch (const std::exception& e) {
                TMatrixLogger::Error(u"[OT500g] native GuncellemeFormuGoster hata: "_s + Mesaj(e));
            }
        });
        // The forced dialog has no way to decline: its callback carries no answer and goes
        // straight to the download.
        if (ATeklif.IsCritical || ATeklif.IsForced)
            ShowForcedUpdateDialog(ATeklif);
        else
            ShowOptionalUpdateDialog(ATeklif);
    } catch (const std::exception& e) {
        TMatrixLogger::Error(u"[AUTO-UPDATE] ShowUpdateDialogSafe hata: "_s + Mesaj(e));
    }
}

void TGuncellemeSunumu::ShowForcedUpdateDialog(const TGuncellemeTeklifi& ATeklif) {
    // The URL is copied because the answer can come after ATeklif is gone.
    FDiyalog.Uyari(ZorunluDiyalogMetni(ATeklif), [this, canli = FCanli, url = ATeklif.Url] {
        if (!*canli)
            return;
        TMatrixLogger::Info(u"[AUTO-UPDATE] 🔥 Forced update dialog accepted"_s);
        TMatrixLogger::Info(u"[AUTO-UPDATE] 📥 Downloading from: "_s + url);
        IndirmeyiBaslat(url);
    });
}

void TGuncellemeSunumu::ShowOptionalUpdateDialog(const TGuncellemeTeklifi& ATeklif) {
    FDiyalog.Onay(SecmeliDiyalogMetni(ATeklif), [this, canli = FCanli, url = ATeklif.Url](bool AEvet) {
        if (!*canli)
            return;
        if (AEvet) {
            TMatrixLogger::Info(u"[AUTO-UPDATE] ✅ User accepted update"_s);
            IndirmeyiBaslat(url);
        } else {
            TMatrixLogger::Info(u"[AUTO-UPDATE] ⏳ User postponed update"_s);
            ToastGoster(ErtelemeToastu());
        }
    });
}

void TGuncellemeSunumu::IndirmeyiBaslat(const QString& AUrl) {
    try {
        // The card takes over only when the updater reports a start; on false it stays as it is.
        if (FGuncelleyici.DownloadAndInstall(AUrl))
            KartIndirmeyiUstlenir(u"İndirme başlatılıyor..."_s);
    } catch (const std::exception& e) {
        TMatrixLogger::Error(u"[AUTO-UPDATE] DownloadAndInstall hata: "_s + Mesaj(e));
    }
}

void TGuncellemeSunumu::KartIndirmeyiUstlenir(const QString& ADurum) {
    // A second call during the same download would otherwise set the bar back to 0.
    if (FKart.IndirmeAktif())
        return;
    // Whichever road started the download (the card, a dialog, the home page's own widgets), the card shows
    // it: in update mode, with the versions of the offer when one came.
    if (!FKart.Goruluyor() || FKart.KontrolModunda() || !FKart.GuncelleGorunur()) {
        // With no offer so far the updater's own version stands in, say 1.4: the card then reads
        // "MEVCUT  v1.4" beside a bare "YENİ" and the built-in note.
        const QString mevcut =
            FSonTeklif.MevcutSurum.isEmpty() ? FGuncelleyici.CurrentVersion() : FSonTeklif.MevcutSurum;
        FKart.GuncellemeModu(mevcut, FSonTeklif.YeniSurum, FSonTeklif.Url, FSonTeklif.Notlar);
    }
    // Has to follow GuncellemeModu, which hides the progress box and empties the bar.
    FKart.IndirmeBasladi(ADurum);
    TMatrixLogger::Info(u"[OT500g-GUNCELLE] indirme kartta gosteriliyor"_s);
}

// Returns false and changes nothing when the home page has no update page. Note the order of the
// script's arguments: URL, new version, current version.
bool TGuncellemeSunumu::WebGuncellemeFormuAc(const QString& AMevcutVer, const QString& AYeniVer,
                                             const QString& AApkUrl) {
    if (!FSayfalar.AnaSayfaGuncellemeSayfasi())
        return false;
    FKart.Gizle();
    FSayfalar.TabGec(0);
    FSayfalar.AnaSayfadaCalistir(WebModalBetigi(AApkUrl, AYeniVer, AMevcutVer));
    TMatrixLogger::Info(u"[OT507d-GUNCELLE] WEB formu gosterildi (apkGuncelleModalAc) mevcut="_s +
                        AMevcutVer + u" yeni="_s + AYeniVer);
    return true;
}

void TGuncellemeSunumu::GuncellemeFormuGoster(const QString& AMevcutVer, const QString& AYeniVer,
                                              const QString& AApkUrl, const QString& ANotlar) {
    // The home page's own widgets hear of it, but the card shows on every road: a page without an update
    // modal of its own (or one that cannot show it) would otherwise leave the user with nothing.
    WebGuncellemeFormuAc(AMevcutVer, AYeniVer, AApkUrl);
    FKart.GuncellemeModu(AMevcutVer, AYeniVer, AApkUrl, ANotlar);
}

// A download started elsewhere is adopted at its first report. At 100 the flag is cleared and the
// card turns to its finished state with the same status text.
void TGuncellemeSunumu::Ilerleme(int AYuzde, const QString& ADurum) {
    try {
        // A check reports progress too; only a running download is the card's.
        if (!FKart.IndirmeAktif() && FGuncelleyici.IsDownloading())
            KartIndirmeyiUstlenir(ADurum);
        if (FKart.IndirmeAktif()) {
            FKart.ProgressGuncelle(AYuzde, ADurum);
            if (AYuzde >= 100) {
                FKart.SetIndirmeAktif(false);
                FKart.ProgressBitti(true, ADurum);
            }
        }
        // The pages get every report with the percentage as it came, whether or not the card is
        // following a download.
        FSayfalar.JSCalistirPublic(ApkProgressBetigi(AYuzde, ADurum));
    } catch (const std::exception& e) {
        TMatrixLogger::Error(u"[OT500g-GUNCELLE] progress hata: "_s + Mesaj(e));
    }
}

void TGuncellemeSunumu::Durum(TIndirmeDurumu ADurum, const QString& AYeniSurum) {
    try {
        ToastGoster(DurumToastu(ADurum, AYeniSurum));
    } catch (const std::exception& e) {
        TMatrixLogger::Error(u"[AUTO-UPDATE] durum toast hata: "_s + Mesaj(e));
    }
}

// Without a download on the card, as after a failed check, the card is left alone; the pages'
// progress overlay is removed in both cases.
void TGuncellemeSunumu::Hata(const QString& AMetin) {
    try {
        // A failed download ends the card's progress with the reason, so the user can try again.
        if (FKart.IndirmeAktif()) {
            FKart.SetIndirmeAktif(false);
            FKart.ProgressBitti(false, AMetin);
        }
        FSayfalar.JSCalistirPublic(HataOverlayBetigi());
    } catch (const std::exception& e) {
        TMatrixLogger::Error(u"[AUTO-UPDATE] hata gosterimi hata: "_s + Mesaj(e));
    }
}

} // namespace nuvra
