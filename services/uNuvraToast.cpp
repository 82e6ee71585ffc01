/*
 * Shows short messages in a bubble laid over the program's window, with one bubble and one message
 * at a time. The free functions go through Mevcut() and do nothing while there is no instance;
 * otherwise they end in Show, which builds the bubble if needed, clears what the previous message
 * left, sets text and style, places the box and starts the hide timer. The box is a child of the
 * window and can vanish with it, so methods test FKutu before they use its parts. ShowEylemli adds
 * a button on top of a normal Show.
 */
#include "services/uNuvraToast.h"

#include "app/uMatrixLogger.h"
#include "services/DolguKutu.h"
#include "services/DonenYay.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <cmath>
#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace nuvra {

// The bubble itself: the box is painted here so that the drop shadow follows its rounded shape.
class TToastKutusu : public TDolguKutu {
public:
    // Clicks pass through the bubble to the page below and it takes no focus, so a message does
    // not interrupt typing. ShowEylemli lifts the mouse rule while a button is shown.
    explicit TToastKutusu(QWidget* AParent) : TDolguKutu(u"ToastPopup"_s, 0xFF696969, 12, AParent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }
};

namespace {

std::unique_ptr<TNuvraToast>& Ornek() {
    static std::unique_ptr<TNuvraToast> ornek;
    return ornek;
}

QString Hata(const std::exception& AHata) {
    return QString::fromUtf8(AHata.what());
}

int TurNo(TToastType ATur) {
    return static_cast<int>(ATur);
}

} // namespace

unsigned ToastRengi(TToastType ATur) {
    switch (ATur) {
    case TToastType::ttLoading:
        return 0xFF424242;
    case TToastType::ttSuccess:
        return 0xFF2E7D32;
    case TToastType::ttError:
        return 0xFFC62828;
    case TToastType::ttInfo:
        return 0xFF1565C0;
    case TToastType::ttWarning:
        return 0xFFF57C00;
    }
    // Reached only by a value outside the enumeration, which gets the information colour.
    return 0xFF1565C0;
}

// Loading has no symbol because UpdateToastStyle shows the spinner in its place.
QString ToastSimgesi(TToastType ATur) {
    switch (ATur) {
    case TToastType::ttLoading:
        return {};
    case TToastType::ttSuccess:
        return u"✅"_s;
    case TToastType::ttError:
        return u"❌"_s;
    case TToastType::ttInfo:
        return u"ℹ️"_s;
    case TToastType::ttWarning:
        return u"⚠️"_s;
    }
    return {};
}

// Coordinates are relative to the client area. For a client of 1000 x 700 and a box of 300 x 56, x
// is 350 and y is 524 at the bottom (700 - 56 - 120), 80 at the top and 322 in the centre. That
// box needs a client at least 176 high for the bottom position to start at 0 or below the top
// edge.
QRect ToastKonumu(QSize AIstemci, QSize ABoyut, TToastPosition AKonum) {
    const int x = (AIstemci.width() - ABoyut.width()) / 2;
    int y = 0;
    switch (AKonum) {
    case TToastPosition::tpBottom:
        y = AIstemci.height() - ABoyut.height() - 120;
        break;
    case TToastPosition::tpTop:
        y = 80;
        break;
    case TToastPosition::tpCenter:
        y = (AIstemci.height() - ABoyut.height()) / 2;
        break;
    }
    return {QPoint(x, y), ABoyut};
}

// A repeated call keeps the instance but moves it to the new parent and builds the bubble again.
// With a null parent the instance exists without a bubble, and the first Show tries the active
// window.
void TNuvraToast::Initialize(QWidget* AParentControl) {
    TMatrixLogger::Info(u"[TOAST] 🔍 TNuvraToast.Initialize called"_s);
    if (!Ornek()) {
        Ornek().reset(new TNuvraToast);
        TMatrixLogger::Info(u"[TOAST] ✅ Toast instance created"_s);
    }
    TNuvraToast& t = *Ornek();
    t.FParent = AParentControl;
    if (!AParentControl) {
        TMatrixLogger::Warning(u"[TOAST] ⚠️ Parent control is nil!"_s);
        return;
    }
    if (t.CreateToastUI())
        TMatrixLogger::Info(u"[TOAST] ✅ Toast UI created with parent: "_s + AParentControl->objectName());
}

