#include "shell/BaslangicUrlleri.h"

#include "app/YerlesikAyarlar.h"
#include "bridge/KopruGuvenligi.h"
#include "fixtures/QtYazdir.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace nuvra {
namespace {

// The built-in hosts of m.nuvrabiz.com, and three more domains admitted as the ecosystem's.
TUrlAyarlari Ayar() {
    TYerlesikAyarlar a = TYerlesikAyarlar::Varsayilan(u"m.nuvrabiz.com"_s);
    a.MesajSunuculari = {u"m.nuvrabiz.com"_s, u"matrix.nuvrabiz.com"_s};
    a.EkosistemAlanlari = {u"nuvrabiz.com"_s, u"ornek.test"_s, u"baska.test"_s, u"nuvra.localhost"_s};
    return {a.EvSunucusu, a.SohbetKokeni, a.MesajSunuculari, TEkosistemTanimi::Ayarlardan(a)};
}
const TUrlAyarlari kAyar = Ayar();
const QDateTime kSimdi(QDate(2026, 12, 24), QTime(9, 5, 7), Qt::LocalTime);

TOturumDegerleri Oturum(const QString& AHs, const QString& AMatrix = {}, const QString& APellan = {}) {
    return {AMatrix, u"@ali:ornek.test"_s, AHs, APellan};
}

TEST(BaslangicUrlleri, HomeServerBicimleriAlanlariBelirler) {
    struct {
        const char* Ad;
        QString HomeServer;
        QString Sohbet; // messaging URL up to "?"
        QString Sosyal; // social URL
        QString AnaKok; // home URL up to "&_cb="
    } const durumlar[] = {
        {"m. hostu semali", u"https://m.ornek.test/"_s, u"https://t.ornek.test/panel/chat.html"_s,
         u"https://s.ornek.test/x/xnuvras/web/panel/?embed=apk"_s,
         u"https://kim.ornek.test/x/x2kimlik/web/panel/nuvra_anasayfa.html?embed=apk"_s},
        {"m. etiketi yok", u"matrix.ornek.test"_s, u"https://t.matrix.ornek.test/panel/chat.html"_s,
         u"https://s.nuvrabiz.com/x/xnuvras/web/panel/?embed=apk"_s,
         u"https://kim.nuvrabiz.com/x/x2kimlik/web/panel/nuvra_anasayfa.html?embed=apk"_s},
        // A home server outside the ecosystem never gets the tokens: the built-in hosts instead.
        {"yabanci", u"https://m.yabanci.example/"_s, u"https://t.nuvrabiz.com/panel/chat.html"_s,
         u"https://s.nuvrabiz.com/x/xnuvras/web/panel/?embed=apk"_s,
         u"https://kim.nuvrabiz.com/x/x2kimlik/web/panel/nuvra_anasayfa.html?embed=apk"_s},
        {"benzer", u"m.nuvrabiz.com.yabanci.example"_s, u"https://t.nuvrabiz.com/panel/chat.html"_s,
         u"https://s.nuvrabiz.com/x/xnuvras/web/panel/?embed=apk"_s,
         u"https://kim.nuvrabiz.com/x/x2kimlik/web/panel/nuvra_anasayfa.html?embed=apk"_s},
        {"bos", u""_s, u"https://t.nuvrabiz.com/panel/chat.html"_s,
         u"https://s.nuvrabiz.com/x/xnuvras/web/panel/?embed=apk"_s,
         u"https://kim.nuvrabiz.com/x/x2kimlik/web/panel/nuvra_anasayfa.html?embed=apk"_s},
        {"port tasir", u"http://m.nuvra.localhost:8443/yol"_s,
         u"https://t.nuvra.localhost:8443/panel/chat.html"_s,
         u"https://s.nuvra.localhost:8443/x/xnuvras/web/panel/?embed=apk"_s,
         u"https://kim.nuvra.localhost:8443/x/x2kimlik/web/panel/nuvra_anasayfa.html?embed=apk"_s},
        // The scheme is removed only as written: an upper-case one stays part of the "host", which is no
        // host of the ecosystem, so the built-in chat app is opened instead.
        {"buyuk harfli sema", u"HTTPS://m.ornek.test"_s, u"https://t.nuvrabiz.com/panel/chat.html"_s,
         u"https://s.nuvrabiz.com/x/xnuvras/web/panel/?embed=apk"_s,
         u"https://kim.nuvrabiz.com/x/x2kimlik/web/panel/nuvra_anasayfa.html?embed=apk"_s},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        const TBaslangicUrl m = MesajlasmaBaslangicUrl(Oturum(d.HomeServer), kSimdi, kAyar);
        EXPECT_EQ(m.WebBase, d.Sohbet);
        EXPECT_EQ(SosyalBaslangicUrl(Oturum(d.HomeServer), kAyar).Url, d.Sosyal);
        EXPECT_EQ(AnasayfaBaslangicUrl(Oturum(d.HomeServer), kSimdi, kAyar).Url,
                  d.AnaKok + u"&_cb=20261224090507"_s);
    }
}

TEST(BaslangicUrlleri, MesajlasmaSorgusuTokenlaraGore) {
    const qint64 t = QDateTime(QDate(2026, 12, 24), QTime(9, 5, 7), Qt::UTC).toSecsSinceEpoch();
    const QString kok = u"https://t.ornek.test/panel/chat.html?embed=apk&v=1.2.49&t="_s + QString::number(t);

    // Without any token: embed, v and t only.
    EXPECT_EQ(MesajlasmaBaslangicUrl(Oturum(u"m.ornek.test"_s), kSimdi, kAyar).Url, kok);

    // Identity token only: nuvra_at (trimmed, encoded) and the home-server host.
    TBaslangicUrl p =
        MesajlasmaBaslangicUrl(Oturum(u"https://m.ornek.test/"_s, {}, u" a+b/c= "_s), kSimdi, kAyar);
    EXPECT_EQ(p.Url, kok + u"&nuvra_at=a%2Bb%2Fc%3D&server=m.ornek.test"_s);
    EXPECT_TRUE(p.NuvraAtEklendi);
    EXPECT_EQ(p.NuvraAtUzunlugu, 6);

    // Both: the Matrix credentials with the unchanged HomeServer, and no second "server".
    TBaslangicUrl b =
        MesajlasmaBaslangicUrl(Oturum(u"https://m.ornek.test/"_s, u"syt_x"_s, u"jwt"_s), kSimdi, kAyar);
    EXPECT_EQ(
        b.Url,
        kok + u"&token=syt_x&user=%40ali%3Aornek.test&server=https%3A%2F%2Fm.ornek.test%2F&nuvra_at=jwt"_s);
    EXPECT_TRUE(b.TokenEklendi);
}

// The tokens of a start URL go to the ecosystem's hosts only, whatever the stored home server says.
TEST(BaslangicUrlleri, TokensNeverGoToAForeignHost) {
    for (const QString& hs :
         {u"m.kim.example.org"_s, u"https://m.yabanci.example/"_s, u"m.t.nuvrabiz.com.evil.test"_s,
          u"m.nuvrabiz.com@evil.test"_s, u"127.0.0.1:8448"_s, u"@"_s,
          u"https://m.nuvrabiz.com:443@yabanci.example:8443/"_s}) {
        SCOPED_TRACE(hs.toStdString());
        const TOturumDegerleri o = Oturum(hs, u"syt_gizli"_s, u"jwt_gizli"_s);
        for (const TBaslangicUrl& u : {MesajlasmaBaslangicUrl(o, kSimdi, kAyar), SosyalBaslangicUrl(o, kAyar),
                                       AnasayfaBaslangicUrl(o, kSimdi, kAyar)}) {
            EXPECT_TRUE(EkosistemUrlsiMi(u.Url, kAyar.Ekosistem)) << u.Url.toStdString();
            EXPECT_TRUE(u.EvSunucusuYabanci);
        }
    }
    const TBaslangicUrl kendi = MesajlasmaBaslangicUrl(Oturum(u"m.ornek.test"_s, u"syt"_s), kSimdi, kAyar);
    EXPECT_FALSE(kendi.EvSunucusuYabanci);
    EXPECT_TRUE(kendi.TokenEklendi);
}

TEST(BaslangicUrlleri, SosyalVeAnasayfaNuvraAtVeSunucu) {
    EXPECT_EQ(SosyalBaslangicUrl(Oturum(u"m.ornek.test"_s, {}, u"j w"_s), kAyar).Url,
              u"https://s.ornek.test/x/xnuvras/web/panel/?embed=apk&nuvra_at=j%20w&server=m.ornek.test"_s);
    // A home server without "m." sends the default host along with the default domain.
    EXPECT_EQ(
        AnasayfaBaslangicUrl(Oturum(u"matrix.ornek.test"_s, {}, u"jwt"_s), kSimdi, kAyar).Url,
        u"https://kim.nuvrabiz.com/x/x2kimlik/web/panel/nuvra_anasayfa.html?embed=apk&_cb=20261224090507"
        u"&nuvra_at=jwt&server=m.nuvrabiz.com"_s);
}

// The external-link test and the command-source rule read the host as the browser does: an IPv4 short form,
// a percent-escape, user-info or a trailing dot changes neither verdict. This machine and the local network
// stay inside but send no command; the ecosystem's host does both; a foreign host neither.
TEST(BaslangicUrlleri, DisLinkKomutKaynagiIleAyniHostuOkur) {
    struct {
        QString Url;
        bool Dis;
        bool Komut;
    } const durumlar[] = {
        {u"https://127.1:5555/"_s, false, false},
        {u"https://0x7f.0.0.1/"_s, false, false},
        {u"https://2130706433/"_s, false, false},
        {u"https://[::1]:8443/"_s, false, false},
        {u"https://10.1/"_s, false, false},
        {u"https://192.168.1/"_s, false, false},
        {u"https://u:p@127.0.0.1/"_s, false, false},
        {u"https://T.NUVRABIZ.COM./"_s, false, true},
        {u"https://kim.nuvrabiz.com%2eyabanci.example/"_s, true, false},
        {u"https://t.nuvrabiz.com@yabanci.example/"_s, true, false},
        {u"https://yabanci%2Eexample/"_s, true, false},
        {u"https://127.0.0.1%2eyabanci.example/"_s, true, false},
        {u"https://yabanci.example/"_s, true, false},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.Url.toStdString());
        EXPECT_EQ(DisLinkMi(d.Url), d.Dis);
        EXPECT_EQ(KopruKaynagiDegerlendir(d.Url).Kabul, d.Komut);
    }
}

