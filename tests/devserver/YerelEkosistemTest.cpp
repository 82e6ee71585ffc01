// The local ecosystem server, spoken to over the program's own HTTP client and TLS trust (its CA only).
#include "fixtures/YerelEkosistem.h"

#include "app/YerlesikAyarlar.h"
#include "fixtures/GeciciKlasor.h"
#include "services/HttpIstemci.h"

#include <QFile>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <memory>

namespace nuvra {
namespace {

using nlohmann::json;
using test::TYerelEkosistem;

// Lifetime in seconds that the suite's server gives its tokens. It goes out as the --omur argument
// and comes back as the expected exp minus iat, so one change here moves both sides.
constexpr int kOmur = 120;

// Decodes one base64url part of a token. The text is taken by value because it is rewritten in
// place, first to the standard alphabet and then to a padded length; text that still does not
// decode gives an empty string.
std::string Base64UrlCoz(std::string AMetin) {
    for (char& c : AMetin)
        c = c == '-' ? '+' : c == '_' ? '/' : c;
    // The token format drops the padding, so it is put back until the length divides by four: a
    // 32-byte signature arrives as 43 characters and gets one '='.
    while (AMetin.size() % 4)
        AMetin += '=';
    return QByteArray::fromBase64(QByteArray::fromStdString(AMetin), QByteArray::AbortOnBase64DecodingErrors)
        .toStdString();
}

// Splits at each dot and keeps empty pieces: "a..c" gives "a", "" and "c", and text without a dot
// gives itself. A count of three is therefore a real check of the token's shape.
std::vector<std::string> Parcalar(const std::string& AJwt) {
    std::vector<std::string> p;
    std::size_t bas = 0;
    for (std::size_t n; (n = AJwt.find('.', bas)) != std::string::npos; bas = n + 1)
        p.push_back(AJwt.substr(bas, n - bas));
    // What follows the last dot has no dot to end it, so the loop leaves it out; in a token this
    // is the signature.
    p.push_back(AJwt.substr(bas));
    return p;
}

// Parses without throwing. A request that got no answer gives a null value and a body that is not
// JSON a discarded one; neither is an object or an array, which is what callers test before they
// read fields.
json Govde(const THttpSonuc& ASonuc) {
    return ASonuc ? json::parse(ASonuc.Yanit().Govde.toStdString(), nullptr, false) : json();
}

// One server process serves the whole suite, so its counters, stored settings and log carry over
// from test to test. A test that expects exact counts has to reset the counters first.
class YerelEkosistemTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        FEko =
            std::make_unique<TYerelEkosistem>(QStringList{QStringLiteral("--omur"), QString::number(kOmur)});
    }
    // Ends the server with the suite instead of leaving it to the destruction of statics at
    // program exit.
    static void TearDownTestSuite() { FEko.reset(); }

    // A fatal failure here keeps the test body from running, so the tests use Eko() without
    // checking again that the server came up.
    void SetUp() override { ASSERT_TRUE(FEko->Hazir()) << FEko->Hata().toStdString(); }

    static TYerelEkosistem& Eko() { return *FEko; }

    // Builds a client that trusts a single CA file: the given one, or the running ecosystem's when
    // ACa is empty.
    static THttpIstemci Istemci(const QString& ACa = {}) {
        THttpAyarlari a;
        a.CaDosyasi = ACa.isEmpty() ? FEko->CaDosyasi() : ACa;
        a.YalnizYerel = true;
        // Redirects are not followed, so a test sees the 302 of "/panel/" itself and not the
        // answer of its target.
        a.YonlendirmeSiniri = 0;
        return THttpIstemci(a);
    }

    static THttpBasliklar Json() {
        return {{QStringLiteral("Content-Type"), QStringLiteral("application/json")}};
    }
    static THttpBasliklar Bearer(const std::string& AJeton) {
        return {{QStringLiteral("Authorization"), QStringLiteral("Bearer ") + QString::fromStdString(AJeton)},
                {QStringLiteral("Content-Type"), QStringLiteral("application/json")}};
    }

    // A successful sign-in's answer.
    static json Giris() {
        // The check below is an EXPECT because an ASSERT returns without a value and cannot stand
        // in a function that returns one. After a failed sign-in the caller still receives
        // whatever the body parsed to.
        const THttpSonuc s =
            Istemci().Post(Eko().Url("kim", "/api/giris"), R"({"kullanici":"demo","sifre":"demo"})", Json());
        EXPECT_EQ(s.Durum(), 200) << s.HataMetni().toStdString();
        return Govde(s);
    }

