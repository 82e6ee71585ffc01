// A library the diagnostics tests load after the start: it ends the process through its own import of exit.
#include <cstdlib>

extern "C" __attribute__((visibility("default"))) void tani_deneme_cik(int AKod) {
    std::exit(AKod);
}
