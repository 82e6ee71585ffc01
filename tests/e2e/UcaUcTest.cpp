// End to end on the real engine against the local ecosystem: the signed-out start, signing in on the home
// page, the messaging and social apps opening signed in, a restart that keeps the sign-in, and a restart
// with an expired sign-in that the shell renews without user input, and signing out on the home page, after
// which the next start is signed out. The log of the whole run never shows a token.
//
// The web engine must start after the isolated home (with its NSS trust) is in place, so this test needs a
// process of its own, as CTest gives every test. With NUVRA_UCAUC_MOTORU=cef the same run goes with every
// web view on the Chromium engine (fixtures/UcaUcOrtami.h).

#include "bridge/FormKodlama.h"
#include "engines/CefCekirdek.h"
#include "engines/MotorSecimi.h"
#include "engines/u_nuvra_web_cef.h"
#include "engines/u_nuvra_web_mshtml.h"
#include "engines/u_nuvrax_web_motor.h"
#include "fixtures/PencereTesti.h"
#include "fixtures/QtUygulamasi.h"
#include "fixtures/UcaUcOrtami.h"
#include "session/JwtOmru.h"
#include "session/PellanOturum.h"
#include "session/Prefs.h"
#include "session/uMatrixGlobal.h"
#include "shell/FmxKontroller.h"
#include "shell/u_nuvra_webform.h"

