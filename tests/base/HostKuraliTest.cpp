/*
 * Checks GecerliHost against a table of texts that must be accepted as a host with an optional
 * port, or refused.
 */
#include "base/HostKurali.h"

#include <gtest/gtest.h>

namespace nuvra {
namespace {

struct THostDurumu {
    const char* Host;
    bool Gecerli;
};

// Anything that could carry a scheme, a user part, a path or a second host is refused.
TEST(HostKurali, YalnizHostVeIstegePortKabulEdilir) {
    // A label may hold a hyphen inside but not at either end, and may not be empty, which rules
    // out a leading, trailing or double dot. 65535 is the last port accepted, and a colon needs
    // digits after it.
    const THostDurumu durumlar[] = {
        {"m.nuvra.localhost", true},
        {"m.nuvra.localhost:8443", true},
        {"localhost", true},
        {"a-b.c1.d", true},
        {"m.nuvra.localhost:65535", true},
        {"m.nuvra.localhost:65536", false},
        {"m.nuvra.localhost:123456", false},
        {"m.nuvra.localhost:", false},
        {"", false},
        {"-m.nuvra", false},
        {"m-.nuvra", false},
        {"m..nuvra", false},
        {".m.nuvra", false},
        {"m.nuvra.", false},
        {"m.a@b", false},
        {"m.a\\b", false},
        {"m.a b", false},
        {"m.a/yol", false},
        {"https://m.a", false},
        {"m.a:80:81", false},
        {"m.\xc3\xa7.test", false},
    };
    for (const THostDurumu& d : durumlar)
        EXPECT_EQ(GecerliHost(QString::fromUtf8(d.Host)), d.Gecerli) << d.Host;
}

} // namespace
} // namespace nuvra
