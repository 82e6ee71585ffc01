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

QString Tf_nuvra_webform::SplashUrlYap(const QString& AHarf) const {
    return SplashUrl(AHarf, MatrixGlobal().HomeServer, TUrlAyarlari::Yerlesik());
}

// ---- tabs and views ----

int Tf_nuvra_webform::SekmeNo(const QObject* AGorunum) const {
    // Without this test a null argument would match the first tab whose view is also null.
    if (!AGorunum)
        return -1;
    for (int i = 0; i < static_cast<int>(FSekmeler.size()); ++i)
        if (AGorunum == FSekmeler[i].Gorunum)
            return i;
    return -1;
}

// Compares the whole name without regard to case: "NUVRAM" gives 1, while an empty or unknown name
// gives 0, the home tab.
int Tf_nuvra_webform::HedefSekmesi(const QString& AHedef) {
    if (AHedef.compare(QLatin1String("nuvras"), Qt::CaseInsensitive) == 0)
        return 2;
    if (AHedef.compare(QLatin1String("nuvram"), Qt::CaseInsensitive) == 0)
        return 1;
    return 0;
}

// ---- classification ----

bool Tf_nuvra_webform::DisLinkMi(const QString& AUrl) const {
    // The namespace qualifier is needed: unqualified, the name would find this member and call
    // itself without end.
    return nuvra::DisLinkMi(AUrl);
}

bool Tf_nuvra_webform::MisafirSayfaMi(int ATab, const QString& AUrl) const {
    return nuvra::MisafirSayfaMi(ATab, AUrl);
}

bool Tf_nuvra_webform::PellanSayfasiMi() const {
    // The recorded addresses of all three tabs count as well as the active view's live one, so an
    // identity page in a background tab also gives true.
    for (const QString& url :
         {AktifWebUrlAl(), FSekmeler[0].SonUrl, FSekmeler[1].SonUrl, FSekmeler[2].SonUrl})
        if (KimlikUrlMi(url))
            return true;
    return false;
}

// Prefers the view's live address and falls back to the tab's recorded SonUrl when there is no
// view, the address is unusable or reading it throws.
QString Tf_nuvra_webform::AktifWebUrlAl() const {
    const QString& son = FSekmeler[AnasayfayaDus(FAktifTab)].SonUrl;
    try {
        const QString guncel = AktifWebBrowser() ? AktifWebBrowser()->GetURL() : QString();
        // "about:blank" has no "://", so a view still on it yields the recorded address.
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

// Keeps GezinenUrl, which the sign-out reads to choose the views whose storage it clears. A sender
// that is no tab's view gives -1 and is dropped.
void Tf_nuvra_webform::GezinmeBildir(QObject* ASender, const QString& AUrl) {
    const int tab = SekmeNo(ASender);
    if (tab < 0)
        return;
    QString& gezinen = FSekmeler[tab].GezinenUrl;
    // Repeats end here, so the steps below run once per change of address. A download's address is
    // not recorded, since it would replace that of the page in GezinenUrl.
    if (AUrl.trimmed().isEmpty() || gezinen == AUrl || (FIndirmeler && FIndirmeler->IndirmeAdresiMi(AUrl)))
        return;
    gezinen = AUrl;
    // Origins gathered here join the fixed list in CikistaTemizlenecekKokenler, so sign-out also
    // clears hosts met only while browsing.
    EkosistemKokeniKaydet(AUrl);
    if (MisafirSayfaMi(tab, AUrl))
        TMatrixLogger::Info(QStringLiteral("[OT943-MISAFIR] sekme=") + QString::number(tab) +
                            QStringLiteral(" misafir sayfa: ") + UrlLogFormu(AUrl).left(160));
    GeriSeritTazele();
}

// Does not navigate the home view: after a sign-out OturumKapandiUygula calls this once the
// clearing has reported back, then sends the home view to its start page itself.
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
            // Kept apart from the messaging view's step; each tests its own view, so either may be
            // missing.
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
