/*
 * Decides where text files are saved for the user and which saved file may be shown to them. The
 * folder choice tests each candidate on disk at call time, so two calls can give different answers
 * as folders come and go. The sharing check builds a path as text first, then compares it with the
 * root only after both have been resolved through the file system.
 */
#include "bridge/Indirmeler.h"

#include "platform/Klasorler.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace nuvra {

QString ProfilIndirilenlerKlasoru() {
    const QString ev = platform::KullaniciEvi();
    return ev.isEmpty() ? QString() : ev + QStringLiteral("/Downloads");
}

QString IndirmeDosyaAdi(const QString& AAd) {
    // lastIndexOf gives -1 when a separator is absent, so a plain name is kept whole from index 0.
    // For "a/b\c.txt" the separators are at 1 and 3, and mid(4) leaves "c.txt".
    const qsizetype ayrac = std::max(AAd.lastIndexOf(QLatin1Char('/')), AAd.lastIndexOf(QLatin1Char('\\')));
    const QString ad = AAd.mid(ayrac + 1);
    if (ad.isEmpty() || ad == QLatin1String(".") || ad == QLatin1String(".."))
        return {};
    return ad;
}

TIndirmeKlasoru IndirmeKlasoruSec() {
    TIndirmeKlasoru k;
    const QString indirilenler = ProfilIndirilenlerKlasoru();
    if (!indirilenler.isEmpty() && QFileInfo(indirilenler).isDir()) {
        k.Klasor = indirilenler;
        return k;
    }
    const QString belgeler = platform::BelgelerKlasoru();
    if (!belgeler.isEmpty() && QFileInfo(belgeler).isDir()) {
        k.Klasor = belgeler;
        return k;
    }
    k.Yedek = true;
    k.EksikKlasor = belgeler;
    k.Klasor = platform::IndirilenlerKlasoru();
    return k;
}

TPaylasimHedefi PaylasilacakDosya(const QString& AYol, const QString& AIndirilenler) {
    TPaylasimHedefi h;
    QString yol = AYol;
    if (!yol.contains(QLatin1Char('/')) && !yol.contains(QLatin1Char('\\'))) {
        yol = AIndirilenler + QLatin1Char('/') + yol;
    } else {
        yol.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (!QDir::isAbsolutePath(yol))
            return h;
    }
    h.Yol = QDir::cleanPath(yol);

    const QString kok = QFileInfo(AIndirilenler).canonicalFilePath();
    // canonicalFilePath is empty for a folder that does not exist; nothing is allowed then, though
    // Yol is already filled in.
    if (kok.isEmpty())
        return h;
    const QFileInfo bilgi(h.Yol);
    h.Var = bilgi.exists();
    if (h.Var) {
        h.GercekYol = bilgi.canonicalFilePath();
    } else {
        // A missing file is judged by its folder, so that the caller can still say that it is missing.
        const QString ust = QFileInfo(bilgi.absolutePath()).canonicalFilePath();
        if (!ust.isEmpty())
            h.GercekYol = ust + QLatin1Char('/') + bilgi.fileName();
    }
    // The closing slash keeps a sibling such as "/u/Downloads2/x" from matching the root
    // "/u/Downloads".
    const QString onek = kok.endsWith(QLatin1Char('/')) ? kok : kok + QLatin1Char('/');
    h.Izinli = h.GercekYol.startsWith(onek) && h.GercekYol.size() > onek.size();
    return h;
}

} // namespace nuvra
