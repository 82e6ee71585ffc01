#pragma once
// The update cases of the local ecosystem: one manifest per case under
// /x/xkavrel_kavrelltd/web/indir/deneme/<case>/update_manifest.json on the main site, and the files they
// point at under .../deneme/dosya/. The new version is the program given with --guncelleme-programi (a
// real build reporting 99.0.0), else a shell script that writes "nuvram_yeni_surum_calisti.txt" beside
// itself (which the program's checks refuse: it is no program of this machine). Every file is signed with
// the ecosystem's update key (GuncellemeImzasi.h).
//
// Cases: guncel (the announced version is the running one), yeni (newer, "linux" member, size and SHA-256),
// zorunlu, kritik (through update_info), windows_uyesi (only a "windows" member: the top level is read, and
// it is up to date), ust_duzey (newer, top level only), 503, bozuk (not JSON), yanlis_boyut, yanlis_sha,
// buyuk (announces 1000 bytes, sends 2 GiB), imzasiz (no signature), yanlis_imza (the signature of other
// bytes), sha_yok (no SHA-256), http_url (an http download), http_yonlendirme (an https download redirected
// to http), yavas (a 256 KiB download sent in 16 pieces over about 0.8 s).
//
// Thread rules: the handlers run on the server's worker threads; they share nothing that changes.

#include "Httplib.h"

#include <functional>
#include <string>

namespace nuvra::devserver {

using TGuncellemeYolu = std::function<void(const httplib::Request&, httplib::Response&)>;

// AKaydet registers a GET route of the main site; AAnaHost gives "nuvra.localhost:<port>" when asked;
// ASurum is the running program's version (the "guncel" case).
void GuncellemeDenemeleriniKur(const std::function<void(const std::string&, TGuncellemeYolu)>& AKaydet,
                               std::function<std::string()> AAnaHost, const std::string& ASurum);

// The new version's program (its bytes); before the routes are set up. Empty: the shell script.
void YeniSurumProgramiAyarla(std::string AProgram);
// The program given there; empty when none was.
const std::string& VerilenYeniSurumProgrami();
// The new version's program text and the slow download's body.
const std::string& YeniSurumProgrami();
const std::string& YavasIndirmeGovdesi();

} // namespace nuvra::devserver
