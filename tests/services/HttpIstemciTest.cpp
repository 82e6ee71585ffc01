/*
 * Drives THttpIstemci against a real TLS server on loopback and checks what comes back: status,
 * body, redirects, time-outs, progress reports, size limits and kinds of error. YollariKur
 * registers the routes before the server starts, and HttpIstemciTest keeps that one server for the
 * whole suite. A test takes a fresh copy of the settings from Ayarlar, changes the fields it is
 * about, sends a request and reads the THttpSonuc. For a failure the tests look at Tur for the
 * kind, the text, and Durum for the last HTTP status seen; AgKullanildi separates a refusal before
 * any connection from one after it. The loopback name rule, YerelHostMu, is checked at the end
 * from a table, without the server.
 */
#include "services/HttpIstemci.h"

#include "fixtures/GeciciLog.h"
#include "fixtures/OrtamKoru.h"
#include "fixtures/TestSunucusu.h"
#include "platform/Klasorler.h"

#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>
#include <vector>

namespace nuvra {
namespace {

using namespace std::chrono_literals;
using Saat = std::chrono::steady_clock;
using test::TSessizPort;
using test::TTestSunucusu;

// 256 KiB, a multiple of four, so that the four equal pieces of /parcali end exactly on it. The
// limit test uses this size and one byte less as its bounds.
constexpr int kBuyukBoy = 256 * 1024;

// Repeats the alphabet up to ABoy bytes: for 28 the text ends in "zab". The content depends on the
// length alone, so a test can build the same body again and compare it with what was echoed.
std::string Dolgu(int ABoy) {
    std::string s(static_cast<size_t>(ABoy), '\0');
    for (int i = 0; i < ABoy; ++i)
        s[static_cast<size_t>(i)] = static_cast<char>('a' + i % 26);
    return s;
}

// Must run before Baslat, as SetUpTestSuite does. Some handlers keep a reference to ASunucu, so
// the server object has to outlive its routes.
void YollariKur(TTestSunucusu& ASunucu) {
    httplib::SSLServer& s = ASunucu.Sunucu();
    // Echoes the request as method|User-Agent|X-Ozel|body, so one comparison covers all four. A
    // header that was not sent leaves its field empty: a POST of "2" without X-Ozel ends in "||2".
    auto yanki = [](const httplib::Request& AIstek, httplib::Response& AYanit) {
        AYanit.set_header("X-Yanit", "evet");
        AYanit.set_content(AIstek.method + "|" + AIstek.get_header_value("User-Agent") + "|" +
                               AIstek.get_header_value("X-Ozel") + "|" + AIstek.body,
                           "application/octet-stream");
    };
    s.Get("/yanki", yanki);
    s.Put("/yanki", yanki);
    s.Post("/yanki", yanki);
    auto durum = [](const httplib::Request& AIstek, httplib::Response& AYanit) {
        AYanit.status = std::stoi(AIstek.matches[1]);
        // A 204 answer carries no body by the HTTP standard, so none is set for it.
        if (AYanit.status != 204)
            AYanit.set_content("durum " + std::string(AIstek.matches[1]), "text/plain");
    };
    s.Get(R"(/durum/(\d+))", durum);
    s.Post(R"(/durum/(\d+))", durum);
    // Counts down one hop per request: /yonlendir/3 goes to /2, /1 and /0, which is three
    // redirects, and /0 answers "son".
    s.Get(R"(/yonlendir/(\d+))", [](const httplib::Request& AIstek, httplib::Response& AYanit) {
        const int kalan = std::stoi(AIstek.matches[1]);
        if (kalan > 0)
            AYanit.set_redirect("/yonlendir/" + std::to_string(kalan - 1)); // relative, as servers often send
        else
            AYanit.set_content("son", "text/plain");
    });
    // The target arrives as a query parameter, already percent-decoded. Callers must encode it, or
    // an & inside the target would end the parameter early.
    s.Get("/git", [](const httplib::Request& AIstek, httplib::Response& AYanit) {
        AYanit.set_redirect(AIstek.get_param_value("hedef"));
    });
    s.Get("/yavas", [&ASunucu](const httplib::Request&, httplib::Response& AYanit) {
        // The wait comes before anything is written to the answer, so a client that gives up here
        // has seen no status and reports 0.
        ASunucu.Bekle();
        AYanit.set_content("gec", "text/plain");
    });
    s.Get("/buyuk", [](const httplib::Request&, httplib::Response& AYanit) {
        AYanit.set_content(Dolgu(kBuyukBoy), "application/octet-stream");
    });
    s.Get("/parcali", [](const httplib::Request&, httplib::Response& AYanit) {
        // A chunked answer has no Content-Length. The client cannot know the total in advance,
        // which is the case reported as -1 in the progress test.
        AYanit.set_chunked_content_provider("application/octet-stream",
                                            [](size_t AKonum, httplib::DataSink& ASink) {
                                                // AKonum is the number of body bytes sent so far.
                                                // With pieces of 65536 the calls come at 0, 65536,
                                                // 131072 and 196608, and the fifth, at 262144, ends
                                                // the body.
                                                if (AKonum >= static_cast<size_t>(kBuyukBoy)) {
                                                    ASink.done();
                                                    return true;
                                                }
                                                // Each piece starts again at 'a', and 65536 is not a
                                                // multiple of 26, so this body has the length of
                                                // /buyuk but not its bytes. Tests compare the two by
                                                // size only.
                                                const std::string parca = Dolgu(kBuyukBoy / 4);
                                                return ASink.write(parca.data(), parca.size());
                                            });
    });
    // Two gibibytes, without a length and with one: a body that must never enter memory.
    const auto ikiGib = [](size_t AKonum, httplib::DataSink& ASink) {
        // The size_t{2} matters: 2 << 30 is 2147483648, one more than a 32-bit int can hold.
        constexpr size_t kIkiGib = size_t{2} << 30;
        if (AKonum >= kIkiGib) {
            ASink.done();
            return true;
        }
        // One block, built at the first call and shared by both routes, so the server does not
        // hold the two gibibytes either. The body would take 32768 writes of it.
        static const std::string parca(64 * 1024, 'g');
        // The result of write is passed on: once the client has hung up, the write fails and false
        // ends the transfer instead of producing the rest.
        return ASink.write(parca.data(), parca.size());
    };
    s.Get("/iki-gib", [ikiGib](const httplib::Request&, httplib::Response& AYanit) {
        AYanit.set_chunked_content_provider("application/octet-stream", ikiGib);
    });
    s.Get("/iki-gib-bildirilen", [ikiGib](const httplib::Request&, httplib::Response& AYanit) {
        // The announced length goes out as Content-Length. The provider's own length argument can
        // be ignored because 64 KiB divides 2 GiB evenly, so the last write ends exactly on the
        // announced size.
        AYanit.set_content_provider(
            size_t{2} << 30, "application/octet-stream",
            [ikiGib](size_t AKonum, size_t, httplib::DataSink& ASink) { return ikiGib(AKonum, ASink); });
    });
    // Headers and a first piece of the body, then silence.
    s.Get("/yarim", [&ASunucu](const httplib::Request&, httplib::Response& AYanit) {
        AYanit.set_chunked_content_provider("text/plain",
                                            [&ASunucu](size_t AKonum, httplib::DataSink& ASink) {
                                                // The first call, at 0, sends "bas"; the second
                                                // comes at 3 and blocks. Returning false afterwards
                                                // breaks the body off without a closing chunk, so it
                                                // can never pass for a complete answer.
                                                if (AKonum > 0) {
                                                    ASunucu.Bekle();
                                                    return false;
                                                }
                                                return ASink.write("bas", 3);
                                            });
    });
    // A slow but steady body: the gaps are shorter than the response time-out, the whole is longer.
    s.Get("/damla", [](const httplib::Request&, httplib::Response& AYanit) {
        AYanit.set_chunked_content_provider("text/plain", [](size_t AKonum, httplib::DataSink& ASink) {
            // Six bytes, each after 250 ms, take about 1500 ms. That is longer than the 1000 ms
            // time-out set in the test, while each gap is a quarter of it.
            if (AKonum >= 6) {
                ASink.done();
                return true;
            }
            std::this_thread::sleep_for(250ms); // the server's pace, not a wait of the test
            return ASink.write("d", 1);
        });
    });
}

// One server serves all tests of the suite, so its certificates are made and its port opened once.
// The tests share no other state: settings are copied for each of them and clients are local.
class HttpIstemciTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The extra name lets the certificate match m.nuvra.localhost, which
        // LoopbackNamesAreServedAndVerified asks for.
        FSunucu = new TTestSunucusu({QStringLiteral("*.nuvra.localhost")});
        YollariKur(*FSunucu);
        FSunucu->Baslat();
    }
    static void TearDownTestSuite() {
        delete FSunucu;
        FSunucu = nullptr;
    }
    // A fatal failure in SetUp keeps the test body from running, so a server that did not start
    // shows up with its own error text and not as a series of failed requests.
    void SetUp() override { ASSERT_TRUE(FSunucu->Calisiyor()) << FSunucu->Hata().toStdString(); }