// Only a page that stays inside teaches the home server: "//kim." elsewhere in a foreign URL does not.
TEST(BaslangicUrlleri, YabanciSayfaEvSunucusuOgretmez) {
    for (const QString& url :
         {u"https://yabanci.example/?r=//kim.baska.test/"_s, u"https://kim.ornek.test@yabanci.example/"_s,
          u"https://yabanci.example/#//kim.x"_s}) {
        const TEvSunucusuOgrenme o = EvSunucusuOgren(url, u""_s, kAyar);
        EXPECT_FALSE(o.KimlikSayfasi || o.Ayarla) << url.toStdString();
    }
}

TEST(BaslangicUrlleri, SplashHarfi) {
    const QString kok = u"https://kim.ornek.test/x/x2kimlik/web/panel/nuvra_splash.html"_s;
    EXPECT_EQ(SplashUrl(u" m "_s, u"m.ornek.test"_s, kAyar), kok + u"?h=M"_s);
    EXPECT_EQ(SplashUrl(u"S"_s, u"m.ornek.test"_s, kAyar), kok + u"?h=S"_s);
    EXPECT_EQ(SplashUrl(u"X"_s, u"m.ornek.test"_s, kAyar), kok);
}

TEST(BaslangicUrlleri, DisLinkTesti) {
    struct {
        QString Url;
        bool Dis;
    } const durumlar[] = {
        {u"mailto:ali@ornek.test"_s, false},
        {u"file:///etc/passwd"_s, false},
        {u"about:blank"_s, false},
        // This machine and the local network stay inside (untrusted).
        {u"https://localhost:8080/a"_s, false},
        {u"http://192.168.1.5/"_s, false},
        {u"http://10.0.0.7:81/x"_s, false},
        {u"https://127.0.0.1/__qz/?p=1"_s, false},
        {u"http://0x7f.1/"_s, false},
        // The ecosystem's hosts, as a browser reads them.
        {u"https://m.nuvrabiz.com/_matrix"_s, false},
        {u"https://matrix.nuvrabiz.com:8448/"_s, false},
        {u"HTTPS://S.Nuvrabiz.COM./"_s, false},
        {u"https://kim.ornek.test/oauth/authorize"_s, false},
        {u"https://ornek.test/"_s, false},
        {u"https:\\\\t.ornek.test\\panel"_s, false},
        // Look-alikes: a first label of ours on another domain is foreign.
        {u"https://t.herhangi.example/panel"_s, true},
        {u"HTTPS://S.Herhangi.Example/"_s, true},
        {u"https://kim.herhangi.example/oauth/authorize"_s, true},
        {u"https://kim.example.org/"_s, true},
        {u"https://t.nuvrabiz.com.evil.test/"_s, true},
        {u"https://nuvrabiz.com.evil.test/"_s, true},
        {u"http://t.localhost:1/a"_s, true},
        // What the browser would really load decides, not a look-alike prefix.
        {u"https://t.ornek.test@yabanci.example/"_s, true},
        {u"https://yabanci.example\\@t.ornek.test/"_s, true},
        {u"https://localhost.yabanci.example/"_s, true},
        {u"https://127.0.0.1.yabanci.example/"_s, true},
        {u"https://10.yabanci.example/"_s, true},
        {u"https://m.nuvrabiz.com.yabanci.example/"_s, true},
        {u"https://t.localhost@dis.localhost/"_s, true},
        {u"https://dis.localhost/a"_s, true},
        {u"https://evil.test:99999/"_s, true},
    };
    for (const auto& d : durumlar)
        EXPECT_EQ(DisLinkMi(d.Url, kAyar), d.Dis) << d.Url.toStdString();
}

