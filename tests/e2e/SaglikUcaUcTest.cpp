// The health paths end to end on the real engine against the local ecosystem, signed in, on the real clock
// of the watchdogs:
//   - the messaging servers go away under the open chat page: the page reloads itself after its failed
//     contacts, the load fails, and the view shows the offline page naming the server (the internet probes
//     still answer); when the servers are back, the recovery poll brings the chat page back by itself;
//   - the messaging view's render process is killed: the recovery page, then the chat page by itself;
//   - a page whose certificate comes from an unknown CA shows the security variant.
//
// The web engine must start after the isolated home (with its NSS trust) is in place, so this test needs a
// process of its own, as CTest gives every test. With NUVRA_UCAUC_MOTORU=cef the same run goes with every
// web view on the Chromium engine (fixtures/UcaUcOrtami.h).

#include "base/UrlLogFormu.h"
#include "engines/CefCekirdek.h"
#include "engines/MotorSecimi.h"
#include "engines/u_nuvra_web_cef.h"
#include "engines/u_nuvra_web_mshtml.h"
#include "engines/u_nuvrax_web_motor.h"
#include "engines/VarsayilanMotor.h"
#include "fixtures/PencereTesti.h"
#include "fixtures/QtUygulamasi.h"
#include "fixtures/UcaUcOrtami.h"
#include "session/uMatrixGlobal.h"
#include "shell/u_nuvra_webform.h"

