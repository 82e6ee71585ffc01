#pragma once
// Process diagnostics: the low-level log "nuvra_tani.log" beside the program, for crashes and for the calls
// that end the process, apart from the application log and the exception policy. Switched on by the
// program's own operating-system edition (the marker /etc/nuvrax) or by a file "nuvra_tani.ac" beside the
// program; switched off, nothing is installed and nothing is written. Switched on, it writes every fault
// signal (a stack overflow too), every C++ throw, unhandled exceptions, and every exit call of any module
// with its call stack (platform/Tani.h does the work).

#include <QString>

#include <cstdint>

namespace nuvra {

inline constexpr const char* kTaniDosyaAdi = "nuvra_tani.log";
inline constexpr const char* kTaniAnahtarDosyasi = "nuvra_tani.ac";
inline constexpr const char* kNuvraXIsareti = "/etc/nuvrax";

struct TTaniAyarlari {
    QString ProgramDosyasi;                // full path; the log and the switch file sit beside it
    QString SurumIsareti = kNuvraXIsareti; // the own-edition marker
    std::uint32_t IlkAralikMs = 2000;      // the scanner: 29 scans 2 s apart, then one a minute
    std::uint32_t IlkTaramaSayisi = 29;
    std::uint32_t SonrakiAralikMs = 60000;
};

// Whether the diagnostics are switched on for a program in AProgramKlasoru.
bool TaniAcikMi(const QString& AProgramKlasoru, const QString& ASurumIsareti = kNuvraXIsareti);

// Installs the diagnostics once, first thing in the program, when they are switched on. A failure to set
// up the exit hooks is written to the log ("cikis kancasi kurulamadi: ...") and the program runs on.
void TaniKur(const TTaniAyarlari& AAyarlar);

// One line in the diagnostics log; nothing when they are off. Never throws.
void TaniYaz(const QString& AMesaj);

// The end of the program, after the application log: the scanner stops (at once, waking from its pause).
void TaniBitir();

} // namespace nuvra
