/*
 * Lays the update card over the main window and switches one set of widgets between a check
 * (spinner, then a result) and an offer (versions, notes, buttons). Kur builds the widgets of both
 * modes once; the mode methods then change texts, colours and hidden flags, and the watchdog and
 * the getters read those flags back as the card's state. A click on the update button hands the
 * URL kept by GuncellemeModu to the updater. Progress comes back from outside through
 * ProgressGuncelle until ProgressBitti ends the run, while FIndirmeAktif marks the run as the
 * card's own.
 */
#include "update/GuncellemeKarti.h"

#include "app/uMatrixLogger.h"
#include "services/DolguKutu.h"
#include "services/DonenYay.h"
#include "services/uNuvraToast.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace nuvra {

namespace {

// ARenk is 0xAARRGGBB. The colour goes into the style sheet as eight hex digits, so 0xFFAAAAAA
// becomes "color: #ffaaaaaa", the form EtiketRengi later searches for. The label belongs to
// AParent, which deletes it.
QLabel* Etiket(const QString& AAd, const QString& AMetin, int APiksel, bool AKalin, unsigned ARenk,
               Qt::Alignment AHiza, QWidget* AParent) {
    auto* l = new QLabel(AParent);
    // Versions and notes come from the manifest: never read as markup.
    l->setTextFormat(Qt::PlainText);
    l->setText(AMetin);
    l->setObjectName(AAd);
    QFont f = l->font();
    f.setPixelSize(APiksel);
    f.setBold(AKalin);
    l->setFont(f);
    l->setAlignment(AHiza);
    l->setStyleSheet(
        u"color: %1; background: transparent;"_s.arg(QColor::fromRgba(ARenk).name(QColor::HexArgb)));
    return l;
}

} // namespace

// A filled rounded box, optionally with a centred text and a click (the card's boxes and buttons).
class TKartKutusu : public TDolguKutu {
    Q_OBJECT
public:
    TKartKutusu(const QString& AAd, unsigned ARenk, qreal AYaricap, QWidget* AParent)
        : TDolguKutu(AAd, ARenk, AYaricap, AParent) {}
    // Call it once per box: it installs the box's layout, and a QWidget takes no second one while
    // the first is in place. The label is named after the box with "Lbl" added.
    QLabel* Yazi(const QString& AMetin, int APiksel, bool AKalin, unsigned ARenk) {
        QLabel* l = Etiket(objectName() + u"Lbl"_s, AMetin, APiksel, AKalin, ARenk, Qt::AlignCenter, this);
        // Without this the label, which fills the box, would be the target of the mouse events
        // instead of the box that turns them into a click.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* d = new QVBoxLayout(this);
        d->setContentsMargins(0, 0, 0, 0);
        d->addWidget(l);
        return l;
    }
    // A box starts inert; until this is called a press leaves FBasili false, so Tiklandi is not
    // emitted.
    void Tiklanabilir() {
        FTiklanabilir = true;
        setCursor(Qt::PointingHandCursor);
    }

signals:
    void Tiklandi();

protected:
    // The press is accepted even on an inert box, so it ends here and does not travel on to the
    // parent widget.
    void mousePressEvent(QMouseEvent* AOlay) override {
        FBasili = FTiklanabilir && AOlay->button() == Qt::LeftButton;
        AOlay->accept();
    }
    // A click counts when the left button went down on this box and the release is still inside
    // it; dragging off the box before letting go cancels it. FBasili is cleared before the signal,
    // so the slot finds the box already at rest.
    void mouseReleaseEvent(QMouseEvent* AOlay) override {
        const bool tik = FBasili && rect().contains(AOlay->position().toPoint());
        FBasili = false;
        AOlay->accept();
        if (tik)
            emit Tiklandi();
    }

private:
    bool FTiklanabilir = false;
    bool FBasili = false;
};

