// The local ecosystem's control host over the program's own HTTP client: stopped hosts, slow hosts, the
// request counters, and the listener whose certificate comes from a CA nobody trusts.
#include "app/YerlesikAyarlar.h"
#include "fixtures/GeciciKlasor.h"
#include "fixtures/YerelEkosistem.h"
#include "services/HttpIstemci.h"
#include "shell/BaslangicUrlleri.h"

#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <functional>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace nuvra {
namespace {

using test::TYerelEkosistem;

// Drives one local ecosystem server through its control calls and checks the effect from outside
// with the program's own HTTP client. The server object is shared by the whole suite, so a stopped
// host, a delay, a cut path or a forced status would leak into the next case if TearDown did not
// put it back. Request counters are not part of that reset, so the case that reads them clears
// them first. The certificate case also connects with plain OpenSSL, because the client refuses
// the very certificate that has to be examined there.
class EkosistemDenetimiTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { FEko = std::make_unique<TYerelEkosistem>(); }
    static void TearDownTestSuite() { FEko.reset(); }

    // A fatal failure here makes GoogleTest skip the test body, but TearDown still runs, so its
    // resets are attempted even on a server that did not come up.
    void SetUp() override { ASSERT_TRUE(FEko->Hazir()) << FEko->Hata().toStdString(); }
    // Whatever a case switched, the next one starts with every host answering at once.
    void TearDown() override {
        // The trailing comma belongs to the list: it adds an entry with an empty label after the
        // four named ones. These are EXPECTs so that one failed reset does not keep the following
        // ones from being tried.
        EXPECT_TRUE(FEko->HostBaslat(QStringLiteral("m,t,s,kim,"))) << FEko->Hata().toStdString();
        EXPECT_TRUE(FEko->YavasAyarla(QStringLiteral("m,t,s,kim,"), 0)) << FEko->Hata().toStdString();
        // An empty path ends a cut, just as a delay of 0 and a status of 0 end the other two
        // switches.
        EXPECT_TRUE(FEko->YolKes(QStringLiteral("m,t,s,kim,"), {})) << FEko->Hata().toStdString();
        EXPECT_TRUE(FEko->DurumKoduAyarla(QStringLiteral("m,t,s,kim,"), 0)) << FEko->Hata().toStdString();
    }

    static TYerelEkosistem& Eko() { return *FEko; }

    // Trusting the ecosystem's CA file is what lets ordinary hosts pass the certificate check
    // while the unknown-CA listener fails with htTls. The default wait of 30000 ms is far above
    // the 300 ms delay used below; the timeout case passes 1000 instead.
    static THttpIstemci Istemci(std::uint32_t AYanitZamanAsimiMs = 30000) {
        THttpAyarlari a;
        a.CaDosyasi = FEko->CaDosyasi();
        a.YalnizYerel = true;
        a.YonlendirmeSiniri = 0;
        a.YanitZamanAsimiMs = AYanitZamanAsimiMs;
        return THttpIstemci(a);
    }

    // The control host shares the port with the page hosts and is told apart by its name only.
    // AYol is appended unchanged, so it has to start with a slash and bring its own query, as in
    // "/durdur?host=m".
    static QString KontrolUrl(const QString& AYol) {
        return QStringLiteral("https://kontrol.") + FEko->Alan() + ':' + QString::number(FEko->Port()) + AYol;
    }

    static inline std::unique_ptr<TYerelEkosistem> FEko;
};

