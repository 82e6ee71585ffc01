/*
 * Checks how a JSON text is parsed and how a member is read as plain text. JsonCozumle gives back
 * an empty result for bad input, so the tests assert has_value before they dereference it.
 * DuzDeger then turns the named member into a string, whether it was text, number, boolean or
 * null, and gives an empty string for an object, an array or a missing name.
 */
#include "base/JsonDeger.h"

#include "base/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

using namespace Qt::Literals::StringLiterals;
using namespace std::string_view_literals;

namespace nuvra {
namespace {

TEST(JsonDeger, UyeDuzDegerleri) {
    const auto obje = JsonCozumle(uR"({
        "s": "metin", "bos": "", "tr": "\u00e7\u011f", "kacis": "a\"b\\n\/", "nul": "a\u0000b",
        "n": 12, "sifir": 0, "neg": -3, "buyuk": 18446744073709551615, "eksibuyuk": -9223372036854775808,
        "f": 1.5, "f0": 12.0, "onda": 0.1, "us": 1e20, "kucuk": 1.25e-7, "eksi0": -0.0,
        "t": true, "y": false, "z": null,
        "o": {"a": 1}, "ob": {}, "a": [1, 2], "ab": []
    })"_s);
    ASSERT_TRUE(obje.has_value());
    struct {
        const char* Ad;
        // A view carries its own length, which the text with a zero byte needs: "a\0b"sv is 3
        // characters, while a plain char pointer would end after the a.
        std::string_view Beklenen; // UTF-8
    } const durumlar[] = {
        {"s", "metin"},
        {"bos", ""},
        {"tr", "\u00e7\u011f"},
        {"kacis", "a\"b\\n/"},
        {"nul", "a\0b"sv},
        {"n", "12"},
        {"sifir", "0"},
        {"neg", "-3"},
        {"buyuk", "18446744073709551615"},
        {"eksibuyuk", "-9223372036854775808"},
        {"f", "1.5"},
        {"f0", "12.0"},
        {"onda", "0.1"},
        {"us", "1e+20"},
        {"kucuk", "1.25e-07"},
        {"eksi0", "-0.0"},
        {"t", "true"},
        {"y", "false"},
        {"z", "null"},
        {"o", ""},
        {"ob", ""},
        {"a", ""},
        {"ab", ""},
        {"yok", ""},
        {"S", ""}, // names are case-sensitive
        {"", ""},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        EXPECT_EQ(Utf8(DuzDeger(*obje, d.Ad)), d.Beklenen);
    }
}

TEST(JsonDeger, ObjeOlmayanKokBosVerir) {
    // Each of these is valid JSON, so parsing succeeds; it is the lookup that has to cope with a
    // root that has no members.
    for (const QString& metin : {u"[\"x\"]"_s, u"\"x\""_s, u"12"_s, u"null"_s, u"true"_s}) {
        SCOPED_TRACE(Utf8(metin));
        const auto kok = JsonCozumle(metin);
        ASSERT_TRUE(kok.has_value());
        EXPECT_EQ(DuzDeger(*kok, "x"), QString());
    }
}

TEST(JsonDeger, CozumleGecerliVeGecersiz) {
    // Blanks around the value are accepted, but a second value or stray text after it is not. The
    // refusals also cover JavaScript habits that JSON lacks: single quotes, bare names, a trailing
    // comma, NaN and \x escapes.
    struct {
        QString Metin;
        bool Gecerli;
    } const durumlar[] = {
        {u"{}"_s, true},
        {u"  {\"a\":1}\r\n"_s, true},
        {u"[1,2]"_s, true},
        {u"\"metin\""_s, true},
        {u"{\"a\":\"\u00e7\U0001F600\"}"_s, true},
        {u""_s, false},
        {u"   "_s, false},
        {u"{"_s, false},
        {u"{\"a\":1} x"_s, false},
        {u"{\"a\":1}{}"_s, false},
        {u"{'a':1}"_s, false},
        {u"{\"a\":1,}"_s, false},
        {u"{a:1}"_s, false},
        {u"nul"_s, false},
        {u"NaN"_s, false},
        {u"{\"a\":\"\\x41\"}"_s, false},
        {u"{\"a\":\"sat\nir\"}"_s, false},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(Utf8(d.Metin));
        EXPECT_EQ(JsonCozumle(d.Metin).has_value(), d.Gecerli);
    }
}

// A repeated key keeps its first place and takes its last value.
TEST(JsonDeger, TekrarlananAnahtar) {
    const auto obje = JsonCozumle(uR"({"cmd":"ilk","x":1,"cmd":"son"})"_s);
    ASSERT_TRUE(obje.has_value());
    EXPECT_EQ(DuzDeger(*obje, "cmd"), u"son"_s);
    // The size is asserted first because begin() must have a member to point at.
    ASSERT_EQ(obje->size(), 2u);
    EXPECT_EQ(obje->begin().key(), "cmd");
}

// The parameter member is itself a JSON text whose members read the same way.
TEST(JsonDeger, ZarfIcindeParametreler) {
    // The quotes inside params are escaped, so the first parse yields a string with plain quotes,
    // which the second parse can read as an object.
    const auto zarf = JsonCozumle(uR"({"cmd":"nuvram_goster",
        "params":"{\"oda_id\":\"!r:m.example\",\"video\":true,\"n\":3}", "_cb":7})"_s);
    ASSERT_TRUE(zarf.has_value());
    EXPECT_EQ(DuzDeger(*zarf, "cmd"), u"nuvram_goster"_s);
    EXPECT_EQ(DuzDeger(*zarf, "_cb"), u"7"_s);
    const auto params = JsonCozumle(DuzDeger(*zarf, "params"));
    ASSERT_TRUE(params.has_value());
    EXPECT_EQ(DuzDeger(*params, "oda_id"), u"!r:m.example"_s);
    EXPECT_EQ(DuzDeger(*params, "video"), u"true"_s);
    EXPECT_EQ(DuzDeger(*params, "n"), u"3"_s);
}

} // namespace
} // namespace nuvra