    static inline std::unique_ptr<TYerelEkosistem> FEko;
};

TEST_F(YerelEkosistemTest, EachHostServesItsOwnPathsOnly) {
    struct Durum {
        const char* Etiket;
        const char* Yol;
        int Kod;
        const char* Icerir; // in the body, when given
    };
    // Rows with nullptr check the status alone. The 404 rows ask for paths that another row gets
    // with 200 from a different host, so they show that the host decides and not the path.
    const Durum durumlar[] = {
        {"kim", "/x/x2kimlik/web/panel/nuvra_anasayfa.html", 200, "id=\"giris\""},
        {"kim", "/x/x2kimlik/web/panel/nuvra_splash.html?h=M", 200, "_nuvraSplashS"},
        {"kim", "/generate_204", 204, nullptr},
        {"t", "/panel/chat.html?nuvra_at=GIZLI-DEGER", 200, "qzBildirimOdaAc"},
        {"t", "/panel/", 302, nullptr},
        {"s", "/x/xnuvras/web/panel/", 200, "nuvras_sso_hazir"},
        {"m", "/_matrix/client/versions", 200, "\"versions\""},
        {"m", "/nuvram/api/kurum-marka", 200, "\"marka\""},
        {"m", "/generate_204", 204, nullptr},
        {"", "/x/xkavrel_kavrelltd/web/indir/windows/latest/update_manifest.json", 200, "\"version\""},
        {"", "/x/xkavrel_kavrelltd/web/indir/linux/latest/update_manifest.json", 200, "\"linux\""},
        // A page is served by its own host only.
        {"m", "/panel/chat.html", 404, nullptr},
        {"t", "/_matrix/client/versions", 404, nullptr},
        {"kim", "/x/xnuvras/web/panel/", 404, nullptr},
        // Encoded dot segments never leave the page folder.
        {"kim", "/x/%2e%2e/%2e%2e/%2e%2e/%2e%2e/%2e%2e/%2e%2e/%2e%2e/%2e%2e/%2e%2e/etc/passwd", 404, nullptr},
    };
    const THttpIstemci istemci = Istemci();
    for (const Durum& d : durumlar) {
        // Names the host and path of the row in any failure below, since all rows share the same
        // lines.
        SCOPED_TRACE(std::string(d.Etiket) + d.Yol);
        const THttpSonuc s = istemci.Get(Eko().Url(d.Etiket, d.Yol));
        ASSERT_TRUE(s) << s.HataMetni().toStdString();
        EXPECT_EQ(s.Durum(), d.Kod);
        if (d.Icerir) {
            EXPECT_TRUE(s.Yanit().Govde.contains(d.Icerir));
        }
    }
    // The request log names host and path, never the query.
    const QString log = Eko().SunucuLogu();
    // The path must be followed directly by the status although the request carried a query.
    // Finding this line first also shows that the log has content, without which the absence check
    // below would prove nothing.
    EXPECT_TRUE(
        log.contains(QStringLiteral("GET ") + Eko().Host("t") + QStringLiteral(" /panel/chat.html 200")));
    EXPECT_FALSE(log.contains(QStringLiteral("GIZLI-DEGER")));
}

TEST_F(YerelEkosistemTest, AHostOutsideTheDomainIsRefused) {
    // The connection goes to a host the certificate covers, and only the Host header names another
    // one. The TLS handshake thus succeeds and the refusal has to come from the server's own check
    // of the header.
    const THttpSonuc s = Istemci().Get(Eko().Url("kim", "/generate_204"),
                                       {{QStringLiteral("Host"), QStringLiteral("x.") + Eko().Host("")}});
    ASSERT_TRUE(s) << s.HataMetni().toStdString();
    EXPECT_EQ(s.Durum(), 421);
}

