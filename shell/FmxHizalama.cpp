/*
 * Docks child widgets to the edges of their parent, or lets them fill or centre in what is left.
 * Alignment and margins are stored as dynamic properties on each child, and a single event filter
 * watches the children and their parents. When a relevant event arrives, the filter collects the
 * parent's children, has the rectangles computed by a function that touches no widget, and applies
 * those that differ. The setters store first and lay out afterwards, because the layout reads the
 * properties back.
 */
#include "shell/FmxHizalama.h"

#include <QEvent>
#include <QSet>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace nuvra {

namespace {

constexpr char kAlignOzelligi[] = "nuvraFmxAlign";
constexpr char kMarginOzelligi[] = "nuvraFmxMargins";

bool KenarMi(TFmxAlign A) {
    return A == TFmxAlign::Top || A == TFmxAlign::Bottom || A == TFmxAlign::Left || A == TFmxAlign::Right;
}

// The remaining rectangle as four edges, so that an over-full parent shrinks it to nothing instead of
// turning it inside out.
struct TKalan {
    // Sag and Alt lie one past the last pixel, unlike QRect::right() and bottom(), so widths are
    // plain differences without a +1.
    int Sol, Ust, Sag, Alt;
    int Genislik() const { return Sag - Sol; }
    int Yukseklik() const { return Alt - Ust; }
};

QRect Icinde(int ASol, int AUst, int AGenislik, int AYukseklik) {
    return QRect(ASol, AUst, std::max(0, AGenislik), std::max(0, AYukseklik));
}

// Places one edge child and takes its cell, margins included, from AKalan. The child keeps its own
// thickness, which is why repeated layouts do not change it. With 100 pixels of height, a Top
// child 30 high with margins of 5 lands at y = 5 and moves Ust to 40.
QRect KenaraYerlestir(TKalan& AKalan, const TFmxHizalamaOgesi& AOge) {
    const QMargins& m = AOge.Margins;
    const int h = AOge.Geometri.height();
    const int w = AOge.Geometri.width();
    switch (AOge.Align) {
    case TFmxAlign::Top: {
        const QRect r(AKalan.Sol + m.left(), AKalan.Ust + m.top(),
                      std::max(0, AKalan.Genislik() - m.left() - m.right()), h);
        AKalan.Ust = std::min(AKalan.Ust + m.top() + h + m.bottom(), AKalan.Alt);
        return r;
    }
    case TFmxAlign::Bottom: {
        const int hucre = m.top() + h + m.bottom();
        // The cell is measured back from the lower edge: with Alt at 100, height 30 and margins of
        // 5, the cell is 40, the child sits at y = 65 and Alt becomes 60.
        const QRect r(AKalan.Sol + m.left(), AKalan.Alt - hucre + m.top(),
                      std::max(0, AKalan.Genislik() - m.left() - m.right()), h);
        // The clamp stops the edges from crossing. A child that does not fit keeps its height and
        // reaches beyond the area, but those after it find an empty remainder, not a negative one.
        AKalan.Alt = std::max(AKalan.Alt - hucre, AKalan.Ust);
        return r;
    }
    case TFmxAlign::Left: {
        const QRect r(AKalan.Sol + m.left(), AKalan.Ust + m.top(), w,
                      std::max(0, AKalan.Yukseklik() - m.top() - m.bottom()));
        AKalan.Sol = std::min(AKalan.Sol + m.left() + w + m.right(), AKalan.Sag);
        return r;
    }
    case TFmxAlign::Right: {
        const int hucre = m.left() + w + m.right();
        const QRect r(AKalan.Sag - hucre + m.left(), AKalan.Ust + m.top(), w,
                      std::max(0, AKalan.Yukseklik() - m.top() - m.bottom()));
        AKalan.Sag = std::max(AKalan.Sag - hucre, AKalan.Sol);
        return r;
    }
    default:
        return AOge.Geometri;
    }
}

// The one filter shared by every aligned child and every parent that holds one. Created on first use
// and never destroyed: widgets drop a filter that goes away by themselves, and nothing here outlives
// the widgets that use it.
class TFmxHizalayici : public QObject {
public:
    static TFmxHizalayici& Ornek() {
        static auto* ornek = new TFmxHizalayici;
        return *ornek;
    }

    // May be called repeatedly for one widget: Qt moves a filter that is already installed instead
    // of adding it twice. The parent is watched as well, because its resizing is what moves the
    // children.
    void Izle(QWidget* AKontrol) {
        AKontrol->installEventFilter(this);
        if (QWidget* ebeveyn = AKontrol->parentWidget())
            ebeveyn->installEventFilter(this);
    }

