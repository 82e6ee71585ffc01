/*
 * Tests form encoding of text and its decoding, as a pair and apart. FormKodla turns text into
 * UTF-8 bytes and writes each byte outside a small ASCII set as a percent escape, with a plus for
 * a space; FormCoz reverses this. The first test checks fixed pairs in both directions, the second
 * gives the decoder input that the encoder would not produce, and the last sends difficult text
 * and nearly all of Unicode through both.
 */
#include "bridge/FormKodlama.h"

#include "base/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

using namespace Qt::Literals::StringLiterals;
using namespace std::string_view_literals;

namespace nuvra {
namespace {

// Each pair holds both ways: the text encodes to exactly this form and the form decodes back.
TEST(FormKodlama, KodlaVeCozTablosu) {
    // A space becomes a plus, so a real plus has to be escaped as %2B or it would come back as a
    // space. Characters outside ASCII take one escape per UTF-8 byte: U+00E7 is C3 A7, hence
    // %C3%A7.
    struct {
        QString Metin;
        const char* Kodlu;
    } const durumlar[] = {
        {u""_s, ""},
        {u"abcXYZ019"_s, "abcXYZ019"},
        {u"-._~*"_s, "-._~*"},
        {u"a b  c"_s, "a+b++c"},
        {u"+"_s, "%2B"},
        {u"%"_s, "%25"},
        {u"&=?#/:;@"_s, "%26%3D%3F%23%2F%3A%3B%40"},
        {u"!'()"_s, "%21%27%28%29"},
        {u"\n\r\t\x7f"_s, "%0A%0D%09%7F"},
        {u"\u00e7"_s, "%C3%A7"},
        {u"\u0130\u0131\u011f"_s, "%C4%B0%C4%B1%C4%9F"},
        {u"\U0001F600"_s, "%F0%9F%98%80"},
        {u"{\"cmd\":\"x y\"}"_s, "%7B%22cmd%22%3A%22x+y%22%7D"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.Kodlu);
        EXPECT_EQ(Utf8(FormKodla(d.Metin)), d.Kodlu);
        EXPECT_EQ(Utf8(FormCoz(QString::fromLatin1(d.Kodlu))), Utf8(d.Metin));
    }
}

// Decoding never fails: a percent sign without two hex digits after it stays as text. In "%%41"
// the first percent is kept and %41 then gives A. Escapes that do not form valid UTF-8 become
// U+FFFD, and the character after them survives, as in "%C3(".
TEST(FormKodlama, CozmeOzelDurumlari) {
    struct {
        QString Girdi;
        // A string_view keeps its length, so the expected text with an embedded NUL is compared in
        // full.
        std::string_view Beklenen; // UTF-8
    } const durumlar[] = {
        {u"%2b%2B"_s, "++"sv},    {u"%c3%a7%C3%A7"_s, "\u00e7\u00e7"sv},
        {u"%"_s, "%"sv},          {u"a%"_s, "a%"sv},
        {u"%4"_s, "%4"sv},        {u"%zz"_s, "%zz"sv},
        {u"%4g1"_s, "%4g1"sv},    {u"%%41"_s, "%A"sv},
        {u"%+"_s, "% "sv},        {u"a%00b"_s, "a\0b"sv},
        {u"%FF"_s, "\uFFFD"sv},   {u"%C3"_s, "\uFFFD"sv},
        {u"%C3("_s, "\uFFFD("sv}, {u"\u00fc%20\u00e7+x"_s, "\u00fc \u00e7 x"sv},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(Utf8(d.Girdi));
        EXPECT_EQ(Utf8(FormCoz(d.Girdi)), d.Beklenen);
    }
}

TEST(FormKodlama, GidisDonusHerKarakterde) {
    const QString zor[] = {
        u"\u00c7a\u011f\u0131r\u0131\u015f \u0130stanbul \u00d6\u00fc\u00e7"_s,
        u"\U0001F600\U0001F44D\U0001F3FD \U0001F1F9\U0001F1F7"_s,
        u"1+1=2 %41 %zz % &a=b?c#d"_s,
        u"{\"cmd\":\"pellan_token_yaz\",\"params\":\"{\\\"token\\\":\\\"a.b+c/d==\\\"}\",\"_cb\":\"7\"}"_s,
    };
    for (const QString& m : zor) {
        SCOPED_TRACE(Utf8(m));
        EXPECT_EQ(FormCoz(FormKodla(m)), m);
    }

    // Every Unicode scalar value once, surrogates excluded.
    QString hepsi;
    // The loop starts at 1, leaving out NUL, whose decoding the table above covers with a%00b.
    for (char32_t k = 1; k <= 0x10FFFF; ++k) {
        if (k >= 0xD800 && k <= 0xDFFF)
            continue;
        hepsi += QString::fromUcs4(&k, 1);
    }
    const QString kodlu = FormKodla(hepsi);
    // The output must be plain ASCII from this set even for input that spans Unicode. The
    // assertion stops at the first bad character instead of reporting a huge number of them.
    for (const QChar c : kodlu)
        ASSERT_TRUE((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
                    QStringView(u"-._~*%+").contains(c))
            << static_cast<int>(c.unicode());
    EXPECT_EQ(FormCoz(kodlu), hepsi);
}

} // namespace
} // namespace nuvra
