// The back strip over a fake window with the real guest-page rule: made only when first needed, shown with
// the tab's words on a guest page, hidden on the tab's own page, and one tap back to the start page.

#include "shell/GeriSerit.h"

#include "fixtures/GeciciLog.h"
#include "fixtures/QtUygulamasi.h"
#include "shell/BaslangicUrlleri.h"
#include "shell/FmxKontroller.h"

#include <QMouseEvent>

#include <gtest/gtest.h>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace nuvra::test {
namespace {

// The strip under test gets its tab and addresses from plain fields that a test sets beforehand,
// and each request it makes is written to Adimlar, so a test can check the requests and their
// order.
class TSahteSeritPenceresi final : public IGeriSeritPenceresi {
public:
    int SeritAktifTab() const override { return Tab; }
    QString SeritGezinenUrl(int ATab) const override { return Gezinen[ATab]; }
    void SeritGezinenUrlTemizle(int ATab) override { Gezinen[ATab].clear(); }
    // Passes the question to the real MisafirSayfaMi, so a test picks guest or own page by the
    // address it stores, not by a canned answer.
    bool SeritMisafirSayfaMi(int ATab, const QString& AUrl) const override {
        return MisafirSayfaMi(ATab, AUrl);
    }
    void SeritGorunurlukUygula() override { Adimlar << u"Gorunurluk"_s; }
    void SeritBaslangicaGit(int ATab) override { Adimlar << u"Baslangic %1"_s.arg(ATab); }
    int Tab = 0;
    // One address per tab, indexed without a range check: a test must keep the tab within 0 to 2.
    std::array<QString, 3> Gezinen;
    QStringList Adimlar;
};

class GeriSerit : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt needs its application object before the first widget is constructed, so this comes
        // before the layer below.
        QtUygulamasi::Hazirla();
        FIcerikSahibi = std::make_unique<TFmxKatman>(u"icerikLA"_s);
        FIcerikSahibi->resize(374, 874);
        FIcerikSahibi->show();
        FSeritSahibi = std::make_unique<TGeriSerit>(FPencere, FIcerikSahibi.get());
    }
    int Say(const QString& AParca) const { return FLog.Satirlar().filter(AParca).size(); }
    TGeciciLog FLog;
    TSahteSeritPenceresi FPencere;
    // Members are destroyed in reverse order, so the strip goes before its parent layer, and both
    // go before the window the strip was given.
    std::unique_ptr<TFmxKatman> FIcerikSahibi;
    std::unique_ptr<TGeriSerit> FSeritSahibi;
    TFmxKatman& Icerik() { return *FIcerikSahibi; }
    TGeriSerit& Serit() { return *FSeritSahibi; }
};

TEST_F(GeriSerit, MadeOnlyForAGuestPageAndWordedByTab) {
    FPencere.Gezinen[0] = u"https://kim.nuvrabiz.com/x/x2kimlik/web/panel/nuvra_anasayfa.html"_s;
    Serit().GeriSeritTazele();
    EXPECT_EQ(Serit().FGeriSerit, nullptr) << "not made before it is needed";

    // Tab 0 comes last and replaces the own-page address stored above. Tab 1 comes first, which is
    // why the log line counted below names sekme=1.
    const std::pair<int, QString> durumlar[] = {
        {1, u"←  Mesajlara dön"_s}, {2, u"←  Sosyal'e dön"_s}, {0, u"←  Nuvra'ya dön"_s}};
    for (const auto& [tab, metin] : durumlar) {
        FPencere.Tab = tab;
        FPencere.Gezinen[tab] = u"https://haber.example/yazi?id=5"_s;
        Serit().GeriSeritTazele();
        ASSERT_NE(Serit().FGeriSerit, nullptr);
        EXPECT_TRUE(Serit().Gorunur()) << tab;
        EXPECT_EQ(Serit().FGeriSeritYazi->Metin(), metin);
    }
    EXPECT_EQ(Serit().FGeriSerit->objectName(), u"geriSerit"_s);
    EXPECT_EQ(Serit().FGeriSerit->parentWidget(), &Icerik());
    EXPECT_EQ(Serit().FGeriSerit->geometry(), QRect(0, 0, 374, 42));
    EXPECT_EQ(Serit().FGeriSerit->DolguRengi(), 0xFFC8102Eu);
    EXPECT_EQ(Serit().FGeriSeritYazi->objectName(), u"geriSeritYazi"_s);
    EXPECT_TRUE(Serit().FGeriSeritYazi->Kalin());
    // Shown once: the visibility changed only at the first guest page.
    EXPECT_EQ(Say(u"[OT943-MISAFIR] serit GORUNUR sekme=1"_s), 1);
    // Three refreshes leave a single entry: while the strip is already shown, a change of tab
    // alters its words but does not ask the window to apply visibility again.
    EXPECT_EQ(FPencere.Adimlar, QStringList{u"Gorunurluk"_s});

    // A tab whose last page is its own hides the strip.
    FPencere.Tab = 1;
    FPencere.Gezinen[1] = u"https://t.nuvrabiz.com/panel/chat.html?embed=apk"_s;
    Serit().GeriSeritTazele();
    EXPECT_FALSE(Serit().Gorunur());
    EXPECT_EQ(Say(u"[OT943-MISAFIR] serit GIZLI sekme=1"_s), 1);
}

TEST_F(GeriSerit, ATapReturnsTheTabToItsStartPage) {
    FPencere.Tab = 1;
    FPencere.Gezinen[1] = u"https://haber.example/yazi?access_token=gizli"_s;
    Serit().GeriSeritTazele();
    ASSERT_TRUE(Serit().Gorunur());
    // Drops the Gorunurluk that showing the strip recorded, so the list below holds the steps of
    // the tap alone.
    FPencere.Adimlar.clear();
    QWidget* w = Serit().FGeriSerit;
    const QPointF yer(20, 20);
    QMouseEvent bas(QEvent::MouseButtonPress, yer, w->mapToGlobal(yer), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QMouseEvent birak(QEvent::MouseButtonRelease, yer, w->mapToGlobal(yer), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
    // sendEvent delivers at once, so the outcome can be checked right after the release without
    // running an event loop.
    QCoreApplication::sendEvent(w, &bas);
    QCoreApplication::sendEvent(w, &birak);
    EXPECT_FALSE(Serit().Gorunur());
    EXPECT_TRUE(FPencere.Gezinen[1].isEmpty());
    // The order counts: the strip's visibility is applied first, then tab 1 is sent to its start
    // page.
    EXPECT_EQ(FPencere.Adimlar, (QStringList{u"Gorunurluk"_s, u"Baslangic 1"_s}));
    // The logged address ends before the question mark, so the whole query is dropped, not just
    // the value of access_token.
    EXPECT_EQ(Say(u"[OT943-MISAFIR] geri don -> ev sayfasi, sekme=1 misafir=https://haber.example/yazi"_s),
              1);
    EXPECT_EQ(Say(u"gizli"_s), 0) << "a token in the guest URL is not logged";
}

} // namespace
} // namespace nuvra::test
