/*
 * Draws the form's shapes, labels and paths, and decides which of them the mouse can reach.
 * Setters store a value and request a repaint, and the paint handlers derive all geometry from the
 * current widget size, so nothing needs recomputing on resize. Mouse reachability depends on a
 * control's whole subtree, so construction, a changed click flag and added or removed children all
 * run the same upward walk, ZincirTazele. A press is remembered in FBasili and becomes a click
 * only on release.
 */
#include "shell/FmxKontroller.h"

#include "shell/SvgYolVerisi.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <limits>

namespace nuvra {

namespace {

QColor Renk(quint32 AArgb) {
    return QColor::fromRgba(AArgb);
}

// Flat caps stop a line exactly at its end points, and miter joins keep the corners of a stroked
// rectangle square.
QPen Kalem(quint32 AArgb, double AKalinlik) {
    QPen kalem(Renk(AArgb), AKalinlik);
    kalem.setCapStyle(Qt::FlatCap);
    kalem.setJoinStyle(Qt::MiterJoin);
    return kalem;
}

} // namespace

// ---- TFmxKontrol ----

TFmxKontrol::TFmxKontrol(const QString& AAd, bool ATiklanabilir, QWidget* AParent)
    : QWidget(AParent), FTiklanabilir(ATiklanabilir) {
    // The parent's ChildAdded event fires while QWidget's constructor runs, when this object still
    // looks like a plain QWidget and so counts as clickable. The walk below corrects that answer.
    setObjectName(AAd);
    // Only now can the parent see what kind of child it got.
    ZincirTazele(this);
}

void TFmxKontrol::SetTiklanabilir(bool A) {
    if (FTiklanabilir == A)
        return;
    FTiklanabilir = A;
    // Forgets a press begun under the old flag, so its release cannot become a click after the
    // flag is switched back.
    FBasili = false;
    ZincirTazele(this);
}

// Depth-first search that stops at the first hit. Hidden children count too, while child windows
// are skipped because they get their mouse input separately. AKok must not be null.
bool FmxAltAgactaTiklanabilirVar(const QWidget* AKok) {
    for (const QObject* nesne : AKok->children()) {
        if (!nesne->isWidgetType())
            continue;
        const auto* w = static_cast<const QWidget*>(nesne);
        if (w->isWindow())
            continue;
        const auto* kontrol = qobject_cast<const TFmxKontrol*>(w);
        if (!kontrol || kontrol->Tiklanabilir() || FmxAltAgactaTiklanabilirVar(kontrol))
            return true;
    }
    return false;
}

void TFmxKontrol::FareGecirgenligiTazele() {
    const bool gecirgen = !FTiklanabilir && !FmxAltAgactaTiklanabilirVar(this);
    if (testAttribute(Qt::WA_TransparentForMouseEvents) != gecirgen)
        setAttribute(Qt::WA_TransparentForMouseEvents, gecirgen);
}

// A change below a control can make every control above it reachable again, or let clicks pass.
void TFmxKontrol::ZincirTazele(QWidget* ABaslangic) {
    // Foreign widgets on the way up are passed over, not treated as the end. The walk includes the
    // first window it meets and stops there.
    for (QWidget* w = ABaslangic; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (auto* kontrol = qobject_cast<TFmxKontrol*>(w))
            kontrol->FareGecirgenligiTazele();
    }
}

bool TFmxKontrol::event(QEvent* AOlay) {
    // A removed child is already half destroyed (no longer even a widget): recompute for any child.
    if (AOlay->type() == QEvent::ChildAdded || AOlay->type() == QEvent::ChildRemoved)
        ZincirTazele(this);
    return QWidget::event(AOlay);
}

void TFmxKontrol::mousePressEvent(QMouseEvent* AOlay) {
    if (!FTiklanabilir) {
        AOlay->ignore(); // on to the parent
        return;
    }
    // Every button is accepted, but only the left one arms the click; pressing another button
    // while the left is held disarms it. QWidget's default double-click handler calls this too, so
    // a double click gives two clicks.
    FBasili = AOlay->button() == Qt::LeftButton;
    AOlay->accept();
}

void TFmxKontrol::mouseReleaseEvent(QMouseEvent* AOlay) {
    if (!FTiklanabilir) {
        AOlay->ignore();
        return;
    }
    const bool tik =
        FBasili && AOlay->button() == Qt::LeftButton && rect().contains(AOlay->position().toPoint());
    // Cleared before the signal, since no member may be touched after it.
    FBasili = false;
    AOlay->accept();
    if (tik)
        emit Tiklandi(); // last: a handler may delete this control
}

// ---- TFmxDikdortgen ----

TFmxDikdortgen::TFmxDikdortgen(const QString& AAd, QWidget* AParent) : TFmxKontrol(AAd, true, AParent) {}

void TFmxDikdortgen::SetDolguRengi(quint32 AArgb) {
    FDolgu = AArgb;
    update();
}

// Turns the stroke back on after SetCizgiYok. A negative thickness becomes 0, which paints no
// stroke although CizgiVar() stays true.
void TFmxDikdortgen::SetCizgi(quint32 AArgb, double AKalinlik) {
    FCizgi = AArgb;
    FKalinlik = std::max(0.0, AKalinlik);
    FCizgiVar = true;
    update();
}

void TFmxDikdortgen::SetCizgiYok() {
    FCizgiVar = false;
    update();
}

void TFmxDikdortgen::SetKenarlar(TFmxKenarlar AKenarlar) {
    FKenarlar = AKenarlar;
    update();
}

// Only the lower bound is applied here; the upper one depends on the size and is applied while
// painting.
void TFmxDikdortgen::SetKoseYaricapi(double AYaricap) {
    FYaricap = std::max(0.0, AYaricap);
    update();
}

void TFmxDikdortgen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // With no sides chosen there is no stroke, so the fill then takes the full bounds.
    const bool cizgi = FCizgiVar && FKalinlik > 0 && FKenarlar;
    // The stroke lies inside the bounds: shape and stroke share the rect shrunk by half the stroke.
    const double yarim = cizgi ? FKalinlik / 2 : 0.0;
    // A 100 by 42 widget with a stroke of 2 gives yarim 1 and a shape of 98 by 40 starting at (1,
    // 1).
    const QRectF r = QRectF(rect()).adjusted(yarim, yarim, -yarim, -yarim);
    if (r.width() <= 0 || r.height() <= 0)
        return;
    // At most half the shorter side: a radius of 50 on a 98 by 40 shape becomes 20, giving fully
    // round ends.
    const double yaricap = std::min({FYaricap, r.width() / 2, r.height() / 2});

