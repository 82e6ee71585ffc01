#include "app/ProgramGirisi.h"
#include "engines/u_nuvrax_web_motor.h"
#include "platform/WebAltSurec.h"

int main(int argc, char** argv) {
    // Chromium starts this program for its sub-processes when its runtime folder has no sub-process program.
    // Such a process is the engine's alone: no folder, log or window of the program's comes into being.
    if (nuvra::CefAltSureciMi(argc, argv))
        return nuvra::platform::WebMotoruAltSureciniCalistir(argc, argv);
    return nuvra::NuvraAna(argc, argv);
}
