#include "app/uGlobalExceptionHandler.h"

#include "platform/Klasorler.h"

#include <QDir>

namespace nuvra {

void TGlobalExceptionHandler::Initialize() {}

void TGlobalExceptionHandler::SetupApplicationHandler() {}

QString TGlobalExceptionHandler::GetCrashLogPath() {
    return QDir::cleanPath(platform::BelgelerKlasoru() + "/NuvraM/crash_logs");
}

} // namespace nuvra
