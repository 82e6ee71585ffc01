/*
 * Supplies two fixed runtime names, and checks execute permission and redirects standard error
 * through plain POSIX calls that report failure as false.
 */
#include "platform/WebCalismaZamani.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nuvra::platform {

QString CefIsaretDosyasi() {
    return QStringLiteral("libcef.so");
}

QString CefAltSurecProgramAdi() {
    return QStringLiteral("nuvra_cef_alt");
}

bool Calistirilabilir(const QString& AYol) {
    if (AYol.isEmpty())
        return false;
    const QByteArray yol = QFile::encodeName(AYol);
    struct stat bilgi {};
    // A searchable directory also passes X_OK, so the file type is checked first.
    if (::stat(yol.constData(), &bilgi) != 0 || !S_ISREG(bilgi.st_mode))
        return false;
    return ::access(yol.constData(), X_OK) == 0;
}

bool StandartHatayiDosyayaYonlendir(const QString& ADosya) {
    const int fd =
        ::open(QFile::encodeName(ADosya).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // The copy dup2 makes does not carry O_CLOEXEC, so it survives exec in started processes.
    const bool tamam = ::dup2(fd, STDERR_FILENO) >= 0;
    ::close(fd);
    return tamam;
}

} // namespace nuvra::platform
