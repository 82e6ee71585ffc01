#include "Kontrol.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <vector>

namespace nuvra::devserver {

namespace {

using ojson = nlohmann::ordered_json;

void Json(httplib::Response& AYanit, int ADurum, const ojson& AGovde) {
    AYanit.status = ADurum;
    AYanit.set_content(AGovde.dump(), "application/json; charset=utf-8");
}

void Hata(httplib::Response& AYanit, int ADurum, const std::string& AMetin) {
    Json(AYanit, ADurum, ojson{{"ok", false}, {"hata", AMetin}});
}

// The hosts named by the "host" parameter; nothing when it is missing or names an unknown or the control
// host.
std::optional<std::vector<THost>> Hostlar(const httplib::Request& AIstek) {
    if (!AIstek.has_param("host"))
        return std::nullopt;
    const std::string deger = AIstek.get_param_value("host");
    if (deger == "hepsi")
        return std::vector<THost>(kEkosistemHostlari.begin(), kEkosistemHostlari.end());
    // Splits at the commas: for "m,t" the first round takes "m" and sets bas to 2, the second
    // finds no comma, takes "t" and ends. One bad name discards the whole list, so a request is
    // applied to all the named hosts or to none.
    std::vector<THost> hostlar;
    std::size_t bas = 0;
    while (true) {
        const std::size_t virgul = deger.find(',', bas);
        // Without a further comma virgul is npos; the length is then still far larger than the
        // text, and substr stops at its end.
        const std::optional<THost> h = EtiketHostu(deger.substr(bas, virgul - bas));
        if (!h || *h == THost::hKontrol)
            return std::nullopt;
        hostlar.push_back(*h);
        if (virgul == std::string::npos)
            break;
        bas = virgul + 1;
    }
    return hostlar;
}

} // namespace

// Only references to the host state and the counters are kept, so both must outlive this object.
TKontrol::TKontrol(std::string AAlan, THostDurumu& AHostlar, TIstekSayaci& ASayac)
    : FAlan(std::move(AAlan)), FHostlar(AHostlar), FSayac(ASayac) {}

// The two ports are stored one after the other, each atomically. Until this is called, /durum
// reports 0 for both.
void TKontrol::PortlariAyarla(int AAna, int AYabanciCa) {
    FAnaPort = AAna;
    FYabanciCaPort = AYabanciCa;
}

ojson TKontrol::HostlarJson() const {
    ojson j = ojson::object();
    for (THost h : kEkosistemHostlari)
        j[HostEtiketi(h)] = ojson{{"durduruldu", FHostlar.Durduruldu(h)},
                                  {"gecikme_ms", FHostlar.Gecikme(h)},
                                  {"kesik_yol", FHostlar.KesikYol(h)},
                                  {"durum_kodu", FHostlar.DurumKodu(h)}};
    return j;
}

void TKontrol::Isle(const httplib::Request& AIstek, httplib::Response& AYanit) {
    AYanit.set_header("Cache-Control", "no-store");
    const bool okuma = AIstek.method == "GET" || AIstek.method == "HEAD";
    const bool yazma = AIstek.method == "POST";
    const std::string& yol = AIstek.path;
    const bool okumaYolu = yol == "/durum" || yol == "/sayaclar";
    const bool yazmaYolu = yol == "/durdur" || yol == "/baslat" || yol == "/yavas" || yol == "/kes" ||
                           yol == "/durum_kodu" || yol == "/sayaclar/sifirla" || yol == "/soket_tazele";
    if (!okumaYolu && !yazmaYolu) {
        Hata(AYanit, 404, "bilinmeyen kontrol yolu");
        return;
    }
    if ((okumaYolu && !okuma) || (yazmaYolu && !yazma)) {
        AYanit.set_header("Allow", okumaYolu ? "GET, HEAD" : "POST");
        Hata(AYanit, 405, "bu yol bu yontemi desteklemez");
        return;
    }
    if (yazma && (AIstek.has_header("Origin") || AIstek.has_header("Sec-Fetch-Site"))) {
        Hata(AYanit, 403, "web sayfasindan gelen kontrol istegi reddedildi");
        return;
    }

    if (yol == "/durum") {
        Json(AYanit, 200,
             ojson{{"ok", true},
                   {"alan", FAlan},
                   {"port", FAnaPort.load()},
                   {"yabanci_ca_port", FYabanciCaPort.load()},
                   {"hostlar", HostlarJson()}});
        return;
    }
    if (yol == "/sayaclar") {
        Json(AYanit, 200, ojson{{"ok", true}, {"sayaclar", FSayac.Json()}});
        return;
    }
    if (yol == "/sayaclar/sifirla") {
        FSayac.Sifirla();
        Json(AYanit, 200, ojson{{"ok", true}});
        return;
    }

    if (yol == "/soket_tazele") {
        const std::string sn = AIstek.has_param("sn") ? AIstek.get_param_value("sn") : std::string("90");
        int deger = -1;
        const auto [son, hata] = std::from_chars(sn.data(), sn.data() + sn.size(), deger);
        if (hata != std::errc() || son != sn.data() + sn.size() || deger < 0) {
            Hata(AYanit, 400, "sn negatif olmayan bir sayi olmali");
            return;
        }
        FHostlar.SoketTazeleIste(deger);
        std::fprintf(stderr, "KONTROL soket_tazele istendi sn=%d\n", deger);
        std::fflush(stderr);
        Json(AYanit, 200, ojson{{"ok", true}, {"sn", deger}});
        return;
    }

    const std::optional<std::vector<THost>> hostlar = Hostlar(AIstek);
    if (!hostlar) {
        Hata(AYanit, 400, "host parametresi eksik veya gecersiz (ana, m, t, s, kim, virgulle liste, hepsi)");
        return;
    }
    if (yol == "/kes") {
        const std::string kesik = AIstek.get_param_value("yol");
        if (!kesik.empty() && (kesik.front() != '/' || kesik.size() > 512)) {
            Hata(AYanit, 400, "yol / ile baslayan bir yol olmali (en fazla 512 karakter)");
            return;
        }
        for (THost h : *hostlar) {
            FHostlar.YolKes(h, kesik);
            std::fprintf(stderr, "KONTROL %s kesik yol=%s\n", HostEtiketi(h).c_str(),
                         kesik.empty() ? "-" : kesik.c_str());
        }
    } else if (yol == "/durum_kodu") {
        const std::string kod = AIstek.get_param_value("kod");
        int deger = -1;
        const auto [son, hata] = std::from_chars(kod.data(), kod.data() + kod.size(), deger);
        if (hata != std::errc() || son != kod.data() + kod.size() ||
            (deger != 0 && (deger < 200 || deger > 599))) {
            Hata(AYanit, 400, "kod 0 ya da 200 ile 599 arasinda bir sayi olmali");
            return;
        }
        for (THost h : *hostlar) {
            FHostlar.DurumKoduAyarla(h, deger);
            std::fprintf(stderr, "KONTROL %s durum kodu=%d\n", HostEtiketi(h).c_str(), deger);
        }
    } else if (yol == "/yavas") {
        const std::string ms = AIstek.get_param_value("ms");
        std::int64_t deger = -1;
        const auto [son, hata] = std::from_chars(ms.data(), ms.data() + ms.size(), deger);
        if (hata != std::errc() || son != ms.data() + ms.size() || deger < 0 ||
            deger > THostDurumu::kEnUzunGecikmeMs) {
            Hata(AYanit, 400,
                 "ms 0 ile " + std::to_string(THostDurumu::kEnUzunGecikmeMs) + " arasinda bir sayi olmali");
            return;
        }
        for (THost h : *hostlar) {
            FHostlar.GecikmeAyarla(h, deger);
            std::fprintf(stderr, "KONTROL %s gecikme=%lld ms\n", HostEtiketi(h).c_str(),
                         static_cast<long long>(deger));
        }
    } else {
        const bool durdur = yol == "/durdur";
        for (THost h : *hostlar) {
            FHostlar.Durdur(h, durdur);
            std::fprintf(stderr, "KONTROL %s %s\n", HostEtiketi(h).c_str(),
                         durdur ? "durduruldu" : "baslatildi");
        }
    }
    std::fflush(stderr);
    Json(AYanit, 200, ojson{{"ok", true}, {"hostlar", HostlarJson()}});
}

} // namespace nuvra::devserver
