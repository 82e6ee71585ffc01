#include "base/UrlLogFormu.h"

#include "base/Utf8.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace nuvra {
namespace {

TEST(UrlLogFormu, TabloDurumlari) {
    struct {
        const char* Ad;
        QString Url;
        const char* Beklenen; // UTF-8
    } const durumlar[] = {
        {"bos", u""_s, ""},
        {"yalniz bosluk", u"  \t"_s, ""},
        {"soru isareti yok", u"https://s.example.org/x/xnuvras/web/panel/"_s,
         "https://s.example.org/x/xnuvras/web/panel/"},
        {"sorguda token", u"https://t.example.org/panel/chat.html?embed=apk&token=GIZLI&user=%40u"_s,
         "https://t.example.org/panel/chat.html"},
        {"parca", u"https://kim.example.org/cb#access_token=GIZLI"_s, "https://kim.example.org/cb"},
        {"parca sorgudan once", u"https://h.example/p#a?token=GIZLI"_s, "https://h.example/p"},
        {"sorgu parcadan once", u"https://h.example/p?a#token=GIZLI"_s, "https://h.example/p"},
        {"kullanici bilgisi", u"https://kul:GIZLI@host.example:8443/x?y=1"_s, "https://host.example:8443/x"},
        {"parolada at isareti", u"https://kul:GIZ@LI@host.example/x"_s, "https://host.example/x"},
        {"yolsuz kullanici bilgisi", u"ftp://kul@host.example"_s, "ftp://host.example"},
        {"sorguda kullanici bilgisi", u"https://kul:GIZLI@host.example?x"_s, "https://host.example"},
        {"sema goreli", u"//kul:GIZLI@host.example/p"_s, "//host.example/p"},
        {"yoldaki at kalir", u"https://host.example/a@b"_s, "https://host.example/a@b"},
        {"sorgudaki at kesilir", u"https://host.example/p?mail=a@b"_s, "https://host.example/p"},
        {"qzbridge", u"qzbridge://%7B%22cmd%22%3A%22pellan_token_yaz%22%2C%22params%22%3A%22GIZLI%22%7D"_s,
         "qzbridge://\u2026"},
        {"qzbridge buyuk harf bosluklu", u"  QZBridge:%7B%22token%22%3A%22GIZLI%22%7D"_s,
         "qzbridge://\u2026"},
        {"data sayfasi",
         u"data:text/html;charset=UTF-8,%3Ca%20href%3D%22https%3A%2F%2Ft.x%2F%3Ftoken%3DGIZLI%22%3E"_s,
         "data:text/html;charset=UTF-8,\u2026"},
        {"virgulsuz data", u"DATA:GIZLI"_s, "DATA:\u2026"},
        {"kopru yolu", u"https://127.0.0.1/__qz/?p=%7B%22cmd%22%3A%22GIZLI%22%7D"_s,
         "https://127.0.0.1/__qz/"},
        {"kopru alani", u"https://qzbridge.invalid/?p=GIZLI"_s, "https://qzbridge.invalid/"},
        {"bosluk kirpilir", u" https://h.example/p?x=GIZLI \n"_s, "https://h.example/p"},
        {"satir sonu kacar", u"https://h.example/p\r\n[H:1.2.3] INFO - sahte"_s,
         "https://h.example/p%0D%0A[H:1.2.3] INFO - sahte"},
        {"about", u"about:blank"_s, "about:blank"},
        {"dosya", u"file:///home/kul/sayfa.html?x"_s, "file:///home/kul/sayfa.html"},
        {"ascii disi kalir", u"https://h.example/\u00e7ay?x"_s, "https://h.example/\u00e7ay"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        EXPECT_EQ(Utf8(UrlLogFormu(d.Url)), d.Beklenen);
    }
}

} // namespace
} // namespace nuvra