// The foreign domain beside the ecosystem's: same port, a certificate name of its own, its own pages, counted
// apart; none of the ecosystem's pages or routes.
TEST_F(YerelEkosistemTest, TheForeignDomainServesItsOwnPagesOnTheSamePort) {
    const THttpIstemci istemci = Istemci();
    // The first test in this file also fetches the sign-in page from "kim"; without the reset that
    // request would still be counted and the expected 0 at the end would fail.
    ASSERT_TRUE(Eko().SayaclariSifirla());
    struct {
        QString Url;
        int Kod;
        const char* Icerir;
    } const durumlar[] = {
        {Eko().YabanciUrl({}, QStringLiteral("/sayfa.html")), 200, "pellan_token_oku"},
        {Eko().YabanciUrl(QStringLiteral("kim"), QStringLiteral("/x/x2kimlik/web/panel/nuvra_anasayfa.html")),
         200, "auth_bilgi_yaz"},
        {Eko().YabanciUrl(QStringLiteral("kim"), QStringLiteral("/.well-known/openid-configuration")), 404,
         nullptr},
        {Eko().YabanciUrl({}, QStringLiteral("/x/x2kimlik/web/panel/nuvra_anasayfa.html")), 404, nullptr},
    };
    for (const auto& d : durumlar) {
        const THttpSonuc s = istemci.Get(d.Url);
        ASSERT_TRUE(s) << d.Url.toStdString() << ": " << s.HataMetni().toStdString();
        EXPECT_EQ(s.Durum(), d.Kod) << d.Url.toStdString();
        if (d.Icerir) {
            EXPECT_TRUE(s.Yanit().Govde.contains(d.Icerir)) << d.Url.toStdString();
        }
    }
    EXPECT_EQ(
        Eko().IstekSayisi(QStringLiteral("yabanci"), QStringLiteral("GET"), QStringLiteral("/sayfa.html")),
        1);
    EXPECT_EQ(Eko().IstekSayisi(QStringLiteral("yabanci-kim"), QStringLiteral("GET"),
                                QStringLiteral("/x/x2kimlik/web/panel/nuvra_anasayfa.html")),
              1);
    // The same path was asked of the foreign "kim" only, so a count here would mean that the two
    // domains share a counter.
    EXPECT_EQ(Eko().IstekSayisi(QStringLiteral("kim"), QStringLiteral("GET"),
                                QStringLiteral("/x/x2kimlik/web/panel/nuvra_anasayfa.html")),
              0);
}

TEST_F(YerelEkosistemTest, DiscoveryDocumentAndFeaturedLinksParse) {
    const json kesif = Govde(Istemci().Get(Eko().Url("kim", "/.well-known/openid-configuration")));
    ASSERT_TRUE(kesif.is_object());
    // With an empty path the address ends without a slash. The endpoint check adds one, so that an
    // issuer ending in port 80 would not also match an endpoint on port 8080.
    const std::string issuer = Eko().Url("kim", "").toStdString();
    EXPECT_EQ(kesif.value("issuer", ""), issuer);
    for (const char* uc : {"authorization_endpoint", "token_endpoint", "jwks_uri"})
        EXPECT_EQ(kesif.value(uc, "").rfind(issuer + "/", 0), 0u) << uc;

    const json linkler = Govde(Istemci().Get(Eko().Url("kim", "/x/x2kimlik/web/menu/one_cikanlar.json")));
    ASSERT_TRUE(linkler.is_array());
    // An empty list would pass the loop below without checking anything.
    ASSERT_FALSE(linkler.empty());
    for (const json& l : linkler) {
        EXPECT_FALSE(l.value("ad", "").empty());
        // Each link has to stay within the ecosystem's domain, so following one does not leave the
        // local server.
        EXPECT_NE(l.value("link", "").find(Eko().Host("").toStdString()), std::string::npos) << l.dump();
    }
}

