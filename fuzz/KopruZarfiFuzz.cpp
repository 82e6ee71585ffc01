// Bridge URLs, the command envelope inside them and posted web messages: reading never throws, and an
// envelope read once reads the same after it is written out again and carried in a bridge URL.
#include "bridge/KopruZarfi.h"
#include "FuzzOrtak.h"

#include <nlohmann/json.hpp>

using namespace nuvra;
using namespace nuvra::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AVeri, size_t ABoyut) {
    return Koru([&] {
        const QString girdi = Metin(AVeri, ABoyut);

        // As a navigation URL.
        const std::optional<qsizetype> bas = KopruKomutBaslangici(girdi);
        const std::optional<QString> komut = KopruKomutMetni(girdi);
        Gerekli(bas.has_value() == komut.has_value(), "baslangic ve metin ayni URL'leri kabul eder", girdi);
        if (bas)
            Gerekli(*bas >= 0 && *bas <= girdi.size(), "komut baslangici URL'nin icinde", girdi);

        // As a posted message.
        if (const std::optional<QString> mesaj = WebMesajiKomutMetni(girdi)) {
            Gerekli(mesaj->startsWith(u'{') && mesaj->contains(QLatin1String("\"cmd\"")),
                    "web mesaji komutu { ile baslar ve \"cmd\" tasir", *mesaj);
            Gerekli(KontrolKirp(*mesaj) == *mesaj, "web mesaji komutu kirpilmis", *mesaj);
        }

        // As a command text, and as the decoded text of a bridge URL.
        for (const QString& metin : {girdi, komut.value_or(QString())}) {
            const std::optional<TKopruZarfi> zarf = KopruZarfiOku(metin);
            if (!zarf)
                continue;
            // Written out again with its plain member values, carried through the dispatcher's own bridge
            // URL, the envelope reads the same.
            const nlohmann::ordered_json yeniden = {
                {"cmd", Utf8(zarf->Cmd)}, {"params", Utf8(zarf->Params)}, {"_cb", Utf8(zarf->Cb)}};
            const QString url = KopruKomutUrl(Utf8Metin(yeniden.dump()));
            const std::optional<QString> tasinan = KopruKomutMetni(url);
            Gerekli(tasinan.has_value(), "KopruKomutUrl bir kopru URL'si verir", url);
            const std::optional<TKopruZarfi> ikinci = KopruZarfiOku(*tasinan);
            Gerekli(ikinci && ikinci->Cmd == zarf->Cmd && ikinci->Params == zarf->Params &&
                        ikinci->Cb == zarf->Cb,
                    "zarf yeniden yazilip tasininca ayni okunur", metin);
            const QString kucuk = KomutAdiKucuk(zarf->Cmd);
            Gerekli(kucuk.size() == zarf->Cmd.size() && KomutAdiKucuk(kucuk) == kucuk,
                    "komut adi kucultme boyu korur ve bir kez yeter", zarf->Cmd);
        }
    });
}
