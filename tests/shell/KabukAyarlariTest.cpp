/*
 * Checks that zoom, window geometry and the background flag survive from one settings object to
 * the next through an ini file. One test writes with a first object, reads with a second, then
 * resets the values and searches the raw file text, and finally loads damaged files.
 */
#include "shell/KabukAyarlari.h"

#include "fixtures/GeciciKlasor.h"

#include <QFile>

#include <gtest/gtest.h>

namespace nuvra {
namespace {

using test::TGeciciKlasor;

// What one start writes the next start reads, in a file private to the user; values that a damaged or
// hand-edited file holds give the defaults.
TEST(KabukAyarlari, KeptAcrossInstancesPrivateAndDefaultsForBadValues) {
    TGeciciKlasor k;
    const QString yol = k.Yol(QStringLiteral("alt/nuvra_kabuk.ini"));
    {
        // The inner scope destroys this object before the next one opens the same path, so the
        // values read later must come from the file.
        TKabukAyarlari a(yol);
        EXPECT_EQ(a.Yakinlik(1), 1.0);
        EXPECT_FALSE(a.Geometri());
        EXPECT_FALSE(a.ArkaPlandaCalis());
        ASSERT_TRUE(a.YakinlikYaz(1, 1.25));
        ASSERT_TRUE(a.GeometriYaz(QRect(765, 70, 496, 880)));
        ASSERT_TRUE(a.ArkaPlandaCalisYaz(true));
    }
    TKabukAyarlari b(yol);
    EXPECT_EQ(b.Yakinlik(1), 1.25);
    EXPECT_EQ(b.Yakinlik(0), 1.0);
    EXPECT_EQ(b.Geometri(), QRect(765, 70, 496, 880));
    EXPECT_TRUE(b.ArkaPlandaCalis());
    EXPECT_FALSE(b.OturumAcilisindaBasla());
    // In Qt's permission flags 0x0077 covers the group and other bits; the owner's bits lie
    // outside it.
    EXPECT_EQ(QFile::permissions(yol) & 0x0077, 0) << "readable by others";
    // 100 % and a removed geometry leave nothing behind.
    ASSERT_TRUE(b.YakinlikYaz(1, 1.0));
    ASSERT_TRUE(b.GeometriSil());
    ASSERT_TRUE(b.ArkaPlandaCalisYaz(false));
    const QByteArray icerik = [&] {
        QFile f(yol);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?");
    }();
    EXPECT_FALSE(icerik.contains("nuvram=")) << icerik.constData();
    EXPECT_FALSE(icerik.contains("geometri=")) << icerik.constData();
    EXPECT_FALSE(icerik.contains("arka_plan=")) << icerik.constData();

    // Each text breaks both values differently: 9 is numeric yet refused, and nan makes every
    // ordered comparison false, so a plain range check can miss it.
    for (const char* bozuk : {"[yakinlik]\nnuvra=9\n[pencere]\ngeometri=1,2,3\n",
                              "[yakinlik]\nnuvra=nan\n[pencere]\ngeometri=1,2,-5,4\n",
                              "[yakinlik]\nnuvra=abc\n[pencere]\ngeometri=a,b,c,d\n"}) {
        k.Yaz(QStringLiteral("bozuk.ini"), bozuk);
        TKabukAyarlari c(k.Yol(QStringLiteral("bozuk.ini")));
        EXPECT_EQ(c.Yakinlik(0), 1.0) << bozuk;
        EXPECT_FALSE(c.Geometri()) << bozuk;
    }
}

} // namespace
} // namespace nuvra
