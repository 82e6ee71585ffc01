#pragma once
// The main window over fake engines on virtual time, in per-user folders of its own: the ground of the
// tests of its start-up choreography and of its sign-in recovery.

#include "fixtures/GeciciKlasor.h"
#include "fixtures/GeciciLog.h"
#include "fixtures/KullaniciKlasorleri.h"
#include "fixtures/OrtamKoru.h"
#include "fixtures/QtUygulamasi.h"
#include "fixtures/SahteMotor.h"
#include "fixtures/SanalZaman.h"
#include "session/uMatrixGlobal.h"
#include "shell/FmxKontroller.h"
#include "shell/u_nuvra_webform.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace nuvra::test {

using namespace Qt::Literals::StringLiterals;

inline const QString kAnasayfa = u"https://kim.nuvrabiz.com/x/x2kimlik/web/panel/nuvra_anasayfa.html?embed=apk&_cb="_s;
inline const QString kSohbet = u"https://t.nuvrabiz.com/panel/chat.html?embed=apk&v=1.2.49&t="_s;
inline const QString kSosyal = u"https://s.nuvrabiz.com/x/xnuvras/web/panel/?embed=apk"_s;
inline constexpr quint32 kBarRengi = 0xFF141414u;
inline const QString kSplash = u"data:text/html;charset=UTF-8,splash"_s;

class SahteMotorluPencere : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("USERPROFILE", FEv.Yol().toUtf8());
        QtUygulamasi::Hazirla();
        MatrixGlobal() = TMatrixGlobal();
        FKapsam.Servis().InitializeIleHazir = true;
        FKapsam.Servis().Yanitlayici = [](const QString&) -> std::optional<QString> { return u"null"_s; };
        // Probe workers wait for the test: none reaches the network or outlives the virtual clock.
        FSaat->IscileriTut(true);
    }
    void TearDown() override { MatrixGlobal() = TMatrixGlobal(); }

    std::unique_ptr<Tf_nuvra_webform> Baslat() {
        auto f = std::make_unique<Tf_nuvra_webform>();
        f->show();
        FSaat->Ilerlet(50);
        return f;
    }
    static TSahteMotor& M(TTMSFNCWebBrowser* AWb) { return *SahteMotoru(*AWb); }
    // Page requests of a view: Navigate and SetURL arguments, in order.
    static QStringList Istekler(TTMSFNCWebBrowser* AWb) {
        QStringList s;
        for (const QString& i : M(AWb).Islemler())
            if (i.startsWith(u"Navigate "_s) || i.startsWith(u"SetURL "_s))
                s << i.section(QLatin1Char(' '), 1);
        return s;
    }
    static int Say(const QStringList& ASatirlar, const QString& AParca) {
        return static_cast<int>(std::count_if(ASatirlar.begin(), ASatirlar.end(),
                                              [&](const QString& S) { return S.contains(AParca); }));
    }
    static int ScriptSay(TTMSFNCWebBrowser* AWb, const QString& AParca) {
        return Say(M(AWb).ScriptMetinleri(), AParca);
    }

    TOrtamKoru FOrtam{"USERPROFILE"};
    TGeciciKlasor FEv;
    TKullaniciKlasorleri FKullanici;
    TGeciciLog FLog;
    SanalZamanKapsami FSaat;
    TSahteServisKapsami FKapsam;
};

} // namespace nuvra::test