TEST_F(EkosistemDenetimiTest, AStoppedHostDropsTheConnectionWithoutAnAnswerUntilItIsRestarted) {
    struct Durum {
        const char* Etiket;
        const char* Sayfa; // a path the host answers with 200
        const char* Komsu; // another host, which keeps answering
    };
    const Durum durumlar[] = {
        {"m", "/_matrix/client/versions", "kim"},
        {"kim", "/.well-known/openid-configuration", "m"},
        {"t", "/panel/chat.html", "m"},
        {"s", "/x/xnuvras/web/panel/", "t"},
        {"", "/x/xkavrel_kavrelltd/web/indir/linux/latest/update_manifest.json", "kim"},
    };
    const THttpIstemci istemci = Istemci();
    for (const Durum& d : durumlar) {
        const QString etiket = QString::fromLatin1(d.Etiket);
        SCOPED_TRACE("host '" + std::string(d.Etiket) + "'");
        // An ASSERT in this loop ends the whole case with the host still stopped; TearDown is what
        // starts it again.
        ASSERT_TRUE(Eko().HostDurdur(etiket)) << Eko().Hata().toStdString();
        // All three requests are sent while the braced list is being built, before the body looks
        // at the first result, so the host has to stay stopped until the loop is over.
        for (const THttpSonuc& s : {istemci.Head(Eko().Url(etiket, QStringLiteral("/generate_204"))),
                                    istemci.Get(Eko().Url(etiket, QString::fromLatin1(d.Sayfa))),
                                    istemci.Post(Eko().Url(etiket, QStringLiteral("/api/giris")), "{}")}) {
            // No HTTP status at all, and not a certificate problem: the server is simply gone.
            ASSERT_FALSE(s);
            EXPECT_EQ(s.Durum(), 0);
            EXPECT_NE(s.Hata().Tur, THttpHataTuru::htTls) << s.HataMetni().toStdString();
            // A timeout would mean the client sat out its full wait; a stopped host has to break
            // the connection instead.
            EXPECT_NE(s.Hata().Tur, THttpHataTuru::htYanitZamanAsimi) << s.HataMetni().toStdString();
            EXPECT_TRUE(s.Hata().AgKullanildi);
        }
        // The neighbour is asked while the first host is still down, which shows that the stop
        // applies to one label and not to the shared port.
        EXPECT_EQ(
            istemci.Head(Eko().Url(QString::fromLatin1(d.Komsu), QStringLiteral("/generate_204"))).Durum(),
            204);

        ASSERT_TRUE(Eko().HostBaslat(etiket)) << Eko().Hata().toStdString();
        EXPECT_EQ(istemci.Head(Eko().Url(etiket, QStringLiteral("/generate_204"))).Durum(), 204);
        EXPECT_EQ(istemci.Get(Eko().Url(etiket, QString::fromLatin1(d.Sayfa))).Durum(), 200);
    }
    // The log line carries method, host and path, so the server had read the request before it
    // dropped the connection. That is also why a stopped host can still count requests.
    EXPECT_TRUE(Eko().SunucuLogu().contains(QStringLiteral("HEAD ") + Eko().Host(QStringLiteral("m")) +
                                            QStringLiteral(" /generate_204 KESILDI")));
}

TEST_F(EkosistemDenetimiTest, ASlowHostHoldsBackItsOwnAnswersOnly) {
    ASSERT_TRUE(Eko().YavasAyarla(QStringLiteral("m"), 20000)) << Eko().Hata().toStdString();
    // A client that waits a second for an answer gives up on the slow host; the others answer it.
    const THttpIstemci sabirsiz = Istemci(1000);
    // The 20000 ms delay is twenty times this client's wait, so the timeout does not depend on how
    // fast the machine is.
    const THttpSonuc yavas = sabirsiz.Head(Eko().Url(QStringLiteral("m"), QStringLiteral("/generate_204")));
    ASSERT_FALSE(yavas);
    EXPECT_EQ(yavas.Hata().Tur, THttpHataTuru::htYanitZamanAsimi) << yavas.HataMetni().toStdString();
    const THttpSonuc komsu =
        Istemci().Head(Eko().Url(QStringLiteral("kim"), QStringLiteral("/generate_204")));
    EXPECT_EQ(komsu.Durum(), 204);
    // The delay header is missing on a host without a delay, so its presence marks an answer that
    // was held back.
    EXPECT_TRUE(komsu.Yanit().Baslik(QStringLiteral("X-Nuvra-Gecikme-Ms")).isEmpty());

    // A slow answer still comes, and says that it was held back on purpose.
    ASSERT_TRUE(Eko().YavasAyarla(QStringLiteral("m"), 300)) << Eko().Hata().toStdString();
    const THttpSonuc gec =
        Istemci().Get(Eko().Url(QStringLiteral("m"), QStringLiteral("/_matrix/client/versions")));
    EXPECT_EQ(gec.Durum(), 200) << gec.HataMetni().toStdString();
    // The header repeats the configured delay, not a measured time, so an exact comparison with
    // 300 is stable.
    EXPECT_EQ(gec.Yanit().Baslik(QStringLiteral("X-Nuvra-Gecikme-Ms")), QStringLiteral("300"));

    ASSERT_TRUE(Eko().YavasAyarla(QStringLiteral("m"), 0)) << Eko().Hata().toStdString();
    const THttpSonuc hizli = Istemci().Head(Eko().Url(QStringLiteral("m"), QStringLiteral("/generate_204")));
    EXPECT_EQ(hizli.Durum(), 204);
    EXPECT_TRUE(hizli.Yanit().Baslik(QStringLiteral("X-Nuvra-Gecikme-Ms")).isEmpty());
}

