// The JSON value reader: parsing never throws, a parsed text reads the same after it is written out, and
// every member's plain value text is what the member holds.
#include "base/JsonDeger.h"
#include "FuzzOrtak.h"

using namespace nuvra;
using namespace nuvra::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AVeri, size_t ABoyut) {
    return Koru([&] {
        const QString girdi = Metin(AVeri, ABoyut);
        const std::optional<nlohmann::ordered_json> j = JsonCozumle(girdi);
        Gerekli(DuzDeger(nlohmann::ordered_json(), "cmd").isEmpty(), "nesne olmayanin uyesi bos");
        if (!j)
            return;

        const std::optional<nlohmann::ordered_json> yeniden = JsonCozumle(Utf8Metin(j->dump()));
        Gerekli(yeniden.has_value(), "yazilan JSON yeniden okunur", girdi);
        Gerekli(yeniden->dump() == j->dump(), "yazilan JSON ayni okunur", girdi);

        if (!j->is_object()) {
            Gerekli(DuzDeger(*j, "cmd").isEmpty(), "nesne olmayanin uyesi bos", girdi);
            return;
        }
        for (auto it = j->begin(); it != j->end(); ++it) {
            const QString deger = DuzDeger(*j, it.key());
            const nlohmann::ordered_json& uye = it.value();
            if (uye.is_string())
                Gerekli(deger == Utf8Metin(uye.get_ref<const std::string&>()), "dizgi uyesi icerigini verir",
                        girdi);
            else if (uye.is_object() || uye.is_array())
                Gerekli(deger.isEmpty(), "nesne ve dizi uyesi bos verir", girdi);
            else
                // A literal reads back as the same value.
                Gerekli(JsonCozumle(deger) == uye, "sayi, mantik ve null kendi yazimini verir", girdi);
        }
        Gerekli(DuzDeger(*j, "\x01yok\x02").isEmpty() || j->contains("\x01yok\x02"), "olmayan uye bos",
                girdi);
    });
}
