#pragma once
// A real offscreen page for the tests of the program's own pages and page scripts: it loads documents from
// strings (and from one allowed origin), refuses every other navigation (keeping the main-frame ones), and
// keeps the console.

#include "fixtures/QtUygulamasi.h"

#include <QUrl>
#include <QUrlQuery>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace nuvra::test {

class TGezinmeTutanSayfa : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;
    QString Izinli;         // an origin whose pages load as well (empty: none)
    QStringList Istekler;   // main-frame navigation requests, fully encoded (reloads included)
    QStringList Gezinmeler; // those refused
    QStringList Konsol;
    int Yuklemeler = 0; // loads that succeeded

protected:
    bool acceptNavigationRequest(const QUrl& AUrl, NavigationType, bool AAnaCerceve) override {
        const QString url = AUrl.toString(QUrl::FullyEncoded);
        if (AAnaCerceve)
            Istekler << url;
        if (AUrl.scheme() == QLatin1String("data") || (!Izinli.isEmpty() && url.startsWith(Izinli + u'/')))
            return true;
        if (AAnaCerceve)
            Gezinmeler << url;
        return false;
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& AMesaj, int,
                                  const QString&) override {
        Konsol << AMesaj;
    }
};

class TGezinmeTutanGorunum {
public:
    TGezinmeTutanGorunum() {
        QtUygulamasi::Hazirla();
        FGorunum = std::make_unique<QWebEngineView>();
        FSayfa = new TGezinmeTutanSayfa(FGorunum.get());
        QObject::connect(FSayfa, &QWebEnginePage::loadingChanged,
                         [s = FSayfa](const QWebEngineLoadingInfo& AB) {
                             if (AB.status() == QWebEngineLoadingInfo::LoadSucceededStatus)
                                 ++s->Yuklemeler;
                         });
        FGorunum->setPage(FSayfa);
        FGorunum->resize(400, 800);
        FGorunum->show();
    }

    TGezinmeTutanSayfa& Sayfa() { return *FSayfa; }

    // Loads a complete document / a page of the allowed origin and forgets what the previous one did; true
    // when it loaded.
    bool Yukle(const QString& AHtml) {
        return Bekle([&] { FSayfa->setHtml(AHtml); },
                     [](const QUrl& AUrl) { return AUrl.scheme() == QLatin1String("data"); });
    }
    bool Git(const QString& AUrl) {
        return Bekle([&] { FSayfa->load(QUrl(AUrl)); }, [AUrl](const QUrl& AU) { return AU == QUrl(AUrl); });
    }

    // Runs a script and returns its value as text ("<bos>" when it answered nothing).
    QString Calistir(const QString& AKod) {
        auto sonuc = std::make_shared<std::optional<QVariant>>();
        FSayfa->runJavaScript(AKod, [sonuc](const QVariant& AD) { *sonuc = AD; });
        EXPECT_TRUE(QtUygulamasi::Bekle([&] { return sonuc->has_value(); }));
        if (!sonuc->has_value() || !(*sonuc)->isValid())
            return QStringLiteral("<bos>");
        return (*sonuc)->toString();
    }

    // Everything a script run before this call asked for has arrived: a marker navigation asked for after
    // it comes from the same page, so it arrives after them. Returns the requests before the marker.
    QStringList IsteklerIsaretle() {
        const QString isaret = QStringLiteral("https://isaret.localhost/");
        Calistir(QStringLiteral("location.assign('") + isaret + QStringLiteral("'); 1"));
        EXPECT_TRUE(QtUygulamasi::Bekle([&] { return FSayfa->Istekler.contains(isaret); }));
        QStringList once = FSayfa->Istekler;
        once.removeAll(isaret);
        FSayfa->Gezinmeler.removeAll(isaret);
        FSayfa->Istekler.removeAll(isaret);
        return once;
    }

    // The decoded command of a "/__qz/?p=" URL.
    static QString Komut(const QString& AUrl) {
        return QUrlQuery(QUrl(AUrl)).queryItemValue(QStringLiteral("p"), QUrl::FullyDecoded);
    }

private:
    // A refused navigation of the previous document ends asynchronously and may abort a load that starts
    // meanwhile: such a load is started again.
    template <typename FYukle, typename FUrl> bool Bekle(FYukle&& AYukle, FUrl&& ABizimMi) {
        for (int deneme = 0; deneme < 3; ++deneme)
            if (BirKezYukle(AYukle, ABizimMi))
                return true;
        return false;
    }
    template <typename FYukle, typename FUrl> bool BirKezYukle(FYukle& AYukle, FUrl& ABizimMi) {
        auto bitti = std::make_shared<std::optional<bool>>();
        const auto b = QObject::connect(
            FSayfa, &QWebEnginePage::loadingChanged, [bitti, ABizimMi](const QWebEngineLoadingInfo& AB) {
                if (AB.status() != QWebEngineLoadingInfo::LoadStartedStatus && ABizimMi(AB.url()))
                    *bitti = AB.status() == QWebEngineLoadingInfo::LoadSucceededStatus;
            });
        AYukle();
        QtUygulamasi::Bekle([&] { return bitti->has_value(); });
        QObject::disconnect(b);
        FSayfa->Istekler.clear();
        FSayfa->Gezinmeler.clear();
        FSayfa->Konsol.clear();
        FSayfa->Yuklemeler = 0;
        return bitti->value_or(false);
    }

    std::unique_ptr<QWebEngineView> FGorunum;
    TGezinmeTutanSayfa* FSayfa = nullptr;
};

} // namespace nuvra::test
