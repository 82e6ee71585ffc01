#pragma once
// The drawing watchdog's pure part: reading one answer of the drawing probe.
//
// The probe asks the page for one animation frame per call; its first call in a document only asks
// ("kuruldu"), later ones answer "<visibility state>|<milliseconds the page has gone without painting>"
// ("hata" on a script error).
// A page that says it is visible but has not painted for more than 6 s has stopped drawing; a hidden page
// legitimately paints nothing. Pure functions, any thread.

#include <QString>

#include <cstdint>

namespace nuvra {

inline constexpr std::int64_t kCizimSessizEsigiMs = 6000;
inline constexpr int kCizimLogUzunlugu = 64; // characters of an answer kept for the log

struct TCizimOlcumu {
    QString Metin;         // the answer without its quote characters (as it is logged)
    std::int64_t Ms = -1;  // milliseconds since the last frame; -1 when absent or not a number
    bool Cizmiyor = false; // visible and silent for more than 6000 ms
};

// The answer as the engine returned it (a script's string result may come quoted).
TCizimOlcumu CizimCevabiCoz(const QString& ACevap);

} // namespace nuvra