    // Lays out the direct children of one parent. Their order in children() decides who takes
    // space first, and Qt changes that order when a widget is raised or lowered.
    void Hizala(QWidget* AEbeveyn) {
        if (!AEbeveyn || FHizalanan.contains(AEbeveyn))
            return;
        QList<QWidget*> kontroller;
        QList<TFmxHizalamaOgesi> ogeler;
        bool hizaliVar = false;
        for (QObject* nesne : AEbeveyn->children()) {
            auto* w = qobject_cast<QWidget*>(nesne);
            // Dialogs and other windows can have this widget as parent, but they are positioned on
            // the screen and take no space in it.
            if (!w || w->isWindow())
                continue;
            // isHidden() is true for a child that is itself hidden, not for one that is merely
            // invisible because its parent is not shown yet, so a layout can be prepared before
            // the window appears.
            TFmxHizalamaOgesi oge{FmxAlign(w), FmxMargin(w), w->geometry(), w->isHidden()};
            hizaliVar = hizaliVar || oge.Align != TFmxAlign::None;
            // Unaligned children are added too, which keeps both lists and the computed rectangles
            // on the same index.
            kontroller.append(w);
            ogeler.append(oge);
        }
        if (!hizaliVar)
            return;
        const QList<QRect> yeni = FmxHizalamaHesapla(AEbeveyn->rect(), AEbeveyn->contentsRect(), ogeler);
        // setGeometry sends the child a resize event, which comes back through the filter to this
        // parent. The entry stops that recursion, while the child can still lay out its own
        // children because the guard is kept per parent.
        FHizalanan.insert(AEbeveyn);
        for (qsizetype i = 0; i < kontroller.size(); ++i) {
            if (ogeler[i].Align != TFmxAlign::None && !ogeler[i].Gizli &&
                kontroller[i]->geometry() != yeni[i])
                kontroller[i]->setGeometry(yeni[i]);
        }
        FHizalanan.remove(AEbeveyn);
    }

protected:
    // Returns false on all paths, so the widgets still receive their events. A widget can be an
    // aligned child and a parent at once, and a resize then runs through both switches.
    bool eventFilter(QObject* ANesne, QEvent* AOlay) override {
        if (!ANesne->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(ANesne);
        const QEvent::Type tur = AOlay->type();
        // As an aligned child first: the parent may give it its final size before it lays out its own.
        if (FmxAlign(w) != TFmxAlign::None && !w->isWindow()) {
            switch (tur) {
            case QEvent::ShowToParent:
            case QEvent::HideToParent:
            case QEvent::ZOrderChange:
            case QEvent::Resize:
                Hizala(w->parentWidget());
                break;
            case QEvent::ParentChange:
                // The new parent may never have been watched, and without the filter its later
                // resizes would leave this child where it is. The former parent closes the gap
                // through its ChildRemoved event.
                if (QWidget* ebeveyn = w->parentWidget()) {
                    ebeveyn->installEventFilter(this);
                    Hizala(ebeveyn);
                }
                break;
            default:
                break;
            }
        }
        // Here the widget acts as parent. For one without aligned children Hizala returns before
        // computing anything, so the many events of plain widgets cost little.
        switch (tur) {
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::ContentsRectChange:
        case QEvent::ChildRemoved:
            Hizala(w);
            break;
        default:
            break;
        }
        return false;
    }

private:
    QSet<const QWidget*> FHizalanan; // parents being laid out: their children's resizes are our own
};

} // namespace

// Works in two passes, so children that fill or centre get what all edge children leave, wherever
// they stand in the list. In 200 x 100, a Top child 30 high followed by a Left child 50 wide
// leaves 150 x 70 at (50, 30). With Left first, it has the full height of 100 and Top is only 150
// wide.
QList<QRect> FmxHizalamaHesapla(const QRect& AUstAlan, const QRect& AIcAlan,
                                const QList<TFmxHizalamaOgesi>& AOgeler) {
    QList<QRect> sonuc;
    sonuc.reserve(AOgeler.size());
    // Starting from the present geometries means that hidden and unaligned children come out
    // unchanged, without a case of their own.
    for (const TFmxHizalamaOgesi& oge : AOgeler)
        sonuc.append(oge.Geometri);

    TKalan kalan{AIcAlan.left(), AIcAlan.top(), AIcAlan.left() + std::max(0, AIcAlan.width()),
                 AIcAlan.top() + std::max(0, AIcAlan.height())};
    for (qsizetype i = 0; i < AOgeler.size(); ++i) {
        if (!AOgeler[i].Gizli && KenarMi(AOgeler[i].Align))
            sonuc[i] = KenaraYerlestir(kalan, AOgeler[i]);
    }

    for (qsizetype i = 0; i < AOgeler.size(); ++i) {
        const TFmxHizalamaOgesi& oge = AOgeler[i];
        if (oge.Gizli)
            continue;
        const QMargins& m = oge.Margins;
        switch (oge.Align) {
        // The remainder is not reduced here, so several Client children share the same area and
        // lie on top of each other.
        case TFmxAlign::Client:
            sonuc[i] =
                Icinde(kalan.Sol + m.left(), kalan.Ust + m.top(), kalan.Genislik() - m.left() - m.right(),
                       kalan.Yukseklik() - m.top() - m.bottom());
            break;
        // Measured from the parent's whole rectangle, so neither its contents margins nor the
        // docked children reduce it.
        case TFmxAlign::Contents:
            sonuc[i] =
                Icinde(AUstAlan.left() + m.left(), AUstAlan.top() + m.top(),
                       AUstAlan.width() - m.left() - m.right(), AUstAlan.height() - m.top() - m.bottom());
            break;
        case TFmxAlign::Center: {
            const int hucreSol = kalan.Sol + m.left();
            const int hucreUst = kalan.Ust + m.top();
            const int hucreW = std::max(0, kalan.Genislik() - m.left() - m.right());
            const int hucreH = std::max(0, kalan.Yukseklik() - m.top() - m.bottom());
            const QSize boy = oge.Geometri.size();
            // The size is kept. In a cell 150 wide, a child of 100 starts 25 in, while one of 170
            // starts at -10 and sticks out evenly on both sides.
            sonuc[i] = QRect(hucreSol + (hucreW - boy.width()) / 2, hucreUst + (hucreH - boy.height()) / 2,
                             boy.width(), boy.height());
            break;
        }
        default:
            break;
        }
    }
    return sonuc;
}

// Setting None leaves the filters installed; they then ignore the widget as a child, and its
// siblings are laid out anew. A widget without a parent just keeps its values until a ParentChange
// event brings it into a layout.
void FmxHizalamaAyarla(QWidget* AKontrol, TFmxAlign AAlign, const QMargins& AMargins) {
    if (!AKontrol)
        return;
    AKontrol->setProperty(kAlignOzelligi, static_cast<int>(AAlign));
    AKontrol->setProperty(kMarginOzelligi, QVariant::fromValue(AMargins));
    TFmxHizalayici::Ornek().Izle(AKontrol);
    TFmxHizalayici::Ornek().Hizala(AKontrol->parentWidget());
}

void FmxAlignAyarla(QWidget* AKontrol, TFmxAlign AAlign) {
    if (AKontrol)
        FmxHizalamaAyarla(AKontrol, AAlign, FmxMargin(AKontrol));
}

void FmxMarginAyarla(QWidget* AKontrol, const QMargins& AMargins) {
    if (AKontrol)
        FmxHizalamaAyarla(AKontrol, FmxAlign(AKontrol), AMargins);
}

TFmxAlign FmxAlign(const QWidget* AKontrol) {
    if (!AKontrol)
        return TFmxAlign::None;
    bool tamam = false;
    const int deger = AKontrol->property(kAlignOzelligi).toInt(&tamam);
    // The range test relies on None being the lowest and Center the highest value of the enum. A
    // value added after Center would be read as None until this line is adapted. A property that
    // was never set fails the conversion and gives None as well.
    if (!tamam || deger < static_cast<int>(TFmxAlign::None) || deger > static_cast<int>(TFmxAlign::Center))
        return TFmxAlign::None;
    return static_cast<TFmxAlign>(deger);
}

QMargins FmxMargin(const QWidget* AKontrol) {
    // A property that was never set yields margins of zero.
    return AKontrol ? AKontrol->property(kMarginOzelligi).value<QMargins>() : QMargins();
}

// Goes from the top down, since a parent must give its children their sizes before they can divide
// them among their own. Child windows are left out together with everything below them.
void FmxHizala(QWidget* AParent) {
    if (!AParent)
        return;
    TFmxHizalayici::Ornek().Hizala(AParent);
    for (QObject* nesne : AParent->children()) {
        auto* w = qobject_cast<QWidget*>(nesne);
        if (w && !w->isWindow())
            FmxHizala(w);
    }
}

} // namespace nuvra
