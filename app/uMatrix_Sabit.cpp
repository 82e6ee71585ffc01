/*
 * Works out the application's folders from the program's location, creates them, and converts
 * Matrix user IDs to names usable as folder names and back. UygulamaKlasorleri computes the folder
 * set on first use and hands out that one result from then on. The ID conversions write to the log
 * on every call, so they can start the logger.
 */
#include "app/uMatrix_Sabit.h"

#include "app/uMatrixLogger.h"
#include "platform/Klasorler.h"

#include <QDir>
#include <QFileInfo>

namespace nuvra {

namespace {

QString Birlestir(const QString& AKlasor, const QString& AAd) {
    // With no base folder the bare name is returned, which makes it relative to the working
    // directory.
    if (AKlasor.isEmpty())
        return AAd;
    return QDir::cleanPath(AKlasor + QLatin1Char('/') + AAd);
}

// Failure is silent, so a path in the result is no proof that its folder exists.
void Olustur(const QString& AKlasor) {
    try {
        if (!AKlasor.isEmpty() && !QFileInfo(AKlasor).isDir())
            QDir().mkpath(AKlasor);
    } catch (...) {
    }
}

} // namespace

TUygulamaKlasorleri TUygulamaKlasorleri::Hesapla(const QString& AProgramDosyasi) {
    TUygulamaKlasorleri k;
    try {
        QString klasor = AProgramDosyasi.isEmpty() ? QString() : QFileInfo(AProgramDosyasi).absolutePath();
        // Falls back to the documents folder, then the user's home, when the program path is empty
        // or its folder does not exist.
        if (klasor.isEmpty() || !QFileInfo(klasor).isDir()) {
            klasor = platform::BelgelerKlasoru();
            if (klasor.isEmpty())
                klasor = platform::KullaniciEvi();
        }
        k.ProgramKlasoru = klasor;
        k.HesaplarKlasoru = Birlestir(klasor, "hesaplar");
        k.CacheKlasoru = Birlestir(klasor, "cache");
        k.LogKlasoru = Birlestir(klasor, "logs");
        k.AvatarCacheKlasoru = Birlestir(k.CacheKlasoru, "avatar_cache");
    } catch (...) {
    }
    Olustur(k.HesaplarKlasoru);
    Olustur(k.CacheKlasoru);
    Olustur(k.LogKlasoru);
    Olustur(k.AvatarCacheKlasoru);
    return k;
}

const TUygulamaKlasorleri& UygulamaKlasorleri() {
    // A function-local static: the first call also creates the folders, and threads arriving
    // together wait for it.
    static const TUygulamaKlasorleri klasorler = TUygulamaKlasorleri::Hesapla(platform::ProgramDosyasi());
    return klasorler;
}

QString TUserIdHelper::MatrixUserIdToSafePath(const QString& AUserID) {
    TMatrixLogger::Info(QStringLiteral("[SABIT] 🔄 TUserIdHelper.MatrixUserIdToSafePath called"));
    QString s = AUserID;
    // Must precede the filter below, which would drop the ':'. Example: "@u1:ev.org" becomes
    // "u1___ev.org" after the two steps here and "u1___ev_org" after the loop.
    s.replace(':', QStringLiteral("___"));
    s.remove('@');
    for (QChar c : {QChar('.'), QChar('/'), QChar('\\'), QChar(' ')})
        s.replace(c, '_');
    QString sonuc;
    sonuc.reserve(s.size());
    // Keeps ASCII letters, digits, '-' and '_' only; any other character is dropped without a
    // substitute.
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
    QString sonuc =
        QStringLiteral("@") + QString(ASafePath).replace(QStringLiteral("___"), QStringLiteral(":"));
    TMatrixLogger::Debug(QStringLiteral("[SABIT] Safe: ") + ASafePath + QStringLiteral(" -> UserID: ") +
                         sonuc);
    return sonuc;
}

} // namespace nuvra
