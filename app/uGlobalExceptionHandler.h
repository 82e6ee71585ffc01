#pragma once
// Process-wide policy for exceptions that reach the application object. Until the full policy is built
// this is a thin seam: the start-up calls it in its place and it keeps the program running ("Silent").

#include <QString>

namespace nuvra {

class TGlobalExceptionHandler {
public:
    static void Initialize();
    static void SetupApplicationHandler();
    // "<Documents>/NuvraM/crash_logs".
    static QString GetCrashLogPath();
};

} // namespace nuvra