TEST_F(EkosistemDenetimiTest, OnePathCutAndAStatusPerHostLeaveTheRestAndTlsAlone) {
    const THttpIstemci istemci = Istemci();
    const QString surum = Eko().Url(QStringLiteral("m"), QStringLiteral("/_matrix/client/versions"));
    const QString m204 = Eko().Url(QStringLiteral("m"), QStringLiteral("/generate_204"));
    const QString kim204 = Eko().Url(QStringLiteral("kim"), QStringLiteral("/generate_204"));
    // The rows run in order on the same server and build on each other: the second lifts the cut
    // made by the first, the fourth replaces the 502 on m with 503, and the last clears both
    // hosts. Reordering them changes the expected numbers. In the 502 row, both m addresses give
    // 502 while kim still gives 204, because a forced status covers a whole host and a cut covers
    // one path.
    const struct {
        const char* Ad;
        std::function<bool()> Ayarla;
        int Surum, M204, Kim204; // the status each request gets; 0 for a dropped connection
    } durumlar[] = {
        {"the versions path cut",
         [] { return Eko().YolKes(QStringLiteral("m"), QStringLiteral("/_matrix/client/versions")); }, 0, 204,
         204},
        {"the cut ended", [] { return Eko().YolKes(QStringLiteral("m"), {}); }, 200, 204, 204},
        {"m answers 502", [] { return Eko().DurumKoduAyarla(QStringLiteral("m"), 502); }, 502, 502, 204},
        {"m and kim answer 503", [] { return Eko().DurumKoduAyarla(QStringLiteral("m,kim"), 503); }, 503, 503,
         503},
        {"the statuses ended", [] { return Eko().DurumKoduAyarla(QStringLiteral("m,kim"), 0); }, 200, 204,
         204},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        ASSERT_TRUE(d.Ayarla()) << Eko().Hata().toStdString();
        const std::pair<QString, int> beklenen[] = {{surum, d.Surum}, {m204, d.M204}, {kim204, d.Kim204}};
        for (const auto& [url, durum] : beklenen) {
            SCOPED_TRACE(url.toStdString());
            const THttpSonuc s = istemci.Get(url);
            EXPECT_EQ(s.Durum(), durum) << s.HataMetni().toStdString();
            // A forced status such as 502 is still a complete answer over a working TLS
            // connection; only the cut path ends without one.
            if (durum == 0) { // dropped: no status, and no certificate problem either
                EXPECT_FALSE(s);
                EXPECT_NE(s.Hata().Tur, THttpHataTuru::htTls) << s.HataMetni().toStdString();
            }
        }
    }
    // The suffix in brackets sets a cut path apart from a stopped host, whose log line has KESILDI
    // alone.
    EXPECT_TRUE(Eko().SunucuLogu().contains(QStringLiteral("GET ") + Eko().Host(QStringLiteral("m")) +
                                            QStringLiteral(" /_matrix/client/versions KESILDI (yol kesik)")));
}

