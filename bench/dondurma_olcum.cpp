// What freezing a hidden web view would save and what it would stop, on the real engine (offscreen).
// One window like the program's: three QWebEngineViews in one named profile, stacked so one is shown and
// two are hidden, each on a page of its own site (its own render process). Each page keeps what the
// ecosystem's pages keep running while not shown: a 250 ms timer, a sync loop (one request a second to
// the loopback server, whose every third answer carries a "new message", which the page reports with a
// second request, as the messaging page posts a notification and a badge) and some content.
//
// Four phases, each with the two hidden views in one lifecycle state: Active, Frozen, Active, Discarded. Per
// phase: CPU of every process of the tree over the window, memory per process kind (the PSS the tree would
// have alone on the machine, private memory: Private_Clean + Private_Dirty, and the kernel's PSS), the sync
// and notification requests of the hidden pages, and whether a watchdog-style runJavaScript probe of a
// hidden page answers (and how fast).
//
//     build/bin/dondurma_olcum [seconds per phase, default 20]

#include "devserver/Httplib.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <array>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {

const char* const kSayfa = R"(<!doctype html><html><head><meta charset="utf-8"><title>olcum</title></head>
<body><div id="liste"></div><script>
window.tik = 0; window.esit = 0; window.bildirim = 0;
setInterval(function () { window.tik++; }, 250);
var liste = document.getElementById('liste');
for (var i = 0; i < 1500; i++) { var d = document.createElement('div'); d.textContent = 'satir ' + i; liste.appendChild(d); }
window.tutulan = []; for (var j = 0; j < 200000; j++) window.tutulan.push({ n: j, m: 'x' + j });
function esitle() {
  fetch('/esitle?ad=' + location.hostname).then(function (r) { return r.text(); }).then(function (t) {
    window.esit++;
    if (t === 'yeni') { window.bildirim++; fetch('/bildirim?ad=' + location.hostname, { method: 'POST' }); }
  }).catch(function () {}).finally(function () { setTimeout(esitle, 1000); });
}
esitle();
</script></body></html>)";

// The blank-document watchdog's probe, as the program sends it.
const char* const kBosDokBetigi =
    "(function(){try{var g=(document&&document.visibilityState)||'?';if(g!=='visible') return 'QZ_GIZLI';"
    "return (document&&document.body&&document.body.children.length>0)?'QZ_DOLU':'QZ_BOS';}catch(e){return "
    "'QZ_BOS';}})()";

