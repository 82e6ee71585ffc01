/*
 * Sets the window's rectangle from the work area of its screen, and sets it again when a frame
 * shows up around it. Each placement records the geometry it led to, and a later difference from
 * that record is read as a move by somebody else. Gosterildi starts a timer whose ticks call
 * CerceveyeGoreYerlestir, which queues either Yerlestir or, after GeriYukle, one return to the
 * user's rectangle. Where the compositor places windows, only the size is set and the timer is not
 * started.
 */
#include "shell/PencereYerlestirici.h"

#include "app/uMatrixLogger.h"
#include "base/HataKorumasi.h"
#include "platform/Grafik.h"
#include "shell/PencereYerlesimi.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <optional>

namespace nuvra {

TPencereYerlestirici::TPencereYerlestirici(QWidget& APencere) : FPencere(APencere) {}

TPencereYerlestirici::~TPencereYerlestirici() {
    *FCanli = false;
}

void TPencereYerlestirici::Yerlestir(const QMargins& ACerceve) {
    if (ACerceve.isNull())
        FPencere.setWindowState(Qt::WindowNoState);
    std::optional<TCalismaAlani> alan;
    QSize ekranBoyu(0, 0);
    // A window without a screen uses the primary one. With neither, alan stays empty and ekranBoyu
    // 0 x 0, and the calculation has to cope with both.
    if (QScreen* ekran = FPencere.screen() ? FPencere.screen() : QGuiApplication::primaryScreen()) {
        alan = CalismaAlaniRect(ekran->availableGeometry());
        ekranBoyu = ekran->size();
    }
    const TPencereYerlesimi y = PencereYerlesimiHesapla(alan, ekranBoyu, ACerceve);
    if (platform::DizgecPencereleriYerlestirir()) {
        // The compositor decides where the window goes: only its size is ours.
        FPencere.resize(y.Geometri().size());
        FSonYerlesimLogu = QStringLiteral("[OT745-PENCERE] pencereyi dizgec yerlestiriyor (") +
                           QGuiApplication::platformName() + QStringLiteral("): sag kenar yerlesimi atlandi");
        TMatrixLogger::Info(FSonYerlesimLogu);
        return;
    }
    // The window's own rectangle: before the window manager has framed it, a position would be read as
    // the frame's by some and as the window's by others.
    FPencere.setGeometry(y.Geometri());
    // Read back instead of taken from y, because the widget may bound the size by its minimum and
    // maximum; the difference would then look like the user's change.
    FYerlesimGeometrisi = FPencere.geometry();
    FGeriYuklendi = false;
    FSonYerlesimLogu = y.LogSatiri;
    TMatrixLogger::Info(FSonYerlesimLogu);
}

void TPencereYerlestirici::GeriYukle(const QRect& AGeometri) {
    FPencere.setWindowState(Qt::WindowNoState);
    FPencere.setGeometry(AGeometri);
    // The rectangle asked for is recorded, so a shift by the window manager shows up as a
    // difference and can be undone.
    FYerlesimGeometrisi = AGeometri;
    FGeriYuklendi = true;
    FSonYerlesimLogu =
        MatrixFormat(QStringLiteral("[OT745-PENCERE] kullanicinin yeri geri verildi pencere=%dx%d @(%d,%d)"),
                     {AGeometri.width(), AGeometri.height(), AGeometri.x(), AGeometri.y()});
    TMatrixLogger::Info(FSonYerlesimLogu);
}

bool TPencereYerlestirici::KullaniciYerlestirdi() const {
    return FPencere.geometry() != FYerlesimGeometrisi;
}

namespace {
// The frame's thickness on each side: content top 130 and frame top 100 give a top margin of 30.
// QRect's right and bottom lie one pixel inside the true edge in both rectangles, so that offset
// cancels out.
QMargins Cerceve(const QWidget& APencere) {
    const QRect ic = APencere.geometry();
    const QRect dis = APencere.frameGeometry();
    return {ic.left() - dis.left(), ic.top() - dis.top(), dis.right() - ic.right(),
            dis.bottom() - ic.bottom()};
}
} // namespace

void TPencereYerlestirici::SagKenaraDon() {
    const QMargins cerceve = FPencere.isVisible() ? Cerceve(FPencere) : QMargins();
    // Yerlestir resets the state only when it gets no frame, so a maximised window with a frame
    // needs it done here.
    FPencere.setWindowState(Qt::WindowNoState);
    Yerlestir(cerceve);
}

void TPencereYerlestirici::CerceveyeGoreYerlestir() {
    if (!FPencere.isVisible() || FPencere.windowState() != Qt::WindowNoState ||
        platform::DizgecPencereleriYerlestirir())
        return;
    const QRect ic = FPencere.geometry();
    const QMargins cerceve = Cerceve(FPencere);
    // Not framed yet: nothing is marked as done, so a later tick or event tries again.
    if (cerceve.isNull())
        return;
    if (FGeriYuklendi) {
        // Framed once: a window manager that read the position as the frame's moved the window by the frame;
        // it is put back where the user left it, once.
        if (FCerceveyeGoreYerlesti)
            return;
        FCerceveyeGoreYerlesti = true;
        if (ic != FYerlesimGeometrisi)
            platform::Zaman().AnaKuyruk([this, canli = FCanli] {
                // The rectangle is read when this runs, not when it was queued, so a placement
                // made in between is respected.
                if (*canli)
                    FPencere.setGeometry(FYerlesimGeometrisi);
            });
        return;
    }
    // The first frame found leads to a placement. A later one does so only while the poll runs, if
    // it differs from the last frame used and the window still is where it was put: a 1 pixel
    // border places it, a title bar of 30 added later places it again.
    if (FCerceveyeGoreYerlesti &&
        (!FCerceveYoklama_t.Enabled() || cerceve == FYerlesimCercevesi || ic != FYerlesimGeometrisi))
        return;
    // Noted before the queued placement runs, so another event with the same frame does not queue
    // a second one.
    FCerceveyeGoreYerlesti = true;
    FYerlesimCercevesi = cerceve;
    // Not from inside the event that told it.
    platform::Zaman().AnaKuyruk([this, cerceve, canli = FCanli] {
        if (*canli)
            Korumali(QStringLiteral("[OT745-PENCERE] hata: "), [&] { Yerlestir(cerceve); });
    });
}

void TPencereYerlestirici::Gosterildi() {
    if (FCerceveyeGoreYerlesti || FCerceveYoklama_t.Enabled() || platform::DizgecPencereleriYerlestirir())
        return;
    FCerceveYoklamaSayisi = 0;
    FCerceveYoklama_t.SetInterval(kCerceveYoklamaAraligiMs);
    FCerceveYoklama_t.SetOnTimer([this] {
        CerceveyeGoreYerlestir();
        if (++FCerceveYoklamaSayisi >= kCerceveYoklamaSiniri)
            FCerceveYoklama_t.SetEnabled(false);
    });
    FCerceveYoklama_t.SetEnabled(true);
}

} // namespace nuvra
