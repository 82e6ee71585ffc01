#pragma once
// The entry's single-instance step. A second start of the program hands its arguments to the running copy
// and ends before it has opened a log or a profile; the running copy serves such requests for as long as it
// runs and raises its window for each. The copy that serves names its process id in a file beside the
// socket, so that a script that started the program can follow a copy that a restart put in its place.
//
// Thread rules: all functions on the main thread, except where said.

#include <QString>
#include <QStringList>

#include <functional>

namespace nuvra {

// First thing in the entry, before the log, the folders or any Qt object. True when the running copy took
// the arguments: one line has gone to stdout and the process ends with status 0. Otherwise this copy runs,
// and serves once TekKopyaHizmeti is called (unless the check found a copy that does not answer).
bool TekKopyaDevret(const QStringList& AArgumanlar);

// After the log has started (the application object exists): writes what the check found to the log,
// starts serving and writes the process id file.
void TekKopyaHizmeti();

// The window that a request raises: AOneGetir(messaging tab asked, the request's arguments) runs on the
// main thread for each request. Empty: requests are answered, nothing is raised.
void TekKopyaPenceresi(std::function<void(bool AMesajSekmesi, const QStringList& AArgumanlar)> AOneGetir);

// Before this copy ends for a restart: stops serving, so that the new copy finds no running copy, and names
// the new copy (ANewPid) in the process id file. Any thread.
void TekKopyaDevirYap(long AYeniPid);

// Program end: stops serving and removes the process id file while it still names this process.
void TekKopyaBitir();

// Whether a request's arguments ask for the messaging tab: "--mesaj", "--bildirim..." (a notification) or a
// link of the messenger ("matrix:", "nuvram:").
bool MesajSekmesiIsteniyor(const QStringList& AArgumanlar);

// The process id file of the copy that serves, empty when the runtime folder is not available.
QString TekKopyaPidDosyasi();

} // namespace nuvra
