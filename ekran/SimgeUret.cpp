// Build step: the icon theme's PNGs of the program icon, drawn from the same built-in SVG as the window's.
// nuvra_simge_uret <folder> <name> <size>... writes <folder>/<n>x<n>/apps/<name>.png for every size.

#include "shell/ProgramSimgesi.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "kullanim: %s <klasor> <ad> <boyut>...\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication uygulama(argc, argv);
    const QString klasor = QString::fromLocal8Bit(argv[1]);
    const QString ad = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        const int boyut = QByteArray(argv[i]).toInt();
        const QString alt = QStringLiteral("%1/%2x%2/apps").arg(klasor).arg(boyut);
        const QString dosya = alt + QLatin1Char('/') + ad + QStringLiteral(".png");
        if (boyut <= 0 || !QDir().mkpath(alt) || !nuvra::ProgramSimgesiResmi(boyut).save(dosya, "PNG")) {
            std::fprintf(stderr, "simge yazilamadi: %s\n", qPrintable(dosya));
            return 1;
        }
    }
    return 0;
}
