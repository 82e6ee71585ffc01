/*
 * Calculates where a window opens and judges whether a remembered position can still be used. The
 * placement picks a usable work area, sizes the frame within it, enforces the minimum size and
 * only then sets the position, because the left edge depends on the final width.
 */
#include "shell/PencereYerlesimi.h"

#include "app/uMatrixLogger.h"

#include <algorithm>
#include <cmath>

namespace nuvra {

namespace {

int Yuvarla(double A) {
    // The default rounding mode: halves go to the even neighbour. Absurd values are held in int range.
    return static_cast<int>(std::nearbyint(std::clamp(A, -1e9, 1e9)));
}

} // namespace

TPencereYerlesimi PencereYerlesimiHesapla(const std::optional<TCalismaAlani>& AAlan, const QSize& AEkran,
                                          const QMargins& ACerceve) {
    TPencereYerlesimi y;
    bool gecerli = false;
    // Infinite or NaN edges must be caught before Yuvarla, since the clamp lets NaN through to the
    // cast.
    if (AAlan && std::isfinite(AAlan->L) && std::isfinite(AAlan->T) && std::isfinite(AAlan->R) &&
        std::isfinite(AAlan->B)) {
        y.L = Yuvarla(AAlan->L);
        y.T = Yuvarla(AAlan->T);
        y.R = Yuvarla(AAlan->R);
        y.B = Yuvarla(AAlan->B);
        // Tested after rounding: edges 0 and 0.4 both round to 0 and count as empty.
        gecerli = y.R - y.L > 0 && y.B - y.T > 0;
    }
    if (!gecerli) {
        y.L = 0;
        y.T = 0;
        y.R = AEkran.width();
        y.B = AEkran.height();
    }
    // A frame wider than any screen is a broken answer, not a frame.
    const auto parca = [](int A) { return std::clamp(A, 0, 1000); };
    y.Cerceve = QMargins(parca(ACerceve.left()), parca(ACerceve.top()), parca(ACerceve.right()),
                         parca(ACerceve.bottom()));
    const int yatay = y.Cerceve.left() + y.Cerceve.right();
    const int dikey = y.Cerceve.top() + y.Cerceve.bottom();

    // The frame is placed; the window is the frame without its margins.
    int genislik = std::min(kPencereIstenenGenislik + yatay, y.R - y.L - 2 * kPencereKenarBosluk);
    int yukseklik = std::min(kPencereIstenenYukseklik + dikey, y.B - y.T - 2 * kPencereKenarBosluk);
    y.Genislik = std::max(genislik - yatay, kPencereEnAzGenislik);
    y.Yukseklik = std::max(yukseklik - dikey, kPencereEnAzYukseklik);
    // Taken again because the minimum may have widened the window. With a work area of 1920 x 1040
    // from (0,0) and a frame of 4, 30, 4, 4, the frame is 404 wide and starts at 1508, and the
    // window sits at (1512, 38).
    genislik = y.Genislik + yatay;

    int sol = y.R - genislik - kPencereKenarBosluk;
    int ust = y.T + kPencereKenarBosluk;
    // In an area 300 wide the minimum of 320 gives -28, so the left edge is kept and the right
    // side overhangs.
    if (sol < y.L)
        sol = y.L;
    if (ust < y.T)
        ust = y.T;
    y.Sol = sol + y.Cerceve.left();
    y.Ust = ust + y.Cerceve.top();

    y.LogSatiri = MatrixFormat(QStringLiteral("[OT745-PENCERE] calisma=(%d,%d,%d,%d) pencere=%dx%d @(%d,%d)"),
                               {y.L, y.T, y.R, y.B, y.Genislik, y.Yukseklik, y.Sol, y.Ust});
    if (!y.Cerceve.isNull())
        y.LogSatiri +=
            MatrixFormat(QStringLiteral(" cerceve=(%d,%d,%d,%d)"),
                         {y.Cerceve.left(), y.Cerceve.top(), y.Cerceve.right(), y.Cerceve.bottom()});
    return y;
}

bool GeometriEkrandaMi(const QRect& AGeometri, const QList<QRect>& AEkranlar) {
    if (AGeometri.isEmpty())
        return false;
    // One screen must hold both points, so a window split across two stacked screens is refused.
    const QPoint ust(AGeometri.center().x(), AGeometri.top());
    for (const QRect& e : AEkranlar)
        if (e.contains(ust) && e.contains(AGeometri.center()))
            return true;
    return false;
}

} // namespace nuvra