namespace {

const QString kEtiket = u"[OT500g-GUNCELLE] "_s;
const QString kNotVarsayilan = u"Yeni sürüm hazır. Güncellemek için aşağıdaki butona dokunun."_s;
const QString kKontrolMetni = u"Güncellemeler kontrol ediliyor..."_s;
constexpr unsigned kYesil = 0xFF34C759;
constexpr unsigned kKirmizi = 0xFFE53935;
constexpr unsigned kAcikGri = 0xFFE8E8E8;
constexpr unsigned kDurumRengi = 0xFFCFE7FF;

// Replaces the label's whole style sheet, so it must write the same "color: #aarrggbb" form as
// Etiket; EtiketRengi depends on it.
void RenkVer(QLabel* AEtiket, unsigned ARenk) {
    AEtiket->setStyleSheet(
        u"color: %1; background: transparent;"_s.arg(QColor::fromRgba(ARenk).name(QColor::HexArgb)));
}

// Reads the colour back from the style sheet text: "color: #ff34c759" gives the opaque green of
// kYesil. With no eight-digit colour in the sheet the result is an invalid QColor.
QColor EtiketRengi(const QLabel* AEtiket) {
    static const QRegularExpression renk(u"color: (#[0-9a-fA-F]{8})"_s);
    const auto m = renk.match(AEtiket->styleSheet());
    return m.hasMatch() ? QColor::fromString(m.captured(1)) : QColor();
}

QString Hata(const std::exception& AHata) {
    return QString::fromUtf8(AHata.what());
}

} // namespace

TGuncellemeKarti::TGuncellemeKarti(QWidget* AAnaPencere, IGuncellemeDurumu& AGuncelleyici)
    : QWidget(AAnaPencere), FAna(AAnaPencere), FGuncelleyici(AGuncelleyici) {
    setObjectName(u"FGuncelleForm"_s);
    // A child surface of the main window, not a window of its own: it moves and resizes with it, the
    // window's content shows dimmed behind it, the toasts (siblings) stay above it, and no window manager
    // can put it behind the window it covers. Covering the whole client area it takes every click there.
    setFocusPolicy(Qt::StrongFocus);
    // An explicit hide keeps the card down when the main window is shown; otherwise Qt would show
    // this child along with its parent.
    hide();
    // The filter lets the card follow the main window's size, since no layout of the parent
    // manages it.
    if (FAna)
        FAna->installEventFilter(this);
    // The callbacks capture this without a guard; the timers are members, so they go away together
    // with the card.
    FWatchdog.SetOnTimer([this] { WatchdogTik(); });
    FKapatTimer.SetOnTimer([this] {
        // GuncelleKapatTimerTik
        Gizle();
    });
    try {
        Kur();
        TMatrixLogger::Info(kEtiket +
                            u"native FMX guncelleme formu kuruldu (overlay/kart/surum/progress/buton)"_s);
    } catch (const std::exception& e) {
        TMatrixLogger::Error(kEtiket + u"GuncellemeFormuKur hata: "_s + Hata(e));
    }
}

TGuncellemeKarti::~TGuncellemeKarti() = default;

