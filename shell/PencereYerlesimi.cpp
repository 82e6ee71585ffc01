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

TPencereYerlesimi PencereYerlesimiHesapla(const std::optional<TCalismaAlani>& AAlan, const QSize& AEkran) {
    TPencereYerlesimi y;
    bool gecerli = false;
    if (AAlan && std::isfinite(AAlan->L) && std::isfinite(AAlan->T) && std::isfinite(AAlan->R) &&
        std::isfinite(AAlan->B)) {
        y.L = Yuvarla(AAlan->L);
        y.T = Yuvarla(AAlan->T);
        y.R = Yuvarla(AAlan->R);
        y.B = Yuvarla(AAlan->B);
        gecerli = y.R - y.L > 0 && y.B - y.T > 0;
    }
    if (!gecerli) {
        y.L = 0;
        y.T = 0;
        y.R = AEkran.width();
        y.B = AEkran.height();
    }

    y.Genislik = std::min(kPencereIstenenGenislik, y.R - y.L - 2 * kPencereKenarBosluk);
    y.Yukseklik = std::min(kPencereIstenenYukseklik, y.B - y.T - 2 * kPencereKenarBosluk);
    y.Genislik = std::max(y.Genislik, kPencereEnAzGenislik);
    y.Yukseklik = std::max(y.Yukseklik, kPencereEnAzYukseklik);

    y.Sol = y.R - y.Genislik - kPencereKenarBosluk;
    y.Ust = y.T + kPencereKenarBosluk;
    if (y.Sol < y.L)
        y.Sol = y.L;
    if (y.Ust < y.T)
        y.Ust = y.T;

    y.LogSatiri = MatrixFormat(QStringLiteral("[OT745-PENCERE] calisma=(%d,%d,%d,%d) pencere=%dx%d @(%d,%d)"),
                               {y.L, y.T, y.R, y.B, y.Genislik, y.Yukseklik, y.Sol, y.Ust});
    return y;
}

} // namespace nuvra