TEST_F(YerelEkosistemTest, SignInGivesASignedJwtWithTheConfiguredLifetime) {
    const THttpSonuc yanlis =
        Istemci().Post(Eko().Url("kim", "/api/giris"), R"({"kullanici":"demo","sifre":"x"})", Json());
    EXPECT_EQ(yanlis.Durum(), 401);

    const json giris = Giris();
    EXPECT_EQ(giris.value("homeserver", ""), Eko().Host("m").toStdString());
    EXPECT_FALSE(giris.value("refresh_token", "").empty());
    const std::string jwt = giris.value("access_token", "");
    const std::vector<std::string> p = Parcalar(jwt);
    // Has to be fatal, as the parts are used by index from here on.
    ASSERT_EQ(p.size(), 3u) << jwt;
    EXPECT_EQ(json::parse(Base64UrlCoz(p[0]), nullptr, false).value("alg", ""), "HS256");
    const json yuk = json::parse(Base64UrlCoz(p[1]), nullptr, false);
    ASSERT_TRUE(yuk.is_object());
    EXPECT_EQ(yuk.value("sub", ""), "demo");
    ASSERT_TRUE(yuk["iat"].is_number_integer() && yuk["exp"].is_number_integer());
    // With iat at 1000, exp has to be 1120.
    EXPECT_EQ(yuk["exp"].get<long long>() - yuk["iat"].get<long long>(), kOmur);

    // HMAC-SHA256 over header.payload with the secret kept in the state folder.
    QFile dosya(Eko().DurumKlasoru() + QStringLiteral("/jwt_anahtari"));
    ASSERT_TRUE(dosya.open(QIODevice::ReadOnly));
    // The secret is the first line of the file; trimming removes the line end, which would
    // otherwise become part of the key and change the digest.
    const std::string anahtar = dosya.readLine().trimmed().toStdString();
    ASSERT_GE(anahtar.size(), 64u);
    // The signature covers the two parts in their encoded form, joined by the dot, so they are
    // reused as received and not built again from the parsed JSON.
    const std::string govde = p[0] + "." + p[1];
    unsigned char ozet[EVP_MAX_MD_SIZE];
    unsigned int boy = 0;
    ASSERT_NE(HMAC(EVP_sha256(), anahtar.data(), static_cast<int>(anahtar.size()),
                   reinterpret_cast<const unsigned char*>(govde.data()), govde.size(), ozet, &boy),
              nullptr);
    // Compares raw bytes. The length, 32 for SHA-256, is passed explicitly because a digest may
    // contain zero bytes, which would cut a C string short.
    EXPECT_EQ(Base64UrlCoz(p[2]), std::string(reinterpret_cast<const char*>(ozet), boy));
}

TEST_F(YerelEkosistemTest, SsoSessionSetsTheCookieForAValidTokenOnly) {
    const std::string jwt = Giris().value("access_token", "");
    std::string bozuk = jwt;
    // Changes one character in the middle. An 'A' becomes 'B' and anything else becomes 'A', so
    // the copy differs from the signed token whatever stood there.
    bozuk[bozuk.size() / 2] = bozuk[bozuk.size() / 2] == 'A' ? 'B' : 'A';
    const THttpSonuc gecerli = Istemci().Post(Eko().Url("kim", "/oauth/sso-session"), {}, Bearer(jwt));
    ASSERT_EQ(gecerli.Durum(), 200) << gecerli.HataMetni().toStdString();
    EXPECT_TRUE(
        gecerli.Yanit().Baslik(QStringLiteral("Set-Cookie")).startsWith(QStringLiteral("pellan_session=")));
    EXPECT_EQ(Istemci().Post(Eko().Url("kim", "/oauth/sso-session"), {}, Bearer(bozuk)).Durum(), 401);
    // Here the Authorization header is missing altogether, and the answer is the same 401 as for
    // the altered token.
    EXPECT_EQ(Istemci().Post(Eko().Url("kim", "/oauth/sso-session"), {}, Json()).Durum(), 401);
}

