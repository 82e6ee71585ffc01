#pragma once
// The form in which a URL is written to the log. Start URLs and bridge URLs carry sign-in tokens, so no
// URL is logged as it stands:
// - white space around the text is dropped;
// - a "qzbridge:" URL (any letter case) is written as "qzbridge://…": its whole body is the encoded
//   command envelope;
// - a "data:" URL is written as its media-type part followed by "…" ("data:text/html;charset=UTF-8,…"):
//   its body is a whole page, which may hold a URL with tokens;
// - everything from the first "?" or "#" on is cut (queries and fragments both carry tokens);
// - user-info ("user:pass@") is removed from the authority;
// - control characters are written as %XX, so that a URL can never start a new log line.
// An empty text stays empty. A pure function that never throws (apart from running out of memory).

#include <QString>

namespace nuvra {

QString UrlLogFormu(const QString& AUrl);

} // namespace nuvra
