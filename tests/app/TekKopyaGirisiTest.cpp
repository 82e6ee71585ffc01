// Which requests of a second start ask for the messaging tab.
#include "app/TekKopyaGirisi.h"

#include <gtest/gtest.h>

namespace nuvra {
namespace {

// Options must match whole, so "--mesajlar" fails, while "--bildirim=" accepts a value after it.
// Link schemes are compared without regard to case, and a link counts behind other arguments too:
// "x" followed by "MATRIX:..." gives true. An empty list gives false.
TEST(TekKopyaGirisi, ANotificationOrAMessengerLinkAsksForTheMessagingTab) {
    const struct {
        QStringList Argumanlar;
        bool Mesaj;
    } durumlar[] = {
        {{}, false},
        {{QStringLiteral("--mesaj")}, true},
        {{QStringLiteral("--bildirim=qzoda1")}, true},
        {{QStringLiteral("x"), QStringLiteral("MATRIX:r/genel:m.nuvrabiz.com")}, true},
        {{QStringLiteral("nuvram://oda/1")}, true},
        {{QStringLiteral("--mesajlar")}, false},
        {{QStringLiteral("https://t.nuvrabiz.com/panel/chat.html")}, false},
        {{QStringLiteral("-mesaj")}, false},
    };
    for (const auto& d : durumlar)
        EXPECT_EQ(MesajSekmesiIsteniyor(d.Argumanlar), d.Mesaj) << d.Argumanlar.join(' ').toStdString();
}

} // namespace
} // namespace nuvra
