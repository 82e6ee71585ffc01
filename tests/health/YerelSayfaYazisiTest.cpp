// The program's own pages in a real page: every element, buttons included, is drawn with the one font
// stack (a button that kept the engine's control font came out in a serif face).

#include "bridge/YerelSayfaYazisi.h"

#include "base/JsKacis.h"
#include "bridge/SayfaBetikleri.h"
#include "health/GezinmeTutanSayfa.h"
#include "health/OfflineSayfasi.h"
#include "health/RenderKurtarmaSayfasi.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace nuvra::test {
namespace {

TEST(YerelSayfaYazisi, EveryElementOfTheOwnPagesUsesTheOneStack) {
    const struct {
        const char* Ad;
        QString Html;
        int EnAzDugme;
    } sayfalar[] = {
        {"offline", OfflineSayfasiHtml(OfflineMetni(false, 1), u"nuvram"_s, u"https://t.nuvra.localhost"_s),
         1},
        {"guvenlik", OfflineSayfasiHtml(OfflineMetni(true, 0), u"nuvra"_s, u"https://kim.nuvra.localhost"_s),
         1},
        {"kurtarma", RenderKurtarmaSayfasi(u"https://t.nuvra.localhost/panel/chat.html"_s, false), 1},
        {"kurtarma-dongu", RenderKurtarmaSayfasi(u"https://t.nuvra.localhost/panel/chat.html"_s, true), 1},
        {"splash", SplashSayfasi(1), 0},
    };
    TGezinmeTutanGorunum g;
    // The computed value as the engine writes it back (", " between the names).
    ASSERT_TRUE(g.Yukle(u"<html><style>html{font-family:"_s + kYerelSayfaYaziAilesi + u"}</style></html>"_s));
    const QString yigin = g.Calistir(u"getComputedStyle(document.documentElement).fontFamily"_s);
    ASSERT_TRUE(yigin.contains(u"\"DejaVu Sans\""_s)) << yigin.toStdString();
    for (const auto& s : sayfalar) {
        ASSERT_TRUE(g.Yukle(s.Html)) << s.Ad;
        // The fonts of all elements apart from the stack, and how many buttons there are.
        const QString sonuc =
            g.Calistir(u"(function(){var y="_s + JsMetinLiterali(yigin) +
                       u";var f=[];var e=document.querySelectorAll('*');for(var i=0;i<e.length;i++){"
                       u"var a=getComputedStyle(e[i]).fontFamily;if(a!==y)f.push(e[i].tagName+':'+a);}"
                       u"return document.querySelectorAll('button').length+'|'+f.join(',');})()"_s);
        const QStringList p = sonuc.split(u'|');
        ASSERT_EQ(p.size(), 2) << s.Ad << ": " << sonuc.toStdString();
        EXPECT_GE(p[0].toInt(), s.EnAzDugme) << s.Ad;
        EXPECT_EQ(p[1].toStdString(), "") << s.Ad;
    }
}

} // namespace
} // namespace nuvra::test
