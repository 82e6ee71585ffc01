// The real Qt dialogs behind the seam: the warning has one OK button and answers however it is closed; the
// question answers true for Yes only.

#include "update/GuncellemeDiyalogu.h"

#include "fixtures/QtUygulamasi.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace nuvra::test {
namespace {

// Waits until the closed boxes are gone (deleted on close, which needs the deferred deletions run).
void KapananlariBekle(QWidget& AUst) {
    QtUygulamasi::Bekle([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return AUst.findChildren<QMessageBox*>(u"GuncellemeDiyalogu"_s).isEmpty();
    });
}

QMessageBox* AcikKutu(QWidget& AUst) {
    QMessageBox* kutu = nullptr;
    QtUygulamasi::Bekle(
        [&] { return (kutu = AUst.findChild<QMessageBox*>(u"GuncellemeDiyalogu"_s)) != nullptr; });
    return kutu;
}

TEST(GuncellemeDiyalogu, RealBoxesAnswerTheirCallbacks) {
    QtUygulamasi::Hazirla();
    auto ust = std::make_unique<QWidget>();
    ust->show();
    TQtGuncellemeDiyalogu diyalog(ust.get());

    int kapandi = 0;
    diyalog.Uyari(u"🚨 ZORUNLU GÜNCELLEME"_s, [&] { ++kapandi; });
    QMessageBox* kutu = AcikKutu(*ust);
    ASSERT_NE(kutu, nullptr);
    EXPECT_EQ(kutu->buttons().size(), 1);
    EXPECT_EQ(kutu->icon(), QMessageBox::Warning);
    EXPECT_EQ(kutu->text(), u"🚨 ZORUNLU GÜNCELLEME"_s);
    kutu->reject(); // Escape or the window's close: still an answer
    EXPECT_TRUE(QtUygulamasi::Bekle([&] { return kapandi == 1; }));

    for (QMessageBox::StandardButton dugme : {QMessageBox::Yes, QMessageBox::No}) {
        KapananlariBekle(*ust);
        std::optional<bool> yanit;
        diyalog.Onay(u"Şimdi güncellemek ister misiniz?"_s, [&](bool AEvet) { yanit = AEvet; });
        kutu = AcikKutu(*ust);
        ASSERT_NE(kutu, nullptr);
        EXPECT_EQ(static_cast<QAbstractButton*>(kutu->defaultButton()), kutu->button(QMessageBox::Yes));
        kutu->button(dugme)->click();
        ASSERT_TRUE(QtUygulamasi::Bekle([&] { return yanit.has_value(); }));
        EXPECT_EQ(*yanit, dugme == QMessageBox::Yes);
    }
}

} // namespace
} // namespace nuvra::test
