#include "engines/WebSayfasi.h"

#include "app/EkosistemHostlari.h"
#include "app/uMatrixLogger.h"
#include "base/UrlLogFormu.h"
#include "engines/VarsayilanMotorBetigi.h"
#include "engines/WebBrowser.h"

#include <QWebChannel>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineScriptCollection>

namespace nuvra {

TNuvraWebSayfasi::TNuvraWebSayfasi(QWebEngineProfile* AProfil, QObject* AParent)
    : QWebEnginePage(AProfil, AParent) {
    // Both signals lead to RenderSureciniBildir, which drops repeats, so a process is told by
    // whichever signal sees it first. The start of a load is left out; its success, stop or
    // failure counts.
    FPidBaglantisi =
        connect(this, &QWebEnginePage::renderProcessPidChanged, this, [this] { RenderSureciniBildir(); });
    FYuklemeBaglantisi =
        connect(this, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& AInfo) {
            if (AInfo.status() != QWebEngineLoadingInfo::LoadStartedStatus)
                RenderSureciniBildir();
        });
}

TNuvraWebSayfasi::~TNuvraWebSayfasi() {
    // The base page still signals while it goes down, after this part of it is gone.
    disconnect(FPidBaglantisi);
    disconnect(FYuklemeBaglantisi);
}

void TNuvraWebSayfasi::RenderSureciniBildir() {
    const qint64 pid = renderProcessPid();
    // Only the last pid is remembered: the sequence 100, 100, 200 is told as 100 and then 200.
    if (pid <= 0 || pid == FBildirilenPid)
        return;
    // Stored before the handler runs, so a signal raised from inside the handler does not tell the
    // same pid again.
    FBildirilenPid = pid;
    if (OnRenderSureci)
        OnRenderSureci(pid);
}

TGezinmeOnKarari GezinmeOnKarari(const QUrl& AUrl, bool AAnaCerceve, const QString& ALogOneki,
                                 const QString& AGosterilenBelge, bool AMotorHataSayfasi) {
    // Only a web document's own navigations are caught in the page; the engine's error page runs no
    // script of ours but the program's own (the offline check), which hands its command over here.
    const bool kendiniBildirir = !AMotorHataSayfasi && WebAdresiOku(AGosterilenBelge).Web();
    TGezinmeOnKarari k;
    k.Url = AUrl.toString(QUrl::FullyEncoded);
    const auto anaBelgeBaslatmadi = [&](const QString& AUrlLogu) {
        TMatrixLogger::Warning(ALogOneki +
                               QStringLiteral("ana cercevede kopru URL'si reddedildi - gezinmeyi ana belge "
                                              "baslatmadi: ") +
                               AUrlLogu);
    };
    if (k.Url.isEmpty() || !AUrl.isValid()) {
        // Only a "qzbridge:" URL arrives so; the main document's own are caught in the page.
        if (AAnaCerceve && kendiniBildirir)
            anaBelgeBaslatmadi(QStringLiteral("(okunamayan adres)"));
        return k;
    }
    k.Kopru = KopruUrlMu(k.Url);
    if (AAnaCerceve && k.Kopru && kendiniBildirir) {
        // A web document's own bridge URLs never get here (its navigate events catch them): this one was
        // started by a sub-frame (a top navigation, a link aimed at the top), a redirect or the engine.
        anaBelgeBaslatmadi(UrlLogFormu(k.Url));
    } else if (AAnaCerceve) {
        k.Karar = TGezinmeOnKarari::AnaCerceve;
    } else if (!k.Kopru) {
        k.Karar = TGezinmeOnKarari::Izin;
    } else {
        TMatrixLogger::Warning(
            ALogOneki +
            QStringLiteral("alt cercevede kopru URL'si reddedildi - gonderen cerceve bilinmiyor: ") +
            UrlLogFormu(k.Url));
    }
    return k;
}

bool MotorHataSayfasiBirakir(const QWebEngineLoadingInfo& AInfo) {
    return AInfo.status() == QWebEngineLoadingInfo::LoadFailedStatus &&
           AInfo.errorCode() != kIptalEdilenYukleme && AInfo.errorCode() != 0 &&
           AInfo.errorDomain() != QWebEngineLoadingInfo::HttpStatusCodeDomain;
}

