#include "app/u_nuvra_tani.h"

namespace nuvra {

void TaniYaz(const QString& /*AMesaj*/) {}

} // namespace nuvra
