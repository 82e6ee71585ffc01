#pragma once
// Where the main window opens: a phone-shaped window of at most 396 x 780 that hugs the right edge of the
// work area of its display, 8 pixels in from the edges, never smaller than 320 x 400. Under a window
// manager the whole frame (title bar and borders) keeps to those bounds: the window is what is left of it.
//
// A pure calculation (no application object needed); the window asks its screen for the work area and
// applies the result.

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

namespace nuvra {

// The work area as left, top, right and bottom edges (right = left + width), possibly fractional.
struct TCalismaAlani {
    double L = 0, T = 0, R = 0, B = 0;
};

// A QScreen::availableGeometry() as edges: QRect::right() is one short of the right edge.
inline TCalismaAlani CalismaAlaniRect(const QRect& AAlan) {
    return {double(AAlan.x()), double(AAlan.y()), double(AAlan.x() + AAlan.width()),
            double(AAlan.y() + AAlan.height())};
}

struct TPencereYerlesimi {
    int L = 0, T = 0, R = 0, B = 0;  // the work area used
    int Genislik = 0, Yukseklik = 0; // of the window without its frame
    int Sol = 0, Ust = 0;            // of the window without its frame
    QMargins Cerceve;                // the frame around it (none without a window manager)
    // "[OT745-PENCERE] calisma=(L,T,R,B) pencere=WxH @(left,top)", with " cerceve=(left,top,right,bottom)"
    // when there is a frame.
    QString LogSatiri;

    QRect Geometri() const { return QRect(Sol, Ust, Genislik, Yukseklik); }
    QRect CerceveGeometri() const { return Geometri().marginsAdded(Cerceve); }
};

inline constexpr int kPencereIstenenGenislik = 396;
inline constexpr int kPencereIstenenYukseklik = 780;
inline constexpr int kPencereKenarBosluk = 8;
inline constexpr int kPencereEnAzGenislik = 320;
inline constexpr int kPencereEnAzYukseklik = 400;

// AAlan: the work area, or nullopt when it could not be read. Its edges are rounded to the nearest
// integer, halves to the even neighbour. An unread or empty work area (R - L <= 0 or B - T <= 0) is
// replaced by (0, 0, screen width, screen height). ACerceve: the window manager's frame around the window
// (negative parts count as none).
// Whether a window rectangle the user left the window at may be given back: the middle of its top edge
// (where a title bar is grabbed) and its centre lie in the work area of one of AEkranlar (the screens that
// exist now), so a window left on a screen that is gone is never restored out of sight.
bool GeometriEkrandaMi(const QRect& AGeometri, const QList<QRect>& AEkranlar);

TPencereYerlesimi PencereYerlesimiHesapla(const std::optional<TCalismaAlani>& AAlan, const QSize& AEkran,
                                          const QMargins& ACerceve = {});

} // namespace nuvra
