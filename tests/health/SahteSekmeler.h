#pragma once
// The three tabs of the window as the health watchdogs see them: three views over fake engines, their
// last URLs and the connectivity answers in the test's hands, on virtual time with held workers, in
// per-user folders of their own. No window.

#include "fixtures/GeciciKlasor.h"
#include "fixtures/GeciciLog.h"
#include "fixtures/KullaniciKlasorleri.h"
#include "fixtures/OrtamKoru.h"
#include "fixtures/QtUygulamasi.h"
#include "fixtures/SahteMotor.h"
#include "fixtures/SahteMotorSorgulari.h"
#include "fixtures/SanalZaman.h"
#include "health/OfflineEkranlari.h"
#include "health/UrlYoklama.h"
#include "session/uMatrixGlobal.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace nuvra::test {

using namespace Qt::Literals::StringLiterals;

// What the window answers the screens: views home, messaging, social.
class TSahteSekmeler final : public IOfflinePenceresi {
public:
    TSahteSekmeler() {
        const char* const adlar[] = {"wb_nuvra", "wb_nuvram", "wb_nuvras"};
        for (int i = 0; i < 3; ++i) {
            Gorunumler[i] = std::make_unique<TTMSFNCWebBrowser>();
            Gorunumler[i]->setObjectName(QString::fromLatin1(adlar[i]));
            SahteMotoru(*Gorunumler[i])->Hazir(); // scripts reach the engine at once
        }
    }
    TTMSFNCWebBrowser* SekmeGorunumu(int ATab) const override { return Gorunumler.at(ATab).get(); }
    QString SekmeSonUrl(int ATab) const override { return SonUrl.at(ATab); }
    bool BaglantiVarMi() override { return Cevrimici; }
    bool BaglantiVarMiOnbellekten() override { return OnbellekCevrimici; }
    std::shared_ptr<TNetDurumu> NetDurumu() override { return Net; }
    void EvBaslangicinaDon() override { ++BaslangicaDonus; }
    // As the window does: back to the screens' own operations.
    void OfflineEkranGoster(TTMSFNCWebBrowser* AWb, const QString& AUrl, bool AGuvenlik) override {
        if (Ekranlar)
            Ekranlar->OfflineEkranGoster(AWb, AUrl, AGuvenlik);
    }
    void OfflineWatchdogBaslat(TTMSFNCWebBrowser* AWb, const QString& AUrl) override {
        if (Ekranlar)
            Ekranlar->OfflineWatchdogBaslat(AWb, AUrl);
    }
    void SunucuUlasimKontrolAsync(TTMSFNCWebBrowser* AWb, const QString& AUrl) override {
        if (Ekranlar)
            Ekranlar->SunucuUlasimKontrolAsync(AWb, AUrl);
    }

    TTMSFNCWebBrowser* Ev() const { return SekmeGorunumu(0); }
    TTMSFNCWebBrowser* Sohbet() const { return SekmeGorunumu(1); }
    TTMSFNCWebBrowser* Sosyal() const { return SekmeGorunumu(2); }

    std::array<std::unique_ptr<TTMSFNCWebBrowser>, 3> Gorunumler;
    std::array<QString, 3> SonUrl;
    bool Cevrimici = true;
    bool OnbellekCevrimici = true;
    std::shared_ptr<TNetDurumu> Net = std::make_shared<TNetDurumu>();
    int BaslangicaDonus = 0;
    TOfflineEkranlari* Ekranlar = nullptr; // the screens under test, when there are any
};

class SahteSekmeTesti : public ::testing::Test, protected TSahteMotorSorgulari {
protected:
    void SetUp() override {
        qputenv("USERPROFILE", FEv.Yol().toUtf8());
        QtUygulamasi::Hazirla();
        MatrixGlobal() = TMatrixGlobal();
        FKapsam.Servis().InitializeIleHazir = true;
        FKapsam.Servis().Yanitlayici = [](const QString&) -> std::optional<QString> { return u"null"_s; };
        FSaat->IscileriTut(true);
        FSekmeler = std::make_unique<TSahteSekmeler>();
    }
    void TearDown() override {
        FSaat->IscileriBirak();
        UrlYoklayiciAyarla(nullptr);
        MatrixGlobal() = TMatrixGlobal();
    }

    int LogSay(const QString& AParca) const { return Say(FLog.Satirlar(), AParca); }
    // Runs the held workers and what they queued.
    void Isciler() {
        FSaat->IscileriCalistir();
        FSaat->KuyruguCalistir();
    }

    TOrtamKoru FOrtam{"USERPROFILE"};
    TGeciciKlasor FEv;
    TKullaniciKlasorleri FKullanici;
    TGeciciLog FLog;
    SanalZamanKapsami FSaat;
    TSahteServisKapsami FKapsam;
    std::unique_ptr<TSahteSekmeler> FSekmeler;
};

} // namespace nuvra::test
