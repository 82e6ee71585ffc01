#pragma once
// Turning the desktop's polite stop requests (SIGTERM, SIGINT, SIGHUP) into an orderly close on the main
// thread, so the program ends through its normal shutdown path and its log is complete.

#include <QString>

#include <functional>

namespace nuvra::platform {

// Catches the stop signals from now on; a signal only wakes the main thread through a pipe, so one that
// comes before the application object or the window exists waits there and is handled once the event loop
// runs. Main thread; call once, early.
void KapatmaSinyalleriniYakala();

// What a caught signal does: AKapat runs on the main thread, whenever its events are processed, with the
// signal's name ("SIGTERM"). Called again it replaces the action (the end of the program, when there is no
// window left to close, installs one that only says so). Needs the application object.
void KapatmaIstekleriniBagla(std::function<void(const QString& ASinyal)> AKapat);

} // namespace nuvra::platform
