/*
 * Writes and reads whole text files, adding the byte-order mark on one side and removing it on the
 * other; failures leave as exceptions.
 */
#include "bridge/MetinDosyasi.h"

#include "base/Utf8.h"
#include "platform/DosyaYazici.h"

#include <QFile>

#include <stdexcept>

namespace nuvra {

namespace {
[[noreturn]] void Hata(const QString& AYol, const QFile& ADosya) {
    throw std::runtime_error(Utf8(AYol + QStringLiteral(": ") + ADosya.errorString()));
}
} // namespace

void Utf8BomDosyaYaz(const QString& AYol, const QString& AMetin) {
    QByteArray veri("\xEF\xBB\xBF");
    veri += AMetin.toUtf8();
    const platform::TDosyaYazmaSonucu sonuc = platform::DosyaYaz(AYol, veri);
    if (!sonuc)
        throw std::runtime_error(Utf8(sonuc.Hata));
}

QString Utf8DosyaOku(const QString& AYol) {
    QFile f(AYol);
    if (!f.open(QIODevice::ReadOnly))
        Hata(AYol, f);
    QByteArray veri = f.readAll();
    // readAll returns what it got even when reading breaks off, so only the error state tells a
    // truncated text from a complete one.
    if (f.error() != QFileDevice::NoError)
        Hata(AYol, f);
    if (veri.startsWith("\xEF\xBB\xBF"))
        veri.remove(0, 3);
    return QString::fromUtf8(veri);
}

} // namespace nuvra
