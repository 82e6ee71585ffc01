/*
 * Turns a count per tab into badges over the navigation bar's labels. RozetGoster only stores the
 * number and queues RozetGorunurlukTazele on the main thread, which has RozetKur build what is
 * missing, sets texts and widths, has RozetKonumla place the badges and reports a changed sum
 * through ToplamDegisti. One index, 0 to 2, links the counts, the controls and the bar's regions,
 * labels and hamburgers, so their arrays must keep the same order.
 */
#include "shell/Rozetler.h"

#include "app/uMatrixLogger.h"
#include "base/HataKorumasi.h"
#include "platform/Zaman.h"
#include "shell/FmxHizalama.h"
#include "shell/FmxKontroller.h"
#include "shell/NavBar.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <exception>

namespace nuvra {

int RozetSekmesi(const QString& AKaynak) {
    const QString k = AKaynak.toLower();
    if (k == QLatin1String("nuvra"))
        return 0;
    if (k == QLatin1String("mesaj"))
        return 1;
    if (k == QLatin1String("sosyal"))
        return 2;
    return -1;
}

QString RozetMetni(int ASayi) {
    if (ASayi <= 0)
        return {};
    return ASayi >= 100 ? QStringLiteral("99+") : QString::number(ASayi);
}

// Rounded up so the text is not cut: a measured 13.2 gives 21.2, so 22. An unmeasured "99+" gives
// 6 * 3 + 8 = 26, and a measured 5 gives 13, raised to 15.
int RozetGenisligi(const QString& AMetin, double AOlculen) {
    const double w = AOlculen > 0 ? AOlculen + 8 : 6.0 * AMetin.size() + 8;
    return std::max(15, static_cast<int>(std::ceil(w)));
}

// Example: a label at 10, 80 wide, with text 40 wide puts the badge at 10 + 60 - 3 = 67. With a
// hamburger at 90, 24 wide, the limit is 90 + 12 - 10 = 92, so a badge 26 wide moves back to 66.
double RozetX(const TRozetYeri& AYer, int AGenislik) {
    double a = AYer.MetinGenisligi;
    // Without a measured text, 72% of the label's width stands in for it.
    if (a <= 0)
        a = 0.72 * AYer.EtiketGenislik;
    // Text wider than its label ends, for this purpose, at the label's right edge.
    a = std::min(a, AYer.EtiketGenislik);
    double x = AYer.EtiketSol + (AYer.EtiketGenislik + a) / 2 - 3;
    if (AYer.HamburgerGorunur) {
        const double sinir = AYer.HamburgerSol + AYer.HamburgerGenislik / 2 - 10;
        if (x + AGenislik > sinir)
            x = sinir - AGenislik;
    }
    if (x + AGenislik > AYer.BolgeGenisligi)
        x = AYer.BolgeGenisligi - AGenislik;
    // Applied last, so a badge wider than its region starts at the left edge and not at a negative
    // position.
    return std::max(0.0, x);
}

TRozetler::TRozetler(TNavBar& ABar, INavBarPenceresi& APencere) : FBar(ABar), FPencere(APencere) {}

TRozetler::~TRozetler() {
    *FCanli = false;
}

void TRozetler::RozetGoster(const QString& AKaynak, int ASayi) {
    const int tab = RozetSekmesi(AKaynak);
    if (tab < 0) {
        TMatrixLogger::Info(QStringLiteral("[OT658-ROZET] bilinmeyen kaynak yoksayildi: ") + AKaynak);
        return;
    }
    const int sayi = std::max(0, ASayi);
    FSayi[tab] = sayi;
    TMatrixLogger::Info(QStringLiteral("[OT658-ROZET] ") + AKaynak + QStringLiteral("=") +
                        QString::number(sayi));
    // The redraw reads the stored counts when it runs, so after several quick calls each queued
    // redraw shows the newest numbers.
    platform::Zaman().AnaKuyruk([this, canli = FCanli] {
        if (!*canli)
            return;
        Korumali(QStringLiteral("[OT658-ROZET] UI hata: "), [this] { RozetGorunurlukTazele(); });
    });
}

void TRozetler::RozetKur() {
    try {
        static const char* const kAdlar[] = {"Nuvra", "Nuvram", "Nuvras"};
        TFmxKatman* bolgeler[] = {FBar.bolgeNuvra, FBar.bolgeNuvram, FBar.bolgeNuvras};
        for (int i = 0; i < 3; ++i) {
            // Makes repeated calls harmless: a finished badge is kept, and a region that did not
            // exist before gets its badge on a later redraw.
            if (FRozetKutu[i] || !bolgeler[i])
                continue;
            auto* kutu =
                new TFmxDikdortgen(QStringLiteral("rozetKutu") + QLatin1String(kAdlar[i]), bolgeler[i]);
            kutu->SetTiklanabilir(false);
            kutu->SetKoseYaricapi(7);
            kutu->SetDolguRengi(0xFFC8102E);
            kutu->SetCizgi(0xFF141414, 1.5);
            kutu->resize(14, 14);
            kutu->setVisible(false);
            auto* yazi = new TFmxEtiket(QStringLiteral("rozetYazi") + QLatin1String(kAdlar[i]), kutu);
            yazi->SetTiklanabilir(false);
            yazi->SetYaziRengi(0xFFFFFFFF);
            yazi->SetYaziBoyutu(8);
            FmxAlignAyarla(yazi, TFmxAlign::Contents);
            // Stored only once both controls are made: RozetGorunurlukTazele checks the box alone
            // and then uses the text without a check.
            FRozetKutu[i] = kutu;
            FRozetYazi[i] = yazi;
        }
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT658-ROZET] kur hata: ") + HataMetni(e));
    }
}

