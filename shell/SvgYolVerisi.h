#pragma once
// Reads SVG path data ("M5 8 L19 8 L12 17 Z") into a QPainterPath.
//
// Commands: M/m, L/l, H/h, V/v, C/c, S/s, Q/q, T/t and Z/z, absolute (upper case) and relative (lower
// case); a repeated coordinate group repeats its command (after M/m the extra pairs are lines, as SVG
// says). Numbers may be signed, have a fraction and an exponent, and be separated by blanks, commas or
// nothing at all ("1.5.5" is 1.5 and .5). Arcs (A/a) are not understood.
//
// Parsing stops at the first thing it cannot read: the path built so far is returned and ATamam (when
// given) is set false. A pure function: needs no application object.

#include <QPainterPath>
#include <QString>

namespace nuvra {

QPainterPath SvgYolVerisiAyristir(const QString& AVeri, bool* ATamam = nullptr);

} // namespace nuvra
