#include "platform/YenidenBaslat.h"

#include <QFileInfo>
#include <QProcess>
#include <QStringList>

namespace nuvra::platform {

namespace {

// The path travels as the shell's $0, never as part of the script text.
const QString kKabuk = QStringLiteral("/bin/sh");
const QString kBetik = QStringLiteral("sleep 2; exec \"$0\"");

} // namespace

bool GecikmeliYenidenBaslat(const QString& AProgram) {
    try {
        const QFileInfo program(AProgram);
        if (AProgram.isEmpty() || !program.isAbsolute())
            return false;
        return QProcess::startDetached(kKabuk, {QStringLiteral("-c"), kBetik, AProgram},
                                       program.absolutePath());
    } catch (...) {
        return false;
    }
}

} // namespace nuvra::platform
