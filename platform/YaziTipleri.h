#pragma once

namespace nuvra::platform {

// Reads the system's font configuration (its files and font caches) on a worker, so that the first text
// the window lays out finds it loaded instead of reading it on the main thread. Any thread; the toolkit's
// own font set-up afterwards takes the configuration already loaded.
void YaziTipleriniOnceYukle();

} // namespace nuvra::platform
