// The process diagnostics in child processes: a small program linked with them installs them for a program
// file in the test's folder and then faults, overflows its stack, throws, or ends through a library loaded
// after its start; the test reads what the log holds and how the child ended.
#include "app/u_nuvra_tani.h"
#include "fixtures/AltSurec.h"
#include "fixtures/GeciciKlasor.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

using namespace std::chrono_literals;
using nuvra::test::DosyaOku;
using nuvra::test::LogSatirlari;
using nuvra::test::TAltSurec;
using nuvra::test::TGeciciKlasor;

namespace {

// An address text inside the program: 16 hex digits, "=", the program's file name, "+", the offset.
const QString kProgramdaAdres = QStringLiteral("[0-9A-F]{16}=Nuvra\\+[0-9A-F]+");

struct TSonuc {
    int Kod = -1;   // exit code, -1 when ended by a signal
    int Sinyal = 0; // the ending signal
    QStringList Satirlar;
    bool LogVar = false;
};

class TaniTest : public ::testing::Test {
protected:
    void SetUp() override {
        QDir().mkpath(FKlasor.Yol("prog"));
        FProgram = FKlasor.Yol("prog/Nuvra");
    }
    void Ac() { FKlasor.Yaz("prog/nuvra_tani.ac", {}); }
    QString Log() const { return FKlasor.Yol("prog/nuvra_tani.log"); }

    TSonuc Calistir(const QString& ADurum) {
        TAltSurec cocuk(QStringLiteral(NUVRA_TANI_COCUGU), {QStringLiteral("LANG=C.UTF-8")},
                        {FProgram, ADurum, QStringLiteral(NUVRA_TANI_KITAPLIGI)});
        TSonuc s;
        s.Kod = cocuk.Bekle(120s);
        s.Sinyal = cocuk.BitirenSinyal();
        s.LogVar = QFileInfo::exists(Log());
        s.Satirlar = LogSatirlari(Log());
        return s;
    }

    static QString Satir(const TSonuc& ASonuc, const QString& AParca) {
        for (const QString& s : ASonuc.Satirlar)
            if (s.contains(AParca))
                return s;
        return {};
    }

