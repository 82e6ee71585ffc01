// The MSHTML adapter without a host. It is not in the engine contract suite yet: engines/MotorSozlesmesi.h
// tells how it joins once it hosts a page.

#include "engines/u_nuvra_web_mshtml.h"
#include "engines/WebBrowser.h"
#include "fixtures/GeciciLog.h"
#include "fixtures/QtUygulamasi.h"

#include <gtest/gtest.h>

using namespace nuvra;

namespace {

// Registers the MSHTML service for one test and puts the previous service back.
class MshtmlMotor : public ::testing::Test {
protected:
    MshtmlMotor() {
        nuvra::test::QtUygulamasi::Hazirla();
        FKayit->RemovePlatformService();
        FKayit->AddPlatformService(FServis);
    }
    ~MshtmlMotor() override {
        FKayit->RemovePlatformService();
        if (FOnceki)
            FKayit->AddPlatformService(FOnceki);
    }

    TTMSFNCWebBrowserPlatformServices* FKayit = TTMSFNCWebBrowserPlatformServices::Current();
    std::shared_ptr<ITMSFNCWebBrowserService> FOnceki = FKayit->GetPlatformService();
    std::shared_ptr<TNuvraMshtmlServis> FServis = std::make_shared<TNuvraMshtmlServis>();
};

TEST_F(MshtmlMotor, WithoutAHostTheViewStaysEmptyAndSaysSoOnce) {
    nuvra::test::TGeciciLog log;
    TTMSFNCWebBrowser wb;
    auto* motor = dynamic_cast<TNuvraMshtmlWebBrowser*>(wb.Motor());
    ASSERT_NE(motor, nullptr);
    EXPECT_EQ(FServis->BrowserSayisi(), 1);
    bool hazir = false;
    wb.OnInitialized = [&](TTMSFNCWebBrowser&) { hazir = true; };

    wb.Initialize();
    wb.Initialize();
    EXPECT_FALSE(hazir);
    EXPECT_FALSE(wb.IsInitialized());
    EXPECT_EQ(
        log.Govde(),
        QStringList({"WARN - [MSHTML] tarayici barindiricisi olusturulamadi - web gorunumu bos kalir"}));

    // Navigation keeps the URL; the control drops scripts while the engine never became ready.
    wb.Navigate("https://127.0.0.1/a");
    EXPECT_EQ(wb.GetURL(), "https://127.0.0.1/a");
    bool cagrildi = false;
    wb.ExecuteJavaScript("1", [&](const QString&) { cagrildi = true; });
    EXPECT_FALSE(cagrildi);
}

TEST_F(MshtmlMotor, EveryScriptCompletesAtOnceWithAnEmptyResultThenChains) {
    TTMSFNCWebBrowser wb;
    ITMSFNCCustomWebBrowser& motor = *wb.Motor();
    QStringList olaylar;
    for (const char* s : {"a", "b"})
        motor.ExecuteJavaScript(
            s, [&, s](const QString& ASonuc) { olaylar << QString("tamam %1 '%2'").arg(s, ASonuc); },
            [&, s] { olaylar << QString("zincir %1").arg(s); });
    motor.ExecuteJavaScript("c", {}, [&] { olaylar << "zincir c"; });
    EXPECT_EQ(olaylar, QStringList({"tamam a ''", "zincir a", "tamam b ''", "zincir b", "zincir c"}));

    // The same through the control once it counts as initialized: the queue keeps moving.
    wb.DoInitialized();
    QStringList sonuclar;
    for (int i = 0; i < 3; ++i)
        wb.ExecuteJavaScript(QString::number(i), [&, i](const QString& ASonuc) {
            sonuclar << QString::number(i) + "=" + ASonuc;
        });
    EXPECT_EQ(sonuclar, QStringList({"0=", "1=", "2="}));
}

TEST_F(MshtmlMotor, SettingsAreKeptAndReportedBack) {
    TTMSFNCWebBrowser wb;
    ITMSFNCCustomWebBrowser& motor = *wb.Motor();
    EXPECT_TRUE(motor.GetEnableContextMenu());
    EXPECT_TRUE(motor.GetEnableAcceleratorKeys());
    EXPECT_TRUE(motor.CanGoBack());
    EXPECT_TRUE(motor.CanGoForward());
    EXPECT_TRUE(motor.IsFMXBrowser());
    EXPECT_EQ(motor.LogOneki(), "[MSHTML] ");

    wb.SetEnableContextMenu(false);
    wb.SetUserAgent("Nuvra/1.2.49");
    wb.SetCacheFolderName("sohbet");
    wb.SetCacheFolder("/tmp/onbellek");
    wb.SetAutoClearCache(true);
    motor.SetEnableShowDebugConsole(true);
    motor.SetEnableAcceleratorKeys(false);
    motor.SetExternalBrowser(true);
    wb.SetURL("https://127.0.0.1/kayitli");
    EXPECT_FALSE(wb.GetEnableContextMenu());
    EXPECT_EQ(wb.GetUserAgent(), "Nuvra/1.2.49");
    EXPECT_EQ(motor.GetCacheFolderName(), "sohbet");
    EXPECT_EQ(motor.GetCacheFolder(), "/tmp/onbellek");
    EXPECT_TRUE(motor.GetAutoClearCache());
    EXPECT_TRUE(motor.GetEnableShowDebugConsole());
    EXPECT_FALSE(motor.GetEnableAcceleratorKeys());
    EXPECT_TRUE(motor.GetExternalBrowser());
    EXPECT_EQ(wb.GetURL(), "https://127.0.0.1/kayitli");
}

} // namespace