TEST_F(EkosistemDenetimiTest, CountersKeepHostPathAndMethodApart) {
    // Earlier cases send requests to the same server and TearDown leaves the counters as they are,
    // so exact counts are possible only after this reset.
    ASSERT_TRUE(Eko().SayaclariSifirla()) << Eko().Hata().toStdString();
    const THttpIstemci istemci = Istemci();
    const QString kim204 = Eko().Url(QStringLiteral("kim"), QStringLiteral("/generate_204"));
    // The results are dropped on purpose: this case is about what the server saw, not what it
    // answered.
    istemci.Head(kim204);
    istemci.Head(kim204);
    istemci.Get(kim204);
    istemci.Head(Eko().Url(QStringLiteral("m"), QStringLiteral("/_matrix/client/versions")));
    // The query is not part of the counted path; this request is looked up below as
    // "/panel/chat.html".
    istemci.Get(Eko().Url(QStringLiteral("t"), QStringLiteral("/panel/chat.html?nuvra_at=x")));
    // A stopped host gives no answer, but the request did arrive.
    ASSERT_TRUE(Eko().HostDurdur(QStringLiteral("s"))) << Eko().Hata().toStdString();
    istemci.Head(Eko().Url(QStringLiteral("s"), QStringLiteral("/generate_204")));

    struct Beklenen {
        const char* Etiket;
        const char* Yontem;
        const char* Yol;
        qint64 Sayi;
    };
    // The rows expecting 0 show that nothing spills over: the HEAD of the versions path on m must
    // not raise the GET count of that path, nor the HEAD count of another path on m.
    const Beklenen beklenenler[] = {
        {"kim", "HEAD", "/generate_204", 2},
        {"kim", "GET", "/generate_204", 1},
        {"m", "HEAD", "/_matrix/client/versions", 1},
        {"m", "GET", "/_matrix/client/versions", 0},
        {"m", "HEAD", "/generate_204", 0},
        {"t", "GET", "/panel/chat.html", 1},
        {"s", "HEAD", "/generate_204", 1},
        {"", "HEAD", "/generate_204", 0},
    };
    for (const Beklenen& b : beklenenler)
        EXPECT_EQ(Eko().IstekSayisi(QString::fromLatin1(b.Etiket), QString::fromLatin1(b.Yontem),
                                    QString::fromLatin1(b.Yol)),
                  b.Sayi)
            << b.Etiket << ' ' << b.Yontem << ' ' << b.Yol << "\n"
            << Eko().SayaclarMetni().toStdString();
    // The control requests themselves are not counted.
    EXPECT_FALSE(Eko().SayaclarMetni().contains(QStringLiteral("kontrol")));

    ASSERT_TRUE(Eko().SayaclariSifirla()) << Eko().Hata().toStdString();
    EXPECT_EQ(
        Eko().IstekSayisi(QStringLiteral("kim"), QStringLiteral("HEAD"), QStringLiteral("/generate_204")), 0);
    // A reset removes the entries rather than setting them to zero, so the text is an empty
    // object.
    EXPECT_EQ(Eko().SayaclarMetni(), QStringLiteral("{}"));
}

