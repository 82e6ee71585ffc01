#include "shell/SvgYolVerisi.h"

#include "fixtures/QtYazdir.h"

#include <gtest/gtest.h>

#include <vector>

namespace nuvra {
namespace {

std::vector<QPointF> Noktalar(const QPainterPath& AYol) {
    std::vector<QPointF> sonuc;
    for (int i = 0; i < AYol.elementCount(); ++i)
        sonuc.push_back(AYol.elementAt(i));
    return sonuc;
}

TEST(SvgYolVerisi, DuzCizgiKomutlari) {
    using N = std::vector<QPointF>;
    struct {
        const char* Veri;
        N Beklenen; // every element's point, moves included
    } const durumlar[] = {
        {"M5 8 L19 8 L12 17 Z", N{{5, 8}, {19, 8}, {12, 17}, {5, 8}}},
        {"m5 8 l14 0 l-7 9 z", N{{5, 8}, {19, 8}, {12, 17}, {5, 8}}},
        {"M0 0 H10 V5 h-10 v-5", N{{0, 0}, {10, 0}, {10, 5}, {0, 5}, {0, 0}}},
        // Pairs after a move are lines; commas and missing blanks separate numbers too.
        {"M0,0 10,0 10,10", N{{0, 0}, {10, 0}, {10, 10}}},
        {"m1 1 2 0 0 2", N{{1, 1}, {3, 1}, {3, 3}}},
        {"M1.5.5L-1-1", N{{1.5, 0.5}, {-1, -1}}},
        {"M1e1 0 L2E-1 +3", N{{10, 0}, {0.2, 3}}},
        // After Z, drawing continues from the start of the closed subpath.
        {"M1 1 L3 1 Z l0 2", N{{1, 1}, {3, 1}, {1, 1}, {1, 1}, {1, 3}}},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.Veri);
        bool tamam = false;
        const QPainterPath yol = SvgYolVerisiAyristir(QString::fromLatin1(d.Veri), &tamam);
        EXPECT_TRUE(tamam);
        EXPECT_EQ(Noktalar(yol), d.Beklenen);
    }
}

TEST(SvgYolVerisi, EgrilerVeYansiyanKontrolNoktalari) {
    bool tamam = false;
    QPainterPath yol = SvgYolVerisiAyristir(QStringLiteral("M0 0 C0 10 10 10 10 0 S20 -10 20 0"), &tamam);
    ASSERT_TRUE(tamam);
    ASSERT_EQ(yol.elementCount(), 7);
    EXPECT_EQ(QPointF(yol.elementAt(4)), QPointF(10, -10)) << "first control point mirrored";
    EXPECT_EQ(yol.currentPosition(), QPointF(20, 0));
    EXPECT_NEAR(yol.boundingRect().top(), -7.5, 1e-9);
    EXPECT_NEAR(yol.boundingRect().bottom(), 7.5, 1e-9);

    yol = SvgYolVerisiAyristir(QStringLiteral("M0 0 q5 10 10 0 t10 0"), &tamam);
    ASSERT_TRUE(tamam);
    EXPECT_EQ(yol.currentPosition(), QPointF(20, 0));
    EXPECT_NEAR(yol.boundingRect().top(), -5, 1e-9) << "the second arch bends the other way";
    EXPECT_NEAR(yol.boundingRect().bottom(), 5, 1e-9);
}

TEST(SvgYolVerisi, OkunamayanVeriOkunanKadariniVerir) {
    struct {
        const char* Veri;
        int Oge;
    } const durumlar[] = {
        {"M0 0 L5 5 X 1 1", 2}, {"L1 1", 0}, {"M0 0 L5", 1}, {"M0 0 A1 1 0 0 1 5 5", 1}, {"M0 0 Z 1 1", 1},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.Veri);
        bool tamam = true;
        EXPECT_EQ(SvgYolVerisiAyristir(QString::fromLatin1(d.Veri), &tamam).elementCount(), d.Oge);
        EXPECT_FALSE(tamam);
    }
    bool tamam = false;
    EXPECT_TRUE(SvgYolVerisiAyristir(QStringLiteral("  "), &tamam).isEmpty());
    EXPECT_TRUE(tamam);
}

} // namespace
} // namespace nuvra
