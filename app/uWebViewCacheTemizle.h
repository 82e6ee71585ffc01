#pragma once
// Per-user data folder of the program and the once-per-version clean-up of the web engine's caches.
// Runs at start, on the main thread, before any web view exists (so no engine process holds the folders).

#include <QString>
#include <QStringList>

namespace nuvra {

class TWebViewCacheTemizleyici {
public:
    // "<local application data>/Nuvra"; without one, LOCALAPPDATA; without that, "<program
    // folder>/veri/Nuvra".
    static QString AppDataPathAl();
    // The file that holds the version that ran last.
    static QString SonSurumDosyaPath();
    // The engine profile whose re-creatable caches the clean-up removes.
    static QString ProfilKlasoru();
    // The cache sub-folders of the profile, in clean-up order; sign-in data is never among them.
    static const QStringList& CacheAltKlasorleri();
    // Deletes those cache sub-folders that exist; cookies, local storage and IndexedDB stay.
    static void WindowsCacheTemizle();
    // The same for the profile folder of another engine (Chromium's), and that engine's HTTP cache folder
    // AOnbellek as a whole (empty: none).
    static void ProfilCacheTemizle(const QString& AProfil, const QString& AOnbellek);
    // Compares the version file with the running version and clears the caches after a change: the default
    // engine's, and those of AMotorProfili / AMotorOnbellegi when the engine in use has its own (empty:
    // none).
    static void AcilisKontrolEt(const QString& AMotorProfili = {}, const QString& AMotorOnbellegi = {});
};

} // namespace nuvra
