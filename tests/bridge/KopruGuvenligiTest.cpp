#include "bridge/KopruGuvenligi.h"

#include "app/YerlesikAyarlar.h"
#include "base/Utf8.h"
#include "fixtures/SecimliMetin.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace nuvra {
namespace {

std::string Y(const std::optional<QString>& A) {
    return test::SecimliMetin(A);
}

// Commands come from documents of the ecosystem's hosts and from the program's own data: pages in that
// view; look-alikes, loopback and IP literals, other opaque documents and a data: page the program did not
// load are refused.
TEST(KopruGuvenligi, KomutKaynagiEkosistemVePrograminKendiSayfalari) {
    const TEkosistemTanimi tanim =
        TEkosistemTanimi::Ayarlardan(TYerlesikAyarlar::Varsayilan(u"m.nuvrabiz.com"_s));
    const QString kendi = u"data:text/html;charset=UTF-8,%3Chtml%3Ekendi"_s;
    const TKendiBelgesiSorusu kendiMi = [&](const QString& AUrl) { return AUrl == kendi; };
    struct {
        QString Kaynak;
        bool Kabul;
        const char* Koken;
    } const durumlar[] = {
        {u"https://t.nuvrabiz.com/panel/chat.html?token=abc#x"_s, true, "https://t.nuvrabiz.com"},
        {u"https://KIM.nuvrabiz.com:8443/x"_s, true, "https://kim.nuvrabiz.com:8443"},
        {u"https://m.nuvrabiz.com/"_s, true, "https://m.nuvrabiz.com"},
        {u"https://nuvrabiz.com/"_s, true, "https://nuvrabiz.com"},
        {kendi, true, "data:"},
        {u"data:text/html;charset=UTF-8,%3Chtml%3Ebaska"_s, false, "data: (programin sayfasi degil)"},
        {u"DATA:text/html,x"_s, false, "data: (programin sayfasi degil)"},
        {u"https://kim.example.org/x"_s, false, "https://kim.example.org"},
        {u"https://t.nuvrabiz.com.evil.test/"_s, false, "https://t.nuvrabiz.com.evil.test"},
        {u"http://s.localhost:8080"_s, false, "http://s.localhost:8080"},
        {u"http://127.0.0.1:5555/"_s, false, "http://127.0.0.1:5555"},
        {u"http://localhost/"_s, false, "http://localhost"},
        // The host as a browser reads it: user-info cannot pass a foreign page off as one of ours.
        {u"https://t.nuvrabiz.com@dis.localhost/x?token=abc"_s, false, "https://dis.localhost"},
        {u"https://dis.localhost\\@t.nuvrabiz.com/"_s, false, "https://dis.localhost"},
        {u"null"_s, false, "null"},
        {u""_s, false, "(bos)"},
        {u"about:blank"_s, false, "about:"},
        {u"blob:https://t.nuvrabiz.com/1"_s, false, "blob:"},
        {u"file:///etc/passwd"_s, false, "file:"},
        {u"qzbridge://x"_s, false, "qzbridge:"},
        {u"ht tp://x"_s, false, "(gecersiz)"},
    };
    for (const auto& d : durumlar) {
        const TKopruKaynagi k = KopruKaynagiDegerlendir(d.Kaynak, kendiMi, tanim);
        EXPECT_EQ(k.Kabul, d.Kabul) << Utf8(d.Kaynak);
        EXPECT_EQ(Utf8(k.Koken), d.Koken) << Utf8(d.Kaynak);
    }
    // Without a view to ask, no data: document is the program's.
    EXPECT_FALSE(KopruKaynagiDegerlendir(kendi).Kabul);
    // Secrets go to ecosystem documents only, never to the program's own data: pages.
    EXPECT_TRUE(GizliBilgiAlabilir(u"https://s.nuvrabiz.com/x"_s, tanim));
    EXPECT_FALSE(GizliBilgiAlabilir(kendi, tanim));
    EXPECT_FALSE(GizliBilgiAlabilir(u"https://s.nuvrabiz.com.evil.test/x"_s, tanim));
}

TEST(KopruGuvenligi, WebviewNavigateYalnizHttpVeSohbetKokeni) {
    const QString koken = u"https://t.nuvra.localhost:8443"_s;
    struct {
        QString Hedef;
        std::optional<QString> Sonuc;
    } const durumlar[] = {
        {u"https://s.nuvra.localhost/x?a=1"_s, u"https://s.nuvra.localhost/x?a=1"_s},
        {u"http://dis.localhost/a"_s, u"http://dis.localhost/a"_s},
        {u"/panel/chat.html?x=1"_s, u"https://t.nuvra.localhost:8443/panel/chat.html?x=1"_s},
        {u"?a=1"_s, u"https://t.nuvra.localhost:8443?a=1"_s},
        {u""_s, u"https://t.nuvra.localhost:8443"_s},
        {u"javascript://%0Aalert(1)"_s, std::nullopt},
        {u"file:///etc/passwd"_s, std::nullopt},
        {u"https://u:p@t.nuvra.localhost/"_s, std::nullopt},
        {u"https:///yol"_s, std::nullopt},
        {u"@dis.localhost/x"_s, std::nullopt},
        {u".dis.localhost/x"_s, std::nullopt},
        {u":9999/x"_s, std::nullopt},
        {u"data:text/html,x"_s, std::nullopt},
    };
    for (const auto& d : durumlar)
        EXPECT_EQ(Y(WebviewNavigateHedefi(d.Hedef, koken)), Y(d.Sonuc)) << Utf8(d.Hedef);
    // A bare path glued to an origin without a port must not grow its host either.
    EXPECT_EQ(Y(WebviewNavigateHedefi(u"evil.localhost/x"_s, u"https://t.nuvrabiz.com"_s)), Y(std::nullopt));
    EXPECT_EQ(Y(WebviewNavigateHedefi(u"/x"_s, u"https://t.nuvrabiz.com"_s)),
              Y(u"https://t.nuvrabiz.com/x"_s));
}

} // namespace
} // namespace nuvra
