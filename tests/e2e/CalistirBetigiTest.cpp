// "./nuvra.sh run" as a user runs it, against the built tree and without building (NUVRA_DERLE=0): the
// local ecosystem on a free port, the demo user signed in, the real program (a copy in a program folder of
// the test's, so its log is the test's own) in the script's isolated home. The ecosystem's control host asks
// the messenger page for a socket refresh; the program restarts itself; the script follows the new copy and
// keeps the ecosystem up; SIGINT (Ctrl-C) ends the script, the new copy and the ecosystem.

#include "fixtures/AltSurec.h"
#include "fixtures/GeciciKlasor.h"
#include "fixtures/GeciciLog.h"
#include "services/HttpIstemci.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <gtest/gtest.h>

#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace nuvra::test {
namespace {

const QString kHazir = u"[MAIN] ana pencere acildi, olay dongusu basliyor"_s;

// The socket inodes among a process's descriptors.
QSet<QString> Soketler(long APid) {
    QSet<QString> s;
    const QString klasor = u"/proc/"_s + QString::number(APid) + u"/fd"_s;
    for (const QString& fd : QDir(klasor).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        const QString hedef = QFile::symLinkTarget(klasor + '/' + fd);
        const QString ad = QFileInfo(hedef).fileName();
        if (ad.startsWith(u"socket:["_s))
            s.insert(ad);
    }
    return s;
}

// The listening TCP socket on 127.0.0.1:APort, as "socket:[<inode>]"; empty when nothing listens there.
QString DinleyenSoket(int APort) {
    QFile tablo(u"/proc/net/tcp"_s);
    if (!tablo.open(QIODevice::ReadOnly))
        return {};
    const QByteArray yerel = "0100007F:" + QByteArray::number(APort, 16).toUpper().rightJustified(4, '0');
    for (const QByteArray& satir : tablo.readAll().split('\n')) {
        const QList<QByteArray> a = satir.simplified().split(' ');
        if (a.size() > 9 && a[1] == yerel && a[3] == "0A")
            return u"socket:["_s + QString::fromLatin1(a[9]) + u"]"_s;
    }
    return {};
}

bool Yasiyor(long APid) {
    if (APid <= 0 || ::kill(static_cast<pid_t>(APid), 0) != 0)
        return false;
    // A zombie has ended.
    QFile stat(u"/proc/"_s + QString::number(APid) + u"/stat"_s);
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray s = stat.readAll();
    const qsizetype kapa = s.lastIndexOf(')');
    return kapa < 0 || s.mid(kapa + 2, 1) != "Z";
}

// A TCP port that nothing listens on now, for the engine's remote debugging.
int BosPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

class CalistirBetigi : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(FKlasor.Yol("prog")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(NUVRA_PROGRAM_YOLU), Program()));
        QFile::setPermissions(Program(), QFile::permissions(Program()) | QFileDevice::ExeOwner);
        // Remote debugging on: its listening socket is one the new copy must not inherit, so that the new
        // copy's own can bind the port.
        FDevtoolsPort = BosPort();
        FKlasor.Yaz("prog/nuvra_motor.ini",
                    "[motor]\ndevtools_port=" + QByteArray::number(FDevtoolsPort) + "\n");
    }
    void TearDown() override {
        // However the test ended, the script is asked to clean up as Ctrl-C would.
        if (FBetik && !FBetik->Bitti()) {
            FBetik->SinyalGonder(SIGINT);
            FBetik->Bekle(60s);
        }
    }

    QString Program() const { return FKlasor.Yol("prog/Nuvra"); }
    QString Log() const { return FKlasor.Yol("prog/logs/Nuvra.log"); }
    QString PidDosyasi() const { return FKlasor.Yol("calistir/ev/run/nuvra-tek-kopya.pid"); }
    long KayitliPid() const {
        const QByteArray d = DosyaOku(PidDosyasi());
        const qsizetype i = d.indexOf("pid=");
        return i < 0 ? -1 : d.mid(i + 4).trimmed().toLong();
    }
    QStringList Ortam() const {
        const QString yapi =
            QFileInfo(QStringLiteral(NUVRA_DEVSERVER_YOLU)).absoluteDir().absolutePath() + "/..";
        QStringList o = {"PATH=" + qEnvironmentVariable("PATH"), "NUVRA_DERLE=0",
                         "NUVRA_YAPI_KLASORU=" + QDir(yapi).canonicalPath(), "NUVRA_PROGRAMI=" + Program(),
                         "NUVRA_CALISMA_KLASORU=" + FKlasor.Yol("calistir"), "NUVRA_EKOSISTEM_PORTU=0",
                         "NUVRA_DEMO_GIRIS=1", "QT_QPA_PLATFORM=offscreen",
                         // The Chromium engine, as a built program runs: it is the one that opens DevTools.
                         "NUVRAX_WEB_CALISMA_ZAMANI=" + QStringLiteral(NUVRA_CEF_KLASORU)};
        if (qEnvironmentVariableIsSet("LANG"))
            o << "LANG=" + qEnvironmentVariable("LANG");
        return o;
    }
    // The ecosystem's port and CA from its ready line.
    bool Ekosistem(int& APort, QString& ACa) const {
        const QByteArray hazir = DosyaOku(FKlasor.Yol("calistir/ekosistem/hazir.txt")).trimmed();
        if (!hazir.startsWith("HAZIR port="))
            return false;
        const QList<QByteArray> p = hazir.split(' ');
        APort = p.value(1).mid(5).toInt();
        ACa = QString::fromUtf8(p.value(2).mid(3));
        return APort > 0;
    }
    std::string Son() const {
        return ZamansizSatirlar(Log()).mid(ZamansizSatirlar(Log()).size() - 30).join('\n').toStdString();
    }

    // "./nuvra.sh run" with its output in Cikti().
    QString Cikti() const { return FKlasor.Yol("betik_cikti.txt"); }
    bool BetigiBaslat() {
        FBetik = std::make_unique<TAltSurec>(QStringLiteral(NUVRA_KAYNAK_KOKU "/nuvra.sh"), Ortam(),
                                             QStringList{"run"}, Cikti());
        return FBetik->Basladi();
    }

    TGeciciKlasor FKlasor;
    int FDevtoolsPort = 0;
    std::unique_ptr<TAltSurec> FBetik;
};