void TNuvraToast::Finalize() {
    TMatrixLogger::Info(u"[TOAST] 🔍 TNuvraToast.Finalize called"_s);
    if (!Ornek())
        return;
    Ornek()->DestroyToastUI();
    Ornek().reset();
    TMatrixLogger::Info(u"[TOAST] ✅ Toast finalized"_s);
}

// Without Initialize this makes an instance that has no parent; its bubble is then built on the
// active window at the first Show.
TNuvraToast& TNuvraToast::Instance() {
    if (!Ornek()) {
        TMatrixLogger::Warning(u"[TOAST] ⚠️ Toast not initialized! Call TNuvraToast.Initialize first."_s);
        Ornek().reset(new TNuvraToast);
    }
    return *Ornek();
}

// Unlike Instance(), never creates anything: null before Initialize and after Finalize.
TNuvraToast* TNuvraToast::Mevcut() {
    return Ornek().get();
}

TNuvraToast::~TNuvraToast() {
    FGizleTimer.SetEnabled(false);
    delete FKutu.data();
}

bool TNuvraToast::CreateToastUI() {
    TMatrixLogger::Info(u"[TOAST] 🔍 CreateToastUI called"_s);
    DestroyToastUI();
    // The top-level window becomes the owner, not the control passed in, so the bubble is placed
    // relative to the whole window.
    QWidget* sahip = FParent ? FParent->window() : QApplication::activeWindow();
    if (!sahip) {
        TMatrixLogger::Error(u"[TOAST] ❌ No form found!"_s);
        return false;
    }
    try {
        auto* kutu = new TToastKutusu(sahip);
        // Stored at once, so that after an exception below DestroyToastUI finds the half-built box
        // and deletes it with its children.
        FKutu = kutu;
        kutu->resize(kGenislik, kYukseklik);
        auto* golge = new QGraphicsDropShadowEffect(kutu);
        // Distance 4 towards 315 degrees (down and to the right), softness 0.4, 30 % black.
        golge->setOffset(4 * std::cos(M_PI / 4), 4 * std::sin(M_PI / 4));
        golge->setBlurRadius(10);
        // An alpha of 77 out of 255 gives the 30 %; the offset above comes to about 2.8 pixels
        // each way.
        golge->setColor(QColor(0, 0, 0, 77));
        kutu->setGraphicsEffect(golge);

        FSpinner = new TDonenYay(Qt::white, 3, kutu);
        // Spinner and symbol share the centre (28, 28): 16 + 24 / 2 and 12 + 32 / 2. Switching
        // between them therefore does not shift the picture.
        FSpinner->setGeometry(16, 16, 24, 24);
        FSpinner->hide();

        FSimge = new QLabel(u"ℹ️"_s, kutu);
        FSimge->setGeometry(12, 12, 32, 32);
        FSimge->setAlignment(Qt::AlignCenter);
        FSimge->setTextFormat(Qt::PlainText);
        QFont simgeYazi = FSimge->font();
        simgeYazi.setPointSizeF(20);
        FSimge->setFont(simgeYazi);
        FSimge->setStyleSheet(u"color: white; background: transparent;"_s);

        FMesaj = new QLabel(kutu);
        FMesaj->setObjectName(u"ToastMesaj"_s);
        // A message can carry text from outside (a manifest, a page): shown as it is, never as markup.
        FMesaj->setTextFormat(Qt::PlainText);
        FMesaj->setGeometry(48, 0, 240, 56);
        FMesaj->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
        FMesaj->setWordWrap(true);
        QFont yazi = FMesaj->font();
        yazi.setPointSizeF(14);
        yazi.setBold(true);
        FMesaj->setFont(yazi);
        FMesaj->setStyleSheet(u"color: white; background: transparent;"_s);

        kutu->hide();
        // The callback uses this, so DestroyToastUI and the destructor switch the timer off before
        // anything it needs is gone.
        FGizleTimer.SetOnTimer([this] {
            TMatrixLogger::Info(u"[TOAST] ⏰ Auto-hide timer triggered"_s);
            FGizleTimer.SetEnabled(false);
            Hide();
        });
        TMatrixLogger::Info(u"[TOAST] ✅ Toast UI with TPopup created successfully"_s);
        return true;
    } catch (const std::exception& e) {
        TMatrixLogger::Error(u"[TOAST] ❌ CreateToastUI error: "_s + Hata(e));
    } catch (...) {
        TMatrixLogger::Error(u"[TOAST] ❌ CreateToastUI error: bilinmeyen hata"_s);
    }
    DestroyToastUI();
    return false;
}

