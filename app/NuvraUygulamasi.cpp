/*
 * Keeps exceptions from leaving event delivery by passing them to a replaceable callback or,
 * without one, to the log.
 */
#include "app/NuvraUygulamasi.h"

#include "app/IstisnaSiniflari.h"
#include "app/uMatrixLogger.h"

#include <cxxabi.h>

namespace nuvra {

// QApplication keeps the reference to argc, so argc and argv must outlive this object.
TNuvraUygulamasi::TNuvraUygulamasi(int& argc, char** argv) : QApplication(argc, argv) {}

TNuvraUygulamasi* TNuvraUygulamasi::Nesne() {
    return qobject_cast<TNuvraUygulamasi*>(QCoreApplication::instance());
}

void TNuvraUygulamasi::SetIstisnaOlayi(TIstisnaOlayi AOlay) {
    std::lock_guard kilit(FKilit);
    FIstisnaOlayi = std::move(AOlay);
}

bool TNuvraUygulamasi::notify(QObject* AAlici, QEvent* AOlay) {
    try {
        return QApplication::notify(AAlici, AOlay);
    } catch (abi::__forced_unwind&) {
        // A cancelled thread unwinds through here and must go on unwinding.
        throw;
    } catch (...) {
        IstisnaKacti(AAlici, std::current_exception());
    }
    return false;
}

// Failures of the callback or the logger end here as well, since an exception leaving a noexcept
// function would terminate the program.
void TNuvraUygulamasi::IstisnaKacti(QObject* AAlici, std::exception_ptr AHata) noexcept {
    try {
        TIstisnaOlayi olay;
        {
            // The callback is copied under the lock and called after its release, so it may call
            // SetIstisnaOlayi itself without deadlocking.
            std::lock_guard kilit(FKilit);
            olay = FIstisnaOlayi;
        }
        if (olay) {
            olay(AAlici, AHata);
            return;
        }
        const TYakalananIstisna e = TYakalananIstisna::Sinifla(AHata);
        TMatrixLogger::Error(QStringLiteral("[MAIN] olay isleyicisinden istisna kacti: %s: %s"),
                             {e.ExceptionClass, e.Message});
    } catch (...) {
    }
}

} // namespace nuvra
