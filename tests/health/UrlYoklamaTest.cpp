// The probe primitive and the internet test against a real HTTPS server on loopback.

#include "health/UrlYoklama.h"

#include "app/YerlesikAyarlar.h"
#include "fixtures/GeciciKlasor.h"
#include "fixtures/OrtamKoru.h"
#include "fixtures/TestSunucusu.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>

namespace nuvra::test {
namespace {

using namespace Qt::Literals::StringLiterals;

// A loopback port that is bound but never listens: every connection is refused.
class TKapaliPort {
public:
    // The port in adres stays zero, so bind lets the kernel pick a free one and getsockname reads
    // it back. If one of the calls fails, FPort stays 0, which SetUp of the fixture asserts
    // against.
    TKapaliPort() {
        FSoket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in adres{};
        adres.sin_family = AF_INET;
        adres.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t boy = sizeof adres;
        if (FSoket >= 0 && ::bind(FSoket, reinterpret_cast<sockaddr*>(&adres), sizeof adres) == 0 &&
            ::getsockname(FSoket, reinterpret_cast<sockaddr*>(&adres), &boy) == 0)
            FPort = ntohs(adres.sin_port);
    }
    // The socket stays open for the object's whole life: while it is bound, the kernel gives its
    // port to no other automatic bind, so the address keeps refusing.
    ~TKapaliPort() {
        if (FSoket >= 0)
            ::close(FSoket);
    }
    int Port() const { return FPort; }
    QString Host() const { return u"127.0.0.1:"_s + QString::number(FPort); }

private:
    int FSoket = -1;
    int FPort = 0;
};

// A TLS server on loopback with a trusted certificate that completes the handshake, reads the request and
// closes without an answer: the empty reply of a server whose application has gone away.
class TBosYanitSunucusu {
public:
    // Each early return leaves FPort at 0 and the thread unstarted, so the caller has to check
    // Port() before using the server. The destructor copes with such a half-built object.
    explicit TBosYanitSunucusu(const TSertifikaDosyalari& ASertifika) {
        FBaglam = SSL_CTX_new(TLS_server_method());
        if (!FBaglam ||
            SSL_CTX_use_certificate_chain_file(FBaglam, ASertifika.SunucuPem.toUtf8().constData()) != 1 ||
            SSL_CTX_use_PrivateKey_file(FBaglam, ASertifika.SunucuKey.toUtf8().constData(),
                                        SSL_FILETYPE_PEM) != 1)
            return;
        FSoket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in adres{};
        adres.sin_family = AF_INET;
        adres.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t boy = sizeof adres;
        if (FSoket < 0 || ::bind(FSoket, reinterpret_cast<sockaddr*>(&adres), sizeof adres) != 0 ||
            ::listen(FSoket, 8) != 0 || ::getsockname(FSoket, reinterpret_cast<sockaddr*>(&adres), &boy) != 0)
            return;
        FPort = ntohs(adres.sin_port);
        // Started last: the thread reads FBaglam and FSoket without a lock, so both must be final
        // by now.
        FIplik = std::thread([this] { Hizmet(); });
    }
    // The order matters. The thread has to leave accept and be joined before the descriptor is
    // closed, or it could go on with a number that the process has since reused. The context goes
    // last because Hizmet creates its sessions from it; SSL_CTX_free accepts null.
    ~TBosYanitSunucusu() {
        if (FSoket >= 0)
            ::shutdown(FSoket, SHUT_RDWR); // wakes the blocked accept
        if (FIplik.joinable())
            FIplik.join();
        if (FSoket >= 0)
            ::close(FSoket);
        SSL_CTX_free(FBaglam);
    }
    // The running thread holds this object's address, so the object must stay where it was built.
    TBosYanitSunucusu(const TBosYanitSunucusu&) = delete;
    TBosYanitSunucusu& operator=(const TBosYanitSunucusu&) = delete;

