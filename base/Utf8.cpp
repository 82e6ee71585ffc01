/*
 * Converts between QString and UTF-8 by explicit length where one is known, so text with an
 * embedded zero character is not cut short.
 */
#include "base/Utf8.h"

namespace nuvra {

std::string Utf8(const QString& AMetin) {
    const QByteArray b = AMetin.toUtf8();
    return std::string(b.constData(), static_cast<size_t>(b.size()));
}

QString Utf8Metin(std::string_view AUtf8) {
    return QString::fromUtf8(AUtf8.data(), static_cast<qsizetype>(AUtf8.size()));
}

QString Utf8Metin(const QByteArray& AUtf8) {
    return QString::fromUtf8(AUtf8);
}

QString Utf8Metin(const char* AUtf8) {
    return AUtf8 ? QString::fromUtf8(AUtf8) : QString();
}

} // namespace nuvra
