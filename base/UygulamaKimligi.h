#pragma once
// The names by which the desktop knows this program: the application id (the desktop entry's file name
// without ".desktop", the icon name, the window's app id under Wayland and its class under X11), the link
// scheme the messaging tab answers, and the marker file a package install lays beside the program so that
// the updater leaves that install to the package manager.
//
// Thread rules: any thread.

namespace nuvra {

inline constexpr char kUygulamaKimligi[] = "com.nuvrabiz.Nuvra";
inline constexpr char kMesajBaglantiSemasi[] = "nuvram";
inline constexpr char kPaketIsaretiDosyasi[] = "nuvra_paket_kurulumu";

} // namespace nuvra
