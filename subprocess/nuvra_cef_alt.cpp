// nuvra_cef_alt: the program Chromium starts for its sub-processes (zygote, render, GPU, utility) when the
// runtime folder holds it. It keeps a small diagnostic log and otherwise is the web engine's own
// sub-process.
//
// What the log can show: Qt WebEngine gives a sub-process no notification of browsers created or destroyed
// in it, no per-browser extra information and no JavaScript context events, so the lines about browsers,
// contexts and shim evaluation have no source here (the shim reaches pages as a user script of the Chromium
// adapter instead). What it sees is its own start with its process type, and, in a zygote, every process
// the zygote forks, which is how render processes come into being on this platform. With Chromium's
// sandbox on, the zygote's children cannot open files (their lines are lost, like any failed write) and
// the zygote knows only the process ids of the sandbox's namespace; no file handle is kept open for them,
// so a sandboxed render process never holds a writable file.

#include "platform/WebAltSurec.h"
#include "subprocess/nuvra_cef_alt_tani.h"

#include <cstdio>
#include <pthread.h>
#include <string>
#include <unistd.h>

namespace {

void ZygoteCocugu() {
    nuvra::altsurec::TaniYaz("nuvra_cef_alt zygote cocugu basladi ust=" + std::to_string(::getppid()));
}

} // namespace

int main(int argc, char** argv) {
    using namespace nuvra::altsurec;
    const std::string tur = SurecTuru(argc, argv);
    if (tur.empty()) {
        std::fprintf(stderr,
                     "nuvra_cef_alt: Chromium'un alt sureci olarak calisir, tek basina calistirilmaz\n");
        return 2;
    }
    YerelSaatiHazirla();
    TaniYaz("nuvra_cef_alt basladi tur=" + tur);
    // Render processes are forked from the zygote without a new program start; the fork handler is the one
    // place where they pass through code of ours.
    if (tur == "zygote")
        ::pthread_atfork(nullptr, nullptr, ZygoteCocugu);
    return nuvra::platform::WebMotoruAltSureciniCalistir(argc, argv);
}
