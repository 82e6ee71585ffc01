#include "app/EkosistemHostlari.h"

#include "app/YerlesikAyarlar.h"
#include "fixtures/GeciciLog.h"

#include <gtest/gtest.h>

using namespace nuvra;
using namespace Qt::Literals::StringLiterals;

namespace {

struct THostDurumu {
    QString Url;
    QString Host; // as read; empty: no host
    int Port;
};

// The host as a browser reads it, form by form.
TEST(WebAdresi, ReadsTheHostAsABrowserDoes) {
    const THostDurumu durumlar[] = {
        {u"https://KIM.Nuvra.Localhost/x"_s, u"kim.nuvra.localhost"_s, -1},
        {u"https://kim.nuvra.localhost.:8443/"_s, u"kim.nuvra.localhost"_s, 8443},
        {u"https://kim.nuvra.localhost:443/"_s, u"kim.nuvra.localhost"_s, -1},
        {u"http://kim.nuvra.localhost:0080/"_s, u"kim.nuvra.localhost"_s, -1},
        {u"  https://t.nuvra.localhost\t/"_s, u"t.nuvra.localhost"_s, -1},
        {u"https:\\\\evil.test\\@t.nuvra.localhost/"_s, u"evil.test"_s, -1},
        {u"https:/\\/evil.test/"_s, u"evil.test"_s, -1},
        {u"https:evil.test/"_s, u"evil.test"_s, -1},
        {u"https://t.nuvra.localhost@evil.test/"_s, u"evil.test"_s, -1},
        {u"https://t.nuvra.localhost:8443@evil.test:8443/"_s, u"evil.test"_s, 8443},
        {u"https://a@b@evil.test/"_s, u"evil.test"_s, -1},
        {u"https://evil.test#@t.nuvra.localhost/"_s, u"evil.test"_s, -1},
        {u"https://evil.test?@t.nuvra.localhost/"_s, u"evil.test"_s, -1},
        {u"https://%6Bim.nuvra.localhost/"_s, u"kim.nuvra.localhost"_s, -1},
        {u"https://kim%2enuvra%2elocalhost/"_s, u"kim.nuvra.localhost"_s, -1},
        {u"https://\uFF4Bim.nuvra.localhost/"_s, u"kim.nuvra.localhost"_s, -1},
        {u"http://0x7f.1/"_s, u"127.0.0.1"_s, -1},
        {u"http://2130706433/"_s, u"127.0.0.1"_s, -1},
        {u"http://0177.0.0.1:8080/"_s, u"127.0.0.1"_s, 8080},
        {u"http://127.1./"_s, u"127.0.0.1"_s, -1},
        {u"http://[0:0:0:0:0:0:0:1]/"_s, u"[::1]"_s, -1},
        {u"http://[::FFFF:127.0.0.1]:81/"_s, u"[::ffff:7f00:1]"_s, 81},
        {u"http://[2001:db8:0:0:1:0:0:1]/"_s, u"[2001:db8::1:0:0:1]"_s, -1},
        // Not hosts at all.
        {u"https://evil.test:99999/"_s, u""_s, -1},
        {u"https://evil.test:8a/"_s, u""_s, -1},
        {u"https://t.nuvra.localhost@/"_s, u""_s, -1},
        {u"https://ev%00il.test/"_s, u""_s, -1},
        {u"https://evil%2ftest/"_s, u""_s, -1},
        {u"http://1.2.3.4.5/"_s, u""_s, -1},
        {u"http://256.0.0.1/"_s, u""_s, -1},
        {u"http://[::1/"_s, u""_s, -1},
        {u"http://[1:2:3:4:5:6:7:8:9]/"_s, u""_s, -1},
        {u"/panel/chat.html"_s, u""_s, -1},
        {u"data:text/html,<p>x"_s, u""_s, -1},
    };
    for (const THostDurumu& d : durumlar) {
        const TWebAdresi a = WebAdresiOku(d.Url);
        EXPECT_EQ(a.Host, d.Host) << d.Url.toStdString();
        EXPECT_EQ(a.Gecerli, !d.Host.isEmpty()) << d.Url.toStdString();
        EXPECT_EQ(a.Port, d.Port) << d.Url.toStdString();
    }
    EXPECT_TRUE(WebAdresiOku(u"https://u:p@evil.test/"_s).KullaniciBilgisi);
    EXPECT_EQ(WebAdresiOku(u"DATA:text/html,x"_s).Sema, u"data"_s);
    EXPECT_EQ(WebAdresiOku(u"HTTPS://T.nuvra.localhost:8443/x?y"_s).Koken(),
              u"https://t.nuvra.localhost:8443"_s);
}

struct TSinifDurumu {
    QString Url;
    bool Ekosistem;
};

void TabloyuDene(const TEkosistemTanimi& ATanim, std::initializer_list<TSinifDurumu> ADurumlar) {
    for (const TSinifDurumu& d : ADurumlar)
        EXPECT_EQ(EkosistemUrlsiMi(d.Url, ATanim), d.Ekosistem) << d.Url.toStdString();
}

// The built-in definition for a home server with a port, as the local ecosystem runs it.
TEST(EkosistemHostlari, TheSettingsHostsAndTheAppDomainAreOursEverythingElseIsForeign) {
    const TEkosistemTanimi t =
        TEkosistemTanimi::Ayarlardan(TYerlesikAyarlar::Varsayilan(u"m.nuvra.localhost:8443"_s));
    TabloyuDene(t, {
                       // The derived hosts, with and without the port; under the app domain any port.
                       {u"https://kim.nuvra.localhost:8443/x/x2kimlik/web/panel/nuvra_anasayfa.html"_s, true},
                       {u"https://t.nuvra.localhost:8443/panel/chat.html"_s, true},
                       {u"https://s.nuvra.localhost:8443/x/xnuvras/web/panel/"_s, true},
                       {u"https://m.nuvra.localhost:8443/_matrix/client/versions"_s, true},
                       {u"https://nuvra.localhost:8443/"_s, true},
                       {u"https://kim.nuvra.localhost/"_s, true},
                       {u"https://t.nuvra.localhost:9999/"_s, true},
                       // Plain http is never ours unless the settings name the origin with "http://".
                       {u"http://yardim.nuvra.localhost/"_s, false},
                       {u"http://kim.nuvra.localhost:8443/"_s, false},
                       {u"http://t.nuvra.localhost/"_s, false},
                       // Case, a trailing dot, escapes and slashes as a browser reads them.
                       {u"HTTPS://KIM.NUVRA.LOCALHOST:8443/"_s, true},
                       {u"https://kim.nuvra.localhost.:8443/"_s, true},
                       {u"https://%6bim.nuvra.localhost:8443/"_s, true},
                       {u"https:\\\\kim.nuvra.localhost:8443\\x"_s, true},
                       {u"https://evil.test@kim.nuvra.localhost:8443/"_s, true},
                       // Look-alikes.
                       {u"https://kim.example.org/"_s, false},
                       {u"https://kim.nuvrabiz.com/"_s, false},
                       {u"https://t.nuvra.localhost.evil.test/panel/chat.html"_s, false},
                       {u"https://nuvra.localhost.evil.test/"_s, false},
                       {u"https://kim.nuvra.localhost.yabanci.localhost:8443/"_s, false},
                       {u"https://kimnuvra.localhost:8443/"_s, false},
                       {u"https://xnuvra.localhost:8443/"_s, false},
                       {u"https://kim.nuvra-localhost:8443/"_s, false},
                       // User-info and delimiter tricks.
                       {u"https://kim.nuvra.localhost:8443@evil.test/"_s, false},
                       {u"https://kim.nuvra.localhost%40evil.test/"_s, false},
                       {u"https://evil.test\\@kim.nuvra.localhost/"_s, false},
                       {u"https://evil.test#.kim.nuvra.localhost/"_s, false},
                       {u"https://evil.test/.kim.nuvra.localhost/"_s, false},
                       {u"https://kim.nuvra.localhost%2f@evil.test/"_s, false},
                       // IP literals and loopback names are never ours unless the settings name them.
                       {u"https://127.0.0.1:8443/"_s, false},
                       {u"http://0x7f.1/"_s, false},
                       {u"http://[::1]:8443/"_s, false},
                       {u"https://localhost:8443/"_s, false},
                       {u"https://192.168.1.5/"_s, false},
                       // Not a web URL.
                       {u"data:text/html,x"_s, false},
                       {u"javascript:alert(1)//kim.nuvra.localhost"_s, false},
                       {u"qzbridge://kim.nuvra.localhost"_s, false},
                       {u"ftp://kim.nuvra.localhost/"_s, false},
                       {u""_s, false},
                   });
}

// A named host outside the app domain counts only with its own port; an organisation's domain admits
// every name under it, and the app domain is then no longer admitted as a whole.
TEST(EkosistemHostlari, NamedHostsCarryTheirPortAndOrganisationDomainsAdmitTheirNames) {
    TYerlesikAyarlar a = TYerlesikAyarlar::Varsayilan(u"m.nuvrabiz.com"_s);
    a.MesajSunuculari = {u"m.nuvrabiz.com"_s, u"matrix.ortak.example:8448"_s, u"10.0.0.5"_s};
    a.KimlikSunucusu = u"giris.kurum.example"_s;
    a.EkosistemAlanlari = {u"acme.example"_s, u"kurum.example"_s};
    const TEkosistemTanimi t = TEkosistemTanimi::Ayarlardan(a);
    TabloyuDene(t, {
                       {u"https://matrix.ortak.example:8448/_matrix/client/versions"_s, true},
                       {u"https://matrix.ortak.example/"_s, false},
                       {u"https://matrix.ortak.example:8449/"_s, false},
                       {u"https://x.ortak.example:8448/"_s, false},
                       {u"https://10.0.0.5/"_s, true},
                       {u"https://012.0.0.5/"_s, true},
                       {u"https://10.0.0.5:8443/"_s, false},
                       {u"https://giris.kurum.example/"_s, true},
                       {u"https://portal.acme.example:8443/"_s, true},
                       {u"https://ACME.example./"_s, true},
                       {u"https://acme.example.evil.test/"_s, false},
                       {u"https://evilacme.example/"_s, false},
                       {u"https://kim.nuvrabiz.com/"_s, true},
                       {u"https://t.nuvrabiz.com/"_s, true},
                       {u"https://nuvrabiz.com/"_s, true},
                       {u"https://t.nuvrabiz.com:8443/"_s, false},
                       {u"https://yardim.nuvrabiz.com/"_s, false},
                       {u"https://t.nuvrabiz.com.evil.test/"_s, false},
                   });
}

// A plain-http origin counts where the settings name it with "http://", and then only for plain http on
// its port; it lends nothing to https on that host, nor to other names under its domain.
TEST(EkosistemHostlari, PlainHttpCountsOnlyForTheOriginsTheSettingsNameWithHttp) {
    TYerlesikAyarlar a = TYerlesikAyarlar::Varsayilan(u"m.nuvra.localhost:8443"_s);
    a.SohbetKokeni = u"http://t.nuvra.localhost:8080"_s;
    a.AnaSite = u"http://nuvra.localhost"_s;
    ASSERT_TRUE(
        EkosistemAlanlariOku(u"nuvra.localhost, http://kim.nuvra.localhost:9000"_s, a.EkosistemAlanlari));
    EXPECT_EQ(a.EkosistemAlanlari, (QStringList{u"nuvra.localhost"_s, u"http://kim.nuvra.localhost:9000"_s}));
    const TEkosistemTanimi t = TEkosistemTanimi::Ayarlardan(a);
    TabloyuDene(t, {
                       {u"http://t.nuvra.localhost:8080/panel/chat.html"_s, true},
                       {u"http://t.nuvra.localhost/"_s, false},
                       {u"http://t.nuvra.localhost:8443/"_s, false},
                       {u"http://nuvra.localhost/"_s, true},
                       {u"http://nuvra.localhost:80/"_s, true},
                       {u"http://nuvra.localhost:8080/"_s, false},
                       {u"http://kim.nuvra.localhost:9000/x"_s, true},
                       {u"http://kim.nuvra.localhost/"_s, false},
                       {u"http://x.nuvra.localhost:9000/"_s, false},
                       {u"http://kim.nuvra.localhost.evil.test:9000/"_s, false},
                       // The https side is as before: the derived hosts and the domain.
                       {u"https://kim.nuvra.localhost:8443/"_s, true},
                       {u"https://x.nuvra.localhost/"_s, true},
                       {u"https://t.nuvra.localhost:8080/"_s, true},
                   });
}

TEST(EkosistemHostlari, TheLocalNetworkIsNamedApartAndNeverTheEcosystem) {
    for (const QString& u : {u"https://localhost:8080/a"_s, u"http://127.0.0.1/"_s, u"http://2130706433/"_s,
                             u"http://[::1]/"_s, u"http://192.168.1.5/"_s, u"http://10.1.2.3/"_s})
        EXPECT_TRUE(YerelAgHostuMu(WebAdresiOku(u))) << u.toStdString();
    for (const QString& u : {u"https://kim.localhost/"_s, u"https://localhost.evil.test/"_s,
                             u"http://192.169.1.5/"_s, u"http://11.0.0.1/"_s, u"http://[::2]/"_s})
        EXPECT_FALSE(YerelAgHostuMu(WebAdresiOku(u))) << u.toStdString();
}

TEST(EkosistemHostlari, TheDomainSettingTakesOnlyPlainMultiLabelNames) {
    QStringList alanlar{u"onceki.example"_s};
    EXPECT_TRUE(EkosistemAlanlariOku(u" Acme.Example. , kurum.example"_s, alanlar));
    EXPECT_EQ(alanlar, (QStringList{u"acme.example"_s, u"kurum.example"_s}));
    for (const QString& kotu : {u"com"_s, u"acme.example:8443"_s, u"10.0.0.1"_s, u"https://acme.example"_s,
                                u"http://acme.example/x"_s, u"http://a@acme.example"_s, u"http://"_s,
                                u"a@acme.example"_s, u"acme.example/x"_s, u"acme .example"_s, u","_s}) {
        QStringList l{u"onceki.example"_s};
        EXPECT_FALSE(EkosistemAlanlariOku(kotu, l)) << kotu.toStdString();
        EXPECT_EQ(l, QStringList{u"onceki.example"_s});
    }
}

TEST(EkosistemHostlari, TheSettingsFileAddsDomainsAndABadValueKeepsTheAppDomain) {
    nuvra::test::TGeciciLog log;
    const QString iyi = log.Klasor().Yaz("iyi.ini", "[sunucu]\nev_sunucusu=m.nuvra.localhost:8443\n"
                                                    "ekosistem_alanlari=acme.example, kurum.example\n");
    EXPECT_EQ(TYerlesikAyarlar::Oku(iyi).EkosistemAlanlari,
              (QStringList{u"acme.example"_s, u"kurum.example"_s}));
    const QString bos = log.Klasor().Yaz("bos.ini", "[sunucu]\nev_sunucusu=m.nuvra.localhost:8443\n");
    EXPECT_EQ(TYerlesikAyarlar::Oku(bos).EkosistemAlanlari, QStringList{u"nuvra.localhost"_s});
    const QString kotu = log.Klasor().Yaz("kotu.ini", "[sunucu]\nekosistem_alanlari=com\n");
    EXPECT_EQ(TYerlesikAyarlar::Oku(kotu).EkosistemAlanlari, QStringList{u"nuvrabiz.com"_s});
    EXPECT_FALSE(log.Satirlar().filter(u"gecersiz=ekosistem_alanlari"_s).isEmpty());
}

} // namespace
