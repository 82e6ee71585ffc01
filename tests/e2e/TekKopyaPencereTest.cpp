// A second start of the real program on a real display with a window manager (Xvfb and openbox): the first
// copy's window, minimised, comes back and becomes the active window; the second start ends with status 0 and
// its one line. Read from the window manager's own properties (xprop), the window found by its title; its
// class is the desktop entry's StartupWMClass.

#include "fixtures/AltSurec.h"
#include "fixtures/GeciciKlasor.h"
#include "fixtures/GeciciLog.h"
#include "fixtures/QtUygulamasi.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <csignal>

using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace nuvra::test {
namespace {

class TekKopyaPencere : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* arac : {"Xvfb", "openbox", "xdotool", "xprop"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(arac)).isEmpty())
                GTEST_SKIP() << arac << " is not installed";
        QtUygulamasi::Hazirla();
        for (const char* k : {"prog", "ev/tmp", "ev/run"})
            QDir().mkpath(FKlasor.Yol(QString::fromLatin1(k)));
        QFile::setPermissions(FKlasor.Yol("ev/run"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        ASSERT_TRUE(QFile::copy(QStringLiteral(NUVRA_PROGRAM_YOLU), Program()));
        QFile::setPermissions(Program(), QFile::permissions(Program()) | QFileDevice::ExeOwner);

        // A display number of its own: the server picks a free one and writes it to its stdout.
        const QString ekranNo = FKlasor.Yol("ekran.txt");
        FXvfb = std::make_unique<TAltSurec>(
            QStandardPaths::findExecutable(u"Xvfb"_s), QStringList{"PATH=" + qEnvironmentVariable("PATH")},
            QStringList{"-displayfd", "1", "-screen", "0", "1366x768x24", "-nolisten", "tcp"}, ekranNo);
        ASSERT_TRUE(KosulBekle([&] { return DosyaOku(ekranNo).endsWith('\n') || FXvfb->Bitti(); }, 30s));
        FEkran = u":"_s + QString::fromLatin1(DosyaOku(ekranNo).trimmed());
        ASSERT_GT(FEkran.size(), 1);
        FOpenbox = std::make_unique<TAltSurec>(QStandardPaths::findExecutable(u"openbox"_s),
                                               QStringList{"DISPLAY=" + FEkran, "HOME=" + FKlasor.Yol("ev"),
                                                           "PATH=" + qEnvironmentVariable("PATH")});
        ASSERT_TRUE(KosulBekle(
            [&] {
                return Arac(u"xprop"_s, {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("# 0x");
            },
            30s));
    }
    void TearDown() override {
        // The program first, then the window manager, then the display.
        for (auto* s : {FIlk.get(), FOpenbox.get(), FXvfb.get()}) {
            if (s && !s->Bitti()) {
                s->SinyalGonder(SIGTERM);
                s->Bekle(30s);
            }
        }
    }

    QString Program() const { return FKlasor.Yol("prog/Nuvra"); }
    QString Log() const { return FKlasor.Yol("prog/logs/Nuvra.log"); }
    QStringList Ortam() const {
        return {"HOME=" + FKlasor.Yol("ev"),
                "XDG_DATA_HOME=" + FKlasor.Yol("ev/.local/share"),
                "XDG_CONFIG_HOME=" + FKlasor.Yol("ev/.config"),
                "TMPDIR=" + FKlasor.Yol("ev/tmp"),
                "XDG_RUNTIME_DIR=" + FKlasor.Yol("ev/run"),
                "DISPLAY=" + FEkran,
                "QT_QPA_PLATFORM=xcb",
                "NUVRA_YALNIZ_YEREL=1",
                "NUVRA_AYAR_DOSYASI=" + FKlasor.Yol("yok/nuvra_ayar.ini")};
    }
    // The output of an X tool on this display.
    QString Arac(const QString& AAd, const QStringList& AArgumanlar) const {
        QProcess p;
        QProcessEnvironment o = QProcessEnvironment::systemEnvironment();
        o.insert(u"DISPLAY"_s, FEkran);
        p.setProcessEnvironment(o);
        p.start(AAd, AArgumanlar);
        if (!p.waitForFinished(30000))
            return {};
        return QString::fromLocal8Bit(p.readAllStandardOutput());
    }
    QString AktifPencere() const {
        const QString s = Arac(u"xprop"_s, {"-root", "_NET_ACTIVE_WINDOW"});
        return s.section(u"# "_s, 1).trimmed();
    }
    QString PencereDurumu(const QString& APencere) const {
        return Arac(u"xprop"_s, {"-id", APencere, "WM_STATE"})
            .section(u"window state: "_s, 1)
            .section('\n', 0, 0);
    }

    TGeciciKlasor FKlasor;
    QString FEkran;
    std::unique_ptr<TAltSurec> FXvfb;
    std::unique_ptr<TAltSurec> FOpenbox;
    std::unique_ptr<TAltSurec> FIlk;
};

TEST_F(TekKopyaPencere, ASecondStartBringsTheMinimisedWindowBackAsTheActiveOne) {
    FIlk = std::make_unique<TAltSurec>(Program(), Ortam());
    // Once the views have shown their splash pages the window keeps its native window (Qt makes a new one
    // when the first web view arrives in the shown window).
    ASSERT_TRUE(KosulBekle(
        [&] {
            return !LogSatirlari(Log()).filter(u"[OT494-GATE] 1.NavComp splash hazir"_s).isEmpty() ||
                   FIlk->Bitti();
        },
        60s));
    ASSERT_FALSE(FIlk->Bitti());
    // The active window is the program's top-level window, titled "Nuvra".
    QString pencere;
    ASSERT_TRUE(KosulBekle(
        [&] {
            pencere = AktifPencere();
            return !pencere.isEmpty() && pencere != u"0x0"_s &&
                   Arac(u"xprop"_s, {"-id", pencere, "WM_NAME"}).contains(u"\"Nuvra\""_s);
        },
        30s))
        << AktifPencere().toStdString();
    ASSERT_EQ(PencereDurumu(pencere), u"Normal"_s);
    // The desktop ties the window to its entry by the window's class: the entry's StartupWMClass.
    const QString girdi =
        QString::fromUtf8(DosyaOku(NUVRA_KAYNAK_KOKU "/data/com.nuvrabiz.Nuvra.desktop.in"));
    const QString sinif = QRegularExpression(u"^StartupWMClass=(.+)$"_s, QRegularExpression::MultilineOption)
                              .match(girdi)
                              .captured(1);
    const QString wmClass = Arac(u"xprop"_s, {"-id", pencere, "WM_CLASS"}).trimmed();
    ASSERT_FALSE(sinif.isEmpty());
    EXPECT_TRUE(wmClass.endsWith(u", \""_s + sinif + u"\""_s)) << wmClass.toStdString();

    Arac(u"xdotool"_s, {"windowminimize", QString::number(pencere.toULong(nullptr, 16))});
    ASSERT_TRUE(
        KosulBekle([&] { return PencereDurumu(pencere) == u"Iconic"_s && AktifPencere() != pencere; }, 30s));

    const QString cikti = FKlasor.Yol("ikinci.txt");
    TAltSurec ikinci(Program(), Ortam(), {}, cikti);
    EXPECT_EQ(ikinci.Bekle(30s), 0);
    EXPECT_EQ(DosyaOku(cikti), "Nuvra zaten calisiyor: istek calisan kopyaya iletildi (TAMAM pid=" +
                                   QByteArray::number(FIlk->Pid()) + ")\n");
    EXPECT_TRUE(
        KosulBekle([&] { return PencereDurumu(pencere) == u"Normal"_s && AktifPencere() == pencere; }, 30s))
        << pencere.toStdString() << " " << PencereDurumu(pencere).toStdString() << " "
        << AktifPencere().toStdString();
    const QStringList m = ZamansizSatirlar(Log());
    EXPECT_EQ(m.filter(u"INFO - [TEK-KOPYA] pencere one getirildi"_s).size(), 1);
    EXPECT_EQ(m.filter(u"Matrix Logger initialized"_s).size(), 1);
}

} // namespace
} // namespace nuvra::test
