#pragma once
// Start at login: the XDG autostart entry "<config>/autostart/com.nuvrabiz.Nuvra.desktop" that starts the
// installed program when the user logs in ("nuvra" on PATH, else the running program's file), with its
// window hidden ("--gizli") when the program runs in the background anyway.
//
// Thread rules: any thread (files only).

#include <QString>
#include <QStringList>

namespace nuvra {

// The command-line switch of a start that keeps the window hidden (only honoured while the background
// setting is on, so a window can always be had).
inline constexpr char kGizliBaslatmaAnahtari[] = "--gizli";

// The entry's text for AProgram (an absolute path or a name on PATH), quoted as desktop entries need.
QString OturumAcilisiGirdisi(const QString& AProgram, bool AGizli);
// The entry's path: $XDG_CONFIG_HOME/autostart/<application id>.desktop.
QString OturumAcilisiYolu();
// The installed launcher: "nuvra" found on PATH, else the running program's file.
QString KurulanProgram();
// Writes (AAcik) or removes the entry; false with AHata on failure (the old entry is then left as it was).
bool OturumAcilisiAyarla(bool AAcik, bool AGizli, QString* AHata = nullptr);

} // namespace nuvra
