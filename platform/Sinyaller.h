#pragma once
// Turning the desktop's polite stop requests (SIGTERM, SIGINT, SIGHUP) into an orderly close on the main
// thread, so the program ends through its normal shutdown path and its log is complete.

#include <functional>

namespace nuvra::platform {

// Called once on the main thread after the application object exists. AKapat runs on the main thread.
void KapatmaIstekleriniBagla(std::function<void()> AKapat);

} // namespace nuvra::platform
