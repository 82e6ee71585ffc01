#pragma once
// The one exception guard of every layer: a step that may throw runs inside it, and what it throws becomes
// one line for the caller's log (with the caller's tag), never an exception that leaves a handler.
//
// Thread rules: none of its own.

#include <QString>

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

} // namespace nuvra
