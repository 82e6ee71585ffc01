/*
 * Looks up a file name's extension in a fixed table and falls back to a general binary type when
 * nothing matches.
 */
#include "bridge/MimeTuru.h"

#include <algorithm>

namespace nuvra {

QString UzantiMimeTuru(const QString& ADosyaAdi) {
    static const struct {
        const char* Uzanti;
        const char* Mime;
    } kTurler[] = {
        {".jpg", "image/jpeg"},      {".jpeg", "image/jpeg"},     {".jfif", "image/jpeg"},
        {".png", "image/png"},       {".gif", "image/gif"},       {".webp", "image/webp"},
        {".mp4", "video/mp4"},       {".mov", "video/quicktime"}, {".webm", "video/webm"},
        {".pdf", "application/pdf"}, {".mp3", "audio/mpeg"},      {".m4a", "audio/mp4"},
    };
    // The extension is what follows the last dot of the name itself, not of a folder.
    const qsizetype ayrac =
        std::max(ADosyaAdi.lastIndexOf(QLatin1Char('/')), ADosyaAdi.lastIndexOf(QLatin1Char('\\')));
    const qsizetype nokta = ADosyaAdi.lastIndexOf(QLatin1Char('.'));
    // In "a.b/photo" the separator is at 3 and the dot at 1, so the folder's dot is not taken for
    // an extension. With neither present both are -1 and the test fails as well.
    if (nokta > ayrac) {
        const QString uzanti = ADosyaAdi.mid(nokta).toLower();
        for (const auto& t : kTurler)
            if (uzanti == QLatin1String(t.Uzanti))
                return QString::fromLatin1(t.Mime);
    }
    return QStringLiteral("application/octet-stream");
}

} // namespace nuvra
