/*
 * Builds the URL for probing the home server and keeps the tick of the last ordered restart in an
 * ini file. The cooldown test reads the stamp that SoketTazeleYenidenBaslatmaKaydet wrote, so both
 * must be given the same file and ticks of the same clock.
 */
#include "health/SoketTazeleme.h"

#include "app/uIniHelper.h"

namespace nuvra {

QString SoketTazeleYoklamaUrl(const QString& AHomeServer, const QString& AVarsayilanHost) {
    QString sunucu = AHomeServer.trimmed();
    if (sunucu.isEmpty())
        sunucu = QStringLiteral("https://") + AVarsayilanHost.trimmed();
    if (!sunucu.startsWith(QLatin1String("http"), Qt::CaseInsensitive))
        sunucu = QStringLiteral("https://") + sunucu;
    while (sunucu.endsWith(QLatin1Char('/')))
        sunucu.chop(1);
    return sunucu + QStringLiteral("/_matrix/client/versions");
}

namespace {

const QString kBolum = QStringLiteral("soket_tazele");
const QString kAnahtar = QStringLiteral("son_yeniden_baslatma_tick");

} // namespace

QString SoketTazeleBeklemeDosyasi(const QString& AVeriKlasoru) {
    return AVeriKlasoru + QStringLiteral("/soket_tazele.ini");
}

std::optional<std::uint64_t> SoketTazeleSonYenidenBaslatma(const QString& ADosya) {
    const TIniDosyasi ini = TIniDosyasi::Oku(ADosya);
    if (ini.Durum() != TIniDosyasi::TDurum::Okundu || !ini.Var(kBolum, kAnahtar))
        return std::nullopt;
    // Text that is not an unsigned number gives no stamp, while a stored 0 is a valid one.
    bool tamam = false;
    const std::uint64_t deger = ini.Deger(kBolum, kAnahtar).toULongLong(&tamam);
    if (!tamam)
        return std::nullopt;
    return deger;
}

bool SoketTazeleBeklemedeMi(const QString& ADosya, std::uint64_t ASimdi) {
    const std::optional<std::uint64_t> son = SoketTazeleSonYenidenBaslatma(ADosya);
    // A later stamp is ruled out before the unsigned subtraction, which would wrap. With a stamp
    // of 1000000, tick 1500000 is still in the cooldown and 1600000 no longer is.
    return son && *son <= ASimdi && ASimdi - *son < kSoketTazeleBeklemeMs;
}

bool SoketTazeleYenidenBaslatmaKaydet(const QString& ADosya, std::uint64_t ASimdi, QString* AHata) {
    // The read's state is not checked here, so a missing file does not stop the write.
    TIniDosyasi ini = TIniDosyasi::Oku(ADosya);
    if (!ini.Yaz(kBolum, kAnahtar, QString::number(ASimdi))) {
        if (AHata)
            *AHata = QStringLiteral("deger yazilamadi");
        return false;
    }
    return ini.Kaydet(ADosya, AHata);
}

} // namespace nuvra
