// The locked append on real files and real processes: a record whose file lock a forked child still holds
// for a moment (the copy of an earlier record's descriptor) is written, not lost; a file locked by another
// program costs the records, and only the first of them waits.

#include "platform/DosyaEkle.h"

#include "fixtures/GeciciKlasor.h"

#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace nuvra::test {
namespace {

using platform::KilitliEkle;

QByteArray Oku(const QString& AYol) {
    QFile f(AYol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A child, holding copies of all our descriptors, that ends when AKapi is written to.
pid_t KopyaTutanCocuk(int AKapi) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        char c = 0;
        (void)!::read(AKapi, &c, 1);
        ::_exit(0);
    }
    return pid;
}

TEST(KilitliEkle, RecordAfterOneWhoseDescriptorAForkedChildStillHoldsIsWritten) {
    TGeciciKlasor klasor;
    const QString yol = klasor.Yol("a.log");
    const QByteArray yerel = yol.toLocal8Bit();
    std::mutex ekleme;
    ASSERT_TRUE(KilitliEkle(yerel, "BOM", "bir\n", &ekleme));
    // The earlier record, as the append leaves it when another thread forks while it writes: locked,
    // then closed here while the child's copy keeps the lock.
    const int fd = ::open(yerel.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    int kapi[2];
    ASSERT_EQ(::pipe(kapi), 0);
    const pid_t cocuk = KopyaTutanCocuk(kapi[0]);
    ASSERT_GT(cocuk, 0);
    ::close(fd);
    // The child lets go as soon as it runs again; the record must wait for that, not be dropped.
    ASSERT_EQ(::write(kapi[1], "x", 1), 1);
    EXPECT_TRUE(KilitliEkle(yerel, "BOM", "iki\n", &ekleme));
    int durum = 0;
    ::waitpid(cocuk, &durum, 0);
    ::close(kapi[0]);
    ::close(kapi[1]);
    EXPECT_EQ(Oku(yol), QByteArray("BOMbir\niki\n"));
}

TEST(KilitliEkle, FileLockedByAnotherProgramCostsTheRecordsAndOnlyTheFirstWaits) {
    TGeciciKlasor klasor;
    const QString yol = klasor.Yol("b.log");
    const QByteArray yerel = yol.toLocal8Bit();
    ASSERT_TRUE(KilitliEkle(yerel, {}, "once\n"));
    // Another program: a process of its own that took the lock and keeps it until told to end.
    int kapi[2];
    ASSERT_EQ(::pipe(kapi), 0);
    int hazir[2];
    ASSERT_EQ(::pipe(hazir), 0);
    const pid_t yabanci = ::fork();
    ASSERT_GE(yabanci, 0);
    if (yabanci == 0) {
        const int fd = ::open(yerel.constData(), O_WRONLY);
        const bool tuttu = fd >= 0 && ::flock(fd, LOCK_EX) == 0;
        (void)!::write(hazir[1], tuttu ? "1" : "0", 1);
        char c = 0;
        (void)!::read(kapi[0], &c, 1);
        ::_exit(0);
    }
    char tuttu = 0;
    ASSERT_EQ(::read(hazir[0], &tuttu, 1), 1);
    ASSERT_EQ(tuttu, '1');
    std::mutex ekleme;
    EXPECT_FALSE(KilitliEkle(yerel, {}, "kilitliyken 1\n", &ekleme));
    // The first refusal has tried again for a while; the next records give up at once.
    QElapsedTimer saat;
    saat.start();
    EXPECT_FALSE(KilitliEkle(yerel, {}, "kilitliyken 2\n", &ekleme));
    EXPECT_FALSE(KilitliEkle(yerel, {}, "kilitliyken 3\n", &ekleme));
    EXPECT_LT(saat.elapsed(), 50);
    ASSERT_EQ(::write(kapi[1], "x", 1), 1);
    int durum = 0;
    ::waitpid(yabanci, &durum, 0);
    for (int f : {kapi[0], kapi[1], hazir[0], hazir[1]})
        ::close(f);
    EXPECT_TRUE(KilitliEkle(yerel, {}, "sonra\n", &ekleme));
    EXPECT_EQ(Oku(yol), QByteArray("once\nsonra\n"));
}

} // namespace
} // namespace nuvra::test
