#pragma once
// What the machine offers for drawing, asked before the UI toolkit starts.

#include <QStringList>

namespace nuvra::platform {

// The OpenGL libraries whose presence means hardware drawing may be tried.
const QStringList& VarsayilanGlKutuphaneleri();
// Loads the first library of the list that loads and frees it at once; false when none loads.
bool GlKutuphanesiYuklenir(const QStringList& AKutuphaneler);

} // namespace nuvra::platform
