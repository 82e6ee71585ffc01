#pragma once
// Leaving the process at once, for the end of the program when a worker thread is still running: the
// static destructors and the libraries' exit handlers must not run under it.

namespace nuvra::platform {

// Flushes the C streams and ends the process with AKod; never returns.
[[noreturn]] void SurectenHemenCik(int AKod);

} // namespace nuvra::platform
