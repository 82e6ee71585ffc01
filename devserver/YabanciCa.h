#pragma once
// The certificate of the unknown-CA listener: the ecosystem's host names, signed by a CA made for this run
// and kept only in memory, so no client can have trusted it. A page there is one of the ecosystem's own
// hosts by name (the program keeps it inside, on any port) whose certificate fails verification: what a
// broken or intercepted certificate of the real servers would look like.

#include "SertifikaYapimi.h"

#include <string>
#include <vector>

namespace nuvra::devserver {

struct TYabanciSertifika {
    sertifika::SertifikaPtr Sertifika;
    sertifika::AnahtarPtr Anahtar;
};

// Throws std::runtime_error when OpenSSL fails.
TYabanciSertifika YabanciSertifikaYap(const std::vector<std::string>& AAdlar);

} // namespace nuvra::devserver
