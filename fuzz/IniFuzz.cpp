// The INI reader: any bytes parse; a file written back reads the same; a value set is read back as set.
#include "app/uIniHelper.h"
#include "FuzzOrtak.h"

#include <fuzzer/FuzzedDataProvider.h>

using namespace nuvra;
using namespace nuvra::fuzz;

namespace {

// What a reader sees of a file: sections, their keys in order and each key's value.
QString Gorunum(const TIniDosyasi& AIni) {
    QString s;
    for (const QString& bolum : AIni.Bolumler()) {
        s += QLatin1Char('[') + bolum + QStringLiteral("]\n");
        for (const QString& anahtar : AIni.Anahtarlar(bolum))
            s += anahtar + QStringLiteral(" = <") + AIni.Deger(bolum, anahtar) + QStringLiteral(">\n");
    }
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AVeri, size_t ABoyut) {
    return Koru([&] {
        FuzzedDataProvider veri(AVeri, ABoyut);
        const QString bolum = Parca(veri, 40);
        const QString anahtar = Parca(veri, 40);
        const QString deger = Parca(veri, 40);
        const std::string kalan = veri.ConsumeRemainingBytesAsString();
        const QByteArray icerik(kalan.data(), static_cast<qsizetype>(kalan.size()));

        TIniDosyasi ini = TIniDosyasi::Ayristir(icerik);
        Gerekli(ini.Durum() == TIniDosyasi::TDurum::Okundu, "ayristirma her zaman okundu der");
        for (const QString& b : ini.Bolumler()) {
            Gerekli(ini.BolumVar(b), "listelenen bolum var", b);
            for (const QString& a : ini.Anahtarlar(b))
                Gerekli(ini.Var(b, a), "listelenen anahtar var", b + QLatin1Char('/') + a);
            ini.Tamsayi(b, QStringLiteral("x"), 0);
        }

        // Written back, the file reads the same (a text that UTF-8 cannot carry, a lone surrogate of a
        // UTF-16 file, is the one thing that changes on writing).
        const QByteArray metin = ini.Metin();
        const TIniDosyasi geri = TIniDosyasi::Ayristir(metin);
        if (QStringView(Gorunum(ini)).isValidUtf16())
            Gerekli(Gorunum(geri) == Gorunum(ini), "yazilan dosya ayni okunur",
                    Gorunum(ini) + QStringLiteral("\n---\n") + Gorunum(geri));
        Gerekli(geri.Metin() == TIniDosyasi::Ayristir(geri.Metin()).Metin(), "ikinci yazim sabit",
                QString::fromUtf8(metin));

        // A value set is read back as set, also after the file is written and read again.
        if (ini.Yaz(bolum, anahtar, deger)) {
            Gerekli(ini.Deger(bolum, anahtar) == deger, "yazilan deger okunur", deger);
            const TIniDosyasi yeni = TIniDosyasi::Ayristir(ini.Metin());
            Gerekli(yeni.Deger(bolum, anahtar, QStringLiteral("\x01yok")) == deger,
                    "yazilan deger dosyadan ayni okunur",
                    bolum + QLatin1Char('/') + anahtar + QStringLiteral(" = <") + deger +
                        QStringLiteral(">\n") + QString::fromUtf8(ini.Metin()));
        }
        if (ini.Sil(bolum, anahtar))
            Gerekli(!ini.Var(bolum, anahtar), "silinen anahtar yok", anahtar);
        if (ini.BolumSil(bolum))
            Gerekli(!ini.BolumVar(bolum), "silinen bolum yok", bolum);
    });
}
