/*
 * Draws a three-quarter ring turned by the current animation value. Baslat runs an endless 0 to
 * 360 degree animation whose value changes store the angle and ask for a repaint; Durdur halts it
 * and leaves the angle as it was.
 */
#include "services/DonenYay.h"

#include <QPainter>
#include <QPen>

namespace nuvra {

TDonenYay::TDonenYay(QColor ARenk, qreal AKalinlik, QWidget* AParent)
    : QWidget(AParent), FRenk(ARenk), FKalinlik(AKalinlik) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    FDonus.setStartValue(0.0);
    FDonus.setEndValue(360.0);
    FDonus.setDuration(1000);
    FDonus.setLoopCount(-1);
    FDonus.setEasingCurve(QEasingCurve::Linear);
    connect(&FDonus, &QVariantAnimation::valueChanged, this, [this](const QVariant& ADeger) {
        FAci = ADeger.toReal();
        update();
    });
}

void TDonenYay::Baslat() {
    // start() does nothing on a running animation, so a restart has to stop it first.
    FDonus.stop();
    FAci = 0;
    FDonus.start();
    update();
}

void TDonenYay::Durdur() {
    FDonus.stop();
}

void TDonenYay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen kalem(FRenk, FKalinlik);
    kalem.setCapStyle(Qt::RoundCap);
    p.setPen(kalem);
    p.setBrush(Qt::NoBrush);
    const qreal yarim = FKalinlik / 2;
    // The pen is centred on its path, so the inset of half its width keeps the stroke inside the
    // widget: width 4 insets each side by 2.
    const QRectF alan = QRectF(rect()).adjusted(yarim, yarim, -yarim, -yarim);
    p.translate(alan.center());
    p.rotate(FAci);
    p.translate(-alan.center());
    // Qt counts angles counter-clockwise in 1/16 degrees; the arc runs clockwise from 3 o'clock.
    p.drawArc(alan, 0, -270 * 16);
}

} // namespace nuvra
