// The self-restart for real: a small script stands in for the program and writes down how it was started.
// Its folder and name hold spaces, quotes and a dollar sign, which a path pasted into shell text would not
// survive. The process it waits for is a child of the test, so the test decides when it ends.

#include "platform/YenidenBaslat.h"

#include "fixtures/AltSurec.h"
#include "fixtures/GeciciKlasor.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace nuvra::test {
namespace {

class YenidenBaslat : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(FProgramKlasoru));
        // The stand-in writes its arguments, working directory, process id, the reason it was given and the
        // descriptors it holds, then renames the file into place, so that the test never reads half of it.
        const QByteArray kayit = FKayit.toUtf8();
        const QByteArray betik =
            "#!/bin/sh\n"
            "{ printf 'argc=%s\\ncwd=%s\\npid=%s\\nneden=%s\\n' \"$#\" \"$(pwd)\" \"$$\" "
            "\"$NUVRA_YENIDEN_BASLATMA_NEDENI\"; for f in /proc/$$/fd/*; do "
            "printf 'fd %s\\n' \"$(readlink \"$f\")\"; done; } > '" +
            kayit + ".tmp'\nmv '" + kayit + ".tmp' '" + kayit + "'\n";
        QFile f(FProgram);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(betik);
        f.close();
        ASSERT_TRUE(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    void TearDown() override {
        if (FBeklenen > 0) {
            ::kill(FBeklenen, SIGKILL);
            ::waitpid(FBeklenen, nullptr, 0);
        }
        if (FYeni > 0)
            ::waitpid(FYeni, nullptr, 0);
    }
    // A child that waits until it is killed (or ends at once, as a zombie nobody reaped yet).
    pid_t Cocuk(bool AHemenBit) {
        const pid_t p = ::fork();
        if (p == 0) {
            if (!AHemenBit)
                ::pause();
            ::_exit(0);
        }
        return p;
    }
    QString Kayit() const {
        QFile k(FKayit);
        return k.open(QIODevice::ReadOnly) ? QString::fromUtf8(k.readAll()) : QString();
    }

    TGeciciKlasor FKlasor;
    QString FKayit = FKlasor.Yol("kayit.txt");
    QString FProgramKlasoru = FKlasor.Yol(u"Nuvra 'kurulu' $HOME"_s);
    QString FProgram = FProgramKlasoru + u"/Nu\"vra; touch yok"_s;
    pid_t FBeklenen = -1;
    pid_t FYeni = -1;
};

TEST_F(YenidenBaslat, TheNewCopyStartsWhenTheOldProcessHasEndedAndInheritsNoDescriptor) {
    // A socket of the old process without close-on-exec, as a library may leave one behind.
    int cift[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, cift), 0);
    struct stat st {};
    ASSERT_EQ(::fstat(cift[0], &st), 0);
    const QString soket = u"socket:["_s + QString::number(st.st_ino) + u"]"_s;

    FBeklenen = Cocuk(false);
    ASSERT_GT(FBeklenen, 0);
    FYeni = platform::GecikmeliYenidenBaslat(FProgram, u"soket_tazele (JS imza 95sn)"_s, FBeklenen);
    ::close(cift[0]);
    ::close(cift[1]);
    ASSERT_GT(FYeni, 0);
    // While the old process lives, the waiter waits.
    EXPECT_FALSE(KosulBekle([&] { return QFile::exists(FKayit); }, 500ms));
    ::kill(FBeklenen, SIGKILL);
    ::waitpid(FBeklenen, nullptr, 0);
    FBeklenen = -1;
    ASSERT_TRUE(KosulBekle([&] { return QFile::exists(FKayit); }, 20s));

    const QString k = Kayit();
    EXPECT_TRUE(k.startsWith(u"argc=0\ncwd="_s + FProgramKlasoru + u"\npid="_s + QString::number(FYeni) +
                             u"\nneden=soket_tazele (JS imza 95sn)\n"_s))
        << k.toStdString();
    EXPECT_FALSE(k.contains(soket)) << k.toStdString();
    // 0, 1 and 2 and what the shell opened itself, nothing of the old process's sockets.
    EXPECT_FALSE(k.contains(u"socket:"_s)) << k.toStdString();
    EXPECT_FALSE(QFile::exists(FProgramKlasoru + u"/yok"_s));
}

TEST_F(YenidenBaslat, AnOldProcessThatEndedButWasNotYetReapedCountsAsEnded) {
    FBeklenen = Cocuk(true);
    ASSERT_GT(FBeklenen, 0);
    // Its end is not collected: it stays a zombie, which the waiter must not take for a running program.
    ASSERT_TRUE(KosulBekle(
        [&] {
            siginfo_t bilgi{};
            return ::waitid(P_PID, static_cast<id_t>(FBeklenen), &bilgi, WEXITED | WNOWAIT | WNOHANG) == 0 &&
                   bilgi.si_pid == FBeklenen;
        },
        5s));
    FYeni = platform::GecikmeliYenidenBaslat(FProgram, u"x"_s, FBeklenen);
    ASSERT_GT(FYeni, 0);
    // Far less than the waiter's bound of 30 s.
    EXPECT_TRUE(KosulBekle([&] { return QFile::exists(FKayit); }, 15s));
}

TEST_F(YenidenBaslat, ARelativeOrEmptyPathIsRefused) {
    EXPECT_EQ(platform::GecikmeliYenidenBaslat(QString(), u"x"_s), -1);
    EXPECT_EQ(platform::GecikmeliYenidenBaslat(u"Nuvra"_s, u"x"_s), -1);
}

} // namespace
} // namespace nuvra::test
