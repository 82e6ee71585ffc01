/*
 * Turns JSON text into a value and members into plain text, with every failure reported as an
 * empty result instead of an exception.
 */
#include "base/JsonDeger.h"

#include "base/Utf8.h"

#include <string>

namespace nuvra {

QString DuzDeger(const nlohmann::ordered_json& AObje, std::string_view AAd) {
    try {
        if (!AObje.is_object())
            return {};
        const auto it = AObje.find(std::string(AAd));
        if (it == AObje.end())
            return {};
        const nlohmann::ordered_json& deger = *it;
        // Strings are taken directly because dump() would add quotes and escapes: the member "a"
        // would come back with its quotation marks.
        if (deger.is_string())
            return Utf8Metin(deger.get_ref<const std::string&>());
        if (deger.is_number() || deger.is_boolean() || deger.is_null())
            return Utf8Metin(deger.dump());
        return {};
    } catch (...) {
        // Only allocation can fail here; a member that cannot be read reads as missing.
        return {};
    }
}

std::optional<nlohmann::ordered_json> JsonCozumle(const QString& AMetin) {
    try {
        auto sonuc = nlohmann::ordered_json::parse(Utf8(AMetin), nullptr, /*allow_exceptions=*/false);
        // With exceptions off, the parser marks bad input as discarded. The valid text "null" is
        // not discarded and returns a JSON null.
        if (sonuc.is_discarded())
            return std::nullopt;
        return sonuc;
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace nuvra
