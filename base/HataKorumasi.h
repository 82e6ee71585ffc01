#pragma once
// The one exception guard of every layer: a step that may throw runs inside it, and what it throws becomes
// one line for the caller's log (with the caller's tag), never an exception that leaves a handler.
//
// Thread rules: none of its own.

#include "base/Gunluk.h"

#include <QString>

#include <concepts>
#include <exception>
#include <utility>

namespace nuvra {

// The text of an exception: its what(), read as UTF-8.
QString HataMetni(const std::exception& AHata);
// What the guard reports for anything that is not a std::exception.
QString BilinmeyenHataMetni();

// Runs AIs. When it throws, ALog gets the exception's text (or ABilinmeyen for anything else) and the
// result is false. ALog itself must not throw; should it, that is swallowed too.
template <typename F, typename G>
requires std::invocable<F&> && std::invocable<G&, const QString&>
bool Korumali(F&& AIs, G&& ALog, const QString& ABilinmeyen = BilinmeyenHataMetni()) noexcept {
    try {
        std::forward<F>(AIs)();
        return true;
    } catch (const std::exception& e) {
        try {
            ALog(HataMetni(e));
        } catch (...) {
        }
    } catch (...) {
        try {
            ALog(ABilinmeyen);
        } catch (...) {
        }
    }
    return false;
}

// Runs AIs; an exception becomes the warning AEtiket + its text. The handlers' form of the guard.
template <typename F> void Korumali(const QString& AEtiket, F&& AIs) noexcept {
    Korumali(std::forward<F>(AIs), [&AEtiket](const QString& AHata) { gunluk::Uyari(AEtiket + AHata); });
}

// Runs AIs and ignores its errors: for steps whose failure changes nothing.
template <typename F> void Sessiz(F&& AIs) noexcept {
    try {
        std::forward<F>(AIs)();
    } catch (...) {
    }
}

} // namespace nuvra
