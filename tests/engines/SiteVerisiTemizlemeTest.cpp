// Clearing the site data of a sign-out on a real disk profile with the local ecosystem's real pages: what a
// signed-in page of any ecosystem origin kept (local storage, IndexedDB, cache storage, a cookie) is gone for
// every page of that origin afterwards, also when the page that wrote it is still shown and never cleared its
// own storage (an old page version); an origin that was not named keeps its data.
//
// The engine must trust the ecosystem's CA through the NSS database of an isolated home, set before it
// starts, so this needs a process of its own, as CTest gives every test.

#include "engines/SiteVerisiTemizleme.h"

#include "fixtures/EkosistemEviTesti.h"
#include "fixtures/GeciciLog.h"

#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace nuvra::test {
namespace {

class TSayfa : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

    bool Yukle(const QString& AUrl) {
        auto bitti = std::make_shared<std::optional<bool>>();
        const auto b = connect(this, &QWebEnginePage::loadFinished, [bitti](bool AOk) { *bitti = AOk; });
        load(QUrl(AUrl));
        QtUygulamasi::Bekle([&] { return bitti->has_value(); }, 60s);
        disconnect(b);
        return bitti->value_or(false);
    }
    // The value of a promise-returning expression, as JSON text.
    QString Deger(const QString& AIfade) {
        runJavaScript(
            u"window.__d=undefined;Promise.resolve("_s + AIfade +
            u").then(function(v){window.__d=JSON.stringify(v);},function(e){window.__d='hata:'+e;});"_s);
        QString sonuc;
        QtUygulamasi::Bekle(
            [&] {
                auto s = std::make_shared<std::optional<QVariant>>();
                runJavaScript(u"window.__d"_s, [s](const QVariant& A) { *s = A; });
                QtUygulamasi::Bekle([&] { return s->has_value(); }, 10s);
                sonuc = s->value_or(QVariant()).toString();
                return !sonuc.isEmpty();
            },
            30s);
        return sonuc;
    }
};

// What an origin keeps, read by a page of it: {ls, idb, cache, cookie} counts.
const QString kOku = u"Promise.all([localStorage.length,"
                     "indexedDB.databases().then(function(d){return d.length;}),"
                     "caches.keys().then(function(k){return k.length;}),"
                     "document.cookie.length]).then(function(a){return a.join(',');})"_s;
// A signed-in page writes all of it.
const QString kYaz = u"(function(){localStorage.setItem('nuvra_access_token','eski.jeton.degeri');"
                     "document.cookie='oturum=1; Secure; Max-Age=3600';"
                     "return Promise.all([new Promise(function(r){var q=indexedDB.open('oturum',1);"
                     "q.onupgradeneeded=function(){q.result.createObjectStore('s');};"
                     "q.onsuccess=function(){q.result.close();r(1);};q.onerror=function(){r(0);};}),"
                     "caches.open('sayfa').then(function(c){return c.put('/x',new Response('y'));})])"
                     ".then(function(){return 1;});})()"_s;

class SiteVerisiTemizlemeTest : public TEkosistemEviTesti {
protected:
    void SetUp() override {
        TEkosistemEviTesti::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        FProfil = std::make_unique<QWebEngineProfile>(u"SiteVerisiTest"_s);
        FProfil->setPersistentStoragePath(FEv.Yol(u"profil"_s));
        FProfil->setCachePath(FEv.Yol(u"profil/Cache"_s));
    }
    void TearDown() override { FProfil.reset(); }

    std::unique_ptr<QWebEngineProfile> FProfil;
};

TEST_F(SiteVerisiTemizlemeTest, EveryNamedOriginIsEmptyForItsPagesAfterwardsAndOthersKeepTheirs) {
    struct TKoken {
        QString Etiket, Yol;
        bool Adli; // named in the clearing
    };
    const TKoken kokenler[] = {
        {u"kim"_s, u"/x/x2kimlik/web/panel/nuvra_anasayfa.html"_s, true},
        {u"t"_s, u"/panel/chat.html"_s, true},
        {u"s"_s, u"/x/xnuvras/web/panel/"_s, true},
        {u""_s, u"/"_s, false},
    };
    // One page per origin stays open on it, as the views do (none of them clears anything itself).
    std::vector<std::unique_ptr<TSayfa>> acik;
    QStringList adlar;
    for (const TKoken& k : kokenler) {
        auto s = std::make_unique<TSayfa>(FProfil.get());
        ASSERT_TRUE(s->Yukle(FEko.Url(k.Etiket, k.Yol))) << k.Etiket.toStdString();
        ASSERT_EQ(s->Deger(kYaz), u"1"_s) << k.Etiket.toStdString();
        ASSERT_EQ(s->Deger(kOku), u"\"1,1,1,8\""_s) << k.Etiket.toStdString();
        if (k.Adli)
            adlar << u"https://"_s + FEko.Host(k.Etiket);
        acik.push_back(std::move(s));
    }

    TGeciciLog log;
    std::optional<std::pair<int, int>> sonuc;
    SiteVerisiniTemizle({FProfil.get(), nullptr}, adlar + QStringList{u"http://duz.localhost"_s}, 30000,
                        [&](int ATemizlenen, int AToplam) {
                            sonuc = {ATemizlenen, AToplam};
                        });
    ASSERT_TRUE(QtUygulamasi::Bekle([&] { return sonuc.has_value(); }, 60s));
    EXPECT_EQ(*sonuc, std::make_pair(3, 3)) << "the plain-http origin is no ecosystem origin";

    for (size_t i = 0; i < std::size(kokenler); ++i) {
        const TKoken& k = kokenler[i];
        // The page still shown reads it, and so does a fresh page of the origin.
        // Cookies go for the whole profile.
        const QString beklenen = k.Adli ? u"\"0,0,0,0\""_s : u"\"1,1,1,0\""_s;
        EXPECT_EQ(acik[i]->Deger(kOku), beklenen) << k.Etiket.toStdString() << " (page left open)";
        TSayfa yeni(FProfil.get());
        ASSERT_TRUE(yeni.Yukle(FEko.Url(k.Etiket, k.Yol)));
        EXPECT_EQ(yeni.Deger(kOku), beklenen) << k.Etiket.toStdString() << " (fresh page)";
    }
}

} // namespace
} // namespace nuvra::test
