#pragma once
// HTML form URL encoding of command texts carried in bridge URLs ("?p=..."). Pure functions that never
// throw (apart from running out of memory). FormCoz(FormKodla(x)) == x for every valid text.

#include <QString>

namespace nuvra {

// The text's UTF-8 bytes: A-Z a-z 0-9 and "-._~*" kept, space written as "+", every other byte as %XX
// with upper-case hex digits.
QString FormKodla(const QString& AMetin);

// "+" read as a space and %XX (either case) as one byte; the bytes are then read as UTF-8, invalid
// sequences becoming U+FFFD. A malformed escape ("%", "%4", "%zz") is kept as it stands. Characters that
// are already decoded (non-ASCII text in the input) pass through unchanged.
QString FormCoz(const QString& AMetin);

} // namespace nuvra
