#pragma once
// The installer scripts that swap the running program for the downloaded one. Pure text; any thread.

#include <QString>

namespace nuvra {

// nuvram_update.sh. It holds no path: everything arrives as arguments, in this order:
//   $1 program  $2 staged new program ("<program>.new")  $3 backup ("<program>.backup")
//   $4 downloaded file  $5 log file  $6 process id to wait for  [$7 seconds to wait before killing it, 30]
// It waits for the process to end (then kills it), keeps the old program as the backup, moves the new one
// into place (restoring the backup when that fails), starts the program, removes the downloaded file and
// itself, and logs every step to the log file.
QString LinuxGuncellemeBetigi();

// The Windows form, nuvram_update.bat: UTF-8 without a byte-order mark, lines ending in CR LF, every path in
// double quotes with each "%" doubled.
QString WindowsGuncellemeBetigi(const QString& AExe, const QString& ANew, const QString& ABackup,
                                const QString& AFileName, const QString& ALog, long APid);

} // namespace nuvra
