// The wiring of the toasts into the main window: a toast asked for anywhere appears over the started
// window, above its views, and goes with the window.

#include "services/uNuvraToast.h"
#include "shell/SahteMotorluPencere.h"

namespace nuvra::test {
namespace {

class ToastPencere : public SahteMotorluPencere {};

TEST_F(ToastPencere, AToastAppearsOverTheWindowAndGoesWithIt) {
    auto pencere = Baslat();
    ToastWarning(u"⚠️ Güncelleme sunucusuna ulaşılamadı"_s);
    TNuvraToast* t = TNuvraToast::Mevcut();
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->Kutu(), nullptr);
    EXPECT_EQ(t->Kutu()->parentWidget(), pencere.get());
    EXPECT_FALSE(t->Kutu()->isHidden());
    EXPECT_EQ(pencere->children().last(), t->Kutu()) << "above the views";
    EXPECT_EQ(t->Kutu()->geometry().bottom() + 1, pencere->height() - 120);
    pencere.reset();
    EXPECT_EQ(TNuvraToast::Mevcut(), nullptr);
}

} // namespace
} // namespace nuvra::test
