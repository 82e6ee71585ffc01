#include "shell/ProgramSimgesi.h"

#include "fixtures/QtUygulamasi.h"
#include "shell/OkunmamisSimgesi.h"

#include <QImage>

#include <gtest/gtest.h>

namespace nuvra::test {
namespace {

QImage Argb(const QImage& A) {
    return A.convertToFormat(QImage::Format_ARGB32);
}

// The icon theme's PNGs made at build time, the window's icon and the tray's picture are one drawing: the red
// "N" on the dark rounded square with transparent corners.
TEST(ProgramSimgesi, IconThemeWindowAndTrayShowTheSameDrawing) {
    QtUygulamasi::Hazirla();
    for (const int boyut : {16, 48, 256}) {
        SCOPED_TRACE(boyut);
        const QImage cizim = Argb(ProgramSimgesiResmi(boyut));
        ASSERT_EQ(cizim.size(), QSize(boyut, boyut));
        EXPECT_LT(qAlpha(cizim.pixel(0, 0)), 32) << "a rounded corner";
        EXPECT_EQ(cizim.pixel(boyut / 2, boyut / 12) & 0xFFFFFF, 0x141414u) << "the square";
        // The left stem of the N at a third of the height.
        EXPECT_EQ(cizim.pixel(boyut * 80 / 256, boyut / 3) & 0xFFFFFF, 0xC8102Eu) << "the letter";

        const QImage png(QStringLiteral(NUVRA_SIMGE_KLASORU "/%1x%1/apps/com.nuvrabiz.Nuvra.png").arg(boyut));
        ASSERT_FALSE(png.isNull());
        EXPECT_EQ(Argb(png), cizim) << "installed PNG";
        EXPECT_EQ(Argb(ProgramSimgesi().pixmap(boyut, boyut).toImage()), cizim) << "window icon";
        EXPECT_EQ(Argb(OkunmamisSimgeResmi(0, boyut)), cizim) << "tray picture without a count";
    }
}

} // namespace
} // namespace nuvra::test
