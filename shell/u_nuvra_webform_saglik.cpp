// The main window's connectivity probes and server monitor.

#include "shell/u_nuvra_webform.h"

namespace nuvra {

// Placeholders until the probes land: optimistic, as before the first measurement.
void Tf_nuvra_webform::net_tTimer() {}
void Tf_nuvra_webform::NetDurumTazele() {}
bool Tf_nuvra_webform::InternetVarMiHizli() { return true; }
bool Tf_nuvra_webform::InternetVarMi() { return InternetVarMiHizli(); }
void Tf_nuvra_webform::sunucuIzle_tTimer() {}
void Tf_nuvra_webform::JsTemasDamgaOku() {}
bool Tf_nuvra_webform::JsTemasTazeMi(std::int64_t& AEfektifYasMs) {
    AEfektifYasMs = -1;
    return false;
}
void Tf_nuvra_webform::SunucuIzleKontrol() {}
void Tf_nuvra_webform::SunucuDownBildir(const QString&, const QString&, int) {}

} // namespace nuvra