void TNuvraToast::DestroyToastUI() {
    // Both must be empty to leave early: if the owner window took the box while FSimge is still
    // set, the pointers below must still be reset.
    if (!FKutu && !FSimge)
        return;
    TMatrixLogger::Info(u"[TOAST] 🔍 DestroyToastUI called"_s);
    try {
        FGizleTimer.SetEnabled(false);
        // The spinner belongs to the box and is touched only while the box exists.
        if (FKutu && FSpinner)
            FSpinner->Durdur();
        // Deletes the labels, the spinner and the button too, since they are children of the box;
        // hence the resets below.
        delete FKutu.data();
        TMatrixLogger::Info(u"[TOAST] ✅ Toast UI destroyed"_s);
    } catch (const std::exception& e) {
        TMatrixLogger::Error(u"[TOAST] ❌ DestroyToastUI error: "_s + Hata(e));
    }
    FKutu = nullptr;
    FSimge = nullptr;
    FMesaj = nullptr;
    FSpinner = nullptr;
    FEylem = nullptr;
    FEylemIsi = {};
    FVisible = false;
}

// Needs a complete bubble; Show makes sure of that before the call. Either the spinner or the
// symbol is visible, never both, and the spinner turns only while shown.
void TNuvraToast::UpdateToastStyle(TToastType AType) {
    TMatrixLogger::Info(u"[TOAST] 🔍 UpdateToastStyle called for type: "_s + QString::number(TurNo(AType)));
    FTur = AType;
    FKutu->RenkAyarla(ToastRengi(AType));
    if (AType == TToastType::ttLoading) {
        FSimge->hide();
        FSpinner->show();
        FSpinner->Baslat();
        TMatrixLogger::Debug(u"[TOAST] 🔄 Spinner started"_s);
    } else {
        FSimge->setText(ToastSimgesi(AType));
        FSimge->show();
        FSpinner->hide();
        FSpinner->Durdur();
        TMatrixLogger::Debug(u"[TOAST] ⏹️ Spinner stopped"_s);
    }
}