    TGeciciKlasor FKlasor;
    QString FProgram;
};

TEST_F(TaniTest, BirSegmentasyonHatasiAdresiModulVeYiginKelimeleriyleYazilirVeSurecSinyalleOlur) {
    Ac();
    const TSonuc s = Calistir("segv");
    EXPECT_EQ(s.Sinyal, SIGSEGV);
    ASSERT_FALSE(s.Satirlar.isEmpty());
    EXPECT_TRUE(s.Satirlar.first().contains(QRegularExpression(
        "^\\d\\d:\\d\\d:\\d\\d\\.\\d{3}  --- nuvra_tani basladi: " + QRegularExpression::escape(FProgram) +
        "$")))
        << s.Satirlar.first().toStdString();
    const QString veh = Satir(s, "VEH kod=C0000005");
    EXPECT_TRUE(veh.contains(QRegularExpression(
        "  VEH kod=C0000005 sinyal=SIGSEGV adres=" + kProgramdaAdres + " erisim=0000000000000000 rip=" +
        kProgramdaAdres + " yigin: \\[0\\]=[0-9A-F]{16}.* \\[8\\]=.* izler: <" + kProgramdaAdres)))
        << veh.toStdString();
    EXPECT_TRUE(Satir(s, "UNHANDLED kod=C0000005 adres=").contains(QRegularExpression(kProgramdaAdres)));
    // The diagnostics log is the user's alone.
    struct stat st {};
    ASSERT_EQ(::stat(Log().toLocal8Bit().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST_F(TaniTest, YiginTasmasiKendiSatiriylaYazilir) {
    Ac();
    const TSonuc s = Calistir("tasma");
    EXPECT_EQ(s.Sinyal, SIGSEGV);
    const QString tasma = Satir(s, "YIGIN TASMASI");
    // No time stamp: the line is built with the least stack of all.
    EXPECT_TRUE(tasma.contains(
        QRegularExpression("^VEH C00000FD YIGIN TASMASI tid=[0-9A-F]{16} yiginTaban=[0-9A-F]{16} "
                           "yiginSinir=[0-9A-F]{16} rip=[0-9A-F]{16} rsp=[0-9A-F]{16} "
                           "izler:( [0-9A-F]{16})+$")))
        << tasma.toStdString();
    EXPECT_FALSE(Satir(s, "UNHANDLED kod=C0000005").isEmpty());
}

TEST_F(TaniTest, AbortCikisKancasindanVeSinyaldenYazilir) {
    Ac();
    const TSonuc s = Calistir("abort");
    EXPECT_EQ(s.Sinyal, SIGABRT);
    // The trace starts at the program's own call of abort.
    EXPECT_TRUE(Satir(s, "TERMINATEPROCESS(kendi) kod=6 (abort) izler: <")
                    .contains(QRegularExpression("izler: <" + kProgramdaAdres)));
    EXPECT_FALSE(Satir(s, "VEH kod=C0000409 sinyal=SIGABRT").isEmpty());
}

TEST_F(TaniTest, AtilipYakalananIstisnaDilIstisnasiSatiriVerirIzsiz) {
    Ac();
    const TSonuc s = Calistir("istisna");
    EXPECT_EQ(s.Kod, 0);
    const QString satir = Satir(s, "VEH kod=0EEDFADE");
    EXPECT_TRUE(satir.contains(QRegularExpression(
        "VEH kod=0EEDFADE adres=" + kProgramdaAdres +
        " nesne=[0-9A-F]{16}.* tur=St13runtime_error rip=" + kProgramdaAdres + " yigin: \\[0\\]=")))
        << satir.toStdString();
    EXPECT_FALSE(satir.contains(" izler:"));
    EXPECT_FALSE(Satir(s, "  istisna yakalandi").isEmpty());
}

TEST_F(TaniTest, YakalanmayanIstisnaUnhandledSatiriVerir) {
    Ac();
    const TSonuc s = Calistir("yakalanmayan");
    EXPECT_EQ(s.Sinyal, SIGABRT);
    EXPECT_TRUE(Satir(s, "UNHANDLED kod=0EEDFADE")
                    .contains(QRegularExpression("UNHANDLED kod=0EEDFADE adres=" + kProgramdaAdres +
                                                 " tur=St11logic_error izler: <")));
}

// The library is loaded after the start; the exit it makes through its own import is seen once a scan has
// hooked it: a scan driven by the program, and the scanner thread on its own schedule.
TEST_F(TaniTest, SonradanYuklenenKitaplikCikisiTaramadanSonraYazilir) {
    for (const char* durum : {"cikis", "tarayici"}) {
        SCOPED_TRACE(durum);
        QFile::remove(Log());
        Ac();
        const TSonuc s = Calistir(durum);
        EXPECT_EQ(s.Kod, 3);
        EXPECT_TRUE(Satir(s, "modul: libtani_cikis_deneme.so taban=")
                        .contains(QRegularExpression("taban=[0-9A-F]{16} \\(cikis kancasi 1 ithalat\\)$")));
        EXPECT_FALSE(Satir(s, "modul: Nuvra taban=").isEmpty());
        const QString cikis = Satir(s, "EXITPROCESS kod=3 (exit) izler: <");
        EXPECT_TRUE(cikis.contains(QRegularExpression("<[0-9A-F]{16}=libtani_cikis_deneme\\.so\\+[0-9A-F]+")))
            << cikis.toStdString();
    }
}

TEST_F(TaniTest, UzerineYazilanKancaTaramadaYazilirVeYenidenKurulur) {
    Ac();
    const TSonuc s = Calistir("bozma");
    EXPECT_EQ(s.Kod, 3);
    const QString bozma = Satir(s, "cikis kancasi bozulmus: ");
    EXPECT_TRUE(bozma.contains(
        QRegularExpression("  cikis kancasi bozulmus: libtani_cikis_deneme\\.so exit "
                           "yuva=[0-9A-F]{16}=libtani_cikis_deneme\\.so\\+[0-9A-F]+ "
                           "deger=[0-9A-F]{16}=libc\\.so\\.6\\+[0-9A-F]+ \\(yeniden kuruldu\\)$")))
        << bozma.toStdString();
    EXPECT_FALSE(Satir(s, "EXITPROCESS kod=3 (exit) izler: <").isEmpty());
}

// kill ends the process only when aimed at it: another process's kill goes through without a line.
TEST_F(TaniTest, KillYalnizKendineYoneldigindeYazilir) {
    Ac();
    const TSonuc baska = Calistir("kill_baska");
    EXPECT_EQ(baska.Kod, 0);
    EXPECT_TRUE(Satir(baska, "TERMINATEPROCESS").isEmpty());
    QFile::remove(Log());
    const TSonuc kendi = Calistir("kill_kendi");
    EXPECT_EQ(kendi.Sinyal, SIGTERM);
    EXPECT_TRUE(Satir(kendi, "TERMINATEPROCESS(kendi) kod=15 (kill) izler: <")
                    .contains(QRegularExpression("izler: <" + kProgramdaAdres)));
}

TEST_F(TaniTest, AnahtarKapaliykenHicbirSeyYazilmazVeKancaKurulmaz) {
    const TSonuc s = Calistir("kapali");
    // 3: the library's exit went straight through; the child checked for handlers of ours before.
    EXPECT_EQ(s.Kod, 3);
    EXPECT_FALSE(s.LogVar);
}

TEST_F(TaniTest, TarayiciProgramSonundaBeklemedenDurur) {
    Ac();
    EXPECT_EQ(Calistir("bitis").Kod, 0);
}

// The log is emptied when it has grown past 512 KiB at the moment a line is written, not before: a file of
// exactly 512 KiB takes the start line and is emptied by the next line (the start line goes with it); one
// byte more and the start line already finds it emptied. A small file is kept.
TEST_F(TaniTest, BuyuyenLogYaziliskenBosaltilir) {
    struct TDurum {
        qsizetype Boy;
        bool Korunur;        // the earlier content is still there
        bool BaslangicIlkte; // the start line is the file's first line
    };
    for (const TDurum d :
         {TDurum{1000, true, false}, TDurum{524288, false, false}, TDurum{524289, false, true}}) {
        SCOPED_TRACE(d.Boy);
        Ac();
        FKlasor.Yaz("prog/nuvra_tani.log", QByteArray(d.Boy, 'x'));
        EXPECT_EQ(Calistir("istisna").Kod, 0);
        const QByteArray veri = DosyaOku(Log());
        EXPECT_EQ(veri.startsWith(QByteArray(d.Boy, 'x')), d.Korunur);
        EXPECT_EQ(veri.mid(12).startsWith("  --- nuvra_tani basladi: "), d.BaslangicIlkte);
        EXPECT_TRUE(veri.contains("istisna yakalandi"));
    }
}

TEST(TaniAnahtari, SurumIsaretiYaDaAnahtarDosyasiAcar) {
    TGeciciKlasor klasor;
    const QString isaret = klasor.Yol("nuvrax");
    EXPECT_FALSE(nuvra::TaniAcikMi(klasor.Yol("prog"), isaret));
    klasor.Yaz("prog/nuvra_tani.ac", {});
    EXPECT_TRUE(nuvra::TaniAcikMi(klasor.Yol("prog"), isaret));
    QFile::remove(klasor.Yol("prog/nuvra_tani.ac"));
    QDir().mkpath(isaret);
    EXPECT_TRUE(nuvra::TaniAcikMi(klasor.Yol("prog"), isaret));
}

} // namespace
