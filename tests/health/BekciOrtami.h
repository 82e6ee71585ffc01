#pragma once
// The ground of the watchdog tests, without a window: three web views on the fake engine (ready, their
// scripts held unless a test answers them), a fake window that answers what the watchdogs ask and records
// what they make it do, virtual time with held workers, a log of its own.

#include "fixtures/GeciciLog.h"
#include "fixtures/QtUygulamasi.h"
#include "fixtures/SahteMotor.h"
#include "fixtures/SanalZaman.h"
#include "health/BosDokBekcisi.h"
#include "health/CizimBekcisi.h"
#include "health/SunucuBekcisi.h"
#include "session/uMatrixGlobal.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

namespace nuvra::test {

using namespace Qt::Literals::StringLiterals;

class TSahteBekciPenceresi final : public ISunucuBekciPenceresi,
                                   public IBosDokPenceresi,
                                   public ICizimBekciPenceresi {
public:
    TTMSFNCWebBrowser* Gorunum(int AIdx) const override {
        return AIdx >= 0 && AIdx < 3 ? Gorunumler[AIdx] : nullptr;
    }
    int AktifSekme() const override { return Sekme; }
    bool BildirimSun(const platform::TYerelBildirim& ABildirim) override {
        if (BildirimiReddet)
            throw std::runtime_error("merkez reddetti");
        Bildirimler.push_back(ABildirim);
        return true;
    }
    void YavasTikSonrasi() override { Cagrilar << u"YavasTikSonrasi"_s; }
    bool MesajSayfasiAcik() const override { return MesajAcik; }
    void MesajGorunumunuYenile() override { Cagrilar << u"MesajYenile"_s; }
    void MesajOfflineEkrani() override { Cagrilar << u"MesajOffline"_s; }
    bool OnPlanda() const override { return Onde; }
    void GorunurlukUygula(const QString& ANeden) override { Cagrilar << u"Gorunurluk "_s + ANeden; }
    void YerlesimiTazele(const QString& AKaynak) override { Cagrilar << u"Yerlesim "_s + AKaynak; }
    bool NativeGorunmez() override { return NativeGizli; }
    void ParentZinciriniZorla(const QString& ANeden) override {
        Cagrilar << u"Zorla "_s + ANeden;
        NativeGizli = false;
    }
    void SplashKontrol(const QString& ANeden, int AEsik) override {
        Cagrilar << u"Splash %1 %2"_s.arg(ANeden).arg(AEsik);
    }
    void SplashStrikeSifirla() override { Cagrilar << u"SplashSifirla"_s; }

    std::array<TTMSFNCWebBrowser*, 3> Gorunumler{};
    int Sekme = 0;
    bool Onde = true;
    bool NativeGizli = false;
    bool BildirimiReddet = false;
    bool MesajAcik = true;
    std::vector<platform::TYerelBildirim> Bildirimler;
    QStringList Cagrilar; // what the watchdogs asked the window to do, in order
};

class BekciOrtami : public ::testing::Test {
protected:
    void SetUp() override {
        MatrixGlobal() = TMatrixGlobal();
        // Workers are held until a test runs them: no real thread may outlive the virtual clock.
        FSaat->IscileriTut(true);
        for (int i = 0; i < 3; ++i) {
            FGorunumler[i] = std::make_unique<TTMSFNCWebBrowser>();
            M(i).Hazir();
            FPencere.Gorunumler[i] = FGorunumler[i].get();
        }
    }
    void TearDown() override { MatrixGlobal() = TMatrixGlobal(); }

    TSahteMotor& M(int AIdx) const { return *SahteMotoru(*FGorunumler[AIdx]); }
    int ReloadSay(int AIdx) const { return static_cast<int>(M(AIdx).Islemler().count(u"Reload"_s)); }
    static int Say(const QStringList& ASatirlar, const QString& AParca) {
        return static_cast<int>(std::count_if(ASatirlar.begin(), ASatirlar.end(),
                                              [&](const QString& S) { return S.contains(AParca); }));
    }
    int ScriptSay(int AIdx, const QString& AParca) const { return Say(M(AIdx).ScriptMetinleri(), AParca); }
    QStringList Satirlar() const { return FLog.Satirlar(); }
    int LogSay(const QString& AParca) const { return Say(Satirlar(), AParca); }

    QApplication& FUygulama = QtUygulamasi::Hazirla(); // before the first widget
    TGeciciLog FLog;
    SanalZamanKapsami FSaat;
    TSahteServisKapsami FKapsam;
    std::array<std::unique_ptr<TTMSFNCWebBrowser>, 3> FGorunumler;
    TSahteBekciPenceresi FPencere;
};

} // namespace nuvra::test