TEST_F(EkosistemDenetimiTest, ControlRoutesRefuseBadRequestsAndWebPages) {
    struct Durum {
        THttpYontem Yontem;
        const char* Yol;
        const char* Baslik; // "Name: value", when given
        int Kod;
    };
    // Bad or missing parameters give 400, a known route with the wrong method 405, an unknown path
    // 404, and a request with browser headers from a page 403 even when its parameters are valid.
    // In "m,x" one unknown label refuses the whole list, so m must not be stopped either. The last
    // row shows that a proper request is accepted.
    const Durum durumlar[] = {
        {THttpYontem::hyPost, "/durdur?host=kontrol", nullptr, 400},
        {THttpYontem::hyPost, "/durdur?host=x", nullptr, 400},
        {THttpYontem::hyPost, "/durdur?host=m,x", nullptr, 400},
        {THttpYontem::hyPost, "/durdur", nullptr, 400},
        {THttpYontem::hyPost, "/yavas?host=m&ms=abc", nullptr, 400},
        {THttpYontem::hyPost, "/yavas?host=m&ms=-5", nullptr, 400},
        {THttpYontem::hyPost, "/yavas?host=m&ms=999999", nullptr, 400},
        {THttpYontem::hyPost, "/durum_kodu?host=m&kod=99", nullptr, 400},
        {THttpYontem::hyPost, "/durum_kodu?host=m&kod=600", nullptr, 400},
        {THttpYontem::hyPost, "/durum_kodu?host=m", nullptr, 400},
        {THttpYontem::hyPost, "/kes?host=m&yol=goreli/yol", nullptr, 400},
        {THttpYontem::hyGet, "/kes?host=m&yol=/a", nullptr, 405},
        {THttpYontem::hyPost, "/durum_kodu?host=m&kod=502", "Origin: https://t.nuvra.localhost", 403},
        {THttpYontem::hyGet, "/durdur?host=m", nullptr, 405},
        {THttpYontem::hyPost, "/durum", nullptr, 405},
        {THttpYontem::hyGet, "/yok", nullptr, 404},
        {THttpYontem::hyPost, "/durdur?host=m", "Origin: https://t.nuvra.localhost", 403},
        {THttpYontem::hyPost, "/durdur?host=m", "Sec-Fetch-Site: cross-site", 403},
        {THttpYontem::hyGet, "/durum", nullptr, 200},
    };
    const THttpIstemci istemci = Istemci();
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(std::string(d.Yol) + (d.Baslik ? std::string(" + ") + d.Baslik : std::string()));
        THttpBasliklar basliklar;
        if (d.Baslik) {
            const QString b = QString::fromLatin1(d.Baslik);
            basliklar.push_back({b.section(':', 0, 0), b.section(':', 1).trimmed()});
        }
        const THttpSonuc s = istemci.Gonder(d.Yontem, KontrolUrl(QString::fromLatin1(d.Yol)), {}, basliklar);
        // A result counts as true once an HTTP answer has arrived, even a 400 or 403; the status
        // is compared separately.
        ASSERT_TRUE(s) << s.HataMetni().toStdString();
        EXPECT_EQ(s.Durum(), d.Kod) << s.Yanit().Govde.toStdString();
    }
    // None of the refused requests switched anything.
    EXPECT_EQ(istemci.Head(Eko().Url(QStringLiteral("m"), QStringLiteral("/generate_204"))).Durum(), 204);
    const THttpSonuc durum = istemci.Get(KontrolUrl(QStringLiteral("/durum")));
    // This is a literal text match, so the order of the keys and the absence of spaces matter. It
    // expects all four switches of m at rest.
    EXPECT_TRUE(durum.Yanit().Govde.contains(
        R"("m":{"durduruldu":false,"gecikme_ms":0,"kesik_yol":"","durum_kodu":0})"))
        << durum.Yanit().Govde.toStdString();
    // The control host itself is no page host.
    EXPECT_EQ(istemci.Get(KontrolUrl(QStringLiteral("/panel/chat.html"))).Durum(), 404);
}

// --- the unknown-CA listener

struct SslSil {
    // One deleter with an overload per OpenSSL type serves the three kinds of unique_ptr used
    // below.
    void operator()(SSL* A) const { SSL_free(A); }
    void operator()(SSL_CTX* A) const { SSL_CTX_free(A); }
    void operator()(X509* A) const { X509_free(A); }
};

// Both fields stay empty unless their step was reached: a null certificate means the connection or
// handshake did not get that far, and an empty answer means nothing was read.
struct TElSikisma {
    std::unique_ptr<X509, SslSil> Sertifika; // the server's, unverified
    std::string Yanit;                       // the first bytes of the answer to a HEAD of /generate_204
};

