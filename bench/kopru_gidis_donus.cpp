// The bridge round trip on the real engines, road by road: a page in the messaging view sends a command
// with a callback id and waits for its window.qzCevap, through the shell's dispatcher and reply channel
// (which answers in all three views), by each road the page has: a bridge URL it navigates to (the
// "/__qz/?p=" form and the "qzbridge://" form), a posted message, and a call of the bridge object (fotoCek,
// which answers through the same channel). Beside them, in the same run and on the same page, the engine's
// bare floor: a runJavaScript round trip from the native side, the main thread waiting in its event loop.
// The roads and the floor take turns in blocks of 100 round trips. Measured on the default engine, then, in
// the same process, on the Chromium engine and on the MSHTML engine, each with a window of its own. Prints
// median and 99th percentile of every road and of the floor for each engine, the ratios, and which road
// does not exist on an engine.
//
//     build/bin/kopru_gidis_donus [round trips per road, default 2000]
//
// Runs offscreen and loopback-only, with no internet: the local ecosystem (nuvra_devserver beside this
// program, on a free port) is started first and the run's settings point the program at it (home server,
// both 204 probes, its CA), so the probes find the network up and the navigation gate lets the page
// through. The page comes from a plain HTTP server on 127.0.0.1 under the chat host name t.localhost,
// which the settings name as one of the ecosystem's own hosts (a messaging server); it is served
// cross-origin isolated, so its clock ticks in microseconds rather than in 0.1 ms steps.
//
// Chromium lets a frame navigate by script only 200 times in 10 s; this run lifts that limit
// (--disable-ipc-flooding-protection), as the bridge-URL roads make thousands of such navigations.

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
#include <map>
#include <thread>
#include <vector>

using namespace nuvra;

