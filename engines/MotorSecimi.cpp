/*
 * Chooses the web engine by exchanging the service in the browser service registry, and undoes the
 * Chromium part at program end. Sec runs the default-registration hook, MshtmlAdimi and CefAdimi
 * in that order, so each may replace what the one before left. The chosen engine is not stored: it
 * is read back from the type of the registered service. TMotorSecici reaches the platform through
 * the functions in FOrtam, apart from the registry value, the local data folder and the final
 * Chromium shutdown, which are called directly. Its flags are set before the work they guard, so a
 * step that failed is not tried again.
 */
#include "engines/MotorSecimi.h"

#include "app/uMatrix_Sabit.h"
#include "app/uMatrixLogger.h"
#include "base/HataKorumasi.h"
#include "engines/u_nuvra_web_cef.h"
#include "engines/u_nuvra_web_mshtml.h"
#include "engines/u_nuvrax_web_motor.h"
#include "engines/WebProfili.h"
#include "platform/Kayit.h"
#include "platform/Klasorler.h"

#include <QApplication>
#include <QFileInfo>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

#include <cstdlib>
#include <exception>
#include <stdexcept>

namespace nuvra {

namespace {

const QString kBelgeKipiAnahtari =
    QStringLiteral("Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION");
constexpr std::uint32_t kIe11 = 11001;

void MshtmlYaz(const QString& AMetin) {
    TMatrixLogger::Info(QString::fromLatin1(kMshtmlLogOneki) + AMetin);
}

const QString kBilinmeyenHata = BilinmeyenHataMetni();

// Removes the registered service and adds AServis. The new service is made before anything is removed,
// so a failure to make it keeps the previous one.
void ServisiDegistir(TTMSFNCWebBrowserPlatformServices& AKayit,
                     std::shared_ptr<ITMSFNCWebBrowserService> AServis) {
    // A null service is refused here, while the old one is still registered; the throw ends in the
    // calling step's catch, which logs it.
    if (!AServis)
        throw std::runtime_error("servis olusturulamadi");
    AKayit.RemovePlatformService();
    AKayit.AddPlatformService(std::move(AServis));
}

} // namespace

TMotorSecimOrtami TMotorSecimOrtami::Platform() {
    TMotorSecimOrtami o;
    o.WebView2YukleyiciVar = [] { return true; };
    // NUVRA_EDGE_YOK=1 answers as a machine without the runtime, so a run can choose MSHTML.
    o.WebView2Surumu = [] {
        if (platform::Ortam("NUVRA_EDGE_YOK") == QLatin1String("1"))
            return QString();
        return QString::fromLatin1(qWebEngineChromiumVersion());
    };
    o.NuvraXSistemi = [] { return platform::NuvraXSistemi(); };
    o.ProgramDosyaAdi = [] {
        const QString dosya = platform::ProgramDosyasi();
        return dosya.isEmpty() ? QString() : QFileInfo(dosya).fileName();
    };
    o.ProgramKlasoru = [] { return UygulamaKlasorleri().ProgramKlasoru; };
    // The start decides the GPU mode on the same answer that names the compositor in step 2's log line.
    o.CefBaslat = [nuvraX = o.NuvraXSistemi](const QString& AAyarDosyasi, const QString& AVeriKlasoru) {
        TCefBaslatmaOrtami cef = TCefBaslatmaOrtami::Platform();
        // The function was copied into the lambda when Platform() ran. Replacing NuvraXSistemi in
        // the returned struct later changes the log text in CefAdimi but not what the Chromium
        // start sees.
        cef.NuvraXSistemi = nuvraX;
        return NxwCefBaslat(cef, AAyarDosyasi, AVeriKlasoru,
                            [](const QString& AMetin) { CefLogYaz(AMetin); });
    };
    // At once: a Chromium sub-process has nothing of the program's own to tear down.
    o.SurecBitir = [](int AKod) { std::_Exit(AKod); };
    o.ServisKaydi = [] { return TTMSFNCWebBrowserPlatformServices::Current(); };
    o.MshtmlServisiYap = [] { return std::make_shared<TNuvraMshtmlServis>(); };
    o.CefServisiYap = [] { return std::make_shared<TNuvraCefServis>(); };
    return o;
}

QString WebMotoruAdi(TWebMotoru AMotor) {
    switch (AMotor) {
    case TWebMotoru::Yok:
        return QStringLiteral("yok");
    case TWebMotoru::Edge:
        return QStringLiteral("Edge");
    case TWebMotoru::Mshtml:
        return QStringLiteral("MSHTML");
    case TWebMotoru::Cef:
        return QStringLiteral("CEF");
    }
    // Reached only for a value outside the enumerators; the switch has no default label, so that a
    // compiler can warn about a new engine left out.
    return QStringLiteral("yok");
}

namespace {

// An absent registry and an empty one both give Yok. Own services are told apart by dynamic type,
// and anything else counts as Edge, so a further own service needs its own cast here or it will be
// reported as the default engine.
TWebMotoru ServisinMotoru(TTMSFNCWebBrowserPlatformServices* AKayit) {
    const std::shared_ptr<ITMSFNCWebBrowserService> servis = AKayit ? AKayit->GetPlatformService() : nullptr;
    if (!servis)
        return TWebMotoru::Yok;
    if (dynamic_cast<const TNuvraCefServis*>(servis.get()))
        return TWebMotoru::Cef;
    if (dynamic_cast<const TNuvraMshtmlServis*>(servis.get()))
        return TWebMotoru::Mshtml;
    return TWebMotoru::Edge;
}

} // namespace

// Asks the process's current registry, not a switch object's FOrtam, so a TMotorSecici built on
// other answers may report a different engine from Sec.
TWebMotoru KayitliWebMotoru() {
    return ServisinMotoru(TTMSFNCWebBrowserPlatformServices::Current());
}

// Call it after both the engine choice and the QApplication: without the application object it
// returns silently, and with no service registered it makes no profile. An exception becomes a
// warning, so start-up continues.
void WebProfiliniHazirla() {
    try {
        // Qt WebEngine's context comes up with the application object only.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return;
        switch (KayitliWebMotoru()) {
        case TWebMotoru::Cef:
            // The registered service alone is not enough: the Chromium profile is made only when
            // the process state also says that Chromium started.
            if (CefSurecDurumu().Basladi)
                CefWebProfili();
            break;
        case TWebMotoru::Edge:
        case TWebMotoru::Mshtml:
            VarsayilanWebProfili();
            break;
        case TWebMotoru::Yok:
            break;
        }
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[MOTOR] profil on hazirligi hatasi: ") + HataMetni(e));
    } catch (...) {
        TMatrixLogger::Warning(QStringLiteral("[MOTOR] profil on hazirligi hatasi: ") + kBilinmeyenHata);
    }
}

QString CefVeriKlasoru(const QString& AYerelUygulamaVerisi, const QString& AProgramKlasoru) {
    const auto birlestir = [](const QString& AKlasor, const QString& AAd) {
        return AKlasor.endsWith(QLatin1Char('/')) ? AKlasor + AAd : AKlasor + QLatin1Char('/') + AAd;
    };
    // The separator is added only when the folder lacks one: "/home/u/.local/share" and
    // "/home/u/.local/share/" both give "/home/u/.local/share/Nuvra". With an empty first
    // argument, "/opt/nuvra" gives "/opt/nuvra/veri".
    if (!AYerelUygulamaVerisi.isEmpty())
        return birlestir(AYerelUygulamaVerisi, QStringLiteral("Nuvra"));
    return birlestir(AProgramKlasoru, QStringLiteral("veri"));
}

void MshtmlBelgeKipiniAyarla(const QString& AProgramDosyaAdi) {
    try {
        if (AProgramDosyaAdi.isEmpty())
            return;
        using namespace platform;
        TKayit& kayit = Kayit();
        // Opening the key is reading the user's registry file; a value that is merely absent is no error.
        const TKayitDegeri deger =
            kayit.Oku(TKayitKoku::GecerliKullanici, kBelgeKipiAnahtari, AProgramDosyaAdi);
        // Only success and "not found" go on to the write below; after any other read error the
        // value is left untouched.
        if (deger.Kod != kKayitBasarili && deger.Kod != kKayitBulunamadi) {
            MshtmlYaz(QStringLiteral("belge kipi: FEATURE_BROWSER_EMULATION anahtari acilamadi, hata ") +
                      QString::number(deger.Kod));
            return;
        }
        // A DWORD of 11001 or more is kept, so a higher setting is never lowered. A DWORD of
        // 10000, a value of another type or an absent one is replaced by 11001.
        if (deger.Tur == TKayitTuru::Dword && deger.Dword >= kIe11) {
            MshtmlYaz(QStringLiteral("belge kipi: ") + AProgramDosyaAdi + QStringLiteral(" = ") +
                      QString::number(deger.Dword) + QStringLiteral(" (zaten IE11)"));
            return;
        }
        const TKayitSonucu sonuc =
            kayit.DwordYaz(TKayitKoku::GecerliKullanici, kBelgeKipiAnahtari, AProgramDosyaAdi, kIe11);
        if (sonuc.Basarili())
            MshtmlYaz(QStringLiteral("belge kipi: ") + AProgramDosyaAdi + QStringLiteral(" = ") +
                      QString::number(kIe11) + QStringLiteral(" yazildi (IE11)"));
        else
            MshtmlYaz(QStringLiteral("belge kipi: ") + AProgramDosyaAdi +
                      QStringLiteral(" yazilamadi, hata ") + QString::number(sonuc.Kod));
    } catch (const std::exception& e) {
        // MSHTML is installed all the same; it then runs in its default document mode.
        MshtmlYaz(QStringLiteral("belge kipi hatasi: ") + HataMetni(e));
    } catch (...) {
        MshtmlYaz(QStringLiteral("belge kipi hatasi: ") + kBilinmeyenHata);
    }
}

TMotorSecici::TMotorSecici(TMotorSecimOrtami AOrtam) : FOrtam(std::move(AOrtam)) {}

// Leaves the registered service alone when a runtime is found; otherwise sets the document mode
// and installs the MSHTML service. No exception from the answers or the exchange leaves the step,
// so Sec can go on to Chromium.
void TMotorSecici::MshtmlAdimi() {
    if (FMshtmlYapildi)
        return;
    FMshtmlYapildi = true;
    try {
        TTMSFNCWebBrowserPlatformServices* kayit = FOrtam.ServisKaydi();
        if (!kayit)
            return;
        const bool yukleyici = FOrtam.WebView2YukleyiciVar();
        // The version comes from the loader library: without it there is none to ask for.
        const QString surum = yukleyici ? FOrtam.WebView2Surumu().trimmed() : QString();
        // Both conditions are needed to keep Edge. With Platform() the loader is reported present,
        // so the version decides: NUVRA_EDGE_YOK=1 makes it empty and leads on to MSHTML. A
        // version of blanks only counts as empty, because it was trimmed.
        if (yukleyici && !surum.isEmpty()) {
            MshtmlYaz(QStringLiteral("WebView2 calisma zamani var (") + surum +
                      QStringLiteral(") - Edge motoru korunuyor"));
            return;
        }
        const QString neden = yukleyici ? QStringLiteral("WebView2 calisma zamani yok (EdgeVersion bos)")
                                        : QStringLiteral("WebView2 yukleyici DLL yok");
        // Written before the service is exchanged, so the value is in place before the new service
        // can be asked for a view. The call handles its own errors, so a failed write does not
        // stop the exchange.
        MshtmlBelgeKipiniAyarla(FOrtam.ProgramDosyaAdi());
        ServisiDegistir(*kayit, FOrtam.MshtmlServisiYap());
        MshtmlYaz(QStringLiteral("motor MSHTML olarak degistirildi - ") + neden);
    } catch (const std::exception& e) {
        MshtmlYaz(QStringLiteral("servis degisimi hatasi: ") + HataMetni(e));
    } catch (...) {
        MshtmlYaz(QStringLiteral("servis degisimi hatasi: ") + kBilinmeyenHata);
    }
}

// Starts Chromium and, if it runs, puts its service in place of whatever is registered. True means
// only that the process goes on, not that Chromium is in use; CefKuruldu tells that.
bool TMotorSecici::CefAdimi() {
    if (FCefYapildi)
        return true;
    FCefYapildi = true;
    try {
        const QString programKlasoru = FOrtam.ProgramKlasoru();
        QString yerel = platform::YerelUygulamaVerisi();
        if (yerel.isEmpty())
            yerel = platform::Ortam("LOCALAPPDATA");
        const TNxwCefSonucu sonuc = FOrtam.CefBaslat(programKlasoru + QStringLiteral("/nuvra_motor.ini"),
                                                     CefVeriKlasoru(yerel, programKlasoru));
        // Tested before Basladi, because a sub-process must not touch the registry or go on to the
        // program's own start. Platform()'s SurecBitir does not return; the false serves a
        // substitute that does, and makes Sec stop with Yok.
        if (sonuc.AltSurec) {
            FOrtam.SurecBitir(0);
            return false;
        }
        if (!sonuc.Basladi) {
            CefLogYaz(sonuc.DurumMetni);
            return true;
        }
        TTMSFNCWebBrowserPlatformServices* kayit = FOrtam.ServisKaydi();
        if (!kayit)
            return true;
        const QString birlestirici =
            FOrtam.NuvraXSistemi() ? QStringLiteral(" (yazilim birlestirici)") : QStringLiteral(" (GPU)");
        std::shared_ptr<ITMSFNCWebBrowserService> servis = FOrtam.CefServisiYap();
        // Passed as a copy, so the local pointer still holds the service afterwards and can be
        // kept in FCefServisi.
        ServisiDegistir(*kayit, servis);
        // Kapat compares this pointer with the registered service to see whether the registration
        // is still its own. It and FCefKuruldu are set only after the exchange has gone through.
        FCefServisi = std::move(servis);
        FCefKuruldu = true;
        CefLogYaz(QStringLiteral("motor CEF olarak degistirildi - CEF ") + sonuc.CalismaZamaniKlasoru +
                  birlestirici);
    } catch (const std::exception& e) {
        CefLogYaz(QStringLiteral("CEF kurulum hatasi: ") + HataMetni(e));
    } catch (...) {
        CefLogYaz(QStringLiteral("CEF kurulum hatasi: ") + kBilinmeyenHata);
    }
    return true;
}

TWebMotoru TMotorSecici::Sec(const std::function<void()>& AVarsayilaniKaydet) {
    if (!FVarsayilanYapildi) {
        FVarsayilanYapildi = true;
        if (AVarsayilaniKaydet) {
            Korumali(AVarsayilaniKaydet, [](const QString& AHata) {
                TMatrixLogger::Warning(QStringLiteral("[MOTOR] varsayilan motor kaydi hatasi: ") + AHata);
            });
        }
    }
    // The order matters: with MSHTML decided first, a Chromium that does not start leaves a
    // working choice, either the default engine or MSHTML.
    MshtmlAdimi();
    if (!CefAdimi())
        return TWebMotoru::Yok; // a sub-process: it ends here and shows no web view
    TWebMotoru motor = TWebMotoru::Yok;
    // The registry is read anew on each call, so a later Sec returns what is registered at that
    // moment, though the line below is logged only once. If reading throws, the answer is Yok.
    try {
        motor = ServisinMotoru(FOrtam.ServisKaydi());
    } catch (...) {
    }
    if (!FSecimYazildi) {
        FSecimYazildi = true;
        TMatrixLogger::Info(QStringLiteral("[MOTOR] secilen motor: ") + WebMotoruAdi(motor));
    }
    return motor;
}

void TMotorSecici::Kapat() {
    // Without an installed Chromium service there is nothing to undo; an MSHTML or default service
    // stays registered.
    if (FKapatildi || !FCefKuruldu)
        return;
    FKapatildi = true;
    Korumali(
        [this] {
            // The browsers are closed before Chromium itself is shut down, since they depend on
            // it. The registration goes last, and only if it is still this switch's service; one
            // registered since then stays.
            CefTarayicilariniKapat();
            NxwCefKapat();
            if (TTMSFNCWebBrowserPlatformServices* kayit = FOrtam.ServisKaydi()) {
                if (kayit->GetPlatformService() == FCefServisi)
                    kayit->RemovePlatformService();
            }
        },
        [](const QString& AHata) { CefLogYaz(QStringLiteral("kapanis hatasi: ") + AHata); });
    // Outside the guarded block, so this reference is released even when a shutdown step threw.
    FCefServisi.reset();
}

// Built on the first call, which also fixes the platform answers it uses; each later call gets the
// same object and its flags.
TMotorSecici& MotorSecici() {
    static TMotorSecici secici;
    return secici;
}

TWebMotoru WebMotoruSec(const std::function<void()>& AVarsayilaniKaydet) {
    return MotorSecici().Sec(AVarsayilaniKaydet);
}

// Harmless when no choice was ever made: the switch is then built here, and Kapat returns at once
// because FCefKuruldu is false.
void WebMotoruKapat() {
    MotorSecici().Kapat();
}

} // namespace nuvra
