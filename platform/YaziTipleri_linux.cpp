#include "platform/YaziTipleri.h"
#include "platform/Zaman.h"

#include <fontconfig/fontconfig.h>

namespace nuvra::platform {

void YaziTipleriniOnceYukle() {
    // Fontconfig's set-up is thread-safe: a toolkit call that comes first or at the same time loads or takes
    // the same current configuration.
    Zaman().Isci([] { FcInit(); });
}

} // namespace nuvra::platform
