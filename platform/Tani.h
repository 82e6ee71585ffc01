#pragma once
// The low-level half of the process diagnostics: a line writer that needs no heap, fault signals written on
// an alternate stack (a stack overflow too), a hook on every C++ throw, the terminate handler, and the exit
// hooks put into the global offset table of every loaded module, with the scanner thread that hooks modules
// loaded later and notices a hook written over.
//
// Nothing here is active until Kur runs: without it the throw hook passes every throw straight on, and no
// handler, hook or thread exists. Every function may be called from any thread; none throws.

#include <cstdint>
#include <string>
#include <string_view>

namespace nuvra::platform {

struct TTaniKurulumu {
    std::string LogDosyasi;  // full path of the diagnostics log
    std::string ProgramAdi;  // the file name the main program is reported under
    std::string ProgramYolu; // for the start line
    // The scanner's schedule: IlkTaramaSayisi scans IlkAralikMs apart, then one every SonrakiAralikMs.
    std::uint32_t IlkAralikMs = 2000;
    std::uint32_t IlkTaramaSayisi = 29;
    std::uint32_t SonrakiAralikMs = 60000;
};

namespace tani {

// Installs everything once (a second call changes nothing): writes the start line, the fault signals on an
// alternate stack, the throw hook, the terminate handler, one hook scan now, then the scanner thread.
// False with the reason in AHata when the exit hooks could not be set up; what was installed stays.
bool Kur(const TTaniKurulumu& AKurulum, std::string& AHata);
bool KuruluMu();

// One line: local time "hh:nn:ss.zzz", two spaces, the message, CR LF. The file is emptied first when it
// has grown past 512 KiB. Errors are swallowed; before Kur nothing is written.
void SatirYaz(std::string_view AMesaj);

// One hook scan now, skipped while another runs: hooks the exit slots of modules not seen before ("modul:"
// line each) and writes a line for every hook found written over (and hooks it again). False when it was
// skipped (not installed, or another scan running).
bool KancaTaramasi();

// Tells the scanner to stop and waits for it; it wakes at once from its sleep. The signal handlers and the
// hooks stay in place to the end of the process.
void Bitir();

} // namespace tani

} // namespace nuvra::platform
