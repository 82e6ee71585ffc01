#pragma once
// What the layers below the program's logger need of the log: a level and one line. The logger registers
// itself as the writer when it is loaded; without it (a test that links only a lower layer) lines go nowhere.
// The operating-system layer reports through this, never through the logger itself.
//
// Thread rules: any thread; the writer is set once, while the program is loaded.

#include <QString>

namespace nuvra::gunluk {

enum class TSeviye { Bilgi, Uyari, Hata };

using TYazici = void (*)(TSeviye ASeviye, const QString& ASatir);

void YaziciKur(TYazici AYazici);
void Yaz(TSeviye ASeviye, const QString& ASatir);

inline void Bilgi(const QString& ASatir) {
    Yaz(TSeviye::Bilgi, ASatir);
}
inline void Uyari(const QString& ASatir) {
    Yaz(TSeviye::Uyari, ASatir);
}
inline void Hata(const QString& ASatir) {
    Yaz(TSeviye::Hata, ASatir);
}

} // namespace nuvra::gunluk
