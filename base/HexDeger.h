/*
 * Finds a digit's value from its distance to the start of its range, so 'c' gives 2 + 10 = 12; the
 * other overloads widen their character and use the same ranges.
 */
#pragma once
// The value of one hexadecimal digit, -1 for anything else.

#include <QChar>

namespace nuvra {

constexpr int HexDeger(char32_t AC) {
    if (AC >= U'0' && AC <= U'9')
        return static_cast<int>(AC - U'0');
    if (AC >= U'a' && AC <= U'f')
        return static_cast<int>(AC - U'a') + 10;
    if (AC >= U'A' && AC <= U'F')
        return static_cast<int>(AC - U'A') + 10;
    return -1;
}
constexpr int HexDeger(char AC) {
    return HexDeger(static_cast<char32_t>(static_cast<unsigned char>(AC)));
}
constexpr int HexDeger(QChar AC) {
    return HexDeger(static_cast<char32_t>(AC.unicode()));
}

} // namespace nuvra
