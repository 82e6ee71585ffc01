#pragma once
// The program entry, step by step. Each step is its own function so that the start-up order stays
// readable in NuvraAna and each step can be exercised alone.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace nuvra {

// Step 1: the web engine's environment, before any web view exists. Sets WEBVIEW2_USER_DATA_FOLDER and,
// only when remote debugging is configured (devtools_port > 0 in nuvra_motor.ini),
// WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS; unless the Chromium start has run, the same port and its loopback
// DevTools origin also go into QTWEBENGINE_CHROMIUM_FLAGS, where the default engine reads them. Returns the
// port (0 when none is configured).
int WebMotoruOrtaminiHazirla(const QString& AProgramKlasoru);
// After the banner: with a port, one warning that every local user can read the views through it.
void UzaktanHataAyiklamaUyarisiniYaz(int APort);

// Step 2: without a loadable OpenGL library, Qt and Chromium are told to draw in software. No dialog.
// Returns whether hardware drawing stays allowed. When the Chromium start has run, Chromium's switches are
// its GPU mode's and are left alone here.
bool GrafikArkaUclariniAyarla(const QStringList& AGlKutuphaneleri);

// Step 7: the start banner.
void BaslangicAfisiniYaz(const QDateTime& ABaslangic, const QString& AProgramDosyasi);

// When a restart started this copy, why: the reason travels in the environment, which it is taken out of
// (returns empty for a normal start).
QString YenidenBaslatmaNedeniniAl();
// After the banner: that reason, and where the previous run's log was kept.
void YenidenBaslatmaNedeniniYaz(const QString& ANeden);

// The whole entry; returns the process exit code.
int NuvraAna(int argc, char** argv);

} // namespace nuvra
