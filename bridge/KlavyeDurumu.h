#pragma once
// The on-screen keyboard state a page reports with klavye_durum_degisti: {acik, klavye, ih, dpr}. Pure
// functions that never throw (apart from running out of memory).

#include <QString>

#include <optional>

namespace nuvra {

struct TKlavyeDurumu {
    bool Acik = false; // the value text is exactly "true" or "1"
    int Klavye = 0;    // keyboard height in CSS pixels; 0 when it does not convert to an integer
    int Ih = 0;        // the page's inner height; likewise
    double Dpr = 1.0;  // device pixel ratio, "," read as "."; 1.0 when it does not convert to a finite number
    int Yukseklik = 0; // Klavye x Dpr rounded to the nearest integer, halves to the even neighbour
};

// nullopt when AParams is not the JSON text of an object (the command then does nothing).
std::optional<TKlavyeDurumu> KlavyeDurumuOku(const QString& AParams);

// "[OT316_KALICI-URLscheme] acik=True kbCss=300 ih=700 dpr=1.5"
QString KlavyeDurumuLogSatiri(const TKlavyeDurumu& ADurum);

} // namespace nuvra
