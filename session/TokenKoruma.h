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

// What a stored value is, for the start-up that tidies the prefs file.
struct TTokenAcma {
    enum class TDurum {
        Acildi,   // a protected value, opened: Token holds the token
        Duz,      // a plain token of an older file, or empty: Token holds it
        Bozuk,    // a protected value that can never open (damaged, or protected under another key)
        Acilamadi // its key cannot be had now (a key source that does not answer, a locked keyring, a
                  // missing key file) or its format is of a newer version: it may open later
    };
    TDurum Durum = TDurum::Acilamadi;
    QString Token;
    bool Var() const { return Durum == TDurum::Acildi || Durum == TDurum::Duz; }
};
// As TokenAc (with its log line), telling a damaged value from one that cannot be opened now.
TTokenAcma TokenAcmaDurumu(const QString& AKayitli);

} // namespace nuvra
