#include "session/TokenKoruma.h"

namespace nuvra {

// Placeholder until the protected store lands: values pass through unchanged.
std::optional<QString> TokenKoru(const QString& AToken) {
    return AToken;
}

std::optional<QString> TokenAc(const QString& AKayitli) {
    return AKayitli;
}

} // namespace nuvra
