#pragma once
// Building script texts from templates, and page values made safe to embed. Pure functions that never throw
// (apart from running out of memory).

#include <QLatin1StringView>
#include <QString>

#include <initializer_list>
#include <optional>
#include <utility>

namespace nuvra {

using TBetikYeri = std::pair<QLatin1StringView, QString>;

// Fills the @name@ places of a script template in one pass: an inserted value is never scanned again,
// so a value can hold "@" without changing the script around it. An unknown name stays as it is.
QString BetikDoldur(QLatin1StringView AKalip, std::initializer_list<TBetikYeri> AYerler);

// A JSON text from a page, made safe to embed in a script as a value: parsed and written back in pure ASCII
// (every non-ASCII character as a \u escape, which also covers U+2028 and U+2029), with "</" written as
// "<\/" so it can never close a script element. nullopt when the text is not valid JSON (empty included)
// or cannot be written back faithfully: then nothing is to be run.
std::optional<QString> JsonDegeriAscii(const QString& AJson);

} // namespace nuvra
