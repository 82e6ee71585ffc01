// The main window's side of a sign-out (session/OturumKapatma.h): the bar shows nobody at once; the views
// clear what their pages keep; the web profile's site data of every ecosystem origin goes; then the
// messaging and social views are parked on their splash and the home view is sent to its start page.
// The pages are sent on only after the clearing, so that none of them reads back a session it kept.

#include "app/EkosistemHostlari.h"
#include "app/uMatrixLogger.h"
#include "app/YerlesikAyarlar.h"
#include "base/HataKorumasi.h"
#include "engines/SiteVerisiTemizleme.h"
#include "platform/Zaman.h"
#include "shell/FmxKontroller.h"
#include "shell/u_nuvra_webform.h"

#include <QUrl>

#include <memory>

namespace nuvra {

namespace {

// How long the views' own scripts and the profile's clearing may take before the pages are sent on anyway.
constexpr int kGorunumBetigiSiniriMs = 3000;
constexpr int kSiteVerisiSiniriMs = 10000;

QString Koken(const QString& AUrl) {
    const QUrl u(AUrl);
    if (!u.isValid() || u.host().isEmpty())
        return {};
    return u.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
        .toString(QUrl::FullyEncoded);
}

} // namespace

void Tf_nuvra_webform::EkosistemKokeniKaydet(const QString& AUrl) {
    if (EkosistemUrlsiMi(AUrl))
        if (const QString k = Koken(AUrl); !k.isEmpty())
            FEkosistemKokenleri.insert(k);
}

QStringList Tf_nuvra_webform::CikistaTemizlenecekKokenler() const {
    const TYerlesikAyarlar& a = YerlesikAyarlar();
    const QString ev = a.EvSunucusu;
    const QString kalan = ev.startsWith(QLatin1String("m.")) ? ev.mid(2) : ev;
    QStringList k{QStringLiteral("https://") + ev,
                  QStringLiteral("https://t.") + kalan,
                  QStringLiteral("https://s.") + kalan,
                  QStringLiteral("https://kim.") + kalan,
                  QStringLiteral("https://") + kalan,
                  QStringLiteral("https://") + a.KimlikSunucusu,
                  Koken(a.SohbetKokeni),
                  Koken(a.AnaSite)};
    for (const QString& g : FEkosistemKokenleri)
        k << g;
    k.removeDuplicates();
    return k;
}

void Tf_nuvra_webform::OturumKapandiUygula(const QString& AYol) {
    Korumali(QStringLiteral("[OT647-CIKIS] kabuk hata: "), [&] {
        FNavBar->ProfilTemizle();
        profilFoto->SetCizgi(0xFF555555, 1.5);
        if (FMenuKarantiGorunur)
            FMenu->NativeMenuKapat(true);
        TabGec(0);

        // Each view clears its page's storage (session storage is the view's own); then the profile.
        struct TAdim {
            int Bekleyen = 0;
            bool Ilerledi = false;
        };
        auto adim = std::make_shared<TAdim>();
        auto ilerle = [this, adim, AYol, canli = FCanli] {
            if (!*canli || adim->Ilerledi)
                return;
            adim->Ilerledi = true;
            SiteVerisiniTemizle(AcikWebProfilleri(), CikistaTemizlenecekKokenler(), kSiteVerisiSiniriMs,
                                [this, AYol, canli](int, int) {
                                    if (!*canli)
                                        return;
                                    Korumali(QStringLiteral("[OT647-CIKIS] kabuk hata: "), [&] {
                                        LoginDurumuUygula();
                                        NuvraBaslangicUrlAyarla();
                                        TMatrixLogger::Info(
                                            QStringLiteral("[OT647-CIKIS] kabuk oturumsuz (yol=") + AYol +
                                            QStringLiteral("): M/S splash, ana sayfa baslangicta"));
                                    });
                                });
        };
        for (int tab = 0; tab < 3; ++tab) {
            TTMSFNCWebBrowser* wb = Gorunum(tab);
            if (!wb || !EkosistemUrlsiMi(FSekmeler[tab].GezinenUrl))
                continue;
            ++adim->Bekleyen;
            wb->ExecuteJavaScript(SiteVerisiBetigi(), [adim, ilerle](const QString&) {
                if (--adim->Bekleyen == 0)
                    ilerle();
            });
        }
        if (adim->Bekleyen == 0)
            ilerle();
        else
            platform::Zaman().TekSeferlik(kGorunumBetigiSiniriMs, ilerle);
    });
}

} // namespace nuvra
