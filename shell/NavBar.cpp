/*
 * Builds the bar's controls and keeps them in step with what the window reports: active tab,
 * sign-in state and client width. The constructor creates the widgets, while icon shapes, colours,
 * sizes and hamburger visibility are set by separate methods that nothing here calls on its own,
 * so the owner must call them again when those inputs change. Clicks are turned into requests to
 * the window, with the tab buttons going through a rule function first. The profile photo is
 * fetched on a detached thread and handed back to the main thread. Late photos and script answers
 * are checked against a shared alive flag before they touch the bar.
 */
#include "shell/NavBar.h"

#include "app/uMatrixLogger.h"
#include "base/HataKorumasi.h"
#include "bridge/SayfaBetikleri.h"
#include "platform/Zaman.h"
#include "services/HttpIstemci.h"
#include "shell/FmxHizalama.h"
#include "shell/FmxKontroller.h"
#include "shell/NavBarKurallari.h"

#include <QImage>

#include <array>
#include <exception>
#include <thread>

namespace nuvra {

// The controls belong to their Qt parents, not to the bar. Their click handlers capture this, so
// the bar must stay alive for as long as its controls can be clicked.
TNavBar::TNavBar(INavBarPenceresi& APencere, QWidget* AUst) : FPencere(APencere) {
    KontrolleriKur(AUst);
}

// Pending callbacks hold their own copy of the shared pointer, so the flag can still be read after
// the bar is gone. A detached download is not waited for.
TNavBar::~TNavBar() {
    *FCanli = false;
}

void TNavBar::KontrolleriKur(QWidget* AUst) {
    navBar = new TFmxDikdortgen(QStringLiteral("navBar"), AUst);
    // The design width is the 32 pixel picture plus three regions of 114: 32 + 342 = 374.
    navBar->resize(374, 46);
    navBar->SetDolguRengi(0xFF141414);
    navBar->SetCizgi(0xFF262626);
    navBar->SetKenarlar(TFmxKenar::Alt);
    FmxAlignAyarla(navBar, TFmxAlign::Top);

    profilFoto = new TFmxDaire(QStringLiteral("profilFoto"), navBar);
    profilFoto->resize(32, 32);
    profilFoto->SetDolguRengi(0xFF2A2A2A);
    profilFoto->SetCizgi(0xFF555555, 1.5);
    // Margins of 7 above and below centre the picture in the bar: 7 + 32 + 7 = 46.
    FmxHizalamaAyarla(profilFoto, TFmxAlign::Left, QMargins(0, 7, 0, 7));
    QObject::connect(profilFoto, &TFmxDaire::Tiklandi, profilFoto, [this] { profilFotoClick(); });

    lblProfilHarf = new TFmxEtiket(QStringLiteral("lblProfilHarf"), profilFoto);
    lblProfilHarf->resize(32, 32);
    lblProfilHarf->SetYaziBoyutu(13);
    lblProfilHarf->SetYaziRengi(0xFFFFFFFF);
    lblProfilHarf->SetMetin(QStringLiteral("?"));
    // The letter lies over the whole circle, so it must leave clicks to the circle, whose signal
    // runs profilFotoClick.
    lblProfilHarf->SetTiklanabilir(false);
    FmxAlignAyarla(lblProfilHarf, TFmxAlign::Contents);

    navBolgeler = new TFmxKatman(QStringLiteral("navBolgeler"), navBar);
    FmxAlignAyarla(navBolgeler, TFmxAlign::Client);

    // One row per region. The reference members are bound to the bar's own pointer fields, so
    // assigning through a row in the loop fills bolgeNuvra, lblHarfM and the rest.
    struct TBolge {
        TFmxKatman*& Bolge;
        const char* BolgeAdi;
        int X;
        TFmxEtiket*& Etiket;
        const char* EtiketAdi;
        int EtiketGenislik;
        QRgb Renk;
        const char* Metin;
        TFmxKatman*& Ham;
        const char* HamAdi;
        TFmxYol*& Yol;
        const char* YolAdi;
    };
    // Row order is tab order: 0 home, 1 messaging, 2 social. The positions and widths are only
    // starting values, which NavbarBolgeBoyutla replaces with computed ones.
    TBolge bolgeler[] = {
        {bolgeNuvra, "bolgeNuvra", 0, lblLogoNuvra, "lblLogoNuvra", 56, 0xFFC8102E, "Nuvra", hamNuvra,
         "hamNuvra", pathHamburger, "pathHamburger"},
        {bolgeNuvram, "bolgeNuvram", 114, lblHarfM, "lblHarfM", 64, 0xFFFFFFFF, "Mesaj", hamNuvram,
         "hamNuvram", pathHamNuvram, "pathHamNuvram"},
        {bolgeNuvras, "bolgeNuvras", 228, lblHarfS, "lblHarfS", 64, 0xFFFFFFFF, "Sosyal", hamNuvras,
         "hamNuvras", pathHamNuvras, "pathHamNuvras"},
    };
    for (TBolge& b : bolgeler) {
        // The region comes first because it is the parent of the label and the hamburger, and the
        // hamburger in turn is the parent of its path.
        b.Bolge = new TFmxKatman(QString::fromLatin1(b.BolgeAdi), navBolgeler);
        b.Bolge->setGeometry(b.X, 0, 114, 46);
        FmxAlignAyarla(b.Bolge, TFmxAlign::Left);
        b.Etiket = new TFmxEtiket(QString::fromLatin1(b.EtiketAdi), b.Bolge);
        b.Etiket->resize(b.EtiketGenislik, 46);
        b.Etiket->SetYaziBoyutu(18);
        b.Etiket->SetYaziRengi(b.Renk);
        b.Etiket->SetMetin(QString::fromLatin1(b.Metin));
        b.Etiket->SetTiklanabilir(true);
        // Designed left-aligned; the bar's sizing places it by hand (label left, width, font size), so it
        // is not re-aligned over that.
        FmxAlignAyarla(b.Etiket, TFmxAlign::None);
        b.Ham = new TFmxKatman(QString::fromLatin1(b.HamAdi), b.Bolge);
        b.Ham->setGeometry(b.EtiketGenislik, 0, 40, 46);
        b.Ham->SetTiklanabilir(true);
        // The three hamburgers share one handler, which goes by the active tab and not by the one
        // that was clicked.
        QObject::connect(b.Ham, &TFmxKatman::Tiklandi, b.Ham, [this] { btnHamburgerClick(); });
        b.Yol = new TFmxYol(QString::fromLatin1(b.YolAdi), b.Ham);
        b.Yol->resize(20, 20);
        b.Yol->SetDolguRengi(0xFF888888);
        FmxAlignAyarla(b.Yol, TFmxAlign::Center);
    }
    // Connected after the loop, since the label pointers are null until it has run.
    QObject::connect(lblLogoNuvra, &TFmxEtiket::Tiklandi, lblLogoNuvra, [this] { TabButonuTikla(0); });
    QObject::connect(lblHarfM, &TFmxEtiket::Tiklandi, lblHarfM, [this] { TabButonuTikla(1); });
    QObject::connect(lblHarfS, &TFmxEtiket::Tiklandi, lblHarfS, [this] { TabButonuTikla(2); });
}

void TNavBar::NavbarSvgInit() {
    try {
        // The shape is a filled triangle pointing down, 14 units wide (5 to 19) and 9 high (8 to
        // 17).
        for (TFmxYol* yol : {pathHamburger, pathHamNuvram, pathHamNuvras})
            yol->SetVeri(QStringLiteral("M5 8 L19 8 L12 17 Z"));
        TMatrixLogger::Info(QStringLiteral("[OT452b-NAVBAR] SVG path init OK (3 bolge DOLU asagi-ucgen)"));
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT437b-NAVBAR] SVG init hata: ") + HataMetni(e));
    }
}

