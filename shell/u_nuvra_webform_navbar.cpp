// The main window's navigation bar: region sizes, colours, hamburgers, tab buttons, the profile picture and
// the three operations that show a tab with parameters for its page.

#include "app/uMatrixLogger.h"
#include "bridge/SayfaBetikleri.h"
#include "services/HttpIstemci.h"
#include "shell/FmxKontroller.h"
#include "shell/FormKorumasi.h"
#include "shell/NavBarKurallari.h"
#include "shell/u_nuvra_webform.h"

#include <QImage>

#include <exception>
#include <thread>

namespace nuvra {

void Tf_nuvra_webform::NavbarSvgInit() {
    try {
        for (TFmxYol* yol : {pathHamburger, pathHamNuvram, pathHamNuvras})
            yol->SetVeri(QStringLiteral("M5 8 L19 8 L12 17 Z"));
        TMatrixLogger::Info(QStringLiteral("[OT452b-NAVBAR] SVG path init OK (3 bolge DOLU asagi-ucgen)"));
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT437b-NAVBAR] SVG init hata: ") + HataMesaji(e));
    }
}

void Tf_nuvra_webform::NavbarAktifGoster() {
    Sessiz([this] {
        const TNavbarRenkleri r = NavbarRenkleri(FAktifTab, LoginVarMi());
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

void Tf_nuvra_webform::NavbarBolgeBoyutla() {
    try {
        const TNavbarBolgeOlculeri o = NavbarBolgeOlculeri(width(), navBolgeler->width());
        TFmxKatman* bolgeler[] = {bolgeNuvra, bolgeNuvram, bolgeNuvras};
        TFmxEtiket* etiketler[] = {lblLogoNuvra, lblHarfM, lblHarfS};
        TFmxKatman* hamlar[] = {hamNuvra, hamNuvram, hamNuvras};
        for (int i = 0; i < 3; ++i) {
            bolgeler[i]->setGeometry(o.BolgeXTam[i], 0, o.BolgeGenislikTam[i], 46);
            etiketler[i]->setVisible(true);
            etiketler[i]->setGeometry(o.EtiketSol, 0, o.EtiketGenislik, 46);
            etiketler[i]->SetYaziBoyutu(o.YaziBoyutu);
            hamlar[i]->setGeometry(o.HamburgerXTam, 0, o.HamburgerGenislik, 46);
        }
        // Badges are built and placed here once they exist.
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT439-BOLGE-BOYUT] ") + HataMesaji(e));
    }
}

void Tf_nuvra_webform::NavbarHamburgerGuncelle() {
    try {
        TFmxKatman* hamlar[] = {hamNuvra, hamNuvram, hamNuvras};
        const std::array<bool, 3> gorunur = HamburgerGorunurlukleri(FAktifTab);
        for (int i = 0; i < 3; ++i)
            hamlar[i]->setVisible(gorunur[i]);
        if (!SidebarYoklamasiGerekir(width()))
            return;
        TTMSFNCWebBrowser* wb = AktifWebBrowser();
        if (!wb)
            return;
        const int tab = FAktifTab;
        wb->ExecuteJavaScript(SidebarYoklamaBetigi(), [this, tab, canli = FCanli](const QString& ACevap) {
            if (!*canli || tab != FAktifTab || tab < 0 || tab > 2)
                return;
            TFmxKatman* hamlar[] = {hamNuvra, hamNuvram, hamNuvras};
            hamlar[tab]->setVisible(!SidebarCevabiHamburgeriGizler(ACevap));
        });
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT438-HAM-GUNCELLE] ") + HataMesaji(e));
    }
}

// ---- tab buttons ----

void Tf_nuvra_webform::TabButonuTikla(int ATab) {
    const TTabButonu buton = ATab == 1   ? TTabButonu::Nuvram
                             : ATab == 2 ? TTabButonu::Nuvras
                                         : TTabButonu::Nuvra;
    Korumali(TabButonHataEtiketi(buton), [&] {
        const TTabButonKarari k = TabButonKarari(buton, FAktifTab, LoginVarMi());
        switch (k.Eylem) {
        case TTabButonEylemi::Reload:
            TMatrixLogger::Info(k.LogSatiri);
            (ATab == 1 ? wb_nuvram : ATab == 2 ? wb_nuvras : wb_nuvra)->Reload();
            break;
        case TTabButonEylemi::GirisGerek:
            GirisGerekToast();
            break;
        case TTabButonEylemi::Goster:
            if (ATab == 1)
                nuvram_goster(QString());
            else if (ATab == 2)
                nuvras_goster(QString());
            else
                nuvra_goster(QString());
            break;
        }
    });
}

void Tf_nuvra_webform::GirisGerekToast() {
    try {
        Sessiz([this] { wb_nuvra->ExecuteJavaScript(GirisGerekToastBetigi()); });
        TMatrixLogger::Info(
            QStringLiteral("[OT494-GATE] pasif bolge tiklandi -> giris gerek (navigasyon iptal)"));
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT494-GATE] toast hata: ") + HataMesaji(e));
    }
}

