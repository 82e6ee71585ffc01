#pragma once
// The main window. For now a black phone-shaped window at the right edge of the work area that holds
// the place of the navigation bar and the three web views.

#include <QWidget>

namespace nuvra {

class Tf_nuvra_webform : public QWidget {
    Q_OBJECT
public:
    explicit Tf_nuvra_webform(QWidget* AParent = nullptr);
};

} // namespace nuvra
