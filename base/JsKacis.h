#pragma once
// Writing native text into page scripts. Each caller picks one of four forms; all of them return a
// complete literal, quotes included, that can be pasted into a script as it stands. Pure functions that
// never throw (apart from running out of memory).

#include <QString>

namespace nuvra {

// JSON string literal in pure ASCII: " and \ escaped as \" and \\, every UTF-16 code unit below 32 or
// above 127 written as \u with four lower-case hex digits (a character outside the BMP becomes its two
// surrogate escapes). Safe in any script and in any transport, whatever its encoding.
QString JsonMetinAscii(const QString& AMetin);

// JSON string literal that keeps non-ASCII characters as they are: \b \t \n \f \r, \" and \\, other
// characters below 32 as \u with four upper-case hex digits; additionally U+2028 and U+2029 as
// \u2028 and \u2029, which would otherwise end the line inside older script parsers.
QString JsonTirnakla(const QString& AMetin);

// JavaScript string literal, the form the Chromium engine wraps scripts in: like JsonTirnakla, except that
// backspace and form feed are written as \u0008 and \u000C (only tab, line feed and carriage return get
// their short escapes).
QString JsMetinLiterali(const QString& AMetin);

// Single-quoted script string: backslash doubled, apostrophe written as \'. With ASatirSonlariBosluk
// carriage return and line feed become spaces (a text shown on one line, such as a progress text).
QString TekTirnakli(const QString& AMetin, bool ASatirSonlariBosluk = false);

} // namespace nuvra
