/*
 * Turns the keyboard report of a page into a TKlavyeDurumu and formats that for the log. Fields
 * are read one by one, and one that does not convert takes its default without rejecting the rest;
 * only text that is not a JSON object gives no result. Yukseklik is computed last because it needs
 * both Klavye and Dpr.
 */
#include "bridge/KlavyeDurumu.h"

#include "base/JsonDeger.h"

#include <cmath>
#include <limits>

namespace nuvra {

namespace {

int TamSayi(const nlohmann::ordered_json& AObje, const char* AAd) {
    bool tamam = false;
    const int deger = DuzDeger(AObje, AAd).toInt(&tamam);
    return tamam ? deger : 0;
}

double Ondalik(const nlohmann::ordered_json& AObje, const char* AAd) {
    QString metin = DuzDeger(AObje, AAd);
    metin.replace(u',', u'.');
    bool tamam = false;
    const double deger = metin.toDouble(&tamam);
    return tamam && std::isfinite(deger) ? deger : 1.0;
}

// Round half to even (independent of the floating-point environment), held inside the integer range.
int Yuvarla(double ADeger) {
    if (!std::isfinite(ADeger))
        return 0;
    // 450.5 has floor 450, which is even, so it stays 450; 451.5 has floor 451, which is odd, so
    // it becomes 452.
    double r = std::floor(ADeger);
    const double kalan = ADeger - r;
    if (kalan > 0.5 || (kalan == 0.5 && std::fmod(r, 2.0) != 0.0))
        r += 1.0;
    if (!std::isfinite(r))
        return 0;
    // The limits are tested before the cast, because converting a double outside the int range is
    // undefined behaviour.
    if (r >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (r <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

} // namespace

std::optional<TKlavyeDurumu> KlavyeDurumuOku(const QString& AParams) {
    const std::optional<nlohmann::ordered_json> j = JsonCozumle(AParams);
    if (!j || !j->is_object())
        return std::nullopt;
    TKlavyeDurumu d;
    const QString acik = DuzDeger(*j, "acik");
    d.Acik = acik == QLatin1String("true") || acik == QLatin1String("1");
    d.Klavye = TamSayi(*j, "klavye");
    d.Ih = TamSayi(*j, "ih");
    d.Dpr = Ondalik(*j, "dpr");
    d.Yukseklik = Yuvarla(static_cast<double>(d.Klavye) * d.Dpr);
    return d;
}

QString KlavyeDurumuLogSatiri(const TKlavyeDurumu& ADurum) {
    return QStringLiteral("[OT316_KALICI-URLscheme] acik=") +
           (ADurum.Acik ? QStringLiteral("True") : QStringLiteral("False")) + QStringLiteral(" kbCss=") +
           QString::number(ADurum.Klavye) + QStringLiteral(" ih=") + QString::number(ADurum.Ih) +
           QStringLiteral(" dpr=") + QString::number(ADurum.Dpr, 'g', 15);
}

} // namespace nuvra