// Recolours the picture's outline, the labels and the hamburgers from one set of colours, worked
// out from the active tab and the sign-in state. Call it after either of them changes.
void TNavBar::NavbarAktifGoster() {
    Sessiz([this] {
        const TNavbarRenkleri r = NavbarRenkleri(FPencere.AktifTab(), FPencere.NavBarGirisVar());
        profilFoto->SetCizgi(r.ProfilFotoCizgi, 1.5);
        lblLogoNuvra->SetYaziRengi(r.LblLogoNuvra);
        pathHamburger->SetDolguRengi(r.PathHamburger);
        lblHarfM->SetYaziRengi(r.LblHarfM);
        pathHamNuvram->SetDolguRengi(r.PathHamNuvram);
        lblHarfS->SetYaziRengi(r.LblHarfS);
        pathHamNuvras->SetDolguRengi(r.PathHamNuvras);
        // Badge visibility is refreshed here once badges exist.
    });
}

void TNavBar::NavbarBolgeBoyutla() {
    try {
        // Uses the current width of navBolgeler, so the bar must already be laid out when this
        // runs; an old width gives old region sizes.
        const TNavbarBolgeOlculeri o =
            NavbarBolgeOlculeri(FPencere.NavBarIstemciGenisligi(), navBolgeler->width());
        TFmxKatman* bolgeler[] = {bolgeNuvra, bolgeNuvram, bolgeNuvras};
        TFmxEtiket* etiketler[] = {lblLogoNuvra, lblHarfM, lblHarfS};
        TFmxKatman* hamlar[] = {hamNuvra, hamNuvram, hamNuvras};
        for (int i = 0; i < 3; ++i) {
            bolgeler[i]->setGeometry(o.BolgeXTam[i], 0, o.BolgeGenislikTam[i], 46);
            etiketler[i]->setVisible(true);
            // Coordinates are relative to the region, so the same label and hamburger placement
            // serves all three; only the region's own position and width differ.
            etiketler[i]->setGeometry(o.EtiketSol, 0, o.EtiketGenislik, 46);
            etiketler[i]->SetYaziBoyutu(o.YaziBoyutu);
            hamlar[i]->setGeometry(o.HamburgerXTam, 0, o.HamburgerGenislik, 46);
        }
        // Badges are built and placed here once they exist.
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT439-BOLGE-BOYUT] ") + HataMetni(e));
    }
}

