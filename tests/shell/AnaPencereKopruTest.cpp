// The main window's wiring of the bridge over fake engines: every view's navigations and messages reach
// the dispatcher, its replies reach the views, the window's handlers answer the commands. The dispatcher's
// own rules are tested against a fake window (tests/bridge/KopruDagiticiTest.cpp). Time is virtual.

#include "app/EkosistemHostlari.h"
#include "app/YerlesikAyarlar.h"
#include "base/Utf8.h"
#include "bridge/FormKodlama.h"
#include "bridge/KopruCevaplari.h"
#include "bridge/KopruNesnesi.h"
#include "bridge/KopruZarfi.h"
#include "fixtures/QtYazdir.h"
#include "fixtures/TestAyarlari.h"
#include "platform/DosyaSecici.h"
#include "platform/KabukAc.h"
#include "session/uMatrixGlobal.h"
#include "shell/SahteMotorluPencere.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace nuvra::test {
namespace {

// Both pages sit under nuvra.localhost, the domain of the server that SetUp configures. That is
// why the tests can send commands from them without naming a source frame.
const QString kSohbet = u"https://t.nuvra.localhost/panel/chat.html"_s;
const QString kSosyal = u"https://s.nuvra.localhost/x/xnuvras/web/panel/"_s;

class AnaPencereKopru : public SahteMotorluPencere {
    // Optional because it is built from FEv.Yol() only after the base SetUp has run; TearDown
    // resets it before the base TearDown.
    std::optional<TTestAyarlari> FAyarlar;

protected:
    void SetUp() override {
        SahteMotorluPencere::SetUp();
        // The ecosystem of these tests is the local one's domain.
        FAyarlar.emplace(FEv.Yol(), TTestAyarlari::EvSunucusu(u"m.nuvra.localhost"_s));
        // Nothing leaves the test for the desktop.
        FOncekiAcici = platform::UrlAciciAyarla([this](const QUrl& AUrl) {
            // Keeps the address for the test to compare; returning true tells the caller that the
            // link was opened.
            FAcilanlar << AUrl.toString();
            return true;
        });
        FOncekiSecici = platform::DosyaSeciciAyarla([this](const QString&, const QString&) {
            ++FDiyalogSayisi;
            return QString(); // the user cancels
        });
    }
    void TearDown() override {
        // The window goes first, so its destruction still runs with the test settings and the fake
        // opener and chooser in place. Both fakes capture this fixture, so the previous ones must
        // be back before the fixture itself dies.
        F.reset();
        FAyarlar.reset();
        platform::UrlAciciAyarla(FOncekiAcici);
        platform::DosyaSeciciAyarla(FOncekiSecici);
        SahteMotorluPencere::TearDown();
    }

