/*
 * Holds the masking function in one atomic pointer; Gizle loads it once, so its test and call
 * agree.
 */
#include "base/MetinGizleme.h"

#include <atomic>

namespace nuvra::gizleme {

namespace {
std::atomic<TGizleyici> gGizleyici{nullptr};
} // namespace

void GizleyiciKur(TGizleyici AGizleyici) {
    gGizleyici.store(AGizleyici);
}

QString Gizle(const QString& AMetin) {
    const TGizleyici gizleyici = gGizleyici.load();
    return gizleyici ? gizleyici(AMetin) : AMetin;
}

} // namespace nuvra::gizleme
