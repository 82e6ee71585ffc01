#include "shell/Kisayollar.h"

#include <gtest/gtest.h>

namespace nuvra {
namespace {

TEST(Kisayollar, KeyAndModifiersToAction) {
    constexpr auto C = Qt::ControlModifier;
    constexpr auto S = Qt::ShiftModifier;
    struct {
        int Tus;
        Qt::KeyboardModifiers Kipler;
        TKisayol Beklenen;
    } const durumlar[] = {
        {Qt::Key_F5, {}, TKisayol::Yenile},
        {Qt::Key_F5, S, TKisayol::OnbelleksizYenile},
        {Qt::Key_F5, C, TKisayol::OnbelleksizYenile},
        {Qt::Key_R, C, TKisayol::Yenile},
        {Qt::Key_R, C | S, TKisayol::OnbelleksizYenile},
        {Qt::Key_R, {}, TKisayol::Yok},
        // "+" needs Shift on most layouts, and Ctrl+= is the same key without it; the keypad flag is no
        // modifier.
        {Qt::Key_Plus, C | S, TKisayol::Buyut},
        {Qt::Key_Equal, C, TKisayol::Buyut},
        {Qt::Key_Plus, C | Qt::KeypadModifier, TKisayol::Buyut},
        {Qt::Key_Minus, C, TKisayol::Kucult},
        {Qt::Key_0, C, TKisayol::YakinlikSifirla},
        {Qt::Key_0, C | Qt::KeypadModifier, TKisayol::YakinlikSifirla},
        {Qt::Key_1, C, TKisayol::Sekme0},
        {Qt::Key_2, C, TKisayol::Sekme1},
        {Qt::Key_3, C, TKisayol::Sekme2},
        {Qt::Key_4, C, TKisayol::Yok},
        {Qt::Key_2, {}, TKisayol::Yok},
        {Qt::Key_Q, C, TKisayol::Cik},
        {Qt::Key_Q, C | S, TKisayol::Yok},
        // Alt or Meta with it: another program's or the desktop's key.
        {Qt::Key_R, C | Qt::AltModifier, TKisayol::Yok},
        {Qt::Key_F5, Qt::AltModifier, TKisayol::Yok},
        {Qt::Key_Q, C | Qt::MetaModifier, TKisayol::Yok},
    };
    for (const auto& d : durumlar)
        EXPECT_EQ(KisayolBul(d.Tus, d.Kipler), d.Beklenen) << "key " << d.Tus << " mods " << d.Kipler.toInt();
}

TEST(Kisayollar, ZoomStepsAndAWheelZoomBetweenThem) {
    struct {
        double Yakinlik;
        int Yon;
        double Beklenen;
    } const durumlar[] = {
        {1.0, 1, 1.1},        {1.1, 1, 1.25},   {1.25, -1, 1.1}, {1.0, -1, 0.9},
        {1.17, 1, 1.25},      {1.17, -1, 1.1}, // a wheel zoom goes to the next step in that direction
        {1.1000001, 1, 1.25},                  // a factor read back from the engine is not exactly the step
        {5.0, 1, 5.0},        {0.25, -1, 0.25}, {9.0, -1, 5.0},  {0.1, 1, 0.25},
    };
    for (const auto& d : durumlar)
        EXPECT_DOUBLE_EQ(YakinlikAdimi(d.Yakinlik, d.Yon), d.Beklenen) << d.Yakinlik << " by " << d.Yon;
}

} // namespace
} // namespace nuvra