TEST_F(CalistirBetigi, ARestartedCopyIsFollowedAndCtrlCEndsItAndTheEcosystem) {
    const QString cikti = Cikti();
    ASSERT_TRUE(BetigiBaslat());

    // The first copy, signed in, with the messenger page on its way.
    ASSERT_TRUE(KosulBekle(
        [&] {
            return FBetik->Bitti() ||
                   !ZamansizSatirlar(Log()).filter(u"login VAR -> UrlAyarla(chat.html)"_s).isEmpty();
        },
        120s))
        << DosyaOku(cikti).toStdString() << Son();
    ASSERT_FALSE(FBetik->Bitti()) << DosyaOku(cikti).toStdString();
    ASSERT_FALSE(ZamansizSatirlar(Log()).filter(u"[MOTOR] secilen motor: CEF"_s).isEmpty()) << Son();
    const long ilk = KayitliPid();
    ASSERT_TRUE(Yasiyor(ilk)) << ilk;
    int port = 0;
    QString ca;
    ASSERT_TRUE(Ekosistem(port, ca));
    THttpAyarlari ayar;
    ayar.CaDosyasi = ca;
    ayar.YalnizYerel = true;
    const THttpIstemci istemci(ayar);
    const QString kontrol = u"https://kontrol.nuvra.localhost:"_s + QString::number(port);
    const QSet<QString> eskiSoketler = Soketler(ilk);
    QString eskiDevtools;
    ASSERT_TRUE(KosulBekle([&] { return !(eskiDevtools = DinleyenSoket(FDevtoolsPort)).isEmpty(); }, 60s));
    ASSERT_TRUE(Soketler(ilk).contains(eskiDevtools)) << "DevTools is not the first copy's";

    // The messenger page hears the request at its next contact with the home server (every 5 s), sends
    // soket_tazele, the program finds the home server healthy and restarts. Asked again until the page has
    // taken it, since the page may not have loaded yet.
    auto sonIstek = std::chrono::steady_clock::now() - 1h;
    ASSERT_TRUE(KosulBekle(
        [&] {
            if (KayitliPid() == ilk && std::chrono::steady_clock::now() - sonIstek > 3s &&
                ZamansizSatirlar(Log()).filter(u"SOKET CURUMESI DOGRULANDI"_s).isEmpty()) {
                istemci.Post(kontrol + u"/soket_tazele?sn=95"_s, {});
                sonIstek = std::chrono::steady_clock::now();
            }
            return KayitliPid() != ilk && KayitliPid() > 0;
        },
        120s))
        << Son();
    const long yeni = KayitliPid();
    // The old copy ends; the new one comes up with the reason in its log, and the old log kept beside it.
    ASSERT_TRUE(KosulBekle([&] { return !Yasiyor(ilk); }, 60s));
    ASSERT_TRUE(KosulBekle(
        [&] {
            const QStringList l = ZamansizSatirlar(Log());
            return !l.filter(u"[MAIN] yeniden baslatildi"_s).isEmpty() && !l.filter(kHazir).isEmpty();
        },
        120s))
        << Son();
    const QStringList yeniLog = ZamansizSatirlar(Log());
    EXPECT_EQ(
        yeniLog
            .filter(u"WARN - [MAIN] yeniden baslatildi: soket_tazele (JS imza 95sn cevapsiz), onceki pid="_s +
                    QString::number(ilk))
            .size(),
        1)
        << Son();
    EXPECT_EQ(ZamansizSatirlar(Log() + ".1").filter(u"SOKET CURUMESI DOGRULANDI (JS imza 95sn"_s).size(), 1);
    ASSERT_TRUE(Yasiyor(yeni));

    // No socket of the old process reached the new one (the remote-debugging listener among them).
    QString yeniDevtools;
    EXPECT_TRUE(KosulBekle(
        [&] {
            return !(yeniDevtools = DinleyenSoket(FDevtoolsPort)).isEmpty() && yeniDevtools != eskiDevtools;
        },
        60s))
        << "the new copy's DevTools did not bind its port";
    const QSet<QString> yeniSoketler = Soketler(yeni);
    EXPECT_TRUE(yeniSoketler.contains(yeniDevtools));
    EXPECT_TRUE((yeniSoketler & eskiSoketler).isEmpty())
        << QStringList((yeniSoketler & eskiSoketler).values()).join(' ').toStdString();

    // The script follows it and the ecosystem stays up.
    EXPECT_FALSE(FBetik->Bitti());
    EXPECT_TRUE(KosulBekle(
        [&] {
            return DosyaOku(cikti).contains("Nuvra yeniden baslatildi (pid " + QByteArray::number(yeni) +
                                            "), izleniyor");
        },
        30s))
        << DosyaOku(cikti).toStdString();
    EXPECT_EQ(istemci.Get(kontrol + u"/durum"_s).Durum(), 200);

    // Ctrl-C: the script ends with 130, the new copy through its orderly shutdown, the ecosystem too.
    FBetik->SinyalGonder(SIGINT);
    EXPECT_EQ(FBetik->Bekle(90s), 130);
    EXPECT_TRUE(KosulBekle([&] { return !Yasiyor(yeni); }, 30s));
    EXPECT_EQ(ZamansizSatirlar(Log()).filter(u"INFO - [MAIN] olay dongusu bitti, cikis kodu=0"_s).size(), 1)
        << Son();
    EXPECT_FALSE(istemci.Get(kontrol + u"/durum"_s));
}

