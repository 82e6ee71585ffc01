// Links handed to the desktop: only http and https reach the default browser.

#include "fixtures/KopruOrtami.h"
#include "platform/KabukAc.h"

namespace nuvra::test {
namespace {

// The fixture swaps the platform's URL opener for a lambda, so no real browser starts. Each URL
// handed over lands in FAcilan in its encoded form, and FAcilsin is the success flag reported back
// to the bridge.
class DisLink : public KopruOrtami {
protected:
    void SetUp() override {
        KopruOrtami::SetUp();
        // The setter returns the opener it replaced. TearDown must put that one back, because the
        // lambda captures this and would dangle once the fixture is destroyed.
        FOnceki = platform::UrlAciciAyarla([this](const QUrl& AUrl) {
            FAcilan << AUrl.toString(QUrl::FullyEncoded);
            return FAcilsin;
        });
    }
    void TearDown() override {
        platform::UrlAciciAyarla(std::move(FOnceki));
        KopruOrtami::TearDown();
    }
    platform::TUrlAcici FOnceki;
    QStringList FAcilan;
    bool FAcilsin = true;
};

TEST_F(DisLink, OnlyWebLinksAreOpened) {
    const struct {
        const char* Url;
        const char* Acilan; // nullptr: nothing is opened
    } durumlar[] = {
        {"https://ornek.localhost/a?b=1", "https://ornek.localhost/a?b=1"},
        {"HTTP://Ornek.localhost/", "http://ornek.localhost/"},
        {"  https://ornek.localhost/x  ", "https://ornek.localhost/x"},
        {"mailto:kisi@ornek.localhost", nullptr},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
        {"ftp://ornek.localhost/", nullptr},
        {"httpx://ornek.localhost/", nullptr},
        {"//ornek.localhost/", nullptr},
        {"", nullptr},
        {"   ", nullptr},
    };
    for (const auto& d : durumlar) {
        // Cleared per row so that a URL opened by an earlier row cannot satisfy a later one. The
        // third row shows the split checked below: the opener gets the trimmed URL, while the
        // expected log text keeps the surrounding spaces.
        FAcilan.clear();
        FKopru.disLinkAc(QString::fromUtf8(d.Url));
        EXPECT_EQ(FAcilan, d.Acilan ? QStringList{QString::fromUtf8(d.Acilan)} : QStringList()) << d.Url;
        EXPECT_TRUE(SatirVar("INFO", QStringLiteral("[OT285.3b] disLinkAc: ") + QString::fromUtf8(d.Url)))
            << d.Url;
    }
    EXPECT_EQ(Say("disLinkAc hata"), 0);
}

TEST_F(DisLink, LogShowsTheFirst200CharactersAndAFailureIsAnError) {
    // The prefix has 24 characters, so the URL is 274 long and its first 200 characters end inside
    // the run of a's.
    const QString url = QStringLiteral("https://ornek.localhost/") + QString(250, QLatin1Char('a'));
    FAcilsin = false;
    DisLinkAc(url);
    EXPECT_EQ(FAcilan.size(), 1);
    EXPECT_TRUE(SatirVar("INFO", QStringLiteral("[OT285.3b] disLinkAc: ") + url.left(200)));
    EXPECT_TRUE(SatirVar("ERROR", QStringLiteral("[OT285.3b-WIN] disLinkAc hata: tarayici acilamadi")));
}

TEST_F(DisLink, ExternalBrowserAliasForwards) {
    FKopru.haricitarayiciAc(QStringLiteral("https://ornek.localhost/"));
    EXPECT_EQ(FAcilan, QStringList{"https://ornek.localhost/"});
    // The alias writes its own line first, then the forwarded call logs as if it had been made
    // directly.
    EXPECT_EQ(Satirlar(), QStringList({"INFO - [OT329] haricitarayiciAc alias -> disLinkAc",
                                       "INFO - [OT285.3b] disLinkAc: https://ornek.localhost/"}));
}

} // namespace
} // namespace nuvra::test
