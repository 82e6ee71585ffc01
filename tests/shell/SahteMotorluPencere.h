#pragma once
// The main window over fake engines on virtual time, on the ground every window test shares
// (fixtures/PencereTesti.h): the base of the window tests that need no real page.

#include "fixtures/PencereTesti.h"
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

inline const QString kAnasayfa =
    u"https://kim.nuvrabiz.com/x/x2kimlik/web/panel/nuvra_anasayfa.html?embed=apk&_cb="_s;
inline const QString kSohbet = u"https://t.nuvrabiz.com/panel/chat.html?embed=apk&v=1.2.49&t="_s;
inline const QString kSosyal = u"https://s.nuvrabiz.com/x/xnuvras/web/panel/?embed=apk"_s;
inline constexpr quint32 kBarRengi = 0xFF141414u;
inline const QString kSplash = u"data:text/html;charset=UTF-8,splash"_s;

class SahteMotorluPencere : public TPencereTesti, protected TSahteMotorSorgulari {
protected:
    void SetUp() override {
        TPencereTesti::SetUp();
        FKapsam.Servis().InitializeIleHazir = true;
        FKapsam.Servis().Yanitlayici = [](const QString&) -> std::optional<QString> { return u"null"_s; };
        // The window's workers are held until a test runs them (no real thread may outlive the virtual
        // clock); when run, their probes find the network up, never a real host.
        FSaat->IscileriTut(true);
        UrlYoklayiciAyarla(&HerSeyCanli());
    }
    void TearDown() override {
        UrlYoklayiciAyarla(nullptr);
        TPencereTesti::TearDown();
    }
    // Every URL answers. Never destroyed, so that a worker still probing after the test is safe.
    static IUrlYoklayici& HerSeyCanli() {
        struct THerSeyCanli final : IUrlYoklayici {
            bool UrlCanliMi(const QString&, int) override { return true; }
        };
        static auto* y = new THerSeyCanli();
        return *y;
    }

    // The window (or a test's class derived from it) shown, its first 50 ms of start-up run.
    template <class TPencere = Tf_nuvra_webform> std::unique_ptr<TPencere> Baslat() {
        auto f = PencereAc<TPencere>();
        FSaat->Ilerlet(50);
        return f;
    }

    SanalZamanKapsami FSaat;
    TSahteServisKapsami FKapsam;
};

} // namespace nuvra::test
