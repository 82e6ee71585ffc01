// The scripts that find the engine's network error page (and the social tab's blank page) in a loaded
// document, run in a real offscreen page.

#include "health/HataSayfasiBetikleri.h"

#include "base/Utf8.h"
#include "fixtures/YerelHttp.h"
#include "health/GezinmeTutanSayfa.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace nuvra {
namespace {

using test::QtUygulamasi;
using test::TGezinmeTutanGorunum;
using test::TYerelHttp;

// Joins a list into one line, so that two lists compare as plain text and a failed check prints
// both in readable form. An empty list gives an empty string.
std::string Y(const QStringList& A) {
    return Utf8(A.join(u" | "_s));
}

TEST(HataSayfasiBetikleri, FallBackOrigins) {
    struct {
        QString Ev;
        QString Alan;
    } const durumlar[] = {
        {u"m.nuvrabiz.com"_s, u"nuvrabiz.com"_s},
        {u"m.nuvra.localhost:8443"_s, u"nuvra.localhost:8443"_s},
        {u"M.Nuvra.Localhost"_s, u"Nuvra.Localhost"_s},
        {u"nuvra.localhost"_s, u"nuvra.localhost"_s},
        {u" m.nuvra.localhost "_s, u"nuvra.localhost"_s},
    };
    for (const auto& d : durumlar) {
        EXPECT_EQ(Utf8(EvSunucusuAlani(d.Ev)), Utf8(d.Alan));
        EXPECT_EQ(Utf8(AnaWebKokeni(d.Ev)), Utf8(u"https://"_s + d.Alan));
        EXPECT_EQ(Utf8(SosyalWebKokeni(d.Ev)), Utf8(u"https://s."_s + d.Alan));
    }
}

class HataSayfasiBelgede : public ::testing::Test {
protected:
    TGezinmeTutanGorunum FG;
};

TEST_F(HataSayfasiBelgede, EngineErrorTextSendsOfflineGosterForTheTab) {
    // With the blank that follows it, this filler puts ERR_FAILED at offset 601 of the body text,
    // beyond the first 500 characters, so that case must count as a normal page.
    const QString uzun = QString(600, u'a');
    // The plain page holds ERR and CONNECTION as separate words, which must not match. A code in
    // the title counts even when the body has no text.
    struct {
        const char* Ad;
        QString Belge;
        bool Hata;
    } const durumlar[] = {
        {"title", u"<title>net::ERR_CONNECTION_REFUSED</title><body>x</body>"_s, true},
        {"body", u"<body><p>Bu siteye ulasilamiyor</p><p>ERR_NAME_NOT_RESOLVED</p></body>"_s, true},
        {"any case", u"<body>err_timed_out</body>"_s, true},
        {"empty response", u"<body>ERR_EMPTY_RESPONSE</body>"_s, true},
        {"plain page", u"<title>Sohbet</title><body>ERR yok, CONNECTION var</body>"_s, false},
        {"past the first 500 characters", u"<body>"_s + uzun + u" ERR_FAILED</body>"_s, false},
        {"no body", u"<title>ERR_ADDRESS_UNREACHABLE</title>"_s, true},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        // A view of its own per case: a view that has just refused a navigation was seen to drop the next
        // page's identical request.
        TGezinmeTutanGorunum g;
        ASSERT_TRUE(g.Yukle(d.Belge));
        // The appended 1 becomes the script's completion value. The origin carries a port, so the
        // prefix check below also notices a port that gets lost.
        g.Calistir(SunucuHataBetigi(u"nuvram"_s, u"https://nuvra.localhost:8443"_s) + u"1"_s);
        // A page without an engine error must cause neither a request nor a console line.
        if (!d.Hata) {
            EXPECT_TRUE(g.IsteklerIsaretle().isEmpty());
            EXPECT_TRUE(g.Sayfa().Konsol.isEmpty());
            continue;
        }
        // The navigation arrives some time after the script has run. The assertion also guards
        // first() below, which must not be called on an empty list.
        ASSERT_TRUE(QtUygulamasi::Bekle([&] { return !g.Sayfa().Gezinmeler.isEmpty(); }));
        // A document from a string has no origin of its own: the fall-back origin serves.
        const QString hedef = g.Sayfa().Gezinmeler.first();
        EXPECT_TRUE(hedef.startsWith(u"https://nuvra.localhost:8443/__qz/?p="_s)) << Utf8(hedef);
        EXPECT_EQ(Utf8(TGezinmeTutanGorunum::Komut(hedef)), R"({"cmd":"offline_goster","params":"nuvram"})");
        EXPECT_EQ(Utf8(g.Sayfa().Konsol.join(u"|"_s)),
                  "[OT515] sunucu hata sayfasi -> offline ekran (nuvram)");
    }
}

TEST_F(HataSayfasiBelgede, TabKeyAndOriginAreStringLiterals) {
    ASSERT_TRUE(FG.Yukle(u"<body>net::ERR_FAILED</body>"_s));
    // Holds both quote kinds, a backslash and a closing script tag. Pasted into the script
    // unescaped, the double quote would end a double-quoted literal early and the script would no
    // longer parse.
    const QString anahtar = u"a'\"b\\c</script>"_s;
    FG.Calistir(SunucuHataBetigi(anahtar, u"https://nuvra.localhost/\"x"_s) + u"1"_s);
    ASSERT_TRUE(QtUygulamasi::Bekle([&] { return !FG.Sayfa().Gezinmeler.isEmpty(); }));
    const QString hedef = FG.Sayfa().Gezinmeler.first();
    // The quote in the origin reaches the URL as %22, the URL parser's own encoding for it in a
    // path. This shows that it stayed data inside the literal.
    EXPECT_TRUE(hedef.startsWith(u"https://nuvra.localhost/%22x/__qz/?p="_s)) << Utf8(hedef);
    // The quote and the backslash come back escaped exactly once, as JSON needs, and the single
    // quote and the tag are unchanged.
    EXPECT_EQ(Utf8(TGezinmeTutanGorunum::Komut(hedef)),
              Utf8(uR"({"cmd":"offline_goster","params":"a'\"b\\c</script>"})"_s));
}

TEST_F(HataSayfasiBelgede, PageWithAnOriginUsesItsOwn) {
    TYerelHttp http;
    http.SayfaEkle("/hata", "<title>Hata</title><body>net::ERR_FAILED</body>");
    ASSERT_TRUE(http.Baslat());
    // The page's host differs from the fall-back passed to the script, so the prefix check below
    // can tell which of the two origins was used.
    const QString koken = http.Url(u""_s, u"t.nuvra.localhost"_s);
    FG.Sayfa().Izinli = koken;
    ASSERT_TRUE(FG.Git(koken + u"/hata"_s));
    FG.Calistir(SunucuHataBetigi(u"nuvram"_s, u"https://nuvra.localhost"_s) + u"1"_s);
    ASSERT_TRUE(QtUygulamasi::Bekle([&] { return !FG.Sayfa().Istekler.isEmpty(); }));
    const QString hedef = FG.Sayfa().Istekler.first();
    EXPECT_TRUE(hedef.startsWith(koken + u"/__qz/?p="_s)) << Utf8(hedef);
    EXPECT_EQ(Utf8(TGezinmeTutanGorunum::Komut(hedef)), R"({"cmd":"offline_goster","params":"nuvram"})");
}

// The social script acts on the social app's pages (never on the program's own data: pages, which a page
// script could not reload anyway), so its pages come from a server here.
TEST_F(HataSayfasiBelgede, SocialScriptReplacesErrorPagesAndReloadsBlankOnes) {
    // Four elements and 34 characters of text, which is enough to count as a filled page.
    const std::string dolu =
        "<body><div><p>Akis</p><p>Profil ve gonderiler burada</p><p>son</p></div></body>";
    // Text alone does not make a page count as filled: /az-oge has 80 characters, more than /dolu,
    // but no element inside its body, and is still reloaded.
    struct {
        const char* Yol;
        std::string Belge;
        bool Yenile;
    } const bos[] = {
        {"/bos", "<body></body>", true},
        {"/kisa", "<body><div><p>kisa</p></div></body>", true},
        {"/az-oge", "<body>" + std::string(80, 'x') + "</body>", true},
        {"/dolu", dolu, false},
    };
    TYerelHttp http;
    for (const auto& d : bos)
        http.SayfaEkle(d.Yol, d.Belge);
    http.SayfaEkle("/hata", "<body>ERR_CONNECTION_RESET</body>");
    ASSERT_TRUE(http.Baslat());
    const QString koken = http.Url(u""_s, u"s.nuvra.localhost"_s);
    FG.Sayfa().Izinli = koken;
    const QString betik = SosyalHataVeBosBetigi(u"https://s.nuvra.localhost"_s) + u"1"_s;

    for (const auto& d : bos) {
        SCOPED_TRACE(d.Yol);
        const QString url = koken + QString::fromLatin1(d.Yol);
        ASSERT_TRUE(FG.Git(url));
        FG.Calistir(betik);
        if (d.Yenile) {
            // Waits for the reload to finish, so that the server's count below is final.
            ASSERT_TRUE(QtUygulamasi::Bekle([&] { return FG.Sayfa().Yuklemeler == 1; }));
            EXPECT_EQ(Y(FG.Sayfa().Istekler), Y(QStringList{url})) << "the same page once more";
            // One request comes from Git and one from the reload.
            EXPECT_EQ(http.Sayi(d.Yol), 2);
            EXPECT_EQ(Utf8(FG.Sayfa().Konsol.join(u"|"_s)), "[OT394g] bos-body tespit, reload");
        } else {
            EXPECT_TRUE(FG.IsteklerIsaretle().isEmpty());
            EXPECT_EQ(http.Sayi(d.Yol), 1);
            EXPECT_TRUE(FG.Sayfa().Konsol.isEmpty());
        }
        // Neither a reload nor a filled page may send the offline command.
        EXPECT_TRUE(FG.Sayfa().Gezinmeler.isEmpty());
    }

    // An error page is replaced and not reloaded, even when it is small; its own origin serves.
    ASSERT_TRUE(FG.Git(koken + u"/hata"_s));
    // This body has 20 characters and no elements, so it would pass as blank as well. The error
    // check has to win and end the script, otherwise the page would be both replaced and reloaded.
    FG.Calistir(betik);
    ASSERT_TRUE(QtUygulamasi::Bekle([&] { return !FG.Sayfa().Istekler.isEmpty(); }));
    const QString hedef = FG.Sayfa().Istekler.first();
    EXPECT_TRUE(hedef.startsWith(koken + u"/__qz/?p="_s)) << Utf8(hedef);
    EXPECT_EQ(Utf8(TGezinmeTutanGorunum::Komut(hedef)), R"({"cmd":"offline_goster","params":"nuvras"})");
    EXPECT_EQ(Utf8(FG.Sayfa().Konsol.join(u"|"_s)), "[OT515] sunucu hata sayfasi -> offline ekran (nuvras)");
    EXPECT_EQ(http.Sayi("/hata"), 1) << "no reload after the replace";
}

} // namespace
} // namespace nuvra