#include <QWebEnginePage>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace nuvra::test {
namespace {

const QString kBaslik = u"document.querySelector('.bas') ? document.querySelector('.bas').textContent : ''"_s;
// The chat page, loaded and signed in at its home server.
const QString kSohbetDurumu =
    u"location.pathname + ' ' + ((document.body && document.body.dataset.durum) || '')"_s;
const QString kSohbetHazir = u"\"/panel/chat.html girisli\""_s;

// The pid of the render process behind a view, on either engine; 0 when there is none.
qint64 RenderPid(TTMSFNCWebBrowser* AWb) {
    if (auto* v = dynamic_cast<TNuvraVarsayilanWebBrowser*>(AWb->Motor()))
        return v->Sayfa() ? v->Sayfa()->renderProcessPid() : 0;
    if (auto* c = dynamic_cast<TNuvraCefWebBrowser*>(AWb->Motor()))
        return c->Cekirdek() && c->Cekirdek()->Sayfa() ? c->Cekirdek()->Sayfa()->renderProcessPid() : 0;
    if (auto* m = dynamic_cast<TNuvraMshtmlWebBrowser*>(AWb->Motor())) {
        auto* k = dynamic_cast<TEskiTarayiciKonagi*>(m->Konak());
        return k && k->Sayfa() ? k->Sayfa()->renderProcessPid() : 0;
    }
    return 0;
}

TEST(SaglikUcaUc, ServerLossRenderCrashAndUnknownCaShowTheirScreensAndTheChatComesBackByItself) {
    if (QCoreApplication::instance())
        GTEST_SKIP() << "needs a process of its own (the web engine must start in the isolated home)";

    TUcaUcOrtami o;
    ASSERT_TRUE(o.Hazir()) << o.Hata().toStdString();
    TYerelEkosistem& eko = o.Eko();
    MotoruSec();
    QtUygulamasi::Hazirla();
    if (CefIle()) {
        ASSERT_EQ(KayitliWebMotoru(), TWebMotoru::Cef) << CefSurecDurumu().DurumMetni.toStdString();
    }
    auto f = PencereAc();
    TTMSFNCWebBrowser* const m = f->wb_nuvram;

    // Signed in on the home page, the messaging tab open on the signed-in chat page.
    ASSERT_TRUE(SayfadaBekle(f->wb_nuvra, u"(document.body && document.body.dataset.durum) || ''"_s,
                             u"\"girissiz\""_s))
        << o.LogSonu();
    Deger(f->wb_nuvra, u"document.getElementById('kullanici').value = 'demo';"
                       u"document.getElementById('sifre').value = 'demo';"
                       u"document.getElementById('giris').click(); 1"_s);
    ASSERT_TRUE(QtUygulamasi::Bekle([] { return !MatrixGlobal().PellanAccessToken.isEmpty(); }, 30s));
    ASSERT_TRUE(SayfadaBekle(m, kSohbetDurumu, kSohbetHazir)) << m->GetURL().left(60).toStdString() << '\n'
                                                              << o.LogSonu();
    f->TabGec(1);
    ASSERT_EQ(f->AktifTab(), 1);
    const QString sohbet = m->GetURL();
    ASSERT_TRUE(sohbet.startsWith(eko.Url(u"t"_s, u"/panel/chat.html?"_s))) << sohbet.left(60).toStdString();
    const QString sohbetLog = UrlLogFormu(sohbet);

    // 1. The chat app and its home server stop answering. The page's contacts fail, it reloads itself, the
    // load fails: the offline page, naming the server, since the internet probes on kim. still answer.
    ASSERT_TRUE(eko.SayaclariSifirla()) << eko.Hata().toStdString();
    int ilk = o.SatirSayisi();
    ASSERT_TRUE(eko.HostDurdur(u"t,m"_s)) << eko.Hata().toStdString();
    ASSERT_TRUE(
        o.SatirBekle(u"[OT394s-OFFLINE] Offline ekran gosterildi (nuvram), sonUrl="_s + sohbetLog, ilk, 90s))
        << o.LogSonu();
    EXPECT_TRUE(SayfadaBekle(m, kBaslik, u"\"Sunucuya ulasilamiyor\""_s, 30s))
        << Deger(m, kBaslik).toStdString();
    EXPECT_TRUE(m->GetURL().startsWith(u"data:"_s)) << m->GetURL().left(60).toStdString();
    // It was the page's own reload that met the dead server, after its contacts had failed.
    EXPECT_GE(eko.IstekSayisi(u"t"_s, u"GET"_s, u"/panel/chat.html"_s), 1)
        << eko.SayaclarMetni().toStdString();
    EXPECT_GE(eko.IstekSayisi(u"m"_s, u"GET"_s, u"/_matrix/client/versions"_s), 3)
        << eko.SayaclarMetni().toStdString();
    EXPECT_FALSE(o.LogdaVar(u"Offline ekran gosterildi (nuvra)"_s, ilk)) << o.LogSonu();
    EXPECT_FALSE(o.LogdaVar(u"Offline ekran gosterildi (nuvras)"_s, ilk)) << o.LogSonu();

    // Back again: the recovery poll navigates the view to its chat page.
    ilk = o.SatirSayisi();
    ASSERT_TRUE(eko.HostBaslat(u"t,m"_s)) << eko.Hata().toStdString();
    ASSERT_TRUE(o.SatirBekle(u"[OT644b-OFFLINE-KURTAR] webview#1 sunucu geri geldi -> NATIVE navigate: "_s +
                                 sohbetLog.left(70),
                             ilk, 60s))
        << o.LogSonu();
    ASSERT_TRUE(SayfadaBekle(m, kSohbetDurumu, kSohbetHazir)) << Deger(m, kSohbetDurumu).toStdString();
    EXPECT_EQ(m->GetURL(), sohbet);
    EXPECT_EQ(f->AktifTab(), 1);

    // 2. The messaging view's render process dies: the recovery page, then the chat page by itself.
    const qint64 pid = RenderPid(m);
    ASSERT_GT(pid, 0);
    ilk = o.SatirSayisi();
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
    ASSERT_TRUE(o.SatirBekle(u"[OT610-PF] RENDER COKTU (OOM olasi) kind=1 url="_s + sohbetLog, ilk))
        << o.LogSonu();
    EXPECT_TRUE(
        o.LogdaVar(u"[OT610-PF] toparlaniyor sayfasi gosterildi -> ~2.5sn oto-reload: "_s + sohbetLog, ilk))
        << o.LogSonu();
    EXPECT_TRUE(SayfadaBekle(m, kBaslik, u"\"Uygulama tazeleniyor\""_s, 30s)) << o.LogSonu();
    ASSERT_TRUE(SayfadaBekle(m, kSohbetDurumu, kSohbetHazir)) << Deger(m, kSohbetDurumu).toStdString();
    EXPECT_EQ(m->GetURL(), sohbet);
    EXPECT_NE(RenderPid(m), pid);
    EXPECT_FALSE(o.LogdaVar(u"crash-loop"_s, ilk)) << o.LogSonu();

    // 3. A page on the listener whose certificate no one trusts, opened in the social tab: the security
    // variant.
    const QString yabanci = eko.YabanciCaUrl(u"s"_s, u"/x/xnuvras/web/panel/"_s);
    ilk = o.SatirSayisi();
    f->TabGec(2);
    f->wb_nuvras->Navigate(yabanci);
    ASSERT_TRUE(o.SatirBekle(u"[OT394s-OFFLINE] Offline ekran gosterildi (nuvras), sonUrl="_s + yabanci, ilk))
        << o.LogSonu();
    EXPECT_TRUE(SayfadaBekle(f->wb_nuvras, kBaslik, u"\"Guvenli baglanti yenileniyor\""_s, 30s))
        << Deger(f->wb_nuvras, kBaslik).toStdString();
    // The messaging tab is left alone.
    EXPECT_EQ(Deger(m, kSohbetDurumu), kSohbetHazir);

    f.reset();
    if (CefIle()) {
        CefTarayicilariniKapat();
        EXPECT_TRUE(TNuvraCefCekirdek::Cekirdekler().empty());
    }
}

} // namespace
} // namespace nuvra::test
