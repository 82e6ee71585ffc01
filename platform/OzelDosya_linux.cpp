#include "platform/OzelDosya.h"

#include <QByteArray>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nuvra::platform {

namespace {

QString Neden(const QByteArray& AYol, const char* AIs) {
    return QString::fromLocal8Bit(AYol) + QStringLiteral(": ") + QString::fromLatin1(AIs);
}

} // namespace

bool OzelKlasorHazirla(const QString& AKlasor, QString* ANeden) {
    QString neden;
    const QByteArray yol = AKlasor.toLocal8Bit();
    const auto sonuc = [&](bool ATamam) {
        if (ANeden)
            *ANeden = neden;
        return ATamam;
    };
    if (yol.isEmpty()) {
        neden = QStringLiteral("klasor yok");
        return sonuc(false);
    }
    // Parents as the user's umask makes them; only the folder itself must be private.
    for (qsizetype i = yol.indexOf('/', 1); i > 0; i = yol.indexOf('/', i + 1)) {
        const QByteArray ust = yol.left(i);
        if (::mkdir(ust.constData(), 0755) != 0 && errno != EEXIST) {
            neden = Neden(ust, std::strerror(errno));
            return sonuc(false);
        }
    }
    if (::mkdir(yol.constData(), 0700) != 0 && errno != EEXIST) {
        neden = Neden(yol, std::strerror(errno));
        return sonuc(false);
    }
    struct stat st {};
    if (::lstat(yol.constData(), &st) != 0) {
        neden = Neden(yol, std::strerror(errno));
        return sonuc(false);
    }
    if (!S_ISDIR(st.st_mode)) {
        neden = Neden(yol, "klasor degil (baglanti ya da dosya)");
        return sonuc(false);
    }
    if (st.st_uid != ::geteuid()) {
        neden = Neden(yol, "baska kullanicinin klasoru");
        return sonuc(false);
    }
    if ((st.st_mode & 07777) != 0700 && ::chmod(yol.constData(), 0700) != 0) {
        neden = Neden(yol, std::strerror(errno));
        return sonuc(false);
    }
    return sonuc(true);
}

int OzelDosyaAc(const char* AYerelYol, bool* AYeni) {
    constexpr int kBayraklar = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW;
    if (AYeni)
        *AYeni = false;
    for (int deneme = 0; deneme < 4; ++deneme) {
        int fd = ::open(AYerelYol, kBayraklar);
        if (fd < 0 && errno == ENOENT) {
            fd = ::open(AYerelYol, kBayraklar | O_CREAT | O_EXCL, 0600);
            if (fd < 0 && errno == EEXIST)
                continue; // made by another writer meanwhile: open that one
            if (fd >= 0 && AYeni)
                *AYeni = true;
        }
        if (fd < 0)
            return -1;
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
            ::close(fd);
            errno = EPERM;
            return -1;
        }
        if ((st.st_mode & 07777) != 0600)
            (void)::fchmod(fd, 0600);
        return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace nuvra::platform
