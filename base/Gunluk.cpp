/*
 * Passes log lines from any thread to the one registered writer, held in an atomic pointer.
 */
#include "base/Gunluk.h"

#include <atomic>

namespace nuvra::gunluk {

namespace {
std::atomic<TYazici> gYazici{nullptr};
} // namespace

void YaziciKur(TYazici AYazici) {
    gYazici.store(AYazici);
}

void Yaz(TSeviye ASeviye, const QString& ASatir) {
    // Loaded once, so the pointer tested is the pointer called.
    if (const TYazici yazici = gYazici.load())
        yazici(ASeviye, ASatir);
}

} // namespace nuvra::gunluk