#include <QDateTime>
#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace nuvra::test {
namespace {

constexpr quint32 kBarRengi = 0xFF141414u;
constexpr quint32 kBeyaz = 0xFFFFFFFFu;

// A JWT of the demo user whose lifetime ended an hour ago (the shell does not check signatures).
QString BayatJwt() {
    const qint64 simdi = QDateTime::currentSecsSinceEpoch();
    const QByteArray govde = "{\"sub\":\"demo\",\"iat\":" + QByteArray::number(simdi - 7200) +
                             ",\"exp\":" + QByteArray::number(simdi - 3600) + "}";
    const auto b64 = [](const QByteArray& A) {
        return QString::fromLatin1(
            A.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    };
    return b64("{\"alg\":\"HS256\",\"typ\":\"JWT\"}") + u'.' + b64(govde) + u".bayat-imza-0123456789"_s;
}

TEST(UcaUc, SignedOutStartThenSigningInOnTheHomePageOpensMessagingAndSocialSignedIn) {
    if (QCoreApplication::instance())
        GTEST_SKIP() << "needs a process of its own (the web engine must start in the isolated home)";

    TUcaUcOrtami o;
    ASSERT_TRUE(o.Hazir()) << o.Hata().toStdString();
    TYerelEkosistem& eko = o.Eko();
    const TGeciciLog& log = o.Log();

    MotoruSec();
    QtUygulamasi::Hazirla();
    if (CefIle()) {
        ASSERT_EQ(KayitliWebMotoru(), TWebMotoru::Cef) << CefSurecDurumu().DurumMetni.toStdString();
        EXPECT_FALSE(CefSurecDurumu().AltSurecProgrami.isEmpty());
    }
    if (MshtmlIle()) {
        ASSERT_EQ(KayitliWebMotoru(), TWebMotoru::Mshtml);
    }
    auto f = PencereAc();
    for (TTMSFNCWebBrowser* wb : {f->wb_nuvra, f->wb_nuvram, f->wb_nuvras}) {
        ASSERT_EQ(dynamic_cast<TNuvraCefWebBrowser*>(wb->Motor()) != nullptr, CefIle())
            << wb->objectName().toStdString();
        ASSERT_EQ(dynamic_cast<TNuvraMshtmlWebBrowser*>(wb->Motor()) != nullptr, MshtmlIle())
            << wb->objectName().toStdString();
    }

    // Signed out: the home page on the identity host, the other two views on their splash.
    ASSERT_TRUE(SayfadaBekle(f->wb_nuvra, u"(document.body && document.body.dataset.durum) || ''"_s,
                             u"\"girissiz\""_s))
        << f->wb_nuvra->GetURL().left(80).toStdString();
    EXPECT_TRUE(
        f->wb_nuvra->GetURL().startsWith(eko.Url(u"kim"_s, u"/x/x2kimlik/web/panel/nuvra_anasayfa.html"_s)));
    EXPECT_EQ(f->AktifTab(), 0);
    ASSERT_TRUE(QtUygulamasi::Bekle(
        [&] { return o.LogdaVar(u"[OT317-NUVRAS-NAVCOMP] SSO token 15sn bekledi"_s); }, 40s));
    EXPECT_TRUE(f->wb_nuvram->GetURL().startsWith(u"data:"_s));
    EXPECT_TRUE(f->wb_nuvras->GetURL().startsWith(u"data:"_s));
    EXPECT_EQ(f->lblHarfM->YaziRengi(), kBarRengi);
    EXPECT_EQ(f->lblHarfS->YaziRengi(), kBarRengi);

    // Signing in on the home page hands the tokens over; the login state opens both apps with the token.
    Deger(f->wb_nuvra, u"document.getElementById('kullanici').value = 'demo';"
                       u"document.getElementById('sifre').value = 'demo';"
                       u"document.getElementById('giris').click(); 1"_s);
    ASSERT_TRUE(QtUygulamasi::Bekle([] { return !MatrixGlobal().PellanAccessToken.isEmpty(); }, 30s));
    const QString jwt = MatrixGlobal().PellanAccessToken;
    const QString refresh = MatrixGlobal().PellanRefreshToken;
    EXPECT_EQ(jwt.count(u'.'), 2);
    EXPECT_FALSE(refresh.isEmpty());
    EXPECT_TRUE(SayfadaBekle(f->wb_nuvra, u"JSON.stringify(window.__girisSonucu || null)"_s,
                             uR"("{\"ok\":true}")"_s));

    const QString nuvraAt = u"nuvra_at="_s + FormKodla(jwt);
    ASSERT_TRUE(QtUygulamasi::Bekle(
        [&] {
            return f->wb_nuvram->GetURL().contains(u"/panel/chat.html"_s) &&
                   f->wb_nuvras->GetURL().contains(u"/x/xnuvras/web/panel/"_s);
        },
        60s))
        << f->wb_nuvram->GetURL().left(60).toStdString() << " / "
        << f->wb_nuvras->GetURL().left(60).toStdString() << "\n"
        << o.LogSonu();
    EXPECT_TRUE(f->wb_nuvram->GetURL().startsWith(eko.Url(u"t"_s, u"/panel/chat.html"_s)));
    EXPECT_TRUE(f->wb_nuvras->GetURL().startsWith(eko.Url(u"s"_s, u"/x/xnuvras/web/panel/"_s)));
    EXPECT_TRUE(f->wb_nuvram->GetURL().contains(nuvraAt));
    EXPECT_TRUE(f->wb_nuvras->GetURL().contains(nuvraAt));
    EXPECT_EQ(f->lblHarfM->YaziRengi(), kBeyaz);
    EXPECT_EQ(f->lblHarfS->YaziRengi(), kBeyaz);

    // The messenger signs in at the home server and hands the Matrix session over; the social page gets
    // its sign-in hand-over.
    ASSERT_TRUE(QtUygulamasi::Bekle([] { return !MatrixGlobal().AccessToken.isEmpty(); }, 60s));
    const QString matrix = MatrixGlobal().AccessToken;
    EXPECT_TRUE(
        SayfadaBekle(f->wb_nuvras, u"(document.body && document.body.dataset.sso) || ''"_s, u"\"1\""_s));

    // Quit and start again: the stored sign-in opens the messaging tab first, its start URL carrying the
    // token; the prefs file holds neither token in the clear.
    f.reset();
    const QByteArray prefs = DosyaOku(PrefsYolu());
    EXPECT_TRUE(prefs.contains("pellan_access_token")) << prefs.toStdString();
    for (const QString& gizli : {jwt, jwt.section(u'.', 1, 1), jwt.section(u'.', 2), refresh})
        EXPECT_FALSE(prefs.contains(gizli.toUtf8())) << "token acik halde prefs dosyasinda";
    MatrixGlobal() = TMatrixGlobal();
    f = PencereAc();
    ASSERT_TRUE(
        QtUygulamasi::Bekle([&] { return o.LogdaVar(u"[OT365-DEFAULT-TAB] login VAR (Pellan)"_s); }, 30s))
        << o.LogSonu();
    EXPECT_EQ(f->AktifTab(), 1);
    EXPECT_EQ(MatrixGlobal().PellanAccessToken, jwt);
    ASSERT_TRUE(
        QtUygulamasi::Bekle([&] { return f->wb_nuvram->GetURL().contains(u"/panel/chat.html"_s); }, 60s))
        << o.LogSonu();
    EXPECT_TRUE(f->wb_nuvram->GetURL().contains(nuvraAt));

    // An expired sign-in at start, in the shell and in the home page alike, while the home page's own
    // session can still be renewed: the shell is signed in again without any user input.
    const QString bayat = BayatJwt();
    ASSERT_TRUE(SayfadaBekle(f->wb_nuvra, u"(document.body && document.body.dataset.durum) || ''"_s,
                             u"\"girisli\""_s));
    Deger(f->wb_nuvra, u"localStorage.setItem('nuvra_access_token', '"_s + bayat + u"'); 1"_s);
    f.reset();
    TokenKalicilastir(bayat, refresh, QString());
    MatrixGlobal() = TMatrixGlobal();
    const int yolOncesi = log.Satirlar().size();
    f = PencereAc();
    ASSERT_TRUE(QtUygulamasi::Bekle(
        [&] { return o.LogdaVar(u"[OT667-MASAUSTU] prefs pellan_access_token SURESI DOLMUS"_s); }, 30s));
    ASSERT_TRUE(QtUygulamasi::Bekle(
        [&] {
            const QString t = MatrixGlobal().PellanAccessToken;
            return !t.isEmpty() && t != bayat;
        },
        60s))
        << o.LogSonu();
    const QString yeni = MatrixGlobal().PellanAccessToken;
    const QStringList yol = log.Satirlar().mid(yolOncesi);
    EXPECT_FALSE(yol.filter(u"[OT647-TOKEN-PULL] token BOS -> sayfadan ISTENIYOR"_s).isEmpty())
        << o.LogSonu();
    ASSERT_TRUE(QtUygulamasi::Bekle(
        [&] { return f->wb_nuvram->GetURL().contains(u"nuvra_at="_s + FormKodla(yeni)); }, 60s))
        << o.LogSonu();
    EXPECT_FALSE(JwtSuresiDoldu(yeni, kJwtPayiSn));

    // Signing out on the home page (its button awaits the bridge object's cikis) clears the stored
    // sign-in, on either engine: the next start is signed out.
    const QString durum = u"(document.body && document.body.dataset.durum) || ''"_s;
    ASSERT_TRUE(SayfadaBekle(f->wb_nuvra, durum, u"\"girisli\""_s));
    Deger(f->wb_nuvra, u"document.getElementById('cikis').click(); 1"_s);
    ASSERT_TRUE(SayfadaBekle(f->wb_nuvra, u"window.__cikisSonucu || ''"_s, u"\"tamam\""_s)) << o.LogSonu();
    EXPECT_TRUE(SayfadaBekle(f->wb_nuvra, durum, u"\"girissiz\""_s));
    EXPECT_TRUE(MatrixGlobal().PellanAccessToken.isEmpty());
    EXPECT_FALSE(DosyaOku(PrefsYolu()).contains("pellan_access_token"));
    f.reset();
    MatrixGlobal() = TMatrixGlobal();
    const int cikisSonrasi = o.SatirSayisi();
    f = PencereAc();
    ASSERT_TRUE(QtUygulamasi::Bekle(
        [&] { return o.LogdaVar(u"prefs pellan_access_token BOS (ilk acilis / cikis)"_s, cikisSonrasi); },
        30s))
        << o.LogSonu();
    ASSERT_TRUE(SayfadaBekle(f->wb_nuvra, durum, u"\"girissiz\""_s)) << o.LogSonu();
    EXPECT_EQ(f->AktifTab(), 0);
    EXPECT_TRUE(MatrixGlobal().PellanAccessToken.isEmpty());

    f.reset();
    if (CefIle()) {
        // Program end: the browsers close and their cores go.
        CefTarayicilariniKapat();
        EXPECT_TRUE(TNuvraCefCekirdek::Cekirdekler().empty());
        EXPECT_FALSE(o.LogdaVar(u"5 sn icinde kapanmadi"_s));
        EXPECT_TRUE(o.LogdaVar(u"[CEF] tarayici hazir (CEF "_s));
        EXPECT_TRUE(o.LogdaVar(u"[CEF] motor CEF olarak degistirildi - CEF "_s));
        // Chromium ran its sub-processes through the sub-process program.
        const QByteArray tani = DosyaOku(o.Ev().Yol(u"run/nuvra_cef_alt_tani.txt"_s));
        EXPECT_TRUE(tani.contains("nuvra_cef_alt basladi tur=zygote")) << tani.left(2000).toStdString();
        EXPECT_TRUE(tani.contains("nuvra_cef_alt zygote cocugu basladi")) << tani.left(2000).toStdString();
    }
    // No token value anywhere in the run's log, in any encoding a URL or command could give it.
    QFile dosya(log.Dosya());
    ASSERT_TRUE(dosya.open(QIODevice::ReadOnly));
    const QString tum = QString::fromUtf8(dosya.readAll());
    EXPECT_GT(tum.size(), 1000);
    for (const QString& gizli : {jwt, jwt.section(u'.', 2), refresh, matrix, yeni, yeni.section(u'.', 2)}) {
        ASSERT_GE(gizli.size(), 16);
        EXPECT_FALSE(tum.contains(gizli)) << "token degeri logda";
        EXPECT_FALSE(tum.contains(FormKodla(gizli))) << "kodlanmis token degeri logda";
        EXPECT_FALSE(tum.contains(QString::fromLatin1(QUrl::toPercentEncoding(gizli))))
            << "yuzde kodlu token logda";
    }
}

} // namespace
} // namespace nuvra::test
