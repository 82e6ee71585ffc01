#pragma once
// Finding the Chromium runtime: the first of five candidate folders that holds the platform's runtime
// marker file (platform::CefIsaretDosyasi) wins.
//
// The failure texts are the ones the program has always logged, on every platform, so they still name the
// Windows runtime library and backslash paths.
//
// Pure apart from the file checks, the registry stand-in and the environment; nothing here throws.

#include "engines/MotorAyarlari.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace nuvra {

inline constexpr const char* kCefKapaliMetni = "CEF ayarla kapali ([motor] cef=0)";
inline constexpr const char* kCalismaZamaniYokMetni =
    "CEF calisma zamani yok (libcef.dll: NUVRAX_WEB_CALISMA_ZAMANI, "
    "HKLM\\SOFTWARE\\NuvraX\\WebCalismaZamani\\Yol, "
    "ini [motor] cef_klasor, <exe>\\cef)";

// The environment variable and the registry value (local machine) that may name the runtime folder.
inline constexpr const char* kCalismaZamaniOrtami = "NUVRAX_WEB_CALISMA_ZAMANI";
inline constexpr const char* kCalismaZamaniAnahtari = "SOFTWARE\\NuvraX\\WebCalismaZamani";
inline constexpr const char* kCalismaZamaniDegeri = "Yol";

// A variable's value, or nothing when it is not set (set-but-empty is a value).
using TOrtamSorgusu = std::function<std::optional<QString>(const QString& AAd)>;
// The process environment as a TOrtamSorgusu.
TOrtamSorgusu SurecOrtami();

// Expands "%NAME%" with the environment the way the registry's expandable strings are expanded: a set
// variable is replaced by its value, an unknown one and a lone "%" stay as written. The expansion is used
// only when it fits 260 characters including the terminator; otherwise the text comes back unchanged.
QString OrtamlaGenislet(const QString& AMetin, const TOrtamSorgusu& AOrtam);

// The registry stand-in's string value "Yol" of the key above under the local machine, expanded when it
// holds "%", trimmed. Empty when the value is absent, not a string, or cannot be read.
QString KayittakiCalismaZamani(const TOrtamSorgusu& AOrtam);

struct TCalismaZamaniGirdisi {
    QString Ortam;          // NUVRAX_WEB_CALISMA_ZAMANI
    QString Kayit;          // KayittakiCalismaZamani
    QString IniKlasor;      // [motor] cef_klasor
    QString ProgramKlasoru; // the folder of the program file
};

// The five candidates in the order they are tried, each trimmed (an empty one stays empty): the
// environment variable, the registry value, cef_klasor, "<program folder>/cef", "<program folder>/../cef"
// made absolute.
QStringList CalismaZamaniAdaylari(const TCalismaZamaniGirdisi& AGirdi);

struct TCalismaZamaniSonucu {
    QString Klasor; // the chosen folder with a trailing "/"; empty when none was found
    QString Neden;  // why none was chosen (kCefKapaliMetni, kCalismaZamaniYokMetni)
    bool Bulundu() const { return !Klasor.isEmpty(); }
};

// Chromium forbidden by the settings, else the first non-empty candidate whose folder holds a file named
// AIsaretDosyasi.
TCalismaZamaniSonucu CalismaZamaniBul(const TMotorAyarlari& AAyarlar, const TCalismaZamaniGirdisi& AGirdi,
                                      const QString& AIsaretDosyasi);

// A folder path with exactly one trailing "/" (empty stays empty).
QString SonEgikCizgiyle(const QString& AKlasor);

} // namespace nuvra
