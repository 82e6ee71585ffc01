#pragma once
// Toast messages: a short, non-modal bubble over the main window (a coloured rounded box with an icon or
// a spinner and one or two lines of bold text) that goes away by itself. One component per process; the
// other parts reach it through the five shortcut procedures at the end, which do nothing (and log nothing)
// until something has created the instance.
//
// The bubble is a child widget laid over the owner window's client area, raised above the web views, so
// it moves with the window and never takes focus or clicks. Its auto-hide timer runs on the time seam.
//
// Thread rules: main thread only. The owner window must outlive the component or be destroyed after
// Finalize (the bubble is its child, so a destroyed owner takes the bubble with it and the component
// notices).

#include "platform/Zaman.h"

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QWidget;

namespace nuvra {

class TDonenYay;
class TToastKutusu;

enum class TToastType { ttLoading = 0, ttSuccess = 1, ttError = 2, ttInfo = 3, ttWarning = 4 };
enum class TToastPosition { tpBottom, tpTop, tpCenter };

// Box colour (ARGB) and icon of a type; the loading type has no icon (its spinner turns instead).
unsigned ToastRengi(TToastType ATur);
QString ToastSimgesi(TToastType ATur);

// Where a bubble of ABoyut goes in a client area of AIstemci size: centred across; at the bottom 120 above
// the bottom edge, at the top 80 below the top edge, or centred. Coordinates of the client area.
QRect ToastKonumu(QSize AIstemci, QSize ABoyut, TToastPosition AKonum);

class TNuvraToast {
public:
    static constexpr int kGenislik = 300;
    static constexpr int kYukseklik = 56;

    // Creates the instance if there is none and, with a parent, builds the bubble in the parent's window.
    static void Initialize(QWidget* AParentControl);
    // Tears the bubble down and frees the instance (also at program end).
    static void Finalize();
    // The instance; without one it is created (without a bubble) after a warning.
    static TNuvraToast& Instance();
    // The instance or nullptr, without a log line.
    static TNuvraToast* Mevcut();

    ~TNuvraToast();
    TNuvraToast(const TNuvraToast&) = delete;
    TNuvraToast& operator=(const TNuvraToast&) = delete;

    // Replaces the message, colour and icon and restarts the auto-hide: AAutoHideMs > 0 hides after that
    // long, 0 leaves the bubble open; a loading toast never hides by itself.
    void Show(const QString& AMessage, TToastType AType, int AAutoHideMs);
    void ShowLoading(const QString& AMessage);
    void ShowSuccess(const QString& AMessage, int AAutoHideMs);
    void ShowError(const QString& AMessage, int AAutoHideMs);
    void ShowInfo(const QString& AMessage, int AAutoHideMs);
    void ShowWarning(const QString& AMessage, int AAutoHideMs);
    // Like Show, with one button at the bubble's right that runs AEylem and hides the bubble; while it is
    // shown the bubble takes clicks (only the button does anything with them).
    void ShowEylemli(const QString& AMessage, TToastType AType, int AAutoHideMs, const QString& AEylemMetni,
                     std::function<void()> AEylem);
    void Hide();

    bool GetIsVisible() const { return FVisible; }
    TToastPosition GetPosition() const { return FPosition; }
    void SetPosition(TToastPosition AValue) { FPosition = AValue; }
    TToastType Tur() const { return FTur; }

    // The bubble (nullptr until built) and what it shows, for the window and for screenshots.
    QWidget* Kutu() const;
    QString Mesaj() const;
    // The action button's text while one is shown, else empty.
    QString EylemMetni() const;
    bool SpinnerDonuyor() const;

private:
    TNuvraToast() = default;
    bool CreateToastUI();
    void DestroyToastUI();
    void UpdateToastStyle(TToastType AType);

    QPointer<QWidget> FParent;
    QPointer<TToastKutusu> FKutu;
    QLabel* FSimge = nullptr;
    QLabel* FMesaj = nullptr;
    TDonenYay* FSpinner = nullptr;
    QPushButton* FEylem = nullptr;
    std::function<void()> FEylemIsi;
    void EylemiKaldir();
    platform::TZamanlayici FGizleTimer{3000, {}, true};
    bool FVisible = false;
    TToastPosition FPosition = TToastPosition::tpBottom;
    TToastType FTur = TToastType::ttInfo;
};

// The shortcut procedures: loading (stays), success 2000 ms, error 4000 ms, info 3000 ms, warning 3500 ms.
void ToastLoading(const QString& AMessage);
void ToastSuccess(const QString& AMessage);
void ToastError(const QString& AMessage);
void ToastInfo(const QString& AMessage);
void ToastWarning(const QString& AMessage);

} // namespace nuvra