    // A started window whose first content has loaded, the messaging and social views on pages of the
    // ecosystem (the home view still shows its local page).
    Tf_nuvra_webform& Pencere() {
        F = Baslat<Tf_nuvra_webform>();
        // A finished load in the messaging view is what opens the reply channel; without it the
        // tests below would see no replies. The two navigations after it set the pages that the
        // views report as their own.
        M(F->wb_nuvram).GezinmeTamam(u"data:text/html,splash"_s);
        F->wb_nuvram->Navigate(kSohbet);
        F->wb_nuvras->Navigate(kSosyal);
        return *F;
    }
    // Raises OnBeforeNavigate as the engine would; returns Cancel.
    static bool Gezin(TTMSFNCWebBrowser* AWb, const QString& AUrl, const QString& AKaynak = {}) {
        // True means the window has stopped the navigation and the engine must not load the
        // address. Bridge commands and foreign links both end this way.
        TTMSFNCCustomWebBrowserBeforeNavigateParams p;
        p.URL = AUrl;
        p.KaynakCerceve = AKaynak;
        AWb->DoBeforeNavigate(p);
        return p.Cancel;
    }
    static bool Komut(TTMSFNCWebBrowser* AWb, const QString& AZarf, const QString& AKaynak = {}) {
        // A command is a navigation to the bridge scheme with the whole envelope form-encoded
        // behind it, so it takes the same path as an ordinary link through Gezin.
        return Gezin(AWb, u"qzbridge://"_s + FormKodla(AZarf), AKaynak);
    }
    static void Mesaj(TTMSFNCWebBrowser* AWb, const QString& AJson, const QString& AKaynak = {}) {
        TTMSFNCWebBrowserWebMessageReceivedParams p;
        // The source is whatever page the view shows now, while AKaynak names the sending frame
        // separately; the two may differ.
        p.Source = AWb->GetURL();
        p.WebMessageAsJSON = AJson;
        p.KaynakCerceve = AKaynak;
        AWb->DoWebMessageReceived(p);
    }
    static QString Zarf(const QString& ACmd, const QString& AParams, const QString& ACb) {
        nlohmann::ordered_json j;
        j["cmd"] = Utf8(ACmd);
        // A null text leaves the key out, whereas an empty but non-null one is sent as "". The
        // parameters go in as a string holding JSON text, not as a nested object, which lets a
        // test send text that is not JSON at all.
        if (!AParams.isNull())
            j["params"] = Utf8(AParams);
        if (!ACb.isEmpty())
            j["_cb"] = Utf8(ACb);
        return Utf8Metin(j.dump());
    }
    // The replies each view has received so far, in order.
    static QStringList Cevaplar(TTMSFNCWebBrowser* AWb) {
        return M(AWb).ScriptMetinleri().filter(u"window.qzCevap("_s);
    }
    // The order is messaging, social, home, so index 1 is the social view in the tests that pick
    // one entry.
    std::array<QStringList, 3> HepsininCevaplari() const {
        return {Cevaplar(F->wb_nuvram), Cevaplar(F->wb_nuvras), Cevaplar(F->wb_nuvra)};
    }
    // Counts lines, not occurrences: a line that holds the text twice still adds one.
    int Say(const QString& AParca) const {
        int n = 0;
        for (const QString& s : FLog.Satirlar())
            n += s.contains(AParca) ? 1 : 0;
        return n;
    }

