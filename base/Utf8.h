#pragma once
// The one place where the program's QString text meets UTF-8 bytes (JSON, libcurl, files).

#include <QByteArray>
#include <QString>

#include <string>
#include <string_view>

namespace nuvra {

std::string Utf8(const QString& AMetin);
QString Utf8Metin(std::string_view AUtf8);
QString Utf8Metin(const QByteArray& AUtf8);
// A null pointer gives an empty text.
QString Utf8Metin(const char* AUtf8);

} // namespace nuvra
