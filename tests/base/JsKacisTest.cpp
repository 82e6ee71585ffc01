/*
 * Checks four ways of quoting a text for JSON or JavaScript: JSON in pure ASCII, JSON that keeps
 * other letters, a double-quoted script literal and a single-quoted one. A table runs the
 * functions on small inputs and compares the exact output; a second test then reads the first
 * three forms back with a JSON parser to show that nothing is lost.
 */
#include "base/JsKacis.h"

#include "base/Utf8.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

using namespace Qt::Literals::StringLiterals;

namespace nuvra {
namespace {

using TKacisIslevi = QString (*)(const QString&);

// Gives TekTirnakli the one-argument shape that the table's function pointer needs, with the flag
// on that turns each CR or LF into a space, so a CR LF pair becomes two.
QString TekTirnakliSatir(const QString& AMetin) {
    return TekTirnakli(AMetin, true);
}
// A default argument is not part of a function's type, so the plain form needs a wrapper too.
QString TekTirnakliDuz(const QString& AMetin) {
    return TekTirnakli(AMetin);
}

struct TKacisDurumu {
    const char* Ad;
    TKacisIslevi Islev;
    QString Girdi;
    const char* Beklenen; // UTF-8
};

TEST(JsKacis, TabloDurumlari) {
    const TKacisDurumu durumlar[] = {
        {"ascii bos", JsonMetinAscii, u""_s, R"("")"},
        {"ascii duz", JsonMetinAscii, u"abc XYZ 09 <>/~"_s, R"("abc XYZ 09 <>/~")"},
        {"ascii tirnak ters bolu", JsonMetinAscii, u"a\"b\\c"_s, R"("a\"b\\c")"},
        {"ascii kontrol kisa degil", JsonMetinAscii, u"\n\r\t\b\f"_s, R"("\u000a\u000d\u0009\u0008\u000c")"},
        {"ascii sinirlar", JsonMetinAscii, u"\x1f\x20\x7f\x80"_s, "\"\\u001f \x7f\\u0080\""},
        {"ascii kucuk hex", JsonMetinAscii, u"\u00ab\u00ff"_s, R"("\u00ab\u00ff")"},
        {"ascii turkce", JsonMetinAscii, u"\u011f\u00fc\u015f \u0130\u0131"_s,
         R"("\u011f\u00fc\u015f \u0130\u0131")"},
        {"ascii satir ayirici", JsonMetinAscii, u"a\u2028b\u2029"_s, R"("a\u2028b\u2029")"},
        {"ascii bmp disi", JsonMetinAscii, u"\U0001F600"_s, R"("\ud83d\ude00")"},
        {"ascii yalniz vekil", JsonMetinAscii, u"\xD800x"_s, R"("\ud800x")"},

        {"tirnakla sekme ve tirnak", JsonTirnakla, u"\t\""_s, R"("\t\"")"},
        {"tirnakla kod 1", JsonTirnakla, u"\x01"_s, R"("\u0001")"},
        {"tirnakla kisa kacislar", JsonTirnakla, u"\b\t\n\f\r"_s, R"("\b\t\n\f\r")"},
        {"tirnakla buyuk hex", JsonTirnakla, u"\x1b\x1f\x0b"_s, R"("\u001B\u001F\u000B")"},
        {"tirnakla ters bolu", JsonTirnakla, u"c:\\yol"_s, R"("c:\\yol")"},
        {"tirnakla ascii disi aynen", JsonTirnakla, u"\u00e7\u0130 \U0001F600 \x7f\x80"_s,
         "\"\u00e7\u0130 \U0001F600 \x7f\xc2\x80\""},
        {"tirnakla satir ayirici", JsonTirnakla, u"a\u2028b\u2029c"_s, R"("a\u2028b\u2029c")"},
        {"tirnakla bos", JsonTirnakla, u""_s, R"("")"},

        {"literal kisa kacislar yalniz t n r", JsMetinLiterali, u"\b\t\n\f\r"_s, R"("\u0008\t\n\u000C\r")"},
        {"literal kontrol buyuk hex", JsMetinLiterali, u"\x01\x1b\x1f\x0b"_s,
         R"("\u0001\u001B\u001F\u000B")"},
        {"literal tirnak ters bolu", JsMetinLiterali, u"a\"b\\c"_s, R"("a\"b\\c")"},
        {"literal satir ayirici", JsMetinLiterali, u"a\u2028b\u2029c"_s, R"("a\u2028b\u2029c")"},
        {"literal ascii disi aynen", JsMetinLiterali, u"\u00e7 \U0001F600 \x20\x7f'"_s,
         "\"\u00e7 \U0001F600  \x7f'\""},
        {"literal bos", JsMetinLiterali, u""_s, R"("")"},

        {"tek apostrof", TekTirnakliDuz, u"it's"_s, R"('it\'s')"},
        {"tek ters bolu", TekTirnakliDuz, u"a\\b"_s, R"('a\\b')"},
        {"tek kacmis apostrof", TekTirnakliDuz, u"\\'"_s, R"('\\\'')"},
        {"tek cift tirnak aynen", TekTirnakliDuz, u"\"\u00e7\""_s, "'\"\u00e7\"'"},
        {"tek satir sonu korunur", TekTirnakliDuz, u"a\r\nb"_s, "'a\r\nb'"},
        {"tek satir sonu bosluk", TekTirnakliSatir, u"a\r\nb\nc\rd"_s, "'a  b c d'"},
        {"tek bayrakla kacis", TekTirnakliSatir, u"%50 'x'\\"_s, R"('%50 \'x\'\\')"},
        {"tek bos", TekTirnakliDuz, u""_s, "''"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        EXPECT_EQ(Utf8(d.Islev(d.Girdi)), d.Beklenen);
    }
}

// The JSON forms (the script literal is one too) must read back as the very text that went in, and the
// ASCII form must stay ASCII.
TEST(JsKacis, JsonBicimleriGeriOkunur) {
    // No unpaired surrogate is among these texts: it has no valid UTF-8 form, so it could not be
    // compared after the round trip.
    const QString metinler[] = {
        u""_s,
        u"d\u00fcz metin"_s,
        u"\"\\/\b\f\n\r\t"_s,
        u"\x01\x02\x1f\x7f"_s,
        u"\u011f\u00fc\u015f\u0131\u00f6\u00e7\u0130 \U0001F600\U0001F1F9\U0001F1F7"_s,
        u"\u2028\u2029\uFEFF\uFFFD"_s,
        u"{\"ok\":false,\"hata\":\"a\\\"b\"}"_s,
    };
    for (const QString& m : metinler) {
        SCOPED_TRACE(Utf8(m));
        const std::string ascii = Utf8(JsonMetinAscii(m));
        // The cast makes the range check independent of whether char is signed; 127 is let through
        // because the ASCII form leaves it unescaped.
        for (const char c : ascii)
            ASSERT_TRUE(static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) < 128);
        EXPECT_EQ(nlohmann::json::parse(ascii).get<std::string>(), Utf8(m));
        EXPECT_EQ(nlohmann::json::parse(Utf8(JsonTirnakla(m))).get<std::string>(), Utf8(m));
        EXPECT_EQ(nlohmann::json::parse(Utf8(JsMetinLiterali(m))).get<std::string>(), Utf8(m));
    }
}

} // namespace
} // namespace nuvra
