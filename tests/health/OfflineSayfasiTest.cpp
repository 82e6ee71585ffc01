// The offline page as a document: its wording, its tab key, where its retry goes, and what it does in a
// real offscreen page.

#include "health/OfflineSayfasi.h"

#include "base/Utf8.h"
#include "bridge/YerelSayfaYazisi.h"
#include "health/GezinmeTutanSayfa.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace nuvra {
namespace {

// The table pins the heading in full but only the beginning of the body text, so rows can share
// one prefix; the two longest texts are compared whole after the loop. Without the security flag,
// states 0 and 2 give the same heading and the same opening words.
TEST(OfflineSayfasi, WordingPerCase) {
    const QString guvenlik = u"Guvenli baglanti yenileniyor"_s;
    const QString sunucu = u"Sunucuya ulasilamiyor"_s;
    const QString internet = u"Internet baglantisi yok"_s;
    struct {
        bool Guvenlik;
        int Net;
        QString Baslik;
        QString MetinBasi;
    } const durumlar[] = {
        // The security variant wins whatever the internet state.
        {true, 0, guvenlik,
         u"Guvenlik sertifikamiz su an yenileniyor olabilir. Verileriniz guvende \u2014 kisa"_s},
        {true, 1, guvenlik, u"Guvenlik sertifikamiz"_s},
        {true, 2, guvenlik, u"Guvenlik sertifikamiz"_s},
        // Only a measured, reachable internet blames the server.
        {false, 1, sunucu, u"Internet baglantiniz calisiyor ancak Nuvra sunucusuna su an erisilemiyor."_s},
        {false, 2, internet,
         u"Sunucuya ulasilamiyor. Wi-Fi veya mobil verinizi kontrol edip tekrar deneyin."_s},
        {false, 0, internet, u"Sunucuya ulasilamiyor. Wi-Fi"_s},
    };
    for (const auto& d : durumlar) {
        const TOfflineMetni m = OfflineMetni(d.Guvenlik, d.Net);
        // Both inputs are streamed because the rows share headings, so the heading alone would not
        // tell which row failed.
        EXPECT_EQ(Utf8(m.Baslik), Utf8(d.Baslik)) << d.Guvenlik << " " << d.Net;
        EXPECT_TRUE(m.Metin.startsWith(d.MetinBasi)) << Utf8(m.Metin);
    }
    // The loop would still pass if the end of this text changed, such as the promise that the
    // problem resolves by itself, so the whole text is compared here.
    EXPECT_EQ(
        Utf8(OfflineMetni(true, 0).Metin),
        Utf8(u"Guvenlik sertifikamiz su an yenileniyor olabilir. Verileriniz guvende \u2014 kisa sure sonra "
             u"otomatik olarak duzelecek. Dilerseniz Tekrar Dene'ye dokunun."_s));
    EXPECT_EQ(
        Utf8(OfflineMetni(false, 1).Metin),
        Utf8(u"Internet baglantiniz calisiyor ancak Nuvra sunucusuna su an erisilemiyor. Kisa sure sonra "
             u"otomatik tekrar denenecek."_s));
}

// The key is what the page sends back as "params" of its retry command, so a changed key changes
// what the receiver sees. An index below the range falls back to the first tab's key: -1 gives the
// same result as 0.
TEST(OfflineSayfasi, TabKeys) {
    EXPECT_EQ(Utf8(OfflineSekmeAnahtari(0)), "nuvra");
    EXPECT_EQ(Utf8(OfflineSekmeAnahtari(1)), "nuvram");
    EXPECT_EQ(Utf8(OfflineSekmeAnahtari(2)), "nuvras");
    EXPECT_EQ(Utf8(OfflineSekmeAnahtari(-1)), "nuvra");
}

TEST(OfflineSayfasi, ReturnHost) {
    const QString sohbet = u"https://t.nuvra.localhost"_s;
    struct {
        QString SonUrl;
        QString Host;
    } const durumlar[] = {
        {u"https://t.nuvra.localhost/panel/chat.html?embed=apk&t=1"_s, u"https://t.nuvra.localhost"_s},
        {u"https://kim.nuvra.localhost:8443/oauth/authorize"_s, u"https://kim.nuvra.localhost:8443"_s},
        {u"HTTP://S.Nuvra.Localhost/x"_s, u"HTTP://S.Nuvra.Localhost"_s},
        {u"http://127.0.0.1:9"_s, u"http://127.0.0.1:9"_s},                // no path: the whole URL
        {u"https://s.nuvra.localhost/"_s, u"https://s.nuvra.localhost"_s}, // the trailing slash goes
        {u"https://s.nuvra.localhost//a"_s, u"https://s.nuvra.localhost"_s},
        // A query or fragment right after the host is not part of it (it may carry a token).
        {u"https://m.nuvra.localhost?nuvra_at=gizli"_s, u"https://m.nuvra.localhost"_s},
        {u"https://m.nuvra.localhost#x/y"_s, u"https://m.nuvra.localhost"_s},
        // Anything else returns to the chat app.
        {u""_s, sohbet},
        {u"about:blank"_s, sohbet},
        {u"data:text/html;charset=UTF-8,%3Cb%3E"_s, sohbet},
        {u"ftp://t.nuvra.localhost/"_s, sohbet},
        {u"httpx://t.nuvra.localhost/"_s, sohbet},
        {u" https://t.nuvra.localhost/"_s, sohbet},
        {u"t.nuvra.localhost/panel"_s, sohbet},
        // Characters a script literal must escape stay part of the host text.
        {u"https://a\"b\\c.localhost/x"_s, u"https://a\"b\\c.localhost"_s},
    };
    // Each row gets the same fall-back, so a row that expects it shows that the URL was refused as
    // a whole, not partly parsed.
    for (const auto& d : durumlar)
        EXPECT_EQ(Utf8(OfflineDonusHostu(d.SonUrl, sohbet)), Utf8(d.Host)) << Utf8(d.SonUrl);
}

TEST(OfflineSayfasi, DocumentParts) {
    const QString h = OfflineSayfasiHtml(OfflineMetni(false, 1), u"nuvram"_s, u"https://t.nuvra.localhost"_s);
    // The fragments are matched to the character, including the space in " td()" and the two
    // spaces before the button, so reformatting the page template fails here even if the page
    // looks the same. The last one pins the automatic retry, every 30000 ms.
    for (
        const QString& parca : {
            u"<meta charset=\"UTF-8\">"_s,
            u"<meta name=\"viewport\" content=\"width=device-width,initial-scale=1,maximum-scale=1\">"_s,
            u"background:#0a0a0a"_s,
            YerelSayfaYaziKurali(),
            u".logo{font-size:46px;font-weight:900;letter-spacing:-2px;color:#E30A17;margin-bottom:18px}"_s,
            u".btn-ikincil{background:#1c1c1c;color:#ddd;border:1px solid #333}"_s,
            u"<div class=\"logo\">Nuvra</div><div class=\"ikon\">&#128246;</div>"
            u"<div class=\"bas\">Sunucuya ulasilamiyor</div><div class=\"aciklama\">Internet baglantiniz calisiyor"_s,
            u"</div>  <button class=\"btn btn-al\" onclick=\" td()\">&#128260; Tekrar Dene</button>"
            u"<div class=\"durum\" id=\"durum\"></div>"_s,
            u"var _retrySayac=0;var _qzHost=\"https://t.nuvra.localhost\";"_s,
            u"setInterval( td, 30000);"_s,
        })
        EXPECT_TRUE(h.contains(parca)) << Utf8(parca);
    // Values are script literals: a quote, a backslash or markup cannot leave them.
    const QString kotu =
        OfflineSayfasiHtml(OfflineMetni(true, 0), u"nuv\"ram"_s, u"https://a\"b\\c</script>"_s);
    EXPECT_TRUE(kotu.contains(u"var _qzHost=\"https://a\\\"b\\\\c\\u003C/script>\";"_s)) << Utf8(kotu);
    EXPECT_TRUE(kotu.contains(u"var _qzSekme=\"nuv\\\"ram\";"_s));
    // An HTML parser ends a script element at the first end tag, even inside a string literal. The
    // single match is the page's own end tag; a second one would mean that the host's text had got
    // through unescaped.
    EXPECT_EQ(kotu.count(u"</script>"_s), 1);
    // "<!--" changes how an HTML parser reads the rest of a script, and U+2028 is a line separator
    // that older JavaScript engines do not accept inside a string literal, so both are written as
    // escapes.
    EXPECT_EQ(Utf8(HtmlBetikLiterali(u"<!--x\u2028"_s)), Utf8(u"\"\\u003C!--x\\u2028\""_s));
}

// ---- in a real page

class OfflineSayfasiBelgede : public ::testing::Test {
protected:
    bool Yukle(const QString& AHtml) { return FG.Yukle(AHtml); }
    QString Calistir(const QString& AKod) { return FG.Calistir(AKod); }
    // Gives the command's JSON text out of a target URL, so the tests compare the command itself
    // and not its percent-encoding.
    static QString Komut(const QString& AUrl) { return test::TGezinmeTutanGorunum::Komut(AUrl); }