// A TLS connection to 127.0.0.1:APort for AHost that trusts anything, so the certificate can be looked at.
TElSikisma BakarakBaglan(int APort, const std::string& AHost) {
    TElSikisma sonuc;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in adres{};
    adres.sin_family = AF_INET;
    adres.sin_port = htons(static_cast<uint16_t>(APort));
    adres.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&adres), sizeof adres) != 0) {
        if (fd >= 0)
            ::close(fd);
        return sonuc;
    }
    std::unique_ptr<SSL_CTX, SslSil> baglam(SSL_CTX_new(TLS_client_method()));
    // A failed context leaves ssl null, and the condition below then stops at its first test.
    std::unique_ptr<SSL, SslSil> ssl(baglam ? SSL_new(baglam.get()) : nullptr);
    // An OpenSSL client context does not verify the peer unless told to, so the handshake
    // completes despite the unknown issuer. The host name is sent in the handshake and has to be
    // set before SSL_connect.
    if (ssl && SSL_set_fd(ssl.get(), fd) == 1 && SSL_set_tlsext_host_name(ssl.get(), AHost.c_str()) == 1 &&
        SSL_connect(ssl.get()) == 1) {
        // The get1 form hands over a reference of its own, so the certificate outlives the
        // connection and is released by the deleter.
        sonuc.Sertifika.reset(SSL_get1_peer_certificate(ssl.get()));
        const std::string istek = "HEAD /generate_204 HTTP/1.1\r\nHost: " + AHost + ":" +
                                  std::to_string(APort) + "\r\nConnection: close\r\n\r\n";
        if (SSL_write(ssl.get(), istek.data(), static_cast<int>(istek.size())) > 0) {
            char tampon[256];
            // One read is enough because only the start of the status line is compared. The buffer
            // is not null-terminated, hence the copy by length.
            const int n = SSL_read(ssl.get(), tampon, sizeof tampon);
            if (n > 0)
                sonuc.Yanit.assign(tampon, static_cast<std::size_t>(n));
        }
    }
    // SSL_set_fd does not give the socket to the SSL object, so it is closed by hand, after the
    // object that still refers to it is gone.
    ssl.reset();
    ::close(fd);
    return sonuc;
}

