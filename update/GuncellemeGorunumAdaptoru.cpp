/*
 * Translates the updater's callbacks into presenter calls. Check outcomes become a TKontrolSonucu,
 * with the HTTP code or message added where there is one, and an available update is passed on
 * with its details. Download and install statuses also maintain FIndirmeSuruyor, which decides
 * whether a later error status is shown.
 */
#include "update/GuncellemeGorunumAdaptoru.h"

namespace nuvra {

void TGuncellemeGorunumAdaptoru::GuncellemeSonucu(const TGuncellemeSonucu& ASonuc) {
    switch (ASonuc.Tur) {
    case TGuncellemeSonucuTuru::gsZatenSuruyor:
        FSunum.KontrolSonucu(TKontrolSonucu::ZatenSuruyor);
        return;
    case TGuncellemeSonucuTuru::gsUlasilamadi:
        FSunum.KontrolSonucu(TKontrolSonucu::Ulasilamadi);
        return;
    case TGuncellemeSonucuTuru::gsHttpHatasi:
        FSunum.KontrolSonucu(TKontrolSonucu::HttpHatasi, QString::number(ASonuc.HttpKodu));
        return;
    case TGuncellemeSonucuTuru::gsIslenemedi:
        FSunum.KontrolSonucu(TKontrolSonucu::Islenemedi);
        return;
    case TGuncellemeSonucuTuru::gsIstisna:
        FSunum.KontrolSonucu(TKontrolSonucu::Istisna, ASonuc.Mesaj);
        return;
    case TGuncellemeSonucuTuru::gsGuncel:
        // A background check only keeps the pages' version in step.
        if (ASonuc.Manuel)
            FSunum.KontrolSonucu(TKontrolSonucu::Guncel, ASonuc.Bilgi.CurrentVersion);
        else
            FSunum.GuncelSurum(ASonuc.Bilgi.CurrentVersion);
        return;
    case TGuncellemeSonucuTuru::gsMevcut: {
        const TUpdateInfo& b = ASonuc.Bilgi;
        // The values are matched by position, so the latest version must stay ahead of the current
        // one, and the critical flag ahead of the forced one.
        FSunum.GuncellemeVar(
            {b.DownloadURL, b.LatestVersion, b.CurrentVersion, b.ReleaseNotes, b.IsCritical, b.IsForced});
        return;
    }
    }
}

void TGuncellemeGorunumAdaptoru::GuncellemeIlerlemesi(int AProgress, const QString& AStatus) {
    FSunum.Ilerleme(AProgress, AStatus);
}

// FIndirmeSuruyor carries over between calls: usDownloading, usDownloaded, usError shows the
// error, because usDownloaded leaves the flag set. usChecking followed by usError shows nothing,
// as the flag was not set.
void TGuncellemeGorunumAdaptoru::GuncellemeDurumu(TUpdateStatus AStatus, const TUpdateInfo& AInfo) {
    switch (AStatus) {
    case TUpdateStatus::usDownloading:
        FIndirmeSuruyor = true;
        FSunum.Durum(TIndirmeDurumu::Indiriliyor, AInfo.LatestVersion);
        return;
    case TUpdateStatus::usDownloaded:
        FSunum.Durum(TIndirmeDurumu::Indirildi, AInfo.LatestVersion);
        return;
    case TUpdateStatus::usInstalling:
        FIndirmeSuruyor = true;
        FSunum.Durum(TIndirmeDurumu::Kuruluyor, AInfo.LatestVersion);
        return;
    case TUpdateStatus::usInstalled:
        FIndirmeSuruyor = false;
        FSunum.Durum(TIndirmeDurumu::Kuruldu, AInfo.LatestVersion);
        return;
    case TUpdateStatus::usError:
        if (FIndirmeSuruyor)
            FSunum.Durum(TIndirmeDurumu::Hata, AInfo.LatestVersion);
        // Cleared after the test, so a second error status for the same run is not shown again.
        FIndirmeSuruyor = false;
        return;
    case TUpdateStatus::usChecking:
    case TUpdateStatus::usAvailable:
    case TUpdateStatus::usNotAvailable:
        return;
    }
}

void TGuncellemeGorunumAdaptoru::GuncellemeHatasi(const QString& AErrorMsg) {
    FSunum.Hata(AErrorMsg);
}

} // namespace nuvra