// A second "./nuvra.sh run" on the same work folder, or on another folder with the first run's port, is
// refused with one line naming the other run; the first run, its program and its ecosystem's log go on.
TEST_F(CalistirBetigi, ASecondRunOnTheSameFolderOrPortIsRefusedAndTheFirstGoesOn) {
    const QString cikti = Cikti();
    ASSERT_TRUE(BetigiBaslat());
    ASSERT_TRUE(KosulBekle(
        [&] { return FBetik->Bitti() || !ZamansizSatirlar(Log()).filter(kHazir).isEmpty(); }, 120s))
        << DosyaOku(cikti).toStdString();
    const long ilk = KayitliPid();
    ASSERT_TRUE(Yasiyor(ilk));
    int port = 0;
    QString ca;
    ASSERT_TRUE(Ekosistem(port, ca));
    const QString sunucuLogu = FKlasor.Yol("calistir/ekosistem/sunucu.log");
    const qint64 logBoyu = QFileInfo(sunucuLogu).size();

    QStringList baskaPort = Ortam();
    baskaPort.replaceInStrings(u"NUVRA_CALISMA_KLASORU="_s + FKlasor.Yol("calistir"),
                               u"NUVRA_CALISMA_KLASORU="_s + FKlasor.Yol("baska"));
    baskaPort.replaceInStrings(u"NUVRA_EKOSISTEM_PORTU=0"_s,
                               u"NUVRA_EKOSISTEM_PORTU="_s + QString::number(port));
    const struct {
        QStringList Ortam;
        QByteArray Satir;
    } durumlar[] = {
        {Ortam(), "Nuvra calistirilmadi: " + FKlasor.Yol("calistir").toUtf8() +
                      " klasorunde baska bir calistirma suruyor (pid " + QByteArray::number(FBetik->Pid()) +
                      ")"},
        {baskaPort, "Nuvra calistirilmadi: port " + QByteArray::number(port) + " kullanimda"},
    };
    for (const auto& d : durumlar) {
        // Its standard error with its output, as a terminal shows them.
        const QString ikinciCikti = FKlasor.Yol("ikinci.txt");
        TAltSurec ikinci(u"/bin/bash"_s, d.Ortam,
                         {u"-c"_s, u"exec \"$0\" run 2>&1"_s, QStringLiteral(NUVRA_KAYNAK_KOKU "/nuvra.sh")},
                         ikinciCikti);
        EXPECT_EQ(ikinci.Bekle(60s), 1);
        const QByteArray c = DosyaOku(ikinciCikti);
        EXPECT_EQ(c.count('\n'), 1) << c.toStdString();
        EXPECT_TRUE(c.startsWith(d.Satir)) << c.toStdString();
        EXPECT_FALSE(c.contains("Yerel ekosistem:")) << c.toStdString();
    }
    EXPECT_TRUE(Yasiyor(ilk));
    EXPECT_EQ(KayitliPid(), ilk);
    EXPECT_FALSE(FBetik->Bitti());
    EXPECT_GE(QFileInfo(sunucuLogu).size(), logBoyu) << "the first run's ecosystem log was overwritten";
    EXPECT_FALSE(DosyaOku(cikti).contains("yeniden baslatildi")) << DosyaOku(cikti).toStdString();

    FBetik->SinyalGonder(SIGINT);
    EXPECT_EQ(FBetik->Bekle(90s), 130);
    EXPECT_TRUE(KosulBekle([&] { return !Yasiyor(ilk); }, 30s));
}

} // namespace
} // namespace nuvra::test
