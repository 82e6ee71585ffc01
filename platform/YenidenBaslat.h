#pragma once
// Starting a new copy of the program about 2 s from now, detached from this process, so that the new copy
// comes up after the current one has ended: no arguments, the program's folder as working directory.
//
// Thread rules: any thread (the socket-staleness check calls it on a worker). Never throws.

#include <QString>

namespace nuvra::platform {

// False when AProgram is not an absolute path or the starter could not be started.
bool GecikmeliYenidenBaslat(const QString& AProgram);

} // namespace nuvra::platform