    platform::TUrlAcici FOncekiAcici;
    platform::TDosyaSecici FOncekiSecici;
    int FDiyalogSayisi = 0;
    QStringList FAcilanlar;
    std::unique_ptr<Tf_nuvra_webform> F;
};

TEST_F(AnaPencereKopru, KeyboardStateReachesTheWindowHandlers) {
    Tf_nuvra_webform& f = Pencere();
    Komut(f.wb_nuvram,
          Zarf(u"klavye_durum_degisti"_s, uR"({"acik":true,"klavye":300,"dpr":1.5})"_s, u"k1"_s));
    EXPECT_EQ(Say(u"[OT316_KALICI-URLscheme] acik=True kbCss=300 ih=0 dpr=1.5"_s), 1);
    EXPECT_EQ(Say(u"[OT316_KALICI-KLAVYE-AC] FMX Bounds.Height(ham): 450"_s), 1);
    EXPECT_EQ(Cevaplar(f.wb_nuvram).last(),
              BelgeyeKopruCevapBetigi(u"https://t.nuvra.localhost"_s, u"k1"_s, KopruCevap::Tamam));

    Komut(f.wb_nuvram, Zarf(u"klavye_durum_degisti"_s, uR"({"acik":"0"})"_s, {}));
    EXPECT_EQ(Say(u"[OT316_KALICI-KLAVYE-KAP] Klavye gizlendi"_s), 1);

    // Parameters that are no JSON object: nothing at all, not even a reply.
    const int cevaplar = Cevaplar(f.wb_nuvram).size();
    Komut(f.wb_nuvram, Zarf(u"klavye_durum_degisti"_s, u"acik"_s, u"k2"_s));
    EXPECT_EQ(Cevaplar(f.wb_nuvram).size(), cevaplar);
    EXPECT_EQ(Say(u"[OT316_KALICI-URLscheme] acik="_s), 2);
}

TEST_F(AnaPencereKopru, BridgeObjectCallsPassTheCommandSourceRule) {
    Tf_nuvra_webform& f = Pencere();
    const auto cagri = [](TTMSFNCWebBrowser* AWb, const QString& AUye, const QString& AKaynak) {
        TKopruNesnesiCagrisiParams p;
        p.Nesne = u"qzNative"_s;
        p.Uye = AUye;
        p.KaynakCerceve = AKaynak;
        // The returned value says whether the call was let through, so each case below is a check
        // of the source frame alone.
        return AWb->DoKopruNesnesiCagrisi(p);
    };
    for (TTMSFNCWebBrowser* wb : {f.wb_nuvra, f.wb_nuvram, f.wb_nuvras}) {
        SCOPED_TRACE(Utf8(wb->objectName()));
        // The refusal line names only scheme and host. The query, which carries a token here, must
        // not reach the log.
        EXPECT_FALSE(cagri(wb, u"pellanTokenOku"_s, u"https://dis.localhost/sayfa?token=gizli"_s));
        EXPECT_EQ(
            Say(u"[OT137s-KOPRU-KAYNAK] qzNative.pellanTokenOku cagrisi reddedildi (ekosistem disi kaynak): "
                u"https://dis.localhost gorunum="_s +
                wb->objectName()),
            1);
        EXPECT_TRUE(cagri(wb, u"pellanTokenOku"_s,
                          u"https://kim.nuvra.localhost/x/x2kimlik/web/panel/nuvra_anasayfa.html"_s));
        // After LoadHTML the view's own page is a data address, which has no host to compare. A
        // frame is accepted when its data address decodes to the loaded text, <p>kendi</p>, and
        // refused when it holds other content.
        wb->LoadHTML(u"<p>kendi</p>"_s);
        EXPECT_TRUE(cagri(wb, u"versiyon"_s, u"data:text/html;charset=UTF-8,%3Cp%3Ekendi%3C%2Fp%3E"_s));
        EXPECT_FALSE(cagri(wb, u"versiyon"_s, u"data:text/html;charset=UTF-8,%3Cp%3Ebaska%3C%2Fp%3E"_s));
    }
    // Two refusals in each of three views, the foreign host and the foreign data page, make 6.
    EXPECT_EQ(Say(u"reddedildi"_s), 6);
    EXPECT_EQ(Say(u"gizli"_s), 0);
}

// A command from any view, by bridge URL or posted message, reaches the dispatcher: its reply, secret or
// not, is heard in the sending view only; a foreign link leaves for the user's browser.
TEST_F(AnaPencereKopru, EveryViewsCommandsReachTheDispatcherAndItsRepliesTheViews) {
    Tf_nuvra_webform& f = Pencere();
    f.wb_nuvra->Navigate(u"https://kim.nuvra.localhost/x/x2kimlik/web/panel/nuvra_anasayfa.html"_s);
    const TTMSFNCWebBrowser* const sira[] = {f.wb_nuvram, f.wb_nuvras, f.wb_nuvra}; // HepsininCevaplari
    for (TTMSFNCWebBrowser* wb : {f.wb_nuvra, f.wb_nuvram, f.wb_nuvras}) {
        SCOPED_TRACE(Utf8(wb->objectName()));
        const auto once = HepsininCevaplari();
        const QString cb = u"c-"_s + wb->objectName();
        if (wb == f.wb_nuvra)
            Mesaj(wb, Zarf(u"voip_yerel_cagri"_s, {}, cb), u"https://kim.nuvra.localhost"_s);
        else
            EXPECT_TRUE(Komut(wb, Zarf(u"voip_yerel_cagri"_s, {}, cb)));
        const auto sonra = HepsininCevaplari();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(sonra[i].mid(once[i].size()),
                      sira[i] == wb ? QStringList{BelgeyeKopruCevapBetigi(WebAdresiOku(wb->GetURL()).Koken(),
                                                                          cb, KopruCevap::Olmadi)}
                                    : QStringList{});
    }

    MatrixGlobal().PellanAccessToken = u"gizli-erisim"_s;
    const auto once = HepsininCevaplari();
    Komut(f.wb_nuvras, Zarf(u"pellan_token_oku"_s, {}, u"p1"_s));
    const auto sonra = HepsininCevaplari();
    EXPECT_EQ(sonra[0], once[0]);
    EXPECT_EQ(sonra[2], once[2]);
    ASSERT_EQ(sonra[1].size(), once[1].size() + 1);
    EXPECT_TRUE(sonra[1].last().contains(u"gizli-erisim"_s));

    EXPECT_TRUE(Gezin(f.wb_nuvram, u"https://dis.localhost/x"_s));
    EXPECT_EQ(FAcilanlar, QStringList{u"https://dis.localhost/x"_s});
    EXPECT_EQ(Say(u"gizli-erisim"_s), 0);
}

} // namespace
} // namespace nuvra::test
