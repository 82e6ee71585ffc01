#pragma once
// Protection at rest of the identity service's two tokens in the prefs file: AES-256-GCM under a per-user
// key (from the desktop's Secret Service when a session keyring answers, else from a 0600 key file in the
// per-user data folder). Protected values carry a prefix that tells them from the plain tokens that files
// of earlier versions hold; the stored format is described in TokenKoruma.cpp.
//
// Thread rules: main thread only. Never throws.

#include <QString>

#include <optional>

namespace nuvra {

// The stored form of AToken. An empty token stays empty. nullopt when no key can be had or the cipher
// fails (one log line says why): the caller then stores nothing rather than the token in the clear.
std::optional<QString> TokenKoru(const QString& AToken);

// The token a stored value stands for: a protected value is opened; a value without the prefix is a plain
// token of an older file and comes back unchanged. nullopt when a protected value cannot be opened
// (damaged, truncated, a missing or wrong key): the token then counts as absent, and one log line says why.
std::optional<QString> TokenAc(const QString& AKayitli);

} // namespace nuvra
