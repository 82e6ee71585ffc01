#include "platform/DosyaYazici.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace nuvra::platform {

namespace {

constexpr mode_t kYeniDosyaIzni = 0644;

std::mutex gCagriKilidi;
TDosyaYazmaCagrilari gCagrilar;

// Hands out a copy, so the lock is not held during the disk work and a replacement set meanwhile
// counts from the next file on.
TDosyaYazmaCagrilari Cagrilar() {
    std::lock_guard kilit(gCagriKilidi);
    TDosyaYazmaCagrilari c = gCagrilar;
    if (!c.Yaz)
        c.Yaz = [](int AFd, const void* AVeri, size_t ABoy) { return ::write(AFd, AVeri, ABoy); };
    if (!c.Esitle)
        c.Esitle = [](int AFd) { return ::fsync(AFd); };
    return c;
}

TDosyaYazmaSonucu Hata(const QString& AYol, const char* AAdim, int AErrno) {
    TDosyaYazmaSonucu s;
    s.Errno = AErrno;
    s.Hata = AYol + QStringLiteral(": ") + QLatin1String(AAdim);
    if (AErrno != 0)
        s.Hata += QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(AErrno));
    return s;
}

// The mode the new file gets; false (with errno) when the target is there but is no file to replace.
bool HedefIzni(const QByteArray& AYol, TDosyaIzni AIzin, mode_t& AMod, QString& ANeden) {
    AMod = AIzin == TDosyaIzni::YalnizSahip ? 0600 : kYeniDosyaIzni;
    struct stat bilgi {};
    // lstat looks at a symbolic link itself, so a link to a folder is not refused and a link does
    // not pass on its target's mode.
    if (::lstat(AYol.constData(), &bilgi) != 0)
        return true;
    if (S_ISDIR(bilgi.st_mode)) {
        ANeden = QStringLiteral("bir klasor, dosya degil");
        return false;
    }
    // The mask drops the file type: 0100640 becomes 0640.
    if (S_ISREG(bilgi.st_mode) && AIzin == TDosyaIzni::Koru)
        AMod = bilgi.st_mode & 07777;
    return true;
}

TDosyaYazmaSonucu Yaz(const QString& AYol, const QByteArray& AIcerik, TDosyaIzni AIzin) {
    if (AYol.isEmpty())
        return Hata(QStringLiteral("(bos yol)"), "dosya yolu bos", 0);
    const QFileInfo bilgi(AYol);
    const QString klasor = bilgi.absolutePath();
    if (!QDir().mkpath(klasor))
        return Hata(AYol, "klasor olusturulamadi", 0);
    const QByteArray yol = QFile::encodeName(bilgi.absoluteFilePath());
    mode_t mod = 0;
    QString neden;
    if (!HedefIzni(yol, AIzin, mod, neden)) {
        TDosyaYazmaSonucu s;
        s.Errno = EISDIR;
        s.Hata = AYol + QStringLiteral(": ") + neden;
        return s;
    }

    // A hidden name in the same folder, so the rename stays on one file system.
    QByteArray gecici =
        QFile::encodeName(klasor) + "/." + QFile::encodeName(bilgi.fileName()) + ".yeni-XXXXXX";
    // mkostemp writes the real name over the X's in gecici, for the later unlink and rename, and
    // creates the file with 0600, so other users cannot open it before fchmod.
    const int fd = ::mkostemp(gecici.data(), O_CLOEXEC);
    if (fd < 0)
        return Hata(AYol, "gecici dosya acilamadi", errno);
    const TDosyaYazmaCagrilari cagrilar = Cagrilar();
    // errno comes in as an argument, so its value is taken before close and unlink can change it.
    auto vazgec = [&](const char* AAdim, int AErrno) {
        ::close(fd);
        ::unlink(gecici.constData());
        return Hata(AYol, AAdim, AErrno);
    };
    qsizetype yazilan = 0;
    while (yazilan < AIcerik.size()) {
        // A short write goes on where it stopped: with 10 bytes and n = 4, the next call gets
        // offset 4 and size 6.
        const ssize_t n = cagrilar.Yaz(fd, AIcerik.constData() + yazilan, size_t(AIcerik.size() - yazilan));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return vazgec("yazilamadi", errno);
        if (n == 0)
            return vazgec("yazilamadi", EIO);
        yazilan += n;
    }
    if (::fchmod(fd, mod) != 0)
        return vazgec("izin verilemedi", errno);
    if (cagrilar.Esitle(fd) != 0)
        return vazgec("diske esitlenemedi", errno);
    // vazgec must not be used from here on: Linux frees the descriptor even when close reports an
    // error, and another thread may already have its number.
    if (::close(fd) != 0) {
        const int e = errno;
        ::unlink(gecici.constData());
        return Hata(AYol, "kapatilamadi", e);
    }
    if (::rename(gecici.constData(), yol.constData()) != 0) {
        const int e = errno;
        ::unlink(gecici.constData());
        return Hata(AYol, "yerine konamadi", e);
    }
    // The rename itself reaches the disk with the folder's entry; a failure here loses nothing written.
    const int klasorFd = ::open(QFile::encodeName(klasor).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (klasorFd >= 0) {
        ::fsync(klasorFd);
        ::close(klasorFd);
    }
    return {};
}

} // namespace

TDosyaYazmaSonucu DosyaYaz(const QString& AYol, const QByteArray& AIcerik, TDosyaIzni AIzin) {
    try {
        return Yaz(AYol, AIcerik, AIzin);
    } catch (const std::exception& e) {
        return Hata(AYol, e.what(), 0);
    } catch (...) {
        return Hata(AYol, "bilinmeyen hata", 0);
    }
}

TDosyaYazmaCagrilari DosyaYazmaCagrilari() {
    return Cagrilar();
}

void DosyaYazmaCagrilariAyarla(TDosyaYazmaCagrilari ACagrilar) {
    std::lock_guard kilit(gCagriKilidi);
    gCagrilar = std::move(ACagrilar);
}

} // namespace nuvra::platform
