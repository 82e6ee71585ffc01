/*
 * Keeps one start function in a static inside Baslatici: the setter replaces it, the check calls a
 * copy of it, and while it is empty the check answers false.
 */
#include "bridge/GuncelleyiciErisimi.h"

#include <utility>

namespace nuvra {

namespace {

TManuelKontrolBaslatici& Baslatici() {
    static TManuelKontrolBaslatici baslatici;
    return baslatici;
}

} // namespace

bool ManuelGuncellemeKontroluBaslat(TGuncellemeIlerlemesi AIlerleme) {
    const TManuelKontrolBaslatici baslatici = Baslatici(); // a copy: the check may disconnect it
    return baslatici ? baslatici(std::move(AIlerleme)) : false;
}

void ManuelKontrolBaslaticiKur(TManuelKontrolBaslatici ABaslatici) {
    Baslatici() = std::move(ABaslatici);
}

} // namespace nuvra
