#pragma once
// Reading the members of a bridge envelope and of its parameter object. Pure functions that never throw.

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

namespace nuvra {

// The member's plain value text: a string gives its content; a number, boolean or null its literal
// text ("12", "-3", "true", "null"; an integer without ".0", a fraction as its shortest round-trip text
// in the library's form: "1.5", "12.0", "1e+20"); an object or an array gives "". A missing member, or
// an AObje that is not an object, gives "".
QString DuzDeger(const nlohmann::ordered_json& AObje, std::string_view AAd);

// Parses a complete JSON text (surrounding white space allowed); nullopt when it is not valid JSON.
// A key that occurs twice in one object keeps its first position and its last value.
std::optional<nlohmann::ordered_json> JsonCozumle(const QString& AMetin);

} // namespace nuvra
