#pragma once
// Page text as the program writes it to the log: credentials never reach the log file. Every log line that
// can carry page data (commands, bridge URLs, bridge method arguments, script results) goes through here.
//
// The credential names (any letter case): token, refresh_token, matrix_token, access_token, id_token and
// every other name that ends in "token", nuvra_at, password, sifre, code and Authorization. The value of
// every JSON member of such a name is replaced by *** (a string value keeps its quotes ("token":"***"), any
// other value becomes ***) wherever the member sits: in plain JSON, in JSON text carried inside a JSON string
// (the envelope's params, at any depth), in text that is cut short or malformed (an unterminated value is
// masked to the end). The same holds for URL query, fragment and form parameters of those names
// ("?token=abc", "a=b&password=x", "#access_token=y" become "...=***") and for header-like
// "Authorization: Bearer x" (the scheme stays: "Authorization: Bearer ***"). In a bridge URL the command
// text is decoded first and, when it held a credential, written back masked and form-encoded.
//
// The log forms mask first and cut afterwards, so a token that straddles the cut never shows either; they
// also write control characters as %XX, so that page text cannot start a log line of its own.
//
// Pure functions that never throw (apart from running out of memory).

#include <QString>

namespace nuvra {

QString KimlikBilgisiGizle(const QString& AMetin);
QString KopruUrlKimlikGizle(const QString& AUrl);

// Masked, cut to its first AEnFazla characters (all of it when negative), control characters escaped.
QString KopruLogMetni(const QString& AMetin, qsizetype AEnFazla = -1);
QString KopruUrlLogMetni(const QString& AUrl, qsizetype AEnFazla = -1);

} // namespace nuvra
