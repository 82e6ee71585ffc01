/*
 * Keeps one counter per host, path and method in an ordered map. Callers on several threads share
 * it under one lock, which the JSON report also holds while it walks the map.
 */
#include "IstekSayaci.h"

namespace nuvra::devserver {

void TIstekSayaci::Say(THost AHost, const std::string& AYontem, const std::string& AYol) {
    std::lock_guard kilit(FKilit);
    std::tuple<THost, std::string, std::string> anahtar{AHost, AYol, AYontem};
    // Only a new triple is renamed, so known paths keep counting exactly when the table is full.
    // The renamed key can itself be new and then adds one entry per host and method.
    if (FSayilar.size() >= kEnCokAnahtar && FSayilar.find(anahtar) == FSayilar.end())
        std::get<1>(anahtar) = kTasanYol;
    ++FSayilar[anahtar];
}

std::int64_t TIstekSayaci::Sayi(THost AHost, const std::string& AYontem, const std::string& AYol) const {
    std::lock_guard kilit(FKilit);
    const auto b = FSayilar.find({AHost, AYol, AYontem});
    return b == FSayilar.end() ? 0 : b->second;
}

nlohmann::ordered_json TIstekSayaci::Json() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    std::lock_guard kilit(FKilit);
    auto ekle = [&](THost AHost) {
        for (const auto& [anahtar, sayi] : FSayilar)
            if (std::get<0>(anahtar) == AHost)
                j[HostEtiketi(AHost)][std::get<1>(anahtar)][std::get<2>(anahtar)] = sayi;
    };
    for (THost host : kEkosistemHostlari)
        ekle(host);
    for (THost host : kYabanciHostlar)
        ekle(host);
    return j;
}

void TIstekSayaci::Sifirla() {
    std::lock_guard kilit(FKilit);
    FSayilar.clear();
}

} // namespace nuvra::devserver
