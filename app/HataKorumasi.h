#pragma once
// How a handler keeps its own failures: one warning line with the handler's tag, or nothing where a
// step's errors are ignored. Shared by the window and the watchdogs (any layer above the logger).

#include "app/uMatrixLogger.h"

#include <QString>

#include <exception>

namespace nuvra {

inline QString HataMesaji(const std::exception& AHata) {
    return QString::fromUtf8(AHata.what());
}

// Runs AIs; an exception becomes the warning AEtiket + its message.
template <typename F> void Korumali(const QString& AEtiket, F&& AIs) {
    try {
        AIs();
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(AEtiket + HataMesaji(e));
    } catch (...) {
        TMatrixLogger::Warning(AEtiket + QStringLiteral("bilinmeyen hata"));
    }
}

// Runs AIs and ignores its errors.
template <typename F> void Sessiz(F&& AIs) {
    try {
        AIs();
    } catch (...) {
    }
}

} // namespace nuvra
