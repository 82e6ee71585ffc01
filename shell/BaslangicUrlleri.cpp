/*
 * Builds the addresses the three tabs and their splash pages open, and sorts the addresses they
 * later show. A start URL begins with the session's home server: it is kept when it belongs to the
 * ecosystem and is otherwise replaced by the built-in one, and only then are tokens appended, so
 * the order of these steps decides where a token goes. The social, home and splash builders share
 * one domain rule, while the messaging builder has its own because its host is formed differently.
 * The classifiers work on the URL text and the settings alone, and no state is kept between calls.
 */
#include "shell/BaslangicUrlleri.h"

#include "app/YerlesikAyarlar.h"
#include "base/Surum.h"
#include "bridge/WebUygulamaSozlesmesi.h"

#include <QUrl>

namespace nuvra {

namespace {

const QString kSurum = QString::fromLatin1(kProgramSurumu);

QString Kodla(const QString& AMetin) {
    return QString::fromLatin1(QUrl::toPercentEncoding(AMetin));
}

// "host[:port]" of a URL as a browser reads it.
QString Otorite(const QString& AUrl) {
    const TWebAdresi a = WebAdresiOku(AUrl);
    return a.Host + (a.Port >= 0 ? QLatin1Char(':') + QString::number(a.Port) : QString());
}

// The home-server host of AHomeServer when it is one of the ecosystem's hosts; empty otherwise, so that the
// builders fall back to the built-in home server.
QString GuvenliHomeServer(const QString& AHomeServer, const TUrlAyarlari& AAyar, bool& AYabanci) {
    const QString host = EvSunucusuHostu(AHomeServer);
    AYabanci = false;
    // A value without a host goes back unchanged and is not reported as foreign: having no home
    // server yet is a normal state, and the callers fall back for it by themselves.
    if (host.isEmpty())
        return AHomeServer;
    if (EkosistemUrlsiMi(QStringLiteral("https://") + host + QLatin1Char('/'), AAyar.Ekosistem))
        return AHomeServer;
    AYabanci = true;
    return {};
}

} // namespace

TUrlAyarlari TUrlAyarlari::Yerlesik() {
    const TYerlesikAyarlar& a = YerlesikAyarlar();
    // The values stand in the field order of TUrlAyarlari. The first two both fill strings, so
    // swapping them would still compile and would exchange the home server with the chat origin.
    return {a.EvSunucusu, a.SohbetKokeni, a.MesajSunuculari, TEkosistemTanimi::Ayarlardan(a)};
}

// Replaces a leading "m." and otherwise puts "t." in front, so "m.ornek.com" and "ornek.com" both
// give "t.ornek.com". A port in the host text is carried along.
QString SohbetHostu(const QString& AEvHostu, const TUrlAyarlari& AAyar) {
    if (AEvHostu.startsWith(QLatin1String("m.")))
        return QStringLiteral("t.") + AEvHostu.mid(2);
    if (!AEvHostu.isEmpty())
        return QStringLiteral("t.") + AEvHostu;
    return Otorite(AAyar.SohbetKokeni);
}

// Unlike SohbetHostu, a host without "m." is not adapted but replaced by the default home server,
// because the result is cut from an "m." host. The default must therefore start with "m." itself,
// since two characters are dropped without a further test.
QString UygulamaAlani(const QString& AEvHostu, const TUrlAyarlari& AAyar, QString* AMHost) {
    const QString m =
        (AEvHostu.isEmpty() || !AEvHostu.startsWith(QLatin1String("m."))) ? AAyar.EvSunucusu : AEvHostu;
    if (AMHost)
        *AMHost = m;
    return m.mid(2);
}

// At 10:00 in a zone three hours ahead of UTC the result is 10800 more than the true Unix time, so
// it must not be compared with real UTC timestamps.
qint64 YerelSaniye(const QDateTime& AYerel) {
    // The wall-clock fields read as if they were UTC: the local time without conversion.
    const QDateTime duvar(AYerel.date(), AYerel.time(), Qt::UTC);
    return duvar.toSecsSinceEpoch();
}

TBaslangicUrl MesajlasmaBaslangicUrl(const TOturumDegerleri& AOturumHam, const QDateTime& AYerelSimdi,
                                     const TUrlAyarlari& AAyar) {
    TBaslangicUrl s;
    TOturumDegerleri AOturum = AOturumHam;
    // The copy is changed instead of the caller's session, and everything below reads the copy.
    // Going back to AOturumHam further down would bring a rejected home server back into the
    // "server" parameter.
    AOturum.HomeServer = GuvenliHomeServer(AOturumHam.HomeServer, AAyar, s.EvSunucusuYabanci);
    QString host = EvSunucusuHostu(AOturum.HomeServer);
    const QString yol = QString(sozlesme::kYolSohbetPaneli);
    s.WebBase = host.isEmpty() ? AAyar.SohbetKokeni + yol
                               : QStringLiteral("https://") + SohbetHostu(host, AAyar) + yol;
    // The home server passed its own test, but the host derived from it is a different name and
    // needs a second one. This has to happen before the tokens are appended, because they travel
    // to whatever WebBase names.
    if (!host.isEmpty() && !EkosistemUrlsiMi(s.WebBase, AAyar.Ekosistem)) {
        // A home server of the ecosystem whose chat host is not: the chat app of the built-in settings.
        s.EvSunucusuYabanci = true;
        AOturum.HomeServer.clear();
        host.clear();
        s.WebBase = AAyar.SohbetKokeni + yol;
    }
    const QString t = QString::number(YerelSaniye(AYerelSimdi));
    s.Url = s.WebBase + QStringLiteral("?embed=apk&v=") + kSurum + QStringLiteral("&t=") + t;
    // Without an access token, user and server are left out too. Percent-encoding turns "&" and
    // "=" inside a value into %26 and %3D, so a value can neither start a parameter of its own nor
    // be mistaken for one by the searches below.
    if (!AOturum.AccessToken.isEmpty()) {
        s.Url += QStringLiteral("&token=") + Kodla(AOturum.AccessToken) + QStringLiteral("&user=") +
                 Kodla(AOturum.UserId) + QStringLiteral("&server=") + Kodla(AOturum.HomeServer);
        s.TokenEklendi = true;
    }
    const QString pellan = AOturum.PellanAccessToken.trimmed();
    // When the access token was added, "&server=" is already present with the home server as
    // stored, and a second one is avoided. With only this token, the bare host is sent instead.
    if (!s.Url.contains(QLatin1String("nuvra_at=")) && !pellan.isEmpty()) {
        s.Url += QStringLiteral("&nuvra_at=") + Kodla(pellan);
        if (!s.Url.contains(QLatin1String("&server=")))
            s.Url += QStringLiteral("&server=") + Kodla(host);
        s.NuvraAtEklendi = true;
        s.NuvraAtUzunlugu = pellan.length();
    }
    return s;
}

namespace {

// Starts with "&", so the URL must already have its "?" part. The length recorded is that of the
// trimmed token before encoding, and a token of blanks counts as none.
void NuvraAtEkle(TBaslangicUrl& AUrl, const TOturumDegerleri& AOturum, const QString& AMHost) {
    const QString pellan = AOturum.PellanAccessToken.trimmed();
    if (pellan.isEmpty())
        return;
    AUrl.Url += QStringLiteral("&nuvra_at=") + Kodla(pellan) + QStringLiteral("&server=") + Kodla(AMHost);
    AUrl.NuvraAtEklendi = true;
    AUrl.NuvraAtUzunlugu = pellan.length();
}

// The app domain for the social, home and splash pages: that of HomeServer when its hosts are the
// ecosystem's, else that of the built-in home server.
QString GuvenliUygulamaAlani(const QString& AHomeServer, const TUrlAyarlari& AAyar, QString* AMHost,
                             bool& AYabanci) {
    const QString hs = GuvenliHomeServer(AHomeServer, AAyar, AYabanci);
    QString alan = UygulamaAlani(EvSunucusuHostu(hs), AAyar, AMHost);
    // Both hosts are tested even though a caller uses just one of them, so the social, home and
    // splash pages stay on the same domain: if either host fails, all of them move to the built-in
    // one. The second UygulamaAlani call also rewrites AMHost, which keeps the "server" parameter
    // in step with the page's domain.
    if (!EkosistemUrlsiMi(QStringLiteral("https://kim.") + alan + QLatin1Char('/'), AAyar.Ekosistem) ||
        !EkosistemUrlsiMi(QStringLiteral("https://s.") + alan + QLatin1Char('/'), AAyar.Ekosistem)) {
        AYabanci = true;
        alan = UygulamaAlani(QString(), AAyar, AMHost);
    }
    return alan;
}

} // namespace

TBaslangicUrl SosyalBaslangicUrl(const TOturumDegerleri& AOturum, const TUrlAyarlari& AAyar) {
    TBaslangicUrl s;
    QString mHost;
    const QString alan = GuvenliUygulamaAlani(AOturum.HomeServer, AAyar, &mHost, s.EvSunucusuYabanci);
    s.WebBase = QStringLiteral("https://s.") + alan + QString(sozlesme::kYolSosyalPanel);
    s.Url = s.WebBase + QStringLiteral("?embed=apk");
    NuvraAtEkle(s, AOturum, mHost);
    return s;
}

TBaslangicUrl AnasayfaBaslangicUrl(const TOturumDegerleri& AOturum, const QDateTime& AYerelSimdi,
                                   const TUrlAyarlari& AAyar) {
    TBaslangicUrl s;
    QString mHost;
    const QString alan = GuvenliUygulamaAlani(AOturum.HomeServer, AAyar, &mHost, s.EvSunucusuYabanci);
    s.WebBase = QStringLiteral("https://kim.") + alan + QString(sozlesme::kYolAnasayfa);
    // The time down to the second makes the address differ from one start to the next, so a page
    // cached under an earlier address is not matched.
    s.Url = s.WebBase + QStringLiteral("?embed=apk&_cb=") +
            AYerelSimdi.toString(QStringLiteral("yyyyMMddhhmmss"));
    NuvraAtEkle(s, AOturum, mHost);
    return s;
}

// Only M and S, after trimming and in either case, reach the page: " m " gives "?h=M", while any
// other text gives the plain splash address. No token is added, and a replaced home server is not
// reported to the caller.
QString SplashUrl(const QString& AHarf, const QString& AHomeServer, const TUrlAyarlari& AAyar) {
    bool yabanci = false;
    const QString alan = GuvenliUygulamaAlani(AHomeServer, AAyar, nullptr, yabanci);
    QString url = QStringLiteral("https://kim.") + alan + QString(sozlesme::kYolKimlikSplash);
    const QString harf = AHarf.trimmed().toUpper();
    if (harf == QLatin1String("M") || harf == QLatin1String("S"))
        url += QStringLiteral("?h=") + harf;
    return url;
}

bool DisLinkMi(const QString& AUrl, const TUrlAyarlari& AAyar) {
    const TWebAdresi a = WebAdresiOku(AUrl);
    // Other schemes, such as mailto or about, are not external links here, so a caller that needs
    // to handle them has to do so separately.
    if (a.Sema != QLatin1String("http") && a.Sema != QLatin1String("https"))
        return false;
    // Has to precede the host tests, which would otherwise judge a host that was not read
    // properly.
    if (!a.Gecerli)
        return true;
    return !EkosistemHostuMu(a, AAyar.Ekosistem) && !YerelAgHostuMu(a);
}

bool DisLinkMi(const QString& AUrl) {
    return DisLinkMi(AUrl, TUrlAyarlari::Yerlesik());
}

bool MisafirSayfaMi(int ATab, const QString& AUrl) {
    QString u = AUrl.trimmed().toLower();
    if (!u.startsWith(QLatin1String("http://")) && !u.startsWith(QLatin1String("https://")))
        return false;
    for (const QChar son : {QChar('?'), QChar('#')}) {
        const qsizetype i = u.indexOf(son);
        if (i >= 0)
            u.truncate(i);
    }
    // These paths are reported as not foreign on whichever tab they appear, although they are not
    // panel pages.
    if (u.contains(QLatin1String("/oauth")) || u.contains(QLatin1String("/discover/")) ||
        u.contains(QLatin1String("/__qz/")))
        return false;
    bool kendi = false;
    if (ATab == 1)
        kendi = u.contains(QLatin1String("/panel/chat.html")) ||
                u.contains(QLatin1String("/panel/index.html")) ||
                u.contains(QLatin1String("/panel/share.html")) || u.endsWith(QLatin1String("/panel/")) ||
                u.endsWith(QLatin1String("/panel"));
    else if (ATab == 2)
        kendi = u.contains(QLatin1String("/xnuvras/web/panel"));
    else
        kendi = u.contains(QLatin1String("/nuvra_anasayfa.html"));
    return !kendi;
}

// Changes nothing itself: the caller applies Aday when Ayarla is set. A page that fails the first
// test returns the default result, with KimlikSayfasi false and empty texts.
TEvSunucusuOgrenme EvSunucusuOgren(const QString& AUrl, const QString& AHomeServer,
                                   const TUrlAyarlari& AAyar) {
    TEvSunucusuOgrenme s;
    const TWebAdresi a = WebAdresiOku(AUrl);
    if (!a.Web() || a.Tur != TWebAdresi::THostTuru::Ad || !a.Host.startsWith(QLatin1String("kim.")) ||
        a.Host.size() <= 4 || !EkosistemHostuMu(a, AAyar.Ekosistem))
        return s;
    s.KimlikSayfasi = true;
    // The four characters of "kim." are dropped and the port is kept: "kim.ornek.com:8443" gives
    // the domain "ornek.com:8443" and the candidate "m.ornek.com:8443".
    s.Alan = a.Host.mid(4) + (a.Port >= 0 ? QLatin1Char(':') + QString::number(a.Port) : QString());
    s.Aday = QStringLiteral("m.") + s.Alan;
    s.Mevcut = EvSunucusuHostu(AHomeServer).toLower();
    // Only an empty or still default home server is replaced, so one that was set to something
    // else survives a visit to another identity page. A candidate equal to the current value is no
    // change.
    s.Ayarla = (s.Mevcut.isEmpty() || s.Mevcut == AAyar.EvSunucusu.toLower()) && s.Mevcut != s.Aday &&
               EkosistemUrlsiMi(QStringLiteral("https://") + s.Aday + QLatin1Char('/'), AAyar.Ekosistem);
    return s;
}

} // namespace nuvra
