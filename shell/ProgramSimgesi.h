#pragma once
// The program icon (data/com.nuvrabiz.Nuvra.svg, built in): the window's icon, the tray picture's ground and
// the icon theme's PNGs are all drawn from it.
//
// Thread rules: any thread (pictures only; no widget is touched).

#include <QIcon>
#include <QImage>

namespace nuvra {

// The icon drawn at ABoyut x ABoyut pixels on a transparent ground.
QImage ProgramSimgesiResmi(int ABoyut);
// The icon at the sizes desktops ask for, for the window and the application.
QIcon ProgramSimgesi();

} // namespace nuvra
