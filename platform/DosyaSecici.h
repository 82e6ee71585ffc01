#pragma once
// The desktop's open-file dialog: the user picks one existing file.
//
// Thread rules: main thread (a QApplication must exist for the real dialog). The dialog is modal: the call
// returns when the user has chosen or cancelled, running the event loop meanwhile.

#include <QString>

#include <functional>

namespace nuvra::platform {

// Shows the dialog with ABaslik as its title and AFiltre as its file-type choices in Qt's filter syntax
// ("Resimler (*.png *.jpg);;Videolar (*.mp4)", the first one selected). Returns the chosen file's path,
// empty when the user cancelled.
QString AcilacakDosyaSec(const QString& ABaslik, const QString& AFiltre);

// Replaces the dialog (tests answer it); an empty function restores the real one. Returns the previous
// replacement.
using TDosyaSecici = std::function<QString(const QString& ABaslik, const QString& AFiltre)>;
TDosyaSecici DosyaSeciciAyarla(TDosyaSecici ASecici);

} // namespace nuvra::platform