QString GosterilenBelgeUrl(QWebEnginePage* ASayfa, bool AGecmisteGezinme) {
    if (!ASayfa)
        return {};
    // While a navigation request is decided the history's current entry is still the document shown,
    // except in a history traversal, where it is already the entry being returned to; the page's URL then
    // still names the document shown.
    QUrl url;
    if (AGecmisteGezinme) {
        url = ASayfa->url();
    } else {
        QWebEngineHistory* gecmis = ASayfa->history();
        if (gecmis->count() > 0)
            url = gecmis->currentItem().url();
    }
    return url.isValid() && !url.isEmpty() ? url.toString(QUrl::FullyEncoded) : QString();
}

bool KopruNesnesiCagrisiIzni(TTMSFNCWebBrowser& AKontrol, const QString& ANesne, const QString& AUye,
                             const QString& ACerceve) {
    TKopruNesnesiCagrisiParams p;
    p.Nesne = ANesne;
    p.Uye = AUye;
    p.KaynakCerceve = ACerceve;
    return AKontrol.DoKopruNesnesiCagrisi(p);
}

bool AcilirPencereGezinmesiMi(const QUrl& AUrl, const QString& ALogOneki) {
    const QString url = AUrl.toString(QUrl::FullyEncoded);
    const QString sema = AUrl.scheme().toLower();
    const bool web = AUrl.isValid() && !AUrl.host().isEmpty() &&
                     (sema == QLatin1String("http") || sema == QLatin1String("https"));
    if (web && !KopruUrlMu(url))
        return true;
    TMatrixLogger::Warning(ALogOneki + QStringLiteral("acilir pencere reddedildi (yalniz http/https): ") +
                           (url.isEmpty() ? QStringLiteral("(bos)") : UrlLogFormu(url).left(160)));
    return false;
}

QString BitisDurumuAdi(int ADurum) {
    switch (ADurum) {
    case QWebEnginePage::NormalTerminationStatus:
        return QStringLiteral("normal");
    case QWebEnginePage::AbnormalTerminationStatus:
        return QStringLiteral("anormal");
    case QWebEnginePage::CrashedTerminationStatus:
        return QStringLiteral("coktu");
    case QWebEnginePage::KilledTerminationStatus:
        return QStringLiteral("olduruldu");
    }
    // A status without a word above is written as its number, so 7 gives "7".
    return QString::number(ADurum);
}

void SayfaBetigiEkle(QWebEnginePage* ASayfa, const QString& AAd, quint32 ADunya, const QString& AKaynak) {
    QWebEngineScript betik;
    betik.setName(AAd);
    betik.setInjectionPoint(QWebEngineScript::DocumentCreation);
    betik.setWorldId(ADunya);
    betik.setRunsOnSubFrames(true);
    betik.setSourceCode(AKaynak);
    ASayfa->scripts().insert(betik);
}

TMotorKanali MotorKanaliniKur(QWebEnginePage* ASayfa, bool AChromeWebview, const QString& ALogOneki) {
    TMotorKanali k;
    k.Kanal = new QWebChannel(ASayfa);
    k.Ic = new TNuvraIcKanal(k.Kanal);
    k.Kanal->registerObject(QString::fromLatin1(kVarsayilanIcNesneAdi), k.Ic);
    // Bound to the engine's own script world: no page script can reach the channel.
    ASayfa->setWebChannel(k.Kanal, kMotorDunyasi);

    // An empty library text is only logged: both scripts are still added, the engine's script then
    // being built from the empty text.
    const QString kutuphane = KanalKutuphanesi();
    if (kutuphane.isEmpty())
        TMatrixLogger::Warning(
            ALogOneki + (AChromeWebview ? QStringLiteral("qwebchannel.js okunamadi - hostObjects calismaz")
                                        : QStringLiteral("qwebchannel.js okunamadi - qzbridge: "
                                                         "URL'leri yakalanamaz")));
    // This script shares the main world with the page's code, so what it defines is visible there;
    // the next one runs beside the channel in kMotorDunyasi.
    SayfaBetigiEkle(ASayfa, QStringLiteral("nuvra-motor-sayfa"), QWebEngineScript::MainWorld,
                    AChromeWebview ? VarsayilanSayfaBetigi() : KopruYakalamaBetigi());
    SayfaBetigiEkle(ASayfa, QStringLiteral("nuvra-motor-ic"), kMotorDunyasi,
                    VarsayilanMotorBetigi(kutuphane));
    return k;
}

} // namespace nuvra
