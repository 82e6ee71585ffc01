/*
 * Carries the stop signals from signal context to the main thread through a non-blocking pipe. The
 * handler writes the signal number as one byte, and a notifier on the read end later drains the
 * pipe and calls the stored action once per byte. The pipe has to exist before the handlers are
 * installed, because the handler writes to it without checking.
 */
#include "platform/Sinyaller.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace nuvra::platform {

namespace {

int gBoru[2] = {-1, -1};
QPointer<QSocketNotifier> gBildirici;
std::function<void(const QString&)> gKapat;

void SinyalYakala(int ASinyal) {
    const char c = static_cast<char>(ASinyal);
    // Only async-signal-safe work here: wake the main thread through the pipe, naming the signal.
    [[maybe_unused]] ssize_t n = ::write(gBoru[1], &c, 1);
}

QString SinyalAdi(int ASinyal) {
    switch (ASinyal) {
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    case SIGINT:
        return QStringLiteral("SIGINT");
    case SIGHUP:
        return QStringLiteral("SIGHUP");
    default:
        return QStringLiteral("sinyal ") + QString::number(ASinyal);
    }
}

} // namespace

void KapatmaSinyalleriniYakala() {
    // A read end already open means an earlier call did the setup. If pipe2 fails, no handler is
    // installed and the signals keep the actions they had.
    if (gBoru[0] >= 0 || ::pipe2(gBoru, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction sa {};
    sa.sa_handler = SinyalYakala;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(s, &sa, nullptr);
}

void KapatmaIstekleriniBagla(std::function<void(const QString& ASinyal)> AKapat) {
    KapatmaSinyalleriniYakala();
    gKapat = std::move(AKapat);
    // The action above is replaced first, so a repeated call swaps it while the one notifier
    // stays.
    if (gBoru[0] < 0 || gBildirici || !QCoreApplication::instance())
        return;
    gBildirici = new QSocketNotifier(gBoru[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(gBildirici, &QSocketNotifier::activated, gBildirici, []() {
        char tampon[16];
        ssize_t n;
        while ((n = ::read(gBoru[0], tampon, sizeof(tampon))) > 0) {
            for (ssize_t i = 0; i < n; ++i) {
                // A copy: the action may install the next one.
                const std::function<void(const QString&)> kapat = gKapat;
                if (kapat)
                    kapat(SinyalAdi(static_cast<unsigned char>(tampon[i])));
            }
        }
    });
}

} // namespace nuvra::platform
