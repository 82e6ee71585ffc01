/*
 * Finds the socket under a request's TLS session and shuts it down, which ends the connection.
 */
#include "BaglantiKesme.h"

#include <openssl/ssl.h>

#include <sys/socket.h>

namespace nuvra::devserver {

bool BaglantiyiKes(const httplib::Request& AIstek) {
    if (!AIstek.ssl)
        return false;
    const int fd = SSL_get_fd(AIstek.ssl);
    return fd >= 0 && ::shutdown(fd, SHUT_RDWR) == 0;
}

} // namespace nuvra::devserver
