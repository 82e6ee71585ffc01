// The main window's start URLs and the state of the pages its views show.

#include "app/uMatrixLogger.h"
#include "base/HataKorumasi.h"
#include "base/UrlLogFormu.h"
#include "platform/Zaman.h"
#include "session/uMatrixGlobal.h"
#include "shell/BaslangicUrlleri.h"
#include "shell/SayfaSiniflari.h"
#include "shell/u_nuvra_webform.h"

#include <QDateTime>

namespace nuvra {

namespace {

TOturumDegerleri OturumDegerleri() {
    const TMatrixGlobal& g = MatrixGlobal();
    return {g.AccessToken, g.UserId, g.HomeServer, g.PellanAccessToken};
}

// A start URL that had to leave the session's home server aside says so once.
void YabanciEvSunucusuLogu(const TBaslangicUrl& AUrl) {
    if (AUrl.EvSunucusuYabanci)
        TMatrixLogger::Warning(QStringLiteral("[OT285.8k5-URL] HomeServer ekosistem disi, token oraya "
                                              "gonderilmez -> yerlesik sunucu: ") +
                               EvSunucusuHostu(MatrixGlobal().HomeServer));
}

} // namespace

// ---- start URLs ----

void Tf_nuvra_webform::UrlAyarla() {
    const TOturumDegerleri oturum = OturumDegerleri();
    const TUrlAyarlari ayar = TUrlAyarlari::Yerlesik();
    const QDateTime simdi = QDateTime::currentDateTime();
    const QString host = EvSunucusuHostu(oturum.HomeServer);
    TMatrixLogger::Info(QStringLiteral("[OT285.8k4-URL] HomeServer orjinal=") + oturum.HomeServer +
                        QStringLiteral(" temizlenmis=") + host);

    // The identity token goes in only when the URL can be built with it; a failure leaves it out.
    TBaslangicUrl url;
    try {
        url = MesajlasmaBaslangicUrl(oturum, simdi, ayar);
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT748-URL] nuvra_at ekleme hatasi: ") + HataMetni(e));
        TOturumDegerleri tokensiz = oturum;
        tokensiz.PellanAccessToken.clear();
        url = MesajlasmaBaslangicUrl(tokensiz, simdi, ayar);
    }
    YabanciEvSunucusuLogu(url);
    TMatrixLogger::Info(QStringLiteral("[OT136-URL] HomeServer=") + oturum.HomeServer +
                        QStringLiteral(" -> webBase=") + url.WebBase);
    const QString t = QString::number(YerelSaniye(simdi));
    if (url.TokenEklendi)
        TMatrixLogger::Info(QStringLiteral("[OT135-WEBFORM] URL hazir: ") + url.WebBase +
                            QStringLiteral("?embed=apk&t=") + t + QStringLiteral(" (token gizlendi)"));
    else
        TMatrixLogger::Warning(QStringLiteral("[OT135-WEBFORM] Token bos - login yapilmamis"));
    if (url.NuvraAtEklendi)
        TMatrixLogger::Info(QStringLiteral("[OT748-URL] UrlAyarla: nuvra_at eklendi (len=") +
                            QString::number(url.NuvraAtUzunlugu) + QLatin1Char(')'));

    FBaslangicURL = url.Url;
    if (!wb_nuvram)
        return;
    FSekmeler[1].SonUrl = url.Url;
    if (!InternetVarMi()) {
        TMatrixLogger::Warning(
            QStringLiteral("[OT395L] Internet YOK -> chat.html Navigate YAPILMADI, offline ekran. url=") +
            UrlLogFormu(url.Url));
        OfflineEkranGoster(wb_nuvram, url.Url, false);
        return;
    }
    TMatrixLogger::Info(QStringLiteral("[OT285.9O] Navigate chat.html (splash zaten gozukmus)"));
    wb_nuvram->Navigate(url.Url);
    Sessiz([&] { OfflineWatchdogBaslat(wb_nuvram, url.Url); });
}

void Tf_nuvra_webform::NuvrasBaslangicUrlAyarla() {
    if (!wb_nuvras)
        return;
    try {
        const TBaslangicUrl url = SosyalBaslangicUrl(OturumDegerleri(), TUrlAyarlari::Yerlesik());
        YabanciEvSunucusuLogu(url);
        TMatrixLogger::Info(
            QStringLiteral("[OT373.1a-NUVRAS-URL] Navigate -> ") + url.WebBase +
            QStringLiteral("?embed=apk") +
            (url.NuvraAtEklendi ? QStringLiteral(" (nuvra_at gizlendi)") : QStringLiteral(" (token yok)")));
        FOturum->SosyalGezinmeBasladi();
        wb_nuvras->Navigate(url.Url);
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT373.1a-NUVRAS-URL] Navigate hata: ") + HataMetni(e));
    }
}

void Tf_nuvra_webform::NuvraBaslangicUrlAyarla() {
    if (!wb_nuvra)
        return;
    try {
        const TBaslangicUrl url =
            AnasayfaBaslangicUrl(OturumDegerleri(), QDateTime::currentDateTime(), TUrlAyarlari::Yerlesik());
        YabanciEvSunucusuLogu(url);
        TMatrixLogger::Info(
            QStringLiteral("[OT378.1-NUVRA-URL] Navigate -> ") + url.WebBase + QStringLiteral("?embed=apk") +
            (url.NuvraAtEklendi ? QStringLiteral(" (nuvra_at gizlendi)") : QStringLiteral(" (token yok)")));
        wb_nuvra->Navigate(url.Url);
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT378.1-NUVRA-URL] Navigate hata: ") + HataMetni(e));
    }
}