// Replaces the current message at once; there is no queue. Exceptions are logged here, so showing
// a message does not disturb the caller's work.
void TNuvraToast::Show(const QString& AMessage, TToastType AType, int AAutoHideMs) {
    try {
        TMatrixLogger::Info(u"[TOAST] 🔍 Show called: \""_s + AMessage + u"\" Type: "_s +
                            QString::number(TurNo(AType)));
        if (!FKutu) {
            // Also when the owner window took the bubble with it.
            TMatrixLogger::Warning(u"[TOAST] ⚠️ Popup not created yet - creating..."_s);
            if (!CreateToastUI()) {
                TMatrixLogger::Error(u"[TOAST] ❌ Cannot create popup!"_s);
                return;
            }
        }
        // The previous message's timer is stopped first, or it would hide the new message too
        // early.
        FGizleTimer.SetEnabled(false);
        // Removes an earlier message's button and action; ShowEylemli therefore adds its own only
        // after calling Show.
        EylemiKaldir();
        FMesaj->setText(AMessage);
        UpdateToastStyle(AType);

        QWidget* sahip = FKutu->parentWidget();
        // The global position serves the log lines only; the box is a child and is placed in its
        // owner's coordinates.
        const QPoint kok = sahip->mapToGlobal(QPoint(0, 0));
        TMatrixLogger::Info(u"[TOAST] 📐 Form: Left=%1 Top=%2 Size=%3x%4"_s.arg(kok.x())
                                .arg(kok.y())
                                .arg(sahip->width())
                                .arg(sahip->height()));
        // Worked out afresh for each message, so a window resized since the last one is taken into
        // account.
        const QRect yer = ToastKonumu(sahip->size(), QSize(kGenislik, kYukseklik), FPosition);
        FKutu->setGeometry(yer);
        FKutu->show();
        FKutu->raise();
        FVisible = true;
        TMatrixLogger::Info(u"[TOAST] 🎯 POPUP OPEN: Pos=(%1,%2) Form=(%3x%4)"_s
                                .arg(QString::number(kok.x() + yer.x(), 'f', 1))
                                .arg(QString::number(kok.y() + yer.y(), 'f', 1))
                                .arg(sahip->width())
                                .arg(sahip->height()));
        // A loading message stays until Hide or the next Show, whatever time is passed; so does
        // any other with 0 or less. The test also keeps negative values away from the unsigned
        // cast.
        if (AType != TToastType::ttLoading && AAutoHideMs > 0) {
            FGizleTimer.SetInterval(static_cast<std::uint32_t>(AAutoHideMs));
            FGizleTimer.SetEnabled(true);
        }
    } catch (const std::exception& e) {
        TMatrixLogger::Error(u"[TOAST] ❌ Show error: "_s + Hata(e));
    }
}

