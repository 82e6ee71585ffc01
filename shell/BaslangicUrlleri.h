#pragma once
// The start URLs of the three tabs and the classification of the URLs the views show. Pure functions over
// their inputs (session values, clock and settings are passed in); no QApplication needed.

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
// chat-app origin and the ecosystem's messaging-server hosts.
struct TUrlAyarlari {
    QString EvSunucusu;
    QString SohbetKokeni;
    QStringList MesajSunuculari;
    static TUrlAyarlari Yerlesik(); // from the built-in settings
};

// HomeServer without a leading "https://" or "http://" (in this order, case as written) and cut before
// the first "/".
QString EvSunucusuHostu(const QString& AHomeServer);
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
    QString WebBase; // messaging: the base before "?"
    bool TokenEklendi = false;      // messaging: the Matrix token was added
    bool NuvraAtEklendi = false;    // nuvra_at was added
    int NuvraAtUzunlugu = 0;
    bool YabanciHost = false; // the base names a host the external-link test calls foreign: no token
};

TBaslangicUrl MesajlasmaBaslangicUrl(const TOturumDegerleri& AOturum, const QDateTime& AYerelSimdi,
                                      const TUrlAyarlari& AAyar);
TBaslangicUrl SosyalBaslangicUrl(const TOturumDegerleri& AOturum, const TUrlAyarlari& AAyar);
TBaslangicUrl AnasayfaBaslangicUrl(const TOturumDegerleri& AOturum, const QDateTime& AYerelSimdi,
                                    const TUrlAyarlari& AAyar);
QString SplashUrl(const QString& AHarf, const QString& AHomeServer, const TUrlAyarlari& AAyar);

// True when the URL belongs to a foreign host and is to be opened outside the program.
bool DisLinkMi(const QString& AUrl, const TUrlAyarlari& AAyar);
bool DisLinkMi(const QString& AUrl); // with the built-in settings
// True when AUrl is a page other than the app's own panel for tab ATab (0 home, 1 messaging, 2 social).
bool MisafirSayfaMi(int ATab, const QString& AUrl);

// Home-server learning from a completed home-tab URL; a page that the external-link test calls foreign
// teaches nothing.
struct TEvSunucusuOgrenme {
    bool KimlikSayfasi = false; // the URL contained "//kim." with a non-empty domain
    QString Alan;               // the domain after "//kim."
    QString Aday;               // "m." + domain
    QString Mevcut;             // the lower-cased current home-server host
    bool Ayarla = false;        // HomeServer is to be set to Aday
};
TEvSunucusuOgrenme EvSunucusuOgren(const QString& AUrl, const QString& AHomeServer, const TUrlAyarlari& AAyar);

} // namespace nuvra
