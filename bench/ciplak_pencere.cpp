// The bare baseline of the side-by-side runner (bench/olc.py): one window, three QWebEngineViews in one
// named profile, each loading one of the start pages it is given, and nothing else (no bridge, no
// watchdogs, no probes). Not part of the program; it shows what the engine alone costs on the same pages.
//
//     build/bin/ciplak_pencere <home page url> <messaging page url> <social page url>
//
// Prints "UC_SAYFA_YUKLENDI ms=<n>" once all three pages finished loading (ms since process start, from
// the kernel's start time of this process), or "UC_SAYFA_HATA" when one failed.

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QWidget>

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

// Milliseconds since this process started: now (CLOCK_BOOTTIME) minus field 22 of /proc/self/stat.
double BaslangictanBeriMs() {
    QFile f(QStringLiteral("/proc/self/stat"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray metin = f.readAll();
    const QList<QByteArray> alanlar = metin.mid(metin.lastIndexOf(')') + 2).split(' ');
    if (alanlar.size() < 20)
        return -1;
    const double baslangicSn = alanlar.at(19).toDouble() / static_cast<double>(sysconf(_SC_CLK_TCK));
    timespec simdi{};
    clock_gettime(CLOCK_BOOTTIME, &simdi);
    return (static_cast<double>(simdi.tv_sec) + static_cast<double>(simdi.tv_nsec) / 1e9 - baslangicSn) *
           1000.0;
}

} // namespace

int main(int argc, char** argv) {
    // The same process settings as the program's engine: no sandbox when running as root (the engine
    // refuses to start otherwise), one shared GL context.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication uygulama(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "kullanim: ciplak_pencere <url> <url> <url>\n");
        return 2;
    }
    QWebEngineProfile profil(QStringLiteral("ciplak"));
    QWidget pencere;
    pencere.setWindowTitle(QStringLiteral("ciplak pencere"));
    pencere.resize(396 * 3, 734);
    auto* yerlesim = new QHBoxLayout(&pencere);
    int biten = 0;
    bool hata = false;
    for (int i = 1; i <= 3; ++i) {
        auto* gorunum = new QWebEngineView(&pencere);
        gorunum->setPage(new QWebEnginePage(&profil, gorunum));
        yerlesim->addWidget(gorunum);
        QObject::connect(gorunum, &QWebEngineView::loadFinished, &pencere, [&biten, &hata](bool AOk) {
            if (biten >= 3)
                return;
            hata = hata || !AOk;
            if (++biten == 3) {
                if (hata)
                    std::printf("UC_SAYFA_HATA\n");
                else
                    std::printf("UC_SAYFA_YUKLENDI ms=%.0f\n", BaslangictanBeriMs());
                std::fflush(stdout);
            }
        });
        gorunum->load(QUrl(QString::fromLocal8Bit(argv[i])));
    }
    pencere.show();
    // The window (declared after the profile) goes first, with the views and their pages.
    return QApplication::exec();
}
