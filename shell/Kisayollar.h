#pragma once
// The window's keys: which key press asks for what, and the zoom steps. A key reaches the window only when
// no page took it (the engine hands back the key events a page did not handle), so a page that handles a
// key itself in a text field keeps it. Pure logic: no application object needed.

#include <Qt>

namespace nuvra {

enum class TKisayol {
    Yok,
    Yenile,            // F5, Ctrl+R
    OnbelleksizYenile, // Ctrl+Shift+R, Shift+F5, Ctrl+F5
    Buyut,             // Ctrl++ (also Ctrl+= and the keypad's +)
    Kucult,            // Ctrl+-
    YakinlikSifirla,   // Ctrl+0
    Sekme0,            // Ctrl+1
    Sekme1,            // Ctrl+2
    Sekme2,            // Ctrl+3
    Cik,               // Ctrl+Q
};

// AKey: a Qt::Key; AKipler: the modifiers held (the keypad flag ignored). Shift only matters for the
// reload without cache, as "+" needs Shift on most layouts.
TKisayol KisayolBul(int AKey, Qt::KeyboardModifiers AKipler);

// The next zoom factor from AYakinlik one step in (AYon > 0) or out (AYon < 0), on the steps browsers use
// (25 % to 500 %); a factor between steps (a wheel zoom) goes to the next step in that direction.
double YakinlikAdimi(double AYakinlik, int AYon);
inline constexpr double kEnAzYakinlik = 0.25;
inline constexpr double kEnFazlaYakinlik = 5.0;

} // namespace nuvra