namespace {

// The roads a page can send a command by. "url" and "qzbridge" are bridge URLs the page navigates to (the
// first an https-style "/__qz/?p=" URL of its own origin, which reaches the engine as a navigation request,
// the second "qzbridge://", which the engine's page script catches); "mesaj" posts the envelope with
// chrome.webview.postMessage; "nesne" calls the bridge object's fotoCek(cb), which answers through the same
// reply channel.
struct TYol {
    const char* Ad;
    const char* Aciklama;
};
constexpr TYol kYollar[] = {
    {"url", "kopru URL'si /__qz/?p= (iptal edilen gezinme)"},
    {"qzbridge", "kopru URL'si qzbridge:// (sayfada yakalanan gezinme)"},
    {"mesaj", "chrome.webview.postMessage"},
    {"nesne", "kopru nesnesi qzNative.fotoCek(cb)"},
};

// With NUVRA_KOPRU_SURELER=<file> every sample is appended there, one line per engine and road
// ("<engine> <road> <ms> <ms> ...", the floor as road "taban"), for the side-by-side runner.
void SureleriYaz(const char* AMotor, const std::map<QByteArray, std::vector<double>>& ASureler) {
    const QByteArray yol = qgetenv("NUVRA_KOPRU_SURELER");
    if (yol.isEmpty())
        return;
    QFile f(QString::fromLocal8Bit(yol));
    if (!f.open(QIODevice::Append | QIODevice::Text))
        return;
    for (const auto& [yolAdi, sureler] : ASureler) {
        QByteArray satir = QByteArray(AMotor) + ' ' + yolAdi;
        for (double d : sureler)
            satir += ' ' + QByteArray::number(d, 'f', 4);
        f.write(satir + '\n');
    }
}

// Served cross-origin isolated (see the server below), so the page's clock has a fine grain. Every reply is
// checked against the text its command must get; a wrong one stops the road.
const char* const kSayfa =
    R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>kopru olcumu</title></head>
<body><script>
const BEKLENEN = {
  voip_yerel_cagri: '{"ok":false}',
  foto_cek: '{"ok":false,"hata":"foto_cek sadece Android"}',
};
window.sureler = [];
window.hata = '';
let bekleyen = null, beklenen = '', hedef = 0, yol = 'mesaj', t0 = 0, sayac = 0;
window.qzCevap = function (cb, json) {
  if (cb !== bekleyen) return;
  const t = performance.now() - t0;
  bekleyen = null;
  if (json !== beklenen) { window.hata = 'yanlis cevap: ' + json; window.bitti = true; return; }
  window.sureler.push(t);
  if (window.sureler.length >= hedef) { window.bitti = true; return; }
  // The next command starts from a task of its own, as a page's event would, not inside the reply.
  setTimeout(sonraki, 0);
};
function zarfMetni(cb) { return JSON.stringify({cmd: 'voip_yerel_cagri', params: '', _cb: cb}); }
function nesne() { return window.nesneDis ? window.external : chrome.webview.hostObjects.qzNative; }
function sonraki() {
  bekleyen = 'olcum' + (++sayac);
  beklenen = yol === 'nesne' ? BEKLENEN.foto_cek : BEKLENEN.voip_yerel_cagri;
  t0 = performance.now();
  switch (yol) {
  case 'url': location.href = location.origin + '/__qz/?p=' + encodeURIComponent(zarfMetni(bekleyen)); break;
  case 'qzbridge': location.href = 'qzbridge://' + encodeURIComponent(zarfMetni(bekleyen)); break;
  case 'mesaj': chrome.webview.postMessage({cmd: 'voip_yerel_cagri', params: '', _cb: bekleyen}); break;
  case 'nesne': nesne().fotoCek(bekleyen); break;
  }
}
window.olc = function (y, n) {
  yol = y; window.sureler = []; window.bitti = false; window.hata = ''; hedef = n; sonraki();
};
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

// Lets the event loop run for AMs with nothing else to do, as the program's main thread would.
void Uyu(int AMs) {
    QEventLoop dongu;
    QTimer::singleShot(AMs, &dongu, &QEventLoop::quit);
    dongu.exec();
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

// The engine's bare floor: one runJavaScript round trip, the main thread waiting in its event loop (as it
// waits for a page's command). Milliseconds, or a negative value when no answer came.
double TabanTuru(QWebEnginePage* ASayfa) {
    QEventLoop dongu;
    bool geldi = false;
    const auto bas = std::chrono::steady_clock::now();
    ASayfa->runJavaScript(QStringLiteral("1"), [&](const QVariant&) {
        geldi = true;
        dongu.quit();
    });
    if (!geldi) {
        QTimer::singleShot(30000, &dongu, &QEventLoop::quit);
        dongu.exec();
    }
    if (!geldi)
        return -1;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - bas).count();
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
    bool NesneDis = false; // the bridge object is window.external (MSHTML)
};

// Runs ATur round trips on road AYol in the page; the samples, or nothing with AHata set when the road did
// not complete within ASaniye.
std::vector<double> YolTurlari(QWebEnginePage* ASayfa, const char* AYol, int ATur, int ASaniye,
                               QString& AHata) {
    Calistir(ASayfa, QStringLiteral("olc('%1', %2)").arg(QLatin1String(AYol)).arg(ATur));
    QElapsedTimer t;
    t.start();
    bool bitti = false;
    // Asked seldom, so that the question does not stand in the commands' way.
    while (!(bitti = Calistir(ASayfa, "window.bitti === true").toBool()) && t.elapsed() < ASaniye * 1000)
        Uyu(20);
    AHata = Calistir(ASayfa, "window.hata").toString();
    if (!bitti && AHata.isEmpty())
        AHata = QStringLiteral("cevap gelmedi");
    if (!AHata.isEmpty())
        return {};
    const QJsonArray dizi =
        QJsonDocument::fromJson(Calistir(ASayfa, "JSON.stringify(window.sureler)").toString().toUtf8())
            .array();
    std::vector<double> sureler;
    for (const auto& d : dizi)
        sureler.push_back(d.toDouble());
    return sureler;
}

// One engine: the main window with its three views, the measuring page in the messaging view, every road
// and the floor in turns, blocks of 100 round trips each. False when the measurement did not complete.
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
    if (AErisim.NesneDis)
        Calistir(sayfa, "window.nesneDis = true");
    const bool ince = Calistir(sayfa, "self.crossOriginIsolated === true").toBool();