// Works in two steps: the tab rules set the visibility at once, then, at widths where it matters,
// the page is asked about its sidebar and the answer may correct the active tab's hamburger.
void TNavBar::NavbarHamburgerGuncelle() {
    try {
        TFmxKatman* hamlar[] = {hamNuvra, hamNuvram, hamNuvras};
        const int tab = FPencere.AktifTab();
        const std::array<bool, 3> gorunur = HamburgerGorunurlukleri(tab);
        for (int i = 0; i < 3; ++i)
            hamlar[i]->setVisible(gorunur[i]);
        if (!SidebarYoklamasiGerekir(FPencere.NavBarIstemciGenisligi()))
            return;
        FPencere.NavBarBetikCalistir(tab, SidebarYoklamaBetigi(),
                                     [this, tab, canli = FCanli](const QString& ACevap) {
                                         // The flag is tested first because FPencere is reached
                                         // through this. An answer for a tab that has been left is
                                         // dropped: asked on tab 1 and answered on tab 2, it would
                                         // otherwise override what the rules set for tab 2. The
                                         // range test guards the array index below.
                                         if (!*canli || tab != FPencere.AktifTab() || tab < 0 || tab > 2)
                                             return;
                                         TFmxKatman* hamlar[] = {hamNuvra, hamNuvram, hamNuvras};
                                         hamlar[tab]->setVisible(!SidebarCevabiHamburgeriGizler(ACevap));
                                     });
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT438-HAM-GUNCELLE] ") + HataMetni(e));
    }
}

// ---- tab buttons, hamburger, profile picture ----

void TNavBar::TabButonuTikla(int ATab) {
    // A value other than 1 or 2 counts as home, and the calls below map it to 0 in the same way.
    const TTabButonu buton = ATab == 1   ? TTabButonu::Nuvram
                             : ATab == 2 ? TTabButonu::Nuvras
                                         : TTabButonu::Nuvra;
    Korumali(TabButonHataEtiketi(buton), [&] {
        const TTabButonKarari k = TabButonKarari(buton, FPencere.AktifTab(), FPencere.NavBarGirisVar());
        switch (k.Eylem) {
        case TTabButonEylemi::Reload:
            TMatrixLogger::Info(k.LogSatiri);
            FPencere.NavBarGorunumuYenile(ATab == 1 || ATab == 2 ? ATab : 0);
            break;
        case TTabButonEylemi::GirisGerek:
            GirisGerekToast();
            break;
        case TTabButonEylemi::Goster:
            FPencere.NavBarSekmeGoster(ATab == 1 || ATab == 2 ? ATab : 0);
            break;
        }
    });
}

void TNavBar::GirisGerekToast() {
    try {
        // The message runs in the home view whichever region was clicked, and the active tab is
        // left as it is.
        Sessiz([this] { FPencere.NavBarBetikCalistir(0, GirisGerekToastBetigi()); });
        TMatrixLogger::Info(
            QStringLiteral("[OT494-GATE] pasif bolge tiklandi -> giris gerek (navigasyon iptal)"));
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT494-GATE] toast hata: ") + HataMetni(e));
    }
}

