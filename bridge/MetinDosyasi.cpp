#include "bridge/MetinDosyasi.h"

#include "app/Utf8.h"

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace nuvra {

namespace {
[[noreturn]] void Hata(const QString& AYol, const QFile& ADosya) {
    throw std::runtime_error(Utf8(AYol + QStringLiteral(": ") + ADosya.errorString()));
}
} // namespace

void Utf8BomDosyaYaz(const QString& AYol, const QString& AMetin) {
    if (QFileInfo(AYol).isSymLink() && !QFile::remove(AYol))
        throw std::runtime_error(Utf8(AYol + QStringLiteral(": baglanti kaldirilamadi")));
    QFile f(AYol);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        Hata(AYol, f);
    QByteArray veri("\xEF\xBB\xBF");
    veri += AMetin.toUtf8();
    if (f.write(veri) != veri.size())
        Hata(AYol, f);
    if (!f.flush())
        Hata(AYol, f);
    f.close();
}

QString Utf8DosyaOku(const QString& AYol) {
    QFile f(AYol);
    if (!f.open(QIODevice::ReadOnly))
        Hata(AYol, f);
    QByteArray veri = f.readAll();
    if (f.error() != QFileDevice::NoError)
        Hata(AYol, f);
    if (veri.startsWith("\xEF\xBB\xBF"))
        veri.remove(0, 3);
    return QString::fromUtf8(veri);
}

} // namespace nuvra