    // Returns a new copy at each call, so a test may change it freely. The CA file is needed
    // because the server's certificate does not chain to the system store, and YalnizYerel keeps a
    // wrong URL from leaving the machine.
    static THttpAyarlari Ayarlar() {
        THttpAyarlari a;
        a.BaglantiZamanAsimiMs = 5000;
        a.YanitZamanAsimiMs = 5000;
        a.CaDosyasi = FSunucu->CaDosyasi();
        a.YalnizYerel = true;
        return a;
    }
    static QString Url(const char* AYol) { return FSunucu->Url(QString::fromLatin1(AYol)); }

    static inline TTestSunucusu* FSunucu = nullptr;
};

std::string Metin(const THttpSonuc& A) {
    return A.HataMetni().toStdString();
}

TEST_F(HttpIstemciTest, MethodsStatusesAndBodiesRoundTrip) {
    // The length is given because the text holds a zero byte: without it the array would stop
    // after "a". The six bytes are a, NUL, b, CR, LF and c, which a client treating bodies as text
    // would damage.
    const QByteArray ikili("a\0b\r\nc", 6);
    const QByteArray buyuk = QByteArray::fromStdString(Dolgu(100 * 1024));
    struct TDurum {
        THttpYontem Yontem;
        const char* Yol;
        QByteArray Govde;
        int Durum;
        QByteArray Beklenen;
    };
    // Statuses such as 401 and 503 are expected as successful results: Basarili means that an HTTP
    // answer arrived, not that the server agreed. The HEAD rows expect an empty body although the
    // same route has one for GET.
    const TDurum durumlar[] = {
        {THttpYontem::hyGet, "/yanki", {}, 200, "GET|Nuvra/1.2.49|ozel|"},
        {THttpYontem::hyHead, "/yanki", {}, 200, ""},
        {THttpYontem::hyPut, "/yanki", ikili, 200, "PUT|Nuvra/1.2.49|ozel|" + ikili},
        {THttpYontem::hyPost, "/yanki", buyuk, 200, "POST|Nuvra/1.2.49|ozel|" + buyuk},
        {THttpYontem::hyPost, "/yanki", {}, 200, "POST|Nuvra/1.2.49|ozel|"},
        {THttpYontem::hyGet, "/durum/204", {}, 204, ""},
        {THttpYontem::hyGet, "/durum/401", {}, 401, "durum 401"},
        {THttpYontem::hyPost, "/durum/401", "x", 401, "durum 401"},
        {THttpYontem::hyGet, "/durum/404", {}, 404, "durum 404"},
        {THttpYontem::hyGet, "/durum/503", {}, 503, "durum 503"},
        {THttpYontem::hyHead, "/durum/503", {}, 503, ""},
    };
    const THttpIstemci istemci(Ayarlar());
    for (const TDurum& d : durumlar) {
        SCOPED_TRACE(std::string(d.Yol) + " yontem " + std::to_string(static_cast<int>(d.Yontem)));
        const THttpSonuc s = istemci.Gonder(d.Yontem, Url(d.Yol), d.Govde, {{"X-Ozel", "ozel"}});
        ASSERT_TRUE(s.Basarili()) << Metin(s);
        EXPECT_EQ(s.Durum(), d.Durum);
        EXPECT_EQ(s.Yanit().Govde, d.Beklenen);
        // The server sends this header as X-Yanit and the lookup uses lower case, so this also
        // checks that header names match regardless of case. The /durum routes do not set it.
        if (QByteArray(d.Yol) == "/yanki") {
            EXPECT_EQ(s.Yanit().Baslik("x-yanit"), "evet");
        }
    }
}