TEST_F(EkosistemDenetimiTest, TheUnknownCaListenerIsOneOfOurHostsByNameWithACertificateNobodyTrusts) {
    ASSERT_GT(Eko().YabanciCaPort(), 0);
    ASSERT_NE(Eko().YabanciCaPort(), Eko().Port());
    // The program keeps these pages inside (another port does not make a host of the app domain foreign).
    const TYerlesikAyarlar ayar = TYerlesikAyarlar::Varsayilan(Eko().Host(QStringLiteral("m")));
    const TUrlAyarlari urlAyar{ayar.EvSunucusu, ayar.SohbetKokeni, ayar.MesajSunuculari,
                               TEkosistemTanimi::Ayarlardan(ayar)};
    // The addresses carry the other port, yet DisLinkMi must return false for them, as for the
    // same hosts on the main port.
    for (const char* etiket : {"t", "s", "kim"}) {
        const QString url = Eko().YabanciCaUrl(QString::fromLatin1(etiket), QStringLiteral("/generate_204"));
        EXPECT_FALSE(DisLinkMi(url, urlAyar)) << url.toStdString();
    }

    // With the ecosystem's CA trusted, the connection fails on the certificate, before any answer.
    for (const char* etiket : {"kim", "t", "m"}) {
        const THttpSonuc s =
            Istemci().Head(Eko().YabanciCaUrl(QString::fromLatin1(etiket), QStringLiteral("/generate_204")));
        ASSERT_FALSE(s) << etiket;
        EXPECT_EQ(s.Hata().Tur, THttpHataTuru::htTls) << etiket << ": " << s.HataMetni().toStdString();
    }

    // It is a certificate for the same host names from another CA, and behind it the same server answers.
    const std::string host = "kim." + Eko().Alan().toStdString();
    const TElSikisma e = BakarakBaglan(Eko().YabanciCaPort(), host);
    ASSERT_TRUE(e.Sertifika);
    // Wildcards are switched off, so the certificate has to list this exact host name; 1 means a
    // match.
    EXPECT_EQ(
        X509_check_host(e.Sertifika.get(), host.c_str(), host.size(), X509_CHECK_FLAG_NO_WILDCARDS, nullptr),
        1);
    FILE* f = std::fopen(Eko().CaDosyasi().toLocal8Bit().constData(), "r");
    ASSERT_NE(f, nullptr);
    std::unique_ptr<X509, SslSil> ca(PEM_read_X509(f, nullptr, nullptr, nullptr));
    std::fclose(f);
    ASSERT_TRUE(ca);
    // X509_verify checks only the signature against the given key. It returns 1 for a valid one
    // and 0 or a negative value otherwise, so anything but 1 proves that this CA did not sign it.
    EXPECT_NE(X509_verify(e.Sertifika.get(), X509_get0_pubkey(ca.get())), 1);
    // The issuer name differs as well, so the two CAs can be told apart by name and not just by
    // key.
    EXPECT_NE(X509_NAME_cmp(X509_get_issuer_name(e.Sertifika.get()), X509_get_subject_name(ca.get())), 0);
    // Searching backwards from position 0 makes this a prefix test; an empty answer gives npos and
    // fails.
    EXPECT_EQ(e.Yanit.rfind("HTTP/1.1 204", 0), 0u) << e.Yanit;
}

TEST_F(EkosistemDenetimiTest, ASocketRefreshAskedForGoesOnceToTheNextPageThatContactsTheHomeServer) {
    const THttpIstemci istemci = Istemci();
    const QString versions = Eko().Url(QStringLiteral("m"), QStringLiteral("/_matrix/client/versions"));
    // The Origin header is the only difference between a page's request and the program's own in
    // this case.
    const THttpBasliklar sayfa = {
        {QStringLiteral("Origin"), QStringLiteral("https://") + Eko().Host(QStringLiteral("t"))}};
    const QString baslik = QStringLiteral("X-Qz-Soket-Tazele");
    // Negative and non-numeric values are refused before a valid request is made.
    for (const char* yanlis : {"/soket_tazele?sn=-1", "/soket_tazele?sn=x"})
        EXPECT_EQ(istemci.Post(KontrolUrl(QString::fromLatin1(yanlis)), {}).Durum(), 400) << yanlis;
    ASSERT_EQ(istemci.Post(KontrolUrl(QStringLiteral("/soket_tazele?sn=7")), {}).Durum(), 200);
    // The program's own probe (no Origin) does not take it; the page's next call does, once.
    const THttpSonuc program = istemci.Get(versions);
    ASSERT_TRUE(program) << program.HataMetni().toStdString();
    EXPECT_TRUE(program.Yanit().Baslik(baslik).isEmpty());
    const THttpSonuc ilk = istemci.Get(versions, sayfa);
    ASSERT_TRUE(ilk) << ilk.HataMetni().toStdString();
    EXPECT_EQ(ilk.Yanit().Baslik(baslik), QStringLiteral("7"));
    // A script on another origin can read a custom response header only if it is listed here, so
    // without this the page would not see the 7.
    EXPECT_EQ(ilk.Yanit().Baslik(QStringLiteral("Access-Control-Expose-Headers")), baslik);
    // The same request again comes back without the header, because the first page request used
    // the refresh up.
    EXPECT_TRUE(istemci.Get(versions, sayfa).Yanit().Baslik(baslik).isEmpty());
    // A page cannot ask for it itself.
    EXPECT_EQ(istemci.Post(KontrolUrl(QStringLiteral("/soket_tazele")), {}, sayfa).Durum(), 403);
}

} // namespace
} // namespace nuvra
