#pragma once
// The bridge's way to the program's updater: subscribe a progress listener and start a check the user
// asked for. The updater lives in a layer above the bridge; it connects itself here when its owner
// installs it (update/uNuvraMAutoUpdate.h, GuncelleyiciAyarla), so the bridge never names it.
//
// Thread rules: main thread.

#include <QString>

#include <functional>

namespace nuvra {

using TGuncellemeIlerlemesi = std::function<void(int AProgress, const QString& AStatus)>;
// Sets the listener as the updater's progress listener and starts a manual check; the check's answer.
using TManuelKontrolBaslatici = std::function<bool(TGuncellemeIlerlemesi AIlerleme)>;

// Sets AIlerleme as the updater's progress listener and starts a manual check. False when no updater is
// connected or the check did not start.
bool ManuelGuncellemeKontroluBaslat(TGuncellemeIlerlemesi AIlerleme);

// Connects the updater (an empty function disconnects it).
void ManuelKontrolBaslaticiKur(TManuelKontrolBaslatici ABaslatici);

} // namespace nuvra
