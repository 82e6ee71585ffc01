#pragma once
// The home-server name as the pages hand it over ("m.host", "m.host:8448", "https://m.host/...") reduced to
// the host part that requests and comparisons use. Pure functions; any thread; never throw.

#include <QString>

namespace nuvra {

// HomeServer without a leading "https://" or "http://" (in this order, case as written) and cut before
// the first "/".
QString EvSunucusuHostu(const QString& AHomeServer);

// Lower-cased, without a leading "https://" or "http://", cut before the first "/".
QString EvSunucusuHostKismi(const QString& AHomeServer);

} // namespace nuvra