// Stacks the card from top to bottom: title row, version box, notes, progress box, check box,
// button strip. The progress box and the check box start hidden, and hidden widgets take no room
// in the layout, which is how both modes share one column.
void TGuncellemeKarti::Kur() {
    FKart = new TKartKutusu(u"FGuncelleKart"_s, 0xFF1E1E1E, 12, this);
    auto* dikey = new QVBoxLayout(FKart);
    dikey->setContentsMargins(18, 14, 18, 16);
    dikey->setSpacing(0);

    auto* baslik = new QWidget(FKart);
    baslik->setFixedHeight(36);
    auto* baslikSira = new QHBoxLayout(baslik);
    // The left margin equals the 36 pixels of the close box on the right, so the title is centred
    // on the full row and not just on what the close box leaves.
    baslikSira->setContentsMargins(36, 0, 0, 0);
    baslikSira->setSpacing(0);
    FBaslikLbl =
        Etiket(u"FGuncelleBaslikLbl"_s, u"Yeni Sürüm Hazır"_s, 18, true, 0xFFFFFFFF, Qt::AlignCenter, baslik);
    baslikSira->addWidget(FBaslikLbl, 1);
    auto* kapat = new TKartKutusu(u"FGuncelleKapatLbl"_s, 0x00000000, 0, baslik);
    kapat->Yazi(u"✕"_s, 20, false, 0xFFAAAAAA);
    kapat->setFixedWidth(36);
    kapat->Tiklanabilir();
    connect(kapat, &TKartKutusu::Tiklandi, this, &TGuncellemeKarti::SonraTiklandi);
    baslikSira->addWidget(kapat);
    dikey->addWidget(baslik);

    dikey->addSpacing(12);
    FSurumKarti = new TKartKutusu(u"FGuncelleSurumKarti"_s, 0x220080FF, 8, FKart);
    FSurumKarti->setFixedHeight(56);
    auto* surumDis = new QHBoxLayout(FSurumKarti);
    surumDis->setContentsMargins(0, 0, 0, 0);
    auto* sira = new QWidget(FSurumKarti);
    // Of the 320 pixels the current version takes 130 and the arrow 44, which leaves 146 for the
    // new version.
    sira->setFixedSize(320, 40);
    auto* siraD = new QHBoxLayout(sira);
    siraD->setContentsMargins(0, 0, 0, 0);
    siraD->setSpacing(0);
    FMevcutLbl = Etiket(u"FGuncelleMevcutLbl"_s, u"MEVCUT"_s, 14, false, 0xFFAAAAAA, Qt::AlignCenter, sira);
    FMevcutLbl->setFixedWidth(130);
    auto* ok = Etiket(u"FGuncelleOkLbl"_s, u"→"_s, 22, false, 0xFF0080FF, Qt::AlignCenter, sira);
    ok->setFixedWidth(44);
    FYeniLbl = Etiket(u"FGuncelleYeniLbl"_s, u"YENİ"_s, 14, true, kYesil, Qt::AlignCenter, sira);
    siraD->addWidget(FMevcutLbl);
    siraD->addWidget(ok);
    siraD->addWidget(FYeniLbl, 1);
    surumDis->addWidget(sira, 0, Qt::AlignCenter);
    dikey->addWidget(FSurumKarti);

    dikey->addSpacing(10);
    FNotLbl = Etiket(u"FGuncelleNotLbl"_s, kNotVarsayilan, 13, false, 0xFFCCCCCC,
                     Qt::AlignLeading | Qt::AlignTop, FKart);
    FNotLbl->setWordWrap(true);
    FNotLbl->setMinimumHeight(40);
    dikey->addWidget(FNotLbl);

    dikey->addSpacing(10);
    FProgressKutu = new QWidget(FKart);
    FProgressKutu->setObjectName(u"FGuncelleProgressKutu"_s);
    // The fixed height is the sum of the rows below: 20 + 6 + 14 + 4 + 18 + 16 = 78. A change to
    // one of them has to be carried over here.
    FProgressKutu->setFixedHeight(78);
    auto* pd = new QVBoxLayout(FProgressKutu);
    pd->setContentsMargins(0, 0, 0, 0);
    pd->setSpacing(0);
    FProgressDurumLbl = Etiket(u"FGuncelleProgressDurumLbl"_s, u"İndiriliyor..."_s, 13, false, kDurumRengi,
                               Qt::AlignLeading | Qt::AlignVCenter, FProgressKutu);
    FProgressDurumLbl->setFixedHeight(20);
    pd->addWidget(FProgressDurumLbl);
    pd->addSpacing(6);
    FProgressZemin = new TKartKutusu(u"FGuncelleProgressZemin"_s, 0xFF333333, 7, FProgressKutu);
    FProgressZemin->setFixedHeight(14);
    FProgressDolu = new TKartKutusu(u"FGuncelleProgressDolu"_s, kYesil, 7, FProgressZemin);
    // The fill is a child of the track but in no layout, so DoluAyarla is free to set and animate
    // its geometry. It starts with width 0.
    FProgressDolu->setGeometry(0, 0, 0, 14);
    pd->addWidget(FProgressZemin);
    pd->addSpacing(4);
    FProgressYuzdeLbl = Etiket(u"FGuncelleProgressYuzdeLbl"_s, u"%0"_s, 14, true, kYesil,
                               Qt::AlignTrailing | Qt::AlignVCenter, FProgressKutu);
    FProgressYuzdeLbl->setFixedHeight(18);
    pd->addWidget(FProgressYuzdeLbl);
    auto* pnot = Etiket(u"FGuncelleProgressNotLbl"_s, u"Nuvra'yu kapatmayın."_s, 11, false, 0xFF888888,
                        Qt::AlignLeading | Qt::AlignVCenter, FProgressKutu);
    pnot->setFixedHeight(16);
    pd->addWidget(pnot);
    FProgressKutu->hide();
    dikey->addWidget(FProgressKutu);
    // Animates the fill's geometry property, so a new percentage slides the bar there within 250
    // ms.
    FDoluAni = new QPropertyAnimation(FProgressDolu, "geometry", this);
    FDoluAni->setDuration(250);
    FDoluAni->setEasingCurve(QEasingCurve::OutQuad);

    FKontrolKutu = new QWidget(FKart);
    FKontrolKutu->setObjectName(u"FGuncelleKontrolKutu"_s);
    auto* kd = new QVBoxLayout(FKontrolKutu);
    kd->setContentsMargins(0, 30, 0, 0);
    kd->setSpacing(0);
    FKontrolDaire = new TDonenYay(QColor::fromRgba(0xFF0080FF), 4, FKontrolKutu);
    FKontrolDaire->setObjectName(u"FGuncelleKontrolDaire"_s);
    FKontrolDaire->setFixedSize(56, 56);
    kd->addWidget(FKontrolDaire, 0, Qt::AlignHCenter);
    kd->addSpacing(24);
    FKontrolMetin =
        Etiket(u"FGuncelleKontrolMetin"_s, kKontrolMetni, 15, false, kAcikGri, Qt::AlignCenter, FKontrolKutu);
    FKontrolMetin->setWordWrap(true);
    FKontrolMetin->setMinimumHeight(80);
    kd->addWidget(FKontrolMetin);
    kd->addStretch(1);
    FKontrolKapatBtn = new TKartKutusu(u"FGuncelleKontrolKapatBtn"_s, 0xFF3A3A3A, 8, FKontrolKutu);
    FKontrolKapatBtn->Yazi(u"Tamam"_s, 16, true, 0xFFFFFFFF);
    FKontrolKapatBtn->setFixedHeight(46);
    FKontrolKapatBtn->Tiklanabilir();
    // Hidden until a result is in. WatchdogTik takes a button that is no longer hidden as the sign
    // that the check was answered.
    FKontrolKapatBtn->hide();
    connect(FKontrolKapatBtn, &TKartKutusu::Tiklandi, this, &TGuncellemeKarti::SonraTiklandi);
    kd->addWidget(FKontrolKapatBtn);
    FKontrolKutu->hide();
    dikey->addWidget(FKontrolKutu, 1);

    // With the check box hidden this stretch takes up the spare height and pushes the button strip
    // to the bottom edge of the card.
    dikey->addStretch(1);
    FBtnSerit = new QWidget(FKart);
    FBtnSerit->setObjectName(u"FGuncelleBtnSerit"_s);
    FBtnSerit->setFixedHeight(46);
    auto* bs = new QHBoxLayout(FBtnSerit);
    bs->setContentsMargins(0, 0, 0, 0);
    bs->setSpacing(10);
    FSonraBtn = new TKartKutusu(u"FGuncelleSonraBtn"_s, 0xFF3A3A3A, 8, FBtnSerit);
    FSonraBtn->Yazi(u"Sonra"_s, 16, true, 0xFFFFFFFF);
    FSonraBtn->setFixedWidth(120);
    FSonraBtn->Tiklanabilir();
    connect(FSonraBtn, &TKartKutusu::Tiklandi, this, &TGuncellemeKarti::SonraTiklandi);
    FGuncelleBtn = new TKartKutusu(u"FGuncelleBtn"_s, 0xFF0080FF, 8, FBtnSerit);
    FGuncelleBtn->Yazi(u"⬇  GÜNCELLE"_s, 16, true, 0xFFFFFFFF);
    FGuncelleBtn->Tiklanabilir();
    connect(FGuncelleBtn, &TKartKutusu::Tiklandi, this, &TGuncellemeKarti::GuncelleTiklandi);
    bs->addWidget(FSonraBtn, 0, Qt::AlignLeft);
    bs->addWidget(FGuncelleBtn, 1);
    dikey->addWidget(FBtnSerit);
}

