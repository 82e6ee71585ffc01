#pragma once
// The per-account settings on the home server as the bridge reaches them: the base URL, the body of a
// single write and the HTTP client settings of these requests. Pure apart from reading the built-in
// settings; any thread.

#include "services/HttpIstemci.h"

#include <QByteArray>
#include <QString>

namespace nuvra {

// "https://" + host + "/nuvram/ayar": the host of AHomeServer (EvSunucusuHostKismi), or AVarsayilanHost
// when AHomeServer is empty. Empty when the host is not a plain host[:port]: the request then must not be
// made, since it carries the access token.
QString AyarTabanUrl(const QString& AHomeServer, const QString& AVarsayilanHost);

// {"anahtar":key,"deger":value} with every non-ASCII character as a \u escape.
QByteArray AyarYazGovdesi(const QString& AAnahtar, const QString& ADeger);

// A client for these requests: HTTPS only (redirects included), 5000 ms to connect, 10000 ms for the answer,
// "Authorization: Bearer " + AAccessToken on every request (the extra CA file of the built-in settings as
// usual).
THttpIstemci AyarIstemcisi(const QString& AAccessToken);

// The Content-Type header of the writes.
THttpBasliklar AyarJsonBasligi();

} // namespace nuvra
