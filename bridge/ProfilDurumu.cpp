#include "bridge/ProfilDurumu.h"

#include "base/JsonDeger.h"

namespace nuvra {

TProfilDurumu ProfilDurumuCozumle(const QString& AJson) {
    TProfilDurumu d;
    const auto json = JsonCozumle(AJson);
    if (json && json->is_object()) {
        d.Login = DuzDeger(*json, "login").compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        d.Harf = DuzDeger(*json, "harf");
        d.Ad = DuzDeger(*json, "ad");
        d.FotoUrl = DuzDeger(*json, "foto_url");
    }
    if (d.Harf.isEmpty()) {
        d.Harf = QStringLiteral("?");
    } else {
        // One character, also when it lies outside the BMP (a surrogate pair stays whole).
        const int uzunluk = d.Harf.at(0).isHighSurrogate() && d.Harf.size() > 1 ? 2 : 1;
        d.Harf = d.Harf.left(uzunluk).toUpper();
    }
    return d;
}

} // namespace nuvra
