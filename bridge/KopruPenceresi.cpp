/*
 * Keeps one unowned, unlocked pointer to the window; registering again replaces it.
 */
#include "bridge/KopruPenceresi.h"

namespace nuvra {

namespace {
IKopruPenceresi* gAnaPencere = nullptr;
}

IKopruPenceresi* AnaPencere() {
    return gAnaPencere;
}

void AnaPencereAyarla(IKopruPenceresi* APencere) {
    gAnaPencere = APencere;
}

} // namespace nuvra
