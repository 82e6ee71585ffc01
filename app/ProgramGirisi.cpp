#include "app/ProgramGirisi.h"

#include "app/NuvraUygulamasi.h"
#include "app/TekKopyaGirisi.h"
#include "app/u_nuvra_tani.h"
#include "app/uGlobalExceptionHandler.h"
#include "app/uIniHelper.h"
#include "app/uMatrix_Sabit.h"
#include "app/uMatrixLogger.h"
#include "app/uWebViewCacheTemizle.h"
#include "app/YerlesikAyarlar.h"
#include "base/HataKorumasi.h"
#include "base/UygulamaKimligi.h"
#include "engines/MotorSecimi.h"
#include "engines/VarsayilanMotor.h"
#include "engines/WebProfili.h"
#include "platform/Grafik.h"
#include "platform/Klasorler.h"
#include "platform/Sinyaller.h"
#include "platform/SurecSonu.h"
#include "platform/YenidenBaslat.h"
#include "platform/Zaman.h"
#include "services/HttpIstemci.h"
#include "services/uNuvraMSettings.h"
#include "session/uMatrixGlobal.h"
#include "shell/ProgramSimgesi.h"
#include "shell/u_nuvra_webform.h"
#include "update/GuncellemeBaslangici.h"

#include <QApplication>
#include <QIcon>
#include <QPointer>

#include <algorithm>
#include <memory>