// The button is only hidden, so that the next message with an action can use it again. The text
// gets its full width back and clicks pass through once more.
void TNuvraToast::EylemiKaldir() {
    FEylemIsi = {};
    if (FEylem)
        FEylem->hide();
    if (FMesaj)
        FMesaj->setGeometry(48, 0, 240, kYukseklik);
    if (FKutu)
        FKutu->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TNuvraToast::ShowEylemli(const QString& AMessage, TToastType AType, int AAutoHideMs,
                              const QString& AEylemMetni, std::function<void()> AEylem) {
    Show(AMessage, AType, AAutoHideMs);
    // Show reports no failure; a missing box is the sign that nothing could be shown.
    if (!FKutu)
        return;
    try {
        // One button serves all messages of this box, so the click handler reads FEylemIsi when
        // clicked instead of capturing one action.
        if (!FEylem) {
            FEylem = new QPushButton(FKutu);
            FEylem->setObjectName(u"ToastEylem"_s);
            FEylem->setFocusPolicy(Qt::NoFocus);
            FEylem->setCursor(Qt::PointingHandCursor);
            FEylem->setStyleSheet(
                u"QPushButton { color: white; background: rgba(255,255,255,0.22); border: 0;"
                u" border-radius: 8px; padding: 4px 8px; font-weight: bold; }"_s);
            QObject::connect(FEylem, &QPushButton::clicked, FEylem, [this] {
                // The action is copied because it may show a new message, and Show clears
                // FEylemIsi while the action is still running. Hiding comes first, so that a
                // message shown by the action stays visible.
                const std::function<void()> is = FEylemIsi;
                Hide();
                if (is)
                    is();
            });
        }
        FEylemIsi = std::move(AEylem);
        FEylem->setText(AEylemMetni);
        // A long caption is cut off at 130 pixels to leave room for the message. With w = 100 the
        // button starts at kGenislik - 110 and the text ends at 48 + kGenislik - 162 = kGenislik -
        // 114, a gap of 4.
        const int w = std::min(FEylem->sizeHint().width(), 130);
        FEylem->setGeometry(kGenislik - w - 10, (kYukseklik - 32) / 2, w, 32);
        FMesaj->setGeometry(48, 0, kGenislik - w - 10 - 52, kYukseklik);
        // While the box is transparent to the mouse its children get no clicks either, so the
        // button needs this.
        FKutu->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        FEylem->show();
        TMatrixLogger::Info(u"[TOAST] eylem: "_s + AEylemMetni);
    } catch (const std::exception& e) {
        TMatrixLogger::Error(u"[TOAST] ❌ Show error: "_s + Hata(e));
    }
}

QString TNuvraToast::EylemMetni() const {
    // isHidden reads the button's own flag, not whether the bubble is on screen.
    return FEylem && FEylemIsi && !FEylem->isHidden() ? FEylem->text() : QString();
}

void TNuvraToast::ShowLoading(const QString& AMessage) {
    TMatrixLogger::Info(u"[TOAST] ⏳ ShowLoading: "_s + AMessage);
    Show(AMessage, TToastType::ttLoading, 0);
}

void TNuvraToast::ShowSuccess(const QString& AMessage, int AAutoHideMs) {
    TMatrixLogger::Info(u"[TOAST] ✅ ShowSuccess: "_s + AMessage);
    Show(AMessage, TToastType::ttSuccess, AAutoHideMs);
}

void TNuvraToast::ShowError(const QString& AMessage, int AAutoHideMs) {
    TMatrixLogger::Info(u"[TOAST] ❌ ShowError: "_s + AMessage);
    Show(AMessage, TToastType::ttError, AAutoHideMs);
}

void TNuvraToast::ShowInfo(const QString& AMessage, int AAutoHideMs) {
    TMatrixLogger::Info(u"[TOAST] ℹ️ ShowInfo: "_s + AMessage);
    Show(AMessage, TToastType::ttInfo, AAutoHideMs);
}

void TNuvraToast::ShowWarning(const QString& AMessage, int AAutoHideMs) {
    TMatrixLogger::Info(u"[TOAST] ⚠️ ShowWarning: "_s + AMessage);
    Show(AMessage, TToastType::ttWarning, AAutoHideMs);
}

// Keeps the widgets and the text for the next Show. It may be called at any time, also without a
// bubble.
void TNuvraToast::Hide() {
    TMatrixLogger::Info(u"[TOAST] 🔍 Hide called"_s);
    FGizleTimer.SetEnabled(false);
    if (FKutu) {
        FSpinner->Durdur();
        FKutu->hide();
        TMatrixLogger::Info(u"[TOAST] ✅ Popup closed"_s);
    }
    FVisible = false;
}

QWidget* TNuvraToast::Kutu() const {
    return FKutu.data();
}

// The last text set, even after Hide; empty when there is no bubble.
QString TNuvraToast::Mesaj() const {
    return FMesaj && FKutu ? FMesaj->text() : QString();
}

bool TNuvraToast::SpinnerDonuyor() const {
    return FKutu && FSpinner && !FSpinner->isHidden() && FSpinner->Donuyor();
}

void ToastLoading(const QString& AMessage) {
    if (auto* t = TNuvraToast::Mevcut())
        t->ShowLoading(AMessage);
}

// The shortcuts differ in display time: success 2 seconds, information 3, warning 3.5 and error 4,
// while loading has no limit.
void ToastSuccess(const QString& AMessage) {
    if (auto* t = TNuvraToast::Mevcut())
        t->ShowSuccess(AMessage, 2000);
}

void ToastError(const QString& AMessage) {
    if (auto* t = TNuvraToast::Mevcut())
        t->ShowError(AMessage, 4000);
}

void ToastInfo(const QString& AMessage) {
    if (auto* t = TNuvraToast::Mevcut())
        t->ShowInfo(AMessage, 3000);
}

void ToastWarning(const QString& AMessage) {
    if (auto* t = TNuvraToast::Mevcut())
        t->ShowWarning(AMessage, 3500);
}

} // namespace nuvra
