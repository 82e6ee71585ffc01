// Per-account settings on the home server, against a real HTTPS server on loopback that stands in for the
// home server and is also the default home-server host of the built-in settings.

#include "bridge/HesapAyarlari.h"

#include "app/YerlesikAyarlar.h"
#include "fixtures/KopruOrtami.h"
#include "fixtures/OrtamKoru.h"
#include "fixtures/TestSunucusu.h"

#include <QFile>

#include <atomic>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace nuvra::test {
namespace {

// The parts of a request that the tests compare, held as copies because the request object belongs
// to the server and is gone after the handler returns.
struct TIstek {
    std::string Yontem, Yol, Host, Yetki, Tur, Govde;
};

// Runs the bridge against a local HTTPS server whose handler records each request and then answers
// from FDurum and FGovde, or with a redirect if FYonlendirme is set. The handler runs on server
// threads: FKilit guards the recorded list, while the answer fields have no lock and must be
// changed only when no request is in progress.
class HesapAyarlari : public KopruOrtami {
protected:
    void SetUp() override {
        KopruOrtami::SetUp();
        auto kaydet = [this](const httplib::Request& AIstek, httplib::Response& AYanit) {
            {
                // The lock covers only the recording, so a test can read the list while the answer
                // is still being built.
                std::lock_guard<std::mutex> k(FKilit);
                FIstekler.push_back({AIstek.method, AIstek.path, AIstek.get_header_value("Host"),
                                     AIstek.get_header_value("Authorization"),
                                     AIstek.get_header_value("Content-Type"), AIstek.body});
            }
            if (!FYonlendirme.empty()) {
                AYanit.set_redirect(FYonlendirme);
                return;
            }
            AYanit.status = FDurum;
            AYanit.set_content(FGovde, "application/json; charset=utf-8");
        };
        // One handler serves all three routes, so method and path are recorded and checked by the
        // tests themselves. A request with another method or path finds no route and is not
        // recorded.
        FSunucu.Sunucu().Get("/nuvram/ayar", kaydet);
        FSunucu.Sunucu().Put("/nuvram/ayar", kaydet);
        FSunucu.Sunucu().Post("/nuvram/ayar/coklu", kaydet);
        ASSERT_TRUE(FSunucu.Baslat()) << FSunucu.Hata().toStdString();

        // The test server is the default home-server host; libcurl trusts its CA through the settings.
        FVarsayilan = QStringLiteral("m.localhost:") + QString::number(FSunucu.Port());
        const QString ayar = FLog.Klasor().Yaz(
            "nuvra_ayar.ini",
            ("[sunucu]\nev_sunucusu=" + FVarsayilan + "\nca_dosyasi=" + FSunucu.CaDosyasi() + "\n").toUtf8());
        // The variable must be set before the settings are loaded, because the load finds the file
        // through it. The assertion after it stops the test if the file was not used, as requests
        // would then go to a different host.
        qputenv("NUVRA_AYAR_DOSYASI", ayar.toUtf8());
        YerlesikAyarlariYukle(FLog.Klasor().Yol("prog"));
        ASSERT_EQ(YerlesikAyarlar().EvSunucusu, FVarsayilan);
        // A recognisable token: the tests look for it in the Authorization header, and TearDown
        // looks for it in the log.
        MatrixGlobal().AccessToken = QStringLiteral("gizli-matrix");
    }
    void TearDown() override {
        // Back to the built-in values for the tests after this one.
        qputenv("NUVRA_AYAR_DOSYASI", FLog.Klasor().Yol("yok.ini").toUtf8());
        YerlesikAyarlariYukle(FLog.Klasor().Yol("prog"));
        // Every test in this fixture thus also checks that the token was not logged, on its
        // success and failure paths alike. The search has to come before the base TearDown, while
        // the log is still in place.
        for (const QString& s : Satirlar())
            EXPECT_FALSE(s.contains(QLatin1String("gizli-matrix"))) << s.toStdString();
        KopruOrtami::TearDown();
    }
    // Returns a copy taken under the lock, so the assertions work on a list that server threads
    // cannot change.
    std::vector<TIstek> Istekler() {
        std::lock_guard<std::mutex> k(FKilit);
        return FIstekler;
    }

