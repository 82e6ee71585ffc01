#include "bridge/GuncelleyiciErisimi.h"

namespace nuvra {

bool ManuelGuncellemeKontroluBaslat(TGuncellemeIlerlemesi) {
    return false;
}

} // namespace nuvra
