/*
 * Builds the settings in two layers: defaults computed from one home-server host, then the usable
 * values of the ini file put over them. Oku settles the home server first because other defaults
 * follow from it, collects the names of rejected keys and reports them in a single log line. The
 * result lives in one process-wide object behind gKilit, created on the first read or load and
 * overwritten in place by later loads. gNesil rises with each load, which tells callers that
 * values they derived earlier are out of date.
 */
#include "app/YerlesikAyarlar.h"

#include "app/EkosistemHostlari.h"
#include "app/uIniHelper.h"
#include "app/uMatrixLogger.h"
#include "base/HostKurali.h"
#include "platform/Klasorler.h"

#include <QRegularExpression>
#include <QUrl>

#include <atomic>
#include <mutex>

namespace nuvra {

namespace {

const QString kBolum = QStringLiteral("sunucu");

// Accepts http and https with a host and without a user name or password. With AYalnizKoken it
// must be a bare origin: a lone "/" as path passes, while "/app", a query or a fragment does not.
bool GecerliHttpUrl(const QString& AUrl, bool AYalnizKoken) {
    const QUrl u(AUrl, QUrl::StrictMode);
    if (!u.isValid() || u.host().isEmpty() || !u.userInfo().isEmpty())
        return false;
    if (u.scheme() != QLatin1String("https") && u.scheme() != QLatin1String("http"))
        return false;
    return !AYalnizKoken || ((u.path().isEmpty() || u.path() == "/") && !u.hasQuery() && !u.hasFragment());
}

QString MsizHost(const QString& AEvSunucusu) {
    return AEvSunucusu.startsWith(QLatin1String("m.")) ? AEvSunucusu.mid(2) : AEvSunucusu;
}

std::mutex gKilit;
TYerlesikAyarlar* gAyarlar = nullptr;
std::atomic<std::uint64_t> gNesil{0};

} // namespace

// With "m.example.org:8448", kok is "example.org:8448": the chat host becomes "t.example.org:8448"
// and the identity host "kim.example.org:8448". The port stays in these and is cut only for the
// ecosystem domain. A host without "m." is used whole.
TYerlesikAyarlar TYerlesikAyarlar::Varsayilan(const QString& AEvSunucusu) {
    TYerlesikAyarlar a;
    const QString kok = MsizHost(AEvSunucusu);
    a.EvSunucusu = AEvSunucusu;
    a.SohbetKokeni = QStringLiteral("https://t.") + kok;
    a.MesajSunuculari = {AEvSunucusu};
    a.KimlikSunucusu = QStringLiteral("kim.") + kok;
    a.AnaSite = QStringLiteral("https://") + kok;
    // A single-label app domain ("localhost") is no domain to admit as a whole: its named hosts still are.
    const QString alan = kok.section(QLatin1Char(':'), 0, 0).toLower();
    if (alan.contains(QLatin1Char('.')))
        a.EkosistemAlanlari = {alan};
    a.Yoklama204Birincil = QStringLiteral("https://www.gstatic.com/generate_204");
    a.Yoklama204Ikincil = QStringLiteral("https://clients3.google.com/generate_204");
    return a;
}

QString TYerlesikAyarlar::DosyaYolu(const QString& AProgramKlasoru) {
    const QString ortam = platform::Ortam("NUVRA_AYAR_DOSYASI");
    if (!ortam.isEmpty())
        return ortam;
    return AProgramKlasoru + QStringLiteral("/nuvra_ayar.ini");
}

TYerlesikAyarlar TYerlesikAyarlar::Oku(const QString& ADosya) {
    const TIniDosyasi ini = TIniDosyasi::Oku(ADosya);
    if (ini.Durum() == TIniDosyasi::TDurum::Yok) {
        TMatrixLogger::Info(QStringLiteral("[AYAR] ayar dosyasi yok, yerlesik degerler kullaniliyor: ") +
                            ADosya);
        return Varsayilan();
    }
    if (ini.Durum() == TIniDosyasi::TDurum::Okunamadi) {
        TMatrixLogger::Warning(QStringLiteral("[AYAR] ayar dosyasi okunamadi (") + ini.Hata() +
                               QStringLiteral("), yerlesik degerler kullaniliyor: ") + ADosya);
        return Varsayilan();
    }

    QStringList gecersiz;
    auto oku = [&](const char* AAnahtar) {
        return ini.Deger(kBolum, QString::fromLatin1(AAnahtar), QString());
    };

    // Must be settled before Varsayilan runs. The "m." is required because MsizHost strips just
    // that label to get the app domain. If the file sets only ev_sunucusu=m.example.org, the chat,
    // identity and main site hosts move to example.org as well.
    QString ev = oku("ev_sunucusu");
    if (!ev.isEmpty() && (!GecerliHost(ev) || !ev.startsWith(QLatin1String("m.")))) {
        gecersiz << QStringLiteral("ev_sunucusu");
        ev.clear();
    }
    TYerlesikAyarlar a = Varsayilan(ev.isEmpty() ? Varsayilan().EvSunucusu : ev);

    auto url = [&](const char* AAnahtar, QString& AHedef, bool AYalnizKoken) {
        const QString d = oku(AAnahtar);
        if (d.isEmpty())
            return;
        // An accepted origin loses its trailing slash and so has the same form as the built-in
        // ones. The probe addresses are kept as written, since a slash there is part of the path.
        if (GecerliHttpUrl(d, AYalnizKoken))
            AHedef = AYalnizKoken && d.endsWith('/') ? d.chopped(1) : d;
        else
            gecersiz << QString::fromLatin1(AAnahtar);
    };
    url("sohbet_kokeni", a.SohbetKokeni, true);
    url("ana_site", a.AnaSite, true);
    url("yoklama_204_birincil", a.Yoklama204Birincil, false);
    url("yoklama_204_ikincil", a.Yoklama204Ikincil, false);

    const QString mesaj = oku("mesaj_sunuculari");
    if (!mesaj.isEmpty()) {
        QStringList liste;
        bool hepsiGecerli = true;
        for (const QString& parca : mesaj.split(',', Qt::SkipEmptyParts)) {
            const QString h = parca.trimmed();
            if (GecerliHost(h))
                liste << h;
            else
                hepsiGecerli = false;
        }
        // All or nothing: one bad entry rejects the whole list, and the home server stays as the
        // only host. Empty parts are skipped, so "a.org,,b.org" gives two hosts, while "," alone
        // gives none and counts as invalid.
        if (hepsiGecerli && !liste.isEmpty())
            a.MesajSunuculari = liste;
        else
            gecersiz << QStringLiteral("mesaj_sunuculari");
    }

    const QString kimlik = oku("kimlik_sunucusu");
    if (!kimlik.isEmpty()) {
        if (GecerliHost(kimlik))
            a.KimlikSunucusu = kimlik;
        else
            gecersiz << QStringLiteral("kimlik_sunucusu");
    }
    a.CaDosyasi = oku("ca_dosyasi");
    const QString imza = oku("guncelleme_imza_anahtari");
    if (!imza.isEmpty()) {
        // A key that cannot be one is kept as it is written: the updater then refuses every update
        // rather than falling back to unsigned ones.
        a.GuncellemeImzaAnahtari = imza;
        const auto ham =
            QByteArray::fromBase64Encoding(imza.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        // An Ed25519 public key has 32 bytes, which makes 44 Base64 characters with padding.
        if (!ham || ham.decoded.size() != 32)
            gecersiz << QStringLiteral("guncelleme_imza_anahtari");
    }

    const QString alanlar = oku("ekosistem_alanlari");
    if (!alanlar.isEmpty() && !EkosistemAlanlariOku(alanlar, a.EkosistemAlanlari))
        gecersiz << QStringLiteral("ekosistem_alanlari");

    if (!gecersiz.isEmpty() || ini.BozukSatirSayisi() > 0) {
        TMatrixLogger::Warning(QStringLiteral("[AYAR] ayar dosyasi kismen bozuk (bozuk satir=") +
                               QString::number(ini.BozukSatirSayisi()) + QStringLiteral(", gecersiz=") +
                               gecersiz.join(',') + QStringLiteral("), bunlar icin yerlesik degerler: ") +
                               ADosya);
    } else {
        TMatrixLogger::Info(QStringLiteral("[AYAR] ayarlar okundu: ") + ADosya +
                            QStringLiteral(" ev_sunucusu=") + a.EvSunucusu);
    }
    return a;
}

// The file is read and the outcome logged before gKilit is taken, so readers do not wait for the
// disk.
void YerlesikAyarlariYukle(const QString& AProgramKlasoru) {
    TYerlesikAyarlar okunan = TYerlesikAyarlar::Oku(TYerlesikAyarlar::DosyaYolu(AProgramKlasoru));
    std::lock_guard<std::mutex> kilit(gKilit);
    if (!gAyarlar)
        gAyarlar = new TYerlesikAyarlar(std::move(okunan));
    else
        *gAyarlar = std::move(okunan);
    // Raised once the new values are in place: whoever sees the new number and then calls
    // YerlesikAyarlar gets the new values.
    ++gNesil;
}

// The object is not freed or moved, so the reference stays valid and shows the new values after a
// load. Creating the defaults here does not raise gNesil.
const TYerlesikAyarlar& YerlesikAyarlar() {
    std::lock_guard<std::mutex> kilit(gKilit);
    if (!gAyarlar)
        gAyarlar = new TYerlesikAyarlar(TYerlesikAyarlar::Varsayilan());
    return *gAyarlar;
}

std::uint64_t YerlesikAyarlarNesli() {
    return gNesil.load();
}

} // namespace nuvra
