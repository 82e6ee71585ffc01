#pragma once
// Page text as the bridge writes it to the log: credentials never reach the log file.
//
// The value of every member named token, refresh_token or matrix_token (any letter case) is replaced by
// *** — a string value keeps its quotes ("token":"***"), any other value becomes *** — wherever the member
// sits: in plain JSON, in JSON text carried inside a JSON string (the envelope's params, at any depth), in
// text that is cut short or malformed (an unterminated value is masked to the end). The same holds for URL
// query parameters that carry credentials (token, refresh_token, matrix_token, nuvra_at, access_token):
// "?token=abc" becomes "?token=***". In a bridge URL the command text is decoded first and, when it held a
// credential, written back masked and form-encoded.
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