// The progress box is hidden with the rest but not brought back by true: it opens when a download
// reports, through ProgressGuncelle or ProgressBitti.
void TGuncellemeKarti::NormalModGoster(bool AGoster) {
    FSurumKarti->setVisible(AGoster);
    FNotLbl->setVisible(AGoster);
    FBtnSerit->setVisible(AGoster);
    if (!AGoster)
        FProgressKutu->hide();
}

// Can be called from either mode and over an earlier offer: it ends a check that was showing,
// refills the texts, resets the progress box and then shows the card. The URL is kept for
// GuncelleTiklandi.
void TGuncellemeKarti::GuncellemeModu(const QString& AMevcutVer, const QString& AYeniVer,
                                      const QString& AApkUrl, const QString& ANotlar) {
    try {
        FApkUrl = AApkUrl;
        FKontrolKutu->hide();
        // The offer replaces the check, so its time limit no longer applies.
        FWatchdog.SetEnabled(false);
        FKontrolDaire->Durdur();
        FBaslikLbl->setText(u"Yeni Sürüm Hazır"_s);
        NormalModGoster(true);
        // "2.1" gives "MEVCUT  v2.1"; an empty version leaves the bare word.
        FMevcutLbl->setText(AMevcutVer.isEmpty() ? u"MEVCUT"_s : u"MEVCUT  v"_s + AMevcutVer);
        FYeniLbl->setText(AYeniVer.isEmpty() ? u"YENİ"_s : u"YENİ  v"_s + AYeniVer);
        // A non-empty lock text is the reason this install may not be changed. It takes the place
        // of the notes and, further down, hides the download button. Without a lock, notes that
        // are empty or all blanks fall back to the built-in sentence.
        const QString kilit = FGuncelleyici.KurulumKilidi();
        FNotLbl->setText(!kilit.isEmpty() ? kilit : ANotlar.trimmed().isEmpty() ? kNotVarsayilan : ANotlar);
        FProgressKutu->hide();
        // Set without animation, so the bar of an earlier try does not slide back when the box
        // opens again.
        DoluAyarla(0, false);
        // An install the program may not change offers no download.
        FGuncelleBtn->setVisible(kilit.isEmpty());
        FSonraBtn->show();
        Goster();
        TMatrixLogger::Info(kEtiket + u"form gosterildi (mevcut="_s + AMevcutVer + u" yeni="_s + AYeniVer +
                            u")"_s);
    } catch (const std::exception& e) {
        TMatrixLogger::Error(u"[OT500g] native GuncellemeFormuGoster hata: "_s + Hata(e));
    }
}

