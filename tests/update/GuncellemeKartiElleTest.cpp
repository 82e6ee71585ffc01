// The update card by hand's road: the card on a virtual X display, clicked with real pointer events
// (xdotool). "⬇  GÜNCELLE" asks for the download and the progress box shows on screen; "Sonra" closes the
// card.

#include "fixtures/SanalMasaustu.h"

#include <QDeadlineTimer>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace nuvra::test {
namespace {

// Reads the program's lines until one starts with AOnek (within the bound); returns it, empty on time-out.
QString SatirBekle(QProcess& AP, QStringList& AOkunan, const QString& AOnek) {
    QDeadlineTimer sinir(30'000);
    for (;;) {
        for (const QString& s : AOkunan)
            if (s.startsWith(AOnek))
                return s;
        if (sinir.hasExpired() || AP.state() != QProcess::Running)
            return {};
        if (AP.waitForReadyRead(200))
            while (AP.canReadLine())
                AOkunan << QString::fromUtf8(AP.readLine()).trimmed();
    }
}

// Pixels of exactly ARenk (RGB) on the screen.
int Piksel(const QImage& AResim, QRgb ARenk) {
    int n = 0;
    for (int y = 0; y < AResim.height(); ++y)
        for (int x = 0; x < AResim.width(); ++x)
            n += (AResim.pixel(x, y) & 0xFFFFFF) == ARenk;
    return n;
}

constexpr QRgb kMavi = 0x0080FF;  // "⬇  GÜNCELLE"
constexpr QRgb kYesil = 0x34C759; // the new version, and the progress box's percentage

TEST(GuncellemeKartiElle, UpdateButtonAsksForTheDownloadAndLaterCloses) {
    TSanalMasaustu m(/*APencereYoneticisi=*/false);
    ASSERT_TRUE(m.Hazir()) << m.Hata().toStdString();
    QProcess p;
    QProcessEnvironment ortam = QProcessEnvironment::systemEnvironment();
    ortam.insert(u"DISPLAY"_s, m.Ekran());
    ortam.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    p.setProcessEnvironment(ortam);
    p.start(QStringLiteral(NUVRA_GUNCELLEME_EKRANI_YOLU), {u"--el"_s});
    ASSERT_TRUE(p.waitForStarted());
    QStringList satirlar;
    ASSERT_FALSE(SatirBekle(p, satirlar, u"dugme FGuncelleSonraBtn"_s).isEmpty())
        << p.readAllStandardError().toStdString();
    QMap<QString, QPoint> dugmeler;
    for (const QString& s : satirlar.filter(u"dugme "_s)) {
        const QStringList k = s.split(u' ');
        dugmeler[k[1]] = QPoint(k[2].toInt(), k[3].toInt());
    }
    QString pencere;
    QDeadlineTimer sinir(20'000);
    while ((pencere = m.Pencere(static_cast<pid_t>(p.processId()), u"Nuvra Guncelleme"_s)).isEmpty() &&
           !sinir.hasExpired())
        p.waitForFinished(200);
    ASSERT_FALSE(pencere.isEmpty());

    // The screen, not the window: the toolkit's window picture stays black under this display.
    QImage once;
    QDeadlineTimer cizim(10'000);
    while (Piksel(once = m.Goruntu(u"root"_s), kMavi) < 5000 && !cizim.hasExpired())
        p.waitForFinished(200);
    ASSERT_GE(Piksel(once, kMavi), 5000) << "the card's button is not on screen";
    ASSERT_TRUE(m.Tikla(pencere, dugmeler[u"FGuncelleBtn"_s]));
    EXPECT_EQ(SatirBekle(p, satirlar, u"indirme "_s),
              u"indirme https://nuvra.localhost/NuvraM_1.3.0_linux"_s);
    // The progress box replaces the button on screen: its "%0" adds green.
    QImage sonra;
    QDeadlineTimer resimSiniri(10'000);
    while (Piksel(sonra = m.Goruntu(u"root"_s), kMavi) >= 1000 && !resimSiniri.hasExpired())
        p.waitForFinished(200);
    EXPECT_LT(Piksel(sonra, kMavi), 1000);
    EXPECT_GT(Piksel(sonra, kYesil), Piksel(once, kYesil));

    ASSERT_TRUE(m.Tikla(pencere, dugmeler[u"FGuncelleSonraBtn"_s]));
    EXPECT_FALSE(SatirBekle(p, satirlar, u"kapandi"_s).isEmpty());
    EXPECT_TRUE(p.waitForFinished(10'000));
    EXPECT_EQ(p.exitCode(), 0);
    if (p.state() != QProcess::NotRunning)
        p.kill();
}

} // namespace
} // namespace nuvra::test
