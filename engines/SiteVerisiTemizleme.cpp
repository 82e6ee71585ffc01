/*
 * Wipes cookies, HTTP cache and visited links of the given web profiles, then the script-reachable
 * storage of each listed origin. Such storage can only be reached from a document of that origin,
 * so a hidden page is loaded per profile and origin, runs the clearing script and reports back by
 * changing its title. A shared counter collects the answers and calls back once, when the last
 * page has answered or the time limit has passed.
 */
#include "engines/SiteVerisiTemizleme.h"

#include "app/uMatrixLogger.h"
#include "base/HataKorumasi.h"
#include "engines/WebProfili.h"
#include "platform/Zaman.h"

#include <QCoreApplication>
#include <QPointer>
#include <QUrl>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <memory>

namespace nuvra {

namespace {

// The run of one clearing: how many pages are still out, and the answer once.
struct TTemizlik {
    // Toplam counts pages, not origins: 2 profiles with 3 origins make 6. Bekleyen falls with each
    // answer, Temizlenen rises only with the good ones.
    int Toplam = 0;
    int Temizlenen = 0;
    int Bekleyen = 0;
    bool Bitti = false;
    std::function<void(int, int)> Sonuc;
    QList<QPointer<QWebEnginePage>> Sayfalar;

    // Reached from the last answer, the time limit or a run with nothing to wait for; Bitti lets
    // the first one through. Pages still out count as not cleaned, so 5 good answers of 6 at the
    // limit give Sonuc(5, 6).
    void Kapat() {
        if (Bitti)
            return;
        Bitti = true;
        // This may run inside a signal of one of these pages, hence deleteLater instead of delete.
        // The QPointer skips pages that have already gone with their profile.
        for (const QPointer<QWebEnginePage>& s : Sayfalar)
            if (s)
                s->deleteLater();
        TMatrixLogger::Info(
            QStringLiteral("[OT647-CIKIS] site verisi temizlendi: %1/%2 koken").arg(Temizlenen).arg(Toplam));
        if (Sonuc)
            Korumali([&] { Sonuc(Temizlenen, Toplam); },
                     [](const QString& AHata) {
                         TMatrixLogger::Warning(QStringLiteral("[OT647-CIKIS] temizlik sonucu hata: ") +
                                                AHata);
                     });
    }
    void Geldi(bool ATamam) {
        if (Bitti)
            return;
        if (ATamam)
            ++Temizlenen;
        if (--Bekleyen <= 0)
            Kapat();
    }
};

// Answers the origin itself, not a yes or no: scheme, host and port, with path, query, fragment
// and user info cut off. Anything but a valid https URL with a host gives an empty string, which
// the caller drops.
QString KokenMi(const QString& AKoken) {
    const QUrl u(AKoken);
    if (!u.isValid() || u.scheme() != QLatin1String("https") || u.host().isEmpty())
        return {};
    return u.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
        .toString(QUrl::FullyEncoded);
}

} // namespace

// Each store has its own try and each promise its own catch, so one missing or failing store does
// not stop the others. The 'ok' returns before the promises settle; the title, set last, is the
// real signal, and it says that the script got through, not that every store was emptied. A
// blocked database deletion also resolves, so it cannot hold the title back. The title constant
// sits between single quotes and must contain neither a quote nor a backslash.
QString SiteVerisiBetigi() {
    return QStringLiteral(
               "(function(){var b=[];"
               "try{localStorage.clear();}catch(e){}"
               "try{sessionStorage.clear();}catch(e){}"
               "try{if(window.indexedDB&&indexedDB.databases)b.push(indexedDB.databases().then(function(d){"
               "return Promise.all(d.map(function(x){return new Promise(function(r){"
               "var q=indexedDB.deleteDatabase(x.name);q.onsuccess=q.onerror=q.onblocked=r;});}));}));}"
               "catch(e){}"
               "try{if(window.caches)b.push(caches.keys().then(function(k){"
               "return Promise.all(k.map(function(x){return caches.delete(x);}));}));}catch(e){}"
               "try{if(navigator.serviceWorker)b.push(navigator.serviceWorker.getRegistrations().then("
               "function(s){return Promise.all(s.map(function(x){return x.unregister();}));}));}catch(e){}"
               "Promise.all(b.map(function(p){return p.catch(function(){});})).then(function(){"
               "document.title='") +
           QLatin1String(kSiteVerisiTemizlendi) + QStringLiteral("';});return 'ok';})()");
}

// Existence is checked first, so that a getter is called only for a profile that is already there.
QList<QWebEngineProfile*> AcikWebProfilleri() {
    QList<QWebEngineProfile*> p;
    if (VarsayilanWebProfiliVarMi())
        p << VarsayilanWebProfili();
    if (CefWebProfiliVarMi())
        p << CefWebProfili();
    return p;
}

void SiteVerisiniTemizle(const QList<QWebEngineProfile*>& AProfiller, const QStringList& AKokenler,
                         int ASinirMs, std::function<void(int, int)> ABitti) {
    auto t = std::make_shared<TTemizlik>();
    t->Sonuc = std::move(ABitti);
    QStringList kokenler;
    // Duplicates are compared after normalising, so two URLs of one origin that differ only in
    // path cost one page per profile.
    for (const QString& k : AKokenler)
        if (const QString koken = KokenMi(k); !koken.isEmpty() && !kokenler.contains(koken))
            kokenler << koken;
    const bool korunmus = Korumali(
        [&] {
            for (QWebEngineProfile* profil : AProfiller) {
                if (!profil)
                    continue;
                // These three are outside the count: ABitti does not wait for them, and they run
                // even when no origin is left.
                profil->cookieStore()->deleteAllCookies();
                profil->clearHttpCache();
                profil->clearAllVisitedLinks();
                TMatrixLogger::Info(
                    QStringLiteral("[OT647-CIKIS] profil ") + profil->storageName() +
                    QStringLiteral(": cerezler, HTTP onbellegi silindi; %1 koken temizleniyor")
                        .arg(kokenler.size()));
                for (const QString& koken : kokenler) {
                    auto* sayfa = new QWebEnginePage(profil, profil);
                    t->Sayfalar << sayfa;
                    // A page must be gone before its profile is: the program may end while it still clears.
                    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, sayfa,
                                     &QObject::deleteLater);
                    // Counted before setHtml starts the load, so that the page's answer always
                    // finds itself in Bekleyen.
                    ++t->Toplam;
                    ++t->Bekleyen;
                    QObject::connect(sayfa, &QWebEnginePage::titleChanged, sayfa,
                                     [t, sayfa](const QString& ABaslik) {
                                         // The document's own title "nuvra" also raises this
                                         // signal; only the script's final title counts.
                                         if (ABaslik != QLatin1String(kSiteVerisiTemizlendi))
                                             return;
                                         // Cuts the page's remaining signals so that it is counted
                                         // once; a second answer would lower Bekleyen in place of
                                         // another page.
                                         QObject::disconnect(sayfa, nullptr, nullptr, nullptr);
                                         t->Geldi(true);
                                     });
                    QObject::connect(sayfa, &QWebEnginePage::loadFinished, sayfa, [t, sayfa](bool AOk) {
                        if (!AOk) {
                            QObject::disconnect(sayfa, nullptr, nullptr, nullptr);
                            t->Geldi(false);
                            return;
                        }
                        sayfa->runJavaScript(SiteVerisiBetigi());
                    });
                    // The document is this text; the base URL only gives it the origin. Nothing is fetched.
                    sayfa->setHtml(QStringLiteral("<!doctype html><title>nuvra</title>"),
                                   QUrl(koken + QLatin1Char('/')));
                }
            }
        },
        [](const QString& AHata) {
            TMatrixLogger::Warning(QStringLiteral("[OT647-CIKIS] site verisi temizlik hata: ") + AHata);
        });
    // After a failure the pages made so far are dropped at once. With no profile or no usable
    // origin ABitti gets (0, 0), before this function returns.
    if (!korunmus || t->Bekleyen == 0) {
        t->Kapat();
        return;
    }
    // The timer keeps the counter alive and closes the run even if a page never answers; after a
    // normal end it finds Bitti set and does nothing. ASinirMs must not be negative, since the
    // cast would turn -1 into 4294967295.
    platform::Zaman().TekSeferlik(static_cast<std::uint32_t>(ASinirMs), [t] { t->Kapat(); });
}

} // namespace nuvra