namespace nuvra {

namespace {

QString Satir62() {
    return QString(62, '=');
}

// How long the end of the program waits for worker threads still running (probes end with their time-outs
// of at most a few seconds); the process is then left without its static destructors.
constexpr std::uint32_t kIsciBeklemeMs = 3000;

} // namespace

int WebMotoruOrtaminiHazirla(const QString& AProgramKlasoru) {
    const TIniDosyasi motor = TIniDosyasi::Oku(AProgramKlasoru + "/nuvra_motor.ini");
    const int port = std::max(0, motor.Tamsayi(QStringLiteral("motor"), QStringLiteral("devtools_port"), 0));
    if (port > 0) {
        const QString hataAyiklama = QStringLiteral("--remote-debugging-port=") + QString::number(port);
        platform::OrtamAyarla("WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS", hataAyiklama);
        // The Chromium start has given Chromium its own switches (the same port, its loopback origin). Else
        // the default engine (and the MSHTML host) run on Qt WebEngine, which reads nothing of the WebView2
        // variable: the switches go where it reads them, and DevTools' own pages may connect only from the
        // loopback origin of that port.
        if (!CefSurecDurumu().Basladi) {
            QStringList bayraklar =
                platform::Ortam("QTWEBENGINE_CHROMIUM_FLAGS").split(' ', Qt::SkipEmptyParts);
            for (const QString& b :
                 {hataAyiklama,
                  QStringLiteral("--remote-allow-origins=http://127.0.0.1:") + QString::number(port)})
                if (!bayraklar.contains(b))
                    bayraklar << b;
            platform::OrtamAyarla("QTWEBENGINE_CHROMIUM_FLAGS", bayraklar.join(QLatin1Char(' ')));
        }
    }
    platform::OrtamAyarla("WEBVIEW2_USER_DATA_FOLDER",
                          TWebViewCacheTemizleyici::AppDataPathAl() + "/EdgeCache");
    return port;
}

void UzaktanHataAyiklamaUyarisiniYaz(int APort) {
    if (APort <= 0)
        return;
    TMatrixLogger::Warning(QStringLiteral("[OT321A1d] UYARI: devtools_port=%d acik - bu makinedeki her yerel "
                                          "kullanici web gorunumlerini (oturum ve tokenler dahil) "
                                          "127.0.0.1:%d uzerinden okuyabilir ve yonetebilir"),
                           {APort, APort});
}

bool GrafikArkaUclariniAyarla(const QStringList& AGlKutuphaneleri) {
    if (platform::GlKutuphanesiYuklenir(AGlKutuphaneleri))
        return true;
    QCoreApplication::setAttribute(Qt::AA_UseSoftwareOpenGL);
    // When the Chromium start ran, its GPU mode already settled Chromium's GPU use (with --disable-gpu
    // for "yazilim"); a switch from here would only repeat or contradict it.
    if (CefSurecDurumu().Basladi)
        return false;
    QString bayraklar = platform::Ortam("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!bayraklar.split(' ', Qt::SkipEmptyParts).contains(QStringLiteral("--disable-gpu")))
        platform::OrtamAyarla("QTWEBENGINE_CHROMIUM_FLAGS",
                              (bayraklar.trimmed() + QStringLiteral(" --disable-gpu")).trimmed());
    return false;
}

void BaslangicAfisiniYaz(const QDateTime& ABaslangic, const QString& AProgramDosyasi) {
    TMatrixLogger::SetActive(true);
    TMatrixLogger::Info(QStringLiteral("[BUILD] gunluk acik=True"));
    TMatrixLogger::Info(Satir62());
    TMatrixLogger::Info(QStringLiteral("[BUILD] OT150 SADE | START: ") +
                        ABaslangic.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) +
                        QStringLiteral(" | VER: ") + QString::fromLatin1(kProgramSurumu) +
                        QStringLiteral(" | BUILD_NO: ") + QString::number(kYapiNo));
    TMatrixLogger::Info(QStringLiteral("[BUILD] exe=") + AProgramDosyasi);
    TMatrixLogger::Info(Satir62());
    TMatrixLogger::Info(
        QStringLiteral("[MAIN] OT150 sade NuvraM baslatiliyor — sadece WebView + native bridge"));
    TMatrixLogger::Info(QStringLiteral("[MAIN] Crash logs: ") + TGlobalExceptionHandler::GetCrashLogPath());
}

QString YenidenBaslatmaNedeniniAl() {
    const QString neden = platform::Ortam(platform::kYenidenBaslatmaNedeniDegiskeni);
    // The web engine's processes and any later restart must not carry this start's reason on.
    platform::OrtamSil(platform::kYenidenBaslatmaNedeniDegiskeni);
    return neden;
}

void YenidenBaslatmaNedeniniYaz(const QString& ANeden) {
    if (ANeden.isEmpty())
        return;
    const QString& neden = ANeden;
    TMatrixLogger::Warning(QStringLiteral("[MAIN] yeniden baslatildi: ") + neden +
                           QStringLiteral(" (onceki calismanin logu: ") + TMatrixLogger::LogDosyasi() +
                           QStringLiteral(".1)"));
}

int NuvraAna(int argc, char** argv) {
    // First of all, so that whatever follows is covered by the diagnostics when they are switched on.
    TaniKur({.ProgramDosyasi = platform::ProgramDosyasi()});
    // Before anything can touch OpenSSL: its set-up without the exit handler that would free it under a
    // worker's handshake.
    HttpHazirla();
    // A second start hands its arguments to the running copy and ends, before it has touched the log, the
    // folders or the web profile of that copy.
    QStringList argumanlar;
    for (int i = 1; i < argc; ++i)
        argumanlar << QString::fromLocal8Bit(argv[i]);
    if (TekKopyaDevret(argumanlar))
        return 0;
    // From here on a stop signal ends the program in order, also one that comes during the start-up.
    platform::KapatmaSinyalleriniYakala();
    const QString yenidenBaslatmaNedeni = YenidenBaslatmaNedeniniAl();

    // Load time: the per-account settings without an account, the application folders, then the log that
    // writes into them.
    NuvraMSettings();
    const QString programDosyasi = platform::ProgramDosyasi();
    const TUygulamaKlasorleri& klasorler = UygulamaKlasorleri();
    TMatrixLogger::KonumAyarla(klasorler.LogKlasoru, programDosyasi);
    TMatrixLogger::IlkSatirlariAyarla(klasorler.LogSatirlari());
    MatrixGlobal();
    // The default web engine's factory is in place from load time on; the engine switch then decides, once
    // and before any window exists, which engine every web view runs on.
    WebMotoruSec([] { VarsayilanWebMotorunuKaydet(); });

    const int devtoolsPort = WebMotoruOrtaminiHazirla(klasorler.ProgramKlasoru);
    GrafikArkaUclariniAyarla(platform::VarsayilanGlKutuphaneleri());
    TGlobalExceptionHandler::Initialize();
    try {
        const TCefSurecDurumu& cef = CefSurecDurumu();
        if (cef.Basladi)
            TWebViewCacheTemizleyici::AcilisKontrolEt(cef.ProfilKoku, cef.OnbellekKlasoru);
        else
            TWebViewCacheTemizleyici::AcilisKontrolEt();
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[MAIN] WebView cache temizleme hata: ") + HataMetni(e));
    }

    WebMotoruSurecAyarlari();
    TNuvraUygulamasi uygulama(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Nuvra"));
    QApplication::setApplicationVersion(QString::fromLatin1(kProgramSurumu));
    // The desktop entry, the icons and the window's application id (Wayland) share this name.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kUygulamaKimligi));
    TGlobalExceptionHandler::SetupApplicationHandler();

    const QDateTime baslangic = QDateTime::currentDateTime();
    BaslangicAfisiniYaz(baslangic, programDosyasi);
    YenidenBaslatmaNedeniniYaz(yenidenBaslatmaNedeni);
    UzaktanHataAyiklamaUyarisiniYaz(devtoolsPort);
    TekKopyaHizmeti();
    YerlesikAyarlariYukle(klasorler.ProgramKlasoru);

    auto pencere = std::make_unique<Tf_nuvra_webform>();
    try {
        const QIcon ikon = ProgramSimgesi();
        QApplication::setWindowIcon(ikon);
        pencere->setWindowIcon(ikon);
    } catch (const std::exception& e) {
        TaniYaz(QStringLiteral("ikon atama: ") + HataMetni(e));
    }
    platform::KapatmaIstekleriniBagla(
        [w = QPointer<Tf_nuvra_webform>(pencere.get())](const QString& ASinyal) {
            TMatrixLogger::Info(QStringLiteral("[MAIN] sinyal alindi (") + ASinyal +
                                QStringLiteral("), program kapatiliyor"));
            if (w)
                w->close();
            // A hidden window does not end the event loop by closing.
            QCoreApplication::quit();
        });
    TekKopyaPenceresi([w = pencere.get()](bool AMesajSekmesi, const QStringList& AArgumanlar) {
        w->IkinciBaslatmaOneGetir(AMesajSekmesi);
        w->BaglantilariAc(AArgumanlar);
    });
    // A link on this start's own command line waits for the messaging page.
    pencere->BaglantilariAc(argumanlar);
    if (!pencere->GizliBaslamali(argumanlar))
        pencere->show();
    TMatrixLogger::Info(QStringLiteral("[MAIN] ana pencere acildi, olay dongusu basliyor"));
    // The engine's own start-up runs while the window's start timer waits, not in its start step.
    platform::Zaman().AnaKuyruk([] { WebProfiliniHazirla(); });
    // The installer script keeps a new version only once it hears that its window is up.
    platform::Zaman().AnaKuyruk([] { GuncellemeBaslangiciniBildir(); });

    const int sonuc = QApplication::exec();
    TMatrixLogger::Info(QStringLiteral("[MAIN] olay dongusu bitti, cikis kodu=") + QString::number(sonuc));
    platform::KapatmaIstekleriniBagla([](const QString& ASinyal) {
        TMatrixLogger::Info(QStringLiteral("[MAIN] sinyal alindi (") + ASinyal +
                            QStringLiteral("), kapanis zaten suruyor"));
    });
    TekKopyaPenceresi({});
    pencere.reset();
    WebMotoruKapat();
    TekKopyaBitir();
    TGlobalExceptionHandler::Finalize();
    const bool iscilerBitti = platform::IscilerinSonunuBekle(kIsciBeklemeMs);
    if (!iscilerBitti)
        TMatrixLogger::Warning(QStringLiteral("[MAIN] isci iplikleri ") + QString::number(kIsciBeklemeMs) +
                               QStringLiteral(" ms icinde bitmedi, surec beklemeden sonlandiriliyor"));
    TMatrixLogger::Finalize();
    TaniBitir();
    if (!iscilerBitti)
        platform::SurectenHemenCik(sonuc);
    return sonuc;
}

} // namespace nuvra
