#pragma once
// The process diagnostics log ("nuvra_tani.log"). A thin seam until the diagnostics are built:
// lines handed to it are dropped.

#include <QString>

namespace nuvra {

void TaniYaz(const QString& AMesaj);

} // namespace nuvra