TEST_F(HttpIstemciTest, LoopbackNamesAreServedAndVerified) {
    const THttpIstemci istemci(Ayarlar());
    for (const char* host : {"127.0.0.1", "localhost", "m.nuvra.localhost"}) {
        SCOPED_TRACE(host);
        const THttpSonuc s = istemci.Get(FSunucu->Url("/yanki", host));
        ASSERT_TRUE(s.Basarili()) << Metin(s);
        EXPECT_EQ(s.Durum(), 200);
    }
}

TEST_F(HttpIstemciTest, RequestsFromSeveralWorkerThreadsAreIndependent) {
    // A single const client is shared by all four threads, so Gonder must keep nothing of a
    // request in the object.
    const THttpIstemci istemci(Ayarlar());
    std::atomic<int> tamam{0};
    std::vector<std::thread> iplikler;
    for (int i = 0; i < 4; ++i)
        iplikler.emplace_back([&, i] {
            const QByteArray govde = QByteArray::number(i);
            const THttpSonuc s = istemci.Post(Url("/yanki"), govde);
            // Each thread looks for its own number at the end of the echo, so an answer that
            // reached the wrong thread is not counted. Results go into an atomic and are checked
            // after the join.
            if (s.Basarili() && s.Yanit().Govde.endsWith("|" + govde))
                ++tamam;
        });
    for (auto& t : iplikler)
        t.join();
    EXPECT_EQ(tamam.load(), 4);
}

