// The names page downloads are saved under: safe in any file manager, never outside the folder, never over
// another file.

#include "bridge/Indirmeler.h"
#include "fixtures/GeciciKlasor.h"

#include <gtest/gtest.h>

namespace nuvra {
namespace {

TEST(IndirmeAdlari, ASuggestedNameIsMadeSafe) {
    const struct {
        const char16_t* Onerilen;
        const char16_t* Beklenen;
    } durumlar[] = {
        {u"rapor.txt", u"rapor.txt"},
        {u"../../rapor.txt", u"rapor.txt"},
        {u"..\\..\\Windows\\rapor.txt", u"rapor.txt"},
        {u"/etc/passwd", u"passwd"},
        {u".bashrc", u"bashrc"}, // no hidden file
        {u"...", u"indirme"},    // nothing left
        {u"", u"indirme"},
        {u"a:b*c?d\"e<f>g|h.txt", u"a_b_c_d_e_f_g_h.txt"},
        {u"satir\nsonu\t.txt", u"satir_sonu_.txt"},
        {u"  bosluk.txt .", u"bosluk.txt"},
        {u"Türkçe ğüşıöç ☃.pdf", u"Türkçe ğüşıöç ☃.pdf"},
    };
    for (const auto& d : durumlar)
        EXPECT_EQ(GuvenliIndirmeAdi(QString::fromUtf16(d.Onerilen)), QString::fromUtf16(d.Beklenen))
            << QString::fromUtf16(d.Onerilen).toStdString();

    // A long name keeps its extension within the limit.
    const QString uzun = GuvenliIndirmeAdi(QString(300, QLatin1Char('x')) + QStringLiteral(".tar.gz"));
    EXPECT_EQ(uzun.size(), 180);
    EXPECT_TRUE(uzun.endsWith(QStringLiteral(".gz")));
}

TEST(IndirmeAdlari, ANameTakenInTheFolderGetsANumber) {
    test::TGeciciKlasor k;
    EXPECT_EQ(BenzersizIndirmeAdi(k.Yol(), QStringLiteral("rapor.txt")), QStringLiteral("rapor.txt"));
    k.Yaz(QStringLiteral("rapor.txt"), "1");
    EXPECT_EQ(BenzersizIndirmeAdi(k.Yol(), QStringLiteral("rapor.txt")), QStringLiteral("rapor (2).txt"));
    k.Yaz(QStringLiteral("rapor (2).txt"), "2");
    EXPECT_EQ(BenzersizIndirmeAdi(k.Yol(), QStringLiteral("rapor.txt")), QStringLiteral("rapor (3).txt"));
    k.Yaz(QStringLiteral("README"), "x");
    EXPECT_EQ(BenzersizIndirmeAdi(k.Yol(), QStringLiteral("README")), QStringLiteral("README (2)"));
}

} // namespace
} // namespace nuvra
