#pragma once
// The command line of nuvra_devserver.

#include "base/Surum.h"

#include <cstdint>
#include <string>
#include <vector>

namespace nuvra::devserver {

struct TSecenekler {
    std::string Alan = "nuvra.localhost";  // the domain; its m., t., s. and kim. hosts are served
    int Port = 8443;                       // 0: an ephemeral port
    int YabanciCaPort = 0;                 // the unknown-CA listener: 0 an ephemeral port, -1 none
    std::string Durum = "ekosistem_durum"; // state folder: CA, keys, token secret
    std::string Webapps;                   // the stand-in pages; the source tree's webapps/ by default
    std::string Kullanici = "demo";        // the one account of the sign-in stand-in
    std::string Sifre = "demo";
    std::int64_t Omur = 3600;              // access-token lifetime in seconds
    std::string Surum = NUVRA_SURUM_METNI; // version announced by the update manifest
    std::string Marka;                     // organisation brand of the home server; empty for none
    std::string GuncellemeProgrami;        // the new version's program file the manifests offer; empty: none
    bool ZorunluGuncelleme = false;        // the main manifest's update is a forced one
    bool Yardim = false;
};

// Reads "--name value" and "--name=value" options (AArgumanlar without the program name). False with
// AHata on an unknown option, a missing value or a value out of range.
bool SecenekleriOku(const std::vector<std::string>& AArgumanlar, TSecenekler& ASecenekler,
                    std::string& AHata);

// The text of --yardim.
std::string KullanimMetni();

} // namespace nuvra::devserver
