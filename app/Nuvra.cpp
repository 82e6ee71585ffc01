#include "app/ProgramGirisi.h"
#include "base/Surum.h"
#include "engines/u_nuvrax_web_motor.h"
#include "platform/WebAltSurec.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    // "--surum" prints the version and ends before any window, profile, folder or log: the updater asks a
    // new copy this before it swaps it in.
    if (argc == 2 && std::strcmp(argv[1], "--surum") == 0) {
        std::printf("%s\n", nuvra::kProgramSurumu);
        return 0;
    }
    // Chromium starts this program for its sub-processes when its runtime folder has no sub-process program.
    // Such a process is the engine's alone: no folder, log or window of the program's comes into being.
    if (nuvra::CefAltSureciMi(argc, argv))
        return nuvra::platform::WebMotoruAltSureciniCalistir(argc, argv);
    return nuvra::NuvraAna(argc, argv);
}