    // Which roads lead anywhere on this engine, each warmed up.
    std::vector<const TYol*> yollar;
    for (const TYol& y : kYollar) {
        QString hata;
        if (YolTurlari(sayfa, y.Ad, 100, 10, hata).empty()) {
            std::printf("[%s] yol %-8s yok: %s\n", AMotor, y.Ad, hata.toUtf8().constData());
            continue;
        }
        yollar.push_back(&y);
    }
    for (int i = 0; i < 100; ++i)
        TabanTuru(sayfa);

    constexpr int kBlok = 100;
    std::map<QByteArray, std::vector<double>> sureler;
    for (int blok = 0; blok * kBlok < ATur; ++blok) {
        const int n = std::min(kBlok, ATur - blok * kBlok);
        // The roads' order turns every block, and the floor takes its turn among them.
        for (size_t j = 0; j <= yollar.size(); ++j) {
            const size_t k = (j + static_cast<size_t>(blok)) % (yollar.size() + 1);
            if (k == yollar.size()) {
                auto& taban = sureler["taban"];
                for (int i = 0; i < n; ++i)
                    taban.push_back(TabanTuru(sayfa));
                continue;
            }
            QString hata;
            const std::vector<double> s = YolTurlari(sayfa, yollar[k]->Ad, n, 120, hata);
            if (s.empty()) {
                std::fprintf(stderr, "[%s] yol %s tamamlanmadi: %s\n", AMotor, yollar[k]->Ad,
                             hata.toUtf8().constData());
                return false;
            }
            auto& hedef = sureler[yollar[k]->Ad];
            hedef.insert(hedef.end(), s.begin(), s.end());
        }
    }
    SureleriYaz(AMotor, sureler);
    const TOzet t = Ozetle(sureler["taban"]);
    std::printf("[%s] motor tabani (runJavaScript gidis-donus), %d tur: ortanca %.3f ms, p99 %.3f ms, "
                "ortalama %.3f ms\n",
                AMotor, ATur, t.Ortanca, t.Yuzde99, t.Ortalama);
    for (const TYol* y : yollar) {
        const TOzet k = Ozetle(sureler[y->Ad]);
        std::printf("[%s] %-8s %s + _cb -> qzCevap, %d tur: ortanca %.3f ms, p99 %.3f ms, ortalama %.3f ms; "
                    "taban orani ortanca %.2fx, p99 %.2fx\n",
                    AMotor, y->Ad, y->Aciklama, ATur, k.Ortanca, k.Yuzde99, k.Ortalama, k.Ortanca / t.Ortanca,
                    k.Yuzde99 / t.Yuzde99);
    }
    if (!ince)
        std::printf("[%s] sayfa saati kaba (crossOriginIsolated degil): kopru sureleri 0.1 ms adimli\n",
                    AMotor);
    std::fflush(stdout);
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

    {
        QByteArray bayraklar = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        bayraklar += bayraklar.isEmpty() ? "" : " ";
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", bayraklar + "--disable-ipc-flooding-protection");
    }
    WebMotoruSurecAyarlari();
    QApplication uygulama(argc, argv);
    VarsayilanWebMotorunuKaydet();

    httplib::Server sunucu;
    sunucu.Get("/panel/chat.html", [](const httplib::Request&, httplib::Response& R) {
        R.set_header("Cross-Origin-Opener-Policy", "same-origin");
        R.set_header("Cross-Origin-Embedder-Policy", "require-corp");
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
                             [=](ITMSFNCCustomWebBrowser* M) { return mshtml(M)->BelgeHazir(); }, true};
    const bool mshtmlOldu = Olc("MSHTML", eski, url, tur);

    sunucu.stop();
    iplik.join();
    ekosistem.terminate();
    ekosistem.waitForFinished(10000);
    return varsayilanOldu && cefOldu && mshtmlOldu ? 0 : 1;
}
