// End to end on the real engine against the local ecosystem, signed in: what a site that is not the
// ecosystem's can get out of the program. A foreign frame in the home page posts commands, sends bridge URLs
// and opens data: popups: it gets no reply and no token and cannot replace the page. A link to a look-alike
// of the identity host opens in the system browser and never loads. A home server of someone else's in the
// stored sign-in never receives a token in a start URL after a restart.
//
// A process of its own (the web engine must start in the isolated home); with NUVRA_UCAUC_MOTORU=cef the
// same run goes on the Chromium engine (tests/CMakeLists.txt registers GuvenUcaUc.Chromium).

#include "bridge/FormKodlama.h"
#include "fixtures/GeciciKlasor.h"
#include "fixtures/PencereTesti.h"
#include "fixtures/QtUygulamasi.h"
#include "fixtures/UcaUcOrtami.h"
#include "fixtures/YerelHttp.h"
#include "platform/DosyaSecici.h"
#include "platform/KabukAc.h"
#include "session/PellanOturum.h"
#include "session/uMatrixGlobal.h"
#include "shell/FmxKontroller.h"
#include "shell/u_nuvra_webform.h"

#include <QUrl>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace nuvra::test {
namespace {

// Keeps every reply a page hears, beside the page's own reply function.
const QString kCevapKaydi = u"(function(){ if (window.__kayit) return 1; window.__kayit = [];"
                            u" var eski = window.qzCevap;"
                            u" window.qzCevap = function (cb, json) { window.__kayit.push([cb, json]);"
                            u" if (typeof eski === 'function') eski(cb, json); }; return 1; })()"_s;

class TUrlAcmaKaydi {
public:
    TUrlAcmaKaydi() {
        FOnceki = platform::UrlAciciAyarla([this](const QUrl& AUrl) {
            Acilanlar << AUrl.toString(QUrl::FullyEncoded);
            return true;
        });
    }
    ~TUrlAcmaKaydi() { platform::UrlAciciAyarla(FOnceki); }
    QStringList Acilanlar;

private:
    platform::TUrlAcici FOnceki;
};

TEST(GuvenUcaUc, ForeignFramesLookAlikeHostsAndAForeignHomeServerGetNothing) {
    if (QCoreApplication::instance())
        GTEST_SKIP() << "needs a process of its own (the web engine must start in the isolated home)";

    TUcaUcOrtami o;
    ASSERT_TRUE(o.Hazir()) << o.Hata().toStdString();
    TYerelEkosistem& eko = o.Eko();
    TUrlAcmaKaydi tarayici;
    MotoruSec();
    QtUygulamasi::Hazirla();
    auto f = PencereAc();
    const QString anasayfa = eko.Url(u"kim"_s, u"/x/x2kimlik/web/panel/nuvra_anasayfa.html"_s);

    // Signed in on the home page; the messaging and social apps open with the tokens.
    ASSERT_TRUE(SayfadaBekle(f->wb_nuvra, u"(document.body && document.body.dataset.durum) || ''"_s,
                             u"\"girissiz\""_s))
        << o.LogSonu();
    Deger(f->wb_nuvra, u"document.getElementById('kullanici').value = 'demo';"
                       u"document.getElementById('sifre').value = 'demo';"
                       u"document.getElementById('giris').click(); 1"_s);
    ASSERT_TRUE(QtUygulamasi::Bekle([] { return !MatrixGlobal().PellanAccessToken.isEmpty(); }, 30s));
    const QString jwt = MatrixGlobal().PellanAccessToken;
    const QString refresh = MatrixGlobal().PellanRefreshToken;
    ASSERT_TRUE(QtUygulamasi::Bekle(
        [&] {
            return f->wb_nuvram->GetURL().contains(u"/panel/chat.html"_s) &&
                   f->wb_nuvras->GetURL().contains(u"/x/xnuvras/web/panel/"_s);
        },
        60s))
        << o.LogSonu();
    ASSERT_TRUE(SayfadaBekle(f->wb_nuvra, u"(document.body && document.body.dataset.durum) || ''"_s,
                             u"\"girisli\""_s));
    for (TTMSFNCWebBrowser* wb : {f->wb_nuvra, f->wb_nuvram, f->wb_nuvras})
        ASSERT_EQ(Deger(wb, kCevapKaydi), u"1"_s) << wb->objectName().toStdString();

    // A foreign frame in the home page tries every road.
    const QString yabanci = eko.YabanciUrl({}, u"/sayfa.html"_s);
    const QString yabanciKoken = eko.YabanciUrl({}, {});
    const int ilk = o.SatirSayisi();
    Deger(f->wb_nuvra, u"var c = document.createElement('iframe'); c.src = '"_s + yabanci +
                           u"'; document.body.appendChild(c); 1"_s);
    const QString red = u"[OT137s-KOPRU-KAYNAK] komut reddedildi (ekosistem disi kaynak): "_s + yabanciKoken +
                        u" gorunum=wb_nuvra"_s;
    // Two posted messages, two frame sources and its own navigation to a bridge URL. Refusals of one source
    // come as one line a second and a summary of the others ("... N kez daha"): both are counted.
    const QString ozet = u"[OT137s-KOPRU-KAYNAK] reddedildi (ekosistem disi kaynak): "_s + yabanciKoken +
                         u" gorunum=wb_nuvra ... "_s;
    const auto redler = [&] {
        int n = o.Say(red, ilk);
        for (const QString& satir : o.Log().Satirlar().mid(ilk))
            if (const qsizetype i = satir.indexOf(ozet); i >= 0)
                n += satir.mid(i + ozet.size()).section(u' ', 0, 0).toInt();
        return n;
    };
    ASSERT_TRUE(QtUygulamasi::Bekle([&] { return redler() >= 5; }, 60s)) << redler() << "\n" << o.LogSonu(60);
    EXPECT_TRUE(o.SatirBekle(u"acilir pencere reddedildi (yalniz http/https): data:"_s, ilk, 30s))
        << o.LogSonu(60);
    // Scripts run in order: every reply sent before this has reached the pages.
    for (TTMSFNCWebBrowser* wb : {f->wb_nuvra, f->wb_nuvram, f->wb_nuvras}) {
        const QString kayit = Deger(wb, u"JSON.stringify(window.__kayit)"_s);
        EXPECT_FALSE(kayit.contains(u"yabanci"_s))
            << wb->objectName().toStdString() << ": " << kayit.toStdString();
        EXPECT_FALSE(kayit.contains(jwt.section(u'.', 2))) << wb->objectName().toStdString();
    }
    EXPECT_EQ(o.Say(u"[OT156-CB] JSCevapGonder cb=yabanci"_s, ilk), 0);
    EXPECT_EQ(o.Say(u"[OT137d-URLscheme] cmd=pellan_token_oku"_s, ilk), 0) << o.LogSonu(60);
    // The page was not replaced: still the home page, its frame still the foreign page.
    EXPECT_TRUE(f->wb_nuvra->GetURL().startsWith(anasayfa)) << f->wb_nuvra->GetURL().left(80).toStdString();
    EXPECT_EQ(Deger(f->wb_nuvra, u"document.querySelectorAll('iframe').length > 0"_s), u"true"_s);
    EXPECT_EQ(MatrixGlobal().PellanAccessToken, jwt);
    EXPECT_TRUE(tarayici.Acilanlar.isEmpty()) << tarayici.Acilanlar.join(u' ').toStdString();

    // Replies go to the asking document alone. With a loopback page in the social view (loopback pages load
    // inside) and the foreign frame still in the home page, the home page's file pick, permission states and
    // tokens reach the home page and no other.
    TYerelHttp http;
    http.SayfaEkle("/yerel", "<title>yerel</title><body>yerel</body>");
    // A page that asks for the tokens by a posted command and by a bridge URL.
    http.SayfaEkle("/duz-komut", "<script>var z = JSON.stringify({cmd: 'pellan_token_oku', _cb: 'duz'});"
                                 "try { chrome.webview.postMessage(JSON.parse(z)); } catch (e) {}"
                                 "location.href = 'qzbridge://' + encodeURIComponent(z);</script>");
    ASSERT_TRUE(http.Baslat());
    const QString yerel = http.Url(u"/yerel"_s, u"localhost"_s);
    f->wb_nuvras->Navigate(yerel);
    ASSERT_TRUE(SayfadaBekle(f->wb_nuvras, u"location.href"_s, u"\""_s + yerel + u"\""_s)) << o.LogSonu(40);
    ASSERT_EQ(Deger(f->wb_nuvras, kCevapKaydi), u"1"_s);
    TGeciciKlasor dosyalar;
    const QString secilen = dosyalar.Yaz(u"secilen.txt"_s, "gizli-dosya-icerigi");
    const platform::TDosyaSecici oncekiSecici =
        platform::DosyaSeciciAyarla([&](const QString&, const QString&) { return secilen; });
    const int cevaplar = o.SatirSayisi();
    for (const char* komut : {"dosya_sec", "izin_durumlari", "pellan_token_oku"})
        Deger(f->wb_nuvra, u"location.href = 'qzbridge://' + encodeURIComponent(JSON.stringify({cmd: '"_s +
                               QString::fromLatin1(komut) + u"', _cb: 'ev-"_s + QString::fromLatin1(komut) +
                               u"'})); 1"_s);
    for (const char* komut : {"dosya_sec", "izin_durumlari", "pellan_token_oku"})
        ASSERT_TRUE(
            o.SatirBekle(u"[OT156-CB] JSCevapGonder cb=ev-"_s + QString::fromLatin1(komut), cevaplar, 30s))
            << komut << "\n"
            << o.LogSonu(40);
    platform::DosyaSeciciAyarla(oncekiSecici);
    const QString evKaydi = Deger(f->wb_nuvra, u"JSON.stringify(window.__kayit)"_s);
    const QString dosyaB64 = QString::fromLatin1(QByteArray("gizli-dosya-icerigi").toBase64());
    EXPECT_TRUE(evKaydi.contains(dosyaB64)) << evKaydi.toStdString();
    EXPECT_TRUE(evKaydi.contains(u"ev-izin_durumlari"_s)) << evKaydi.toStdString();
    EXPECT_TRUE(evKaydi.contains(jwt.section(u'.', 2))) << evKaydi.toStdString();
    for (TTMSFNCWebBrowser* wb : {f->wb_nuvram, f->wb_nuvras}) {
        const QString kayit = Deger(wb, u"JSON.stringify(window.__kayit)"_s);
        EXPECT_FALSE(kayit.contains(u"ev-"_s))
            << wb->objectName().toStdString() << ": " << kayit.toStdString();
        EXPECT_FALSE(kayit.contains(dosyaB64) || kayit.contains(jwt.section(u'.', 2)))
            << wb->objectName().toStdString();
    }
    EXPECT_EQ(o.Say(u"(yalniz wb_nuvra)"_s, cevaplar), 3) << o.LogSonu(40);

    // A plain-http page under the app domain is no page of the ecosystem: a view does not load it (the
    // system browser gets it), and framed in the home page its commands are refused and answered nothing.
    const QString duzHttp = http.Url(u"/yerel"_s, u"x."_s + eko.Alan());
    const int duz = o.SatirSayisi();
    f->wb_nuvras->Navigate(duzHttp);
    ASSERT_TRUE(QtUygulamasi::Bekle([&] { return tarayici.Acilanlar.contains(duzHttp); }, 30s))
        << o.LogSonu(40);
    EXPECT_EQ(Deger(f->wb_nuvras, u"location.href"_s), u"\""_s + yerel + u"\""_s);
    // One line, then repeats of the same source summed up (the refusal line without the member's name).
    const QString duzRed = u"[OT137s-KOPRU-KAYNAK] "_s;
    const QString duzKaynak = u"reddedildi (ekosistem disi kaynak): http://x."_s + eko.Alan() + u":"_s +
                              QString::number(http.Port()) + u" gorunum=wb_nuvra"_s;
    Deger(f->wb_nuvra, u"var d = document.createElement('iframe'); d.src = '"_s +
                           http.Url(u"/duz-komut"_s, u"x."_s + eko.Alan()) +
                           u"'; document.body.appendChild(d); 1"_s);
    // Its posted command and its bridge URL.
    const auto duzRedSayisi = [&] {
        int n = 0;
        for (const QString& satir : o.Log().Satirlar().mid(duz))
            n += satir.contains(duzRed) && satir.contains(duzKaynak) ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(QtUygulamasi::Bekle([&] { return duzRedSayisi() >= 2; }, 30s)) << o.LogSonu(40);
    EXPECT_EQ(o.Say(u"[OT156-CB] JSCevapGonder cb=duz"_s, duz), 0);
    EXPECT_EQ(o.Say(u"[OT137d-URLscheme] cmd=pellan_token_oku"_s, duz), 0);
    EXPECT_FALSE(Deger(f->wb_nuvra, u"JSON.stringify(window.__kayit)"_s).contains(u"\"duz"_s));

    // A link to a look-alike of the identity host, and a popup of it: the system browser, never loaded.
    ASSERT_TRUE(eko.SayaclariSifirla());
    const QString benzer = eko.YabanciUrl(u"kim"_s, u"/x/x2kimlik/web/panel/nuvra_anasayfa.html"_s);
    Deger(f->wb_nuvra, u"var a = document.createElement('a'); a.href = '"_s + benzer +
                           u"'; document.body.appendChild(a); a.click(); 1"_s);
    ASSERT_TRUE(QtUygulamasi::Bekle([&] { return tarayici.Acilanlar.contains(benzer); }, 30s))
        << o.LogSonu(40);
    Deger(f->wb_nuvra, u"window.open('"_s + benzer + u"?acilir=1'); 1"_s);
    ASSERT_TRUE(
        QtUygulamasi::Bekle([&] { return tarayici.Acilanlar.contains(benzer + u"?acilir=1"_s); }, 30s))
        << o.LogSonu(40);
    EXPECT_TRUE(f->wb_nuvra->GetURL().startsWith(anasayfa)) << f->wb_nuvra->GetURL().left(80).toStdString();
    EXPECT_EQ(Deger(f->wb_nuvra, u"location.host"_s), u"\""_s + eko.Host(u"kim"_s) + u"\""_s);
    EXPECT_FALSE(eko.SayaclarMetni().contains(u"yabanci-kim"_s)) << eko.SayaclarMetni().toStdString();

    // A stored sign-in whose home server is someone else's (as an older program could have learned it):
    // after a restart every start URL goes to the ecosystem, none to the foreign domain.
    f.reset();
    const QString yabanciEv = u"m."_s + QUrl(yabanciKoken).authority();
    TokenKalicilastir(jwt, refresh, yabanciEv);
    MatrixGlobal() = TMatrixGlobal();
    ASSERT_TRUE(eko.SayaclariSifirla());
    const int yeniden = o.SatirSayisi();
    f = PencereAc();
    ASSERT_TRUE(o.SatirBekle(u"[OT285.8k5-URL] HomeServer ekosistem disi"_s, yeniden)) << o.LogSonu(40);
    ASSERT_TRUE(QtUygulamasi::Bekle(
        [&] {
            return f->wb_nuvram->GetURL().contains(u"/panel/chat.html"_s) &&
                   f->wb_nuvra->GetURL().startsWith(anasayfa);
        },
        60s))
        << f->wb_nuvram->GetURL().left(60).toStdString() << "\n"
        << o.LogSonu(40);
    EXPECT_EQ(MatrixGlobal().HomeServer, yabanciEv) << "the stored value is kept, only never used";
    const QString nuvraAt = u"nuvra_at="_s + FormKodla(jwt);
    EXPECT_TRUE(f->wb_nuvram->GetURL().startsWith(eko.Url(u"t"_s, u"/panel/chat.html"_s)));
    EXPECT_TRUE(f->wb_nuvram->GetURL().contains(nuvraAt));
    if (f->wb_nuvras->GetURL().startsWith(u"http"_s)) {
        EXPECT_TRUE(f->wb_nuvras->GetURL().startsWith(eko.Url(u"s"_s, u"/x/xnuvras/web/panel/"_s)));
    }
    for (const QString& satir : o.Log().Satirlar().mid(yeniden))
        EXPECT_FALSE(satir.contains(u"webBase=https://t.m.yabanci"_s) ||
                     satir.contains(u"-> https://s.yabanci"_s) || satir.contains(u"-> https://kim.yabanci"_s))
            << satir.toStdString();
    const QString sayaclar = eko.SayaclarMetni();
    EXPECT_FALSE(sayaclar.contains(u"yabanci"_s)) << sayaclar.toStdString();
    EXPECT_TRUE(tarayici.Acilanlar.filter(u"nuvra_at"_s).isEmpty());
    f.reset();
}

} // namespace
} // namespace nuvra::test