void TNavBar::btnHamburgerClick() {
    try {
        const int tab = FPencere.AktifTab();
        // The messaging and social pages open their own menu by script; any other tab gets the
        // native menu.
        if (tab == 1 || tab == 2) {
            FPencere.NavBarBetikCalistir(tab, SayfaMenuBetigi());
        } else {
            FPencere.NavBarMenuAc();
        }
        TMatrixLogger::Info(QStringLiteral("[OT507-HAMBURGER] menu acildi (FAktifTab=") +
                            QString::number(tab) + QStringLiteral(")"));
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT507-HAMBURGER] hata: ") + HataMetni(e));
    }
}

void TNavBar::profilFotoClick() {
    try {
        // The home tab is shown before its script runs, so the profile opens in the view the user
        // is looking at.
        FPencere.NavBarSekmeGoster(0);
        Sessiz([this] { FPencere.NavBarBetikCalistir(0, ProfilAcBetigi()); });
        TMatrixLogger::Info(QStringLiteral("[OT437b-PROFIL] profil foto tiklandi -> Nuvra anasayfa"));
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT437b-PROFIL] ") + HataMetni(e));
    }
}

void TNavBar::NavbarFotoYukle(const QString& AFotoUrl) {
    if (AFotoUrl.isEmpty() || AFotoUrl == FSonProfilFotoUrl)
        return;
    // Remembered before the download, so the same URL is never fetched twice, even after a failure.
    FSonProfilFotoUrl = AFotoUrl;
    // The URL and the flag are copied into the thread, which uses this only inside the call back
    // to the main thread.
    std::thread([this, url = AFotoUrl, canli = FCanli] {
        // An exception leaving a thread's function would end the program, so failures are caught
        // and logged here.
        try {
            THttpIstemci istemci;
            istemci.Ayarlar().BaglantiZamanAsimiMs = 8000;
            istemci.Ayarlar().YanitZamanAsimiMs = 8000;
            // A media URL of the home server may carry the access token in its query.
            istemci.Ayarlar().YalnizHttps = true;
            const THttpSonuc sonuc = istemci.Get(url);
            if (!sonuc) {
                TMatrixLogger::Warning(QStringLiteral("[OT437b-NAVBAR-FOTO] indirme fail (resp nil)"));
                return;
            }
            const THttpYanit& y = sonuc.Yanit();
            // A body of 100 bytes or less is refused even with status 200, so the logged status
            // can read 200 for a failed download.
            if (y.Durum != 200 || y.Govde.size() <= 100) {
                TMatrixLogger::Warning(QStringLiteral("[OT437b-NAVBAR-FOTO] indirme fail status=") +
                                       QString::number(y.Durum));
                return;
            }
            // Decoding stays on the worker, which QImage allows, so a large picture does not hold
            // up the interface.
            QImage resim;
            if (!resim.loadFromData(y.Govde)) {
                TMatrixLogger::Warning(
                    QStringLiteral("[OT437b-NAVBAR-FOTO] bitmap load hata: resim cozulemedi"));
                return;
            }
            // The flag is read on the main thread, where the bar is also destroyed, so it cannot
            // change between the test and FotoUygula.
            platform::Zaman().AnaSenkron([this, canli, resim] {
                if (*canli)
                    FotoUygula(resim);
            });
        } catch (const std::exception& e) {
            TMatrixLogger::Warning(QStringLiteral("[OT437b-NAVBAR-FOTO] HTTP hata: ") + HataMetni(e));
        }
    }).detach();
}

void TNavBar::ProfilTemizle() {
    // Forgetting the URL lets the same picture load again at the next sign-in; otherwise
    // NavbarFotoYukle would return early and the circle would stay empty.
    FSonProfilFotoUrl.clear();
    profilFoto->SetResim(QImage());
    lblProfilHarf->SetMetin(QString());
    // FotoUygula may have hidden the label, and a letter set later would not be seen without this.
    lblProfilHarf->setVisible(true);
}

void TNavBar::FotoUygula(const QImage& AResim) {
    try {
        // A download that was under way when the user signed out.
        if (!FPencere.NavBarGirisVar()) {
            TMatrixLogger::Info(QStringLiteral("[OT437b-NAVBAR-FOTO] oturum kapali, foto gosterilmedi"));
            return;
        }
        profilFoto->SetResim(AResim);
        // The letter is a child of the circle and would cover the photo. It is hidden after the
        // picture is set, so an exception from SetResim leaves it showing.
        lblProfilHarf->setVisible(false);
        TMatrixLogger::Info(QStringLiteral("[OT437b-NAVBAR-FOTO] foto basildi"));
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT437b-NAVBAR-FOTO] assign hata: ") + HataMetni(e));
    }
}

} // namespace nuvra