void Tf_nuvra_webform::btnHamburgerClick() {
    try {
        if (FAktifTab == 1 || FAktifTab == 2) {
            if (TTMSFNCWebBrowser* wb = AktifWebBrowser())
                wb->ExecuteJavaScript(SayfaMenuBetigi());
        } else {
            // The native menu opens here once it exists.
        }
        TMatrixLogger::Info(QStringLiteral("[OT507-HAMBURGER] menu acildi (FAktifTab=") +
                            QString::number(FAktifTab) + QStringLiteral(")"));
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT507-HAMBURGER] hata: ") + HataMesaji(e));
    }
}

// ---- profile picture ----

void Tf_nuvra_webform::profilFotoClick() {
    try {
        nuvra_goster(QString());
        Sessiz([this] { wb_nuvra->ExecuteJavaScript(ProfilAcBetigi()); });
        TMatrixLogger::Info(QStringLiteral("[OT437b-PROFIL] profil foto tiklandi -> Nuvra anasayfa"));
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT437b-PROFIL] ") + HataMesaji(e));
    }
}

void Tf_nuvra_webform::NavbarFotoYukle(const QString& AFotoUrl) {
    if (AFotoUrl.isEmpty() || AFotoUrl == FSonProfilFotoUrl)
        return;
    // Remembered before the download, so the same URL is never fetched twice, even after a failure.
    FSonProfilFotoUrl = AFotoUrl;
    std::thread([this, url = AFotoUrl, canli = FCanli] {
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
            if (y.Durum != 200 || y.Govde.size() <= 100) {
                TMatrixLogger::Warning(QStringLiteral("[OT437b-NAVBAR-FOTO] indirme fail status=") +
                                       QString::number(y.Durum));
                return;
            }
            QImage resim;
            if (!resim.loadFromData(y.Govde)) {
                TMatrixLogger::Warning(
                    QStringLiteral("[OT437b-NAVBAR-FOTO] bitmap load hata: resim cozulemedi"));
                return;
            }
            platform::Zaman().AnaSenkron([this, canli, resim] {
                if (*canli)
                    FotoUygula(resim);
            });
        } catch (const std::exception& e) {
            TMatrixLogger::Warning(QStringLiteral("[OT437b-NAVBAR-FOTO] HTTP hata: ") + HataMesaji(e));
        }
    }).detach();
}

void Tf_nuvra_webform::FotoUygula(const QImage& AResim) {
    try {
        profilFoto->SetResim(AResim);
        lblProfilHarf->setVisible(false);
        TMatrixLogger::Info(QStringLiteral("[OT437b-NAVBAR-FOTO] foto basildi"));
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT437b-NAVBAR-FOTO] assign hata: ") + HataMesaji(e));
    }
}

// ---- showing a tab with parameters ----

