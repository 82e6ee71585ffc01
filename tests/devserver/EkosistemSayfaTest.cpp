// The local ecosystem as the web engine sees it: a stopped host is a network error (not a page), the
// unknown-CA listener a certificate error, and the messenger page keeps its liveness stamp and asks for a
// socket refresh when its contact goes silent.
//
// The engine must trust the ecosystem's CA through the NSS database of an isolated home, set before it
// starts, so these tests need a process of their own, as CTest gives every test.

#include "fixtures/EkosistemEviTesti.h"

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

TEST_F(EkosistemSayfaTest, TheMessengerReloadsItselfAfterItsContactsFailedInARow) {
    ASSERT_TRUE(FSayfa->Yukle(
        FEko.Url(QStringLiteral("t"), QStringLiteral("/panel/chat.html?canlilik_sn=1&yenile_esik=2"))));
    ASSERT_EQ(FSayfa->Sonuc->status(), QWebEngineLoadingInfo::LoadSucceededStatus);
    ASSERT_TRUE(QtUygulamasi::Bekle(
        [&] { return FSayfa->Deger(QStringLiteral("window.__qzSonBasari || 0")).toLongLong() > 0; }, 30s));
    // A mark in this document: a reload leaves a document without it.
    ASSERT_EQ(FSayfa->Deger(QStringLiteral("window.__isaret = 1")), QStringLiteral("1"));
    ASSERT_TRUE(FEko.SayaclariSifirla()) << FEko.Hata().toStdString();

    ASSERT_TRUE(FEko.HostDurdur(QStringLiteral("m"))) << FEko.Hata().toStdString();
    ASSERT_TRUE(QtUygulamasi::Bekle(
        [&] { return FSayfa->Deger(QStringLiteral("window.__isaret || 0")) == QStringLiteral("0"); }, 60s));
    const qint64 yuklemeler =
        FEko.IstekSayisi(QStringLiteral("t"), QStringLiteral("GET"), QStringLiteral("/panel/chat.html"));
    const qint64 temaslar = FEko.IstekSayisi(QStringLiteral("m"), QStringLiteral("GET"),
                                             QStringLiteral("/_matrix/client/versions"));
    // Every reload came after two failed contacts of the document before it.
    EXPECT_GE(yuklemeler, 1) << FEko.SayaclarMetni().toStdString();
    EXPECT_GE(temaslar, 2 * yuklemeler) << FEko.SayaclarMetni().toStdString();
}

} // namespace
} // namespace nuvra::test
