#include "shell/BaslangicUrlleri.h"

#include "app/YerlesikAyarlar.h"
#include "bridge/WebUygulamaSozlesmesi.h"

#include <QUrl>

namespace nuvra {

namespace {

const QString kSurum = QStringLiteral("1.2.49");

QString Kodla(const QString& AMetin) { return QString::fromLatin1(QUrl::toPercentEncoding(AMetin)); }

// The authority of an http(s) URL text as a browser reads it: up to the first "/", "?", "#" or "\" (which
// browsers take for "/"), without user-info. Without that cut "https://t.x@foreign.example/" would pass
// for the chat host while the browser loads foreign.example.
QString Otorite(const QString& AUrlKucuk) {
    const qsizetype bas = AUrlKucuk.indexOf(QLatin1String("://"));
    if (bas < 0)
        return {};
    QString otorite = AUrlKucuk.mid(bas + 3);
    for (const QChar son : {QChar('/'), QChar('?'), QChar('#'), QChar('\\')}) {
        const qsizetype i = otorite.indexOf(son);
        if (i >= 0)
            otorite.truncate(i);
    }
    const qsizetype et = otorite.lastIndexOf(QLatin1Char('@'));
    return et >= 0 ? otorite.mid(et + 1) : otorite;
}

// The host of an http(s) URL text as a browser loads it, lower case and in ASCII (IDNA) form, with ":port"
// when the URL names one: "\" read as "/" and tabs and line breaks dropped (as browsers do), then user-info,
// percent-escapes and IPv4 short forms ("127.1", "0x7f.0.0.1") read by the URL parser, the same parser that
// reads the origin of a frame that sends a command. Empty when the text does not parse to a host.
QString TarayiciHostu(const QString& AUrl) {
    QString u = AUrl.trimmed();
    u.remove(QLatin1Char('\t')).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    u.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Tolerant: a page's own URL may carry a path the strict parser refuses; the host is read the same.
    const QUrl url(u, QUrl::TolerantMode);
    if (!url.isValid())
        return {};
    QString host = url.host(QUrl::EncodeUnicode).toLower();
    if (host.isEmpty())
        return {};
    if (host.contains(QLatin1Char(':')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    if (url.port() >= 0)
        host += QLatin1Char(':') + QString::number(url.port());
    return host;
}

// AHost is exactly AAd, optionally followed by a port.
bool HostAdi(const QString& AHost, const QString& AAd) {
    return AHost == AAd || (AHost.startsWith(AAd) && AHost.at(AAd.size()) == QLatin1Char(':'));
}

// A dotted-quad IPv4 literal (with an optional port) that begins with APrefix.
bool Ipv4Onekli(const QString& AHost, const QString& APrefix) {
    if (!AHost.startsWith(APrefix))
        return false;
    QString adres = AHost.section(QLatin1Char(':'), 0, 0);
    const QStringList parcalar = adres.split(QLatin1Char('.'));
    if (parcalar.size() != 4)
        return false;
    for (const QString& p : parcalar) {
        bool sayi = false;
        const int d = p.toInt(&sayi);
        if (!sayi || p.isEmpty() || p.size() > 3 || d < 0 || d > 255)
            return false;
    }
    return true;
}

} // namespace

TUrlAyarlari TUrlAyarlari::Yerlesik() {
    const TYerlesikAyarlar& a = YerlesikAyarlar();
    return {a.EvSunucusu, a.SohbetKokeni, a.MesajSunuculari};
}

QString EvSunucusuHostu(const QString& AHomeServer) {
    QString h = AHomeServer;
    if (h.startsWith(QLatin1String("https://")))
        h = h.mid(8);
    else if (h.startsWith(QLatin1String("http://")))
        h = h.mid(7);
    const qsizetype egik = h.indexOf(QLatin1Char('/'));
    return egik >= 0 ? h.left(egik) : h;
}

QString SohbetHostu(const QString& AEvHostu, const TUrlAyarlari& AAyar) {
    if (AEvHostu.startsWith(QLatin1String("m.")))
        return QStringLiteral("t.") + AEvHostu.mid(2);
    if (!AEvHostu.isEmpty())
        return QStringLiteral("t.") + AEvHostu;
    return Otorite(AAyar.SohbetKokeni);
}

QString UygulamaAlani(const QString& AEvHostu, const TUrlAyarlari& AAyar, QString* AMHost) {
    const QString m = (AEvHostu.isEmpty() || !AEvHostu.startsWith(QLatin1String("m."))) ? AAyar.EvSunucusu
                                                                                        : AEvHostu;
    if (AMHost)
        *AMHost = m;
    return m.mid(2);
}

qint64 YerelSaniye(const QDateTime& AYerel) {
    // The wall-clock fields read as if they were UTC: the local time without conversion.
    const QDateTime duvar(AYerel.date(), AYerel.time(), Qt::UTC);
    return duvar.toSecsSinceEpoch();
}

TBaslangicUrl MesajlasmaBaslangicUrl(const TOturumDegerleri& AOturum, const QDateTime& AYerelSimdi,
                                      const TUrlAyarlari& AAyar) {
    TBaslangicUrl s;
    const QString host = EvSunucusuHostu(AOturum.HomeServer);
    const QString yol = QString(sozlesme::kYolSohbetPaneli);
    s.WebBase = host.isEmpty() ? AAyar.SohbetKokeni + yol
                               : QStringLiteral("https://") + SohbetHostu(host, AAyar) + yol;
    const QString t = QString::number(YerelSaniye(AYerelSimdi));
    s.Url = s.WebBase + QStringLiteral("?embed=apk&v=") + kSurum + QStringLiteral("&t=") + t;
    // A stored home server that a browser reads as another host (user-info in it) gets no token.
    s.YabanciHost = DisLinkMi(s.WebBase, AAyar);
    if (s.YabanciHost)
        return s;
    if (!AOturum.AccessToken.isEmpty()) {
        s.Url += QStringLiteral("&token=") + Kodla(AOturum.AccessToken) + QStringLiteral("&user=") +
                 Kodla(AOturum.UserId) + QStringLiteral("&server=") + Kodla(AOturum.HomeServer);
        s.TokenEklendi = true;
    }
    const QString pellan = AOturum.PellanAccessToken.trimmed();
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

void NuvraAtEkle(TBaslangicUrl& AUrl, const TOturumDegerleri& AOturum, const QString& AMHost,
                 const TUrlAyarlari& AAyar) {
    AUrl.YabanciHost = DisLinkMi(AUrl.WebBase, AAyar);
    const QString pellan = AOturum.PellanAccessToken.trimmed();
    if (pellan.isEmpty() || AUrl.YabanciHost)
        return;
    AUrl.Url += QStringLiteral("&nuvra_at=") + Kodla(pellan) + QStringLiteral("&server=") + Kodla(AMHost);
    AUrl.NuvraAtEklendi = true;
    AUrl.NuvraAtUzunlugu = pellan.length();
}

} // namespace

TBaslangicUrl SosyalBaslangicUrl(const TOturumDegerleri& AOturum, const TUrlAyarlari& AAyar) {
    TBaslangicUrl s;
    QString mHost;
    const QString alan = UygulamaAlani(EvSunucusuHostu(AOturum.HomeServer), AAyar, &mHost);
    s.WebBase = QStringLiteral("https://s.") + alan + QString(sozlesme::kYolSosyalPanel);
    s.Url = s.WebBase + QStringLiteral("?embed=apk");
    NuvraAtEkle(s, AOturum, mHost, AAyar);
    return s;
}

TBaslangicUrl AnasayfaBaslangicUrl(const TOturumDegerleri& AOturum, const QDateTime& AYerelSimdi,
                                    const TUrlAyarlari& AAyar) {
    TBaslangicUrl s;
    QString mHost;
    const QString alan = UygulamaAlani(EvSunucusuHostu(AOturum.HomeServer), AAyar, &mHost);
    s.WebBase = QStringLiteral("https://kim.") + alan + QString(sozlesme::kYolAnasayfa);
    s.Url = s.WebBase + QStringLiteral("?embed=apk&_cb=") + AYerelSimdi.toString(QStringLiteral("yyyyMMddhhmmss"));
    NuvraAtEkle(s, AOturum, mHost, AAyar);
    return s;
}

QString SplashUrl(const QString& AHarf, const QString& AHomeServer, const TUrlAyarlari& AAyar) {
    const QString alan = UygulamaAlani(EvSunucusuHostu(AHomeServer), AAyar);
    QString url = QStringLiteral("https://kim.") + alan + QString(sozlesme::kYolKimlikSplash);
    const QString harf = AHarf.trimmed().toUpper();
    if (harf == QLatin1String("M") || harf == QLatin1String("S"))
        url += QStringLiteral("?h=") + harf;
    return url;
}

bool DisLinkMi(const QString& AUrl, const TUrlAyarlari& AAyar) {
    const QString u = AUrl.trimmed().toLower();
    if (!u.startsWith(QLatin1String("https://")) && !u.startsWith(QLatin1String("http://")))
        return false;
    const QString host = TarayiciHostu(u);
    for (const char* onek : {"t.", "s.", "kim."})
        if (host.startsWith(QLatin1String(onek)))
            return false;
    for (const QString& sunucu : AAyar.MesajSunuculari)
        if (!sunucu.isEmpty() && HostAdi(host, sunucu.toLower()))
            return false;
    if (HostAdi(host, QStringLiteral("127.0.0.1")) || HostAdi(host, QStringLiteral("localhost")))
        return false;
    if (Ipv4Onekli(host, QStringLiteral("10.")) || Ipv4Onekli(host, QStringLiteral("192.168.")))
        return false;
    return true;
}

bool DisLinkMi(const QString& AUrl) { return DisLinkMi(AUrl, TUrlAyarlari::Yerlesik()); }

bool MisafirSayfaMi(int ATab, const QString& AUrl) {
    QString u = AUrl.trimmed().toLower();
    if (!u.startsWith(QLatin1String("http://")) && !u.startsWith(QLatin1String("https://")))
        return false;
    for (const QChar son : {QChar('?'), QChar('#')}) {
        const qsizetype i = u.indexOf(son);
        if (i >= 0)
            u.truncate(i);
    }
    if (u.contains(QLatin1String("/oauth")) || u.contains(QLatin1String("/discover/")) ||
        u.contains(QLatin1String("/__qz/")))
        return false;
    bool kendi = false;
    if (ATab == 1)
        kendi = u.contains(QLatin1String("/panel/chat.html")) || u.contains(QLatin1String("/panel/index.html")) ||
                u.contains(QLatin1String("/panel/share.html")) || u.endsWith(QLatin1String("/panel/")) ||
                u.endsWith(QLatin1String("/panel"));
    else if (ATab == 2)
        kendi = u.contains(QLatin1String("/xnuvras/web/panel"));
    else
        kendi = u.contains(QLatin1String("/nuvra_anasayfa.html"));
    return !kendi;
}

TEvSunucusuOgrenme EvSunucusuOgren(const QString& AUrl, const QString& AHomeServer, const TUrlAyarlari& AAyar) {
    TEvSunucusuOgrenme s;
    if (DisLinkMi(AUrl, AAyar))
        return s;
    const QString u = AUrl.toLower();
    const qsizetype i = u.indexOf(QLatin1String("//kim."));
    if (i < 0)
        return s;
    QString alan = u.mid(i + 6);
    for (const QChar son : {QChar('/'), QChar('?'), QChar('#')}) {
        const qsizetype j = alan.indexOf(son);
        if (j >= 0)
            alan.truncate(j);
    }
    if (alan.isEmpty())
        return s;
    s.KimlikSayfasi = true;
    s.Alan = alan;
    s.Aday = QStringLiteral("m.") + alan;
    s.Mevcut = EvSunucusuHostu(AHomeServer).toLower();
    s.Ayarla = (s.Mevcut.isEmpty() || s.Mevcut == AAyar.EvSunucusu.toLower()) && s.Mevcut != s.Aday;
    return s;
}

} // namespace nuvra
