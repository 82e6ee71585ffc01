#pragma once
// What the bridge object and the session commands need from the main window, as an interface: the bridge
// lives below the shell, and tests answer it with a small fake instead of a window with three web views.
// The main window registers itself on creation and removes itself on destruction.
//
// Thread rules: main thread only, like the window itself.

#include <QRect>
#include <QString>

#include <functional>
#include <optional>

class QObject;

namespace nuvra {

class TNuvraMNativeBridge;
class TTMSFNCWebBrowser;

class IKopruPenceresi {
public:
    virtual ~IKopruPenceresi() = default;

    // Runs a script in every view that shows an ecosystem page (progress and other events for all pages).
    virtual void JSCalistirPublic(const QString& ACode) = 0;
    // Tab-showing operations with the page's parameter JSON text.
    virtual void nuvram_goster(const QString& AParamJson) = 0;
    virtual void nuvras_goster(const QString& AParamJson) = 0;
    virtual void nuvra_goster(const QString& AParamJson) = 0;
    // Profile state in the navigation bar: the letter label and the stroke of the profile circle.
    virtual void ProfilDurumUygula(const QString& AHarf, bool ALogin) = 0;
    virtual void NavbarFotoYukle(const QString& AFotoUrl) = 0;
    // The native update card: a download is running, its progress, its end.
    virtual bool GuncelleIndirmeAktif() const = 0;
    virtual void GuncelleIndirmeAktifAyarla(bool AAktif) = 0;
    virtual void GuncellemeProgressGuncelle(int AProgress, const QString& AStatus) = 0;
    virtual void GuncellemeProgressBitti(bool ABasarili, const QString& AStatus) = 0;

    // ---- what the command dispatcher (bridge/KopruDagitici.h) asks of the window ----
    // The views by tab (0 home, 1 messaging, 2 social) and the tab of a sender (0 for anything else).
    virtual TTMSFNCWebBrowser* SekmeGorunumu(int ATab) const = 0;
    virtual int GorunumSekmesi(QObject* ASender) const = 0;
    virtual QString SekmeSonUrl(int ATab) const = 0;
    virtual void SonUrlAyarla(int ATab, const QString& AUrl) = 0;
    // The messaging view's bridge object; nullptr before it is published.
    virtual TNuvraMNativeBridge* KopruNesnesi() const = 0;
    // How the window classifies a page: one for the user's browser, a sign-in page of the identity server.
    virtual bool DisLinkMi(const QString& AUrl) const = 0;
    virtual bool KimlikSayfasiMi(const QString& AUrl) const = 0;
    // Records a navigation of one of the web views (any other sender is ignored).
    virtual void GezinmeBildir(QObject* ASender, const QString& AUrl) = 0;
    // Connectivity and the offline screens of a view.
    virtual bool InternetVarMi() = 0;
    virtual void OfflineAktifAyarla(int ATab, bool AAktif) = 0;
    virtual void OfflineEkranGoster(TTMSFNCWebBrowser* AWb, const QString& ASonUrl, bool AGuvenlikHatasi) = 0;
    virtual void OfflineWatchdogBaslat(TTMSFNCWebBrowser* AWb, const QString& ASonUrl) = 0;
    virtual void SunucuUlasimKontrolAsync(TTMSFNCWebBrowser* AWb, const QString& AUrl) = 0;
    virtual void OfflineRetry(const QString& AHedef) = 0; // AHedef: the command's tab key
    virtual void SoketCurumesiTazele(const QString& AImzaSn) = 0;
    // Tabs, the window's place on the desktop, the back command without history.
    virtual int AktifTab() const = 0;
    virtual void TabGec(int AHedef) = 0;
    virtual void PencereyiOneGetir() = 0; // restored when minimised, raised, activated
    virtual void GeriMinimize() = 0;
    // The keyboard as the page reports it.
    virtual void KlavyeKapatGuvenli(const QString& AKaynak) = 0;
    virtual void FormVirtualKeyboardShown(bool AKeyboardVisible, const QRect& ABounds) = 0;
    virtual void FormVirtualKeyboardHidden(bool AKeyboardVisible, const QRect& ABounds) = 0;
    // The reply of yerel_bildirim: {"ok":false} when nothing is shown.
    virtual QString YerelMesajBildirimiGoster(const QString& AParamJson) = 0;
    virtual void RozetGoster(const QString& AKaynak, int ASayi) = 0;
    // The desktop pipe: nullopt / false while the pipe bridge does not exist. MasaustuKopruYaz is true when
    // the line was queued for a connected shell; ASonuc then says, on the main thread, whether it reached the
    // socket.
    virtual std::optional<QString> MasaustuKopruGelenler() = 0;
    virtual bool MasaustuKopruYaz(const QString& ASatir, std::function<void(bool AIletildi)> ASonuc) = 0;
};

// The registered main window, nullptr while there is none.
IKopruPenceresi* AnaPencere();
void AnaPencereAyarla(IKopruPenceresi* APencere);

} // namespace nuvra
