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

} // namespace nuvra
