#pragma once
// The process's session holder: the Matrix home-server session and the identity service's tokens.
// One instance, empty at start. Written on the main thread; worker threads (the token pull, the health
// probes) read it. Each value guards itself, so a reader always takes a whole copy of a value that the
// main thread may be replacing at that moment.

#include <QString>

#include <cstdint>
#include <mutex>

namespace nuvra {

// A string property that can be read from any thread: reading hands out a copy taken under the lock,
// writing replaces the value under it.
class TKilitliMetin {
public:
    TKilitliMetin() = default;
    TKilitliMetin(const TKilitliMetin& ADiger) : FDeger(ADiger.Deger()) {}
    TKilitliMetin& operator=(const TKilitliMetin& ADiger) {
        if (this != &ADiger)
            *this = ADiger.Deger();
        return *this;
    }
    TKilitliMetin& operator=(const QString& AValue) {
        std::lock_guard<std::mutex> kilit(FLock);
        FDeger = AValue;
        return *this;
    }

    QString Deger() const {
        std::lock_guard<std::mutex> kilit(FLock);
        return FDeger;
    }
    operator QString() const { return Deger(); }

    bool isEmpty() const { return Deger().isEmpty(); }
    qsizetype length() const { return Deger().length(); }
    QString trimmed() const { return Deger().trimmed(); }
    void clear() { *this = QString(); }

private:
    mutable std::mutex FLock;
    QString FDeger;
};

inline bool operator==(const TKilitliMetin& A, const QString& B) {
    return A.Deger() == B;
}

class TMatrixGlobal {
public:
    TKilitliMetin AccessToken;        // home-server access token
    TKilitliMetin UserId;             // home-server user id
    TKilitliMetin HomeServer;         // a bare host ("m." host) or a URL with scheme
    TKilitliMetin PellanAccessToken;  // identity-service access token (a JWT)
    TKilitliMetin PellanRefreshToken; // identity-service refresh token
    // Kept for the stored format's sake; nothing reads or changes it.
    std::int64_t PellanExpiresAt = 0;

    // Signed in means: an identity access token is held.
    bool LoginVarMi() const { return !PellanAccessToken.isEmpty(); }
};

// The process-wide holder, created on first use and alive until the program ends.
TMatrixGlobal& MatrixGlobal();

} // namespace nuvra