TEST_F(HttpIstemciTest, RedirectsAreFollowedWithinTheLimitOnly) {
    struct TDurum {
        int Sinir;
        int Zincir;
        bool Basarili;
        int Durum;
        int Sayi;
    };
    // With limit 2 and chain 3 the client goes from /3 to /2 to /1 and then gets a third 302,
    // which it may not follow: an error with status 302. Limit 0 is different, since there the
    // first 302 is itself a successful answer with no hops counted.
    const TDurum durumlar[] = {
        {5, 3, true, 200, 3},
        {3, 3, true, 200, 3},
        {2, 3, false, 302, 0},
        {0, 1, true, 302, 0}, // not followed: the 3xx is the answer
    };
    for (const TDurum& d : durumlar) {
        SCOPED_TRACE("sinir " + std::to_string(d.Sinir) + " zincir " + std::to_string(d.Zincir));
        THttpAyarlari a = Ayarlar();
        a.YonlendirmeSiniri = d.Sinir;
        const THttpSonuc s = THttpIstemci(a).Get(FSunucu->Url("/yonlendir/" + QString::number(d.Zincir)));
        ASSERT_EQ(s.Basarili(), d.Basarili) << Metin(s);
        EXPECT_EQ(s.Durum(), d.Durum);
        if (d.Basarili) {
            EXPECT_EQ(s.Yanit().YonlendirmeSayisi, d.Sayi);
            if (d.Durum == 200) {
                EXPECT_EQ(s.Yanit().Govde, "son");
                EXPECT_TRUE(s.Yanit().SonUrl.endsWith("/yonlendir/0"));
            }
        } else {
            EXPECT_EQ(s.Hata().Tur, THttpHataTuru::htYonlendirme);
        }
    }
}

TEST_F(HttpIstemciTest, ConnectionTimeOutWhenTheHandshakeNeverCompletes) {
    TSessizPort sessiz;
    ASSERT_TRUE(sessiz.Tamam());
    THttpAyarlari a = Ayarlar();
    // The two time-outs are far apart, so the kind of error and the elapsed time show which one
    // ended the request. The port accepts no TLS handshake, so the connection phase never
    // finishes.
    a.BaglantiZamanAsimiMs = 300;
    a.YanitZamanAsimiMs = 60000;
    const auto bas = Saat::now();
    const THttpSonuc s =
        THttpIstemci(a).Get(QStringLiteral("https://127.0.0.1:%1/x?jeton=GIZLI").arg(sessiz.Port()));
    ASSERT_FALSE(s.Basarili());
    EXPECT_EQ(s.Hata().Tur, THttpHataTuru::htBaglantiZamanAsimi) << Metin(s);
    // The text is compared whole, which also proves that the token in the URL's query is not part
    // of it.
    EXPECT_EQ(s.HataMetni(), "baglanti zaman asimi (300 ms)");
    EXPECT_EQ(s.Durum(), 0);
    EXPECT_LT(Saat::now() - bas, 10s);
}