    int Port() const { return FPort; }

private:
    // Serves one connection at a time until accept fails, which is how the destructor ends it. A
    // failed handshake only drops that connection and the loop goes on.
    void Hizmet() {
        for (;;) {
            const int baglanti = ::accept4(FSoket, nullptr, nullptr, SOCK_CLOEXEC);
            if (baglanti < 0)
                return;
            // A client that never sends must not hold the fixture's end.
            const timeval sinir{5, 0};
            ::setsockopt(baglanti, SOL_SOCKET, SO_RCVTIMEO, &sinir, sizeof sinir);
            ::setsockopt(baglanti, SOL_SOCKET, SO_SNDTIMEO, &sinir, sizeof sinir);
            if (SSL* ssl = SSL_new(FBaglam)) {
                SSL_set_fd(ssl, baglanti);
                if (SSL_accept(ssl) == 1) {
                    char tampon[4096];
                    // The request is read only to take it off the socket; closing with unread data
                    // could send a reset. The shutdown then sends the TLS close notice, so the
                    // client sees an orderly end with no response bytes.
                    SSL_read(ssl, tampon, sizeof tampon);
                    SSL_shutdown(ssl);
                }
                SSL_free(ssl);
            }
            ::close(baglanti);
        }
    }

    SSL_CTX* FBaglam = nullptr;
    int FSoket = -1;
    int FPort = 0;
    std::thread FIplik;
};

// The HTTPS server is shared by the whole suite, while the settings folder and the refusing port
// are new for each test. The handlers report through static members because they outlive the
// single test objects.
class UrlYoklamaHttp : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        FSunucu = new TTestSunucusu();
        httplib::SSLServer& s = FSunucu->Sunucu();
        // Runs before routing and returns Unhandled, so the request still reaches its handler.
        // httplib serves HEAD through the Get handlers, which is why the routes below answer the
        // probes at all.
        s.set_pre_routing_handler([](const httplib::Request& AIstek, httplib::Response&) {
            if (AIstek.method != "HEAD")
                FGetGeldi = true;
            return httplib::Server::HandlerResponse::Unhandled;
        });
        // The path names the status: /durum/503 answers 503 and adds one to FSayac. Only this
        // route counts there; /gec and /asili do not.
        s.Get(R"(/durum/(\d+))", [](const httplib::Request& AIstek, httplib::Response& AYanit) {
            ++FSayac;
            AYanit.status = std::stoi(AIstek.matches[1]);
        });
        s.Get(R"(/gec/(\d+))", [](const httplib::Request& AIstek, httplib::Response& AYanit) {
            // A slow server: it has the request and answers after the given milliseconds.
            std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(AIstek.matches[1])));
            AYanit.status = 200;
        });
        s.Get("/asili", [](const httplib::Request&, httplib::Response& AYanit) {
            FSunucu->Bekle();
            AYanit.status = 200;
        });
        // A 401 on purpose: the internet test has to take a refusal by the identity server as
        // proof of a connection.
        s.Get("/.well-known/openid-configuration", [](const httplib::Request&, httplib::Response& AYanit) {
            ++FKimlikSayac;
            AYanit.status = 401;
        });
        FSunucu->Baslat();
    }
    static void TearDownTestSuite() {
        FSunucu->Birak();
        delete FSunucu;
        FSunucu = nullptr;
    }
    // A failed assertion here skips the test body. Ayarla with no extra lines gives each test
    // settings that hold the server's CA and nothing else.
    void SetUp() override {
        ASSERT_TRUE(FSunucu->Calisiyor()) << FSunucu->Hata().toStdString();
        ASSERT_GT(FKapali.Port(), 0);
        Ayarla({});
    }
    // The fixture never writes yok.ini, so this reload drops the test's values from the loaded
    // settings. It has to run here, before the members and the temporary folder are destroyed.
    void TearDown() override {
        qputenv("NUVRA_AYAR_DOSYASI", FKlasor.Yol(u"yok.ini"_s).toUtf8());
        YerlesikAyarlariYukle(FKlasor.Yol());
    }
    // The settings file of this test: the server's CA and the given [sunucu] lines.
    void Ayarla(const QByteArray& ASatirlar) {
        // ASatirlar lands directly under ca_dosyasi and so belongs to [sunucu] too. Writing the
        // file is not enough: the new values count only after the reload below.
        const QString ayar = FKlasor.Yaz(
            u"nuvra_ayar.ini"_s, "[sunucu]\nca_dosyasi=" + FSunucu->CaDosyasi().toUtf8() + "\n" + ASatirlar);
        qputenv("NUVRA_AYAR_DOSYASI", ayar.toUtf8());
        YerlesikAyarlariYukle(FKlasor.Yol());
    }
    static QString Url(const QString& AYol) { return FSunucu->Url(AYol); }
    QString KapaliUrl(const QString& AYol) const { return u"https://"_s + FKapali.Host() + AYol; }

    static inline TTestSunucusu* FSunucu = nullptr;
    // Atomic because the server's threads write these while the test thread reads them.
    static inline std::atomic<int> FSayac{0};
    static inline std::atomic<int> FKimlikSayac{0};
    // Never reset, so one request other than HEAD anywhere in the suite so far shows up in the
    // check.
    static inline std::atomic<bool> FGetGeldi{false};
    TOrtamKoru FOrtam{"NUVRA_AYAR_DOSYASI"};
    TGeciciKlasor FKlasor;
    TKapaliPort FKapali;
};