    // Must stay declared before FSayfa: members are initialised in the order of declaration, and
    // FSayfa takes its address from this object.
    test::TGezinmeTutanGorunum FG;
    test::TGezinmeTutanSayfa* FSayfa = &FG.Sayfa();
};

TEST_F(OfflineSayfasiBelgede, RetrySendsTheCommandForTheTabToTheReturnHost) {
    ASSERT_TRUE(
        Yukle(OfflineSayfasiHtml(OfflineMetni(false, 2), u"nuvras"_s, u"https://s.nuvra.localhost:8443"_s)));
    EXPECT_EQ(Utf8(Calistir(u"document.querySelector('.bas').textContent"_s)), "Internet baglantisi yok");
    EXPECT_EQ(Utf8(Calistir(u"document.getElementById('durum').textContent"_s)), "");
    // The trailing "1" gives the script a plain result of its own, whatever td() returns.
    Calistir(u"td(); 1"_s);
    // The navigation shows up through the event loop, not inside the script call, so it has to be
    // waited for.
    ASSERT_TRUE(test::QtUygulamasi::Bekle([&] { return !FSayfa->Gezinmeler.isEmpty(); }));
    EXPECT_EQ(Utf8(Calistir(u"document.getElementById('durum').textContent"_s)), "Baglanti deneniyor... (1)");
    const QString hedef = FSayfa->Gezinmeler.first();
    // "%7B" is the encoded "{" of the command's JSON. The port has to survive, since the host is
    // used as it was given.
    EXPECT_TRUE(hedef.startsWith(u"https://s.nuvra.localhost:8443/__qz/?p=%7B"_s)) << Utf8(hedef);
    EXPECT_EQ(Utf8(Komut(hedef)), R"({"cmd":"offline_retry","params":"nuvras"})");

    // The button does the same, and counts on.
    Calistir(u"document.querySelector('button.btn-al').click(); 1"_s);
    // The status going from (1) to (2) shows that the first attempt left the document in place: a
    // reload would start the counter again. The exact counts also rely on the page's own timer,
    // whose first call to td() comes 30 seconds after loading.
    ASSERT_TRUE(test::QtUygulamasi::Bekle([&] { return FSayfa->Gezinmeler.size() == 2; }));
    EXPECT_EQ(Utf8(Calistir(u"document.getElementById('durum').textContent"_s)), "Baglanti deneniyor... (2)");

    // A host that offers the message handler gets the target posted instead.
    Calistir(u"window.verilen = []; window.webkit = {messageHandlers: {bridge: {postMessage: function (m) {"
             u" window.verilen.push(m); }}}}; td(); window.verilen.join('|')"_s);
    // The posted message is the same target URL that would otherwise be navigated to, so the same
    // decoder reads it.
    EXPECT_EQ(Utf8(Komut(Calistir(u"window.verilen[0]"_s))), R"({"cmd":"offline_retry","params":"nuvras"})");
    // Still two: with the handler present, td() posts and does not navigate as well.
    EXPECT_EQ(FSayfa->Gezinmeler.size(), 2);
}

TEST_F(OfflineSayfasiBelgede, HostWithQuoteBackslashOrMarkupStaysAStringLiteral) {
    // Tries each way out of the literal: a double quote, a backslash, a single quote followed by
    // code, and an end tag followed by a second script. If one of them worked, window.ele would
    // become 1 or 2.
    const QString host = u"https://a\"b\\c';window.ele=1;//</script><script>window.ele=2</script>"_s;
    ASSERT_TRUE(Yukle(OfflineSayfasiHtml(OfflineMetni(false, 0), u"nuvra"_s, host)));
    // Reading the variable back shows that the escaping loses nothing: the script sees exactly the
    // host that was passed in.
    EXPECT_EQ(Utf8(Calistir(u"_qzHost"_s)), Utf8(host));
    // "function" shows that the page's script was parsed and run to its definitions; without that,
    // the missing window.ele would prove nothing, because a script with a syntax error sets
    // nothing either.
    EXPECT_EQ(Utf8(Calistir(u"typeof td + ' ' + typeof window.ele"_s)), "function undefined");
}

} // namespace
} // namespace nuvra