void TGuncellemeKarti::KontrolBasladi() {
    NormalModGoster(false);
    FBaslikLbl->setText(u"Güncelleme Kontrolü"_s);
    FKontrolMetin->setText(kKontrolMetni);
    RenkVer(FKontrolMetin, kAcikGri);
    FKontrolDaire->show();
    FKontrolDaire->Baslat();
    // Switched off first so that the countdown starts over: a second check gets the full 35
    // seconds and not the rest of the first one's.
    FWatchdog.SetEnabled(false);
    FWatchdog.SetEnabled(true);
    FKontrolKapatBtn->hide();
    FKontrolKutu->show();
    Goster();
    TMatrixLogger::Info(u"[OT501f-GUNCELLE] kontrol modu gosterildi (spinner, ayri form)"_s);
}

// Sets everything the result needs by itself, so it also works when no KontrolBasladi came before
// it. Goster at the end brings the card up again if the user closed it during the check.
void TGuncellemeKarti::KontrolBitti(bool AGuncelMi, const QString& AMesaj) {
    NormalModGoster(false);
    FWatchdog.SetEnabled(false);
    FKontrolDaire->Durdur();
    FKontrolDaire->hide();
    QString metin = AMesaj;
    if (metin.isEmpty())
        metin = AGuncelMi ? u"✓ Nuvra güncel sürümde. En son sürümü kullanıyorsun."_s
                          : u"Güncelleme kontrol edilemedi. Lütfen daha sonra tekrar dene."_s;
    // The title follows the outcome: a check's answer never stands under an offer's title.
    FBaslikLbl->setText(u"Güncelleme Kontrolü"_s);
    FKontrolMetin->setText(metin);
    // Green is kept for the up-to-date answer; a failed check stays in the neutral grey of the
    // waiting text, not in the red of a failed download.
    RenkVer(FKontrolMetin, AGuncelMi ? kYesil : kAcikGri);
    FKontrolKapatBtn->show();
    FKontrolKutu->show();
    Goster();
    TMatrixLogger::Info(
        u"[OT501-GUNCELLE] kontrol bitti guncel=%1 msg=%2"_s.arg(AGuncelMi ? u"True"_s : u"False"_s, AMesaj));
}

