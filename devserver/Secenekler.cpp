#include "Secenekler.h"

#include <charconv>
#include <regex>

namespace nuvra::devserver {

namespace {

// Accepts text that is a whole decimal number within AEnAz and AEnCok, both included. "80x" leaves
// characters behind, and empty text or a leading "+" does not parse. ASonuc is written only on
// success.
bool Sayi(const std::string& AMetin, std::int64_t AEnAz, std::int64_t AEnCok, std::int64_t& ASonuc) {
    std::int64_t d = 0;
    const char* son = AMetin.data() + AMetin.size();
    const auto [p, hata] = std::from_chars(AMetin.data(), son, d);
    if (hata != std::errc() || p != son || d < AEnAz || d > AEnCok)
        return false;
    ASonuc = d;
    return true;
}

// A *.localhost domain only: browsers and libcurl resolve those to loopback by themselves, so nothing the
// pages or the program do can leave the machine.
bool GecerliAlan(const std::string& AAlan) {
    // At least one label must stand before "localhost", so the bare name fails. A label starts and
    // ends with a letter or digit: "a-b.localhost" passes, "-a.localhost" and capitals do not. The
    // pattern is compiled once, on first use.
    static const std::regex kalip(R"(^([a-z0-9]([a-z0-9-]*[a-z0-9])?\.)+localhost$)");
    return std::regex_match(AAlan, kalip);
}

} // namespace

bool SecenekleriOku(const std::vector<std::string>& AArgumanlar, TSecenekler& ASecenekler,
                    std::string& AHata) {
    for (std::size_t i = 0; i < AArgumanlar.size(); ++i) {
        std::string ad = AArgumanlar[i];
        std::string deger;
        bool degerVar = false;
        if (const std::size_t esit = ad.find('='); ad.rfind("--", 0) == 0 && esit != std::string::npos) {
            deger = ad.substr(esit + 1);
            ad = ad.substr(0, esit);
            degerVar = true;
        }
        if (ad == "--yardim" || ad == "--help" || ad == "-h") {
            ASecenekler.Yardim = true;
            continue;
        }
        if (ad == "--zorunlu-guncelleme") {
            ASecenekler.ZorunluGuncelleme = true;
            continue;
        }
        auto al = [&]() {
            if (degerVar)
                return true;
            if (i + 1 >= AArgumanlar.size()) {
                AHata = ad + " bir deger bekliyor";
                return false;
            }
            deger = AArgumanlar[++i];
            return true;
        };
        std::int64_t sayi = 0;
        if (ad == "--alan") {
            if (!al())
                return false;
            if (!GecerliAlan(deger)) {
                AHata = "--alan bir *.localhost alani olmali (kucuk harf): " + deger;
                return false;
            }
            ASecenekler.Alan = deger;
        } else if (ad == "--port") {
            if (!al())
                return false;
            if (!Sayi(deger, 0, 65535, sayi)) {
                AHata = "--port 0 ile 65535 arasinda olmali: " + deger;
                return false;
            }
            ASecenekler.Port = static_cast<int>(sayi);
        } else if (ad == "--yabanci-port") {
            if (!al())
                return false;
            if (!Sayi(deger, -1, 65535, sayi)) {
                AHata = "--yabanci-port -1 ile 65535 arasinda olmali: " + deger;
                return false;
            }
            ASecenekler.YabanciCaPort = static_cast<int>(sayi);
        } else if (ad == "--omur") {
            if (!al())
                return false;
            if (!Sayi(deger, 1, 10LL * 365 * 86400, sayi)) {
                AHata = "--omur pozitif bir saniye sayisi olmali: " + deger;
                return false;
            }
            ASecenekler.Omur = sayi;
        } else if (ad == "--durum" || ad == "--webapps" || ad == "--kullanici" || ad == "--sifre" ||
                   ad == "--surum" || ad == "--marka" || ad == "--guncelleme-programi") {
            if (!al())
                return false;
            if (deger.empty() && ad != "--marka") {
                AHata = ad + " bos olamaz";
                return false;
            }
            std::string& hedef = ad == "--durum"       ? ASecenekler.Durum
                                 : ad == "--webapps"   ? ASecenekler.Webapps
                                 : ad == "--kullanici" ? ASecenekler.Kullanici
                                 : ad == "--sifre"     ? ASecenekler.Sifre
                                 : ad == "--surum"     ? ASecenekler.Surum
                                 : ad == "--marka"     ? ASecenekler.Marka
                                                       : ASecenekler.GuncellemeProgrami;
            hedef = deger;
        } else {
            AHata = "bilinmeyen secenek: " + ad;
            return false;
        }
    }
    return true;
}

std::string KullanimMetni() {
    return "kullanim: nuvra_devserver [secenekler]\n"
           "  --alan A        alan adi, bir *.localhost adi (varsayilan nuvra.localhost)\n"
           "  --port N        127.0.0.1 uzerindeki port; 0 bos bir port secer (varsayilan 8443)\n"
           "  --yabanci-port N  taninmayan bir CA'nin sertifikasiyla ayni hostlara yanit veren ikinci port;\n"
           "                  0 bos bir port (varsayilan), -1 yok\n"
           "  --durum K       durum klasoru: CA, anahtarlar, jeton sirri (varsayilan ./ekosistem_durum)\n"
           "  --webapps K     sayfa klasoru (varsayilan kaynak agacinin webapps/ klasoru)\n"
           "  --kullanici U   giris kullanicisi (varsayilan demo)\n"
           "  --sifre S       giris sifresi (varsayilan demo)\n"
           "  --omur SN       erisim jetonunun omru, saniye (varsayilan 3600)\n"
           "  --surum V       guncelleme manifestinin surumu (varsayilan " NUVRA_SURUM_METNI ")\n"
           "  --marka M       ev sunucusunun kurum markasi (varsayilan bos)\n"
           "  --zorunlu-guncelleme  ana manifestin guncellemesi zorunlu (is_forced_update)\n"
           "  --guncelleme-programi D  Linux manifestinin ve deneme durumlarinin sundugu yeni surum "
           "programi\n"
           "                  (varsayilan: kurulamayan bir metin ve bir kabuk betigi)\n"
           "Hazir oldugunda stdout'a tek satir yazar: HAZIR port=<n> ca=<ca.pem yolu>\n"
           "Kontrol: https://kontrol.<alan>:<port>/ (durum, durdur, baslat, yavas, sayaclar, soket_tazele; "
           "README)\n";
}

} // namespace nuvra::devserver