TEST_F(UrlYoklamaHttp, AnyAnswerBelow500IsAliveOnlyTlsFailuresAreTlsAndEverythingElseDead) {
    TSessizPort sessiz;
    ASSERT_TRUE(sessiz.Tamam());
    TBosYanitSunucusu bosYanit(FSunucu->Sertifikalar());
    ASSERT_GT(bosYanit.Port(), 0);
    // A server whose certificate comes from a CA this client does not trust.
    TTestSunucusu yabanci;
    yabanci.Sunucu().Get("/",
                         [](const httplib::Request&, httplib::Response& AYanit) { AYanit.status = 200; });
    ASSERT_TRUE(yabanci.Baslat()) << yabanci.Hata().toStdString();

    using enum TYoklamaSonucu;
    struct TDurum {
        QString Url;
        int TimeoutMs;
        TYoklamaSonucu Sonuc;
    };
    // Rows that must run into the time limit use 300 ms to keep the test short; the others get
    // 5000 ms so that a busy machine does not turn an answer into ysOlu.
    const TDurum durumlar[] = {
        {Url(u"/durum/200"_s), 5000, ysCanli},
        {Url(u"/durum/204"_s), 5000, ysCanli},
        {Url(u"/durum/401"_s), 5000, ysCanli}, // the server is up, only the caller is not let in
        {Url(u"/kayitsiz"_s), 5000, ysCanli},  // 404
        {Url(u"/durum/499"_s), 5000, ysCanli},
        {Url(u"/durum/500"_s), 5000, ysSunucuHatasi}, // answers, but its service does not
        {Url(u"/durum/503"_s), 5000, ysSunucuHatasi},
        {yabanci.Url(u"/"_s), 5000, ysTls},        // untrusted certificate
        {KapaliUrl(u"/durum/200"_s), 5000, ysOlu}, // refused
        {u"https://127.0.0.1:"_s + QString::number(bosYanit.Port()) + u"/"_s, 5000, ysOlu}, // empty reply
        {u"https://127.0.0.1:"_s + QString::number(sessiz.Port()) + u"/"_s, 300, ysOlu},    // no handshake
        {Url(u"/asili"_s), 300, ysOlu},                                                     // no answer
    };
    for (const TDurum& d : durumlar) {
        SCOPED_TRACE(d.Url.toStdString());
        // The real prober: UrlYoklaHttp, and UrlCanliMiHttp behind UrlCanliMi.
        EXPECT_EQ(UrlYokla(d.Url, d.TimeoutMs), d.Sonuc);
        // Only ysCanli counts as alive here: a 500 gives ysSunucuHatasi above and false in this
        // call.
        EXPECT_EQ(UrlCanliMi(d.Url, d.TimeoutMs), d.Sonuc == ysCanli);
    }
    EXPECT_FALSE(FGetGeldi.load()); // only HEAD requests
}

