#pragma once
// Places the main window (shell/PencereYerlesimi.h computes where) and places it once more by the frame a
// window manager gives it. A window manager frames the window only once it is shown, so the first
// placement could not leave room for the title bar; some give the frame in steps (a border first, the title
// bar a moment later), and no event reports new frame extents. So after showing, the frame is asked for
// four times a second for 30 s, and a frame that changed places the window again unless the user has moved
// or resized it since.
//
// Thread rules: main thread.

#include "platform/Zaman.h"

#include <QMargins>
#include <QRect>
#include <QString>

#include <memory>

class QWidget;

namespace nuvra {

class TPencereYerlestirici {
public:
    explicit TPencereYerlestirici(QWidget& APencere);
    ~TPencereYerlestirici();
    TPencereYerlestirici(const TPencereYerlestirici&) = delete;
    TPencereYerlestirici& operator=(const TPencereYerlestirici&) = delete;

    // Places the window in the work area of its screen. ACerceve: the window manager's frame around the
    // window, known once the window is shown; without one the window is taken out of any maximised or
    // minimised state first.
    void Yerlestir(const QMargins& ACerceve = {});
    // Gives the window back the rectangle (without its frame) the user left it at: set now, and once more
    // when a window manager's frame has moved it. No right-edge placement follows.
    void GeriYukle(const QRect& AGeometri);
    // Back to the right edge, leaving room for the frame the window has now.
    void SagKenaraDon();
    // The window is not where the program last put it: the user moved or resized it.
    bool KullaniciYerlestirdi() const;
    // Reads the frame and, when the rule above says so, queues a placement by it. Called from the window's
    // events that can come with a new frame, and by the frame poll.
    void CerceveyeGoreYerlestir();
    // The window was shown: starts the frame poll unless it runs or the window was placed by its frame.
    void Gosterildi();

    // The work area the window was placed in (left, top, right, bottom) and its placement, for the log.
    QString SonYerlesimLogu() const { return FSonYerlesimLogu; }
    bool CerceveYoklaniyor() const { return FCerceveYoklama_t.Enabled(); }
    int CerceveYoklamaSayisi() const { return FCerceveYoklamaSayisi; }
    bool CerceveyeGoreYerlesti() const { return FCerceveyeGoreYerlesti; }

    static constexpr std::uint32_t kCerceveYoklamaAraligiMs = 250;
    static constexpr int kCerceveYoklamaSiniri = 120; // 30 s: a frame given late or in steps is met by then

private:
    QWidget& FPencere;
    bool FCerceveyeGoreYerlesti = false; // placed once more by the frame a window manager gave it
    bool FGeriYuklendi = false;          // the user's rectangle was given back: no placement by the frame
    platform::TZamanlayici FCerceveYoklama_t;
    int FCerceveYoklamaSayisi = 0;
    QMargins FYerlesimCercevesi; // the frame the last placement left room for
    QRect FYerlesimGeometrisi;   // the window's rectangle that placement gave it
    QString FSonYerlesimLogu;
    // Lowered on destruction so that a placement queued before it does nothing afterwards.
    std::shared_ptr<bool> FCanli = std::make_shared<bool>(true);
};

} // namespace nuvra