    QPainterPath sekil;
    if (yaricap > 0)
        sekil.addRoundedRect(r, yaricap, yaricap);
    else
        sekil.addRect(r);
    p.fillPath(sekil, Renk(FDolgu));

    if (!cizgi)
        return;
    p.setPen(Kalem(FCizgi, FKalinlik));
    p.setBrush(Qt::NoBrush);
    const TFmxKenarlar hepsi = TFmxKenar::Ust | TFmxKenar::Sol | TFmxKenar::Alt | TFmxKenar::Sag;
    // One closed path joins its corners cleanly; separate lines would overlap there and blend a
    // translucent colour twice. Rounded corners have no separate sides, so FKenarlar is ignored
    // for them.
    if (yaricap > 0 || FKenarlar == hepsi) {
        p.drawPath(sekil);
        return;
    }
    // Lines run the full length of their side, so that neighbouring sides meet.
    const QRectF tam(rect());
    // In the 100 by 42 example with a stroke of 2, the top line runs from x 0 to 100 at y 1 and
    // covers y 0 to 2.
    if (FKenarlar & TFmxKenar::Ust)
        p.drawLine(QPointF(tam.left(), r.top()), QPointF(tam.right(), r.top()));
    if (FKenarlar & TFmxKenar::Alt)
        p.drawLine(QPointF(tam.left(), r.bottom()), QPointF(tam.right(), r.bottom()));
    if (FKenarlar & TFmxKenar::Sol)
        p.drawLine(QPointF(r.left(), tam.top()), QPointF(r.left(), tam.bottom()));
    if (FKenarlar & TFmxKenar::Sag)
        p.drawLine(QPointF(r.right(), tam.top()), QPointF(r.right(), tam.bottom()));
}

// ---- TFmxDaire ----

TFmxDaire::TFmxDaire(const QString& AAd, QWidget* AParent) : TFmxKontrol(AAd, true, AParent) {}

void TFmxDaire::SetDolguRengi(quint32 AArgb) {
    FDolgu = AArgb;
    update();
}

void TFmxDaire::SetCizgi(quint32 AArgb, double AKalinlik) {
    FCizgi = AArgb;
    FKalinlik = std::max(0.0, AKalinlik);
    FCizgiVar = true;
    update();
}

void TFmxDaire::SetCizgiYok() {
    FCizgiVar = false;
    update();
}

void TFmxDaire::SetResim(const QImage& AResim) {
    FResim = AResim;
    update();
}

