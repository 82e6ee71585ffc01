// The local ecosystem as the web engine sees it: a stopped host is a network error (not a page), the
// unknown-CA listener a certificate error, and the messenger page keeps its liveness stamp, asks for a
// socket refresh when its contact goes silent, backs off while its server is away and reconnects.
//
// The engine must trust the ecosystem's CA through the NSS database of an isolated home, set before it
// starts, so these tests need a process of their own, as CTest gives every test.

#include "fixtures/EkosistemEviTesti.h"
#include "services/HttpIstemci.h"

#include <QUrlQuery>
#include <QWebEngineCertificateError>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <optional>

using namespace std::chrono_literals;

namespace nuvra::test {
namespace {

// A page that records how each load ended, the certificate errors it met and the bridge envelopes that
// pages send by navigating to "/__qz/?p=<envelope>" (cancelled here, as the program does).
class TKayitliSayfa : public QWebEnginePage {
public:
    explicit TKayitliSayfa(QWebEngineProfile* AProfil) : QWebEnginePage(AProfil) {
        connect(this, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& AInfo) {
            if (AInfo.status() != QWebEngineLoadingInfo::LoadStartedStatus)
                Sonuc = AInfo;
        });
        connect(this, &QWebEnginePage::certificateError, this, [this](QWebEngineCertificateError AHata) {
            SertifikaHatalari << AHata.type();
            AHata.rejectCertificate();
        });
    }

    // Loads AUrl and waits until it has ended; false when it did not end in time.
    bool Yukle(const QString& AUrl) {
        Sonuc.reset();
        load(QUrl(AUrl));
        return QtUygulamasi::Bekle([this] { return Sonuc.has_value(); }, 60s);
    }

    // A script's value as JSON text; empty when it gave none.
    QString Deger(const QString& AIfade) {
        auto sonuc = std::make_shared<std::optional<QString>>();
        runJavaScript(QStringLiteral("JSON.stringify(") + AIfade + ')',
                      [sonuc](const QVariant& ADeger) { *sonuc = ADeger.toString(); });
        QtUygulamasi::Bekle([&] { return sonuc->has_value(); }, 30s);
        return sonuc->value_or(QString());
    }

    std::optional<QWebEngineLoadingInfo> Sonuc;
    QList<QWebEngineCertificateError::Type> SertifikaHatalari;
    std::vector<nlohmann::json> Zarflar;

protected:
    bool acceptNavigationRequest(const QUrl& AUrl, NavigationType AType, bool AAnaCerceve) override {
        if (AUrl.path() == QStringLiteral("/__qz/")) {
            Zarflar.push_back(nlohmann::json::parse(
                QUrlQuery(AUrl).queryItemValue(QStringLiteral("p"), QUrl::FullyDecoded).toStdString(),
                nullptr, false));
            return false;
        }
        return QWebEnginePage::acceptNavigationRequest(AUrl, AType, AAnaCerceve);
    }
};

// The ecosystem, an isolated home whose NSS database trusts its CA, and the web engine started there.
class EkosistemSayfaTest : public TEkosistemEviTesti {
protected:
    void SetUp() override {
        TEkosistemEviTesti::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        FProfil = std::make_unique<QWebEngineProfile>(); // off the record: nothing is kept
        FSayfa = std::make_unique<TKayitliSayfa>(FProfil.get());
    }
    void TearDown() override {
        FSayfa.reset();
        FProfil.reset();
    }

