// The shared trust store over real TLS on loopback: two servers with CAs of their own, one extra CA file
// the test rewrites. Requests share one store per version of the file; a changed file takes effect at the
// next request; the system store is what libcurl would have loaded.

#include "services/GuvenDeposu.h"

#include "fixtures/GeciciLog.h"
#include "fixtures/TestSunucusu.h"
#include "services/HttpIstemci.h"

#include <QFile>

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <openssl/x509.h>

#include <atomic>
#include <thread>
#include <vector>

namespace nuvra {
namespace {

using test::TTestSunucusu;

class GuvenDeposuTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (auto*& s : FSunucular) {
            s = new TTestSunucusu();
            s->Sunucu().Get("/ping", [](const httplib::Request&, httplib::Response& AYanit) {
                AYanit.set_content("pong", "text/plain");
            });
            s->Baslat();
        }
    }
    static void TearDownTestSuite() {
        for (auto*& s : FSunucular) {
            delete s;
            s = nullptr;
        }
    }
    void SetUp() override {
        for (auto* s : FSunucular)
            ASSERT_TRUE(s->Calisiyor()) << s->Hata().toStdString();
    }

    THttpSonuc Ping(int ASunucu, const QString& ACa) const {
        THttpAyarlari a;
        a.CaDosyasi = ACa;
        a.YalnizYerel = true;
        a.BaglantiZamanAsimiMs = 5000;
        a.YanitZamanAsimiMs = 5000;
        return THttpIstemci(a).Get(FSunucular[ASunucu]->Url(QStringLiteral("/ping")));
    }
    static QByteArray Ca(int ASunucu) { return test::DosyaOku(FSunucular[ASunucu]->CaDosyasi()); }
    static bool Tls(const THttpSonuc& A) { return !A && A.Hata().Tur == THttpHataTuru::htTls; }

    static inline TTestSunucusu* FSunucular[2] = {};
    test::TGeciciLog FLog;
};

TEST_F(GuvenDeposuTest, RequestsShareOneStoreUntilTheFileChanges) {
    const QString ca = FLog.Klasor().Yaz("ca.pem", Ca(0));
    ASSERT_EQ(Ping(0, ca).Durum(), 200) << Ping(0, ca).HataMetni().toStdString();
    EXPECT_TRUE(Tls(Ping(1, ca)));
    ASSERT_TRUE(Tls(Ping(0, QString()))); // the system store alone knows neither server

    // Many requests on several threads, with and without the extra file: not one store more.
    const std::uint64_t bas = GuvenDeposuKurulumSayisi();
    std::atomic<int> tamam{0}, red{0};
    std::vector<std::thread> iplikler;
    for (int t = 0; t < 4; ++t)
        iplikler.emplace_back([&] {
            for (int i = 0; i < 5; ++i) {
                tamam += Ping(0, ca).Durum() == 200;
                red += Tls(Ping(0, QString()));
            }
        });
    for (auto& t : iplikler)
        t.join();
    EXPECT_EQ(tamam.load(), 20);
    EXPECT_EQ(red.load(), 20);
    EXPECT_EQ(GuvenDeposuKurulumSayisi(), bas);

    // Replaced by another file (a new inode): the other server is trusted, the first no longer.
    const QString yeni = FLog.Klasor().Yaz("yeni.pem", Ca(1));
    ASSERT_TRUE(QFile::remove(ca));
    ASSERT_TRUE(QFile::rename(yeni, ca));
    EXPECT_EQ(Ping(1, ca).Durum(), 200);
    EXPECT_TRUE(Tls(Ping(0, ca)));
    EXPECT_EQ(GuvenDeposuKurulumSayisi(), bas + 1);

    // Rewritten in place with both certificates: both are trusted, read once more.
    FLog.Klasor().Yaz("ca.pem", Ca(0) + Ca(1));
    EXPECT_EQ(Ping(0, ca).Durum(), 200);
    EXPECT_EQ(Ping(1, ca).Durum(), 200);
    EXPECT_EQ(GuvenDeposuKurulumSayisi(), bas + 2);

    // Gone: the request fails before any connection, as an unreadable file always did.
    ASSERT_TRUE(QFile::remove(ca));
    const THttpSonuc yok = Ping(0, ca);
    ASSERT_FALSE(yok);
    EXPECT_EQ(yok.Hata().Tur, THttpHataTuru::htGecersiz);
    EXPECT_FALSE(yok.Hata().AgKullanildi);
    EXPECT_TRUE(yok.HataMetni().startsWith(QStringLiteral("CA dosyasi okunamadi: ") + ca))
        << yok.HataMetni().toStdString();
}

int NesneSayisi(const TGuvenDeposuPtr& ADepo) {
    return sk_X509_OBJECT_num(X509_STORE_get0_objects(ADepo.get()));
}

TEST_F(GuvenDeposuTest, TheSystemStoreIsLibcurlsBundleAndTheExtraFileAddsToIt) {
    CURL* e = curl_easy_init();
    ASSERT_NE(e, nullptr);
    char* paket = nullptr;
    curl_easy_getinfo(e, CURLINFO_CAINFO, &paket);
    const QString paketYolu = QString::fromLocal8Bit(paket ? paket : "");
    curl_easy_cleanup(e);
    if (paketYolu.isEmpty() || !QFile::exists(paketYolu))
        GTEST_SKIP() << "libcurl'un CA paketi bu makinede yok";
    const QByteArray pem = test::DosyaOku(paketYolu);
    const int paketteki = static_cast<int>(pem.count("-----BEGIN CERTIFICATE-----"));
    ASSERT_GT(paketteki, 0);

    auto sistem = GuvenDeposu(QString());
    ASSERT_TRUE(std::holds_alternative<TGuvenDeposuPtr>(sistem));
    const int sistemde = NesneSayisi(std::get<TGuvenDeposuPtr>(sistem));
    // A bundle may list one certificate twice; the store keeps it once.
    EXPECT_LE(sistemde, paketteki);
    EXPECT_GT(sistemde, paketteki * 9 / 10);

    auto ek = GuvenDeposu(FLog.Klasor().Yaz("ek.pem", Ca(0)));
    ASSERT_TRUE(std::holds_alternative<TGuvenDeposuPtr>(ek));
    EXPECT_EQ(NesneSayisi(std::get<TGuvenDeposuPtr>(ek)), sistemde + 1);

    auto bos = GuvenDeposu(FLog.Klasor().Yaz("bos.pem", "sertifika degil\n"));
    ASSERT_TRUE(std::holds_alternative<QString>(bos));
    EXPECT_TRUE(std::get<QString>(bos).startsWith(QStringLiteral("CA dosyasinda sertifika yok: ")));
}

} // namespace
} // namespace nuvra
