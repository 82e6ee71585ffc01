// The bridge round trip on the real engines: a page in the messaging view posts a command with a callback
// id and waits for its window.qzCevap, through the shell's dispatcher and reply channel (which answers in
// all three views). Beside it, in the same run and on the same page, the engine's bare floor: a
// runJavaScript round trip from the native side. Measured first on the default engine, then, in the same
// process, on the Chromium engine (console-line bridge and wrapped scripts) with a window of its own.
// Prints median and 99th percentile of both for each engine, and the ratios.
//
//     build/bin/kopru_gidis_donus [round trips, default 2000]
//
// Runs offscreen and loopback-only, with no internet: the local ecosystem (nuvra_devserver beside this
// program, on a free port) is started first and the run's settings point the program at it (home server,
// both 204 probes, its CA), so the probes find the network up and the navigation gate lets the page
// through. The page comes from a plain HTTP server on 127.0.0.1 under the chat host name t.localhost,
// which the settings name as one of the ecosystem's own hosts (a messaging server).

#include "app/uMatrixLogger.h"
#include "app/YerlesikAyarlar.h"
#include "devserver/Httplib.h"
#include "engines/CefCekirdek.h"
#include "engines/u_nuvra_web_cef.h"
#include "engines/u_nuvra_web_mshtml.h"
#include "engines/u_nuvrax_web_motor.h"
#include "engines/VarsayilanMotor.h"
#include "engines/WebProfili.h"
#include "shell/u_nuvra_webform.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

using namespace nuvra;

namespace {

// With NUVRA_KOPRU_SURELER=<file> every sample is appended there, one line per engine and road
// ("<engine> kopru|taban <ms> <ms> ..."), for the side-by-side runner's distribution plot.
void SureleriYaz(const char* AMotor, const std::vector<double>& AKopru, const std::vector<double>& ATaban) {
    const QByteArray yol = qgetenv("NUVRA_KOPRU_SURELER");
    if (yol.isEmpty())
        return;
    QFile f(QString::fromLocal8Bit(yol));
    if (!f.open(QIODevice::Append | QIODevice::Text))
        return;
    for (const auto& [yolAdi, sureler] : {std::pair{"kopru", &AKopru}, std::pair{"taban", &ATaban}}) {
        QByteArray satir = QByteArray(AMotor) + ' ' + yolAdi;
        for (double d : *sureler)
            satir += ' ' + QByteArray::number(d, 'f', 4);
        f.write(satir + '\n');
    }
}

const char* const kSayfa =
    R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>kopru olcumu</title></head>
<body><script>
window.sureler = [];
window.bekleyen = null;
window.hedef = 0;
window.qzCevap = function (cb, json) {
  if (cb !== window.bekleyen) return;
  window.sureler.push(performance.now() - window.t0);
  window.bekleyen = null;
  sonraki();
};
function sonraki() {
  if (window.sureler.length >= window.hedef) { window.bitti = true; return; }
  window.bekleyen = "olcum" + window.sureler.length;
  window.t0 = performance.now();
  chrome.webview.postMessage({cmd: "voip_yerel_cagri", params: "", _cb: window.bekleyen});
}
window.olc = function (n) { window.sureler = []; window.bitti = false; window.hedef = n; sonraki(); };
window.hazir = true;
</script></body></html>)";

