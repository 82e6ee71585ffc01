/*
 * Turns the [motor] section of an ini file into a TMotorAyarlari, starting from the struct's
 * initial values and overwriting them only after the file has been read.
 */
#include "engines/MotorAyarlari.h"

#include "app/uIniHelper.h"

namespace nuvra {

TMotorAyarlari MotorAyarlariniOku(const QString& AAyarDosyasi) {
    TMotorAyarlari a;
    const TIniDosyasi ini = TIniDosyasi::Oku(AAyarDosyasi);
    // Any state but Okundu returns the initial values, so a caller cannot tell an absent file from
    // an unreadable one.
    if (ini.Durum() != TIniDosyasi::TDurum::Okundu)
        return a;
    const QString b = QStringLiteral("motor");
    a.Cef = ini.Deger(b, QStringLiteral("cef"), a.Cef);
    a.GpuKipi = ini.Deger(b, QStringLiteral("gpu_kipi")).trimmed().toLower();
    a.EkBayraklar = ini.Deger(b, QStringLiteral("ek_bayraklar")).trimmed();
    a.CefKlasor = ini.Deger(b, QStringLiteral("cef_klasor")).trimmed();
    a.CefGunluk = ini.Deger(b, QStringLiteral("cef_gunluk")).trimmed();
    a.CefGunlukDuzey = ini.Deger(b, QStringLiteral("cef_gunluk_duzey")).trimmed();
    a.AutoplaySerbest = ini.Tamsayi(b, QStringLiteral("autoplay_serbest"), a.AutoplaySerbest);
    a.DevtoolsPort = ini.Tamsayi(b, QStringLiteral("devtools_port"), a.DevtoolsPort);
    return a;
}

} // namespace nuvra
