/*
 * Draws the built-in SVG onto a transparent square picture, and repeats that for each size the
 * icon holds.
 */
#include "shell/ProgramSimgesi.h"

#include "base/ProgramSimgesiSvg.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace nuvra {

QImage ProgramSimgesiResmi(int ABoyut) {
    QImage resim(ABoyut, ABoyut, QImage::Format_ARGB32_Premultiplied);
    resim.fill(Qt::transparent);
    // fromRawData wraps the array without copying it; the length leaves out the array's last byte.
    QSvgRenderer cizim(QByteArray::fromRawData(kProgramSimgesiSvg, sizeof(kProgramSimgesiSvg) - 1));
    QPainter p(&resim);
    p.setRenderHint(QPainter::Antialiasing);
    cizim.render(&p, QRectF(0, 0, ABoyut, ABoyut));
    return resim;
}

QIcon ProgramSimgesi() {
    QIcon ikon;
    for (int boyut : {16, 24, 32, 48, 64, 128, 256})
        ikon.addPixmap(QPixmap::fromImage(ProgramSimgesiResmi(boyut)));
    return ikon;
}

} // namespace nuvra
