#pragma once
// The MIME type the web apps expect for a picked file, chosen from its extension. Pure; any thread.

#include <QString>

namespace nuvra {

// By the lower-cased extension of ADosyaAdi: jpg/jpeg/jfif image/jpeg, png, gif, webp, mp4, mov
// (video/quicktime), webm, pdf, mp3 (audio/mpeg), m4a (audio/mp4); anything else
// "application/octet-stream".
QString UzantiMimeTuru(const QString& ADosyaAdi);

} // namespace nuvra
