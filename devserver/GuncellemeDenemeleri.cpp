/*
 * Registers update manifests, and the downloads they point to, under one path prefix, so that an
 * updater can be tried against good, odd and broken answers. Many of the manifests start from one
 * correct description of the new program and change a single detail. The manifests are built at
 * request time with the host name asked for at that moment, while the program they describe is
 * picked at registration. A program supplied from outside must therefore be set before the routes
 * are registered; without one, a small built-in shell script is used.
 */
#include "GuncellemeDenemeleri.h"

#include "GuncellemeImzasi.h"

#include <nlohmann/json.hpp>
#include <openssl/sha.h>

#include <chrono>
#include <thread>

namespace nuvra::devserver {

namespace {

using ojson = nlohmann::ordered_json;

constexpr const char* kDenemeKoku = "/x/xkavrel_kavrelltd/web/indir/deneme/";
constexpr const char* kYeniSurum = "99.0.0";
constexpr std::size_t kYavasParca = 16 * 1024;
constexpr int kYavasParcaSayisi = 16;
// Waited before each piece: 16 pieces of 16 KiB make 262144 bytes, so the slow download takes at
// least 800 ms.
constexpr auto kYavasAra = std::chrono::milliseconds(50);
constexpr std::size_t kBuyukBildirilen = 1000;
// The shift is done in std::size_t because 2 << 30 does not fit a 32-bit int. The result is
// 2147483648 bytes, against the 1000 announced.
constexpr std::size_t kBuyukGovde = std::size_t{2} << 30;

std::string Ozet(const std::string& AVeri) {
    unsigned char ozet[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(AVeri.data()), AVeri.size(), ozet);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string s;
    // The high half of each byte goes first, so 0xAF becomes "af" and the whole digest 64
    // lower-case digits.
    for (unsigned char b : ozet) {
        s += kHex[b >> 4];
        s += kHex[b & 15];
    }
    return s;
}

// Size, digest and signature are all computed from AGovde, so they agree with each other. They
// match the download only if the route named by ADosya serves the same bytes.
ojson Surum(const std::string& AHost, const std::string& ASurum, const std::string& ADosya,
            const std::string& AGovde) {
    return ojson{{"version", ASurum},
                 {"download_url", "https://" + AHost + kDenemeKoku + "dosya/" + ADosya},
                 {"size", AGovde.size()},
                 {"sha256", Ozet(AGovde)},
                 {"signature", GuncellemeImzala(AGovde)},
                 {"release_notes", "Yerel ekosistem deneme surumu " + ASurum},
                 {"release_date", "2026-12-01T10:00:00Z"}};
}

std::string& VerilenProgram() {
    static std::string program;
    return program;
}

} // namespace

// Call before GuncellemeDenemeleriniKur and before the first YavasIndirmeGovdesi. A later call
// would change what the download route serves, but not the program already picked for the
// manifests or the slow body already built.
void YeniSurumProgramiAyarla(std::string AProgram) {
    VerilenProgram() = std::move(AProgram);
}

// Returns an empty string when no program was given; the built-in script is not substituted here.
const std::string& VerilenYeniSurumProgrami() {
    return VerilenProgram();
}

const std::string& YeniSurumProgrami() {
    if (!VerilenProgram().empty())
        return VerilenProgram();
    // When run, the script writes the version into a text file in its own directory, which shows
    // that the new program really started. The version lands between single quotes in the shell
    // text, so it must not contain one.
    static const std::string program =
        std::string("#!/bin/sh\n"
                    "# Nuvra yerel ekosistem: guncelleme denemesinin yeni surumu.\n"
                    "printf 'yeni surum calisti: %s\\n' '") +
        kYeniSurum + "' > \"$(dirname -- \"$0\")/nuvram_yeni_surum_calisti.txt\"\n";
    return program;
}

const std::string& YavasIndirmeGovdesi() {
    static const std::string govde = [] {
        std::string s = YeniSurumProgrami();
        // Pads the program with '#' to exactly 262144 bytes; a longer one is cut to that length.
        // The built-in script ends in a newline, so its padding is one shell comment and it still
        // runs.
        s.resize(kYavasParca * kYavasParcaSayisi, '#');
        return s;
    }();
    return govde;
}

void GuncellemeDenemeleriniKur(const std::function<void(const std::string&, TGuncellemeYolu)>& AKaydet,
                               std::function<std::string()> AAnaHost, const std::string& ASurum) {
    using R = const httplib::Request&;
    using Y = httplib::Response&;
    // The outer lambda borrows its surroundings and is used only during registration. The stored
    // handler outlives this call, so it holds its own copies of AAnaHost and AYap.
    const auto manifest = [&](const std::string& ADurum, std::function<ojson(const std::string&)> AYap) {
        AKaydet(std::string(kDenemeKoku) + ADurum + "/update_manifest.json", [AAnaHost, AYap](R, Y AYanit) {
            AYanit.status = 200;
            AYanit.set_content(AYap(AAnaHost()).dump(), "application/json; charset=utf-8");
        });
    };
    // Refers to a static string, so the handlers that capture it by reference stay valid after
    // this function returns.
    const std::string& program = YeniSurumProgrami();
    const auto yeni = [&program](const std::string& AHost) {
        return Surum(AHost, kYeniSurum, "NuvraM_yeni", program);
    };

    manifest("guncel", [ASurum, &program](const std::string& AHost) {
        return ojson{{"linux", Surum(AHost, ASurum, "NuvraM_yeni", program)}};
    });
    manifest("yeni", [yeni](const std::string& AHost) { return ojson{{"linux", yeni(AHost)}}; });
    manifest("zorunlu", [yeni](const std::string& AHost) {
        ojson m = yeni(AHost);
        m["is_forced_update"] = true;
        return ojson{{"linux", m}};
    });
    // The two flags disagree on purpose: the outer one says false, the nested one true, so the
    // answer shows which one the updater heeds.
    manifest("kritik", [yeni](const std::string& AHost) {
        ojson m = yeni(AHost);
        m["is_critical"] = false;
        m["update_info"] = ojson{{"is_critical", true}};
        return ojson{{"linux", m}};
    });
    // The top level carries ASurum and only the "windows" member offers 99.0.0. There is no
    // "linux" member, so a client that takes the wrong platform's entry sees an update.
    manifest("windows_uyesi", [yeni, ASurum, &program](const std::string& AHost) {
        ojson m = Surum(AHost, ASurum, "NuvraM_yeni", program);
        m["windows"] = yeni(AHost);
        return m;
    });
    // The fields stand at the top level, with no platform member around them.
    manifest("ust_duzey", [yeni](const std::string& AHost) { return yeni(AHost); });
    // Only the size is off, by one byte; digest and signature still fit the served file.
    manifest("yanlis_boyut", [yeni, &program](const std::string& AHost) {
        ojson m = yeni(AHost);
        m["size"] = program.size() + 1;
        return ojson{{"linux", m}};
    });
    manifest("yanlis_sha", [yeni](const std::string& AHost) {
        ojson m = yeni(AHost);
        m["sha256"] = Ozet("baska bir dosya");
        return ojson{{"linux", m}};
    });
    manifest("imzasiz", [yeni](const std::string& AHost) {
        ojson m = yeni(AHost);
        m.erase("signature");
        return ojson{{"linux", m}};
    });
    // A well-formed signature, but over other bytes, so it fails only when checked against the
    // downloaded file.
    manifest("yanlis_imza", [yeni](const std::string& AHost) {
        ojson m = yeni(AHost);
        m["signature"] = GuncellemeImzala("baska bir dosya");
        return ojson{{"linux", m}};
    });
    manifest("sha_yok", [yeni](const std::string& AHost) {
        ojson m = yeni(AHost);
        m.erase("sha256");
        return ojson{{"linux", m}};
    });
    // Digest and signature stay those of the normal program; only the address and the announced
    // size change.
    manifest("buyuk", [yeni](const std::string& AHost) {
        ojson m = yeni(AHost);
        m["download_url"] = "https://" + AHost + kDenemeKoku + "dosya/buyuk";
        m["size"] = kBuyukBildirilen;
        return ojson{{"linux", m}};
    });
    manifest("http_url", [yeni](const std::string& AHost) {
        ojson m = yeni(AHost);
        m["download_url"] = "http://" + AHost + kDenemeKoku + "dosya/NuvraM_yeni";
        return ojson{{"linux", m}};
    });
    // The manifest's own address is https; the drop to plain http comes only with the redirect, so
    // checking the manifest alone does not reveal it.
    manifest("http_yonlendirme", [yeni](const std::string& AHost) {
        ojson m = yeni(AHost);
        m["download_url"] = "https://" + AHost + kDenemeKoku + "dosya/http_yonlendir";
        return ojson{{"linux", m}};
    });
    // Described from the padded body rather than the plain program, so size, digest and signature
    // hold once the slow download completes.
    manifest("yavas", [](const std::string& AHost) {
        return ojson{{"linux", Surum(AHost, kYeniSurum, "yavas", YavasIndirmeGovdesi())}};
    });
    AKaydet(std::string(kDenemeKoku) + "503/update_manifest.json", [](R, Y AYanit) {
        AYanit.status = 503;
        AYanit.set_content("bakimda", "text/plain; charset=utf-8");
    });
    AKaydet(std::string(kDenemeKoku) + "bozuk/update_manifest.json", [](R, Y AYanit) {
        AYanit.status = 200;
        // Status 200 with a body that does not parse: the second key has no quotes and the object
        // is never closed.
        AYanit.set_content("{\"version\": \"99.0.0\", bozuk", "application/json; charset=utf-8");
    });

    AKaydet(std::string(kDenemeKoku) + "dosya/NuvraM_yeni", [](R, Y AYanit) {
        AYanit.status = 200;
        AYanit.set_content(YeniSurumProgrami(), "application/octet-stream");
    });
    // 2 GiB without a length, far past what its manifest announces.
    AKaydet(std::string(kDenemeKoku) + "dosya/buyuk", [](R, Y AYanit) {
        AYanit.status = 200;
        AYanit.set_chunked_content_provider("application/octet-stream",
                                            [](std::size_t AKonum, httplib::DataSink& AHedef) {
                                                // One 16 KiB buffer is shared by all requests and
                                                // sent 131072 times, so the 2 GiB are never held in
                                                // memory.
                                                static const std::string parca(kYavasParca, 'x');
                                                if (AKonum >= kBuyukGovde) {
                                                    // A chunked answer has no length to stop at, so
                                                    // done() has to end it.
                                                    AHedef.done();
                                                    return true;
                                                }
                                                return AHedef.write(parca.data(), parca.size());
                                            });
    });
    AKaydet(std::string(kDenemeKoku) + "dosya/http_yonlendir", [AAnaHost](R, Y AYanit) {
        AYanit.set_redirect("http://" + AAnaHost() + kDenemeKoku + "dosya/NuvraM_yeni", 302);
    });
    AKaydet(std::string(kDenemeKoku) + "dosya/yavas", [](R, Y AYanit) {
        const std::string& govde = YavasIndirmeGovdesi();
        AYanit.status = 200;
        AYanit.set_content_provider(govde.size(), "application/octet-stream",
                                    [&govde](std::size_t AKonum, std::size_t, httplib::DataSink& AHedef) {
                                        std::this_thread::sleep_for(kYavasAra);
                                        // The server calls this again with a growing offset until
                                        // the declared length is sent; the minimum keeps the last
                                        // piece from reading past the end.
                                        const std::size_t n = std::min(kYavasParca, govde.size() - AKonum);
                                        return AHedef.write(govde.data() + AKonum, n);
                                    });
    });
}

} // namespace nuvra::devserver
