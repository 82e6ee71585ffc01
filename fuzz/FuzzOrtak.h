#pragma once
// What every fuzz target shares: the fuzzer's bytes as text, and a broken invariant as a crash that
// libFuzzer records with the input that caused it.

#include "base/Utf8.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>

namespace nuvra::fuzz {

// The bytes read as UTF-8, as the program gets page and file text (invalid sequences become U+FFFD).
inline QString Metin(const uint8_t* AVeri, size_t ABoyut) {
    return QString::fromUtf8(reinterpret_cast<const char*>(AVeri), static_cast<qsizetype>(ABoyut));
}

// The next text of a structured input: up to AEnFazla bytes read as UTF-8.
inline QString Parca(FuzzedDataProvider& AVeri, size_t AEnFazla) {
    const std::string s = AVeri.ConsumeRandomLengthString(AEnFazla);
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The rest of a structured input as UTF-8 text.
inline QString Kalan(FuzzedDataProvider& AVeri) {
    const std::string s = AVeri.ConsumeRemainingBytesAsString();
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

[[noreturn]] inline void Ihlal(const char* AKural, const QString& AAyrinti) {
    std::fprintf(stderr, "FUZZ IHLAL: %s\n  %s\n", AKural, Utf8(AAyrinti).c_str());
    std::abort();
}

inline void Gerekli(bool AKosul, const char* AKural, const QString& AAyrinti = {}) {
    if (!AKosul)
        Ihlal(AKural, AAyrinti);
}

// Runs one input's checks: an exception that leaves a function documented as never throwing is a
// finding, not a crash of the harness.
template <typename TGovde> int Koru(TGovde AGovde) {
    try {
        AGovde();
    } catch (const std::exception& e) {
        Ihlal("istisna disari cikti", QString::fromUtf8(e.what()));
    } catch (...) {
        Ihlal("istisna disari cikti", QStringLiteral("(bilinmeyen)"));
    }
    return 0;
}

} // namespace nuvra::fuzz
