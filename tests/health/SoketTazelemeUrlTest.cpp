// The probe URL of the socket-staleness check.

#include "health/SoketTazeleme.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace nuvra {
namespace {

TEST(SoketTazelemeUrl, BareHostsGoOverHttpsAndAGivenSchemeStays) {
    const struct {
        QString Sunucu;
        QString Url;
    } durumlar[] = {
        {u"m.ornek.localhost"_s, u"https://m.ornek.localhost/_matrix/client/versions"_s},
        {u"  m.ornek.localhost:8448/ "_s, u"https://m.ornek.localhost:8448/_matrix/client/versions"_s},
        {u"https://m.ornek.localhost"_s, u"https://m.ornek.localhost/_matrix/client/versions"_s},
        {u"HTTP://m.ornek.localhost:8008/"_s, u"HTTP://m.ornek.localhost:8008/_matrix/client/versions"_s},
        {QString(), u"https://m.varsayilan.localhost/_matrix/client/versions"_s},
        {u"   "_s, u"https://m.varsayilan.localhost/_matrix/client/versions"_s},
    };
    for (const auto& d : durumlar)
        EXPECT_EQ(SoketTazeleYoklamaUrl(d.Sunucu, u"m.varsayilan.localhost"_s), d.Url)
            << d.Sunucu.toStdString();
}

} // namespace
} // namespace nuvra
