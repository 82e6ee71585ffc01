#pragma once
// A filled rounded box: the toast's bubble and the update card's boxes and buttons. Colours are ARGB.
//
// Thread rules: main thread only.

#include <QColor>
#include <QWidget>

namespace nuvra {

class TDolguKutu : public QWidget {
public:
    TDolguKutu(const QString& AAd, unsigned ARenk, qreal AYaricap, QWidget* AParent);
    void RenkAyarla(unsigned AArgb);
    QColor Renk() const { return FRenk; }

protected:
    void paintEvent(QPaintEvent* AOlay) override;

private:
    QColor FRenk;
    qreal FYaricap;
};

} // namespace nuvra
