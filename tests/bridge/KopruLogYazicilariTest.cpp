// The bridge methods that write page text to the log pass it through the one masking rule.

#include "fixtures/KopruOrtami.h"

namespace nuvra::test {
namespace {

using namespace Qt::Literals::StringLiterals;

class KopruLogYazicilari : public KopruOrtami {};

// Eight sample secrets go through seven calls, since activityConfigYazTokenli takes two: one in
// its URL and one as a bare last argument with no name beside it.
TEST_F(KopruLogYazicilari, PageTextInEveryBridgeLogLineIsMasked) {
    FKopru.log(uR"(giris {"password":"gizli-1","kullanici":"demo"})"_s);
    FKopru.bildirim(u"yeni ileti ?access_token=gizli-2"_s);
    FKopru.paylas(u"Authorization: Bearer gizli-3"_s, QString());
    FKopru.apkIndirVeKur(u"https://kim.x.localhost/a.apk?id_token=gizli-4"_s);
    FKopru.activityConfigYazTokenli(u"https://b.localhost/?nuvra_at=gizli-5"_s, u"@a:x"_s, u"Ali"_s, u"dev"_s,
                                    u"m.x"_s, u"gizli-6"_s);
    FKopru.temaBildir(uR"({"tema":"koyu","sifre":"gizli-7"})"_s);
    FKopru.NuvraGoster(uR"({"oda":"!r","code":"gizli-8"})"_s);
    const QStringList satirlar = Satirlar();
    for (const QString& s : satirlar)
        EXPECT_FALSE(s.contains(u"gizli-"_s)) << s.toStdString();
    // Without this count the loop above would also pass if nothing had been logged. A method that
    // stops logging, or drops the masked part, changes the 7.
    EXPECT_EQ(satirlar.filter(u"***"_s).size(), 7) << satirlar.join('\n').toStdString();
    // One line is compared whole to show that the member next to the password survives.
    EXPECT_TRUE(satirlar.contains(uR"(INFO - [JS-NATIVE] giris {"password":"***","kullanici":"demo"})"_s));
}

} // namespace
} // namespace nuvra::test
