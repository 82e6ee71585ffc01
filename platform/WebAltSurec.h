#pragma once
// The web engine's own entry for the processes Chromium starts (render, GPU, utility, zygote). Both
// programs run it: nuvra_cef_alt always, the main program when Chromium starts it for its sub-processes.
//
// Built into each program that calls it (the sub-process program links nothing else of the main program).

namespace nuvra::platform {

// Runs the sub-process Chromium asked for on the command line until it ends; returns its exit code. Call at
// the very start of main, before any other Qt object exists; the process then ends with the result.
int WebMotoruAltSureciniCalistir(int argc, char** argv);

} // namespace nuvra::platform
