#pragma once
// What the program's two local sockets (the one-copy socket and the desktop pipe) share: the address of a
// socket file and the credentials of the process at the other end. Linux only; for platform/*_linux.cpp.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>

namespace nuvra::platform {

// False when the path is empty or does not fit the address.
inline bool UnixSoketAdresiYap(const QString& AYol, sockaddr_un& AAdres) {
    const QByteArray yol = AYol.toLocal8Bit();
    std::memset(&AAdres, 0, sizeof AAdres);
    AAdres.sun_family = AF_UNIX;
    if (yol.isEmpty() || static_cast<std::size_t>(yol.size()) >= sizeof AAdres.sun_path)
        return false;
    std::memcpy(AAdres.sun_path, yol.constData(), static_cast<std::size_t>(yol.size()));
    return true;
}

// The connected peer's user and process as the kernel vouches for them (SO_PEERCRED); false when it cannot
// tell, AKimlik then left zero.
inline bool SoketEsiOku(int AFd, ucred& AKimlik) {
    AKimlik = {};
    socklen_t uzunluk = sizeof AKimlik;
    return ::getsockopt(AFd, SOL_SOCKET, SO_PEERCRED, &AKimlik, &uzunluk) == 0;
}

} // namespace nuvra::platform