// Switching the timer off first makes it fire once per check. The tick does nothing when the card
// has left check mode or the result button is already out; otherwise it ends the check as failed
// with the timeout text.
void TGuncellemeKarti::WatchdogTik() {
    FWatchdog.SetEnabled(false);
    if (FKontrolKutu->isHidden() || !FKontrolKapatBtn->isHidden())
        return;
    TMatrixLogger::Warning(u"[OT502-GUNCELLE] watchdog: 35sn icinde sonuc gelmedi -> mesaj gosteriliyor"_s);
    KontrolBitti(
        false,
        u"Güncelleme kontrolü zaman aşımına uğradı.\r\nİnternet bağlantını kontrol edip tekrar dene."_s);
}

// The target is stored at once, so DoluHedefGenislik gives the final width even while the bar is
// still moving.
void TGuncellemeKarti::DoluAyarla(int AGenislik, bool AAnimasyonlu) {
    FDoluHedef = AGenislik;
    // A running animation has to stop first, or its next step would overwrite the geometry set
    // directly below.
    FDoluAni->stop();
    const QRect hedef(0, 0, AGenislik, FProgressZemin->height());
    if (!AAnimasyonlu) {
        FProgressDolu->setGeometry(hedef);
        return;
    }
    // Starts from where the bar is now, so quick successive reports move it on smoothly instead of
    // jumping back to an older start.
    FDoluAni->setStartValue(FProgressDolu->geometry());
    FDoluAni->setEndValue(hedef);
    FDoluAni->start();
}

int TGuncellemeKarti::IzGenislik() const {
    return FProgressZemin->width();
}

// The first report opens the box and hides the update button, so a second download cannot be
// started from the card meanwhile. An empty status keeps the previous text.
void TGuncellemeKarti::ProgressGuncelle(int AYuzde, const QString& ADurum) {
    if (FProgressKutu->isHidden()) {
        FProgressKutu->show();
        FGuncelleBtn->hide();
    }
    const int p = std::clamp(AYuzde, 0, 100);
    if (!ADurum.isEmpty())
        FProgressDurumLbl->setText(ADurum);
    RenkVer(FProgressDurumLbl, kDurumRengi);
    FProgressYuzdeLbl->setText(u"%"_s + QString::number(p));
    // Multiplied before dividing, because p / 100 alone would be 0 for anything under 100. On a
    // track of 344 pixels (a 380 card less two margins of 18), 33 percent gives 11352 / 100 = 113.
    DoluAyarla(IzGenislik() * p / 100, true);
}

// Success fills the bar and closes the card after four seconds. Failure leaves the bar where it
// stopped, paints it red and keeps the card open with the button back for another try, unless the
// install is locked. FIndirmeAktif is not touched here; the callers clear it.
void TGuncellemeKarti::ProgressBitti(bool ABasarili, const QString& AMesaj) {
    FProgressKutu->show();
    if (ABasarili) {
        FProgressDurumLbl->setText(AMesaj.isEmpty() ? u"Güncelleme tamamlandı."_s : AMesaj);
        RenkVer(FProgressDurumLbl, kYesil);
        FProgressDolu->RenkAyarla(kYesil);
        FBaslikLbl->setText(u"Güncelleme Uygulanıyor"_s);
        FProgressYuzdeLbl->setText(u"%100"_s);
        DoluAyarla(IzGenislik(), false);
        // Off and on again, so the four seconds count from this result.
        FKapatTimer.SetEnabled(false);
        FKapatTimer.SetEnabled(true);
    } else {
        FProgressDurumLbl->setText(AMesaj.isEmpty() ? u"Güncelleme başarısız."_s : AMesaj);
        RenkVer(FProgressDurumLbl, kKirmizi);
        // The title and the bar follow the outcome: a failed check never looks like a finished download.
        FProgressDolu->RenkAyarla(kKirmizi);
        RenkVer(FProgressYuzdeLbl, kKirmizi);
        FBaslikLbl->setText(u"Güncelleme Başarısız"_s);
        FGuncelleBtn->setVisible(FGuncelleyici.KurulumKilidi().isEmpty());
    }
    TMatrixLogger::Info(
        kEtiket + u"progress bitti basarili=%1 msg=%2"_s.arg(ABasarili ? u"True"_s : u"False"_s, AMesaj));
}

