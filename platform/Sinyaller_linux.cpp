#include "platform/Sinyaller.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace nuvra::platform {

namespace {

int gBoru[2] = {-1, -1};

void SinyalYakala(int) {
    const char c = 1;
    // Only async-signal-safe work here: wake the main thread through the pipe.
    [[maybe_unused]] ssize_t n = ::write(gBoru[1], &c, 1);
}

} // namespace

void KapatmaIstekleriniBagla(std::function<void()> AKapat) {
    if (gBoru[0] >= 0 || ::pipe2(gBoru, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* bildirici = new QSocketNotifier(gBoru[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(bildirici, &QSocketNotifier::activated, bildirici, [AKapat]() {
        char tampon[16];
        while (::read(gBoru[0], tampon, sizeof(tampon)) > 0) {
        }
        if (AKapat)
            AKapat();
    });
    struct sigaction sa {};
    sa.sa_handler = SinyalYakala;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(s, &sa, nullptr);
}

} // namespace nuvra::platform
