#pragma once
// How Chromium starts on this platform. Chromium is Qt WebEngine's: the wrapper settings the program gives
// it (locale, features, GPU use, logging, debugging port, profile, sub-process program) become Chromium
// switches in QTWEBENGINE_CHROMIUM_FLAGS and the few QTWEBENGINE_* variables that Qt WebEngine reads when
// it starts. The whole launch is one value, built by pure functions from the settings, and applied in one
// step before the Qt application object exists.
//
// Mapping of the wrapper settings:
//   Locale "tr"                      --lang=tr
//   LocalesRequired "tr,en-US"       QTWEBENGINE_LOCALES_PATH names <runtime>/locales only when both are
//   there ResourcesDirPath                 QTWEBENGINE_RESOURCES_PATH names the runtime folder only when it
//   holds
//                                    qtwebengine_resources.pak; otherwise Qt WebEngine uses its own
//   FrameworkDirPath                 none: the engine library is the one the program is linked with
//   DisableFeatures/EnableFeatures   --disable-features / --enable-features (Qt merges them with its own)
//   EnableGPU false                  --disable-gpu
//   DisableComponentUpdate etc.      --disable-component-update, --disable-background-networking,
//                                    --metrics-recording-only
//   LogSeverity                      --log-level=1 (warning) or 0 (information)
//   LogFile                          Qt WebEngine writes Chromium's log to standard error only (it ignores
//                                    --log-file), so with logging on the process's standard error, which the
//                                    sub-processes inherit, is appended to the log file
//   RemoteDebuggingPort              --remote-debugging-port (Qt WebEngine binds it to 127.0.0.1)
//   RootCache / Cache                kept in the process state for the Chromium adapter's profile
//   BrowserSubprocessPath            QTWEBENGINEPROCESS_PATH: nuvra_cef_alt, or the main program itself
// The wrapper's settings come first, then the switches added by the start in the order they were added:
// those of ek_bayraklar, those of the GPU mode, --enable-logging, --autoplay-policy, --remote-allow-origins.
//
// Everything but CefBaslatmaPlaniniUygula is pure and never throws.

#include "engines/MotorAyarlari.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace nuvra {

inline constexpr const char* kGpuYazilim = "yazilim";
inline constexpr const char* kGpuWebgl = "webgl";
inline constexpr const char* kGpuWebglDonanim = "webgl_donanim";
inline constexpr const char* kGpuDonanim = "donanim";

// Features Chromium starts with switched off, before any of ek_bayraklar.
inline constexpr const char* kCefKapaliOzellikler = "Glic,GlicActor,GlicActorUi";
inline constexpr const char* kCefDili = "tr";
inline constexpr const char* kCefGerekliDiller = "tr,en-US";
// What the runtime folder must hold to serve as Qt WebEngine's resources / locales folder.
inline constexpr const char* kCefKaynakDosyasi = "qtwebengine_resources.pak";
inline constexpr const char* kCefDilKlasoru = "locales";

// The GPU mode. AGpuKipi (trimmed, lower-cased) when it names one of the four modes; otherwise, on the
// program's own operating-system edition, "webgl_donanim" with a usable hardware adapter and "yazilim"
// without one; elsewhere "donanim". ANuvraXSistemi and AAdaptorVar are asked only when needed.
QString GpuKipiniCoz(const QString& AGpuKipi, const std::function<bool()>& ANuvraXSistemi,
                     const std::function<bool()>& AAdaptorVar);

// One Chromium switch: "--name" or "--name=value".
struct TCefAnahtari {
    QString Ad;
    QString Deger;
    QString Metin() const;
    bool operator==(const TCefAnahtari&) const = default;
};

struct TCefGpuAyarlari {
    QString DisableFeatures;
    QString EnableFeatures;
    bool EnableGPU = true;
    QList<TCefAnahtari> Anahtarlar; // the switches of ek_bayraklar, then those of the mode
};

// The GPU settings: the features, the switches of AEkBayraklar (space-separated; parts not starting with
// "--" are ignored; a part is split at its first "="; --disable-features / --enable-features values, in
// any case, go to the feature lists), GPU use and the mode's switches.
TCefGpuAyarlari CefGpuAyarlari(const QString& AGpuKipi, const QString& AEkBayraklar);

struct TCefPlanGirdisi {
    TMotorAyarlari Ayarlar;
    QString CalismaZamani;    // the runtime folder, with a trailing "/"
    QString GpuKipi;          // GpuKipiniCoz
    QString ProgramDosyasi;   // the main program: names the log folder and serves sub-processes
    QString VeriKlasoru;      // the per-user data folder that holds the profile root
    QString LogKlasoru;       // the application's log folder; empty: "logs" beside the program
    QString AltSurecProgrami; // <runtime>/nuvra_cef_alt when it is there and to be used, else empty
    bool KaynaklarVar = false;
    bool DillerVar = false;
    QString MevcutBayraklar; // QTWEBENGINE_CHROMIUM_FLAGS as the process found it (for example --no-sandbox)
};

struct TCefOrtamDegeri {
    QByteArray Ad;
    QString Deger;
    bool operator==(const TCefOrtamDegeri&) const = default;
};

struct TCefBaslatmaPlani {
    QStringList Bayraklar;              // the Chromium switches this start adds, in order
    std::vector<TCefOrtamDegeri> Ortam; // environment to set, in order
    QStringList Klasorler;              // created before the start: the profile root, the log folder
    QString ProfilKoku;                 // RootCache: "<data folder>/cef"
    QString OnbellekKlasoru;            // Cache: "<profile root>/onbellek"
    QString AltSurecProgrami;           // as in the input: empty when the main program serves sub-processes
    QString CalistirilacakAltSurec;     // what QTWEBENGINEPROCESS_PATH names
    QString GunlukDosyasi;              // LogFile: "<log folder>/cef_gunluk.txt"
    bool GunlugeYaz = false;            // cef_gunluk=1: standard error goes to GunlukDosyasi
};

TCefBaslatmaPlani CefBaslatmaPlaniKur(const TCefPlanGirdisi& AGirdi);

// Sets the plan's environment and, with logging on, sends standard error to the log file. Call before the
// Qt application object and any web engine object exist. Never throws.
void CefBaslatmaPlaniniUygula(const TCefBaslatmaPlani& APlan);

} // namespace nuvra
