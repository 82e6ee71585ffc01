// The whole update of the built program, on a copy of it in a temporary program folder on a virtual
// desktop, driven by real input (xdotool through XTEST): the menu's "Nuvra Güncelle", the card and the
// question over it, its "Evet" (or a forced update's "Tamam"); the local ecosystem offers a newer, signed
// build (a small real program reporting 99.0.0), the program ends, the installer script swaps it in, the new
// version reports its start and stays.

#include "fixtures/AltSurec.h"
#include "fixtures/KabukEkrani.h"
#include "fixtures/ProgramOturumu.h"
#include "fixtures/SanalMasaustu.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSet>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace nuvra::test {
namespace {

constexpr QRgb kGuncelleMavisi = 0x0080FF; // the card's "⬇  GÜNCELLE", the question's default button
constexpr QRgb kSonraGrisi = 0x3A3A3A;     // the card's "Sonra" and "Tamam", the question's other button
constexpr QRgb kKartZemini = 0x1E1E1E;     // the card's box
constexpr QRgb kBilgiToastu = 0x1565C0;    // "🆕 ..." with an optional update
constexpr QRgb kUyariToastu = 0xF57C00;    // "🚨 ..." with a forced one
constexpr int kKartDugmesiYuksekligi = 46; // the question's buttons are lower

QByteArray Oku(const QString& AYol) {
    QFile f(AYol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString Bul(const QString& AKlasor, const QString& AAd) {
    QDirIterator it(AKlasor, {AAd}, QDir::Files, QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

// The areas of ARenk at least AEnAz: the card's buttons (ASoru false) or the question box's (true).
std::vector<QRect> Dugmeler(const QImage& AEkran, QRgb ARenk, bool ASoru) {
    std::vector<QRect> r;
    for (const QRect& a : RenkAlanlari(AEkran, ARenk, ASoru ? QSize(60, 20) : QSize(100, 36)))
        if ((a.height() < kKartDugmesiYuksekligi - 6) == ASoru)
            r.push_back(a);
    return r;
}

// From the signed-out home page: the hamburger and "Nuvra Güncelle".
bool MenudenGuncelle(const TProgramOturumu& AOturum) {
    QImage g;
    if (!AOturum.GoruntuBekle(GirisFormuVar, &g))
        return false;
    // The menu is built once the featured links came.
    if (AOturum.SatirBekle(u"[OT508-ONECIKAN] 3 dinamik marka eklendi"_s).isEmpty())
        return false;
    return AOturum.Tikla(BolgeNoktasi(g.width(), 0, true)) && AOturum.GoruntuBekle(MenuAcik) &&
           AOturum.Tikla(MenuOgesi(g.width(), kMenuNuvraGuncelle));
}

// Waits until the screen shows AKosul (given the screen); the last screen taken.
bool EkrandaBekle(const TSanalMasaustu& AMasaustu, const std::function<bool(const QImage&)>& AKosul,
                  QImage& AEkran) {
    return KosulBekle(
        [&] {
            AEkran = AMasaustu.Goruntu(u"root"_s);
            return AKosul(AEkran);
        },
        60s);
}

// The program signed out on a virtual desktop, the local ecosystem offering the newer build as 99.0.0
// (AEkoArgumanlari: more of its options), or without it the running version only.
struct TGuncellemeOturumu {
    explicit TGuncellemeOturumu(QStringList AEkoArgumanlari, bool AYeniSurum = true)
        : Oturum(Masaustu,
                 AYeniSurum ? QStringList{u"--guncelleme-programi"_s, QStringLiteral(NUVRA_YENI_SURUM_DENEME),
                                          u"--surum"_s, u"99.0.0"_s} +
                                  AEkoArgumanlari
                            : AEkoArgumanlari) {}
    TSanalMasaustu Masaustu{/*APencereYoneticisi=*/false};
    TProgramOturumu Oturum;
    std::string Hata;
    bool Baslat() {
        if (!Masaustu.Hazir())
            Hata = Masaustu.Hata().toStdString();
        else if (!Oturum.Hazir() || !Oturum.Baslat())
            Hata = Oturum.Hata().toStdString();
        return Hata.empty();
    }
};

// The found update by the menu: the card (a surface of the main window) with the offer toast above it and
// the question box above both; its default button ("Evet", or "Tamam" when forced) pressed by a real click,
// and the card follows the download to its verified end; the program ends, the script swaps and starts the
// new version, which reports its start.
void GuncellemeSoruyla(TGuncellemeOturumu& AOturum, QRgb AToast, const QString& AEkranAdi) {
    const TSanalMasaustu& m = AOturum.Masaustu;
    TProgramOturumu& p = AOturum.Oturum;
    const QByteArray eski = Oku(p.ProgramKlasoru(u"Nuvra"_s));
    const int once = p.SatirSayisi();
    ASSERT_TRUE(MenudenGuncelle(p)) << p.LogSonu();
    ASSERT_FALSE(p.SatirBekle(u"[AUTO-UPDATE] ✅ Yeni güncelleme mevcut: "_s, once).isEmpty()) << p.LogSonu();
    QImage ekran;
    ASSERT_TRUE(EkrandaBekle(
        m,
        [&](const QImage& A) {
            const QRect pencere = m.Geometri(p.Pencere());
            const std::vector<QRect> toast = RenkAlanlari(A.copy(pencere), AToast, QSize(150, 30));
            return !Dugmeler(A, kGuncelleMavisi, false).empty() &&
                   !Dugmeler(A, kGuncelleMavisi, true).empty() && !toast.empty();
        },
        ekran))
        << p.LogSonu();
    EXPECT_TRUE(EkranKaydet(ekran.copy(m.Geometri(p.Pencere())), AEkranAdi));
    const QRect soru = Dugmeler(ekran, kGuncelleMavisi, true).front();
    const int tiklamadan = p.SatirSayisi();
    ASSERT_TRUE(p.Tikla(soru.center() - m.Geometri(p.Pencere()).topLeft()));
    EXPECT_FALSE(p.SatirBekle(u"[OT500g-GUNCELLE] indirme kartta gosteriliyor"_s, tiklamadan).isEmpty())
        << p.LogSonu();
    EXPECT_FALSE(p.SatirBekle(u"[OT500g-GUNCELLE] progress bitti basarili=True"_s, tiklamadan).isEmpty())
        << p.LogSonu();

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

TEST(GercekGirdi, TheMenuUpdatesACopyOfTheProgramToTheNewVersionWhichStarts) {
    TGuncellemeOturumu o({});
    ASSERT_TRUE(o.Baslat()) << o.Hata;
    GuncellemeSoruyla(o, kBilgiToastu, u"guncelleme_gercek_kart.png"_s);
    EXPECT_TRUE(o.Oturum.LogdaVar(u"[AUTO-UPDATE] ✅ User accepted update"_s));
}

TEST(GercekGirdi, AForcedUpdateIsInstalledWithTheCardShowingItsProgress) {
    TGuncellemeOturumu o({u"--zorunlu-guncelleme"_s});
    ASSERT_TRUE(o.Baslat()) << o.Hata;
    GuncellemeSoruyla(o, kUyariToastu, u"guncelleme_zorunlu_kart.png"_s);
    EXPECT_TRUE(o.Oturum.LogdaVar(u"[AUTO-UPDATE] 🔥 Forced update dialog accepted"_s));
}

// Up to date: the card in check mode dims the window's page, which stays drawn behind it, and the first
// picture of the window without the card, after a real click on "Tamam", is the page again (not a blank base
// a watchdog would restore later).
TEST(GercekGirdi, TheWindowsPageIsDrawnBehindTheCardAndAtOnceAfterTamam) {
    TGuncellemeOturumu o({}, /*AYeniSurum=*/false);
    ASSERT_TRUE(o.Baslat()) << o.Hata;
    TProgramOturumu& p = o.Oturum;
    const int once = p.SatirSayisi();
    ASSERT_TRUE(MenudenGuncelle(p)) << p.LogSonu();
    QImage kartli;
    ASSERT_TRUE(
        p.GoruntuBekle([](const QImage& A) { return !Dugmeler(A, kSonraGrisi, false).empty(); }, &kartli))
        << p.LogSonu();
    EXPECT_TRUE(p.LogdaVar(u"[OT501-GUNCELLE] kontrol bitti guncel=True"_s, once)) << p.LogSonu();
    EXPECT_TRUE(EkranKaydet(kartli, u"guncelleme_tamam_oncesi.png"_s));
    // Outside the card's box the page shows through the dim: many colours, not one flat fill.
    const std::vector<QRect> kart = RenkAlanlari(kartli, kKartZemini, QSize(200, 200));
    ASSERT_FALSE(kart.empty());
    QSet<QRgb> renkler;
    for (int y = 0; y < kartli.height(); y += 2)
        for (int x = 0; x < kartli.width(); x += 2)
            if (!kart.front().contains(x, y))
                renkler.insert(kartli.pixel(x, y));
    EXPECT_GT(renkler.size(), 16) << "the page behind the card is not drawn";

    const QRect tamam = Dugmeler(kartli, kSonraGrisi, false).front();
    const int tiklamadan = p.SatirSayisi();
    ASSERT_TRUE(p.Tikla(tamam.center()));
    QImage sonra;
    ASSERT_TRUE(p.GoruntuBekle(
        [](const QImage& A) { return RenkAlanlari(A, kKartZemini, QSize(200, 200)).empty(); }, &sonra))
        << p.LogSonu();
    EXPECT_TRUE(GirisFormuVar(sonra)) << "the first picture after the card is not the page";
    EXPECT_FALSE(p.LogdaVar(u"[OT666-TABAN]"_s, tiklamadan)) << p.LogSonu();
    EXPECT_TRUE(EkranKaydet(sonra, u"guncelleme_tamam_sonrasi.png"_s));
}

} // namespace
} // namespace nuvra::test
