#pragma once
// The diagnostic log of the sub-process program: "nuvra_cef_alt_tani.txt" in a folder private to the user,
// one line per event, "hh:nn:ss.zzz pid=N message", shared by every sub-process of every run and never
// trimmed. The folder is the runtime folder ($XDG_RUNTIME_DIR, when it is a folder of the user's that nobody
// else may enter), else "nuvra-<uid>" in the temporary folder, made 0700 and used only while it is the
// user's and private. The file is opened without following a link in its place, is written only when it is
// a regular file of the user's, and is kept at mode 0600: what page processes note is nobody else's.
//
// Plain C++ and POSIX calls only: lines are also written in a process the zygote has just forked, where
// nothing but the calling thread exists. Every failure is ignored; nothing here throws.

#include <string>
#include <string_view>

namespace nuvra::altsurec {

inline constexpr const char* kTaniDosyaAdi = "nuvra_cef_alt_tani.txt";

// "<private folder>/nuvra_cef_alt_tani.txt" (see above; $TMPDIR, else /tmp, is the temporary folder). Makes
// nothing.
std::string TaniDosyasi();
// One line with its line end: local time, process id, message.
std::string TaniSatiri(int ASaat, int ADakika, int ASaniye, int AMilisaniye, long APid,
                       std::string_view AMesaj);
// Notes the local time's offset from UTC. Called once at the start, while the C library may still read the
// zone files; later lines (in sandboxed processes too) use the offset.
void YerelSaatiHazirla();
// Opens the file for appending (creating it, and the temporary folder's private folder when that is the
// place), writes this process's line for now, closes it.
void TaniYaz(std::string_view AMesaj);
// The value of the command line's "--type=" switch ("renderer", "zygote", ...), empty without one.
std::string SurecTuru(int argc, char** argv);

} // namespace nuvra::altsurec
