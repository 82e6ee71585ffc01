#pragma once
// The identity stand-in's tokens: HS256 JSON Web Tokens, base64url, and random opaque values. Pure
// functions over OpenSSL; none keeps state.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nuvra::devserver {

std::string Base64UrlKodla(std::string_view AVeri);
// Without padding, as JWTs write it; a trailing "=" is also accepted. Nothing for invalid input.
std::optional<std::string> Base64UrlCoz(std::string_view AMetin);

// ABayt random bytes from OpenSSL's generator, written as lower-case hex. Throws std::runtime_error when
// the generator fails (a token must never be guessable).
std::string RastgeleHex(std::size_t ABayt);

// header.payload.signature with the header {"alg":"HS256","typ":"JWT"}; AYukJson is the payload's JSON text.
std::string JwtImzala(std::string_view AYukJson, std::string_view AAnahtar);

// The payload of a token whose signature verifies with AAnahtar, whose header names HS256, and whose
// "exp" (a number) lies after ASimdi (Unix seconds). Nothing otherwise.
std::optional<nlohmann::json> JwtDogrula(std::string_view AJwt, std::string_view AAnahtar,
                                         std::int64_t ASimdi);

} // namespace nuvra::devserver
