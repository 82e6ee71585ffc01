#pragma once
// Clearing the site data of the ecosystem's origins in the web profiles, for a sign-out. Qt WebEngine 6.4
// has no call that clears an origin's storage, so it is done in three parts:
// - cookies of the whole profile (QWebEngineCookieStore::deleteAllCookies: the profile is the shell's own,
//   and a sign-out on a shared computer leaves no one's cookies behind), its HTTP cache (clearHttpCache)
//   and its visited links;
// - per origin, a hidden page of the same profile whose document has that origin without any request
//   leaving the machine (setHtml with the origin as its base URL), running SiteVerisiBetigi: local
//   storage, IndexedDB, cache storage and service workers of the origin go, whichever page of it wrote them
//   and whether it is still shown or was loaded earlier;
// - session storage belongs to each view: the shell runs SiteVerisiBetigi in the views themselves.
//
// Thread rules: main thread, with the application object. Never throws.

#include <QString>
#include <QStringList>

#include <functional>

class QWebEngineProfile;

namespace nuvra {

// The page script that clears the storage of its own origin: local and session storage at once, then
// IndexedDB, cache storage and service workers; once all of that has answered, the document's title becomes
// kSiteVerisiTemizlendi.
QString SiteVerisiBetigi();
inline constexpr char kSiteVerisiTemizlendi[] = "nuvra-site-verisi-temizlendi";

// Clears the data of AKokenler ("https://host[:port]"; anything else is skipped) in AProfiller (nullptr
// entries skipped) and calls ABitti on the main thread with the number of origins whose hidden page
// reported done, once every page has reported or ASinirMs has passed (the rest counted as not done).
// Logs one line per profile and one at the end (tag "[OT647-CIKIS]").
void SiteVerisiniTemizle(const QList<QWebEngineProfile*>& AProfiller, const QStringList& AKokenler,
                         int ASinirMs, std::function<void(int ATemizlenen, int AToplam)> ABitti);

// The profiles of this process's engines that exist now (none is made by asking).
QList<QWebEngineProfile*> AcikWebProfilleri();

} // namespace nuvra
