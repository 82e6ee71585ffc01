/*
 * Works out where the program keeps its accounts, cache, logs, language and settings, and turns
 * user ids into folder names and back. One of two layouts is chosen: beside the program if that
 * folder counts as the user's and holds no package mark, otherwise "Nuvra" folders below the given
 * bases. The paths are filled in first and the folders made from them afterwards.
 * UygulamaKlasorleri keeps one such result for the whole process. Choosing folders logs nothing
 * itself; LogSatirlari hands the lines to its caller, while the id conversions log directly.
 */
#include "app/uMatrix_Sabit.h"

#include "app/uMatrixLogger.h"
#include "base/UygulamaKimligi.h"
#include "platform/Klasorler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace nuvra {

namespace {

QString Birlestir(const QString& AKlasor, const QString& AAd) {
    // With no folder the bare name comes back, which is a relative path. Callers whose base may be
    // empty test it first, or "logs" would land in the working directory.
    if (AKlasor.isEmpty())
        return AAd;
    return QDir::cleanPath(AKlasor + QLatin1Char('/') + AAd);
}

// Missing parents are made too, with the default permissions. A failure is not reported, so a path
// in the result does not prove that its folder exists.
void Olustur(const QString& AKlasor) {
    try {
        if (!AKlasor.isEmpty() && !QFileInfo(AKlasor).isDir())
            QDir().mkpath(AKlasor);
    } catch (...) {
    }
}

// A folder of ours under an XDG base: it and every folder made below the base on the way are the user's
// alone.
void OzelOlustur(const QString& ATaban, const QString& AKlasor) {
    try {
        // A folder that already exists keeps its permissions.
        if (ATaban.isEmpty() || AKlasor.isEmpty() || QFileInfo(AKlasor).isDir())
            return;
        // AKlasor must lie below ATaban. For base "/b" and folder "/b/Nuvra/logs" the relative
        // path is "Nuvra/logs", so "/b/Nuvra" and then "/b/Nuvra/logs" are made, each 0700 if
        // missing. The base itself gets default permissions.
        const QString taban = QDir::cleanPath(ATaban);
        QDir().mkpath(taban);
        QString yol = taban;
        for (const QString& parca : QDir(taban).relativeFilePath(AKlasor).split('/', Qt::SkipEmptyParts)) {
            yol += QLatin1Char('/') + parca;
            if (!QFileInfo(yol).isDir())
                QDir().mkdir(yol, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    } catch (...) {
    }
}

// An empty base stays empty, so callers can still tell that it is missing.
QString Nuvrasi(const QString& ATaban) {
    return ATaban.isEmpty() ? QString() : Birlestir(ATaban, QStringLiteral("Nuvra"));
}

} // namespace

TKlasorTabanlari TKlasorTabanlari::Platform() {
    return {.Veri = platform::YerelUygulamaVerisi(),
            .Yapilandirma = platform::DolasanUygulamaVerisi(),
            .Durum = platform::DurumKlasoru(),
            .Onbellek = platform::OnbellekKlasoru(),
            .KullanicininMi = [](const QString& A) { return platform::KullanicininKlasoruMu(A); }};
}

TUygulamaKlasorleri TUygulamaKlasorleri::Hesapla(const QString& AProgramDosyasi) {
    return Hesapla(AProgramDosyasi, TKlasorTabanlari::Platform());
}

TUygulamaKlasorleri TUygulamaKlasorleri::Hesapla(const QString& AProgramDosyasi,
                                                 const TKlasorTabanlari& ATabanlar) {
    TUygulamaKlasorleri k;
    try {
        QString klasor = AProgramDosyasi.isEmpty() ? QString() : QFileInfo(AProgramDosyasi).absolutePath();
        // Without a usable program folder the documents folder stands in, then the home folder;
        // the layout choice below applies to that substitute too.
        if (klasor.isEmpty() || !QFileInfo(klasor).isDir()) {
            klasor = platform::BelgelerKlasoru();
            if (klasor.isEmpty())
                klasor = platform::KullaniciEvi();
        }
        k.ProgramKlasoru = klasor;
        // A package's install is the package manager's even where the user could write into it (root).
        const bool paket = !klasor.isEmpty() &&
                           QFileInfo::exists(Birlestir(klasor, QString::fromLatin1(kPaketIsaretiDosyasi)));
        // The package mark is tested first and settles the matter; a missing ownership test counts
        // as "not the user's".
        k.ProgramYaninda = !paket && ATabanlar.KullanicininMi && ATabanlar.KullanicininMi(klasor);
        if (k.ProgramYaninda) {
            k.HesaplarKlasoru = Birlestir(klasor, "hesaplar");
            k.CacheKlasoru = Birlestir(klasor, "cache");
            k.LogKlasoru = Birlestir(klasor, "logs");
            k.DilKlasoru = Birlestir(klasor, "lang");
            k.AyarKlasoru = klasor;
        } else {
            const QString veri = Nuvrasi(ATabanlar.Veri);
            k.HesaplarKlasoru = veri.isEmpty() ? QString() : Birlestir(veri, "hesaplar");
            k.CacheKlasoru = Nuvrasi(ATabanlar.Onbellek);
            const QString durum = Nuvrasi(ATabanlar.Durum);
            k.LogKlasoru = durum.isEmpty() ? QString() : Birlestir(durum, "logs");
            k.DilKlasoru = veri.isEmpty() ? QString() : Birlestir(veri, "lang");
            k.AyarKlasoru = Nuvrasi(ATabanlar.Yapilandirma);
        }
        k.AvatarCacheKlasoru =
            k.CacheKlasoru.isEmpty() ? QString() : Birlestir(k.CacheKlasoru, "avatar_cache");
    } catch (...) {
    }
    // Only account, cache, avatar and log folders are made here; language and settings paths are
    // merely reported.
    if (k.ProgramYaninda) {
        Olustur(k.HesaplarKlasoru);
        Olustur(k.CacheKlasoru);
        Olustur(k.LogKlasoru);
        Olustur(k.AvatarCacheKlasoru);
    } else {
        OzelOlustur(ATabanlar.Veri, k.HesaplarKlasoru);
        // Making the avatar folder also makes the cache folder above it, with the same private
        // permissions.
        OzelOlustur(ATabanlar.Onbellek, k.AvatarCacheKlasoru);
        OzelOlustur(ATabanlar.Durum, k.LogKlasoru);
    }
    return k;
}

QStringList TUygulamaKlasorleri::LogSatirlari() const {
    const QString kip = ProgramYaninda ? QStringLiteral("program yaninda")
                                       : QStringLiteral("XDG (program klasoru kullanicinin degil)");
    return {QStringLiteral("[SABIT] klasorler: ") + kip + QStringLiteral(", program=") + ProgramKlasoru,
            QStringLiteral("[SABIT] log=") + LogKlasoru + QStringLiteral(" hesaplar=") + HesaplarKlasoru +
                QStringLiteral(" dil=") + DilKlasoru,
            QStringLiteral("[SABIT] cache=") + CacheKlasoru + QStringLiteral(" ayarlar=") + AyarKlasoru};
}

const TUygulamaKlasorleri& UygulamaKlasorleri() {
    // Computed on the first call, even when threads race for it; later changes on disk do not
    // alter the result.
    static const TUygulamaKlasorleri klasorler = TUygulamaKlasorleri::Hesapla(platform::ProgramDosyasi());
    return klasorler;
}

QString TUserIdHelper::MatrixUserIdToSafePath(const QString& AUserID) {
    TMatrixLogger::Info(QStringLiteral("[SABIT] 🔄 TUserIdHelper.MatrixUserIdToSafePath called"));
    QString s = AUserID;
    // The colon must be replaced before the filter below, which would drop it. "@ali:ev.org"
    // becomes "ali___ev_org".
    s.replace(':', QStringLiteral("___"));
    s.remove('@');
    for (QChar c : {QChar('.'), QChar('/'), QChar('\\'), QChar(' ')})
        s.replace(c, '_');
    QString sonuc;
    sonuc.reserve(s.size());
    // Only ASCII letters, digits, "-" and "_" pass; other characters vanish without a substitute.
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u == '-' || u == '_' || (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') ||
            (u >= 'a' && u <= 'z'))
            sonuc += c;
    }
    TMatrixLogger::Debug(QStringLiteral("[SABIT] UserID: ") + AUserID + QStringLiteral(" -> Safe: ") + sonuc);
    return sonuc;
}

QString TUserIdHelper::SafePathToMatrixUserId(const QString& ASafePath) {
    TMatrixLogger::Info(QStringLiteral("[SABIT] 🔄 TUserIdHelper.SafePathToMatrixUserId called"));
    // Works on a copy because replace changes its string in place. "ali___localhost" becomes
    // "@ali:localhost".
    QString sonuc =
        QStringLiteral("@") + QString(ASafePath).replace(QStringLiteral("___"), QStringLiteral(":"));
    TMatrixLogger::Debug(QStringLiteral("[SABIT] Safe: ") + ASafePath + QStringLiteral(" -> UserID: ") +
                         sonuc);
    return sonuc;
}

} // namespace nuvra
