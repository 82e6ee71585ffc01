/*
 * Recognises a data: document by its content. Ekle stores a SHA-256 digest of each HTML text's
 * UTF-8 bytes, and Icerir decodes a URL and looks up the digest of the resulting bytes, so the
 * media type, the base64 or percent form and a fragment play no part in a match.
 */
#include "engines/KendiBelgeleri.h"

#include <QCryptographicHash>

#include <algorithm>

namespace nuvra {

namespace {
QByteArray Ozet(const QByteArray& AIcerik) {
    return QCryptographicHash::hash(AIcerik, QCryptographicHash::Sha256);
}
} // namespace

std::optional<QByteArray> VeriUrlIcerigi(const QString& AUrl) {
    const QString url = AUrl.trimmed();
    if (!url.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
        return std::nullopt;
    const qsizetype virgul = url.indexOf(QLatin1Char(','));
    if (virgul < 0)
        return std::nullopt;
    const QString tur = url.mid(5, virgul - 5).trimmed();
    QString govde = url.mid(virgul + 1);
    // The fragment is cut before percent-decoding, so that an encoded %23 stays part of the
    // content.
    const qsizetype diyez = govde.indexOf(QLatin1Char('#'));
    if (diyez >= 0)
        govde.truncate(diyez);
    const QByteArray cozulmus = QByteArray::fromPercentEncoding(govde.toUtf8());
    if (tur.endsWith(QLatin1String(";base64"), Qt::CaseInsensitive)) {
        QByteArray b64 = cozulmus;
        b64.replace(' ', QByteArray()).replace('\n', QByteArray()).replace('\r', QByteArray());
        auto sonuc = QByteArray::fromBase64Encoding(b64);
        if (!sonuc)
            return std::nullopt;
        return sonuc.decoded;
    }
    return cozulmus;
}

void TKendiBelgeleri::Ekle(const QString& AHtml) {
    QByteArray ozet = Ozet(AHtml.toUtf8());
    // A text added again moves to the newest place instead of taking a second one; otherwise
    // repeats would push other digests out of the kSinir (4) places.
    const auto it = std::find(FOzetler.begin(), FOzetler.end(), ozet);
    if (it != FOzetler.end())
        FOzetler.erase(it);
    FOzetler.push_back(std::move(ozet));
    while (FOzetler.size() > kSinir)
        FOzetler.pop_front();
}

bool TKendiBelgeleri::Icerir(const QString& AVeriUrl) const {
    const std::optional<QByteArray> icerik = VeriUrlIcerigi(AVeriUrl);
    if (!icerik)
        return false;
    const QByteArray ozet = Ozet(*icerik);
    return std::find(FOzetler.begin(), FOzetler.end(), ozet) != FOzetler.end();
}

} // namespace nuvra
