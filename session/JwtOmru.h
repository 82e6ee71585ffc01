#pragma once
// Whether the identity service's access token has run out. Only an empty token, or a JWT whose "exp"
// lies within the margin, counts as expired: a token that is not a JWT, cannot be decoded or carries no
// "exp" is never judged, and neither is one issued more than five minutes in the future (the machine's
// clock is then suspect; one warning says so). Never throws.

#include <QString>

#include <cstdint>

namespace nuvra {

// Both callers use this margin.
inline constexpr std::int64_t kJwtPayiSn = 60;

// ASimdi: the current time as Unix seconds (UTC).
bool JwtSuresiDoldu(const QString& AToken, std::int64_t APaySn, std::int64_t ASimdi);
// The same against the machine's clock.
bool JwtSuresiDoldu(const QString& AToken, std::int64_t APaySn);

} // namespace nuvra
