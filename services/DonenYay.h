#pragma once
// A rotating arc: the spinner of the loading toast and of the update card's check mode. It draws an arc
// from 0 to 270 degrees (round line ends, no fill) and, while it spins, turns once per second, looping,
// linearly. The turn is only drawing: nothing waits on it, so it runs on Qt's own animation clock.
//
// Thread rules: main thread only.

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

namespace nuvra {

class TDonenYay : public QWidget {
    Q_OBJECT
public:
    TDonenYay(QColor ARenk, qreal AKalinlik, QWidget* AParent);

    // Starts from 0 degrees.
    void Baslat();
    void Durdur();
    bool Donuyor() const { return FDonus.state() == QAbstractAnimation::Running; }
    qreal Aci() const { return FAci; }

protected:
    void paintEvent(QPaintEvent* AOlay) override;

private:
    QColor FRenk;
    qreal FKalinlik;
    qreal FAci = 0;
    QVariantAnimation FDonus;
};

} // namespace nuvra