// Marks the run as the card's and opens the box at 0, but does not show the card itself; a caller
// with a hidden card has to do that first.
void TGuncellemeKarti::IndirmeBasladi(const QString& ADurum) {
    FIndirmeAktif = true;
    // A new try starts green, whatever the last one ended in.
    FProgressDolu->RenkAyarla(kYesil);
    RenkVer(FProgressYuzdeLbl, kYesil);
    FBaslikLbl->setText(u"Yeni Sürüm Hazır"_s);
    ProgressGuncelle(0, ADurum);
}

void TGuncellemeKarti::GuncelleTiklandi() {
    try {
        // Comes before the updater is called, so progress reported from inside DownloadAndInstall
        // already finds the flag set and the box open.
        IndirmeBasladi(u"İndirme başlatılıyor..."_s);
        TMatrixLogger::Info(kEtiket + u"GUNCELLE tiklandi -> indirme/kurulum (url="_s + FApkUrl + u")"_s);
        if (!FGuncelleyici.DownloadAndInstall(FApkUrl)) {
            // A download that is already running keeps feeding the box; anything else did not start.
            if (!FGuncelleyici.IsDownloading()) {
                FIndirmeAktif = false;
                ProgressBitti(false, u"Güncelleme başlatılamadı."_s);
            }
        }
    } catch (const std::exception& e) {
        TMatrixLogger::Error(kEtiket + u"GuncelleBtnClick hata: "_s + Hata(e));
        FIndirmeAktif = false;
        ProgressBitti(false, u"Hata: "_s + Hata(e));
    }
}

// Closes the card and nothing more: a running download goes on and FIndirmeAktif keeps its value.
void TGuncellemeKarti::SonraTiklandi() {
    Gizle();
    TMatrixLogger::Info(kEtiket + u"SONRA -> ayri form kapatildi"_s);
}

// Keeps 12 pixels free on both sides between the limits of 260 and 380. A surface 1000 wide gives
// 380 at x = 310, one 300 wide gives 276 at x = 12. The height is 470 or, on a lower window, the
// full height.
void TGuncellemeKarti::KartGenisligiAyarla() {
    const int genislik = std::clamp(width() - 24, 260, 380);
    const int yukseklik = std::min(470, height());
    FKart->setGeometry((width() - genislik) / 2, (height() - yukseklik) / 2, genislik, yukseklik);
}

void TGuncellemeKarti::UsteKoy() {
    // Raising puts the card over all its siblings, the toast included, so the toast has to be put
    // back on top afterwards. The parent is compared because stackUnder works between siblings
    // only.
    raise();
    // A toast shown before the card stays above it (one shown later raises itself).
    if (TNuvraToast* t = TNuvraToast::Mevcut(); t && t->Kutu() && t->Kutu()->parentWidget() == parentWidget())
        stackUnder(t->Kutu());
}

void TGuncellemeKarti::Goster() {
    if (FAna)
        setGeometry(FAna->rect());
    // Called directly because Qt holds back the resize event of a hidden widget until it is shown,
    // and sends none when the size did not change.
    KartGenisligiAyarla();
    // An open card is brought to the front but does not take the keyboard focus again.
    if (isVisible()) {
        UsteKoy();
        TMatrixLogger::Info(u"[OT501f-GUNCELLE] modal zaten acik, konum guncellendi"_s);
        return;
    }
    TMatrixLogger::Info(
        u"[OT501f-GUNCELLE] modal aciliyor (%1,%2 %3x%4)"_s.arg(x()).arg(y()).arg(width()).arg(height()));
    show();
    UsteKoy();
    setFocus(Qt::OtherFocusReason);
}

