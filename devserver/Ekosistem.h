#pragma once
// The hosts of the local ecosystem and what each answers. One object serves every host of the domain:
// requests are told apart by their Host header (port stripped), then by method and path; whatever no
// route answers is looked up among the stand-in pages of that host.
//
// Before any of that, every request passes the host switches: a stopped host drops the connection, a slow
// one waits; each request of an ecosystem host is counted; the control host goes to TKontrol (Kontrol.h).
//
// Thread rules: the server calls Isle on its worker threads, several at once; the token and settings
// tables are guarded by one lock, the host switches and counters by their own. PortAyarla and
// YabanciCaPortuAyarla run once, before the servers serve.

#include "Host.h"
#include "HostDurumu.h"
#include "Httplib.h"
#include "IstekSayaci.h"
#include "Kontrol.h"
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

class TEkosistem {
public:
    // AJwtAnahtari: the secret that signs and verifies the identity tokens.
    TEkosistem(TSecenekler ASecenekler, std::filesystem::path AWebapps, std::string AJwtAnahtari);

    // The port the server listens on; it becomes part of every host written into answers.
    void PortAyarla(int APort);
    // The port of the listener whose certificate comes from a CA nobody trusts (0: none); for /durum.
    void YabanciCaPortuAyarla(int APort);
    // Registers the host switches, the catch-all handlers, the exception handler and the request log on
    // ASunucu (the same on every listener).
    void Kur(httplib::Server& ASunucu);
    // Ends the waits of slow hosts, so the servers can stop at once.
    void Kapat();

    // "nuvra.localhost:8443" (no port for 443): the domain as the pages' hosts carry it.
    std::string Kok() const;

private:
    using TIsleyici = std::function<void(const httplib::Request&, httplib::Response&)>;

    void YollariKur();
    void Yol(THost AHost, const std::string& AYontem, const std::string& AYol, TIsleyici AIsleyici);
    httplib::Server::HandlerResponse OnIsle(const httplib::Request& AIstek, httplib::Response& AYanit);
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
    int FYabanciCaPort = 0;
    THostDurumu FHostDurumu;
    TIstekSayaci FSayac;
    TKontrol FKontrol;
    // Key: host, method, path.
    std::map<std::tuple<THost, std::string, std::string>, TIsleyici> FYollar;

    mutable std::mutex FKilit;
    std::map<std::string, std::string> FYenilemeJetonlari;  // refresh token -> user
    std::map<std::string, std::string> FMatrixJetonlari;    // Matrix access token -> Matrix user id
    std::map<std::string, nlohmann::ordered_json> FAyarlar; // Matrix user id -> {key: value}
};

} // namespace nuvra::devserver
