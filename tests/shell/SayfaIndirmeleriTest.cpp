#include "shell/SayfaIndirmeleri.h"

#include <gtest/gtest.h>

namespace nuvra {
namespace {

// With the built-in settings the ecosystem is nuvrabiz.com over HTTPS.
TEST(SayfaIndirmeleri, OnlyTheEcosystemsOwnFilesFromItsOwnPagesGoWithoutAQuestion) {
    const QString sohbet = QStringLiteral("https://t.nuvrabiz.com/panel/chat.html");
    const struct {
        const char* Url;
        QString Sayfa;
        bool Sor;
    } durumlar[] = {
        {"https://t.nuvrabiz.com/ekler/a.pdf", sohbet, false},
        {"https://m.nuvrabiz.com/_matrix/media/v3/download/x", sohbet, false},
        {"data:text/plain,abc", sohbet, false},
        {"blob:https://t.nuvrabiz.com/1234", sohbet, false},
        {"https://baska.example/a.pdf", sohbet, true},       // someone else's file
        {"http://t.nuvrabiz.com/ekler/a.pdf", sohbet, true}, // not over HTTPS
        {"https://t.nuvrabiz.com.baska.example/a.pdf", sohbet, true},
        {"https://t.nuvrabiz.com/ekler/a.pdf", QStringLiteral("https://baska.example/"), true},
        {"data:text/plain,abc", QStringLiteral("https://baska.example/"), true},
        {"https://t.nuvrabiz.com/ekler/a.pdf", QString(), true}, // the page is not known
    };
    for (const auto& d : durumlar)
        EXPECT_EQ(TSayfaIndirmeleri::SorulmaliMi(QString::fromLatin1(d.Url), d.Sayfa), d.Sor)
            << d.Url << " from " << d.Sayfa.toStdString();
}

} // namespace
} // namespace nuvra
