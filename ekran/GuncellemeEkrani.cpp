// Pictures of the update card and of a toast for the documentation: the card in check mode, in update
// mode, with a download under way, a download that failed its digest, markup in the notes shown as text,
// an install the package manager owns, and a toast over the window. Each is drawn offscreen from the same
// objects the program shows and saved as PNG into the folder given (default docs/).
//
//   nuvra_guncelleme_ekrani [folder]
//
// With --el the card stays on screen in update mode for a person (or a test with real input events): it
// prints "hazir", the centre of each of its buttons ("dugme <name> <x> <y>", card window coordinates), a
// line "indirme <url>" when "⬇  GÜNCELLE" asks for the download, and "kapandi" when the card is closed,
// then ends.

#include "services/uNuvraToast.h"
#include "update/GuncellemeKarti.h"
#include "update/IGuncellemeDurumu.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

// Nothing is downloaded: a download asked for is only told.
class TResimGuncelleyicisi final : public nuvra::IGuncellemeDurumu {
public:
    QString CurrentVersion() const override { return u"1.2.49"_s; }
    bool IsDownloading() const override { return FIndiriyor; }
    bool DownloadAndInstall(const QString& AUrl) override {
        FIndiriyor = true;
        QTextStream(stdout) << u"indirme "_s << AUrl << Qt::endl;
        return true;
    }
    QString KurulumKilidi() const override { return Kilit; }

    QString Kilit; // the text of an install the program may not change

private:
    bool FIndiriyor = false;
};

// Lets the card's animations (the bar's growth, 0.25 s) arrive before a picture.
void Bekle400() {
    QElapsedTimer sure;
    sure.start();
    while (sure.elapsed() < 400)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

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

// The card on screen until it is closed (see --el above).
int Etkilesim(QWidget* AAna, nuvra::TGuncellemeKarti& AKart) {
    AAna->move(0, 0);
    AKart.setWindowTitle(u"Nuvra Guncelleme"_s);
    AKart.GuncellemeModu(u"1.2.49"_s, u"1.3.0"_s, u"https://nuvra.localhost/NuvraM_1.3.0_linux"_s, {});
    Olgunlastir();
    QTextStream cikti(stdout);
    cikti << u"hazir"_s << Qt::endl;
    for (const QString& ad : {u"FGuncelleBtn"_s, u"FGuncelleSonraBtn"_s}) {
        const QWidget* d = AKart.findChild<QWidget*>(ad);
        const QPoint orta = d->mapTo(&AKart, d->rect().center());
        cikti << u"dugme "_s << ad << u" "_s << orta.x() << u" "_s << orta.y() << Qt::endl;
    }
    QTimer bekci;
    QObject::connect(&bekci, &QTimer::timeout, [&] {
        if (!AKart.Goruluyor()) {
            cikti << u"kapandi"_s << Qt::endl;
            QApplication::quit();
        }
    });
    bekci.start(100);
    return QApplication::exec();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !(argc > 1 && qstrcmp(argv[1], "--el") == 0))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication uygulama(argc, argv);
    const QString arguman = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"docs"_s;

    QWidget* ana = AnaPencere();
    ana->show();
    TResimGuncelleyicisi guncelleyici;
    auto* kartNesnesi = new nuvra::TGuncellemeKarti(ana, guncelleyici); // the window owns it
    nuvra::TGuncellemeKarti& kart = *kartNesnesi;
    if (arguman == u"--el"_s) {
        const int sonuc = Etkilesim(ana, kart);
        delete ana;
        return sonuc;
    }
    const QString klasor = arguman;
    QDir().mkpath(klasor);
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
    Bekle400();
    tamam &= Kaydet(kart.grab(), QDir(klasor).filePath(u"guncelleme_karti_indirme.png"_s));
    // A file that fails its digest: the box ends red with the reason, never at 100.
    kart.ProgressGuncelle(92, u"Dogrulaniyor..."_s);
    kart.ProgressBitti(false, u"Indirme yarim kaldi: SHA-256 uyusmuyor"_s);
    Bekle400();
    tamam &= Kaydet(kart.grab(), QDir(klasor).filePath(u"guncelleme_karti_ozet_hatasi.png"_s));
    kart.Gizle();

    // Markup in the manifest's notes is shown as the text it is.
    kart.GuncellemeModu(u"1.2.49"_s, u"99.0.0"_s, u"https://nuvra.localhost/NuvraM_99.0.0_linux"_s,
                        u"<h1>Büyük başlık</h1><a href=\"https://x.localhost/\">bağlantı</a> <b>kalın</b>"_s);
    Olgunlastir();
    tamam &= Kaydet(kart.grab(), QDir(klasor).filePath(u"guncelleme_karti_duz_metin.png"_s));
    kart.Gizle();

    // An install the package manager owns: no download is offered.
    guncelleyici.Kilit = u"Bu kurulum paket yöneticisiyle güncellenir"_s;
    kart.GuncellemeModu(u"1.2.49"_s, u"99.0.0"_s, u"https://nuvra.localhost/NuvraM_99.0.0_linux"_s, {});
    Olgunlastir();
    tamam &= Kaydet(kart.grab(), QDir(klasor).filePath(u"guncelleme_karti_paket.png"_s));
    guncelleyici.Kilit.clear();
    kart.Gizle();

    nuvra::TNuvraToast::Initialize(ana);
    nuvra::ToastInfo(u"🆕 Yeni sürüm mevcut: v1.3.0"_s);
    Olgunlastir();
    tamam &= Kaydet(ana->grab(), QDir(klasor).filePath(u"toast.png"_s));
    nuvra::TNuvraToast::Finalize();
    delete ana;
    return tamam ? 0 : 1;
}
