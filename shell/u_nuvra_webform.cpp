#include "shell/u_nuvra_webform.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

namespace nuvra {

namespace {
constexpr int kGenislik = 396;
constexpr int kYukseklik = 780;
} // namespace

Tf_nuvra_webform::Tf_nuvra_webform(QWidget* AParent) : QWidget(AParent) {
    setObjectName(QStringLiteral("f_nuvra_webform"));
    setWindowTitle(QStringLiteral("Nuvra"));
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    setAutoFillBackground(true);
    QRect alan(0, 0, 1366, 768);
    if (const QScreen* ekran = QGuiApplication::primaryScreen())
        alan = ekran->availableGeometry();
    const int yukseklik = std::min(kYukseklik, alan.height());
    resize(kGenislik, yukseklik);
    move(alan.right() + 1 - kGenislik, alan.top() + std::max(0, (alan.height() - yukseklik) / 2));
}

} // namespace nuvra
