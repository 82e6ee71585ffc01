#pragma once
// The engine switch: at program start, before any window exists, decides which engine every web view of
// the process runs on, by replacing the registered web browser service.
//
//   step 1 (MSHTML): without the Edge WebView2 loader or runtime, the MSHTML service replaces the default
//           one, after the emulation value for MSHTML's document mode has been set;
//   step 2 (Chromium): if the Chromium start reports that Chromium started, the Chromium service replaces
//           whatever step 1 left; a Chromium sub-process ends here with exit code 0.
//
// Each step runs at most once per switch object; the process-wide switch (MotorSecici) therefore decides
// once per process and nothing switches engines later. Every failure is one log line and keeps the
// previously registered service, so the program always starts with some engine.
//
// The default engine's service must be registered before step 1: WebMotoruSec takes a hook that does it.
//
// Thread rules: main thread only.

#include "engines/u_nuvrax_web_motor.h"
#include "engines/WebBrowserSozlesmesi.h"

#include <QString>

#include <functional>
#include <memory>

namespace nuvra {

// What the switch asks the platform, and the few actions it takes on the process. Production uses
// Platform(); tests supply their own answers (every member must be set).
struct TMotorSecimOrtami {
    // Whether the WebView2 loader library is loaded. On this platform the default engine is built in: true.
    std::function<bool()> WebView2YukleyiciVar;
    // The installed WebView2 runtime version; here the Chromium version of Qt WebEngine.
    std::function<QString()> WebView2Surumu;
    // Whether the operating system is the program's own edition (the Windows folder named "NuvraX");
    // here: /etc/nuvrax exists.
    std::function<bool()> NuvraXSistemi;
    // The program's file name with its extension, no folder, and the program's folder (application folders).
    std::function<QString()> ProgramDosyaAdi;
    std::function<QString()> ProgramKlasoru;
    // The Chromium start (NxwCefBaslat): settings file, data folder.
    std::function<TNxwCefSonucu(const QString& AAyarDosyasi, const QString& AVeriKlasoru)> CefBaslat;
    // Ends the process at once with the exit code (a Chromium sub-process whose work is done).
    std::function<void(int AKod)> SurecBitir;
    // The service registry (nullptr: absent) and the two own services.
    std::function<TTMSFNCWebBrowserPlatformServices*()> ServisKaydi;
    std::function<std::shared_ptr<ITMSFNCWebBrowserService>()> MshtmlServisiYap;
    std::function<std::shared_ptr<ITMSFNCWebBrowserService>()> CefServisiYap;

    static TMotorSecimOrtami Platform();
};

enum class TWebMotoru {
    Yok,    // no service registered: the web views stay empty
    Edge,   // the default engine (whatever service is registered that is neither own service)
    Mshtml, // TNuvraMshtmlServis
    Cef     // TNuvraCefServis
};

QString WebMotoruAdi(TWebMotoru AMotor); // "Edge", "MSHTML", "CEF", "yok"

// The engine the registered service stands for.
TWebMotoru KayitliWebMotoru();

// Makes the web profile of the registered engine, the one every view will share. The engine brings its
// own context and processes up with its first profile; made while the window's start timer waits, that
// work is done before the start step creates the views instead of inside it.
void WebProfiliniHazirla();

// The per-user data folder handed to the Chromium start: "<AYerelUygulamaVerisi>/Nuvra", or
// "<AProgramKlasoru>/veri" when the local application-data folder cannot be obtained (empty).
QString CefVeriKlasoru(const QString& AYerelUygulamaVerisi, const QString& AProgramKlasoru);

// The document mode for MSHTML: makes sure the current user's emulation value named after the program
// file (name and extension) is a 32-bit number of at least 11001. Logs one "[MSHTML] " line (none when
// the name is empty). Never throws.
void MshtmlBelgeKipiniAyarla(const QString& AProgramDosyaAdi);

class TMotorSecici {
public:
    explicit TMotorSecici(TMotorSecimOrtami AOrtam = TMotorSecimOrtami::Platform());

    // Step 1; a second call does nothing.
    void MshtmlAdimi();
    // Step 2; a second call does nothing. Returns false when the process has been told to end (a Chromium
    // sub-process), true otherwise.
    bool CefAdimi();
    // AVarsayilaniKaydet (it registers the default engine's service; a throw is logged and the switch
    // still runs), step 1, step 2, then one "[MOTOR] secilen motor: " line naming the result; each once.
    // Returns the engine of the registered service.
    TWebMotoru Sec(const std::function<void()>& AVarsayilaniKaydet = {});
    // Program end, the reverse of the steps: if the Chromium step installed its service, shuts Chromium
    // down and releases the service. Once.
    void Kapat();

    bool CefKuruldu() const { return FCefKuruldu; }

private:
    TMotorSecimOrtami FOrtam;
    bool FVarsayilanYapildi = false;
    bool FMshtmlYapildi = false;
    bool FCefYapildi = false;
    bool FSecimYazildi = false;
    bool FCefKuruldu = false;
    bool FKapatildi = false;
    std::shared_ptr<ITMSFNCWebBrowserService> FCefServisi;
};

// The process-wide switch on the platform's answers.
TMotorSecici& MotorSecici();

// The program's entry to the switch: Sec of the process-wide switch. Call before the main window (and
// before the Qt application object, so that Chromium's settings can still take effect); the process may
// end inside (Chromium sub-process).
TWebMotoru WebMotoruSec(const std::function<void()>& AVarsayilaniKaydet = {});
// Program end, after the main window is gone.
void WebMotoruKapat();

} // namespace nuvra
