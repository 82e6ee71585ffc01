#pragma once
// The local ecosystem's update signing key: an Ed25519 key made on the first start in the state folder
// ("guncelleme_imza.pem", owner-only) and read back afterwards; its public half, base64 of the raw 32
// bytes, is written beside it as "guncelleme_imza_anahtari" for the program's setting of that name.

#include <filesystem>
#include <string>

namespace nuvra::devserver {

// Loads or makes the key; throws std::runtime_error when it can do neither. Call once, before serving.
void GuncellemeImzasiHazirla(const std::filesystem::path& ADurumKlasoru);

// Base64 Ed25519 signature of AVeri; empty before GuncellemeImzasiHazirla. Any thread.
std::string GuncellemeImzala(const std::string& AVeri);

// Base64 of the public key; empty before GuncellemeImzasiHazirla.
const std::string& GuncellemeAcikAnahtari();

} // namespace nuvra::devserver
