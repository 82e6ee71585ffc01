// The host and URL classification: which pages stay inside, which frames may send commands, where
// webview_navigate may go, which hosts receive tokens in start URLs and which pages teach the home server.
// The invariants hold for any sound host rule: a path never changes what a host is, a host read once reads
// the same when its origin is written out again, every rule that trusts a host trusts only the ecosystem's
// own (over HTTPS, plain http only on an origin the settings name with "http://"), and a token never leaves
// for a host outside the ecosystem.
#include "app/EkosistemHostlari.h"
#include "app/YerlesikAyarlar.h"
#include "bridge/KopruGuvenligi.h"
#include "FuzzOrtak.h"
#include "shell/BaslangicUrlleri.h"
#include "shell/SayfaSiniflari.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QUrl>

#include <fuzzer/FuzzedDataProvider.h>

using namespace nuvra;
using namespace nuvra::fuzz;

namespace {

const QString kSohbetKokeni = QStringLiteral("https://t.nuvrabiz.com:8443");
const QString kToken = QStringLiteral("MTOKENq7w3");
const QString kPellanToken = QStringLiteral("PTOKENz9k1");

// The same settings with one plain-http origin named.
TEkosistemTanimi DuzHttpTanimi() {
    TYerlesikAyarlar y = TYerlesikAyarlar::Varsayilan(QStringLiteral("m.nuvrabiz.com"));
    y.EkosistemAlanlari << QStringLiteral("http://t.nuvrabiz.com:8080");
    return TEkosistemTanimi::Ayarlardan(y);
}

TUrlAyarlari Ayarlar() {
    TYerlesikAyarlar y = TYerlesikAyarlar::Varsayilan(QStringLiteral("m.nuvrabiz.com"));
    y.MesajSunuculari = {QStringLiteral("m.nuvrabiz.com"), QStringLiteral("matrix.nuvrabiz.com:8448")};
    return {y.EvSunucusu, y.SohbetKokeni, y.MesajSunuculari, TEkosistemTanimi::Ayarlardan(y)};
}

// A host read from a URL reads the same from its origin written out again.
void AdresKararli(const QString& AUrl) {
    const TWebAdresi a = WebAdresiOku(AUrl);
    if (!a.Gecerli)
        return;
    const TWebAdresi b = WebAdresiOku(a.Koken() + QLatin1Char('/'));
    Gerekli(b.Gecerli && b.Host == a.Host && b.EtkinPort() == a.EtkinPort() && b.Tur == a.Tur,
            "host kokeninden ayni okunur", AUrl + QStringLiteral(" -> ") + a.Koken());
}

// The authority part a text-based reader and a URL parser agree on: no path, query or fragment
// delimiters (a browser also reads "\" as "/").
QString OtoriteParcasi(QString AMetin) {
    AMetin.remove(QRegularExpression(QStringLiteral(R"([/?#\\])")));
    return AMetin;
}

void KokenBicimi(const TKopruKaynagi& AK, const QString& AGirdi) {
    const qsizetype ayrac = AK.Koken.indexOf(QLatin1String("://"));
    if (ayrac < 0)
        return;
    const QString otorite = AK.Koken.mid(ayrac + 3);
    Gerekli(!otorite.contains(u'/') && !otorite.contains(u'?') && !otorite.contains(u'#') &&
                !otorite.contains(u'@'),
            "koken yol, sorgu, parca ve kullanici bilgisi tasimaz",
            AGirdi + QStringLiteral(" -> ") + AK.Koken);
    // An origin judged once is judged the same when it is handed in again.
    const TKopruKaynagi tekrar = KopruKaynagiDegerlendir(AK.Koken);
    Gerekli(tekrar.Koken == AK.Koken && tekrar.Kabul == AK.Kabul, "koken yeniden degerlendirilince ayni",
            AGirdi + QStringLiteral(" -> ") + AK.Koken + QStringLiteral(" -> ") + tekrar.Koken);
}

void BaslangicUrlKontrolu(const TBaslangicUrl& AUrl, const TUrlAyarlari& AAyar, const QString& AEvSunucusu) {
    const QString ayrinti = AEvSunucusu + QStringLiteral(" -> ") + AUrl.Url;
    Gerekli(!AUrl.WebBase.contains(kToken) && !AUrl.WebBase.contains(kPellanToken),
            "baslangic URL'sinin log tabani token tasimaz", ayrinti);
    if (AUrl.TokenEklendi || AUrl.NuvraAtEklendi)
        Gerekli(EkosistemUrlsiMi(AUrl.Url, AAyar.Ekosistem), "token yalniz ekosistemin hostuna gider",
                ayrinti);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AVeri, size_t ABoyut) {
    return Koru([&] {
        FuzzedDataProvider veri(AVeri, ABoyut);
        const QString bir = Parca(veri, 200);
        const QString iki = Parca(veri, 200);
        const QString url = Kalan(veri);
        static const TUrlAyarlari ayar = Ayarlar();

        // Every classification of any text; an ecosystem page always stays inside.
        const bool dis = DisLinkMi(url, ayar);
        const bool ekosistem = EkosistemUrlsiMi(url, ayar.Ekosistem);
        Gerekli(!(ekosistem && dis), "ekosistemin sayfasi dis link sayilmaz", url);
        // HTTPS only, unless the settings name a plain-http origin, and then that origin alone.
        const TWebAdresi adres = WebAdresiOku(url);
        if (ekosistem)
            Gerekli(adres.Sema == QLatin1String("https"), "duz http ekosistem sayilmaz", url);
        static const TEkosistemTanimi duzTanim = DuzHttpTanimi();
        if (adres.Sema == QLatin1String("http") && EkosistemUrlsiMi(url, duzTanim))
            Gerekli(adres.Host == QLatin1String("t.nuvrabiz.com") && adres.EtkinPort() == 8080,
                    "duz http yalniz adlandirilan kokende ekosistemdir", url);
        AdresKararli(url);
        KimlikUrlMi(url);
        for (int sekme = 0; sekme < 3; ++sekme)
            MisafirSayfaMi(sekme, url);

        // A path, query or fragment never changes what the host is. (With no authority at all a browser skips
        // the slashes and reads the "path" as the host: "https:///kim.x/" is kim.x.)
        const QString otorite = OtoriteParcasi(bir);
        QString otoriteAsil = otorite;
        otoriteAsil.remove(QRegularExpression(QStringLiteral("[\\t\\n\\r]")));
        for (const char* sema : {"https://", "http://"}) {
            if (otoriteAsil.isEmpty())
                break;
            const QString kok = QLatin1String(sema) + otorite + QLatin1Char('/');
            Gerekli(DisLinkMi(kok, ayar) == DisLinkMi(kok + iki, ayar), "yol host kararini degistirmez",
                    kok + QStringLiteral(" | ") + iki);
            Gerekli(EkosistemUrlsiMi(kok, ayar.Ekosistem) == EkosistemUrlsiMi(kok + iki, ayar.Ekosistem),
                    "yol ekosistem kararini degistirmez", kok + QStringLiteral(" | ") + iki);
            const TKopruKaynagi k1 = KopruKaynagiDegerlendir(kok);
            const TKopruKaynagi k2 = KopruKaynagiDegerlendir(kok + iki);
            if (k1.Kabul && k2.Kabul)
                Gerekli(k1.Koken == k2.Koken, "yol kokeni degistirmez", kok + QStringLiteral(" | ") + iki);
            KokenBicimi(k1, kok);
            // The command-source rule asks the one host definition (with the built-in settings, which the
            // one-argument rule uses).
            if (k1.Koken.startsWith(QLatin1String("http")))
                Gerekli(k1.Kabul == EkosistemUrlsiMi(kok), "komut kaynagi ekosistem tanimina sorar", kok);
        }

        // The frame the engine names.
        const TKopruKaynagi kaynak = KopruKaynagiDegerlendir(url);
        KokenBicimi(kaynak, url);
        if (kaynak.Kabul && kaynak.Koken.startsWith(QLatin1String("http")))
            Gerekli(EkosistemUrlsiMi(kaynak.Koken + QLatin1Char('/')) &&
                        !DisLinkMi(kaynak.Koken + QLatin1Char('/')),
                    "kabul edilen koken ekosistemindir", url);

        // webview_navigate: an http(s) page with a host and without user-info; a relative target stays on
        // the chat app's origin. The result passes again unchanged.
        if (const std::optional<QString> hedef = WebviewNavigateHedefi(iki, kSohbetKokeni)) {
            const QUrl u(*hedef, QUrl::StrictMode);
            Gerekli(u.isValid() &&
                        (u.scheme().toLower() == QLatin1String("https") ||
                         u.scheme().toLower() == QLatin1String("http")) &&
                        !u.host().isEmpty() && u.userInfo().isEmpty(),
                    "webview_navigate hedefi kullanici bilgisiz bir web adresi", iki);
            if (!iki.contains(QLatin1String("://")))
                Gerekli(u.host() == QLatin1String("t.nuvrabiz.com") && u.port() == 8443,
                        "goreli hedef sohbet kokeninde kalir", iki + QStringLiteral(" -> ") + *hedef);
            Gerekli(WebviewNavigateHedefi(*hedef, kSohbetKokeni) == hedef, "hedef ikinci kez ayni", *hedef);
        }

        // Start URLs for any stored home server: tokens reach the ecosystem's hosts only.
        TOturumDegerleri oturum;
        oturum.AccessToken = kToken;
        oturum.UserId = QStringLiteral("@ali:nuvrabiz.com");
        oturum.HomeServer = bir;
        oturum.PellanAccessToken = kPellanToken;
        const QDateTime simdi(QDate(2026, 1, 2), QTime(3, 4, 5));
        BaslangicUrlKontrolu(MesajlasmaBaslangicUrl(oturum, simdi, ayar), ayar, bir);
        BaslangicUrlKontrolu(SosyalBaslangicUrl(oturum, ayar), ayar, bir);
        BaslangicUrlKontrolu(AnasayfaBaslangicUrl(oturum, simdi, ayar), ayar, bir);
        SplashUrl(iki, bir, ayar);

        // Home-server learning: only an ecosystem page teaches a home server, and only one of the ecosystem.
        const TEvSunucusuOgrenme ogrenme = EvSunucusuOgren(url, iki, ayar);
        if (ogrenme.KimlikSayfasi || ogrenme.Ayarla)
            Gerekli(ekosistem, "ev sunucusu yalniz ekosistemin sayfasindan ogrenilir", url);
        if (ogrenme.Ayarla)
            Gerekli(EkosistemUrlsiMi(QStringLiteral("https://") + ogrenme.Aday + QLatin1Char('/'),
                                     ayar.Ekosistem),
                    "ogrenilen ev sunucusu ekosistemindir", url);
    });
}