TEST_F(YerelEkosistemTest, AccountSettingsNeedTheMatrixTokenOfTheLoginStandIn) {
    const QString ayar = Eko().Url("m", "/nuvram/ayar");
    EXPECT_EQ(Istemci().Get(ayar).Durum(), 401);

    const std::string jwt = Giris().value("access_token", "");
    // "a.b.c" has the three parts of a token but no valid content. The login answers 403 for it,
    // whereas the settings address answers 401 for a missing or wrong token.
    const THttpSonuc reddedilen = Istemci().Post(Eko().Url("m", "/_matrix/client/v3/login"),
                                                 R"({"type":"org.nuvra.pellan","token":"a.b.c"})", Json());
    EXPECT_EQ(reddedilen.Durum(), 403);
    // The identity token is not a home-server token.
    EXPECT_EQ(Istemci().Get(ayar, Bearer(jwt)).Durum(), 401);

    const json istek{{"type", "org.nuvra.pellan"}, {"token", jwt}};
    const THttpSonuc login = Istemci().Post(Eko().Url("m", "/_matrix/client/v3/login"),
                                            QByteArray::fromStdString(istek.dump()), Json());
    ASSERT_EQ(login.Durum(), 200) << login.HataMetni().toStdString();
    const json l = Govde(login);
    EXPECT_EQ(l.value("user_id", ""), "@demo:m." + Eko().Alan().toStdString());
    EXPECT_EQ(l.value("home_server", ""), Eko().Host("m").toStdString());
    const std::string matrix = l.value("access_token", "");
    ASSERT_FALSE(matrix.empty());

    EXPECT_EQ(Istemci().Put(ayar, R"({"anahtar":"tema","deger":"koyu"})", Bearer(matrix)).Durum(), 200);
    EXPECT_EQ(Istemci()
                  .Post(ayar + QStringLiteral("/coklu"), R"({"ayarlar":[{"anahtar":"dil","deger":"tr"}]})",
                        Bearer(matrix))
                  .Durum(),
              200);
    // A body without "anahtar" is rejected, and the exact list compared below shows that it left
    // no entry behind.
    EXPECT_EQ(Istemci().Put(ayar, R"({"deger":"eksik anahtar"})", Bearer(matrix)).Durum(), 400);
    const THttpSonuc oku = Istemci().Get(ayar, Bearer(matrix));
    ASSERT_EQ(oku.Durum(), 200);
    // Array comparison depends on order and length: "tema" was stored first, then "dil", and
    // nothing else may be there. Another test that stores settings for this user on the shared
    // server could break it.
    json beklenen =
        json::array({{{"anahtar", "tema"}, {"deger", "koyu"}}, {{"anahtar", "dil"}, {"deger", "tr"}}});
    EXPECT_EQ(Govde(oku)["ayarlar"], beklenen);
    // One extra character after a valid token has to be refused, so a match on its beginning is
    // not enough.
    EXPECT_EQ(Istemci().Post(ayar + QStringLiteral("/coklu"), "{}", Bearer(matrix + "x")).Durum(), 401);
}

TEST_F(YerelEkosistemTest, ARestartKeepsTheCaAndTheTokenSecret) {
    // Issued by the first server before the second one starts. It has to be used within its 120
    // seconds, which include the time the second server takes to come up.
    const std::string jwt = Giris().value("access_token", "");
    // The later --durum wins: a second server on the first one's state folder.
    TYerelEkosistem ikinci({QStringLiteral("--durum"), Eko().DurumKlasoru()});
    ASSERT_TRUE(ikinci.Hazir()) << ikinci.Hata().toStdString();
    EXPECT_EQ(test::DosyaOku(ikinci.CaDosyasi()), test::DosyaOku(Eko().CaDosyasi()));
    // Two things are shown at once: the handshake works with the first server's CA file, and the
    // second server accepts a signature that the first one made.
    const THttpSonuc s = Istemci().Post(ikinci.Url("kim", "/oauth/sso-session"), {},
                                        Bearer(jwt)); // trusted through the first CA
    EXPECT_EQ(s.Durum(), 200) << s.HataMetni().toStdString();
}

TEST_F(YerelEkosistemTest, IsolatedHomeTrustsTheCaAndPointsTheProgramHere) {
    test::TGeciciKlasor ev;
    // Prepares the empty home folder and gives the path of the settings file written for it; an
    // empty path means failure.
    const QString ini = Eko().EvHazirla(ev.Yol());
    ASSERT_FALSE(ini.isEmpty()) << Eko().Hata().toStdString();
    EXPECT_TRUE(QFile::exists(ev.Yol(QStringLiteral(".pki/nssdb/cert9.db"))));
    // Read back through the program's own settings reader, so the file has to suit the program and
    // not just this test.
    const TYerlesikAyarlar a = TYerlesikAyarlar::Oku(ini);
    EXPECT_EQ(a.EvSunucusu, Eko().Host("m"));
    EXPECT_EQ(a.KimlikSunucusu, Eko().Host("kim"));
    // This path is used as the only trusted CA for the probes below, so their 204 answers also
    // show that the file works for TLS.
    EXPECT_EQ(a.CaDosyasi, Eko().CaDosyasi());
    // The probes the program would make answer through the settings' own CA.
    for (const QString& yoklama : {a.Yoklama204Birincil, a.Yoklama204Ikincil})
        EXPECT_EQ(Istemci(a.CaDosyasi).Head(yoklama).Durum(), 204) << yoklama.toStdString();
}

} // namespace
} // namespace nuvra
