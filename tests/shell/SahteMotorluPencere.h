#pragma once
// The main window over fake engines on virtual time, in per-user folders of its own: the ground of the
// tests of its start-up choreography and of its sign-in recovery.

#include "fixtures/GeciciKlasor.h"
#include "fixtures/GeciciLog.h"
#include "fixtures/KullaniciKlasorleri.h"
#include "fixtures/OrtamKoru.h"
#include "fixtures/QtUygulamasi.h"
#include "fixtures/SahteMotor.h"
#include "fixtures/SahteMotorSorgulari.h"
#include "fixtures/SanalZaman.h"
#include "health/UrlYoklama.h"
#include "session/uMatrixGlobal.h"
#include "shell/FmxKontroller.h"
#include "shell/u_nuvra_webform.h"

#include <gtest/gtest.h>

namespace nuvra::test {

using namespace Qt::Literals::StringLiterals;

inline const QString kAnasayfa = u"https://kim.nuvrabiz.com/x/x2kimlik/web/panel/nuvra_anasayfa.html?embed=apk&_cb="_s;
inline const QString kSohbet = u"https://t.nuvrabiz.com/panel/chat.html?embed=apk&v=1.2.49&t="_s;
inline const QString kSosyal = u"https://s.nuvrabiz.com/x/xnuvras/web/panel/?embed=apk"_s;
inline constexpr quint32 kBarRengi = 0xFF141414u;
inline const QString kSplash = u"data:text/html;charset=UTF-8,splash"_s;

class SahteMotorluPencere : public ::testing::Test, protected TSahteMotorSorgulari {
protected:
    void SetUp() override {
        qputenv("USERPROFILE", FEv.Yol().toUtf8());
        QtUygulamasi::Hazirla();
        MatrixGlobal() = TMatrixGlobal();
        FKapsam.Servis().InitializeIleHazir = true;
        FKapsam.Servis().Yanitlayici = [](const QString&) -> std::optional<QString> { return u"null"_s; };
        // The window's workers are held until a test runs them (no real thread may outlive the virtual
        // clock); when run, their probes find the network up, never a real host.
        FSaat->IscileriTut(true);
        UrlYoklayiciAyarla(&HerSeyCanli());
    }
    void TearDown() override {
        UrlYoklayiciAyarla(nullptr);
        MatrixGlobal() = TMatrixGlobal();
    }
    // Every URL answers. Never destroyed, so that a worker still probing after the test is safe.
    static IUrlYoklayici& HerSeyCanli() {
        struct THerSeyCanli final : IUrlYoklayici {
            bool UrlCanliMi(const QString&, int) override { return true; }
        };
        static auto* y = new THerSeyCanli();
        return *y;
    }

    std::unique_ptr<Tf_nuvra_webform> Baslat() {
        auto f = std::make_unique<Tf_nuvra_webform>();
        f->show();
        FSaat->Ilerlet(50);
        return f;
    }

    TOrtamKoru FOrtam{"USERPROFILE"};
    TGeciciKlasor FEv;
    TKullaniciKlasorleri FKullanici;
    TGeciciLog FLog;
    SanalZamanKapsami FSaat;
    TSahteServisKapsami FKapsam;
};

} // namespace nuvra::test
