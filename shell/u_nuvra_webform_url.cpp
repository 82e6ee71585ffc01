// The main window's start URLs and the state of the pages its views show.

#include "shell/u_nuvra_webform.h"

#include "app/uMatrixLogger.h"
#include "platform/Zaman.h"
#include "session/uMatrixGlobal.h"
#include "shell/BaslangicUrlleri.h"
#include "shell/FormKorumasi.h"
#include "shell/SayfaSiniflari.h"
#include "base/UrlLogFormu.h"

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
        TMatrixLogger::Warning(QStringLiteral("[OT748-URL] nuvra_at ekleme hatasi: ") + HataMesaji(e));
        TOturumDegerleri tokensiz = oturum;
        tokensiz.PellanAccessToken.clear();
        url = MesajlasmaBaslangicUrl(tokensiz, simdi, ayar);
    }
    YabanciEvSunucusuLogu(url);
    TMatrixLogger::Info(QStringLiteral("[OT136-URL] HomeServer=") + oturum.HomeServer +
                        QStringLiteral(" -> webBase=") + url.WebBase);
    const QString t = QString::number(YerelSaniye(simdi));
    if (url.TokenEklendi)
        TMatrixLogger::Info(QStringLiteral("[OT135-WEBFORM] URL hazir: ") + url.WebBase + QStringLiteral("?embed=apk&t=") +
                            t + QStringLiteral(" (token gizlendi)"));
    else
        TMatrixLogger::Warning(QStringLiteral("[OT135-WEBFORM] Token bos - login yapilmamis"));
    if (url.NuvraAtEklendi)
        TMatrixLogger::Info(QStringLiteral("[OT748-URL] UrlAyarla: nuvra_at eklendi (len=") +
                            QString::number(url.NuvraAtUzunlugu) + QLatin1Char(')'));

    FBaslangicURL = url.Url;
    if (!wb_nuvram)
        return;
    FSonUrlNuvram = url.Url;
    if (!InternetVarMi()) {
        TMatrixLogger::Warning(QStringLiteral("[OT395L] Internet YOK -> chat.html Navigate YAPILMADI, offline ekran. url=") +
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
        TMatrixLogger::Info(QStringLiteral("[OT373.1a-NUVRAS-URL] Navigate -> ") + url.WebBase +
                            QStringLiteral("?embed=apk") +
                            (url.NuvraAtEklendi ? QStringLiteral(" (nuvra_at gizlendi)") : QStringLiteral(" (token yok)")));
        FNuvrasSonNavTick = platform::Zaman().Tick32();
        wb_nuvras->Navigate(url.Url);
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT373.1a-NUVRAS-URL] Navigate hata: ") + HataMesaji(e));
    }
}

void Tf_nuvra_webform::NuvraBaslangicUrlAyarla() {
    if (!wb_nuvra)
        return;
    try {
        const TBaslangicUrl url =
            AnasayfaBaslangicUrl(OturumDegerleri(), QDateTime::currentDateTime(), TUrlAyarlari::Yerlesik());
        YabanciEvSunucusuLogu(url);
        TMatrixLogger::Info(QStringLiteral("[OT378.1-NUVRA-URL] Navigate -> ") + url.WebBase +
                            QStringLiteral("?embed=apk") +
                            (url.NuvraAtEklendi ? QStringLiteral(" (nuvra_at gizlendi)") : QStringLiteral(" (token yok)")));
        wb_nuvra->Navigate(url.Url);
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT378.1-NUVRA-URL] Navigate hata: ") + HataMesaji(e));
    }
}

QString Tf_nuvra_webform::SplashUrlYap(const QString& AHarf) const {
    return SplashUrl(AHarf, MatrixGlobal().HomeServer, TUrlAyarlari::Yerlesik());
}

// ---- classification ----

bool Tf_nuvra_webform::DisLinkMi(const QString& AUrl) const { return nuvra::DisLinkMi(AUrl); }

bool Tf_nuvra_webform::MisafirSayfaMi(int ATab, const QString& AUrl) const { return nuvra::MisafirSayfaMi(ATab, AUrl); }

bool Tf_nuvra_webform::PellanSayfasiMi() const {
    for (const QString& url : {AktifWebUrlAl(), FSonUrlNuvra, FSonUrlNuvram, FSonUrlNuvras})
        if (KimlikUrlMi(url))
            return true;
    return false;
}

QString Tf_nuvra_webform::AktifWebUrlAl() const {
    const QString& son = FAktifTab == 1 ? FSonUrlNuvram : FAktifTab == 2 ? FSonUrlNuvras : FSonUrlNuvra;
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
    (ATab == 1 ? FSonUrlNuvram : ATab == 2 ? FSonUrlNuvras : FSonUrlNuvra) = AUrl;
}

void Tf_nuvra_webform::GezinmeBildir(QObject* ASender, const QString& AUrl) {
    int tab = -1;
    if (ASender && ASender == wb_nuvram)
        tab = 1;
    else if (ASender && ASender == wb_nuvras)
        tab = 2;
    else if (ASender && ASender == wb_nuvra)
        tab = 0;
    if (tab < 0)
        return;
    if (AUrl.trimmed().isEmpty() || FGezinenUrl[tab] == AUrl)
        return;
    FGezinenUrl[tab] = AUrl;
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
                                QStringLiteral(" -> HomeServer set=") + o.Aday + QStringLiteral(" (eski=") + o.Mevcut +
                                QStringLiteral(", arka plan M/S dogru sunucuya gidecek)"));
        } else {
            TMatrixLogger::Info(QStringLiteral("[OT470-HS-TURET] Kimlik kim.") + o.Alan +
                                QStringLiteral(" ama HomeServer korundu (mevcut=") + o.Mevcut +
                                QStringLiteral(", gercek login/zaten dogru)"));
        }
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT470-HS-TURET] hata: ") + HataMesaji(e));
    }
}

} // namespace nuvra
