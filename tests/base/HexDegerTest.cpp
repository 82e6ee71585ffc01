#include "base/HexDeger.h"

#include <gtest/gtest.h>

namespace nuvra {
namespace {

// Every character a byte can hold, and the same through QChar: the sixteen digits in both cases have their
// value, everything else (the neighbours of the ranges included) is -1.
TEST(HexDeger, OnAltiBasamakVeKomsulari) {
    for (int c = 0; c < 256; ++c) {
        int beklenen = -1;
        if (c >= '0' && c <= '9')
            beklenen = c - '0';
        else if (c >= 'a' && c <= 'f')
            beklenen = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            beklenen = c - 'A' + 10;
        EXPECT_EQ(HexDeger(static_cast<char>(c)), beklenen) << c;
        EXPECT_EQ(HexDeger(QChar(static_cast<char16_t>(c))), beklenen) << c;
    }
    // A wide character whose low byte is a digit is no digit.
    EXPECT_EQ(HexDeger(QChar(u'\u0141')), -1);
    EXPECT_EQ(HexDeger(QChar(u'\uff11')), -1); // fullwidth one
}

} // namespace
} // namespace nuvra
