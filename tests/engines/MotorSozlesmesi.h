#pragma once
// The engine contract suite: what every engine behind the web browser control must do, run against a real
// page of each engine, offscreen (MotorSozlesmesiTest.cpp). An engine joins with a recipe (IMotorTarifi)
// and one line in its own test file:
//
//     INSTANTIATE_TEST_SUITE_P(Varsayilan, MotorSozlesmesi, ::testing::Values(&kVarsayilanTarifi));
//
// Each engine's file holds its recipe: VarsayilanMotorTest.cpp, CefMotorTest.cpp and MshtmlMotorTest.cpp
// (the MSHTML engine over its legacy host, as the engine switch gives it when neither other engine can run).

#include "engines/WebBrowser.h"
#include "fixtures/MotorTesti.h"

#include <QObject>
#include <QString>

#include <gtest/gtest.h>

#include <ostream>

class QWidget;
class QWebEnginePage;
class QWebEngineView;

namespace nuvra::test {

// What the contract needs to know of one engine beyond the control: how to register it, where its view
// and page are, what it keeps waiting, and the few points where the engines differ in what they report.
class IMotorTarifi {
public:
    virtual ~IMotorTarifi() = default;

    // The engine's part of the test names.
    virtual const char* Ad() const = 0;
    // Readies the engine for the test process (its profile, its start's outcome); runs before the test's
    // log is in place, as making a profile writes lines of its own.
    virtual void SurecHazirla() const {}
    // Registers the engine's service; runs in the fixture's SetUp, before any control exists.
    virtual void Kaydet() const = 0;
    // True once everything the engine made for its controls has gone after the window closed.
    virtual bool HepsiKapandi() const { return true; }
    // Undoes what Kaydet set beyond the service, after the previous service is back.
    virtual void Birak() const {}

    // The child widget of the control that the page fills, and the web view and page inside it.
    virtual QWidget* Kap(TTMSFNCWebBrowser& AWb) const = 0;
    virtual QWebEngineView* Gorunum(TTMSFNCWebBrowser& AWb) const = 0;
    virtual QWebEnginePage* Sayfa(TTMSFNCWebBrowser& AWb) const = 0;
    // Scripts kept until the document has loaded, and scripts out in the page whose result has not come.
    virtual int BekleyenBetikSayisi(TTMSFNCWebBrowser& AWb) const = 0;
    virtual int GidenBetikSayisi(TTMSFNCWebBrowser& AWb) const = 0;
    virtual bool BelgeYukleniyor(TTMSFNCWebBrowser& AWb) const = 0;

    // The engine's log prefix.
    virtual QString LogOneki() const = 0;
    // WebMessageAsJSON of a posted string: its JSON literal, or the string itself.
    virtual QString MetinMesaji(const QString& AMetin) const = 0;
    // Whether a failed load raises OnError after its NavigateComplete.
    virtual bool YuklemeHatasiOnErrorVerir() const = 0;
    // The log line of a killed render process (SIGKILL).
    virtual QString OldurulenRenderSatiri() const = 0;
    // Whether a script still in the control's queue when the render process dies waits for the next
    // document (true) or is completed empty with the dead one (false).
    virtual bool KuyruktakiBetikSonrakiBelgeyeKalir() const = 0;
    // The log line of a navigation the shell cancelled, up to its URL.
    virtual QString IptalSatiri() const = 0;
    // Whether a page can post messages only while a bridge object is added (its chrome.webview.postMessage
    // is window.external's, which exists only with one).
    virtual bool MesajKopruIster() const { return false; }
};

// The engine's name in a failure message.
inline void PrintTo(const IMotorTarifi* ATarif, std::ostream* AAkis) {
    *AAkis << ATarif->Ad();
}

// Readies the engine before the members of the test fixture exist.
struct TMotorHazirligi {
    explicit TMotorHazirligi(const IMotorTarifi& ATarif) { ATarif.SurecHazirla(); }
};

class MotorSozlesmesi : public ::testing::WithParamInterface<const IMotorTarifi*>,
                        private TMotorHazirligi,
                        public TMotorTesti {
protected:
    MotorSozlesmesi() : TMotorHazirligi(*GetParam()) {}

    void SetUp() override {
        TMotorTesti::SetUp();
        Tarif().Kaydet();
    }
    void TearDown() override {
        FPencere.reset();
        EXPECT_TRUE(Bekle([this] { return Tarif().HepsiKapandi(); }));
        FSaat.reset();
        TMotorTesti::TearDown();
        Tarif().Birak();
    }

    const IMotorTarifi& Tarif() const { return *GetParam(); }
    QString Onek(const QString& ASatir) const { return Tarif().LogOneki() + ASatir; }
    int SatirSayisi(const QString& AParca) const {
        return static_cast<int>(FLog.Satirlar().filter(AParca).size());
    }
    // Gives the page its road for posting where the engine needs a bridge object for it.
    void MesajYolunuAc() {
        if (Tarif().MesajKopruIster())
            FWb->AddBridge(QStringLiteral("qzMesaj"), &FMesajKoprusu);
    }

private:
    QObject FMesajKoprusu;
};

} // namespace nuvra::test
