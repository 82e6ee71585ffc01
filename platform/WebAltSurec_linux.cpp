#include "platform/WebAltSurec.h"

#include <QCoreApplication>

#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

// The engine library exports its sub-process entry and, for sandboxed processes, the time-zone helpers
// that answer localtime() through the browser process (a sandboxed renderer cannot read the zone files).
namespace QtWebEngineCore {
int processMain(int argc, const char** argv);
}

namespace sandbox {
struct tm* localtime_override(const time_t* AZaman);
struct tm* localtime64_override(const time_t* AZaman);
struct tm* localtime_r_override(const time_t* AZaman, struct tm* ASonuc);
struct tm* localtime64_r_override(const time_t* AZaman, struct tm* ASonuc);
} // namespace sandbox

// The program exports these C library names so that, in a sandboxed process, every caller (the engine's
// own code included) gets the engine's answer; outside the sandbox the engine passes the call on to the C
// library. Chromium's own programs do the same.
extern "C" {
__attribute__((visibility("default"))) struct tm* nuvraLocaltime(const time_t* AZaman) __asm__("localtime");
__attribute__((visibility("default"))) struct tm*
nuvraLocaltime64(const time_t* AZaman) __asm__("localtime64");
__attribute__((visibility("default"))) struct tm* nuvraLocaltimeR(const time_t* AZaman,
                                                                  struct tm* ASonuc) __asm__("localtime_r");
__attribute__((visibility("default"))) struct tm*
nuvraLocaltime64R(const time_t* AZaman, struct tm* ASonuc) __asm__("localtime64_r");
}

struct tm* nuvraLocaltime(const time_t* AZaman) {
    return sandbox::localtime_override(AZaman);
}
struct tm* nuvraLocaltime64(const time_t* AZaman) {
    return sandbox::localtime64_override(AZaman);
}
struct tm* nuvraLocaltimeR(const time_t* AZaman, struct tm* ASonuc) {
    return sandbox::localtime_r_override(AZaman, ASonuc);
}
struct tm* nuvraLocaltime64R(const time_t* AZaman, struct tm* ASonuc) {
    return sandbox::localtime64_r_override(AZaman, ASonuc);
}

namespace nuvra::platform {

int WebMotoruAltSureciniCalistir(int argc, char** argv) {
    // Chromium rewrites argv in place to set the process title; the application object gets its own copy
    // so that its idea of the program file stays intact.
    std::vector<std::unique_ptr<char[]>> kopyalar;
    std::vector<char*> kopya;
    for (int i = 0; i < argc; ++i) {
        const std::size_t uzunluk = std::strlen(argv[i]) + 1;
        kopyalar.emplace_back(new char[uzunluk]);
        std::memcpy(kopyalar.back().get(), argv[i], uzunluk);
        kopya.push_back(kopyalar.back().get());
    }
    kopya.push_back(nullptr);
    int kopyaSayisi = argc;
    QCoreApplication uygulama(kopyaSayisi, kopya.data());
    return QtWebEngineCore::processMain(argc, const_cast<const char**>(argv));
}

} // namespace nuvra::platform
