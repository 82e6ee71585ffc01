#include "bridge/Indirmeler.h"

#include "platform/Klasorler.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace nuvra {

QString KullaniciIndirmeKlasoru() {
    const QString klasor = platform::IndirilenlerKlasoru();
    if (!klasor.isEmpty())
        QDir().mkpath(klasor);
    return klasor;
}

QString GuvenliIndirmeAdi(const QString& AOnerilen) {
    QString ad = IndirmeDosyaAdi(AOnerilen);
    QString temiz;
    temiz.reserve(ad.size());
    for (const QChar c : ad) {
        if (c.unicode() < 32 || c.unicode() == 127 || QStringView(u"/\\:*?\"<>|").contains(c))
            temiz += QLatin1Char('_');
        else
            temiz += c;
    }
    temiz = temiz.trimmed();
    while (temiz.startsWith(QLatin1Char('.')))
        temiz.remove(0, 1);
    while (temiz.endsWith(QLatin1Char('.')) || temiz.endsWith(QLatin1Char(' ')))
        temiz.chop(1);
    temiz = temiz.trimmed();
    constexpr qsizetype kEnFazla = 180;
    if (temiz.size() > kEnFazla) {
        const qsizetype nokta = temiz.lastIndexOf(QLatin1Char('.'));
        const QString uzanti = nokta > 0 && temiz.size() - nokta <= 16 ? temiz.mid(nokta) : QString();
        temiz = temiz.left(kEnFazla - uzanti.size()) + uzanti;
    }
    return temiz.isEmpty() ? QStringLiteral("indirme") : temiz;
}

QString BenzersizIndirmeAdi(const QString& AKlasor, const QString& AAd) {
    const QDir klasor(AKlasor);
    if (!QFileInfo::exists(klasor.filePath(AAd)))
        return AAd;
    const qsizetype nokta = AAd.lastIndexOf(QLatin1Char('.'));
    const QString govde = nokta > 0 ? AAd.left(nokta) : AAd;
    const QString uzanti = nokta > 0 ? AAd.mid(nokta) : QString();
    for (int n = 2;; ++n) {
        const QString aday = govde + QStringLiteral(" (") + QString::number(n) + QStringLiteral(")") + uzanti;
        if (!QFileInfo::exists(klasor.filePath(aday)))
            return aday;
    }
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
