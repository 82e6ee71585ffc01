#pragma once
// Showing a saved file to the user in the desktop's file manager, selected. Here that is the file manager's
// D-Bus service (org.freedesktop.FileManager1.ShowItems); when no file manager takes the request, the
// file's folder is opened with the desktop's handler instead (UrlAc of KabukAc.h).
//
// Thread rules: main thread (a Qt application object must exist); returns at once, the file manager is
// asked asynchronously.

#include <QString>

#include <functional>

namespace nuvra::platform {

// Called once when the request has ended: true when the file manager accepted it, false when the folder
// was opened instead (or could not be).
using TDosyaGosterSonucu = std::function<void(bool AYoneticiGosterdi)>;

// Shows AYol (an absolute path) selected in the file manager; see above.
void DosyaGoster(const QString& AYol, TDosyaGosterSonucu ASonuc = {});

// Replaces the whole operation (tests: nothing reaches the desktop). An empty function restores the real
// one; returns the previous replacement.
using TDosyaGosterici = std::function<void(const QString& AYol)>;
TDosyaGosterici DosyaGostericiAyarla(TDosyaGosterici AGosterici);

// The message bus the real operation talks to: the user's session bus unless an address is set here
// (tests run a private bus). An empty address returns to the session bus.
void DosyaYoneticisiBusAyarla(const QString& AAdres);

} // namespace nuvra::platform
