/*
 * Checks that credentials in bridge text are replaced by *** while the text around them stays
 * readable. KimlikBilgisiGizle masks plain text, JSON and query strings; KopruUrlKimlikGizle does
 * the same for a URL whose command text may be form-encoded. KopruLogMetni and KopruUrlLogMetni
 * turn the same two kinds of input into a log line with a length limit. Where the output form is
 * fixed, a case compares the whole masked text; elsewhere SirYok only looks for the sample
 * secrets.
 */
#include "bridge/KopruLogGizleme.h"

#include "base/Utf8.h"
#include "bridge/FormKodlama.h"
#include "bridge/KopruZarfi.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace nuvra {
namespace {

// Every secret in these cases is one of these; none may survive in any form.
const QStringList kSirlar = {u"abc123"_s, u"def456"_s, u"xyz789"_s};

// Looks for whole secrets, case-sensitively, so a leftover piece such as "abc" passes here. The
// expectations are non-fatal: a leak is reported under ANe and the remaining cases still run.
void SirYok(const QString& AMetin, const std::string& ANe) {
    for (const QString& sir : kSirlar)
        EXPECT_FALSE(AMetin.contains(sir)) << ANe << ": " << Utf8(AMetin);
}

// The rows fix where a value ends. A string value keeps its quotes at their own escape depth, and
// \" inside it does not end it. A number, array or object becomes a bare ***, so [1,{"b":2}] goes
// as one value and "c":3 after it survives; the result need not be valid JSON. Text cut off inside
// a value gets its open quotes closed, inner \" first and then the outer ", but no braces.
TEST(KopruLogGizleme, JsonMetnindeVeIcIceDizgilerde) {
    struct {
        const char* Ad;
        QString Girdi;
        QString Beklenen;
    } const durumlar[] = {
        {"duz", uR"({"token":"abc123","homeserver":"m.x"})"_s, uR"({"token":"***","homeserver":"m.x"})"_s},
        {"zarf params dizgisi",
         uR"({"cmd":"pellan_token_yaz","params":"{\"token\":\"abc123\",\"refresh_token\":\"def456\",\"homeserver\":\"m.x\"}","_cb":"c1"})"_s,
         uR"({"cmd":"pellan_token_yaz","params":"{\"token\":\"***\",\"refresh_token\":\"***\",\"homeserver\":\"m.x\"}","_cb":"c1"})"_s},
        {"bosluklu", u"{ \"matrix_token\" :\n \"xyz789\" , \"user_id\":\"@a\" }"_s,
         u"{ \"matrix_token\" :\n \"***\" , \"user_id\":\"@a\" }"_s},
        {"dizgi olmayan", uR"({"token":12345,"a":{"refresh_token":[1,{"b":2}],"c":3}})"_s,
         uR"({"token":***,"a":{"refresh_token":***,"c":3}})"_s},
        {"buyuk harf", uR"({"TOKEN":"abc123"})"_s, uR"({"TOKEN":"***"})"_s},
        {"kacisli ad", uR"({"\u0074oken":"abc123"})"_s, uR"({"\u0074oken":"***"})"_s},
        {"kacisli deger", uR"({"token":"ab\"c\\123"})"_s, uR"({"token":"***"})"_s},
        {"iki kat ic ice", uR"({"params":"{\"ic\":\"{\\\"token\\\":\\\"abc123\\\"}\"}"})"_s,
         uR"({"params":"{\"ic\":\"{\\\"token\\\":\\\"***\\\"}\"}"})"_s},
        {"kesik", uR"({"cmd":"x","params":"{\"token\":\"abc123)"_s,
         uR"({"cmd":"x","params":"{\"token\":\"***\"")"_s},
        {"kacisi bozuk", uR"({\"token\":\"abc123\"})"_s, uR"({\"token\":\"***\"})"_s},
        {"sorguda", u"https://t.x/panel/chat.html?embed=apk&token=abc123&user=u&NUVRA_AT=def456#f"_s,
         u"https://t.x/panel/chat.html?embed=apk&token=***&user=u&NUVRA_AT=***#f"_s},
        {"dizgideki url", uR"({"url":"https://t.x/?refresh_token=abc123&a=1"})"_s,
         uR"({"url":"https://t.x/?refresh_token=***&a=1"})"_s},
        // Credentials only: look-alike names and values stay as they were.
        {"benzer adlar", uR"({"tokens":"abc","pellan_token_len":5,"user":"token","t":"?tokenx=1"})"_s,
         uR"({"tokens":"abc","pellan_token_len":5,"user":"token","t":"?tokenx=1"})"_s},
        {"json degil", u"merhaba token"_s, u"merhaba token"_s},
    };
    for (const auto& d : durumlar) {
        const QString g = KimlikBilgisiGizle(d.Girdi);
        EXPECT_EQ(Utf8(g), Utf8(d.Beklenen)) << d.Ad;
        // Values such as 12345 and ab\"c\\123 are not in kSirlar, so for those rows only the
        // comparison above can fail.
        SirYok(g, d.Ad);
    }
}

TEST(KopruLogGizleme, KopruUrlundeKodluKomutMetni) {
    // The space in the user id shows that unmasked members also survive decoding and encoding: it
    // has to come back in the encoded form FormKodla and KopruKomutUrl give it.
    const QString zarf =
        uR"({"cmd":"activity_config_yaz","params":"{\"matrix_token\":\"xyz789\",\"user_id\":\"@a b\"}"})"_s;
    const QString maskeli =
        uR"({"cmd":"activity_config_yaz","params":"{\"matrix_token\":\"***\",\"user_id\":\"@a b\"}"})"_s;
    // Written back masked in the program's own encoding.
    EXPECT_EQ(Utf8(KopruUrlKimlikGizle(u"qzbridge://"_s + FormKodla(zarf))),
              Utf8(u"qzbridge://"_s + FormKodla(maskeli)));
    EXPECT_EQ(Utf8(KopruUrlKimlikGizle(KopruKomutUrl(zarf))), Utf8(KopruKomutUrl(maskeli)));

    // Only the absence of the secrets is checked here, not the spelling of the masked URL. In the
    // third URL the token stands in front of p=, outside any command text, and the last URL is no
    // bridge URL at all, so masking cannot depend on finding a command.
    const QString durumlar[] = {
        // encodeURIComponent's form, lower-case escapes, and no encoding at all.
        u"qzbridge://%7b%22cmd%22%3a%22pellan_token_yaz%22%2c%22params%22%3a%22%7b%5c%22token%5c%22%3a%5c%22abc123%5c%22%7d%22%7d"_s,
        u"https://h.localhost/__qz/?p={\"params\":\"{\\\"refresh_token\\\":\\\"def456\\\"}\"}"_s,
        u"https://qzbridge.invalid/?x=1&token=xyz789&p=%7B%7D"_s,
        u"https://dis.localhost/a?b=1&access_token=abc123"_s,
    };
    for (const QString& url : durumlar)
        SirYok(KopruUrlKimlikGizle(url), Utf8(url));

    // Nothing to hide: the URL is kept exactly as the page wrote it.
    const QString temiz = u"qzbridge://%7b%22cmd%22%3a%22geri_bos%22%7d"_s;
    // The lower-case %7b is what makes this telling: KopruKomutUrl writes %7B, so a URL that was
    // decoded and encoded again would differ.
    EXPECT_EQ(Utf8(KopruUrlKimlikGizle(temiz)), Utf8(temiz));
}

