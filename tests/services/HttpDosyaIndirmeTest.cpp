// The streamed download against the local ecosystem over real HTTPS on loopback: a body far past its limit
// (2 GiB offered) is cut at the limit, never held in memory, and leaves no file; a body within its limit
// arrives whole with the digest of its bytes.

#include "services/HttpDosyaIndirme.h"

#include "fixtures/GeciciKlasor.h"
#include "fixtures/YerelEkosistem.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace nuvra::test {
namespace {

using namespace Qt::Literals::StringLiterals;

// The resident memory of this process, in KiB (VmRSS).
long BellekKb() {
    QFile f(u"/proc/self/status"_s);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& satir : f.readAll().split('\n'))
        if (satir.startsWith("VmRSS:"))
            return satir.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

TEST(HttpDosyaIndirme, ABodyPastItsLimitIsCutThereAndNeverHeldInMemory) {
    TYerelEkosistem ekosistem;
    ASSERT_TRUE(ekosistem.Hazir()) << ekosistem.Hata().toStdString();
    TGeciciKlasor klasor;
    constexpr std::int64_t kSinir = 64LL << 20;
    struct TDurum {
        const char* Ad;
        QString Yol;
        std::int64_t Sinir;
        bool Tamam;
    };
    const TDurum durumlar[] = {
        {"2 GiB offered", u"/x/xkavrel_kavrelltd/web/indir/deneme/dosya/buyuk"_s, kSinir, false},
        {"a body within its limit", u"/x/xkavrel_kavrelltd/web/indir/deneme/dosya/yavas"_s, kSinir, true},
    };
    for (const TDurum& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        TDosyaIndirmeIstegi istek;
        istek.Url = ekosistem.Url(QString(), d.Yol);
        istek.Hedef = klasor.Yol("indirilen.part");
        istek.EnFazlaBayt = d.Sinir;
        istek.Ayarlar.CaDosyasi = ekosistem.CaDosyasi();
        std::int64_t enCok = 0;
        istek.Ayarlar.Ilerleme = [&](std::int64_t, std::int64_t AAlinan) {
            enCok = std::max(enCok, AAlinan);
            return true;
        };
        const long once = BellekKb();
        const TDosyaIndirmeCevabi cevap = DosyaIndir(istek);
        const long sonra = BellekKb();
        ASSERT_GT(once, 0);
        // The body went to the disk piece by piece: memory grows by far less than what passed through.
        EXPECT_LT(sonra - once, 16 * 1024) << once << " -> " << sonra << " KiB";
        EXPECT_LE(enCok, d.Sinir);
        if (d.Tamam) {
            ASSERT_TRUE(std::holds_alternative<TDosyaIndirmeSonucu>(cevap));
            const auto& s = std::get<TDosyaIndirmeSonucu>(cevap);
            EXPECT_EQ(s.Durum, 200);
            QFile f(istek.Hedef);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray govde = f.readAll();
            EXPECT_EQ(s.Bayt, govde.size());
            EXPECT_EQ(s.Sha256, QCryptographicHash::hash(govde, QCryptographicHash::Sha256));
        } else {
            ASSERT_TRUE(std::holds_alternative<THttpHata>(cevap));
            const THttpHata& h = std::get<THttpHata>(cevap);
            EXPECT_EQ(h.Tur, THttpHataTuru::htIptal);
            EXPECT_EQ(h.Metin, u"govde siniri asildi (%1 bayt)"_s.arg(kSinir));
            // Cut at the limit: everything up to it arrived, nothing past it was taken.
            EXPECT_GT(enCok, d.Sinir - (1 << 20));
            EXPECT_FALSE(QFileInfo::exists(istek.Hedef));
        }
    }
}

} // namespace
} // namespace nuvra::test
