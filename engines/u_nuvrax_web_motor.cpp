#include "engines/u_nuvrax_web_motor.h"

namespace nuvra {

namespace {
TCefSurecDurumu& Durum() {
    static TCefSurecDurumu durum;
    return durum;
}
} // namespace

const TCefSurecDurumu& CefSurecDurumu() {
    return Durum();
}

void CefSurecDurumuAyarla(const TCefSurecDurumu& ADurum) {
    Durum() = ADurum;
}

TNxwCefSonucu NxwCefBaslat(const QString& AAyarDosyasi, const QString& AVeriKlasoru) {
    // No Chromium runtime is started yet: the program keeps the engine that the first step of the engine
    // switch left.
    return TNxwCefSonucu();
}

void NxwCefKapat() {}

} // namespace nuvra