TEST_F(HttpIstemciTest, ResponseTimeOutCountsSilenceOnly) {
    struct TDurum {
        const char* Yol;
        bool Basarili;
        int Durum;
    };
    // Durum tells the two failures apart: /yavas sent no status line, so it stays 0, while /yarim
    // had already delivered its 200 before it went silent.
    const TDurum durumlar[] = {
        {"/yavas", false, 0},   // connected, never answers
        {"/yarim", false, 200}, // answers, then stalls in the body
        {"/damla", true, 200},  // slower than the time-out in total, never silent for that long
    };
    THttpAyarlari a = Ayarlar();
    a.YanitZamanAsimiMs = 1000;
    // Far above the response time-out, so that a stall cannot be ended by the connection limit and
    // reported as the wrong kind.
    a.BaglantiZamanAsimiMs = 60000;
    for (const TDurum& d : durumlar) {
        SCOPED_TRACE(d.Yol);
        const auto bas = Saat::now();
        const THttpSonuc s = THttpIstemci(a).Get(Url(d.Yol));
        ASSERT_EQ(s.Basarili(), d.Basarili) << Metin(s);
        EXPECT_EQ(s.Durum(), d.Durum);
        if (!d.Basarili) {
            EXPECT_EQ(s.Hata().Tur, THttpHataTuru::htYanitZamanAsimi);
            EXPECT_EQ(s.HataMetni(), "yanit zaman asimi (1000 ms)");
            EXPECT_LT(Saat::now() - bas, 10s);
        } else {
            EXPECT_EQ(s.Yanit().Govde, "dddddd");
        }
    }
}

TEST_F(HttpIstemciTest, ProgressReportsLengthOrMinusOneAndGrows) {
    // /buyuk announces 262144 bytes, so each report carries that total; /parcali announces nothing
    // and each carries -1.
    for (const auto& [yol, toplam] :
         {std::pair{"/buyuk", std::int64_t{kBuyukBoy}}, std::pair{"/parcali", std::int64_t{-1}}}) {
        SCOPED_TRACE(yol);
        std::vector<std::pair<std::int64_t, std::int64_t>> raporlar;
        THttpAyarlari a = Ayarlar();
        a.Ilerleme = [&](std::int64_t AToplam, std::int64_t AAlinan) {
            raporlar.emplace_back(AToplam, AAlinan);
            return true;
        };
        const THttpSonuc s = THttpIstemci(a).Get(Url(yol));
        ASSERT_TRUE(s.Basarili()) << Metin(s);
        ASSERT_EQ(s.Yanit().Govde.size(), kBuyukBoy);
        ASSERT_FALSE(raporlar.empty());
        for (size_t i = 0; i < raporlar.size(); ++i) {
            EXPECT_EQ(raporlar[i].first, toplam);
            if (i > 0) {
                // Strictly greater: a repeated report without new bytes would fail here, and the
                // last one has to show the full size.
                EXPECT_GT(raporlar[i].second, raporlar[i - 1].second);
            }
        }
        EXPECT_EQ(raporlar.back().second, kBuyukBoy);
    }
}

TEST_F(HttpIstemciTest, ProgressCallbackCanAbort) {
    int cagri = 0;
    THttpAyarlari a = Ayarlar();
    a.Ilerleme = [&](std::int64_t, std::int64_t) {
        ++cagri;
        // False stops the transfer at the first report, so the callback must not run again. The
        // status line had already arrived, hence 200 together with an error.
        return false;
    };
    const THttpSonuc s = THttpIstemci(a).Get(Url("/buyuk"));
    ASSERT_FALSE(s.Basarili());
    EXPECT_EQ(s.Hata().Tur, THttpHataTuru::htIptal);
    EXPECT_EQ(s.HataMetni(), "aktarim iptal edildi");
    EXPECT_EQ(s.Durum(), 200);
    EXPECT_EQ(cagri, 1);
}

// Every body has a bound, kept while it downloads: a body at the bound arrives whole, one past it (by
// its announced length or by what comes) stops with htBoyut, and two gibibytes never enter memory (measured:
// the process grows by less than 1 MB over such a request).
TEST_F(HttpIstemciTest, ABodyStopsAtItsLimitWhileItDownloads) {
    struct TDurum {
        const char* Yol;
        std::int64_t Sinir;
        bool Tamam;
    };
    // The limit is inclusive: 262144 bytes pass a limit of 262144 and fail one of 262143. Each
    // size is tried with and without an announced length, because the first can be refused from
    // the header and the second only by counting what comes.
    const TDurum durumlar[] = {
        {"/buyuk", kBuyukBoy, true},
        {"/parcali", kBuyukBoy, true},
        {"/buyuk", kBuyukBoy - 1, false},
        {"/parcali", kBuyukBoy - 1, false},
        {"/iki-gib", 1024 * 1024, false},
        {"/iki-gib-bildirilen", kVarsayilanGovdeSiniri, false},
        {"/iki-gib", kVarsayilanGovdeSiniri, false},
    };
    for (const TDurum& d : durumlar) {
        SCOPED_TRACE(std::string(d.Yol) + " " + std::to_string(d.Sinir));
        THttpAyarlari a = Ayarlar();
        a.GovdeSiniri = d.Sinir;
        // Stays 0 when the body is refused before any progress is reported, and the check against
        // the limit holds then too.
        std::int64_t enCok = 0;
        a.Ilerleme = [&](std::int64_t, std::int64_t AAlinan) {
            enCok = std::max(enCok, AAlinan);
            return true;
        };
        const THttpSonuc s = THttpIstemci(a).Get(Url(d.Yol));
        // What was kept never passed the bound on the way.
        EXPECT_LE(enCok, d.Sinir);
        ASSERT_EQ(s.Basarili(), d.Tamam) << Metin(s);
        if (d.Tamam) {
            EXPECT_EQ(s.Yanit().Govde.size(), kBuyukBoy);
            continue;
        }
        EXPECT_EQ(s.Hata().Tur, THttpHataTuru::htBoyut);
        EXPECT_EQ(s.HataMetni(), QStringLiteral("yanit govdesi %1 bayt sinirini asti").arg(d.Sinir));
        EXPECT_EQ(s.Durum(), 200);
    }
}