// setGeometry leads to resizeEvent, which centres the card anew. A hidden card is skipped, as
// Goster takes the current size when it opens. The event is passed on, so the main window still
// handles its own resize.
bool TGuncellemeKarti::eventFilter(QObject* ANesne, QEvent* AOlay) {
    if (ANesne == FAna && AOlay->type() == QEvent::Resize && isVisible())
        setGeometry(FAna->rect());
    return QWidget::eventFilter(ANesne, AOlay);
}

// Tied to the event and not to Goster and Gizle, so the signal also comes when the card appears or
// goes along with its main window.
void TGuncellemeKarti::showEvent(QShowEvent* AOlay) {
    QWidget::showEvent(AOlay);
    emit GorunurlukDegisti(true);
}

void TGuncellemeKarti::hideEvent(QHideEvent* AOlay) {
    QWidget::hideEvent(AOlay);
    emit GorunurlukDegisti(false);
}

void TGuncellemeKarti::Gizle() {
    // Stopped even when the card is already hidden, so an old countdown cannot close a card that
    // is opened later.
    FKapatTimer.SetEnabled(false);
    if (!isVisible())
        return;
    hide();
    TMatrixLogger::Info(
        u"[OT501f-GUNCELLE] modal kapatildi (ModalResult=mrCancel) + TabanRect geri acildi"_s);
}

QString TGuncellemeKarti::Baslik() const {
    return FBaslikLbl->text();
}
QString TGuncellemeKarti::MevcutMetni() const {
    return FMevcutLbl->text();
}
QString TGuncellemeKarti::YeniMetni() const {
    return FYeniLbl->text();
}
QString TGuncellemeKarti::NotMetni() const {
    return FNotLbl->text();
}
QString TGuncellemeKarti::KontrolMetni() const {
    return FKontrolMetin->text();
}
QColor TGuncellemeKarti::KontrolMetniRengi() const {
    return EtiketRengi(FKontrolMetin);
}
QString TGuncellemeKarti::DurumMetni() const {
    return FProgressDurumLbl->text();
}
QColor TGuncellemeKarti::DurumMetniRengi() const {
    return EtiketRengi(FProgressDurumLbl);
}
QString TGuncellemeKarti::YuzdeMetni() const {
    return FProgressYuzdeLbl->text();
}
// isHidden looks at the widget's own flag. isVisible would be false for every child while the card
// itself is down, so the mode could not be told then.
bool TGuncellemeKarti::KontrolModunda() const {
    return !FKontrolKutu->isHidden();
}
bool TGuncellemeKarti::SpinnerDonuyor() const {
    return !FKontrolDaire->isHidden() && FKontrolDaire->Donuyor();
}
bool TGuncellemeKarti::TamamGorunur() const {
    return !FKontrolKutu->isHidden() && !FKontrolKapatBtn->isHidden();
}
bool TGuncellemeKarti::ProgressGorunur() const {
    return !FProgressKutu->isHidden();
}
// Both flags count: hiding the strip in check mode leaves the button's own flag as it was.
bool TGuncellemeKarti::GuncelleGorunur() const {
    return !FBtnSerit->isHidden() && !FGuncelleBtn->isHidden();
}
bool TGuncellemeKarti::SurumKartiGorunur() const {
    return !FSurumKarti->isHidden();
}
QWidget* TGuncellemeKarti::Kart() const {
    return FKart;
}

void TGuncellemeKarti::resizeEvent(QResizeEvent*) {
    KartGenisligiAyarla();
}

void TGuncellemeKarti::paintEvent(QPaintEvent*) {
    // Only a dim: the window's own content stays drawn behind the card.
    QPainter p(this);
    // The alpha 0xC7 is 199 of 255, so about 78 percent black lies over the window's content.
    p.fillRect(rect(), QColor::fromRgba(0xC7000000));
}

} // namespace nuvra

#include "GuncellemeKarti.moc"
