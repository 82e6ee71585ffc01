// Where the main window opens: where the user left it, or at the right edge of the work area.

#include "app/uMatrixLogger.h"
#include "shell/PencereYerlesimi.h"
#include "shell/u_nuvra_webform.h"

#include <QGuiApplication>
#include <QScreen>

namespace nuvra {

// A stored rectangle is used only if GeometriEkrandaMi accepts it against the available areas of
// the current screens. A rejected one is logged but not erased here, and PencereYerlestir then
// places the window.
void Tf_nuvra_webform::PencereYeriniAc() {
    const std::optional<QRect> kayitli = FKabukAyarlari.Geometri();
    QList<QRect> ekranlar;
    for (const QScreen* e : QGuiApplication::screens())
        ekranlar << e->availableGeometry();
    if (kayitli && GeometriEkrandaMi(*kayitli, ekranlar)) {
        FYerlestirici->GeriYukle(*kayitli);
        return;
    }
    if (kayitli)
        TMatrixLogger::Info(MatrixFormat(
            QStringLiteral("[OT745-PENCERE] kayitli yer %dx%d @(%d,%d) hicbir ekranda degil -> sag kenar"),
            {kayitli->width(), kayitli->height(), kayitli->x(), kayitli->y()}));
    PencereYerlestir();
}

void Tf_nuvra_webform::SagKenaraYerlestir() {
    // The stored place goes first; otherwise PencereYeriniAc would find it at the next opening and
    // undo the return to the edge.
    FKabukAyarlari.GeometriSil();
    FYerlestirici->SagKenaraDon();
}

void Tf_nuvra_webform::PencereYeriniSakla() {
    // Only a place the user chose is stored, and not while maximized, minimized or full screen,
    // whose geometry would replace the normal one.
    if (!FYerlestirici->KullaniciYerlestirdi() || windowState() != Qt::WindowNoState)
        return;
    const QRect g = geometry();
    if (FKabukAyarlari.GeometriYaz(g))
        TMatrixLogger::Info(
            MatrixFormat(QStringLiteral("[OT745-PENCERE] kullanicinin yeri saklandi %dx%d @(%d,%d)"),
                         {g.width(), g.height(), g.x(), g.y()}));
}

} // namespace nuvra