    std::unique_ptr<QWebEngineProfile> FProfil;
    std::unique_ptr<TKayitliSayfa> FSayfa;
};

TEST_F(EkosistemSayfaTest, AStoppedHostIsANetworkErrorAndTheUnknownCaListenerACertificateError) {
    const QString sayfa = FEko.Url(QStringLiteral("t"), QStringLiteral("/panel/chat.html"));
    ASSERT_TRUE(FSayfa->Yukle(sayfa));
    ASSERT_EQ(FSayfa->Sonuc->status(), QWebEngineLoadingInfo::LoadSucceededStatus)
        << FSayfa->Sonuc->errorString().toStdString();

    ASSERT_TRUE(FEko.HostDurdur(QStringLiteral("t"))) << FEko.Hata().toStdString();
    ASSERT_TRUE(FSayfa->Yukle(sayfa));
    const QWebEngineLoadingInfo& kesik = *FSayfa->Sonuc;
    EXPECT_EQ(kesik.status(), QWebEngineLoadingInfo::LoadFailedStatus);
    // Chromium's own network error, no HTTP status: ERR_EMPTY_RESPONSE (-324; Qt files it under its HTTP
    // error domain, as every -3xx code), or a closed / reset connection (-100 / -101).
    EXPECT_TRUE(kesik.errorCode() == -324 || kesik.errorCode() == -100 || kesik.errorCode() == -101)
        << kesik.errorCode() << ' ' << kesik.errorString().toStdString();
    EXPECT_TRUE(FSayfa->SertifikaHatalari.isEmpty());

    ASSERT_TRUE(FEko.HostBaslat(QStringLiteral("t"))) << FEko.Hata().toStdString();
    ASSERT_TRUE(FSayfa->Yukle(sayfa));
    EXPECT_EQ(FSayfa->Sonuc->status(), QWebEngineLoadingInfo::LoadSucceededStatus)
        << FSayfa->Sonuc->errorString().toStdString();

    ASSERT_TRUE(FSayfa->Yukle(FEko.YabanciCaUrl(QStringLiteral("t"), QStringLiteral("/panel/chat.html"))));
    EXPECT_EQ(FSayfa->Sonuc->status(), QWebEngineLoadingInfo::LoadFailedStatus);
    EXPECT_EQ(FSayfa->Sonuc->errorDomain(), QWebEngineLoadingInfo::CertificateErrorDomain)
        << FSayfa->Sonuc->errorCode() << ' ' << FSayfa->Sonuc->errorString().toStdString();
    EXPECT_EQ(FSayfa->SertifikaHatalari, QList{QWebEngineCertificateError::CertificateAuthorityInvalid});
}

TEST_F(EkosistemSayfaTest, TheMessengerStampsItsContactAndAsksForASocketRefreshWhenItGoesSilent) {
    ASSERT_TRUE(FSayfa->Yukle(
        FEko.Url(QStringLiteral("t"),
                 QStringLiteral("/panel/chat.html?kopru=url&canlilik_sn=1&soket_esik_sn=3&yenile_esik=0"))));
    ASSERT_EQ(FSayfa->Sonuc->status(), QWebEngineLoadingInfo::LoadSucceededStatus);
    const QString damga = QStringLiteral("window.__qzSonBasari || 0");
    ASSERT_TRUE(QtUygulamasi::Bekle([&] { return FSayfa->Deger(damga).toLongLong() > 0; }, 30s));
    // The page contacts the home server itself; the versions document is what it asks for.
    EXPECT_GT(FEko.IstekSayisi(QStringLiteral("m"), QStringLiteral("GET"),
                               QStringLiteral("/_matrix/client/versions")),
              0)
        << FEko.SayaclarMetni().toStdString();

    auto tazele = [&](const std::string& ASn) {
        for (const nlohmann::json& z : FSayfa->Zarflar)
            if (z.value("cmd", "") == "soket_tazele" && (ASn.empty() || z.value("params", "") == ASn))
                return &z;
        return static_cast<const nlohmann::json*>(nullptr);
    };
    // On demand: the seconds as text, nothing else.
    FSayfa->Deger(QStringLiteral("window.__qzSoketTazeleGonder(7)"));
    ASSERT_TRUE(QtUygulamasi::Bekle([&] { return tazele("7") != nullptr; }, 20s));
    EXPECT_EQ(*tazele("7"), (nlohmann::json{{"cmd", "soket_tazele"}, {"params", "7"}}));
    FSayfa->Zarflar.clear();
    EXPECT_EQ(tazele(""), nullptr);

    // The home server goes away: after the silence threshold the page asks, its stamp as old as that.
    ASSERT_TRUE(FEko.HostDurdur(QStringLiteral("m"))) << FEko.Hata().toStdString();
    ASSERT_TRUE(QtUygulamasi::Bekle([&] { return tazele("") != nullptr; }, 60s));
    bool sayi = false;
    const int sn = QString::fromStdString(tazele("")->value("params", "")).toInt(&sayi);
    EXPECT_TRUE(sayi) << tazele("")->dump();
    EXPECT_GE(sn, 3) << tazele("")->dump();
    // With its reload switched off the page stayed, its contacts failing all along.
    EXPECT_EQ(
        FEko.IstekSayisi(QStringLiteral("t"), QStringLiteral("GET"), QStringLiteral("/panel/chat.html")), 1)
        << FEko.SayaclarMetni().toStdString();
    EXPECT_EQ(FSayfa->Deger(QStringLiteral("window.__qzSoketTazele.map(function(k){return k.neden;})")),
              QStringLiteral(R"(["istek","sessizlik"])"));
    const qint64 gonderim = FSayfa->Deger(QStringLiteral("window.__qzSoketTazele[1].zaman")).toLongLong();
    EXPECT_GE(gonderim - FSayfa->Deger(damga).toLongLong(), 3000);

    // Back again: the stamp moves on.
    ASSERT_TRUE(FEko.HostBaslat(QStringLiteral("m"))) << FEko.Hata().toStdString();
    EXPECT_TRUE(QtUygulamasi::Bekle([&] { return FSayfa->Deger(damga).toLongLong() > gonderim; }, 30s));
}

TEST_F(EkosistemSayfaTest, TheMessengerReloadsItselfOnlyWhenItsOwnHostIsGoneToo) {
    ASSERT_TRUE(FSayfa->Yukle(
        FEko.Url(QStringLiteral("t"), QStringLiteral("/panel/chat.html?canlilik_sn=1&yenile_esik=2"))));
    ASSERT_EQ(FSayfa->Sonuc->status(), QWebEngineLoadingInfo::LoadSucceededStatus);
    ASSERT_TRUE(QtUygulamasi::Bekle(
        [&] { return FSayfa->Deger(QStringLiteral("window.__qzSonBasari || 0")).toLongLong() > 0; }, 30s));
    // A mark in this document: a reload leaves a document without it.
    ASSERT_EQ(FSayfa->Deger(QStringLiteral("window.__isaret = 1")), QStringLiteral("1"));
    ASSERT_TRUE(FEko.SayaclariSifirla()) << FEko.Hata().toStdString();
    const QString hata = QStringLiteral("window.__qzBaglanti.hata");

    // Only the home server away: the page keeps its document and keeps trying.
    ASSERT_TRUE(FEko.HostDurdur(QStringLiteral("m"))) << FEko.Hata().toStdString();
    ASSERT_TRUE(QtUygulamasi::Bekle([&] { return FSayfa->Deger(hata).toInt() >= 4; }, 60s));
    EXPECT_EQ(FSayfa->Deger(QStringLiteral("window.__isaret || 0")), QStringLiteral("1"));
    EXPECT_GE(
        FEko.IstekSayisi(QStringLiteral("t"), QStringLiteral("HEAD"), QStringLiteral("/panel/chat.html")), 1)
        << FEko.SayaclarMetni().toStdString();

    // Its own host gone as well: the reload, after the failed contacts of the document before it.
    ASSERT_TRUE(FEko.HostDurdur(QStringLiteral("t"))) << FEko.Hata().toStdString();
    ASSERT_TRUE(QtUygulamasi::Bekle(
        [&] { return FSayfa->Deger(QStringLiteral("window.__isaret || 0")) != QStringLiteral("1"); }, 90s));
    EXPECT_GE(
        FEko.IstekSayisi(QStringLiteral("t"), QStringLiteral("GET"), QStringLiteral("/panel/chat.html")), 1)
        << FEko.SayaclarMetni().toStdString();
    EXPECT_GE(FEko.IstekSayisi(QStringLiteral("m"), QStringLiteral("GET"),
                               QStringLiteral("/_matrix/client/versions")),
              4)
        << FEko.SayaclarMetni().toStdString();
}

// A client's road through an outage, on the real clock (the waits are the page's own: 1, 2, 4, 8 s until the
// server returns): the sign-in that failed while the home server was away is tried again when it is back.
TEST_F(EkosistemSayfaTest, TheMessengerBacksOffWhileItsServerIsAwayAndSignsInWhenItIsBack) {
    THttpAyarlari ayar;
    ayar.CaDosyasi = FEko.CaDosyasi();
    ayar.YalnizYerel = true;
    const THttpSonuc giris =
        THttpIstemci(ayar).Post(FEko.Url(QStringLiteral("kim"), QStringLiteral("/api/giris")),
                                R"({"kullanici":"demo","sifre":"demo"})",
                                {{QStringLiteral("Content-Type"), QStringLiteral("application/json")}});
    ASSERT_EQ(giris.Durum(), 200) << giris.HataMetni().toStdString();
    const std::string jeton =
        nlohmann::json::parse(giris.Yanit().Govde.toStdString(), nullptr, false).value("access_token", "");
    ASSERT_FALSE(jeton.empty());

    ASSERT_TRUE(FEko.HostDurdur(QStringLiteral("m"))) << FEko.Hata().toStdString();
    ASSERT_TRUE(FSayfa->Yukle(
        FEko.Url(QStringLiteral("t"), QStringLiteral("/panel/chat.html?canlilik_sn=1&nuvra_at=") +
                                          QString::fromStdString(jeton))));
    ASSERT_EQ(FSayfa->Sonuc->status(), QWebEngineLoadingInfo::LoadSucceededStatus);
    ASSERT_EQ(FSayfa->Deger(QStringLiteral("window.__isaret = 1")), QStringLiteral("1"));
    const QString durum = QStringLiteral("document.body.dataset.durum");
    const QString beklemeler = QStringLiteral("window.__qzBaglanti.beklemeler");
    ASSERT_TRUE(QtUygulamasi::Bekle(
        [&] { return FSayfa->Deger(QStringLiteral("window.__qzBaglanti.hata")).toInt() >= 4; }, 60s));
    EXPECT_EQ(FSayfa->Deger(durum), QStringLiteral("\"hata\""));
    EXPECT_TRUE(FSayfa->Deger(QStringLiteral("document.getElementById('durum').textContent"))
                    .contains(QStringLiteral("yeniden denenecek")));
    EXPECT_TRUE(FSayfa->Deger(beklemeler).startsWith(QStringLiteral("[1000,2000,4000,8000")))
        << FSayfa->Deger(beklemeler).toStdString();
    EXPECT_EQ(FSayfa->Deger(QStringLiteral("window.__qzSonBasari || 0")), QStringLiteral("0"));

    // Back: the next try finds it, the page reconnects and signs in, in the same document.
    ASSERT_TRUE(FEko.HostBaslat(QStringLiteral("m"))) << FEko.Hata().toStdString();
    ASSERT_TRUE(
        QtUygulamasi::Bekle([&] { return FSayfa->Deger(durum) == QStringLiteral("\"girisli\""); }, 60s))
        << FSayfa->Deger(QStringLiteral("document.getElementById('durum').textContent")).toStdString();
    EXPECT_EQ(FSayfa->Deger(QStringLiteral("window.__qzBaglanti.yenidenBaglanti")), QStringLiteral("1"));
    EXPECT_GT(FSayfa->Deger(QStringLiteral("window.__qzSonBasari || 0")).toLongLong(), 0);
    EXPECT_EQ(FSayfa->Deger(QStringLiteral("window.__isaret || 0")), QStringLiteral("1"));

    // A front answering 502 is no contact either: the stamp stands still and the waits grow again, until it
    // answers.
    ASSERT_TRUE(FEko.DurumKoduAyarla(QStringLiteral("m"), 502)) << FEko.Hata().toStdString();
    ASSERT_TRUE(QtUygulamasi::Bekle(
        [&] { return FSayfa->Deger(QStringLiteral("window.__qzBaglanti.hata")).toInt() >= 2; }, 60s));
    const qint64 damga = FSayfa->Deger(QStringLiteral("window.__qzSonBasari")).toLongLong();
    ASSERT_TRUE(FEko.DurumKoduAyarla(QStringLiteral("m"), 0)) << FEko.Hata().toStdString();
    EXPECT_TRUE(QtUygulamasi::Bekle(
        [&] { return FSayfa->Deger(QStringLiteral("window.__qzSonBasari")).toLongLong() > damga; }, 60s));
    EXPECT_EQ(FSayfa->Deger(QStringLiteral("window.__qzBaglanti.yenidenBaglanti")), QStringLiteral("2"));
}

} // namespace
} // namespace nuvra::test
