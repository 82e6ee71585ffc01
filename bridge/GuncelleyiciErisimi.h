#pragma once
// The bridge's way to the program's updater: subscribe a progress listener and start a check the user
// asked for. The updater itself is not part of the program yet, so there is no instance to reach.
//
// Thread rules: main thread.

#include <QString>

#include <functional>

namespace nuvra {

using TGuncellemeIlerlemesi = std::function<void(int AProgress, const QString& AStatus)>;

// Sets AIlerleme as the updater's progress listener and starts a manual check. False when there is no
// updater instance (always, until the updater exists).
bool ManuelGuncellemeKontroluBaslat(TGuncellemeIlerlemesi AIlerleme);

} // namespace nuvra
