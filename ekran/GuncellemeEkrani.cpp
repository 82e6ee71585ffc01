// Pictures of the update card and of a toast for the documentation: the card in check mode, in update
// mode, with a download under way, and a toast over the window. Each is drawn offscreen from the same
// objects the program shows and saved as PNG into the folder given (default docs/).
//
//   nuvra_guncelleme_ekrani [folder]

#include "services/uNuvraToast.h"
#include "update/GuncellemeKarti.h"
#include "update/IGuncellemeDurumu.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>
#include <QTextStream>
#include <QVBoxLayout>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

// Nothing is downloaded for a picture.
class TResimGuncelleyicisi final : public nuvra::IGuncellemeDurumu {
public:
    QString CurrentVersion() const override { return u"1.2.49"_s; }
    bool IsDownloading() const override { return false; }
    bool DownloadAndInstall(const QString&) override { return true; }
};

// A stand-in of the main window behind the card: the window's dark background and a page-like title.
QWidget* AnaPencere() {
    auto* ana = new QWidget;
    ana->setObjectName(u"f_nuvra_webform"_s);
    ana->setFixedSize(396, 780);
    ana->setStyleSheet(u"QWidget#f_nuvra_webform { background: #141414; }"_s);
    ana->setAttribute(Qt::WA_StyledBackground);
    auto* dikey = new QVBoxLayout(ana);
    auto* baslik = new QLabel(u"Nuvra"_s, ana);
    QFont f = baslik->font();
    f.setPixelSize(28);
    f.setBold(true);
    baslik->setFont(f);
    baslik->setStyleSheet(u"color: #E8E8E8;"_s);
    baslik->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    dikey->addWidget(baslik);
    return ana;
}

bool Kaydet(const QPixmap& AResim, const QString& AYol) {
    const bool tamam = AResim.save(AYol, "PNG");
    QTextStream(stdout) << (tamam ? u"yazildi: "_s : u"YAZILAMADI: "_s) << AYol << Qt::endl;
    return tamam;
}

// Lets the layouts settle before a picture is taken.
void Olgunlastir() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication uygulama(argc, argv);
    const QString klasor = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"docs"_s;
    QDir().mkpath(klasor);

    QWidget* ana = AnaPencere();
    ana->show();
    TResimGuncelleyicisi guncelleyici;
    auto* kartNesnesi = new nuvra::TGuncellemeKarti(ana, guncelleyici); // the window owns it
    nuvra::TGuncellemeKarti& kart = *kartNesnesi;
    bool tamam = true;

    kart.KontrolBasladi();
    Olgunlastir();
    tamam &= Kaydet(kart.grab(), QDir(klasor).filePath(u"guncelleme_karti_kontrol.png"_s));

    kart.GuncellemeModu(u"1.2.49"_s, u"1.3.0"_s, u"https://nuvra.localhost/NuvraM_1.3.0_linux"_s,
                        u"Mesaj listesi daha hızlı açılıyor; bildirimler oda başına gruplanıyor."_s);
    Olgunlastir();
    tamam &= Kaydet(kart.grab(), QDir(klasor).filePath(u"guncelleme_karti_guncelleme.png"_s));

    kart.GuncelleTiklandi();
    kart.ProgressGuncelle(45, u"İndiriliyor: 4,5 MB / 10 MB"_s);
    // The bar's growth is animated (0.25 s); the picture shows where it arrives.
    QElapsedTimer sure;
    sure.start();
    while (sure.elapsed() < 400)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    tamam &= Kaydet(kart.grab(), QDir(klasor).filePath(u"guncelleme_karti_indirme.png"_s));
    kart.Gizle();

    nuvra::TNuvraToast::Initialize(ana);
    nuvra::ToastInfo(u"🆕 Yeni sürüm mevcut: v1.3.0"_s);
    Olgunlastir();
    tamam &= Kaydet(ana->grab(), QDir(klasor).filePath(u"toast.png"_s));
    nuvra::TNuvraToast::Finalize();
    delete ana;
    return tamam ? 0 : 1;
}
