#pragma once
// The Chromium start: reads the engine settings, looks for a Chromium runtime and starts Chromium's browser
// process before any window exists. Its outcome decides whether the engine switch installs the Chromium
// factory.
//
// Until the Chromium engine is built on this platform the start is a seam that always answers "not
// started" with the initial status text; the Chromium work replaces the body of NxwCefBaslat and keeps
// this outcome record.

#include <QString>

namespace nuvra {

inline constexpr const char* kCefBaslatilmadi = "CEF baslatilmadi";

struct TNxwCefSonucu {
    bool AltSurec =
        false;            // this process is one of Chromium's sub-processes: the caller ends it (exit code 0)
    bool Basladi = false; // the browser process started
    QString DurumMetni = QString::fromLatin1(kCefBaslatilmadi); // the last outcome, for the log
    QString CalismaZamaniKlasoru; // the chosen runtime folder, with a trailing separator
};

// What the Chromium start settled for the rest of the process. The Chromium adapter reads it when it makes
// its profile and decides whether pages get the bridge shim.
struct TCefSurecDurumu {
    bool Basladi = false;
    QString DurumMetni = QString::fromLatin1(kCefBaslatilmadi);
    QString CalismaZamaniKlasoru; // with a trailing separator
    // The sub-process program Chromium runs (nuvra_cef_alt in the runtime folder); empty when Chromium
    // starts the main program for its sub-processes, which then offer pages no bridge.
    QString AltSurecProgrami;
    QString ProfilKoku;      // RootCache: "<data folder>/cef"
    QString OnbellekKlasoru; // Cache: "<profile root>/onbellek"
};

const TCefSurecDurumu& CefSurecDurumu();
// NxwCefBaslat records its outcome here; tests set it to stand for a given start.
void CefSurecDurumuAyarla(const TCefSurecDurumu& ADurum);

// AAyarDosyasi: the engine settings file ("nuvra_motor.ini" beside the program); AVeriKlasoru: the
// per-user data folder that holds the Chromium profile. Main thread, once per process; never throws.
TNxwCefSonucu NxwCefBaslat(const QString& AAyarDosyasi, const QString& AVeriKlasoru);

// Program end: shuts Chromium down if it was started. Nothing to do while Chromium is never started.
void NxwCefKapat();

} // namespace nuvra