QByteArray Oku(const QString& AYol) {
    QFile f(AYol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void BekleMs(int AMs) {
    QEventLoop dongu;
    QTimer::singleShot(AMs, &dongu, &QEventLoop::quit);
    dongu.exec();
}

bool BekleKosul(const std::function<bool()>& AKosul, int AMs) {
    QElapsedTimer saat;
    saat.start();
    while (!AKosul()) {
        if (saat.elapsed() > AMs)
            return false;
        BekleMs(20);
    }
    return true;
}

struct TSurec {
    int Pid = 0;
    QByteArray Tur;
    long long Tik = 0;
    long long PssKb = 0;
    long long UssKb = 0;
    double YalnizKb = 0; // PSS with the tree alone on the machine (see Yalniz)
    std::vector<quint64> Cerceveler;
};

// The physical frames of a process's resident pages, one per mapping of a page (from the pagemap, whose
// frame numbers only root sees; empty otherwise).
std::vector<quint64> Cerceveler(int APid) {
    std::vector<quint64> sonuc;
    QFile pagemap(QStringLiteral("/proc/%1/pagemap").arg(APid));
    if (!pagemap.open(QIODevice::ReadOnly))
        return sonuc;
    quint64 bas = 0, son = 0;
    for (const QByteArray& satir : Oku(QStringLiteral("/proc/%1/smaps").arg(APid)).split('\n')) {
        const int tire = satir.indexOf('-');
        const int bosluk = satir.indexOf(' ');
        // A mapping's own line starts with its address in lower-case hex; its fields with a capital.
        if (tire > 0 && bosluk > tire && (std::isdigit(satir[0]) || (satir[0] >= 'a' && satir[0] <= 'f'))) {
            bas = satir.left(tire).toULongLong(nullptr, 16);
            son = satir.mid(tire + 1, bosluk - tire - 1).toULongLong(nullptr, 16);
        } else if (satir.startsWith("Rss:") && satir.mid(4).trimmed().split(' ').value(0).toLongLong() > 0 &&
                   son > bas) {
            std::vector<quint64> girdi((son - bas) / 4096);
            if (!pagemap.seek(static_cast<qint64>(bas / 4096 * 8)))
                continue;
            const qint64 n =
                pagemap.read(reinterpret_cast<char*>(girdi.data()), static_cast<qint64>(girdi.size() * 8));
            for (qint64 i = 0; i < n / 8; ++i)
                if (girdi[i] >> 63 && (girdi[i] & ((1ULL << 55) - 1)))
                    sonuc.push_back(girdi[i] & ((1ULL << 55) - 1));
        }
    }
    return sonuc;
}

// The kernel's PSS shares a page also with every other program mapping it (other engine processes on the
// machine), so it moves with what else runs; alone, a page counts 1/n among the tree's n mappings only.
void Yalniz(std::vector<TSurec>& AAgac) {
    std::unordered_map<quint64, int> sayi;
    for (auto& s : AAgac) {
        s.Cerceveler = Cerceveler(s.Pid);
        for (quint64 c : s.Cerceveler)
            ++sayi[c];
    }
    for (auto& s : AAgac) {
        for (quint64 c : s.Cerceveler)
            s.YalnizKb += 4.0 / sayi[c];
        s.Cerceveler = {};
    }
}

QByteArray SurecTuru(int APid) {
    const QList<QByteArray> komut = Oku(QStringLiteral("/proc/%1/cmdline").arg(APid)).split('\0');
    if (APid == ::getpid())
        return "ana";
    for (const QByteArray& k : komut) {
        if (k.startsWith("--type=")) {
            const QByteArray t = k.mid(7);
            if (t == "renderer")
                return "render";
            if (t == "zygote")
                return "zygote/render";
            return t == "gpu-process" ? "gpu" : "yardimci";
        }
    }
    return "diger";
}

// This process and all its descendants, with CPU ticks and memory.
std::vector<TSurec> Agac() {
    std::map<int, int> ebeveyn;
    for (const QString& ad : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool sayi = false;
        const int pid = ad.toInt(&sayi);
        if (!sayi)
            continue;
        const QByteArray stat = Oku(QStringLiteral("/proc/%1/stat").arg(pid));
        const QList<QByteArray> alan = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        if (alan.size() > 2)
            ebeveyn[pid] = alan.at(1).toInt();
    }
    std::vector<TSurec> sonuc;
    std::vector<int> kuyruk{::getpid()};
    while (!kuyruk.empty()) {
        const int pid = kuyruk.back();
        kuyruk.pop_back();
        TSurec s;
        s.Pid = pid;
        s.Tur = SurecTuru(pid);
        const QByteArray stat = Oku(QStringLiteral("/proc/%1/stat").arg(pid));
        const QList<QByteArray> alan = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        if (alan.size() > 14)
            s.Tik = alan.at(11).toLongLong() + alan.at(12).toLongLong();
        for (const QByteArray& satir : Oku(QStringLiteral("/proc/%1/smaps_rollup").arg(pid)).split('\n')) {
            const QList<QByteArray> p = satir.simplified().split(' ');
            if (p.size() < 2)
                continue;
            if (p.at(0) == "Pss:")
                s.PssKb = p.at(1).toLongLong();
            else if (p.at(0) == "Private_Clean:" || p.at(0) == "Private_Dirty:")
                s.UssKb += p.at(1).toLongLong();
        }
        sonuc.push_back(s);
        for (const auto& [cocuk, ata] : ebeveyn)
            if (ata == pid)
                kuyruk.push_back(cocuk);
    }
    return sonuc;
}

long long ToplamTik(const std::vector<TSurec>& AAgac) {
    long long t = 0;
    for (const auto& s : AAgac)
        t += s.Tik;
    return t;
}

struct TSayac {
    std::mutex Kilit;
    std::map<std::string, int> Esitle, Bildirim;
};

const char* DurumAdi(QWebEnginePage::LifecycleState A) {
    switch (A) {
    case QWebEnginePage::LifecycleState::Active:
        return "Active";
    case QWebEnginePage::LifecycleState::Frozen:
        return "Frozen";
    case QWebEnginePage::LifecycleState::Discarded:
        return "Discarded";
    }
    return "?";
}

} // namespace

int main(int argc, char** argv) {
    const int saniye = argc > 1 ? std::max(5, std::atoi(argv[1])) : 20;
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication uygulama(argc, argv);

    TSayac sayac;
    httplib::Server sunucu;
    sunucu.Get("/sayfa", [](const httplib::Request&, httplib::Response& R) {
        R.set_content(kSayfa, "text/html; charset=utf-8");
    });
    sunucu.Get("/esitle", [&sayac](const httplib::Request& Q, httplib::Response& R) {
        std::lock_guard k(sayac.Kilit);
        const int n = ++sayac.Esitle[Q.get_param_value("ad")];
        R.set_content(n % 3 == 0 ? "yeni" : "yok", "text/plain");
    });
    sunucu.Post("/bildirim", [&sayac](const httplib::Request& Q, httplib::Response& R) {
        std::lock_guard k(sayac.Kilit);
        ++sayac.Bildirim[Q.get_param_value("ad")];
        R.set_content("ok", "text/plain");
    });
    const int port = sunucu.bind_to_any_port("127.0.0.1");
    std::thread iplik([&] { sunucu.listen_after_bind(); });

    // A named profile as the program's, in a folder of this run.
    QTemporaryDir klasor(QDir::tempPath() + QStringLiteral("/nuvra-dondurma-XXXXXX"));
    QWebEngineProfile profil(QStringLiteral("dondurma_olcum"));
    profil.setPersistentStoragePath(klasor.filePath(QStringLiteral("profil")));
    profil.setCachePath(klasor.filePath(QStringLiteral("onbellek")));
    QStackedWidget pencere;
    pencere.resize(396, 734);
    const std::array<const char*, 3> hostlar{"ana.localhost", "mesaj.localhost", "sosyal.localhost"};
    std::array<QWebEngineView*, 3> gorunumler{};
    int yuklenen = 0;
    for (int i = 0; i < 3; ++i) {
        gorunumler[i] = new QWebEngineView(&pencere);
        gorunumler[i]->setPage(new QWebEnginePage(&profil, gorunumler[i]));
        pencere.addWidget(gorunumler[i]);
        QObject::connect(gorunumler[i], &QWebEngineView::loadFinished,
                         [&yuklenen](bool AOk) { yuklenen += AOk ? 1 : 0; });
        gorunumler[i]->load(QUrl(QStringLiteral("http://%1:%2/sayfa").arg(hostlar[i]).arg(port)));
    }
    pencere.setCurrentIndex(0);
    pencere.show();
    if (!BekleKosul([&] { return yuklenen >= 3; }, 60000)) {
        std::fprintf(stderr, "uc sayfa 60 sn icinde yuklenmedi\n");
        sunucu.stop();
        iplik.join();
        return 1;
    }
    BekleMs(5000);

    std::printf("dondurma olcumu: 3 gorunum (1 gorunur, 2 gizli), faz basina %d sn, offscreen\n", saniye);
    // Active again between the two, so a drift of the pages over time shows beside the states' effect.
    const QWebEnginePage::LifecycleState durumlar[] = {
        QWebEnginePage::LifecycleState::Active, QWebEnginePage::LifecycleState::Frozen,
        QWebEnginePage::LifecycleState::Active, QWebEnginePage::LifecycleState::Discarded};
    for (const auto durum : durumlar) {
        for (int i = 1; i < 3; ++i)
            gorunumler[i]->page()->setLifecycleState(durum);
        BekleMs(3000);
        std::map<std::string, int> esitle0, bildirim0;
        {
            std::lock_guard k(sayac.Kilit);
            esitle0 = sayac.Esitle;
            bildirim0 = sayac.Bildirim;
        }
        const auto ilk = Agac();
        QElapsedTimer saat;
        saat.start();
        BekleMs(saniye * 1000);
        auto son = Agac();
        Yalniz(son);
        const double sure = saat.elapsed() / 1000.0;
        const double cpu = (ToplamTik(son) - ToplamTik(ilk)) * 100.0 / sysconf(_SC_CLK_TCK) / sure;

        // A watchdog-style probe of a hidden page, with a generous bound.
        // Shared with the callback, which may come after this phase (or never).
        struct TYoklama {
            QString Cevap;
            bool Geldi = false;
            double Ms = -1;
            QElapsedTimer Saat;
        };
        auto yoklama = std::make_shared<TYoklama>();
        yoklama->Saat.start();
        gorunumler[1]->page()->runJavaScript(
            QString::fromLatin1(kBosDokBetigi), [yoklama](const QVariant& AV) {
                yoklama->Cevap = AV.toString();
                yoklama->Geldi = true;
                yoklama->Ms = static_cast<double>(yoklama->Saat.nsecsElapsed()) / 1e6;
            });
        BekleKosul([&] { return yoklama->Geldi; }, 5000);

        std::printf("\n== gizli iki gorunum: %s (durum: %s / %s)\n", DurumAdi(durum),
                    DurumAdi(gorunumler[1]->page()->lifecycleState()),
                    DurumAdi(gorunumler[2]->page()->lifecycleState()));
        std::printf("  CPU, tum surecler       %.2f %% cekirdek\n", cpu);
        std::map<QByteArray, std::array<double, 4>> turler; // adet, PSS alone, USS, kernel PSS
        std::array<double, 4> toplam{};
        for (const auto& s : son) {
            const std::array<double, 4> d{1, s.YalnizKb / 1024, s.UssKb / 1024.0, s.PssKb / 1024.0};
            for (int i = 0; i < 4; ++i) {
                turler[s.Tur][i] += d[i];
                toplam[i] += d[i];
            }
        }
        auto yaz = [](const char* AAd, const std::array<double, 4>& AT) {
            std::printf("  %-14s x%.0f   PSS yalniz %7.1f MB   USS %7.1f MB   PSS cekirdek %7.1f MB\n", AAd,
                        AT[0], AT[1], AT[2], AT[3]);
        };
        for (const auto& [ad, t] : turler)
            yaz(ad.constData(), t);
        yaz("toplam", toplam);
        {
            std::lock_guard k(sayac.Kilit);
            for (int i = 0; i < 3; ++i) {
                const std::string h = hostlar[i];
                std::printf("  %-16s %s  esitleme %d, bildirim %d  (%d sn + 3 sn)\n", hostlar[i],
                            i == 0 ? "gorunur" : "gizli  ", sayac.Esitle[h] - esitle0[h],
                            sayac.Bildirim[h] - bildirim0[h], saniye);
            }
        }
        std::printf("  bos-belge yoklamasi (gizli mesaj gorunumu): %s",
                    yoklama->Geldi ? yoklama->Cevap.toUtf8().constData() : "-");
        if (yoklama->Geldi)
            std::printf(" (%.1f ms)\n", yoklama->Ms);
        else
            std::printf(" (5 sn icinde cevap yok)\n");
        std::fflush(stdout);
        // A pending probe must not outlive this phase's variables: back to Active, then wait for it.
        for (int i = 1; i < 3; ++i)
            gorunumler[i]->page()->setLifecycleState(QWebEnginePage::LifecycleState::Active);
        if (!yoklama->Geldi) {
            const bool sonra = BekleKosul([&] { return yoklama->Geldi; }, 10000);
            std::printf("  Active'e donunce yoklama cevabi: %s\n",
                        sonra ? yoklama->Cevap.toUtf8().constData() : "(gelmedi)");
        }
        BekleKosul(
            [&] { return gorunumler[1]->page()->lifecycleState() == QWebEnginePage::LifecycleState::Active; },
            5000);
        BekleMs(3000);
    }
    sunucu.stop();
    iplik.join();
    return 0;
}
