#pragma once
// The prefs INI "nuvram_prefs.ini" (section "nuvram_auth") in the folder "Nuvra" of the roaming
// application-data folder: the persisted sign-in. Every operation opens the file, does one thing and
// closes it; none throws, each failure is one "[OT647-PREFS] " error line and an empty or false result.
// The file is written 0600 through the one file writer: a failed write leaves the old file as it was.
//
// Thread rules: main thread only.

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace nuvra {

inline constexpr char kPrefsBolumu[] = "nuvram_auth";

// The INI path. The folder is created when missing; when that fails, the file lives directly in the
// roaming application-data folder.
QString PrefsYolu();
// True once the file with the value is in place; false (one error line logged, the old file untouched)
// when it could not be read or written.
bool PrefsYaz(const QString& AAnahtar, const QString& ADeger);
// Empty when the key (or the file) is absent.
QString PrefsOku(const QString& AAnahtar);
// True when the key is gone from the file (also when it was never there); false as for PrefsYaz.
bool PrefsSil(const QString& AAnahtar);
// Several keys in one write, all or nothing: a value sets its key, nullopt deletes it. True when the file
// holds the changes (nothing is written when nothing changes); false as for PrefsYaz.
using TPrefsDegisikligi = std::pair<QString, std::optional<QString>>;
bool PrefsGuncelle(const std::vector<TPrefsDegisikligi>& ADegisiklikler);

// How many lines of the file could not be read as INI lines (a damaged or foreign file); 0 when the file
// is absent or unreadable.
int PrefsBozukSatirSayisi();

} // namespace nuvra
