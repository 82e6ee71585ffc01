#include "platform/DosyaEkle.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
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
    const QByteArray yol = APath.toLocal8Bit();
    bool yeni = true;
    int fd = ::open(yol.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) {
        yeni = false;
        fd = ::open(yol.constData(), O_WRONLY | O_CLOEXEC);
    }
    if (fd < 0)
        return false;
    // Another writer holding the file (an exclusive lock of its own) makes us give up this record
    // rather than wait: the caller must never be held up by the log.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    bool tamam = true;
    if (yeni && !ABaslangic.isEmpty())
        tamam = HepsiniYaz(fd, ABaslangic.constData(), static_cast<size_t>(ABaslangic.size()));
    if (tamam && ::lseek(fd, 0, SEEK_END) < 0)
        tamam = false;
    if (tamam)
        tamam = HepsiniYaz(fd, AVeri.constData(), static_cast<size_t>(AVeri.size()));
    ::flock(fd, LOCK_UN);
    ::close(fd);
    return tamam;
}

} // namespace nuvra::platform
