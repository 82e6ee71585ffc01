/*
 * Flushes stdio by hand, because _exit skips the C library's own flushing.
 */
#include "platform/SurecSonu.h"

#include <cstdio>
#include <unistd.h>

namespace nuvra::platform {

void SurectenHemenCik(int AKod) {
    std::fflush(nullptr);
    ::_exit(AKod);
}

} // namespace nuvra::platform
