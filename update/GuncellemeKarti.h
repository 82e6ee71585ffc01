#pragma once
// The native update card: a child surface of the main window laid over its whole client area (dimming
// the content behind it, below the toasts, taking the clicks while shown), with a check mode (a rotating arc,
// a 35 s watchdog, then the result and "Tamam") and an update mode (both versions, the notes, "Sonra" and "⬇
// GÜNCELLE", and a progress box that follows the download). On the desktop "⬇  GÜNCELLE" starts the download
// itself through the updater, and the phone's installer help (brand buttons, store help) is not built.
//
// Thread rules: main thread only. The main window must outlive the card (it is the card's parent); the
// updater must outlive it too. Timers run on the time seam.

#include "platform/Zaman.h"
#include "update/IGuncellemeDurumu.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QPropertyAnimation;

namespace nuvra {

class TDonenYay;
class TKartKutusu;

class TGuncellemeKarti : public QWidget {
    Q_OBJECT
public:
    static constexpr std::uint32_t kWatchdogMs = 35000;
    static constexpr std::uint32_t kKapatMs = 4000;

    TGuncellemeKarti(QWidget* AAnaPencere, IGuncellemeDurumu& AGuncelleyici);
    ~TGuncellemeKarti() override;

    // Update mode: versions (each label without its "  v" part when the version is empty), the notes (else
    // the built-in note), the buttons; then shown.
    void GuncellemeModu(const QString& AMevcutVer, const QString& AYeniVer, const QString& AApkUrl,
                        const QString& ANotlar);
    // Check mode: spinner, "Güncellemeler kontrol ediliyor...", watchdog restarted; then shown.
    void KontrolBasladi();
    // The check's result in check mode (empty AMesaj: the built-in text of the flag).
    void KontrolBitti(bool AGuncelMi, const QString& AMesaj);
    // The progress box: 0..100 (clamped), the status text when given.
    void ProgressGuncelle(int AYuzde, const QString& ADurum);
    void ProgressBitti(bool ABasarili, const QString& AMesaj);
    void NormalModGoster(bool AGoster);

    // Placed over the main window's client area and shown (raised when already shown).
    void Goster();
    void Gizle();
    bool Goruluyor() const { return isVisible(); }

    // "⬇  GÜNCELLE": starts the download of the card's URL through the updater.
    void GuncelleTiklandi();
    // "✕", "Sonra" and "Tamam".
    void SonraTiklandi();

    // A download started from the card (or adopted by it) is running: its progress feeds the box.
    bool IndirmeAktif() const { return FIndirmeAktif; }
    void SetIndirmeAktif(bool A) { FIndirmeAktif = A; }
    // A download (from any road) starts: the box at 0 with ADurum, green, and fed from now on.
    void IndirmeBasladi(const QString& ADurum);
    const QString& ApkUrl() const { return FApkUrl; }

    // What the card shows, for the window, the tests and the screenshots.
    QString Baslik() const;
    QString MevcutMetni() const;
    QString YeniMetni() const;
    QString NotMetni() const;
    QString KontrolMetni() const;
    QColor KontrolMetniRengi() const;
    QString DurumMetni() const;
    QColor DurumMetniRengi() const;
    QString YuzdeMetni() const;
    // The width the fill bar is heading for (its animation may still run) and the track's width.
    int DoluHedefGenislik() const { return FDoluHedef; }
    int IzGenislik() const;
    bool KontrolModunda() const;
    bool SpinnerDonuyor() const;
    bool TamamGorunur() const;
    bool ProgressGorunur() const;
    bool GuncelleGorunur() const;
    bool SurumKartiGorunur() const;
    QWidget* Kart() const;

signals:
    // The card came up or went away, by whatever road (a button, the close timer, the prompts): the window
    // shows its own content again when it goes.
    void GorunurlukDegisti(bool AGorunur);

protected:
    void showEvent(QShowEvent* AOlay) override;
    void hideEvent(QHideEvent* AOlay) override;
    void resizeEvent(QResizeEvent* AOlay) override;
    bool eventFilter(QObject* ANesne, QEvent* AOlay) override;
    void paintEvent(QPaintEvent* AOlay) override;

private:
    void Kur();
    void UsteKoy();
    void WatchdogTik();
    void DoluAyarla(int AGenislik, bool AAnimasyonlu);
    void KartGenisligiAyarla();

    QPointer<QWidget> FAna;
    IGuncellemeDurumu& FGuncelleyici;
    QString FApkUrl;
    bool FIndirmeAktif = false;
    int FDoluHedef = 0;

    TKartKutusu* FKart = nullptr;
    QLabel* FBaslikLbl = nullptr;
    TKartKutusu* FSurumKarti = nullptr;
    QLabel* FMevcutLbl = nullptr;
    QLabel* FYeniLbl = nullptr;
    QLabel* FNotLbl = nullptr;
    QWidget* FProgressKutu = nullptr;
    QLabel* FProgressDurumLbl = nullptr;
    TKartKutusu* FProgressZemin = nullptr;
    TKartKutusu* FProgressDolu = nullptr;
    QLabel* FProgressYuzdeLbl = nullptr;
    QWidget* FBtnSerit = nullptr;
    TKartKutusu* FGuncelleBtn = nullptr;
    TKartKutusu* FSonraBtn = nullptr;
    QWidget* FKontrolKutu = nullptr;
    TDonenYay* FKontrolDaire = nullptr;
    QLabel* FKontrolMetin = nullptr;
    TKartKutusu* FKontrolKapatBtn = nullptr;
    QPropertyAnimation* FDoluAni = nullptr;
    platform::TZamanlayici FWatchdog{kWatchdogMs, {}, true};
    platform::TZamanlayici FKapatTimer{kKapatMs, {}, true};
};

} // namespace nuvra