bool Bekle(const std::function<bool()>& AKosul, int ASaniye) {
    QElapsedTimer t;
    t.start();
    while (!AKosul()) {
        if (t.elapsed() > ASaniye * 1000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

QVariant Calistir(QWebEnginePage* ASayfa, const QString& AKod) {
    bool geldi = false;
    QVariant deger;
    ASayfa->runJavaScript(AKod, [&](const QVariant& V) {
        deger = V;
        geldi = true;
    });
    Bekle([&] { return geldi; }, 30);
    return deger;
}

struct TOzet {
    double Ortanca = 0, Yuzde99 = 0, Ortalama = 0;
};

TOzet Ozetle(std::vector<double> AMs) {
    std::sort(AMs.begin(), AMs.end());
    TOzet o;
    if (AMs.empty())
        return o;
    o.Ortanca = AMs[AMs.size() / 2];
    double toplam = 0;
    for (double d : AMs)
        toplam += d;
    o.Ortalama = toplam / static_cast<double>(AMs.size());
    o.Yuzde99 = AMs[std::min(AMs.size() - 1, static_cast<size_t>(AMs.size() * 0.99))];
    return o;
}

// The page of the messaging view's engine and whether its document has finished loading.
struct TMotorErisimi {
    std::function<QWebEnginePage*(ITMSFNCCustomWebBrowser*)> Sayfa;
    std::function<bool(ITMSFNCCustomWebBrowser*)> Hazir;
};

// One engine: the main window with its three views, the measuring page in the messaging view, both round
// trips in turns. False when the measurement did not complete.
bool Olc(const char* AMotor, const TMotorErisimi& AErisim, const QString& AUrl, int ATur) {
    Tf_nuvra_webform pencere;
    pencere.show();
    // The messaging splash first: replies run only once it has loaded.
    const bool splash =
        Bekle([&] { return pencere.wb_nuvram->GetURL().startsWith(QLatin1String("data:")); }, 60);
    ITMSFNCCustomWebBrowser* motor = pencere.wb_nuvram->Motor();
    if (splash && motor)
        Bekle([&] { return AErisim.Hazir(motor); }, 60);
    if (splash && motor)
        pencere.wb_nuvram->Navigate(AUrl);
    QWebEnginePage* sayfa = motor ? AErisim.Sayfa(motor) : nullptr;
    const bool hazir = sayfa && Bekle([&] { return Calistir(sayfa, "window.hazir === true").toBool(); }, 60);
    if (!hazir) {
        std::fprintf(stderr, "[%s] olcum sayfasi yuklenemedi (gorunum: %s)\n", AMotor,
                     pencere.wb_nuvram->GetURL().left(80).toUtf8().constData());
        return false;
    }
    // Warm up both paths, then measure them in turns so that both see the same machine.
    Calistir(sayfa, "olc(100)");
    Bekle([&] { return Calistir(sayfa, "window.bitti === true").toBool(); }, 120);
    std::vector<double> taban;
    for (int i = 0; i < 100; ++i)
        Calistir(sayfa, "1");

    Calistir(sayfa, QStringLiteral("olc(%1)").arg(ATur));
    const bool bitti = Bekle([&] { return Calistir(sayfa, "window.bitti === true").toBool(); }, 600);
    const QJsonArray dizi =
        QJsonDocument::fromJson(Calistir(sayfa, "JSON.stringify(window.sureler)").toString().toUtf8())
            .array();
    std::vector<double> kopru;
    for (const auto& d : dizi)
        kopru.push_back(d.toDouble());

    for (int i = 0; i < ATur; ++i) {
        const auto bas = std::chrono::steady_clock::now();
        Calistir(sayfa, "1");
        taban.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - bas).count());
    }
    if (!bitti || static_cast<int>(kopru.size()) != ATur) {
        std::fprintf(stderr, "[%s] kopru olcumu tamamlanmadi (%d/%d)\n", AMotor,
                     static_cast<int>(kopru.size()), ATur);
        return false;
    }
    SureleriYaz(AMotor, kopru, taban);
    const TOzet k = Ozetle(kopru);
    const TOzet t = Ozetle(taban);
    // The page's clock is coarsened to 0.1 ms by the engine: the bridge's median and p99 carry that step,
    // its mean does not.
    std::printf(
        "[%s] kopru gidis-donus (postMessage + _cb -> qzCevap), %d tur: ortanca %.3f ms, p99 %.3f ms, "
        "ortalama %.3f ms (sayfa saati 0.1 ms adimli)\n",
        AMotor, ATur, k.Ortanca, k.Yuzde99, k.Ortalama);
    std::printf("[%s] motor tabani (runJavaScript gidis-donus), %d tur: ortanca %.3f ms, p99 %.3f ms, "
                "ortalama %.3f ms\n",
                AMotor, ATur, t.Ortanca, t.Yuzde99, t.Ortalama);
    std::printf("[%s] oran kopru/taban: ortanca %.2fx, p99 %.2fx, ortalama %.2fx\n", AMotor,
                k.Ortanca / t.Ortanca, k.Yuzde99 / t.Yuzde99, k.Ortalama / t.Ortalama);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const int tur = argc > 1 ? std::max(1000, std::atoi(argv[1])) : 2000;
    qputenv("NUVRA_YALNIZ_YEREL", "1");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir ev(QDir::tempPath() + "/nuvra-bench-XXXXXX");
    qputenv("USERPROFILE", ev.path().toUtf8());
    qputenv("WEBVIEW2_USER_DATA_FOLDER", ev.filePath("veri").toUtf8());
    QDir().mkpath(ev.filePath("prog/logs"));
    TMatrixLogger::KonumAyarla(ev.filePath("prog/logs"), ev.filePath("prog/Nuvra"));

    WebMotoruSurecAyarlari();
    QApplication uygulama(argc, argv);
    VarsayilanWebMotorunuKaydet();

    httplib::Server sunucu;
    sunucu.Get("/panel/chat.html", [](const httplib::Request&, httplib::Response& R) {
        R.set_content(kSayfa, "text/html; charset=utf-8");
    });
    const int port = sunucu.bind_to_any_port("127.0.0.1");
    std::thread iplik([&] { sunucu.listen_after_bind(); });
    const QString url = QStringLiteral("http://t.localhost:%1/panel/chat.html").arg(port);

    // The local ecosystem: its ready line names the port it took and its CA.
    QProcess ekosistem;
    ekosistem.setProcessChannelMode(QProcess::SeparateChannels);
    ekosistem.setStandardErrorFile(ev.filePath("ekosistem.log"));
    ekosistem.start(
        QCoreApplication::applicationDirPath() + QStringLiteral("/nuvra_devserver"),
        {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--durum"), ev.filePath("ekosistem")});
    QString ekosistemPortu, ekosistemCa;
    Bekle(
        [&] {
            while (ekosistem.canReadLine()) {
                const QString satir = QString::fromUtf8(ekosistem.readLine()).trimmed();
                if (satir.startsWith(QLatin1String("HAZIR "))) {
                    ekosistemPortu = satir.section(QLatin1Char(' '), 1, 1).section(QLatin1Char('='), 1);
                    ekosistemCa = satir.section(QLatin1String(" ca="), 1);
                }
            }
            return !ekosistemPortu.isEmpty() || ekosistem.state() == QProcess::NotRunning;
        },
        30);
    if (ekosistemPortu.isEmpty()) {
        std::fprintf(stderr, "yerel ekosistem baslamadi (log: %s)\n",
                     ev.filePath("ekosistem.log").toUtf8().constData());
        sunucu.stop();
        iplik.join();
        return 1;
    }
    // The ecosystem's settings, as "./nuvra.sh run" writes them, and the page's host as a messaging server.
    {
        QFile ayar(ev.filePath("nuvra_ayar.ini"));
        if (ayar.open(QIODevice::WriteOnly))
            ayar.write(QStringLiteral("[sunucu]\nev_sunucusu=m.nuvra.localhost:%1\n"
                                      "yoklama_204_birincil=https://kim.nuvra.localhost:%1/generate_204\n"
                                      "yoklama_204_ikincil=https://m.nuvra.localhost:%1/generate_204\n"
                                      "ca_dosyasi=%2\nmesaj_sunuculari=t.localhost:%3\n")
                           .arg(ekosistemPortu, ekosistemCa)
                           .arg(port)
                           .toUtf8());
        ayar.close();
        qputenv("NUVRA_AYAR_DOSYASI", ayar.fileName().toUtf8());
        YerlesikAyarlariYukle(ev.path());
    }

    const auto varsayilanMotor = [](ITMSFNCCustomWebBrowser* M) {
        return static_cast<TNuvraVarsayilanWebBrowser*>(M);
    };
    const TMotorErisimi varsayilan{
        [=](ITMSFNCCustomWebBrowser* M) { return varsayilanMotor(M)->Sayfa(); },
        [=](ITMSFNCCustomWebBrowser* M) { return !varsayilanMotor(M)->BelgeYukleniyor(); }};
    const bool varsayilanOldu = Olc("EDGE", varsayilan, url, tur);

    // The Chromium engine as the engine switch leaves it after a start with the sub-process program.
    TCefSurecDurumu cef;
    cef.Basladi = true;
    cef.AltSurecProgrami = ev.filePath("cef/nuvra_cef_alt");
    cef.ProfilKoku = ev.filePath("cef-profil");
    cef.OnbellekKlasoru = ev.filePath("cef-profil/onbellek");
    CefSurecDurumuAyarla(cef);
    TTMSFNCWebBrowserPlatformServices::Current()->RemovePlatformService();
    TTMSFNCWebBrowserPlatformServices::Current()->AddPlatformService(std::make_shared<TNuvraCefServis>());
    const auto cekirdek = [](ITMSFNCCustomWebBrowser* M) {
        return static_cast<TNuvraCefWebBrowser*>(M)->Cekirdek();
    };
    const TMotorErisimi krom{
        [=](ITMSFNCCustomWebBrowser* M) { return cekirdek(M) ? cekirdek(M)->Sayfa() : nullptr; },
        [=](ITMSFNCCustomWebBrowser* M) { return cekirdek(M) && cekirdek(M)->BelgeHazir(); }};
    const bool cefOldu = Olc("CEF", krom, url, tur);
    CefTarayicilariniKapat();

    // The MSHTML engine on its legacy host, as the engine switch installs it without the default runtime.
    TTMSFNCWebBrowserPlatformServices::Current()->RemovePlatformService();
    TTMSFNCWebBrowserPlatformServices::Current()->AddPlatformService(std::make_shared<TNuvraMshtmlServis>());
    const auto mshtml = [](ITMSFNCCustomWebBrowser* M) { return static_cast<TNuvraMshtmlWebBrowser*>(M); };
    const TMotorErisimi eski{[=](ITMSFNCCustomWebBrowser* M) -> QWebEnginePage* {
                                 auto* k = dynamic_cast<TEskiTarayiciKonagi*>(mshtml(M)->Konak());
                                 return k ? k->Sayfa() : nullptr;
                             },
                             [=](ITMSFNCCustomWebBrowser* M) { return mshtml(M)->BelgeHazir(); }};
    const bool mshtmlOldu = Olc("MSHTML", eski, url, tur);

    sunucu.stop();
    iplik.join();
    ekosistem.terminate();
    ekosistem.waitForFinished(10000);
    return varsayilanOldu && cefOldu && mshtmlOldu ? 0 : 1;
}
