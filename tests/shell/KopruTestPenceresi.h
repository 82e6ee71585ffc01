#pragma once
// The main window for bridge tests: its seams record what the dispatcher asked of them, and the test can
// hand in a bridge object and read the per-view state.

#include "engines/uWebBrowser.h"
#include "shell/u_nuvra_webform.h"

#include <QStringList>

#include <ostream>

// Readable failure messages for texts and lists of texts.
inline void PrintTo(const QString& A, std::ostream* AAkis) {
    *AAkis << '"' << A.toStdString() << '"';
}

namespace nuvra {

// Friend of the window (declared there).
struct TKopruTestErisimi {
    static void KopruNesnesiVer(Tf_nuvra_webform& AW, TNuvraMNativeBridge* AKopru) {
        AW.FNativeBridge = AKopru;
    }
    static bool OfflineAktif(const Tf_nuvra_webform& AW, int ASekme) {
        return AW.FOfflineEkranlari.OfflineAktif(ASekme);
    }
    static void OfflineAktifAyarla(Tf_nuvra_webform& AW, int ASekme) {
        AW.FOfflineEkranlari.OfflineAktifAyarla(ASekme, true);
    }
    static bool Yuklendi(const Tf_nuvra_webform& AW) { return AW.FYuklendi; }
    static QString SonUrl(const Tf_nuvra_webform& AW, int ASekme) {
        return ASekme == 1 ? AW.FSonUrlNuvram : ASekme == 2 ? AW.FSonUrlNuvras : AW.FSonUrlNuvra;
    }
};

namespace test {

class TGozlenenPencere : public Tf_nuvra_webform {
public:
    bool Cevrimici = true;
    bool PipeBagli = false;
    // "<seam> <view> <argument>" in call order.
    QStringList Cagrilar;

private:
    static QString Ad(TTMSFNCWebBrowser* AWb) { return AWb ? AWb->objectName() : QStringLiteral("(yok)"); }
    bool InternetVarMi() override { return Cevrimici; }
    void OfflineEkranGoster(TTMSFNCWebBrowser* AWb, const QString& AUrl, bool AGuvenlik) override {
        Cagrilar << QStringLiteral("offline ") + Ad(AWb) + QLatin1Char(' ') + AUrl +
                        (AGuvenlik ? QStringLiteral(" guvenlik") : QString());
    }
    void OfflineWatchdogBaslat(TTMSFNCWebBrowser* AWb, const QString& AUrl) override {
        Cagrilar << QStringLiteral("bekci ") + Ad(AWb) + QLatin1Char(' ') + AUrl;
    }
    void SunucuUlasimKontrolAsync(TTMSFNCWebBrowser* AWb, const QString& AUrl) override {
        Cagrilar << QStringLiteral("ulasim ") + Ad(AWb) + QLatin1Char(' ') + AUrl;
    }
    void OfflineRetry(const QString& AHedef) override { Cagrilar << QStringLiteral("retry ") + AHedef; }
    void GezinmeBildir(QObject* ASender, const QString& AUrl) override {
        Cagrilar << QStringLiteral("gezinme ") + Ad(qobject_cast<TTMSFNCWebBrowser*>(ASender)) +
                        QLatin1Char(' ') + AUrl;
    }
    void RozetGoster(const QString& AKaynak, int ASayi) override {
        Cagrilar << QStringLiteral("rozet ") + AKaynak + QLatin1Char(' ') + QString::number(ASayi);
    }
    bool MasaustuKopruYaz(const QString& ASatir) override {
        Cagrilar << QStringLiteral("yaz ") + ASatir;
        return PipeBagli;
    }
};

} // namespace test
} // namespace nuvra
