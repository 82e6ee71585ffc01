/*
 * Supplies the texts that the guard templates in the header report for caught exceptions.
 */
#include "base/HataKorumasi.h"

#include "base/Utf8.h"

namespace nuvra {

QString HataMetni(const std::exception& AHata) {
    return Utf8Metin(AHata.what());
}

QString BilinmeyenHataMetni() {
    return QStringLiteral("bilinmeyen hata");
}

} // namespace nuvra