TEST_F(UrlYoklamaHttp, ThePatientProbeWaitsForASlowAnswerButNotForAMissingHandshake) {
    TSessizPort sessiz;
    ASSERT_TRUE(sessiz.Tamam());
    using enum TYoklamaSonucu;
    const QString sessizUrl = u"https://127.0.0.1:"_s + QString::number(sessiz.Port()) + u"/"_s;
    // The two limits are set apart so that each row shows which one applies. /gec/1500 is past the
    // 400 ms of the plain probe, hence ysOlu, but within the 5000 ms first-byte allowance, hence
    // ysCanli for the patient one.
    const struct {
        const char* Ad;
        QString Url;
        int BaglantiMs, IlkBaytMs;
        TYoklamaSonucu Sabirli, Duz; // the patient probe, and the plain one with BaglantiMs
    } durumlar[] = {
        {"answers in 1.5 s", Url(u"/gec/1500"_s), 400, 5000, ysCanli, ysOlu},
        {"answers in time", Url(u"/durum/204"_s), 400, 5000, ysCanli, ysCanli},
        {"takes the request, never answers", Url(u"/asili"_s), 400, 700, ysOlu, ysOlu},
        {"accepts, no TLS handshake", sessizUrl, 400, 30000, ysOlu, ysOlu},
        {"refused", KapaliUrl(u"/"_s), 400, 30000, ysOlu, ysOlu},
        {"a 502 is an answer of a failing service", Url(u"/durum/502"_s), 400, 5000, ysSunucuHatasi,
         ysSunucuHatasi},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        QElapsedTimer sure;
        sure.start();
        EXPECT_EQ(UrlSabirlaYoklaHttp(d.Url, d.BaglantiMs, d.IlkBaytMs), d.Sabirli);
        // Whatever the first-byte allowance, a handshake that is not up in time ends the probe in time.
        if (d.Url == sessizUrl) {
            // The bound lies between the two limits: far above the 400 ms for connecting, to allow
            // for a slow machine, and well below the 30000 ms that waiting for a first byte would
            // take.
            EXPECT_LT(sure.elapsed(), 10000);
        }
        EXPECT_EQ(UrlYoklaHttp(d.Url, d.BaglantiMs), d.Duz);
    }
    // Having answered is wider than being alive: a failing service did answer, while a dead
    // address or a failed TLS handshake did not.
    EXPECT_TRUE(YoklamaCevapAldi(ysSunucuHatasi));
    EXPECT_FALSE(YoklamaCevapAldi(ysOlu));
    EXPECT_FALSE(YoklamaCevapAldi(ysTls));
}

TEST_F(UrlYoklamaHttp, TheInternetTestStopsAtTheFirstEndpointThatAnswers) {
    struct TDurum {
        const char* Ad;
        QString Birincil, Ikincil, Kimlik;
        bool Sonuc;
        int Sayac, KimlikSayac; // requests the server saw
    };
    const QString kapali204 = KapaliUrl(u"/generate_204"_s);
    const QString sunucuHostu = u"127.0.0.1:"_s + QString::number(FSunucu->Port());
    // The counts prove where the search stops. In the second row both addresses lead to
    // /durum/204, so going on after the primary would give 2 instead of 1. In the third the 503 is
    // counted but settles nothing, the secondary is refused unseen, and the identity server
    // decides.
    const TDurum durumlar[] = {
        {"primary refused, secondary answers 204", kapali204, Url(u"/durum/204"_s), FKapali.Host(), true, 1,
         0},
        {"primary answers 204", Url(u"/durum/204"_s), Url(u"/durum/204"_s), sunucuHostu, true, 1, 0},
        {"only the identity server answers", Url(u"/durum/503"_s), kapali204, sunucuHostu, true, 1, 1},
        {"nothing answers", kapali204, Url(u"/durum/503"_s), FKapali.Host(), false, 1, 0},
    };
    for (const TDurum& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        Ayarla("yoklama_204_birincil=" + d.Birincil.toUtf8() + "\nyoklama_204_ikincil=" + d.Ikincil.toUtf8() +
               "\nkimlik_sunucusu=" + d.Kimlik.toUtf8() + "\n");
        // Makes sure the reload took effect; otherwise the counts below would belong to the
        // previous row's addresses.
        ASSERT_EQ(Yoklama204Birincil(), d.Birincil);
        // The counters are shared by the suite, so they start from zero for each row.
        FSayac = 0;
        FKimlikSayac = 0;
        EXPECT_EQ(InternetKontrolHam(), d.Sonuc);
        EXPECT_EQ(FSayac.load(), d.Sayac);
        EXPECT_EQ(FKimlikSayac.load(), d.KimlikSayac);
    }
}

} // namespace
} // namespace nuvra::test
