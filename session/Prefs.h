#pragma once
// The prefs INI "nuvram_prefs.ini" (section "nuvram_auth") in the folder "Nuvra" of the roaming
// application-data folder: the persisted sign-in. Every operation opens the file, does one thing and
// closes it; none throws, each failure is one "[OT647-PREFS] " error line and an empty result.
//
// Thread rules: main thread only.

#include <QString>

namespace nuvra {

inline constexpr char kPrefsBolumu[] = "nuvram_auth";

// The INI path. The folder is created when missing; when that fails, the file lives directly in the
// roaming application-data folder.
QString PrefsYolu();
void PrefsYaz(const QString& AAnahtar, const QString& ADeger);
// Empty when the key (or the file) is absent.
QString PrefsOku(const QString& AAnahtar);
void PrefsSil(const QString& AAnahtar);

// How many lines of the file could not be read as INI lines (a damaged or foreign file); 0 when the file
// is absent or unreadable.
int PrefsBozukSatirSayisi();

} // namespace nuvra
