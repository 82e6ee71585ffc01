#pragma once
// The start URLs of the three tabs and the classification of the URLs the views show. Pure functions over
// their inputs (session values, clock and settings are passed in); no QApplication needed.

#include "app/EkosistemHostlari.h"
#include "session/EvSunucusu.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace nuvra {

// The session values a start URL is built from, read from the session holder at the moment of use.
struct TOturumDegerleri {
    QString AccessToken;
    QString UserId;
    QString HomeServer; // as stored: bare host or URL, with or without scheme
    QString PellanAccessToken;
};

// The settings the builders need: the default home-server host ("m." host, optionally ":port"), the
// chat-app origin, the ecosystem's messaging-server hosts and the definition of the ecosystem's hosts.
struct TUrlAyarlari {
    QString EvSunucusu;
    QString SohbetKokeni;
    QStringList MesajSunuculari;
    TEkosistemTanimi Ekosistem;
    static TUrlAyarlari Yerlesik(); // from the built-in settings
};

// "t." host of the chat app for a home-server host; the chat-app origin's host when it is empty.
QString SohbetHostu(const QString& AEvHostu, const TUrlAyarlari& AAyar);
// The app domain (an "m." host without "m."), with the default home-server host as fall-back; AMHost
// receives the "m." host it was taken from.
QString UygulamaAlani(const QString& AEvHostu, const TUrlAyarlari& AAyar, QString* AMHost = nullptr);

// Seconds since 1970-01-01 00:00:00 of the local wall-clock time, without conversion to UTC.
qint64 YerelSaniye(const QDateTime& AYerel);

// A built start URL and its log text (the log text never carries a token).
struct TBaslangicUrl {
    QString Url;
    QString WebBase;             // messaging: the base before "?"
    bool TokenEklendi = false;   // messaging: the Matrix token was added
    bool NuvraAtEklendi = false; // nuvra_at was added
    int NuvraAtUzunlugu = 0;
    // HomeServer leads to no host of the ecosystem: the URL was built from the built-in home server instead,
    // so no token goes to a foreign host.
    bool EvSunucusuYabanci = false;
};

TBaslangicUrl MesajlasmaBaslangicUrl(const TOturumDegerleri& AOturum, const QDateTime& AYerelSimdi,
                                     const TUrlAyarlari& AAyar);
TBaslangicUrl SosyalBaslangicUrl(const TOturumDegerleri& AOturum, const TUrlAyarlari& AAyar);
TBaslangicUrl AnasayfaBaslangicUrl(const TOturumDegerleri& AOturum, const QDateTime& AYerelSimdi,
                                   const TUrlAyarlari& AAyar);
QString SplashUrl(const QString& AHarf, const QString& AHomeServer, const TUrlAyarlari& AAyar);

// True when an http or https URL is to be opened outside the program: its host is neither the ecosystem's
// (app/EkosistemHostlari.h) nor one of this machine or the local network; a look-alike ("kim." of another
// domain) is foreign. Also true for an http or https text whose host a browser could not read.
bool DisLinkMi(const QString& AUrl, const TUrlAyarlari& AAyar);
bool DisLinkMi(const QString& AUrl); // with the built-in settings
// True when AUrl is a page other than the app's own panel for tab ATab (0 home, 1 messaging, 2 social).
bool MisafirSayfaMi(int ATab, const QString& AUrl);

// Home-server learning from a completed home-tab URL: only from an identity page ("kim." host) of the
// ecosystem, and only towards a home server of the ecosystem.
struct TEvSunucusuOgrenme {
    bool KimlikSayfasi = false; // an ecosystem page whose host is "kim." + a non-empty domain
    QString Alan;               // the domain after "kim." (with the page's port)
    QString Aday;               // "m." + domain
    QString Mevcut;             // the lower-cased current home-server host
    bool Ayarla = false;        // HomeServer is to be set to Aday
};
TEvSunucusuOgrenme EvSunucusuOgren(const QString& AUrl, const QString& AHomeServer,
                                   const TUrlAyarlari& AAyar);

} // namespace nuvra
