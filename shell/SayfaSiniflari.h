#pragma once
// Classification of the URLs the views show. Pure functions; no QApplication needed.

#include "app/EkosistemHostlari.h"

#include <QString>

namespace nuvra {

// An identity (Pellan) page: a page of the ecosystem's hosts (app/EkosistemHostlari.h) on the identity
// server AKimlikSunucusu ("host[:port]") or a "kim." host, or an authorization or discovery flow
// ("/oauth/", "/discover/") on any of the ecosystem's hosts. A look-alike host is no identity page.
bool KimlikUrlMi(const QString& AUrl, const TEkosistemTanimi& ATanim, const QString& AKimlikSunucusu);
bool KimlikUrlMi(const QString& AUrl); // with the built-in settings

// The tab of the program's own app a URL belongs to: an HTTPS page of the ecosystem's hosts whose first
// label is "t." (messaging, 1), "s." (social, 2) or "kim." (home and identity, 0); -1 for anything else
// (a look-alike host included), which opens outside the program.
int KendiUygulamaSekmesi(const QString& AUrl, const TEkosistemTanimi& ATanim);
int KendiUygulamaSekmesi(const QString& AUrl); // with the built-in settings

} // namespace nuvra