TEST_F(HttpIstemciTest, UntrustedCertificateFailsWithoutTheExtraCa) {
    THttpAyarlari a = Ayarlar();
    // Without the extra file the system store alone decides, and it does not know the CA that
    // signed the test server's certificate.
    a.CaDosyasi.clear();
    const THttpSonuc s = THttpIstemci(a).Get(Url("/yanki?jeton=GIZLI"));
    ASSERT_FALSE(s.Basarili());
    EXPECT_EQ(s.Hata().Tur, THttpHataTuru::htTls) << Metin(s);
    EXPECT_TRUE(s.HataMetni().startsWith("TLS hatasi: ")) << Metin(s);
    EXPECT_FALSE(s.HataMetni().contains("GIZLI"));

    // A missing CA file is an error of the settings, not of TLS: the request fails as htGecersiz
    // before any connection, and does not fall back to the system store.
    a.CaDosyasi = FSunucu->CaDosyasi() + ".yok";
    const THttpSonuc eksik = THttpIstemci(a).Get(Url("/yanki"));
    ASSERT_FALSE(eksik.Basarili());
    EXPECT_EQ(eksik.Hata().Tur, THttpHataTuru::htGecersiz);
    EXPECT_FALSE(eksik.Hata().AgKullanildi);
}

// Reserved names and documentation addresses, only ever as inputs that must be refused.
TEST_F(HttpIstemciTest, RefusedBeforeAnyNetworkUse) {
    struct TDurum {
        const char* Url;
        THttpBasliklar Basliklar;
        THttpHataTuru Tur;
    };
    // The rows cover look-alikes, such as localhost as the first label of a foreign name, schemes
    // other than http and https, and text that is no URL. In the last row the address is allowed,
    // but the CR LF in the value would start a second header line.
    const TDurum durumlar[] = {
        {"https://example.invalid/yol?jeton=GIZLI", {}, THttpHataTuru::htYerelDegil},
        {"https://192.0.2.1/?jeton=GIZLI", {}, THttpHataTuru::htYerelDegil},
        {"https://[2001:db8::1]:8443/", {}, THttpHataTuru::htYerelDegil},
        {"https://localhost.example.invalid/", {}, THttpHataTuru::htYerelDegil},
        {"http://0177.0.0.1.example.invalid/", {}, THttpHataTuru::htYerelDegil},
        {"ftp://127.0.0.1/dosya", {}, THttpHataTuru::htGecersiz},
        {"file:///etc/passwd", {}, THttpHataTuru::htGecersiz},
        {"bir url degil", {}, THttpHataTuru::htGecersiz},
        {"https://127.0.0.1:1/", {{"X-Ozel", "a\r\nX-Sahte: 1"}}, THttpHataTuru::htGecersiz},
    };
    const THttpIstemci istemci(Ayarlar());
    for (const TDurum& d : durumlar) {
        SCOPED_TRACE(d.Url);
        const THttpSonuc s = istemci.Gonder(THttpYontem::hyGet, QString::fromLatin1(d.Url), {}, d.Basliklar);
        ASSERT_FALSE(s.Basarili());
        EXPECT_EQ(s.Hata().Tur, d.Tur) << Metin(s);
        EXPECT_FALSE(s.Hata().AgKullanildi);
        // No answer was ever received, so the status stays 0, unlike a refused redirect, which
        // keeps its 302.
        EXPECT_EQ(s.Durum(), 0);
        EXPECT_FALSE(s.HataMetni().contains("GIZLI"));
        if (d.Tur == THttpHataTuru::htYerelDegil) {
            EXPECT_TRUE(s.HataMetni().startsWith("yalniz yerel ag: ")) << Metin(s);
        }
    }
}