void Tf_nuvra_webform::GosterOrtak(int ATab, const QString& AEtiket, const QString& AOlayAdi,
                                   const QString& AKaynak, const QString& AParamJson, bool AOlayGonder) {
    if (!AOlayGonder)
        return;
    if (!ParametreAksiyonIceriyor(ATab, AParamJson)) {
        TMatrixLogger::Info(AEtiket + QStringLiteral(" sade tab gecisi (aksiyon yok), JS event atlandi"));
        return;
    }
    try {
        // The parameters are parsed and embedded re-serialised: a page can hand over data, never code.
        const std::optional<QString> betik = GosterOlayBetigi(AOlayAdi, AEtiket, AParamJson);
        if (!betik) {
            TMatrixLogger::Warning(AEtiket +
                                   QStringLiteral(" param ilet hata: parametre gecerli JSON degil"));
            return;
        }
        JsCalistirKaynak(AKaynak, *betik);
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(AEtiket + QStringLiteral(" param ilet hata: ") + HataMesaji(e));
    }
}

void Tf_nuvra_webform::GosterBasla(int ATab, const QString& AEtiket, const QString& AParamJson) {
    static const char* const kAdlar[] = {"nuvra_goster", "nuvram_goster", "nuvras_goster"};
    TMatrixLogger::Info(AEtiket + QStringLiteral(" BASLA param=") + AParamJson.left(200));
    try {
        TabGec(ATab);
        TMatrixLogger::Info(AEtiket + QStringLiteral(" TabGec(%d) OK"), {ATab});
    } catch (const std::exception& e) {
        TMatrixLogger::Error(AEtiket + QStringLiteral(" tab gec hata: ") + HataMesaji(e));
    }
    Sessiz([&] { TabControlBoyutAyarla(QString::fromLatin1(kAdlar[ATab])); });
}

void Tf_nuvra_webform::nuvra_goster(const QString& AParamJson) {
    const QString tag = QStringLiteral("[OT352-NUVRA-GOSTER]");
    GosterBasla(0, tag, AParamJson);
    GosterOrtak(0, tag, QStringLiteral("nuvra_goster"), QStringLiteral("nuvra"), AParamJson, true);
    TMatrixLogger::Info(tag + QStringLiteral(" BITTI"));
}

void Tf_nuvra_webform::nuvram_goster(const QString& AParamJson) {
    const QString tag = QStringLiteral("[OT290.11e-NUVRAM-GOSTER]");
    GosterBasla(1, tag, AParamJson);
    GosterOrtak(1, tag, QStringLiteral("nuvram_goster"), QStringLiteral("nuvram"), AParamJson, true);
    TMatrixLogger::Info(tag + QStringLiteral(" BITTI"));
}

void Tf_nuvra_webform::nuvras_goster(const QString& AParamJson) {
    const QString tag = QStringLiteral("[OT290.11e-NUVRAS-GOSTER]");
    GosterBasla(2, tag, AParamJson);
    bool ilkAcilis = false;
    if (wb_nuvras && !FNuvrasNavigated) {
        // The social tab's first opening: the parameters wait for the real page.
        ilkAcilis = true;
        try {
            FNuvrasBekleyenParam = AParamJson;
            if (FNuvrasSplashGosterildi) {
                FNuvrasNavigated = true;
                NuvrasBaslangicUrlAyarla();
            } else {
                TMatrixLogger::Info(QStringLiteral("[OT317-NUVRAS-GOSTER] splash henuz bitmedi, asil "
                                                   "Navigate splash NavComp\"te tetiklenecek, "
                                                   "param saklandi"));
            }
        } catch (const std::exception& e) {
            TMatrixLogger::Warning(tag + QStringLiteral(" Navigate hata: ") + HataMesaji(e));
        }
    } else {
        Sessiz([this] {
            SessizSsoGerekirseTetikle(QStringLiteral("nuvras-goster"));
            NuvrasSplashKontrol(QStringLiteral("nuvras-goster"), 1);
        });
    }
    GosterOrtak(2, tag, QStringLiteral("nuvras_goster"), QStringLiteral("nuvras"), AParamJson, !ilkAcilis);
    TMatrixLogger::Info(tag + QStringLiteral(" BITTI ilkAcilis=") +
                        (ilkAcilis ? QStringLiteral("True") : QStringLiteral("False")));
}

} // namespace nuvra
