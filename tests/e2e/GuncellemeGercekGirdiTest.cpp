// The whole update of the built program, on a copy of it in a temporary program folder on a virtual
// desktop, driven by real input (xdotool through XTEST): the menu's "Nuvra Güncelle", the card, its
// "⬇  GÜNCELLE"; the local ecosystem offers a newer, signed build (a small real program reporting 99.0.0),
// the program ends, the installer script swaps it in, the new version reports its start and stays.

#include "fixtures/AltSurec.h"
#include "fixtures/KabukEkrani.h"
#include "fixtures/ProgramOturumu.h"
#include "fixtures/SanalMasaustu.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace nuvra::test {
namespace {

constexpr QRgb kGuncelleMavisi = 0x0080FF; // the card's "⬇  GÜNCELLE"
constexpr QRgb kSonraGrisi = 0x3A3A3A;     // the card's "Sonra"

QByteArray Oku(const QString& AYol) {
    QFile f(AYol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString Bul(const QString& AKlasor, const QString& AAd) {
    QDirIterator it(AKlasor, {AAd}, QDir::Files, QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

// From the signed-out home page: the hamburger, "Nuvra Güncelle", until the card (a window of its own over
// the main window) shows a button of AButonRengi; its rectangle on the screen, and the screen.
bool KartDugmesineKadar(const TSanalMasaustu& AMasaustu, const TProgramOturumu& AOturum, QRgb AButonRengi,
                        QRect& ADugme, QImage& AEkran) {
    QImage g;
    if (!AOturum.GoruntuBekle(GirisFormuVar, &g))
        return false;
    // The menu is built once the featured links came.
    if (AOturum.SatirBekle(u"[OT508-ONECIKAN] 3 dinamik marka eklendi"_s).isEmpty())
        return false;
    if (!AOturum.Tikla(BolgeNoktasi(g.width(), 0, true)) || !AOturum.GoruntuBekle(MenuAcik))
        return false;
    const int once = AOturum.SatirSayisi();
    if (!AOturum.Tikla(MenuOgesi(g.width(), kMenuNuvraGuncelle)) ||
        AOturum.SatirBekle(u"[AUTO-UPDATE] ✅ Yeni güncelleme mevcut: "_s, once).isEmpty())
        return false;
    return KosulBekle(
        [&] {
            AEkran = AMasaustu.Goruntu(u"root"_s);
            const std::vector<QRect> r = RenkAlanlari(AEkran, AButonRengi, QSize(100, 36));
            if (r.empty())
                return false;
            ADugme = r.front();
            return true;
        },
        60s);
}

// The program signed out on a virtual desktop, the local ecosystem offering the newer build as 99.0.0.
struct TGuncellemeOturumu {
    TSanalMasaustu Masaustu{/*APencereYoneticisi=*/false};
    TProgramOturumu Oturum{
        Masaustu,
        {u"--guncelleme-programi"_s, QStringLiteral(NUVRA_YENI_SURUM_DENEME), u"--surum"_s, u"99.0.0"_s}};
    std::string Hata;
    bool Baslat() {
        if (!Masaustu.Hazir())
            Hata = Masaustu.Hata().toStdString();
        else if (!Oturum.Hazir() || !Oturum.Baslat())
            Hata = Oturum.Hata().toStdString();
        return Hata.empty();
    }
};

TEST(GercekGirdi, TheMenuUpdatesACopyOfTheProgramToTheNewVersionWhichStarts) {
    TGuncellemeOturumu o;
    ASSERT_TRUE(o.Baslat()) << o.Hata;
    const TSanalMasaustu& m = o.Masaustu;
    TProgramOturumu& p = o.Oturum;
    const QByteArray eski = Oku(p.ProgramKlasoru(u"Nuvra"_s));
    // The card in update mode: its blue "⬇  GÜNCELLE", found on the screen and clicked at that point of the
    // main window.
    QRect dugme;
    QImage ekran;
    ASSERT_TRUE(KartDugmesineKadar(m, p, kGuncelleMavisi, dugme, ekran)) << p.LogSonu();
    EXPECT_TRUE(EkranKaydet(ekran.copy(m.Geometri(p.Pencere())), u"guncelleme_gercek_kart.png"_s));
    ASSERT_TRUE(p.Tikla(dugme.center() - m.Geometri(p.Pencere()).topLeft()));

    // The program ends by itself, the script swaps and starts the new version, which reports its start.
    EXPECT_EQ(p.Bekle(120s), 0) << p.LogSonu();
    const QString calisti = p.ProgramKlasoru(u"nuvram_yeni_surum_calisti.txt"_s);
    ASSERT_TRUE(KosulBekle([&] { return QFileInfo::exists(calisti); }, 60s)) << p.LogSonu();
    EXPECT_EQ(Oku(calisti), "yeni surum calisti: 99.0.0\n");
    const QString betikLogu = Bul(p.ProgramKlasoru(), u"nuvram_update.log"_s);
    ASSERT_FALSE(betikLogu.isEmpty());
    ASSERT_TRUE(KosulBekle([&] { return Oku(betikLogu).contains("Script finished"); }, 60s))
        << Oku(betikLogu).toStdString();
    EXPECT_TRUE(Oku(betikLogu).contains("Start result: version 99.0.0 started"))
        << Oku(betikLogu).toStdString();
    QProcess surum;
    surum.start(p.ProgramKlasoru(u"Nuvra"_s), {u"--surum"_s});
    ASSERT_TRUE(surum.waitForFinished(10000));
    EXPECT_EQ(surum.readAllStandardOutput(), "99.0.0\n");
    EXPECT_EQ(Oku(p.ProgramKlasoru(u"Nuvra.backup"_s)), eski);
    const QStringList log = p.Satirlar();
    EXPECT_FALSE(log.filter(u"[AUTO-UPDATE] OT140: imza dogrulandi"_s).isEmpty());
    EXPECT_FALSE(log.filter(u"[AUTO-UPDATE] ✅ Yeni surum dogrulandi: 99.0.0"_s).isEmpty());
}

// "Sonra" closes the card and the window's own content is back at once, not after a watchdog forced it.
TEST(GercekGirdi, AfterTheCardTheMainWindowShowsItsPageAgain) {
    TGuncellemeOturumu o;
    ASSERT_TRUE(o.Baslat()) << o.Hata;
    const TSanalMasaustu& m = o.Masaustu;
    TProgramOturumu& p = o.Oturum;
    QRect sonra;
    QImage ekran;
    ASSERT_TRUE(KartDugmesineKadar(m, p, kSonraGrisi, sonra, ekran)) << p.LogSonu();
    const int once = p.SatirSayisi();
    ASSERT_TRUE(p.Tikla(sonra.center() - m.Geometri(p.Pencere()).topLeft()));
    QImage g;
    ASSERT_TRUE(p.GoruntuBekle(GirisFormuVar, &g)) << p.LogSonu();
    EXPECT_FALSE(p.LogdaVar(u"[OT666-TABAN]"_s, once)) << p.LogSonu();
    EXPECT_TRUE(EkranKaydet(g, u"guncelleme_sonra_pencere.png"_s));
}

} // namespace
} // namespace nuvra::test
