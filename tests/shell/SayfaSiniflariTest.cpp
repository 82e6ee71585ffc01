#include "shell/SayfaSiniflari.h"

#include "app/YerlesikAyarlar.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace nuvra {
namespace {

// An identity page is one of the ecosystem's: its identity host, a "kim." host of it, or an authorization
// flow on one of its hosts; a look-alike never is.
TEST(SayfaSiniflari, IdentityPagesAreTheEcosystemsOnly) {
    TYerlesikAyarlar a = TYerlesikAyarlar::Varsayilan(u"m.nuvra.localhost:8443"_s);
    a.KimlikSunucusu = u"giris.kurum.example"_s;
    const TEkosistemTanimi t = TEkosistemTanimi::Ayarlardan(a);
    struct {
        QString Url;
        bool Kimlik;
    } const durumlar[] = {
        {u"https://kim.nuvra.localhost:8443/x/x2kimlik/web/panel/nuvra_anasayfa.html"_s, true},
        {u"https://KIM.nuvra.localhost:8443/"_s, true},
        {u"https://giris.kurum.example/"_s, true},
        {u"https://t.nuvra.localhost:8443/oauth/authorize?x=1"_s, true},
        {u"https://s.nuvra.localhost:8443/discover/x"_s, true},
        {u"https://t.nuvra.localhost:8443/panel/chat.html"_s, false},
        {u"https://giris.kurum.example:8443/"_s, false},
        {u"https://kim.example.org/"_s, false},
        {u"https://kim.nuvra.localhost.evil.test/"_s, false},
        {u"https://evil.test/oauth/authorize"_s, false},
        {u"https://evil.test/?r=//kim.nuvra.localhost:8443/"_s, false},
        {u"https://kim.nuvra.localhost:8443@evil.test/"_s, false},
        {u"data:text/html,//kim.nuvra.localhost"_s, false},
    };
    for (const auto& d : durumlar)
        EXPECT_EQ(KimlikUrlMi(d.Url, t, a.KimlikSunucusu), d.Kimlik) << d.Url.toStdString();
}

} // namespace
} // namespace nuvra