    // As a member it is constructed before SetUp changes the variable it names.
    TOrtamKoru FOrtam{"NUVRA_AYAR_DOSYASI"};
    TTestSunucusu FSunucu{{QStringLiteral("m.localhost")}};
    QString FVarsayilan;
    std::mutex FKilit;
    std::vector<TIstek> FIstekler;
    int FDurum = 200;
    std::string FGovde;
    std::string FYonlendirme; // set before a request: the settings path answers with a redirect there
};

// A loopback port that nobody listens on.
int KapaliPort() {
    // Port 0 in the zeroed address asks the system for a free port, and getsockname tells which
    // one was given. The socket is closed without ever listening, so a connection to that port is
    // refused. The result is 0 when a step fails, which the caller has to check.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

TEST_F(HesapAyarlari, ReadingWithoutHomeServerAsksTheDefaultHostWithTheToken) {
    FGovde = R"({"ayarlar":[{"anahtar":"dil","deger":"Türkçe"}]})";
    // HomeServer is not set here, so the default host is used. The body comes back unchanged, not
    // parsed and rebuilt.
    EXPECT_EQ(FKopru.ayarlariOku(), QString::fromUtf8(FGovde));
    const auto istekler = Istekler();
    ASSERT_EQ(istekler.size(), 1u);
    EXPECT_EQ(istekler[0].Yontem, "GET");
    EXPECT_EQ(istekler[0].Host, FVarsayilan.toStdString());
    EXPECT_EQ(istekler[0].Yetki, "Bearer gizli-matrix");
    // The size is counted in UTF-8 bytes: the two accented letters of the value take two bytes
    // each, making it two more than the number of characters.
    EXPECT_EQ(
        Satirlar().filter("[JS-NATIVE]"),
        QStringList({"INFO - [JS-NATIVE] ayarlariOku: https://" + FVarsayilan + "/nuvram/ayar",
                     "INFO - [JS-NATIVE] ayarlariOku OK: " + QString::number(FGovde.size()) + " byte"}));
}

// The requests carry the access token: a redirect to plain http is refused before it is followed, so the
// token never travels in the clear (a real plain-HTTP server on loopback would have received it).
TEST_F(HesapAyarlari, ARedirectToHttpIsRefusedAndTheTokenNeverTravelsInTheClear) {
    httplib::Server duz;
    // Atomic because the handler counts on the server's thread while the test reads the value on
    // its own.
    std::atomic<int> duzIstekleri{0};
    duz.Get("/nuvram/ayar", [&](const httplib::Request&, httplib::Response& AYanit) {
        ++duzIstekleri;
        AYanit.set_content(R"({"ayarlar":[]})", "application/json");
    });
    const int port = duz.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    // Bound and listening already: a connection waits in the backlog until the loop accepts it.
    std::thread iplik([&] { duz.listen_after_bind(); });
    // Set before the read, so the HTTPS server answers that request with a redirect to the plain
    // server instead of settings.
    FYonlendirme = "http://127.0.0.1:" + std::to_string(port) + "/nuvram/ayar";

    // The refused redirect looks like any other failed read to the caller: an empty settings list.
    // One recorded request shows that the HTTPS server was reached, and zero on the plain one
    // shows that the redirect was not followed.
    EXPECT_EQ(FKopru.ayarlariOku(), R"({"ayarlar":[]})");
    EXPECT_EQ(Istekler().size(), 1u);
    EXPECT_EQ(duzIstekleri.load(), 0);
    const QStringList uyarilar = Satirlar().filter("[JS-NATIVE] ayarlariOku hata: ");
    ASSERT_EQ(uyarilar.size(), 1) << Satirlar().join('\n').toStdString();
    EXPECT_TRUE(uyarilar[0].contains("yalniz https: '127.0.0.1' adresine http yonlendirmesi reddedildi"))
        << uyarilar[0].toStdString();
    // Checks the option on the client itself too, apart from the behaviour seen above.
    EXPECT_TRUE(AyarIstemcisi(QStringLiteral("x")).Ayarlar().YalnizHttps);
    // The listening loop has to be stopped first, or join would wait for it forever.
    duz.stop();
    iplik.join();
}

TEST_F(HesapAyarlari, ARefusedReadGivesNoSettingsAndAWarningWithTheStatus) {
    FDurum = 401;
    FGovde = R"({"hata":"yetki"})";
    // The server's error body is not passed on; the page gets the same empty list as after a
    // network failure.
    EXPECT_EQ(FKopru.ayarlariOku(), R"({"ayarlar":[]})");
    EXPECT_TRUE(SatirVar("WARN", "[JS-NATIVE] ayarlariOku HTTP 401"));
    EXPECT_EQ(Say("ayarlariOku OK"), 0);
}

TEST_F(HesapAyarlari, WritesGoToTheSessionHomeServerWithJsonBodies) {
    // A home server given with scheme and path is reduced to its host.
    MatrixGlobal().HomeServer = FSunucu.Url(QStringLiteral("/_matrix/"), QStringLiteral("M.Localhost"));
    FKopru.ayarYaz(QStringLiteral("dil"), QStringLiteral("Türkçe \u2603 \"x\""));
    const QString coklu = QStringLiteral(R"({"ayarlar":[{"anahtar":"tema","deger":"açık"}]})");
    FKopru.ayarlariCokluYaz(coklu);

    const auto istekler = Istekler();
    ASSERT_EQ(istekler.size(), 2u);
    EXPECT_EQ(istekler[0].Yontem, "PUT");
    EXPECT_EQ(istekler[0].Yol, "/nuvram/ayar");
    EXPECT_EQ(istekler[0].Host, FVarsayilan.toStdString());
    EXPECT_EQ(istekler[0].Tur, "application/json; charset=utf-8");
    EXPECT_EQ(istekler[0].Yetki, "Bearer gizli-matrix");
    EXPECT_EQ(istekler[0].Govde, R"({"anahtar":"dil","deger":"T\u00fcrk\u00e7e \u2603 \"x\""})");
    EXPECT_EQ(istekler[1].Yontem, "POST");
    EXPECT_EQ(istekler[1].Yol, "/nuvram/ayar/coklu");
    EXPECT_EQ(istekler[1].Tur, "application/json; charset=utf-8");
    EXPECT_EQ(istekler[1].Govde, coklu.toUtf8().toStdString());
    EXPECT_EQ(Satirlar().filter("[JS-NATIVE]"),
              QStringList(
                  {QStringLiteral("INFO - [JS-NATIVE] ayarYaz: dil=Türkçe \u2603 \"x\""),
                   "INFO - [JS-NATIVE] ayarYaz OK",
                   "INFO - [JS-NATIVE] ayarlariCokluYaz: " + QString::number(coklu.toUtf8().size()) + " byte",
                   "INFO - [JS-NATIVE] ayarlariCokluYaz OK"}));

    FDurum = 500;
    // The value has 80 characters, and the expected log text holds the first 50 of them.
    FKopru.ayarYaz(QStringLiteral("dil"), QString(80, QLatin1Char('v')));
    FKopru.ayarlariCokluYaz(QStringLiteral("{}"));
    EXPECT_TRUE(SatirVar("INFO", "[JS-NATIVE] ayarYaz: dil=" + QString(50, QLatin1Char('v'))));
    EXPECT_TRUE(SatirVar("WARN", "[JS-NATIVE] ayarYaz HTTP 500"));
    EXPECT_TRUE(SatirVar("WARN", "[JS-NATIVE] ayarlariCokluYaz HTTP 500"));
}

TEST_F(HesapAyarlari, NetworkFailuresAreErrorsAndReadingGivesNoSettings) {
    const int port = KapaliPort();
    ASSERT_GT(port, 0);
    // Nothing listens on this port, so all three calls fail before any HTTP status exists. They
    // are expected to log "hata" lines instead of the "HTTP" status warnings, and no exception may
    // reach the test.
    MatrixGlobal().HomeServer = QStringLiteral("127.0.0.1:") + QString::number(port);
    EXPECT_EQ(FKopru.ayarlariOku(), R"({"ayarlar":[]})");
    FKopru.ayarYaz(QStringLiteral("a"), QStringLiteral("b"));
    FKopru.ayarlariCokluYaz(QStringLiteral("{}"));
    EXPECT_EQ(Say("[JS-NATIVE] ayarlariOku hata: "), 1);
    EXPECT_EQ(Say("[JS-NATIVE] ayarYaz hata: "), 1);
    EXPECT_EQ(Say("[JS-NATIVE] ayarlariCokluYaz hata: "), 1);
}

TEST_F(HesapAyarlari, AHomeServerThatIsNotAPlainHostNeverReceivesTheToken) {
    // Read as a URL, this would be a request to the loopback server with a user part.
    MatrixGlobal().HomeServer = QStringLiteral("m.ornek@") + FVarsayilan;
    // With "m.ornek@" in front, a URL parser would take that part as a user name and connect to
    // the real test server. The empty request list therefore proves that the check comes before
    // any connection, and the count of 3 is one error per call.
    EXPECT_EQ(FKopru.ayarlariOku(), R"({"ayarlar":[]})");
    FKopru.ayarYaz(QStringLiteral("a"), QStringLiteral("b"));
    FKopru.ayarlariCokluYaz(QStringLiteral("{}"));
    EXPECT_TRUE(Istekler().empty());
    EXPECT_EQ(Say("hata: gecersiz ev sunucusu: m.ornek@"), 3);
}

TEST_F(HesapAyarlari, ReadingWorksFromAWorkerThread) {
    FGovde = R"({"ayarlar":[]})";
    QString sonuc;
    std::thread isci([&] { sonuc = FKopru.ayarlariOku(); });
    // Joining before the comparison makes the result written by the worker visible here and avoids
    // a race on sonuc.
    isci.join();
    EXPECT_EQ(sonuc, QString::fromUtf8(FGovde));
    EXPECT_EQ(Istekler().size(), 1u);
}

TEST(HesapAyarlariUrl, BaseUrlTakesTheHostOfTheHomeServerOrTheDefault) {
    EXPECT_EQ(AyarTabanUrl("", "m.v.localhost:8443"), "https://m.v.localhost:8443/nuvram/ayar");
    EXPECT_EQ(AyarTabanUrl("m.a.localhost", "m.v.localhost"), "https://m.a.localhost/nuvram/ayar");
    EXPECT_EQ(AyarTabanUrl("Http://M.A.localhost:8448/x/y", "m.v.localhost"),
              "https://m.a.localhost:8448/nuvram/ayar");
    // A malformed value gives an empty URL and does not fall back to the default, so the token is
    // not sent to a host the session did not name. 99999 is refused because ports end at 65535.
    for (const char* kotu :
         {"m.a@b.localhost", "m.a.localhost:99999", "m.a localhost", "m.a\\b", "?x", "m.a.localhost#x"})
        EXPECT_EQ(AyarTabanUrl(QString::fromUtf8(kotu), "m.v.localhost"), "") << kotu;
}

} // namespace
} // namespace nuvra::test