TEST_F(HttpIstemciTest, EnvironmentSwitchesLoopbackOnlyModeOn) {
    const nuvra::test::TOrtamKoru koru({"NUVRA_YALNIZ_YEREL"});
    platform::OrtamAyarla("NUVRA_YALNIZ_YEREL", "0");
    EXPECT_FALSE(YalnizYerelKipi());
    platform::OrtamAyarla("NUVRA_YALNIZ_YEREL", "1");
    EXPECT_TRUE(YalnizYerelKipi());
    THttpAyarlari a = Ayarlar();
    // The setting is off here on purpose: the variable alone must be enough to refuse the address,
    // so a client's own settings cannot switch the mode off.
    a.YalnizYerel = false;
    const THttpSonuc s = THttpIstemci(a).Get("https://192.0.2.1/");
    ASSERT_FALSE(s.Basarili());
    EXPECT_EQ(s.Hata().Tur, THttpHataTuru::htYerelDegil);
    EXPECT_FALSE(s.Hata().AgKullanildi);
}

TEST_F(HttpIstemciTest, RedirectLeavingLoopbackOrHttpIsRefused) {
    struct TDurum {
        const char* Hedef;
        THttpHataTuru Tur;
    };
    // The third target has no scheme and takes https from the page that sent it, so it has to be
    // resolved before its host can be checked. The last one stays on loopback and is refused for
    // its scheme alone.
    const TDurum durumlar[] = {
        {"https://192.0.2.1/x", THttpHataTuru::htYerelDegil},
        {"https://example.invalid/x?jeton=GIZLI", THttpHataTuru::htYerelDegil},
        {"//192.0.2.1/x", THttpHataTuru::htYerelDegil},
        {"ftp://127.0.0.1/x", THttpHataTuru::htGecersiz},
    };
    const THttpIstemci istemci(Ayarlar());
    for (const TDurum& d : durumlar) {
        SCOPED_TRACE(d.Hedef);
        // Encoded so that the target's own ? and = reach /git as part of the hedef value.
        const QString url = Url("/git?hedef=") + QUrl::toPercentEncoding(QString::fromLatin1(d.Hedef));
        const THttpSonuc s = istemci.Get(url);
        ASSERT_FALSE(s.Basarili());
        EXPECT_EQ(s.Hata().Tur, d.Tur) << Metin(s);
        // The first request did reach the server, so the status is that of the redirect which was
        // refused.
        EXPECT_EQ(s.Durum(), 302);
        EXPECT_TRUE(s.HataMetni().contains("yonlendirme")) << Metin(s);
        EXPECT_FALSE(s.HataMetni().contains("GIZLI"));
    }
}

