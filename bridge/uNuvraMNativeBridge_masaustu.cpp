// Placeholder bodies of the desktop methods until their implementation lands; they answer the defaults.
#include "bridge/uNuvraMNativeBridge.h"

namespace nuvra {

void TNuvraMNativeBridge::cikis() {  }
// The empty braces build a null QString, for which both isNull() and isEmpty() hold; a caller that
// tests either one sees "no value".
QString TNuvraMNativeBridge::tokenAl() { return {}; }
QString TNuvraMNativeBridge::userIdAl() { return {}; }
QString TNuvraMNativeBridge::homeServerAl() { return {}; }
// The parameters stay unnamed because the body does not read them; their types must still match
// the class declaration, or the definition does not compile.
void TNuvraMNativeBridge::paylas(const QString&, const QString&) {  }
void TNuvraMNativeBridge::disLinkAc(const QString&) {  }
void TNuvraMNativeBridge::authBilgiYaz(const QString&, const QString&, const QString&) {  }
void TNuvraMNativeBridge::temaBildir(const QString&) {  }
QString TNuvraMNativeBridge::temaOku() { return {}; }
// The answer is an empty text and not an empty JSON object, so a caller that parses it must accept
// empty input.
QString TNuvraMNativeBridge::ayarlariOku() { return {}; }
void TNuvraMNativeBridge::ayarYaz(const QString&, const QString&) {  }
void TNuvraMNativeBridge::ayarlariCokluYaz(const QString&) {  }
void TNuvraMNativeBridge::apkGuncellemeKontrol() {  }
void TNuvraMNativeBridge::apkProgressHandler(int, const QString&) {  }
void TNuvraMNativeBridge::dosyaSec(const QString&) {  }
void TNuvraMNativeBridge::fotoCek(const QString&) {  }
void TNuvraMNativeBridge::NuvramGoster(const QString&) {  }
void TNuvraMNativeBridge::NuvrasGoster(const QString&) {  }
void TNuvraMNativeBridge::NuvraGoster(const QString&) {  }
void TNuvraMNativeBridge::pellanTokenYaz(const QString&) {  }
QString TNuvraMNativeBridge::pellanTokenOku() { return {}; }
void TNuvraMNativeBridge::profilDurumGuncelle(const QString&) {  }
QString TNuvraMNativeBridge::dosyaIndirmeyeKaydet(const QString&, const QString&) { return {}; }
void TNuvraMNativeBridge::dosyaPaylas(const QString&) {  }
QString TNuvraMNativeBridge::dosyaPaylasB64(const QString&, const QString&, const QString&) { return {}; }

// A free function of the namespace, distinct from the member disLinkAc, whose name differs only in
// the case of its first letter.
void DisLinkAc(const QString&) {}

} // namespace nuvra
