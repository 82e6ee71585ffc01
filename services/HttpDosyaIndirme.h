#pragma once
// A GET whose body goes straight into a file: the body never sits in memory, its SHA-256 is computed as the
// bytes arrive, and the transfer is aborted the moment the body passes its limit. For downloads whose size
// is known in advance (the update); everything smaller goes through THttpIstemci.
//
// Thread rules: blocking, worker threads only. The same safety rules as THttpIstemci hold and no setting
// turns them off: https only (also for every redirect), certificates verified against the shared trust
// store, loopback-only mode checked before the request, at every redirect and at every socket.

#include "services/HttpIstemci.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <variant>

namespace nuvra {

struct TDosyaIndirmeIstegi {
    QString Url;
    // The file written (created or truncated, mode 0600); on any failure it is removed again.
    QString Hedef;
    // The most body bytes accepted; one more aborts the transfer (htIptal). Must be > 0.
    std::int64_t EnFazlaBayt = 0;
    // Time-outs, redirects, user agent, CA file and progress as THttpIstemci takes them; YalnizHttps is
    // forced on. Returning false from Ilerleme aborts.
    THttpAyarlari Ayarlar;
};

struct TDosyaIndirmeSonucu {
    int Durum = 0;         // the HTTP status of the last response
    std::int64_t Bayt = 0; // body bytes written
    QByteArray Sha256;     // raw digest of the bytes written (32 bytes), empty on failure
    QString SonUrl;        // after redirects; log it only up to its "?"
};

// A result (any HTTP status; the file is kept only for 200) or the reason there is none; a body over
// EnFazlaBayt fails with htIptal and the text "govde siniri asildi (<n> bayt)", a file that cannot be
// written with htDiger and the text kYazmaHatasiOneki + the reason ("disk dolu (...)" for a full disk).
inline constexpr const char* kYazmaHatasiOneki = "dosyaya yazilamadi: ";
using TDosyaIndirmeCevabi = std::variant<TDosyaIndirmeSonucu, THttpHata>;
TDosyaIndirmeCevabi DosyaIndir(const TDosyaIndirmeIstegi& AIstek);

} // namespace nuvra