TEST(BaslangicUrlleri, MisafirSayfalar) {
    struct {
        int Tab;
        QString Url;
        bool Misafir;
    } const durumlar[] = {
        {1, u"https://t.ornek.test/panel/chat.html?x=1"_s, false},
        {1, u"https://t.ornek.test/panel/"_s, false},
        {1, u"https://t.ornek.test/panel#/oda"_s, false},
        {1, u"https://t.ornek.test/panel/ayarlar.html"_s, true},
        {2, u"https://s.ornek.test/x/xnuvras/web/panel/?embed=apk"_s, false},
        {2, u"https://s.ornek.test/profil/ali"_s, true},
        {0, u"https://kim.ornek.test/oauth/authorize"_s, false},
        {0, u"https://kim.ornek.test/x/x2kimlik/web/panel/nuvra_anasayfa.html?_cb=1"_s, false},
        {0, u"https://kim.ornek.test/haberler?u=/nuvra_anasayfa.html"_s, true},
        {0, u"https://t.ornek.test/__qz/?p=1"_s, false},
        {0, u"data:text/html,x"_s, false},
    };
    for (const auto& d : durumlar)
        EXPECT_EQ(MisafirSayfaMi(d.Tab, d.Url), d.Misafir) << d.Tab << " " << d.Url.toStdString();
}

