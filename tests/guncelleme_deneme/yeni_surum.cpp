// A stand-in for a newer build, for the update tests: a real program of this machine.
// - "--surum" prints the version: the first line of "surum_yaz" beside the program when there is one (a
//   build reporting another version), else NUVRA_DENEME_SURUMU.
// - Otherwise it ends at once with code 3 when "hemen_cik" lies beside it (a build that cannot start);
//   else it writes "nuvram_yeni_surum_calisti.txt" beside itself, reports its start to the installer script
//   through the marker NUVRA_GUNCELLEME_ISARETI names, as the real program does once its window shows, and
//   ends.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

std::string Klasor(const char* AProgram) {
    std::string s = AProgram;
    const std::size_t bolu = s.rfind('/');
    return bolu == std::string::npos ? std::string(".") : s.substr(0, bolu);
}

bool Var(const std::string& AYol) {
    return ::access(AYol.c_str(), F_OK) == 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string klasor = Klasor(argv[0]);
    std::string surum = NUVRA_DENEME_SURUMU;
    if (std::ifstream f(klasor + "/surum_yaz"); f)
        std::getline(f, surum);
    if (argc == 2 && std::strcmp(argv[1], "--surum") == 0) {
        std::printf("%s\n", surum.c_str());
        return 0;
    }
    if (Var(klasor + "/hemen_cik"))
        return 3;
    std::ofstream(klasor + "/nuvram_yeni_surum_calisti.txt") << "yeni surum calisti: " << surum << "\n";
    if (const char* isaret = std::getenv("NUVRA_GUNCELLEME_ISARETI"))
        std::ofstream(isaret) << surum;
    return 0;
}
