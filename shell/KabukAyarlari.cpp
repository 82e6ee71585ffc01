/*
 * Turns typed settings into INI text and back, with the file path as the only state kept between
 * calls. Getters go through Oku and check the text they get; setters go through Yaz, which reads
 * the file, changes one key and saves the whole. A default is stored by having no key at all, so a
 * zoom of 1 or a switched-off flag removes its entry.
 */
#include "shell/KabukAyarlari.h"

#include "app/uIniHelper.h"
#include "app/uMatrixLogger.h"
#include "platform/DosyaYazici.h"
#include "platform/Klasorler.h"

#include <QStringList>

#include <cmath>

namespace nuvra {

namespace {

const QString kYakinlik = QStringLiteral("yakinlik");
const QString kPencere = QStringLiteral("pencere");
const QString kMasaustu = QStringLiteral("masaustu");

// Every tab number other than 1 and 2 shares the home key.
QString SekmeAnahtari(int ATab) {
    switch (ATab) {
    case 1:
        return QStringLiteral("nuvram");
    case 2:
        return QStringLiteral("nuvras");
    default:
        return QStringLiteral("nuvra");
    }
}

} // namespace

QString KabukAyarlariYolu() {
    return platform::DolasanUygulamaVerisi() + QStringLiteral("/Nuvra/nuvra_kabuk.ini");
}

TKabukAyarlari::TKabukAyarlari(QString AYol) : FYol(AYol.isEmpty() ? KabukAyarlariYolu() : std::move(AYol)) {}

// An unreadable file gives an empty string, which each caller already treats as "not kept": it is
// no number, does not split into four parts and is not "1".
QString TKabukAyarlari::Oku(const QString& ABolum, const QString& AAnahtar) const {
    const TIniDosyasi ini = TIniDosyasi::Oku(FYol);
    if (ini.Durum() == TIniDosyasi::TDurum::Okunamadi) {
        TMatrixLogger::Warning(QStringLiteral("[KABUK-AYAR] okunamadi: ") + ini.Hata());
        return {};
    }
    return ini.Deger(ABolum, AAnahtar);
}

bool TKabukAyarlari::Yaz(const QString& ABolum, const QString& AAnahtar,
                         const std::optional<QString>& ADeger) {
    // The file is read first because Kaydet writes the whole of it; going on after a failed read
    // could replace the user's other settings with this one key.
    TIniDosyasi ini = TIniDosyasi::Oku(FYol);
    if (ini.Durum() == TIniDosyasi::TDurum::Okunamadi) {
        TMatrixLogger::Warning(QStringLiteral("[KABUK-AYAR] okunamadi, yazilmadi: ") + ini.Hata());
        return false;
    }
    // When Sil returns false there is nothing to save, and the call still counts as a success.
    if (ADeger)
        ini.Yaz(ABolum, AAnahtar, *ADeger);
    else if (!ini.Sil(ABolum, AAnahtar))
        return true;
    QString hata;
    if (!ini.Kaydet(FYol, &hata, platform::TDosyaIzni::YalnizSahip)) {
        TMatrixLogger::Warning(QStringLiteral("[KABUK-AYAR] yazilamadi (eski dosya korundu): ") + hata);
        return false;
    }
    return true;
}

double TKabukAyarlari::Yakinlik(int ATab) const {
    bool tamam = false;
    const double y = Oku(kYakinlik, SekmeAnahtari(ATab)).toDouble(&tamam);
    // Text such as "7", "nan" or "abc" gives 1.0, while "1.25" comes back as 1.25.
    return tamam && std::isfinite(y) && y >= 0.25 && y <= 5.0 ? y : 1.0;
}

bool TKabukAyarlari::YakinlikYaz(int ATab, double AYakinlik) {
    // A factor such as 1.0004 counts as the default and removes the key; others keep four
    // significant digits, so 1.33333 is stored as "1.333".
    if (std::abs(AYakinlik - 1.0) < 0.001)
        return Yaz(kYakinlik, SekmeAnahtari(ATab), std::nullopt);
    return Yaz(kYakinlik, SekmeAnahtari(ATab), QString::number(AYakinlik, 'g', 4));
}

// Expects "x,y,width,height", for example "-300,40,420,800". Negative positions are accepted, as a
// screen left of the main one has them; spaces around a number are trimmed.
std::optional<QRect> TKabukAyarlari::Geometri() const {
    const QStringList p = Oku(kPencere, QStringLiteral("geometri")).split(QLatin1Char(','));
    if (p.size() != 4)
        return std::nullopt;
    int d[4];
    for (int i = 0; i < 4; ++i) {
        bool tamam = false;
        d[i] = p[i].trimmed().toInt(&tamam);
        if (!tamam)
            return std::nullopt;
    }
    // Checked before the QRect is built, so a caller never gets an empty or absurdly large
    // rectangle.
    if (d[2] <= 0 || d[3] <= 0 || d[2] > 100000 || d[3] > 100000)
        return std::nullopt;
    return QRect(d[0], d[1], d[2], d[3]);
}

bool TKabukAyarlari::GeometriYaz(const QRect& AGeometri) {
    return Yaz(kPencere, QStringLiteral("geometri"),
               QStringLiteral("%1,%2,%3,%4")
                   .arg(AGeometri.x())
                   .arg(AGeometri.y())
                   .arg(AGeometri.width())
                   .arg(AGeometri.height()));
}

bool TKabukAyarlari::GeometriSil() {
    return Yaz(kPencere, QStringLiteral("geometri"), std::nullopt);
}

bool TKabukAyarlari::Bayrak(const QString& AAnahtar) const {
    return Oku(kMasaustu, AAnahtar) == QLatin1String("1");
}

bool TKabukAyarlari::BayrakYaz(const QString& AAnahtar, bool AAcik) {
    return Yaz(kMasaustu, AAnahtar, AAcik ? std::optional<QString>(QStringLiteral("1")) : std::nullopt);
}

} // namespace nuvra
