/*
 * Paints the widget's whole area as one rounded rectangle in a single colour. The constructor and
 * RenkAyarla store the colour, and paintEvent reads it at the next repaint.
 */
#include "services/DolguKutu.h"

#include <QPainter>

namespace nuvra {

TDolguKutu::TDolguKutu(const QString& AAd, unsigned ARenk, qreal AYaricap, QWidget* AParent)
    : QWidget(AParent), FRenk(QColor::fromRgba(ARenk)), FYaricap(AYaricap) {
    setObjectName(AAd);
}

void TDolguKutu::RenkAyarla(unsigned AArgb) {
    FRenk = QColor::fromRgba(AArgb);
    update();
}

void TDolguKutu::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(FRenk);
    p.drawRoundedRect(QRectF(rect()), FYaricap, FYaricap);
}

} // namespace nuvra