void TFmxDaire::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const bool cizgi = FCizgiVar && FKalinlik > 0;
    const double cap = std::min(width(), height());
    const double yarim = cizgi ? FKalinlik / 2 : 0.0;
    // For 100 by 60 with a stroke of 2, cap is 60 and the square starts at (21, 1) with side 58,
    // leaving room for the outer half of the stroke.
    const QRectF kare((width() - cap) / 2 + yarim, (height() - cap) / 2 + yarim, cap - 2 * yarim,
                      cap - 2 * yarim);
    if (kare.width() <= 0)
        return;
    QPainterPath daire;
    daire.addEllipse(kare);
    if (FResim.isNull()) {
        p.fillPath(daire, Renk(FDolgu));
    } else {
        // The clip must be undone before the stroke is drawn, or it would cut off the stroke's
        // outer half.
        p.save();
        p.setClipPath(daire);
        p.drawImage(kare, FResim); // stretched to fit
        p.restore();
    }
    if (cizgi) {
        p.setPen(Kalem(FCizgi, FKalinlik));
        p.setBrush(Qt::NoBrush);
        p.drawPath(daire);
    }
}

// ---- TFmxEtiket ----

TFmxEtiket::TFmxEtiket(const QString& AAd, QWidget* AParent) : TFmxKontrol(AAd, false, AParent) {
    // Puts the default size and weight into the widget font, which otherwise would not carry them
    // until a setter ran.
    YaziTipiUygula();
}

void TFmxEtiket::SetMetin(const QString& AMetin) {
    FMetin = AMetin;
    update();
}

void TFmxEtiket::SetYaziBoyutu(double ABoyut) {
    FBoyut = ABoyut;
    YaziTipiUygula();
}

void TFmxEtiket::SetYaziRengi(quint32 AArgb) {
    FRenk = AArgb;
    update();
}

void TFmxEtiket::SetKalin(bool A) {
    FKalin = A;
    YaziTipiUygula();
}

void TFmxEtiket::SetYatayHizalama(Qt::Alignment AHiza) {
    // Vertical bits are dropped because painting adds its own vertical centring.
    FHiza = AHiza & Qt::AlignHorizontal_Mask;
    update();
}

void TFmxEtiket::YaziTipiUygula() {
    QFont yazi = font(); // the family stays the application's
    // Qt rejects pixel sizes below 1, hence the floor. FBoyut keeps the unrounded value: 12.5 is
    // drawn at 13 but still reported as 12.5.
    yazi.setPixelSize(std::max(1, qRound(FBoyut)));
    yazi.setBold(FKalin);
    setFont(yazi);
    update();
}

void TFmxEtiket::paintEvent(QPaintEvent*) {
    if (FMetin.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(Renk(FRenk));
    p.setFont(font());
    p.drawText(rect(), static_cast<int>(FHiza | Qt::AlignVCenter) | Qt::TextSingleLine, FMetin);
}

// ---- TFmxKatman ----

TFmxKatman::TFmxKatman(const QString& AAd, QWidget* AParent) : TFmxKontrol(AAd, false, AParent) {}

// ---- TFmxYol ----

TFmxYol::TFmxYol(const QString& AAd, QWidget* AParent) : TFmxKontrol(AAd, false, AParent) {}

bool TFmxYol::SetVeri(const QString& AVeri) {
    bool tamam = true;
    FVeri = AVeri;
    // The old path is replaced even when parsing fails, so a false result does not mean the
    // previous drawing was kept.
    FYol = SvgYolVerisiAyristir(AVeri, &tamam);
    update();
    return tamam;
}

void TFmxYol::SetDolguRengi(quint32 AArgb) {
    FDolgu = AArgb;
    update();
}

void TFmxYol::paintEvent(QPaintEvent*) {
    const QRectF sinir = FYol.boundingRect();
    if (FYol.isEmpty() || width() <= 0 || height() <= 0)
        return;
    constexpr double sonsuz = std::numeric_limits<double>::infinity();
    // An axis without extent gets an infinite scale, so the other axis decides and nothing divides
    // by zero. Bounds of 24 by 12 in a 48 by 48 widget give 2 and 4; the smaller, 2, draws 48 by
    // 24.
    const double sx = sinir.width() > 0 ? width() / sinir.width() : sonsuz;
    const double sy = sinir.height() > 0 ? height() / sinir.height() : sonsuz;
    const double olcek = std::min(sx, sy);
    if (olcek == sonsuz)
        return; // a single point has nothing to fill
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Transforms reach the path in reverse order: its centre moves to the origin, it is scaled
    // there, then it moves to the widget's centre.
    p.translate(width() / 2.0, height() / 2.0);
    p.scale(olcek, olcek);
    p.translate(-sinir.center());
    p.fillPath(FYol, Renk(FDolgu));
}

} // namespace nuvra
