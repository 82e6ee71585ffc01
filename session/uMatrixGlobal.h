#pragma once
// The process's session holder: the Matrix home-server session and the identity service's tokens.
// One instance, empty at start; written on the main thread only.

#include <QString>

#include <cstdint>

namespace nuvra {

class TMatrixGlobal {
public:
    QString AccessToken;
    QString UserId;
    QString HomeServer;
    QString PellanAccessToken;
    QString PellanRefreshToken;
    std::int64_t ExpiresAt = 0;

    // Signed in means: an identity access token is held.
    bool LoginVarMi() const { return !PellanAccessToken.isEmpty(); }
};

// The process-wide holder, created on first use and alive until the program ends.
TMatrixGlobal& MatrixGlobal();

} // namespace nuvra
