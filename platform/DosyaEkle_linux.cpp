#include "platform/DosyaEkle.h"
#include "platform/OzelDosya.h"

#include <atomic>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nuvra::platform {

namespace {

bool HepsiniYaz(int AFd, const char* AVeri, size_t AUzunluk) {
    while (AUzunluk > 0) {
        const ssize_t n = ::write(AFd, AVeri, AUzunluk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        AVeri += n;
        AUzunluk -= static_cast<size_t>(n);
    }
    return true;
}

// The writers of one process hold this lock for an append only (a few microseconds): a writer that finds it
// taken spins a little before it sleeps, since putting eight writers to sleep and waking them one by one
// costs more than the appends themselves.
std::unique_lock<std::mutex> EkleKilidiniAl(std::mutex& AKilit) {
    std::unique_lock<std::mutex> kilit(AKilit, std::try_to_lock);
    for (int i = 0; i < 2000 && !kilit.owns_lock(); ++i) {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
        kilit.try_lock();
    }
    if (!kilit.owns_lock())
        kilit.lock();
    return kilit;
}

std::atomic<bool> gSonKayitKilitAldi{true};
constexpr long kKendiKilidimizMs = 50;

// An exclusive lock on the open file, never waited for long: another writer holding the file (a lock of its
// own) costs this record, never the caller's time. One exception: a record of this process appended just
// before can still hold it for a moment, when a child was forked while that record's descriptor was open
// (the child keeps a copy until it execs; every descriptor here is close-on-exec). So after a record that
// got the lock a refusal is tried again for up to 50 ms; when that fails too, the records that follow give
// up at once until one gets the lock again.
bool DosyaKilidiniAl(int AFd) {
    bool aldi = ::flock(AFd, LOCK_EX | LOCK_NB) == 0;
    if (!aldi && errno == EWOULDBLOCK && gSonKayitKilitAldi.load(std::memory_order_relaxed)) {
        timespec bas{};
        ::clock_gettime(CLOCK_MONOTONIC, &bas);
        for (long gecenMs = 0; !aldi && gecenMs < kKendiKilidimizMs;) {
            const timespec bekle{0, 200 * 1000};
            ::nanosleep(&bekle, nullptr);
            aldi = ::flock(AFd, LOCK_EX | LOCK_NB) == 0;
            timespec simdi{};
            ::clock_gettime(CLOCK_MONOTONIC, &simdi);
            gecenMs = (simdi.tv_sec - bas.tv_sec) * 1000 + (simdi.tv_nsec - bas.tv_nsec) / 1000000;
        }
    }
    if (gSonKayitKilitAldi.load(std::memory_order_relaxed) != aldi)
        gSonKayitKilitAldi.store(aldi, std::memory_order_relaxed);
    return aldi;
}

} // namespace

bool KilitliEkle(const QString& APath, const QByteArray& ABaslangic, const QByteArray& AVeri) {
    return KilitliEkle(APath.toLocal8Bit(), ABaslangic, AVeri);
}

bool KilitliEkle(const QByteArray& AYerelYol, const QByteArray& ABaslangic, const QByteArray& AVeri,
                 std::mutex* AEkleKilidi, const TEklemeSiniri* ASinir) {
    // A second round only after the file was moved aside for its size.
    for (int tur = 0; tur < 2; ++tur) {
        // O_APPEND: every write lands at the end, so no seek is needed. Only a file this call creates may
        // still lack its start.
        bool yeni = false;
        const int fd = OzelDosyaAc(AYerelYol.constData(), &yeni);
        if (fd < 0)
            return false;
        std::unique_lock<std::mutex> ekleme;
        if (AEkleKilidi)
            ekleme = EkleKilidiniAl(*AEkleKilidi);
        if (!DosyaKilidiniAl(fd)) {
            ekleme = {};
            ::close(fd);
            return false;
        }
        struct stat bilgi {};
        const bool boyutVar = ::fstat(fd, &bilgi) == 0;
        if (tur == 0 && ASinir && boyutVar && bilgi.st_size > 0 &&
            static_cast<std::size_t>(bilgi.st_size) + static_cast<std::size_t>(AVeri.size()) >
                ASinir->Sinir &&
            ::rename(AYerelYol.constData(), ASinir->EskiYol.constData()) == 0) {
            // Moved under both locks: the next writer of this process finds the path free and starts anew.
            ::close(fd);
            ekleme = {};
            continue;
        }
        bool tamam = true;
        // Under the lock, an empty file is one that nobody has started yet (another writer may have created
        // it at the same moment).
        if (yeni && !ABaslangic.isEmpty() && boyutVar && bilgi.st_size == 0)
            tamam = HepsiniYaz(fd, ABaslangic.constData(), static_cast<size_t>(ABaslangic.size()));
        if (tamam)
            tamam = HepsiniYaz(fd, AVeri.constData(), static_cast<size_t>(AVeri.size()));
        // The close releases the file lock (this is the descriptor's only copy but for a forked child's, see
        // DosyaKilidiniAl), so the next writer of this process takes its turn only after it.
        ::close(fd);
        ekleme = {};
        return tamam;
    }
    return false;
}

} // namespace nuvra::platform
