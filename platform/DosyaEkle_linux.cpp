#include "platform/DosyaEkle.h"

#include <cerrno>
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

} // namespace

bool KilitliEkle(const QString& APath, const QByteArray& ABaslangic, const QByteArray& AVeri) {
    return KilitliEkle(APath.toLocal8Bit(), ABaslangic, AVeri);
}

bool KilitliEkle(const QByteArray& AYerelYol, const QByteArray& ABaslangic, const QByteArray& AVeri,
                 std::mutex* AEkleKilidi) {
    // O_APPEND: every write lands at the end, so no seek is needed. An existing file is opened as it is;
    // only one this call creates may still lack its start.
    bool yeni = false;
    int fd = ::open(AYerelYol.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(AYerelYol.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        yeni = true;
    }
    if (fd < 0)
        return false;
    std::unique_lock<std::mutex> ekleme;
    if (AEkleKilidi)
        ekleme = std::unique_lock(*AEkleKilidi);
    // Another writer holding the file (an exclusive lock of its own) makes us give up this record
    // rather than wait: the caller must never be held up by the log.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ekleme = {};
        ::close(fd);
        return false;
    }
    bool tamam = true;
    if (yeni && !ABaslangic.isEmpty()) {
        // Under the lock, an empty file is one that nobody has started yet (another writer may have
        // created it at the same moment).
        struct stat bilgi {};
        if (::fstat(fd, &bilgi) == 0 && bilgi.st_size == 0)
            tamam = HepsiniYaz(fd, ABaslangic.constData(), static_cast<size_t>(ABaslangic.size()));
    }
    if (tamam)
        tamam = HepsiniYaz(fd, AVeri.constData(), static_cast<size_t>(AVeri.size()));
    // Released before the close, so the next writer of this process does not find it still held.
    ::flock(fd, LOCK_UN);
    ekleme = {};
    ::close(fd);
    return tamam;
}

} // namespace nuvra::platform