// Every credential name, in each place a page puts one: JSON params of a command (inside the envelope's
// params string), form parameters, a URL query and fragment. The value goes; the name and everything else
// stay.
TEST(KopruLogGizleme, EveryCredentialKeyIsMaskedInJsonParamsFormParamsAndUrlQueries) {
    // The last names cover mixed case and a credential word at the end of a longer name, after _
    // or -. Masking has to accept these and still leave token_len and errorcode alone.
    const char* const anahtarlar[] = {"token",
                                      "refresh_token",
                                      "matrix_token",
                                      "access_token",
                                      "id_token",
                                      "nuvra_at",
                                      "password",
                                      "sifre",
                                      "code",
                                      "Authorization",
                                      "pellan_access_TOKEN",
                                      "X-Csrf-Token"};
    for (const char* a : anahtarlar) {
        const QString k = QString::fromLatin1(a);
        // The name is spliced into input and expectation alike, so its spelling must come through
        // unchanged, as in pellan_access_TOKEN. In the query rows the value ends at & or #, and in
        // the URL inside JSON at &.
        struct {
            const char* Bicim;
            QString Girdi;
            QString Beklenen;
        } const durumlar[] = {
            {"json params", uR"({"cmd":"x","params":"{")"_s + k + uR"(":"abc123","a":1}","_cb":"c"})"_s,
             uR"({"cmd":"x","params":"{")"_s + k + uR"(":"***","a":1}","_cb":"c"})"_s},
            {"json sayi", uR"({")"_s + k + uR"(":123456,"a":1})"_s, uR"({")"_s + k + uR"(":***,"a":1})"_s},
            {"form", u"a=b&"_s + k + u"=abc123&c=d"_s, u"a=b&"_s + k + u"=***&c=d"_s},
            {"form basta", k + u"=abc123&c=d"_s, k + u"=***&c=d"_s},
            {"url sorgu", u"https://kim.x.localhost/cb?state=s&"_s + k + u"=abc123#f"_s,
             u"https://kim.x.localhost/cb?state=s&"_s + k + u"=***#f"_s},
            {"url parca", u"https://kim.x.localhost/cb#"_s + k + u"=abc123&state=s"_s,
             u"https://kim.x.localhost/cb#"_s + k + u"=***&state=s"_s},
            {"json url", uR"({"url":"https://t.x/?)"_s + k + uR"(=abc123&a=1"})"_s,
             uR"({"url":"https://t.x/?)"_s + k + uR"(=***&a=1"})"_s},
        };
        for (const auto& d : durumlar) {
            const std::string ad = std::string(a) + " / " + d.Bicim;
            EXPECT_EQ(Utf8(KimlikBilgisiGizle(d.Girdi)), Utf8(d.Beklenen)) << ad;
            // The log line is checked only for secrets; its exact text is left to the comparison
            // of KimlikBilgisiGizle above.
            SirYok(KopruLogMetni(d.Girdi), ad);
        }
        // The same command as a bridge URL.
        const QString zarf = uR"({"cmd":"x","params":"{")"_s + k + uR"(":"def456"}"})"_s;
        // Two carriers for one command: behind ?p= in an https URL, then directly behind the
        // qzbridge scheme.
        SirYok(KopruUrlLogMetni(KopruKomutUrl(zarf)), a);
        SirYok(KopruUrlLogMetni(u"qzbridge://"_s + FormKodla(zarf)), a);
    }

    // Authorization as a header line and as a JSON member; the scheme stays.
    struct {
        QString Girdi;
        QString Beklenen;
    } const basliklar[] = {
        {u"Authorization: Bearer abc123"_s, u"Authorization: Bearer ***"_s},
        {u"istek basliklari authorization:bearer abc123, accept: */*"_s,
         u"istek basliklari authorization:bearer ***, accept: */*"_s},
        {u"Authorization: Basic def456=="_s, u"Authorization: Basic ***"_s},
        {u"Authorization: xyz789"_s, u"Authorization: ***"_s},
        {uR"({"headers":{"Authorization":"Bearer abc123","Accept":"a"}})"_s,
         uR"({"headers":{"Authorization":"***","Accept":"a"}})"_s},
        {uR"({"params":"{"h":"Authorization: Bearer abc123"}"})"_s,
         uR"({"params":"{"h":"Authorization: Bearer ***"}"})"_s},
    };
    for (const auto& b : basliklar) {
        EXPECT_EQ(Utf8(KimlikBilgisiGizle(b.Girdi)), Utf8(b.Beklenen));
        SirYok(KopruLogMetni(b.Girdi), Utf8(b.Girdi));
    }

    // Names that only look like one stay, with their values.
    const QString benzer = u"?tokens=1&codec=h264&passwords=2&unicode=3&token_len=4&errorcode=5"_s;
    // unicode and errorcode end in "code" with no separator before it, which is what sets them
    // apart from a name like X-Csrf-Token.
    EXPECT_EQ(Utf8(KimlikBilgisiGizle(benzer)), Utf8(benzer));
}

TEST(KopruLogGizleme, KesmedenOnceGizlerKontrolKarakterleriniKacirir) {
    // Repeats abc123 six times, so a leaked run of eight or more characters is sure to contain
    // "abc", which occurs nowhere else in the envelope.
    const QString sir = u"abc123abc123abc123abc123abc123abc123"_s;
    // Slides the secret across the limit of 200. In the raw envelope it starts at index 33 +
    // dolgu: at 150 that is 183, so the limit falls inside its 36 characters, and from 170 on it
    // starts at 203 or later.
    for (int dolgu = 150; dolgu <= 200; dolgu += 5) {
        const QString zarf =
            uR"({"cmd":")"_s + QString(dolgu, u'x') + uR"(","params":"{\"token\":\")"_s + sir + uR"(\"}"})"_s;
        const QString satir = KopruLogMetni(zarf, 200);
        // An upper bound, not an equality: with a fill of 150 the masked envelope has only 183 + 3
        // + 5 = 191 characters.
        EXPECT_LE(satir.size(), 200);
        EXPECT_FALSE(satir.contains(u"abc"_s)) << dolgu << ": " << Utf8(satir);
        const QString urlSatiri = KopruUrlLogMetni(KopruKomutUrl(zarf), 200);
        EXPECT_FALSE(urlSatiri.contains(u"abc"_s)) << dolgu << ": " << Utf8(urlSatiri);
    }
    // Line breaks and other control characters become %XX, so page text cannot start a log line of
    // its own; the printable | stays.
    EXPECT_EQ(Utf8(KopruLogMetni(u"a\nb\r\u0001\u007f|"_s)), "a%0Ab%0D%01%7F|");
    // The cut keeps the first characters and adds no mark that something is missing.
    EXPECT_EQ(Utf8(KopruLogMetni(u"abcdef"_s, 3)), "abc");
}

} // namespace
} // namespace nuvra