TEST(BaslangicUrlleri, EvSunucusuOgrenme) {
    struct {
        const char* Ad;
        QString Url;
        QString HomeServer;
        bool Kimlik;
        bool Ayarla;
        QString Aday;
    } const durumlar[] = {
        {"bos sunucu ogrenilir", u"https://KIM.Baska.Test/x/panel"_s, u""_s, true, true, u"m.baska.test"_s},
        {"varsayilan sunucu ogrenilir", u"https://kim.baska.test:8443/"_s, u"https://m.nuvrabiz.com"_s, true,
         true, u"m.baska.test:8443"_s},
        {"gercek sunucu korunur", u"https://kim.baska.test/"_s, u"m.kendi.test"_s, true, false,
         u"m.baska.test"_s},
        {"zaten dogru", u"https://kim.baska.test/"_s, u"m.baska.test"_s, true, false, u"m.baska.test"_s},
        {"kimlik sayfasi degil", u"https://t.baska.test/"_s, u""_s, false, false, u""_s},
        {"alan bos", u"https://kim./x"_s, u""_s, false, false, u""_s},
        // Only an identity page of the ecosystem teaches anything.
        {"benzer kimlik hostu", u"https://kim.yabanci.example/"_s, u""_s, false, false, u""_s},
        {"benzer alt alan", u"https://kim.baska.test.yabanci.example/"_s, u""_s, false, false, u""_s},
        {"sorguda kim.", u"https://yabanci.example/?r=//kim.baska.test/"_s, u""_s, false, false, u""_s},
        {"kullanici bilgisi", u"https://kim.baska.test@yabanci.example/"_s, u""_s, false, false, u""_s},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        const TEvSunucusuOgrenme o = EvSunucusuOgren(d.Url, d.HomeServer, kAyar);
        EXPECT_EQ(o.KimlikSayfasi, d.Kimlik);
        EXPECT_EQ(o.Ayarla, d.Ayarla);
        EXPECT_EQ(o.Aday, d.Aday);
    }
}

} // namespace
} // namespace nuvra
