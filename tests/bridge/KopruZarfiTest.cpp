#include "bridge/KopruZarfi.h"

#include "base/Utf8.h"
#include "fixtures/SecimliMetin.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace nuvra {
namespace {

std::string Y(const std::optional<QString>& A) {
    return test::SecimliMetin(A);
}

// Scheme, host, path and the name p match in any case. Both + and %20 decode to a space, while
// broken escapes such as %zz and %4 stay as written. Only the first ?p= separates, so "a?p=b" is
// kept whole.
TEST(KopruZarfi, KopruUrlBicimleriVeKomutMetni) {
    struct {
        QString Url;
        std::optional<QString> Metin;
    } const durumlar[] = {
        {u"qzbridge://%7B%22cmd%22%3A%22x%22%7D"_s, uR"({"cmd":"x"})"_s},
        {u"QZBRIDGE://a+b%20c"_s, u"a b c"_s},
        // The first form takes everything after the scheme, "?p=" included.
        {u"qzbridge://x?p=y"_s, u"x?p=y"_s},
        {u"https://qzbridge.invalid/?p=%7B%7D"_s, u"{}"_s},
        {u"https://QZBRIDGE.INVALID/x?P=1"_s, u"1"_s},
        {u"https://t.localhost/__qz/?p=a%C3%A7%e2%82%ac"_s, u"a\u00e7\u20ac"_s},
        {u"https://t.localhost/__QZ/?p=%zz%4"_s, u"%zz%4"_s},
        {u"https://t.localhost/__qz/?p=a?p=b"_s, u"a?p=b"_s},
        // A bridge URL without "?p=" has an empty command text.
        {u"https://t.localhost/__qz/"_s, u""_s},
        {u"https://t.localhost/__qz/?x=1&p=2"_s, u""_s},
        {u"https://t.localhost/qz/?p=1"_s, std::nullopt},
        {u"http://qzbridge.invalid?p=1"_s, std::nullopt},
        {u"https://t.localhost/a?u=qzbridge:x"_s, std::nullopt},
        {u"about:blank"_s, std::nullopt},
        {u""_s, std::nullopt},
    };
    for (const auto& d : durumlar)
        EXPECT_EQ(Y(KopruKomutMetni(d.Url)), Y(d.Metin)) << Utf8(d.Url);
}

TEST(KopruZarfi, ZarfUyeleriDuzDegerOlarakOkunur) {
    struct {
        QString Metin;
        bool Nesne;
        // Compared only when Nesne is true. A missing member reads as empty, but a null one as the
        // text "null".
        QString Cmd, Params, Cb;
    } const durumlar[] = {
        {uR"({"cmd":"rozet_yaz","params":"{\"sayi\":3}","_cb":"c1"})"_s, true, u"rozet_yaz"_s,
         uR"({"sayi":3})"_s, u"c1"_s},
        // An object or array as params reads as empty; numbers and literals as their text.
        {uR"({"cmd":"x","params":{"a":1},"_cb":7})"_s, true, u"x"_s, u""_s, u"7"_s},
        {uR"({"cmd":"x","params":[1],"_cb":null})"_s, true, u"x"_s, u""_s, u"null"_s},
        {uR"( {"cmd":true,"params":1.5} )"_s, true, u"true"_s, u"1.5"_s, u""_s},
        {uR"({})"_s, true, u""_s, u""_s, u""_s},
        {uR"([{"cmd":"x"}])"_s, false, {}, {}, {}},
        {uR"("{\"cmd\":\"x\"}")"_s, false, {}, {}, {}},
        {uR"({"cmd":"x")"_s, false, {}, {}, {}},
        {u""_s, false, {}, {}, {}},
    };
    for (const auto& d : durumlar) {
        const std::optional<TKopruZarfi> z = KopruZarfiOku(d.Metin);
        // Fatal on a mismatch, because the lines below dereference z.
        ASSERT_EQ(z.has_value(), d.Nesne) << Utf8(d.Metin);
        if (!z)
            continue;
        EXPECT_EQ(Utf8(z->Cmd), Utf8(d.Cmd)) << Utf8(d.Metin);
        EXPECT_EQ(Utf8(z->Params), Utf8(d.Params)) << Utf8(d.Metin);
        EXPECT_EQ(Utf8(z->Cb), Utf8(d.Cb)) << Utf8(d.Metin);
    }
}

// Full Unicode lowering would turn U+212A, the Kelvin sign, into a plain k.
TEST(KopruZarfi, KomutAdlariBuyukKucukHarfDuyarsiz) {
    EXPECT_EQ(Utf8(KomutAdiKucuk(u"PELLAN_TOKEN_OKU"_s)), "pellan_token_oku");
    EXPECT_EQ(Utf8(KomutAdiKucuk(u"NuvrasGoster"_s)), "nuvrasgoster");
    // Only ASCII letters fold: a look-alike never becomes a table name.
    EXPECT_EQ(Utf8(KomutAdiKucuk(u"G\u0130R\u212A"_s)), Utf8(u"g\u0130r\u212A"_s));
}

// The message must be an object with a member spelled exactly cmd; its value may be of another
// type, as in {"cmd":1}. A string is unwrapped, an array is not.
TEST(KopruZarfi, WebMesajiKomutMetni) {
    struct {
        QString Mesaj;
        std::optional<QString> Metin;
    } const durumlar[] = {
        {uR"({"cmd":"geri_bos"})"_s, uR"({"cmd":"geri_bos"})"_s},
        {u" \r\n{\"cmd\":\"x\"}\t "_s, uR"({"cmd":"x"})"_s},
        // A posted string holding the envelope is unwrapped, then trimmed again.
        {uR"("{\"cmd\":\"geri_bos\"}")"_s, uR"({"cmd":"geri_bos"})"_s},
        {uR"(" \n{\"cmd\":1} ")"_s, uR"({"cmd":1})"_s},
        {uR"({"command":"geri_bos"})"_s, std::nullopt},
        {uR"({"CMD":"x"})"_s, std::nullopt},
        {uR"("merhaba")"_s, std::nullopt},
        {uR"(["{\"cmd\":1}"])"_s, std::nullopt},
        {uR"("{\"cmd\":1)"_s, std::nullopt},
        {u"7"_s, std::nullopt},
        {u"  "_s, std::nullopt},
        {u""_s, std::nullopt},
    };
    for (const auto& d : durumlar)
        EXPECT_EQ(Y(WebMesajiKomutMetni(d.Mesaj)), Y(d.Metin)) << Utf8(d.Mesaj);
}

TEST(KopruZarfi, KomutIsleUrluFormKodluVeGeriCozulur) {
    EXPECT_EQ(Utf8(KopruKomutUrl(u"{\"cmd\":\"a b\",\"_cb\":\"\u00e7\"}"_s)),
              "https://127.0.0.1/__qz/?p=%7B%22cmd%22%3A%22a+b%22%2C%22_cb%22%3A%22%C3%A7%22%7D");
    // These texts hold what the encoding itself uses: an unescaped + would return as a space and a
    // bare % could start an escape. The emoji is a surrogate pair in UTF-16, and the empty text
    // must return as empty, not as no command.
    for (const QString& json :
         {uR"({"cmd":"x","params":"{\"a\":\"+ & ?p= %\"}"})"_s, u"{\"cmd\":\"\U0001F600\\n\"}"_s, u""_s})
        EXPECT_EQ(Y(KopruKomutMetni(KopruKomutUrl(json))), Y(json));
}

} // namespace
} // namespace nuvra
