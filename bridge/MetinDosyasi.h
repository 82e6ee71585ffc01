#pragma once
// Whole-file UTF-8 text as the bridge writes and reads it (theme file, saved downloads). Any thread.

#include <QString>

namespace nuvra {

// Writes AMetin as the whole content of AYol, UTF-8 with a byte-order mark, replacing an existing file
// through the one file writer (platform/DosyaYazici.h): a failure leaves the old file as it was. An existing
// symbolic link at AYol is replaced by the new file, never written through. Throws std::runtime_error with
// the reason when the file cannot be written.
void Utf8BomDosyaYaz(const QString& AYol, const QString& AMetin);

// The whole content of AYol decoded as UTF-8 (a byte-order mark dropped). Throws std::runtime_error when
// the file cannot be read.
QString Utf8DosyaOku(const QString& AYol);

} // namespace nuvra
