#pragma once
// The scripts that look into a freshly loaded page for the engine's own network error page, and the
// fall-back origins they send their command to when the page has no origin of its own.
//
// On such a page the script replaces the location with "<origin>/__qz/?p=" + the URI-encoded command
// {"cmd":"offline_goster","params":<tab key>}; the view's before-navigate hook turns it into the command,
// which shows the program's offline page instead. Every script swallows its own errors.
//
// Pure functions that never throw (apart from running out of memory); any thread.

#include <QString>

namespace nuvra {

// The default home-server host (first label "m.", optionally with a port) without its "m.".
QString EvSunucusuAlani(const QString& AEvSunucusu);
// "https://" + that domain: the main web origin.
QString AnaWebKokeni(const QString& AEvSunucusu);
// "https://s." + that domain: the social app's origin.
QString SosyalWebKokeni(const QString& AEvSunucusu);

// The error-text check for the tab AHedef (tab key), with AYedekKoken as the origin of a page without one.
// Both go in as script string literals.
QString SunucuHataBetigi(const QString& AHedef, const QString& AYedekKoken);

// The social tab's check: the same test for "nuvras"; when the page is no error page but blank (no body,
// a body of fewer than 50 characters of markup, or fewer than 5 elements) it reloads the page.
QString SosyalHataVeBosBetigi(const QString& AYedekKoken);

} // namespace nuvra
