#pragma once
// The Chromium start: reads the engine settings, looks for a Chromium runtime and prepares Chromium's
// browser process before any window exists. Its outcome decides whether the engine switch installs the
// Chromium factory.
//
// Chromium here is Qt WebEngine's, which starts its browser process lazily, with the first web engine
// object after the Qt application object exists. "Starting" therefore means: everything that can fail
// before then has been checked (the profile root can be made, the sub-process program can be run), and
// the launch plan (CefPlani.h) has been handed to Qt WebEngine through the environment.
//
// Thread rules: main thread, before the Qt application object exists; once per process.

#include "engines/CefCalismaZamani.h"
#include "engines/CefPlani.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace nuvra {

inline constexpr const char* kCefBaslatilmadi = "CEF baslatilmadi";

struct TNxwCefSonucu {
    bool AltSurec =
        false;            // this process is one of Chromium's sub-processes: the caller ends it (exit code 0)
    bool Basladi = false; // the browser process is ready to start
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

// Whether this process is one of Chromium's sub-processes: an argument of its command line contains
// "--type=" (case-sensitive). The C-string form is for the program entry, before any Qt object exists.
bool CefAltSureciMi(int argc, char** argv);
bool CefAltSureciMi(const QStringList& AArgumanlar);

// The start's log sink: one line, without prefix (the engine switch hands its "[CEF] " writer).
using TCefLogYazici = std::function<void(const QString& AMetin)>;

// What the start asks of the process and the machine; Platform() answers for real, tests give their own
// (every member must be set).
struct TCefBaslatmaOrtami {
    std::function<QStringList()> KomutSatiri;
    std::function<QString()>
        ProgramDosyasi;                  // the running program (serves sub-processes without nuvra_cef_alt)
    TOrtamSorgusu Ortam;                 // NUVRAX_WEB_CALISMA_ZAMANI, %NAME% of the registry, existing flags
    std::function<bool()> NuvraXSistemi; // the program's own operating-system edition
    std::function<bool()> GrafikAdaptoruVar; // the adapter probe; the platform probes once per process
    std::function<void(const TCefBaslatmaPlani&)> PlaniUygula;
    // The application's log folder, which also holds Chromium's log; unset: "logs" beside the program.
    std::function<QString()> LogKlasoru;

    static TCefBaslatmaOrtami Platform();
};

// The status numbers of a start that fails before Chromium runs ("CEF baslatilamadi (durum N: ...)").
enum class TCefBaslatmaHatasi {
    Beklenmeyen = 0,             // an unexpected error of the start itself
    AltSurecCalistirilamaz = 1,  // the program named for Chromium's sub-processes cannot be run
    ProfilKokuOlusturulamadi = 2 // the profile root cannot be created
};

// AAyarDosyasi: the engine settings file ("nuvra_motor.ini" beside the program); AVeriKlasoru: the per-user
// data folder that holds the Chromium profile; ALog: receives the start's log lines; AAltSurecProgramiKullan:
// false makes the main program serve Chromium's sub-processes even when nuvra_cef_alt is there. Records the
// outcome in CefSurecDurumu. Never throws.
TNxwCefSonucu NxwCefBaslat(const QString& AAyarDosyasi, const QString& AVeriKlasoru,
                           const TCefLogYazici& ALog = {}, bool AAltSurecProgramiKullan = true);
TNxwCefSonucu NxwCefBaslat(const TCefBaslatmaOrtami& AOrtam, const QString& AAyarDosyasi,
                           const QString& AVeriKlasoru, const TCefLogYazici& ALog = {},
                           bool AAltSurecProgramiKullan = true);

// Program end, after the Chromium browsers are closed: Qt WebEngine takes its browser process down with the
// Qt application object, so this only records that Chromium is no longer in use and flushes its log.
void NxwCefKapat();

} // namespace nuvra
