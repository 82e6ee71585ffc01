#pragma once
// Starting a new copy of the program once the current one has ended: a small waiter, detached from the
// program's descriptors, waits (at most kYenidenBaslatBeklemeSn) for this process to end and then becomes
// the new copy: no arguments, the program's folder as working directory, the reason for the restart in the
// environment (kYenidenBaslatmaNedeniDegiskeni) so that the new copy's log can say why it started.
//
// Thread rules: any thread (the socket-staleness check calls it on a worker). Never throws.

#include <QString>

namespace nuvra::platform {

inline constexpr const char* kYenidenBaslatmaNedeniDegiskeni = "NUVRA_YENIDEN_BASLATMA_NEDENI";
inline constexpr int kYenidenBaslatBeklemeSn = 30;

// The new copy's process id (the waiter becomes it), or -1 when AProgram is not an absolute path or the
// waiter could not be started. Only descriptors 0, 1 and 2 reach the new copy. ABeklenecekPid: the process
// to wait for, 0 for this one.
long GecikmeliYenidenBaslat(const QString& AProgram, const QString& ANeden, long ABeklenecekPid = 0);

} // namespace nuvra::platform
