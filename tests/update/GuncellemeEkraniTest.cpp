// The documentation's pictures come from a command: it writes the card in its three states and a toast,
// each a picture of the right size that shows what it should (the card's blue button, the toast's box).

#include "fixtures/GeciciKlasor.h"

#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace nuvra::test {
namespace {

// How many pixels of AResim have exactly the colour ARenk.
int RenkliPiksel(const QImage& AResim, QRgb ARenk) {
    int n = 0;
    for (int y = 0; y < AResim.height(); ++y)
        for (int x = 0; x < AResim.width(); ++x)
            n += (AResim.pixel(x, y) & 0xFFFFFF) == (ARenk & 0xFFFFFF);
    return n;
}

TEST(GuncellemeEkrani, TheCommandWritesTheCardAndToastPictures) {
    TGeciciKlasor klasor;
    QProcess p;
    p.start(QStringLiteral(NUVRA_GUNCELLEME_EKRANI_YOLU), {klasor.Yol()});
    ASSERT_TRUE(p.waitForFinished(60'000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();

    struct TResim {
        QString Ad;
        QRgb Renk; // must cover a good area
    };
    const TResim resimler[] = {
        {u"guncelleme_karti_kontrol.png"_s, 0xFF1E1E1E},    // the card
        {u"guncelleme_karti_guncelleme.png"_s, 0xFF0080FF}, // "⬇  GÜNCELLE"
        {u"guncelleme_karti_indirme.png"_s, 0xFF34C759},    // the progress fill
        {u"toast.png"_s, 0xFF1565C0},                       // the info toast
    };
    for (const TResim& r : resimler) {
        const QImage resim(klasor.Yol(r.Ad));
        ASSERT_FALSE(resim.isNull()) << r.Ad.toStdString();
        EXPECT_EQ(resim.size(), QSize(396, 780)) << r.Ad.toStdString();
        EXPECT_GT(RenkliPiksel(resim, r.Renk), 1000) << r.Ad.toStdString();
    }
}

} // namespace
} // namespace nuvra::test
