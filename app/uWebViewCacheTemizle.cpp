/*
 * Clears the web engines' re-creatable caches when the running version differs from the one
 * recorded by the last run. AcilisKontrolEt drives the work: it reads the version file, passes
 * both profiles through the same list of cache sub-folders, and records the new version last. That
 * text file is the only state kept between runs, and it and the default profile both sit under the
 * folder AppDataPathAl names. A failed deletion or write becomes a log line, and the start goes
 * on.
 */
#include "app/uWebViewCacheTemizle.h"

#include "app/uMatrix_Sabit.h"
#include "app/uMatrixLogger.h"
#include "base/HataKorumasi.h"
#include "platform/DosyaYazici.h"
#include "platform/Klasorler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <filesystem>
#include <system_error>

namespace nuvra {

namespace {

// Adds the slash only when it is missing, so "/a" and "/a/" both give "/a/" and joined paths get
// no double separator.
QString SonaAyirici(QString AKlasor) {
    if (!AKlasor.endsWith('/'))
        AKlasor += '/';
    return AKlasor;
}

// Reads the whole file, honouring a byte-order mark; UTF-8 otherwise. Empty on any read error.
QString MetinOku(const QString& AYol) {
    QFile f(AYol);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray veri = f.readAll();
    // Without a byte-order mark this is nullopt and UTF-8 applies; the decoder drops a mark it
    // finds, so the mark never enters the version comparison.
    auto kodlama = QStringConverter::encodingForData(veri);
    QStringDecoder cozucu(kodlama.value_or(QStringConverter::Utf8));
    return cozucu.decode(veri);
}

} // namespace

// Only builds the path; AcilisKontrolEt creates the folder. The result has no trailing slash, so
// callers append theirs.
QString TWebViewCacheTemizleyici::AppDataPathAl() {
    QString kok = platform::YerelUygulamaVerisi();
    if (kok.isEmpty())
        kok = platform::Ortam("LOCALAPPDATA");
    if (kok.isEmpty()) {
        const QString program = platform::ProgramDosyasi();
        kok = SonaAyirici(QFileInfo(program).absolutePath()) + "veri";
    }
    return SonaAyirici(kok) + "Nuvra";
}

QString TWebViewCacheTemizleyici::SonSurumDosyaPath() {
    return AppDataPathAl() + "/qz_son_surum.txt";
}

QString TWebViewCacheTemizleyici::ProfilKlasoru() {
    return AppDataPathAl() + "/EdgeCache/EBWebView/Default";
}

// The entries are relative to a profile folder. Two name folders inside "Service Worker" rather
// than the parent, so whatever else lies there stays.
const QStringList& TWebViewCacheTemizleyici::CacheAltKlasorleri() {
    static const QStringList liste = {"Cache",
                                      "Code Cache",
                                      "Service Worker/CacheStorage",
                                      "Service Worker/ScriptCache",
                                      "GPUCache",
                                      "DawnGraphiteCache",
                                      "DawnWebGPUCache",
                                      "GrShaderCache"};
    return liste;
}

namespace {

void KlasorSil(const QString& AYol, const QString& AAd) {
    const QFileInfo bilgi(AYol);
    // exists() follows links and is false for a dangling one; the second test lets such a link be
    // deleted too.
    if (!bilgi.exists() && !bilgi.isSymLink())
        return;
    std::error_code hata;
    // The error_code form reports a failed deletion instead of throwing, so the caller's loop goes
    // on to the next folder. A link is removed itself, not its target.
    std::filesystem::remove_all(std::filesystem::path(AYol.toStdString()), hata);
    if (hata)
        TMatrixLogger::Warning(QStringLiteral("[CACHE-TEMIZLE]   sil hata (devam) ") + AAd + ": " +
                               QString::fromLocal8Bit(hata.message().c_str()));
    else
        TMatrixLogger::Info(QStringLiteral("[CACHE-TEMIZLE]   silindi: ") + AAd);
}

} // namespace

void TWebViewCacheTemizleyici::WindowsCacheTemizle() {
    try {
        const QString profil = ProfilKlasoru();
        if (!QFileInfo(profil).isDir()) {
            TMatrixLogger::Info(QStringLiteral("[CACHE-TEMIZLE] WebView2 Default YOK (ilk acilis)"));
            return;
        }
        TMatrixLogger::Info(QStringLiteral("[CACHE-TEMIZLE] Win64 SECICI cache temizleme (login KORUNUR): ") +
                            profil);
        for (const QString& alt : CacheAltKlasorleri())
            KlasorSil(profil + '/' + alt, alt);
        TMatrixLogger::Info(QStringLiteral(
            "[CACHE-TEMIZLE] SW/HTTP cache temizlendi, Cookies+LocalStorage+IndexedDB KORUNDU"));
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[CACHE-TEMIZLE] WindowsCacheTemizle hata: ") + HataMetni(e));
    }
}

void TWebViewCacheTemizleyici::ProfilCacheTemizle(const QString& AProfil, const QString& AOnbellek) {
    try {
        // Leaving here also skips AOnbellek: it is deleted only when the profile folder exists.
        if (AProfil.isEmpty() || !QFileInfo(AProfil).isDir())
            return;
        TMatrixLogger::Info(QStringLiteral("[CACHE-TEMIZLE] motor profili SECICI cache temizleme: ") +
                            AProfil);
        for (const QString& alt : CacheAltKlasorleri())
            KlasorSil(AProfil + '/' + alt, alt);
        // Here the folder itself goes, not a list of sub-folders; its full path serves as the name
        // in the log.
        if (!AOnbellek.isEmpty())
            KlasorSil(AOnbellek, AOnbellek);
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[CACHE-TEMIZLE] ProfilCacheTemizle hata: ") + HataMetni(e));
    }
}

void TWebViewCacheTemizleyici::AcilisKontrolEt(const QString& AMotorProfili, const QString& AMotorOnbellegi) {
    try {
        const QString simdiki = QString::fromLatin1(kProgramSurumu);
        // Stays empty when the file is missing or unreadable, which then counts as a version
        // change.
        QString onceki;
        const QString klasor = AppDataPathAl();
        if (!QFileInfo(klasor).isDir())
            QDir().mkpath(klasor);
        const QString dosya = SonSurumDosyaPath();
        // Trimming makes a stored "1.2" with a line end equal to "1.2", so an edited file does not
        // trigger a clean-up.
        if (QFileInfo::exists(dosya))
            onceki = MetinOku(dosya).trimmed();
        TMatrixLogger::Info(QStringLiteral("[CACHE-TEMIZLE] Acilis kontrol: onceki=") + onceki +
                            QStringLiteral(" yeni=") + simdiki);
        // Tests for difference, not order, so going back to an older version clears the caches
        // too.
        if (onceki != simdiki) {
            TMatrixLogger::Info(QStringLiteral("[CACHE-TEMIZLE] SURUM DEGISTI (") + onceki + " -> " +
                                simdiki + QStringLiteral(") - WebView cache temizleniyor"));
            // Both clean-ups handle their own errors and return nothing, so the version is written
            // after them even when a folder could not be deleted.
            WindowsCacheTemizle();
            // A built program runs on Chromium: its profile holds the caches the new version must not reuse.
            ProfilCacheTemizle(AMotorProfili, AMotorOnbellegi);
            // Not written, the old version stays and the next start cleans again: that costs caches only.
            const platform::TDosyaYazmaSonucu sonuc = platform::DosyaYaz(dosya, simdiki.toUtf8());
            if (sonuc)
                TMatrixLogger::Info(QStringLiteral("[CACHE-TEMIZLE] Yeni surum kaydedildi: ") + dosya);
            else
                TMatrixLogger::Warning(QStringLiteral("[CACHE-TEMIZLE] Surum yazma hata: ") + sonuc.Hata);
        } else {
            TMatrixLogger::Info(QStringLiteral("[CACHE-TEMIZLE] Surum AYNI (") + simdiki +
                                QStringLiteral(") - cache KORUNUYOR (login persistensi devam ediyor)"));
        }
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[CACHE-TEMIZLE] AcilisKontrolEt hata: ") + HataMetni(e));
    }
}

} // namespace nuvra
