#pragma once
// The hosts of the local ecosystem and what each answers. One object serves every host of the domain:
// requests are told apart by their Host header (port stripped), then by method and path; whatever no
// route answers is looked up among the stand-in pages of that host.
//
// Thread rules: the server calls Isle on its worker threads, several at once; the token and settings
// tables are guarded by one lock. PortAyarla runs once, before the server serves.

#include "Httplib.h"
#include "Secenekler.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>

namespace nuvra::devserver {

// Which host of the domain a request is for.
enum class THost { hAna, hM, hT, hS, hKim, hBilinmeyen };

// AHostBasligi: the Host header ("kim.nuvra.localhost:8443"); letter case and a port do not matter.
THost HostCoz(const std::string& AHostBasligi, const std::string& AAlan);

class TEkosistem {
public:
    // AJwtAnahtari: the secret that signs and verifies the identity tokens.
    TEkosistem(TSecenekler ASecenekler, std::filesystem::path AWebapps, std::string AJwtAnahtari);

    // The port the server listens on; it becomes part of every host written into answers.
    void PortAyarla(int APort);
    // Registers the catch-all handlers, the exception handler and the request log on ASunucu.
    void Kur(httplib::Server& ASunucu);

    // "nuvra.localhost:8443" (no port for 443): the domain as the pages' hosts carry it.
    std::string Kok() const;

private:
    using TIsleyici = std::function<void(const httplib::Request&, httplib::Response&)>;

    void YollariKur();
    void Yol(THost AHost, const std::string& AYontem, const std::string& AYol, TIsleyici AIsleyici);
    void Isle(const httplib::Request& AIstek, httplib::Response& AYanit);
    bool CorsUygula(const httplib::Request& AIstek, httplib::Response& AYanit) const;

    // Identity stand-in.
    void Giris(const httplib::Request& AIstek, httplib::Response& AYanit);
    void Yenile(const std::string& AYenilemeJetonu, httplib::Response& AYanit);
    nlohmann::ordered_json JetonVer(const std::string& AKullanici, const std::string& AYenilemeJetonu);
    std::optional<nlohmann::json> PellanDogrula(const httplib::Request& AIstek) const;
    void SsoOturumu(const httplib::Request& AIstek, httplib::Response& AYanit);
    nlohmann::ordered_json KesifBelgesi() const;
    nlohmann::ordered_json OneCikanlar() const;

    // Home-server stand-in.
    void MatrixGiris(const httplib::Request& AIstek, httplib::Response& AYanit);
    std::optional<std::string> MatrixKullanicisi(const httplib::Request& AIstek) const;
    void AyarOku(const httplib::Request& AIstek, httplib::Response& AYanit);
    void AyarYaz(const httplib::Request& AIstek, httplib::Response& AYanit);
    void AyarCokluYaz(const httplib::Request& AIstek, httplib::Response& AYanit);

    // Main web site.
    nlohmann::ordered_json GuncellemeManifesti() const;

    std::string HostAdi(const char* AEtiket) const; // "kim." + Kok()

    TSecenekler FSecenekler;
    std::filesystem::path FWebapps;
    std::string FJwtAnahtari;
    int FPort = 0;
    // Key: host, method, path.
    std::map<std::tuple<THost, std::string, std::string>, TIsleyici> FYollar;

    mutable std::mutex FKilit;
    std::map<std::string, std::string> FYenilemeJetonlari;  // refresh token -> user
    std::map<std::string, std::string> FMatrixJetonlari;    // Matrix access token -> Matrix user id
    std::map<std::string, nlohmann::ordered_json> FAyarlar; // Matrix user id -> {key: value}
};

} // namespace nuvra::devserver
