#pragma once
// Per-user folders, the program file and the process environment, as the desktop platform provides them.
// Every function may be called from any thread and before the Qt application object exists; none throws.
// An empty result means "not available".

#include <QString>
#include <QStringList>

namespace nuvra::platform {

// Full path of the running program file (symbolic links resolved).
QString ProgramDosyasi();
// The process's command line, program first, as it was started (before any Qt object exists, too).
QStringList KomutSatiri();

// The user's local application-data folder ($XDG_DATA_HOME, else ~/.local/share).
QString YerelUygulamaVerisi();
// The user's roaming application-data folder ($XDG_CONFIG_HOME, else ~/.config).
QString DolasanUygulamaVerisi();
// The user's state folder ($XDG_STATE_HOME, else ~/.local/state): logs and other state that is kept but
// is not the user's data.
QString DurumKlasoru();
// The user's cache folder ($XDG_CACHE_HOME, else ~/.cache).
QString OnbellekKlasoru();
// Whether AKlasor is a folder the running user owns and may write into (symbolic links followed): the build
// tree and a per-user install are, a system folder such as /usr/lib/nuvra is not (except for root).
bool KullanicininKlasoruMu(const QString& AKlasor);
// The user's home folder (USERPROFILE when set, else $HOME, else the password database).
QString KullaniciEvi();
// The user's Documents and Downloads folders (XDG user directories, else inside the home folder).
QString BelgelerKlasoru();
QString IndirilenlerKlasoru();
// The temporary folder ($TMPDIR, else /tmp).
QString GeciciKlasor();
// Whether this is the program's own operating-system edition: the folder /etc/nuvrax exists.
bool NuvraXSistemi();

// Environment variables. Ortam returns an empty text for a missing variable.
QString Ortam(const char* AAd);
bool OrtamVarMi(const char* AAd);
void OrtamAyarla(const char* AAd, const QString& ADeger);
void OrtamSil(const char* AAd);

} // namespace nuvra::platform
