#pragma once
// The installer scripts that swap the running program for the downloaded one. Pure text; any thread.

#include <QString>

namespace nuvra {

// nuvram_update.sh. It holds no path: everything arrives as arguments, in this order:
//   $1 program  $2 staged new program ("<program>.new")  $3 backup ("<program>.backup")
//   $4 downloaded file  $5 log file  $6 process id to wait for  [$7 seconds to wait before killing it, 30]
//   $8 the new version  [$9 seconds the new copy has to report its start, 30]
// It waits for the process to end (then kills it), keeps the old program as the backup, moves the new one
// into place and starts it with NUVRA_GUNCELLEME_ISARETI naming the start marker ("nuvram_update_basladi"
// beside the log), which the new copy fills with its version once its window shows. When the marker does
// not come in time, or the new copy ends first, it ends that copy, restores the backup, leaves the reason
// in "nuvram_update_geri_donus.txt" beside the log (shown by the old program at its start) and starts the
// old program. Every step goes to the log; its "Start result" line says what really happened.
QString LinuxGuncellemeBetigi();

// The Windows form, nuvram_update.bat: UTF-8 without a byte-order mark, lines ending in CR LF, every path in
// double quotes with each "%" doubled.
QString WindowsGuncellemeBetigi(const QString& AExe, const QString& ANew, const QString& ABackup,
                                const QString& AFileName, const QString& ALog, long APid);

} // namespace nuvra
