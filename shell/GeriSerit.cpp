/*
 * Shows, hides and serves the back strip according to the page the window reports for the active
 * tab. GeriSeritTazele is the single place that decides visibility, building the widgets through
 * Kur on first need. A tap runs GeriSeritTikla, which forgets the tab's URL, refreshes the strip
 * and then loads the start page. Standard exceptions in both are logged and go no further.
 */
#include "shell/GeriSerit.h"

#include "app/uMatrixLogger.h"
#include "base/HataKorumasi.h"
#include "base/UrlLogFormu.h"
#include "shell/FmxHizalama.h"
#include "shell/FmxKontroller.h"

#include <exception>

namespace nuvra {

QString GeriSeritMetni(int ATab) {
    if (ATab == 1)
        return QStringLiteral("←  Mesajlara dön");
    if (ATab == 2)
        return QStringLiteral("←  Sosyal'e dön");
    return QStringLiteral("←  Nuvra'ya dön");
}

// The window is held by reference and must outlive this object. With a null AIcerik the strip is
// never built.
TGeriSerit::TGeriSerit(IGeriSeritPenceresi& APencere, QWidget* AIcerik)
    : FPencere(APencere), FIcerik(AIcerik) {}

bool TGeriSerit::Gorunur() const {
    // isHidden() reads the strip's own flag, so the answer holds even while the window itself is
    // not shown.
    return FGeriSerit && !FGeriSerit->isHidden();
}

void TGeriSerit::Kur() {
    FGeriSerit = new TFmxDikdortgen(QStringLiteral("geriSerit"), FIcerik);
    // Top alignment keeps the child's own height, so 42 stays the strip's height while the layout
    // sets its width.
    FGeriSerit->resize(FIcerik->width(), 42);
    FGeriSerit->SetDolguRengi(0xFFC8102E);
    FGeriSerit->SetCizgiYok();
    FGeriSerit->SetTiklanabilir(true);
    // Hidden before it is aligned, so the first layout reserves no room for it.
    FGeriSerit->setVisible(false);
    FmxAlignAyarla(FGeriSerit, TFmxAlign::Top);
    QObject::connect(FGeriSerit, &TFmxDikdortgen::Tiklandi, FGeriSerit, [this] { GeriSeritTikla(); });
    FGeriSeritYazi = new TFmxEtiket(QStringLiteral("geriSeritYazi"), FGeriSerit);
    // Keeps the text transparent to the mouse, so a tap on it reaches the strip.
    FGeriSeritYazi->SetTiklanabilir(false);
    FGeriSeritYazi->SetYatayHizalama(Qt::AlignLeft);
    FGeriSeritYazi->SetYaziRengi(0xFFFFFFFF);
    FGeriSeritYazi->SetYaziBoyutu(15);
    FGeriSeritYazi->SetKalin(true);
    FmxHizalamaAyarla(FGeriSeritYazi, TFmxAlign::Client, QMargins(14, 0, 0, 0));
}

void TGeriSerit::GeriSeritTazele() {
    try {
        const int tab = FPencere.SeritAktifTab();
        const bool misafir = FPencere.SeritMisafirSayfaMi(tab, FPencere.SeritGezinenUrl(tab));
        if (!FGeriSerit) {
            if (!misafir || !FIcerik)
                return;
            Kur();
        }
        // Done before the early return below: moving from guest tab 1 to guest tab 2 leaves the
        // strip visible but needs other text.
        if (misafir)
            FGeriSeritYazi->SetMetin(GeriSeritMetni(tab));
        if (!FGeriSerit->isHidden() == misafir)
            return;
        FGeriSerit->setVisible(misafir);
        if (misafir)
            FGeriSerit->raise();
        TMatrixLogger::Info(QStringLiteral("[OT943-MISAFIR] serit ") +
                            (misafir ? QStringLiteral("GORUNUR") : QStringLiteral("GIZLI")) +
                            QStringLiteral(" sekme=") + QString::number(tab));
        Sessiz([this] { FPencere.SeritGorunurlukUygula(); });
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT943-MISAFIR] serit hata: ") + HataMetni(e));
    }
}

void TGeriSerit::GeriSeritTikla() {
    try {
        const int tab = FPencere.SeritAktifTab();
        // Logged before the URL is cleared, cut to 120 characters.
        TMatrixLogger::Info(QStringLiteral("[OT943-MISAFIR] geri don -> ev sayfasi, sekme=") +
                            QString::number(tab) + QStringLiteral(" misafir=") +
                            UrlLogFormu(FPencere.SeritGezinenUrl(tab)).left(120));
        FPencere.SeritGezinenUrlTemizle(tab);
        GeriSeritTazele();
        FPencere.SeritBaslangicaGit(tab);
    } catch (const std::exception& e) {
        TMatrixLogger::Error(QStringLiteral("[OT943-MISAFIR] ev sayfasi Navigate hata: ") + HataMetni(e));
    }
}

} // namespace nuvra