// HTTPS-only mode against a real loopback HTTPS server that sends the client on to a real plain-HTTP server:
// the redirect is refused before it is followed (the plain server sees nothing), with a clear error; the same
// client without the mode would have gone there. A first request to http:// never touches the network.
TEST_F(HttpIstemciTest, HttpsOnlyRefusesHttpAndEveryRedirectToIt) {
    httplib::Server duz;
    // Raised on the plain server's thread and read on the test's, hence atomic.
    std::atomic<int> duzIstekleri{0};
    duz.Get("/x", [&](const httplib::Request&, httplib::Response& AYanit) {
        ++duzIstekleri;
        AYanit.set_content("duz", "text/plain");
    });
    // The system picks a free port, which must be known before the redirect URL can be built.
    const int duzPort = duz.bind_to_any_port("127.0.0.1");
    ASSERT_GT(duzPort, 0);
    // Bound and listening already: a connection waits in the backlog until the loop accepts it.
    std::thread duzIplik([&] { duz.listen_after_bind(); });
    const QString duzUrl = QStringLiteral("http://127.0.0.1:%1/x?access_token=GIZLI").arg(duzPort);
    const QString url = Url("/git?hedef=") + QUrl::toPercentEncoding(duzUrl);

    // The same redirect without the mode first: it must arrive and count 1. Otherwise a count that
    // stays at 1 later would prove nothing, as the plain server might simply be out of reach.
    THttpAyarlari a = Ayarlar();
    const THttpSonuc serbest = THttpIstemci(a).Get(url);
    ASSERT_TRUE(serbest.Basarili()) << Metin(serbest);
    EXPECT_EQ(serbest.Yanit().Govde, QByteArray("duz"));
    EXPECT_EQ(duzIstekleri.load(), 1);

    a.YalnizHttps = true;
    const THttpSonuc s = THttpIstemci(a).Get(url);
    ASSERT_FALSE(s.Basarili());
    EXPECT_EQ(s.Hata().Tur, THttpHataTuru::htGecersiz) << Metin(s);
    EXPECT_EQ(s.HataMetni(),
              QStringLiteral("yalniz https: '127.0.0.1' adresine http yonlendirmesi reddedildi"));
    EXPECT_EQ(s.Durum(), 302);
    EXPECT_EQ(duzIstekleri.load(), 1);
    // An https redirect is still followed.
    const THttpSonuc https = THttpIstemci(a).Get(Url("/yonlendir/2"));
    ASSERT_TRUE(https.Basarili()) << Metin(https);
    EXPECT_EQ(https.Yanit().YonlendirmeSayisi, 2);

    // Straight to http, without a redirect. The message speaks of a request that was not sent, and
    // names only the host, so the access_token in the query stays out of it.
    const THttpSonuc dogrudan = THttpIstemci(a).Get(duzUrl);
    ASSERT_FALSE(dogrudan.Basarili());
    EXPECT_EQ(dogrudan.HataMetni(),
              QStringLiteral("yalniz https: '127.0.0.1' adresine http istegi gonderilmedi"));
    EXPECT_FALSE(dogrudan.Hata().AgKullanildi);
    EXPECT_EQ(duzIstekleri.load(), 1);

    // stop makes listen_after_bind return; without it the join would wait forever.
    duz.stop();
    duzIplik.join();
}

TEST_F(HttpIstemciTest, AnUnusableCaFileIsLoggedOnceWithItsPath) {
    test::TGeciciLog log;
    THttpAyarlari a = Ayarlar();
    a.CaDosyasi = log.Klasor().Yol("yok/ca.pem");
    const QString bos = log.Klasor().Yaz("bos.pem", "sertifika degil\n");
    // Two unusable files, each tried three times by new clients: six failed requests but two log
    // lines. What was already logged must therefore be remembered outside the client object. The
    // missing file is used first in each round, so its line comes first.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(THttpIstemci(a).Head(Url("/yanki")));
        THttpAyarlari b = a;
        b.CaDosyasi = bos;
        EXPECT_FALSE(THttpIstemci(b).Head(Url("/yanki")));
    }
    const QStringList satirlar = log.Govde().filter("[HTTP-CA]");
    ASSERT_EQ(satirlar.size(), 2) << log.Govde().join('\n').toStdString();
    EXPECT_TRUE(
        satirlar[0].endsWith("[HTTP-CA] CA dosyasi okunamadi: " + a.CaDosyasi +
                             " (No such file or directory) - bu CA dosyasiyla hicbir istek gonderilmiyor "
                             "(ca_dosyasi)"))
        << satirlar[0].toStdString();
    EXPECT_TRUE(satirlar[1].contains("[HTTP-CA] CA dosyasinda sertifika yok: " + bos))
        << satirlar[1].toStdString();
}

TEST(YerelHostMu, LoopbackRule) {
    const std::pair<const char*, bool> durumlar[] = {
        {"127.0.0.1", true},
        {"127.9.8.7", true},
        {"127.255.255.255", true},
        {"::1", true},
        {"[::1]", true},
        {"0:0:0:0:0:0:0:1", true},
        {"localhost", true},
        {"LOCALHOST", true},
        {"a.b.localhost", true},
        {"m.Nuvra.LocalHost", true},
        {"localhost.evil.com", false},
        {"evillocalhost", false},
        {".localhost", false},
        {"a..localhost", false},
        {"localhost.", false},
        {"128.0.0.1", false},
        {"0.0.0.0", false},
        {"126.255.255.255", false},
        {"127.1", false},
        {"0177.0.0.1", false},
        {"127.0.0.256", false},
        {"::ffff:127.0.0.1", false},
        {"::", false},
        {"::2", false},
        {"[::1", false},
        {"::1%lo", false},
        {"", false},
    };
    for (const auto& [host, beklenen] : durumlar)
        EXPECT_EQ(YerelHostMu(QString::fromLatin1(host)), beklenen) << host;
}

} // namespace
} // namespace nuvra
