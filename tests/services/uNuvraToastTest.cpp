// The toast component over a real (offscreen) window on virtual time: each shortcut's duration, a loading
// toast that stays, a second message restarting the time, the three positions, and the component's
// lifecycle (nothing before an instance, a bubble rebuilt after its window went away).

#include "services/uNuvraToast.h"

#include "fixtures/GeciciLog.h"
#include "fixtures/QtUygulamasi.h"
#include "fixtures/SanalZaman.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace nuvra::test {
namespace {

// Shows toasts over a window of 396 by 780 and moves virtual time to see when they hide. The toast
// is one process-wide object: Initialize ties it to a window, the free shortcuts and its own Show
// methods fill the same bubble, and Finalize removes it. The bubble is a child of the window and
// disappears with it, while the toast object stays and can build another one.
class ToastTest : public ::testing::Test {
protected:
    void SetUp() override {
        QtUygulamasi::Hazirla();
        FPencere = std::make_unique<QWidget>();
        FPencere->setObjectName(u"f_nuvra_webform"_s);
        FPencere->resize(396, 780);
        FPencere->show();
    }
    // Runs before the fixture's members are destroyed, so the toast ends while its window and the
    // virtual time still exist.
    void TearDown() override { TNuvraToast::Finalize(); }

    TGeciciLog FLog;
    SanalZamanKapsami FSaat;
    std::unique_ptr<QWidget> FPencere;
};

TEST_F(ToastTest, EachShortcutHidesAfterItsOwnDurationAndLoadingNever) {
    TNuvraToast::Initialize(FPencere.get());
    struct TDurum {
        std::function<void(const QString&)> Kisayol;
        TToastType Tur;
        std::uint64_t Sure; // 0: stays
    };
    const TDurum durumlar[] = {
        {ToastSuccess, TToastType::ttSuccess, 2000}, {ToastError, TToastType::ttError, 4000},
        {ToastInfo, TToastType::ttInfo, 3000},       {ToastWarning, TToastType::ttWarning, 3500},
        {ToastLoading, TToastType::ttLoading, 0},
    };
    for (const TDurum& d : durumlar) {
        SCOPED_TRACE(static_cast<int>(d.Tur));
        TNuvraToast& t = *TNuvraToast::Mevcut();
        d.Kisayol(u"mesaj"_s);
        ASSERT_TRUE(t.GetIsVisible());
        EXPECT_EQ(t.Tur(), d.Tur);
        EXPECT_EQ(t.Mesaj(), u"mesaj"_s);
        EXPECT_FALSE(t.Kutu()->isHidden());
        EXPECT_EQ(t.SpinnerDonuyor(), d.Tur == TToastType::ttLoading);
        if (d.Sure == 0) {
            // One minute is far beyond the longest duration in the table, 4000 ms.
            FSaat->Ilerlet(60'000);
            EXPECT_TRUE(t.GetIsVisible());
            // A loading toast has to be ended by the caller, and hiding it must stop the spinner
            // too.
            t.Hide();
            EXPECT_FALSE(t.SpinnerDonuyor());
        } else {
            // Tests the exact edge: a success toast is still visible after 1999 ms and gone at
            // 2000.
            FSaat->Ilerlet(d.Sure - 1);
            EXPECT_TRUE(t.GetIsVisible());
            FSaat->Ilerlet(1);
            EXPECT_FALSE(t.GetIsVisible());
            EXPECT_TRUE(t.Kutu()->isHidden());
        }
    }
    EXPECT_TRUE(FLog.Satirlar().contains(u"INFO - [TOAST] ⏰ Auto-hide timer triggered"_s))
        << FLog.Satirlar().join(u'\n').toStdString();
}

// Text from outside in a toast (a manifest's notes, a page's message) is shown literally: markup stays
// characters, an image tag loads nothing (a FIFO behind it would block the main thread in open()).
TEST_F(ToastTest, AMessageIsPlainTextNeverMarkup) {
    TNuvraToast::Initialize(FPencere.get());
    TNuvraToast& t = *TNuvraToast::Mevcut();
    const QString fifo = FLog.Klasor().Yol("boru");
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const QString metin = u"<h1>Baslik</h1><a href='https://x.localhost'>bag</a><img src=\""_s + fifo +
                          u"\"><table><tr><td>h</td></tr></table>"_s;
    ToastInfo(metin);
    auto* etiket = t.Kutu()->findChild<QLabel*>(u"ToastMesaj"_s);
    ASSERT_NE(etiket, nullptr);
    EXPECT_EQ(etiket->textFormat(), Qt::PlainText);
    EXPECT_EQ(etiket->text(), metin);
    // Painting it reads nothing behind the image tag: the grab returns, with the text as characters.
    const QImage resim = t.Kutu()->grab().toImage();
    EXPECT_FALSE(resim.isNull());
    resim.save(FLog.Klasor().Yol("toast.png"));
    if (const QByteArray hedef = qgetenv("NUVRA_TEST_GORUNTU"); !hedef.isEmpty())
        resim.save(QString::fromLocal8Bit(hedef));
}

TEST_F(ToastTest, ASecondMessageGetsItsOwnFullTimeAndZeroKeepsItOpen) {
    TNuvraToast::Initialize(FPencere.get());
    ToastWarning(u"ilk"_s);
    FSaat->Ilerlet(1000);
    ToastWarning(u"ikinci"_s);
    // The first message would have ended at 3500 ms. The second came at 1000 and lasts until 4500,
    // so being visible at 4499 shows that the earlier timer no longer counts.
    FSaat->Ilerlet(3499);
    EXPECT_TRUE(TNuvraToast::Instance().GetIsVisible());
    EXPECT_EQ(TNuvraToast::Instance().Mesaj(), u"ikinci"_s);
    FSaat->Ilerlet(1);
    EXPECT_FALSE(TNuvraToast::Instance().GetIsVisible());

    // A duration of 0 switches the automatic hiding off, even for an error, which the shortcut
    // hides after 4000 ms.
    TNuvraToast::Instance().ShowError(u"kalir"_s, 0);
    FSaat->Ilerlet(60'000);
    EXPECT_TRUE(TNuvraToast::Instance().GetIsVisible());
}

TEST_F(ToastTest, PositionsOverTheClientArea) {
    TNuvraToast::Initialize(FPencere.get());
    TNuvraToast& t = TNuvraToast::Instance();
    struct TDurum {
        TToastPosition Konum;
        int Ust;
    };
    // The bubble is 300 by 56, which puts its left edge at (396 - 300) / 2 = 48. The bottom place
    // keeps 120 below the bubble, giving a top of 604, and the centre gives 362.
    const TDurum durumlar[] = {
        {TToastPosition::tpBottom, 780 - 56 - 120},
        {TToastPosition::tpTop, 80},
        {TToastPosition::tpCenter, (780 - 56) / 2},
    };
    for (const TDurum& d : durumlar) {
        t.SetPosition(d.Konum);
        // The geometry is read after this show, so the new position must have taken effect by
        // then.
        t.ShowInfo(u"konum"_s, 3000);
        const QRect yer = t.Kutu()->geometry();
        EXPECT_EQ(yer, QRect(48, d.Ust, 300, 56)) << static_cast<int>(d.Konum);
    }
    // The bubble lies over the web views, which are created before it: it must be on top.
    auto* ust = new QWidget(FPencere.get());
    ust->setGeometry(0, 0, 396, 780);
    ust->show();
    t.ShowInfo(u"ustte"_s, 3000);
    // The point (200, 382) lies inside the centred bubble, but childAt skips widgets that are
    // transparent to the mouse and returns the sibling. Stacking therefore has to be read from the
    // child list, where raise() moves a widget to the end.
    EXPECT_EQ(FPencere->childAt(200, (780 - 56) / 2 + 20), ust) << "the bubble lets clicks through";
    EXPECT_EQ(FPencere->children().last(), t.Kutu()) << "raised above the later sibling";
}

TEST_F(ToastTest, ShortcutsBeforeAnyInstanceShowAndLogNothing) {
    ASSERT_EQ(TNuvraToast::Mevcut(), nullptr);
    const qsizetype once = FLog.Satirlar().size();
    // The shortcuts do nothing without an instance and do not create one, unlike Instance().
    ToastInfo(u"yok"_s);
    ToastLoading(u"yok"_s);
    EXPECT_EQ(TNuvraToast::Mevcut(), nullptr);
    EXPECT_EQ(FLog.Satirlar().size(), once);
}

TEST_F(ToastTest, InstanceWithoutParentBuildsOnFirstShowAndRebuildsAfterItsWindowIsGone) {
    TNuvraToast& t = TNuvraToast::Instance(); // warns, no bubble yet
    EXPECT_EQ(t.Kutu(), nullptr);
    FPencere->activateWindow();
    // No parent was given, so the first show takes the active window as the bubble's parent.
    QApplication::setActiveWindow(FPencere.get());
    t.ShowSuccess(u"ilk"_s, 2000);
    ASSERT_NE(t.Kutu(), nullptr);
    EXPECT_EQ(t.Kutu()->parentWidget(), FPencere.get());

    TNuvraToast::Initialize(FPencere.get());
    FPencere.reset(); // takes the bubble with it
    // The bubble was deleted by its parent, and the toast must notice this instead of keeping a
    // dangling pointer. The object behind t is still alive and reports an empty message.
    EXPECT_EQ(t.Kutu(), nullptr);
    EXPECT_FALSE(t.Mesaj().size());
    auto yeni = std::make_unique<QWidget>();
    yeni->resize(396, 780);
    yeni->show();
    // The same object is tied to the new window, and the next show builds a bubble there.
    TNuvraToast::Initialize(yeni.get());
    t.ShowInfo(u"yeni"_s, 3000);
    ASSERT_NE(t.Kutu(), nullptr);
    EXPECT_EQ(t.Kutu()->parentWidget(), yeni.get());
    const QStringList s = FLog.Satirlar();
    EXPECT_TRUE(
        s.contains(u"WARN - [TOAST] ⚠️ Toast not initialized! Call TNuvraToast.Initialize first."_s))
        << s.join(u'\n').toStdString();
    // Ends the toast while its second window still exists. The reference t must not be used after
    // this line.
    TNuvraToast::Finalize();
    EXPECT_EQ(TNuvraToast::Mevcut(), nullptr);
}

} // namespace
} // namespace nuvra::test
