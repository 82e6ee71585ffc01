#include "bridge/KopruPenceresi.h"

#include "session/PellanOturum.h"

namespace nuvra {

namespace {
IKopruPenceresi* gAnaPencere = nullptr;
}

IKopruPenceresi* AnaPencere() { return gAnaPencere; }

// The session layer tells of a new sign-in through its notice; the registered window applies it.
void AnaPencereAyarla(IKopruPenceresi* APencere) {
    gAnaPencere = APencere;
    GirisBildirimiKur([] {
        if (IKopruPenceresi* w = AnaPencere())
            w->LoginDurumuUygula();
    });
}

} // namespace nuvra
