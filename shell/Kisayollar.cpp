/*
 * Two lookups without state: one maps a key and its modifiers to a command, the other walks a
 * rising table of zoom steps. The order of the tests in the first decides which combinations
 * Shift, Alt and Meta rule out.
 */
#include "shell/Kisayollar.h"

#include <array>

namespace nuvra {

TKisayol KisayolBul(int AKey, Qt::KeyboardModifiers AKipler) {
    const Qt::KeyboardModifiers k = AKipler & ~Qt::KeypadModifier;
    const bool ctrl = k.testFlag(Qt::ControlModifier);
    const bool shift = k.testFlag(Qt::ShiftModifier);
    if (k.testFlag(Qt::AltModifier) || k.testFlag(Qt::MetaModifier))
        return TKisayol::Yok;
    // F5 is tested before the Ctrl requirement because it also works alone.
    if (AKey == Qt::Key_F5)
        return ctrl || shift ? TKisayol::OnbelleksizYenile : TKisayol::Yenile;
    if (!ctrl)
        return TKisayol::Yok;
    // These keys are matched before Shift is ruled out, since Shift changes or is needed for them;
    // the digits below accept Ctrl alone.
    switch (AKey) {
    case Qt::Key_R:
        return shift ? TKisayol::OnbelleksizYenile : TKisayol::Yenile;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        return TKisayol::Buyut;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return TKisayol::Kucult;
    case Qt::Key_Q:
        return shift ? TKisayol::Yok : TKisayol::Cik;
    default:
        break;
    }
    if (shift)
        return TKisayol::Yok;
    switch (AKey) {
    case Qt::Key_0:
        return TKisayol::YakinlikSifirla;
    case Qt::Key_1:
        return TKisayol::Sekme0;
    case Qt::Key_2:
        return TKisayol::Sekme1;
    case Qt::Key_3:
        return TKisayol::Sekme2;
    default:
        return TKisayol::Yok;
    }
}

// Going in, 0.998 counts as the step 1.0 and gives 1.1; going out, 1.2 gives 1.1. Past either end
// the last step is returned, so 5.0 stays 5.0, and AYon 0 returns the factor unchanged.
double YakinlikAdimi(double AYakinlik, int AYon) {
    static constexpr std::array<double, 17> kAdimlar = {0.25, 0.33, 0.5,  0.67, 0.75, 0.8, 0.9, 1.0, 1.1,
                                                        1.25, 1.5,  1.75, 2.0,  2.5,  3.0, 4.0, 5.0};
    constexpr double kPay = 0.005; // a factor read back from the engine is not exactly the step it was given
    if (AYon > 0) {
        for (double a : kAdimlar)
            if (a > AYakinlik + kPay)
                return a;
        return kAdimlar.back();
    }
    if (AYon < 0) {
        for (auto i = kAdimlar.rbegin(); i != kAdimlar.rend(); ++i)
            if (*i < AYakinlik - kPay)
                return *i;
        return kAdimlar.front();
    }
    return AYakinlik;
}

} // namespace nuvra
