#pragma once
// The Chromium runtime as this platform lays it out: the file that marks a runtime folder, the name of the
// sub-process program in it, and the few process-level actions the Chromium start takes.
//
// Every function may be called before the Qt application object exists; none throws.

#include <QString>

namespace nuvra::platform {

// The file whose presence makes a folder a Chromium runtime: "libcef.so" here (the build links it to the
// web engine library).
QString CefIsaretDosyasi();
// The file name of the sub-process program in the runtime folder: "nuvra_cef_alt".
QString CefAltSurecProgramAdi();
// Whether this user may run the file: a regular file (symbolic links followed) with execute permission.
bool Calistirilabilir(const QString& AYol);
// Appends the process's standard error, which the processes it starts inherit, to the file (created when
// missing). False when the file cannot be opened; standard error then stays where it was.
bool StandartHatayiDosyayaYonlendir(const QString& ADosya);

} // namespace nuvra::platform