QString Tf_nuvra_webform::SplashUrlYap(const QString& AHarf) const {
    return SplashUrl(AHarf, MatrixGlobal().HomeServer, TUrlAyarlari::Yerlesik());
}

// ---- tabs and views ----

int Tf_nuvra_webform::SekmeNo(const QObject* AGorunum) const {
    if (!AGorunum)
        return -1;
    for (int i = 0; i < static_cast<int>(FSekmeler.size()); ++i)
        if (AGorunum == FSekmeler[i].Gorunum)
            return i;
    return -1;
}

int Tf_nuvra_webform::HedefSekmesi(const QString& AHedef) {
    if (AHedef.compare(QLatin1String("nuvras"), Qt::CaseInsensitive) == 0)
        return 2;
    if (AHedef.compare(QLatin1String("nuvram"), Qt::CaseInsensitive) == 0)
        return 1;
    return 0;
}

// ---- classification ----

bool Tf_nuvra_webform::DisLinkMi(const QString& AUrl) const {
    return nuvra::DisLinkMi(AUrl);
}

bool Tf_nuvra_webform::MisafirSayfaMi(int ATab, const QString& AUrl) const {
    return nuvra::MisafirSayfaMi(ATab, AUrl);
}

bool Tf_nuvra_webform::PellanSayfasiMi() const {
    for (const QString& url :
         {AktifWebUrlAl(), FSekmeler[0].SonUrl, FSekmeler[1].SonUrl, FSekmeler[2].SonUrl})
        if (KimlikUrlMi(url))
            return true;
    return false;
}

QString Tf_nuvra_webform::AktifWebUrlAl() const {
    const QString& son = FSekmeler[AnasayfayaDus(FAktifTab)].SonUrl;
    try {
        const QString guncel = AktifWebBrowser() ? AktifWebBrowser()->GetURL() : QString();
        if (guncel.trimmed().isEmpty() || !guncel.contains(QStringLiteral("://")))
            return son;
        return guncel;
    } catch (...) {
        return son;
    }
}

void Tf_nuvra_webform::SonUrlAyarla(int ATab, const QString& AUrl) {
    FSekmeler[AnasayfayaDus(ATab)].SonUrl = AUrl;
}

void Tf_nuvra_webform::GezinmeBildir(QObject* ASender, const QString& AUrl) {
    const int tab = SekmeNo(ASender);
    if (tab < 0)
        return;
    QString& gezinen = FSekmeler[tab].GezinenUrl;
    if (AUrl.trimmed().isEmpty() || gezinen == AUrl)
        return;
    gezinen = AUrl;
    if (MisafirSayfaMi(tab, AUrl))
        TMatrixLogger::Info(QStringLiteral("[OT943-MISAFIR] sekme=") + QString::number(tab) +
                            QStringLiteral(" misafir sayfa: ") + UrlLogFormu(AUrl).left(160));
    GeriSeritTazele();
}

void Tf_nuvra_webform::KimlikdenEvSunucusuOgren(const QString& AUrl) {
    try {
        TMatrixGlobal& g = MatrixGlobal();
        const TEvSunucusuOgrenme o = EvSunucusuOgren(AUrl, g.HomeServer, TUrlAyarlari::Yerlesik());
        if (!o.KimlikSayfasi)
            return;
        if (o.Ayarla) {
            g.HomeServer = o.Aday;
            TMatrixLogger::Info(QStringLiteral("[OT470-HS-TURET] Kimlik kim.") + o.Alan +
                                QStringLiteral(" -> HomeServer set=") + o.Aday + QStringLiteral(" (eski=") +
                                o.Mevcut + QStringLiteral(", arka plan M/S dogru sunucuya gidecek)"));
        } else {
            TMatrixLogger::Info(QStringLiteral("[OT470-HS-TURET] Kimlik kim.") + o.Alan +
                                QStringLiteral(" ama HomeServer korundu (mevcut=") + o.Mevcut +
                                QStringLiteral(", gercek login/zaten dogru)"));
        }
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT470-HS-TURET] hata: ") + HataMetni(e));
    }
}

void Tf_nuvra_webform::LoginDurumuUygula() {
    try {
        Sessiz([this] { NavbarAktifGoster(); });
        if (LoginVarMi()) {
            TMatrixLogger::Info(QStringLiteral("[OT494-DURUM] login VAR -> M/S gercek icerik navigate"));
            Sessiz([this] { SsoArkaPlanAcPellanToken(MatrixGlobal().PellanAccessToken); });
        } else {
            TMatrixLogger::Info(
                QStringLiteral("[OT494-DURUM] login YOK -> M/S splash (gercek icerik preload YOK)"));
            Sessiz([this] {
                if (wb_nuvram)
                    wb_nuvram->Navigate(SplashUrlYap(QStringLiteral("M")));
            });
            Sessiz([this] {
                if (wb_nuvras)
                    wb_nuvras->Navigate(SplashUrlYap(QStringLiteral("S")));
            });
        }
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT494-DURUM] hata: ") + HataMetni(e));
    }
}

} // namespace nuvra
