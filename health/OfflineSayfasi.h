#pragma once
// The program's own offline page: what it says, where its retry goes, and the document itself.
//
// The page is loaded into a web view from a string (LoadHTML). Its "Tekrar Dene" button, and a 30 s timer,
// send the bridge command offline_retry for the tab through a "/__qz/?p=" URL on the return host, which the
// view's before-navigate hook turns into the command.
//
// Pure functions that never throw (apart from running out of memory); any thread.

#include <QString>

namespace nuvra {

struct TOfflineMetni {
    QString Baslik;
    QString Metin;
};

// The wording: the security variant; the internet works and only the server does not (ANetSonDurum = 1,
// the cached internet state); no internet (anything else).
TOfflineMetni OfflineMetni(bool AGuvenlikHatasi, int ANetSonDurum);

// The command tab key of a tab: 1 "nuvram", 2 "nuvras", anything else "nuvra".
QString OfflineSekmeAnahtari(int ATab);

// Where the page sends its retry: the scheme and host of ASonUrl when it is an http(s) URL (any letter
// case), without path, query, fragment or trailing slash; the chat-app origin ASohbetKokeni otherwise.
QString OfflineDonusHostu(const QString& ASonUrl, const QString& ASohbetKokeni);

// The whole document. The tab key and the return host go in as script string literals, whatever they hold.
QString OfflineSayfasiHtml(const TOfflineMetni& AMetin, const QString& ASekmeAnahtari,
                           const QString& ADonusHostu);

// A script string literal that is also safe inside an HTML script element: "<" is written as \u003C, so that
// no value can close the element or open a comment in it.
QString HtmlBetikLiterali(const QString& ADeger);

} // namespace nuvra
