/*
 * Checks Korumali, which runs a job and returns true when it ends normally; when the job throws,
 * it returns false and hands one line to the given writer.
 */
#include "base/HataKorumasi.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <stdexcept>

namespace nuvra {
namespace {

TEST(HataKorumasi, IsinAttigiTekSatirOlur) {
    QStringList satirlar;
    const auto yaz = [&](const QString& A) { satirlar << A; };

    EXPECT_TRUE(Korumali([] {}, yaz));
    EXPECT_TRUE(satirlar.isEmpty());

    // The exception's text is read as UTF-8, so its last two bytes come out as one letter.
    EXPECT_FALSE(Korumali([] { throw std::runtime_error("disk dolu \xc3\xa7"); }, yaz));
    // An int carries no text, so a fixed line is written, or the third argument where one is
    // given.
    EXPECT_FALSE(Korumali([] { throw 42; }, yaz));
    EXPECT_FALSE(Korumali([] { throw 42; }, yaz, QStringLiteral("bilinmeyen istisna")));
    EXPECT_EQ(satirlar,
              (QStringList{QString::fromUtf8("disk dolu \xc3\xa7"), QStringLiteral("bilinmeyen hata"),
                           QStringLiteral("bilinmeyen istisna")}));
}

// A log that throws in its turn does not take the caller down.
TEST(HataKorumasi, AtanGunlukDaYutulur) {
    EXPECT_FALSE(Korumali([] { throw std::logic_error("x"); }, [](const QString&) { throw 1; }));
    EXPECT_FALSE(Korumali([] { throw 1; }, [](const QString&) { throw std::logic_error("y"); }));
}

} // namespace
} // namespace nuvra