void TRozetler::RozetGorunurlukTazele() {
    try {
        RozetKur();
        const bool giris = FPencere.NavBarGirisVar();
        int toplam = 0;
        for (int i = 0; i < 3; ++i) {
            TFmxDikdortgen* kutu = FRozetKutu[i];
            if (!kutu)
                continue;
            // Tab 0 shows its count regardless of sign-in; for the others 0 is used while signed
            // out. FSayi is untouched, so a redraw after signing in brings the counts back.
            const int sayi = i == 0 || giris ? FSayi[i].load() : 0;
            const QString metin = RozetMetni(sayi);
            if (metin.isEmpty()) {
                kutu->setVisible(false);
                continue;
            }
            FRozetYazi[i]->SetMetin(metin);
            const double olculen = QFontMetricsF(FRozetYazi[i]->font()).horizontalAdvance(metin);
            kutu->resize(RozetGenisligi(metin, olculen), 14);
            kutu->setVisible(true);
            kutu->raise();
            // The true count is added, not the shown text: 150 appears as "99+" but adds 150.
            toplam += sayi;
        }
        // Only now do the badges have their new widths, which the positions depend on.
        RozetKonumla();
        if (toplam != FToplam) {
            // Updated before the call, so a handler that asks Toplam gets the new sum.
            FToplam = toplam;
            if (ToplamDegisti)
                ToplamDegisti(toplam);
        }
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT658-ROZET] tazele hata: ") + HataMetni(e));
    }
}

void TRozetler::RozetKonumla() {
    try {
        TFmxEtiket* etiketler[] = {FBar.lblLogoNuvra, FBar.lblHarfM, FBar.lblHarfS};
        TFmxKatman* hamlar[] = {FBar.hamNuvra, FBar.hamNuvram, FBar.hamNuvras};
        for (int i = 0; i < 3; ++i) {
            TFmxDikdortgen* kutu = FRozetKutu[i];
            if (!kutu || !kutu->parentWidget() || !etiketler[i])
                continue;
            TFmxEtiket* e = etiketler[i];
            TRozetYeri yer;
            yer.EtiketSol = e->x();
            yer.EtiketGenislik = e->width();
            yer.MetinGenisligi = QFontMetricsF(e->font()).horizontalAdvance(e->Metin());
            // isHidden tells whether the hamburger itself was hidden; isVisible would also be
            // false while a parent is not shown yet.
            yer.HamburgerGorunur = hamlar[i] && !hamlar[i]->isHidden();
            if (hamlar[i]) {
                yer.HamburgerSol = hamlar[i]->x();
                yer.HamburgerGenislik = hamlar[i]->width();
            }
            yer.BolgeGenisligi = kutu->parentWidget()->width();
            kutu->move(static_cast<int>(std::lround(RozetX(yer, kutu->width()))), 3);
        }
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT658-ROZET] konum hata: ") + HataMetni(e));
    }
}

} // namespace nuvra
