#pragma once
// The engine settings file "nuvra_motor.ini" beside the program, section [motor]. Read once by the Chromium
// start, before any window exists. A missing or unreadable file means all defaults.
//
// Pure: no Qt application object needed; nothing here throws.

#include <QString>

namespace nuvra {

struct TMotorAyarlari {
    QString Cef = QStringLiteral("1"); // "cef", as written: "0" forbids Chromium
    QString GpuKipi;                   // "gpu_kipi", trimmed and lower-cased; empty: automatic
    QString EkBayraklar;               // "ek_bayraklar", trimmed: extra Chromium switches, space-separated
    QString CefKlasor;                 // "cef_klasor", trimmed: a runtime folder to try
    QString CefGunluk;                 // "cef_gunluk", trimmed: "1" turns Chromium's own logging on
    QString CefGunlukDuzey;  // "cef_gunluk_duzey", trimmed: "bilgi" (any case) for information level
    int AutoplaySerbest = 1; // "autoplay_serbest": non-zero lets media play without a gesture
    int DevtoolsPort = 0;    // "devtools_port": > 0 opens Chromium's remote debugging on loopback

    bool CefYasak() const { return Cef == QLatin1String("0"); }
    bool GunlukAcik() const { return CefGunluk == QLatin1String("1"); }
    bool GunlukBilgi() const {
        return CefGunlukDuzey.compare(QLatin1String("bilgi"), Qt::CaseInsensitive) == 0;
    }
};

TMotorAyarlari MotorAyarlariniOku(const QString& AAyarDosyasi);

} // namespace nuvra
