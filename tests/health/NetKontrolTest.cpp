// The cached internet state on virtual time: held probe workers and a scripted prober decide when a pass
// runs and what it finds.

#include "health/NetKontrol.h"

#include "fixtures/GeciciLog.h"
#include "fixtures/SahteYoklayici.h"
#include "fixtures/SanalZaman.h"
#include "health/UrlYoklama.h"

#include <gtest/gtest.h>

namespace nuvra::test {
namespace {

using namespace Qt::Literals::StringLiterals;

const QString kDevralindi =
    u"WARN - [OT572i] net-kontrol thread 15sn+ asili - devralindi (hung TNetHTTPClient)"_s;
const QString kBayat = u"WARN - [OT572i] net cache=YOK ama 30sn+ bayat - iyimser navigate"_s;
// Starts where the 32-bit tick wraps a few seconds later, and where it does not.
constexpr std::uint64_t kSarmaOncesi = 0x1'0000'0000ull - 10000;
constexpr std::uint64_t kOlagan = 1'000'000;

class NetKontrol : public ::testing::Test {
protected:
    void SetUp() override { FYoklayici.Kur(); }
    int LogSay(const QString& ASatir) const { return static_cast<int>(FLog.Satirlar().count(ASatir)); }

    TGeciciLog FLog;
    TSahteYoklayici FYoklayici;
    std::shared_ptr<TNetDurumu> FDurum = std::make_shared<TNetDurumu>();
};

TEST_F(NetKontrol, BeforeTheFirstPassTheAnswerIsOptimisticAndOnePassRuns) {
    SanalZamanKapsami saat;
    saat->IscileriTut(true);
    FYoklayici.VarsayilanAyarla(false);
    EXPECT_TRUE(InternetVarMiHizli(FDurum));
    EXPECT_TRUE(InternetVarMiHizli(FDurum)); // the pass is still running: no second one
    EXPECT_EQ(saat->TutulanIsciSayisi(), 1u);
    EXPECT_EQ(FDurum->FNetKontrolAktif.load(), 1);

    saat->Ilerlet(1234);
    ASSERT_TRUE(saat->IsciCalistir());
    EXPECT_EQ(FDurum->FNetSonDurum.load(), 2);
    EXPECT_EQ(FDurum->FSrvSonDurum.load(), 2);
    EXPECT_EQ(FDurum->FNetSonKontrolTick.load(), static_cast<std::uint32_t>(kOlagan + 1234));
    EXPECT_EQ(FDurum->FNetKontrolAktif.load(), 0);
    EXPECT_FALSE(InternetVarMiHizli(FDurum));
    EXPECT_EQ(saat->TutulanIsciSayisi(), 1u); // that question started the next pass
}

TEST_F(NetKontrol, APassStoresTheInternetAndTheIdentityServer) {
    const QString a = Yoklama204Birincil(), b = Yoklama204Ikincil(), k = KimlikYoklamaUrl();
    struct TDurum {
        QStringList Canli;
        int Net, Srv;
        QStringList Yoklananlar;
    };
    const TDurum durumlar[] = {
        {{}, 2, 2, {a, b, k, k}},
        {{b}, 1, 2, {a, b, k}},
        {{k}, 1, 1, {a, b, k, k}},
        {{a, k}, 1, 1, {a, k}},
    };
    for (const TDurum& d : durumlar) {
        SCOPED_TRACE(d.Canli.join(u' ').toStdString());
        SanalZamanKapsami saat;
        saat->IscileriTut(true);
        FDurum = std::make_shared<TNetDurumu>();
        FYoklayici.Temizle();
        FYoklayici.VarsayilanAyarla(false);
        for (const QString& u : {a, b, k})
            FYoklayici.Ayarla(u, d.Canli.contains(u));
        NetDurumTazele(FDurum);
        ASSERT_EQ(saat->IscileriCalistir(), 1u);
        EXPECT_EQ(FDurum->FNetSonDurum.load(), d.Net);
        EXPECT_EQ(FDurum->FSrvSonDurum.load(), d.Srv);
        QStringList beklenen;
        for (const QString& u : d.Yoklananlar)
            beklenen << u + u" 2500"_s;
        EXPECT_EQ(FYoklayici.Yoklananlar(), beklenen);
    }
}

TEST_F(NetKontrol, AnUnreachableResultIsTrustedFor30SecondsOnly) {
    // From the second start the 32-bit tick wraps between the end of the pass and the question.
    for (const std::uint64_t bas : {kOlagan, kSarmaOncesi - 10000}) {
        SCOPED_TRACE(bas);
        SanalZamanKapsami saat(bas);
        saat->IscileriTut(true);
        FDurum = std::make_shared<TNetDurumu>();
        FYoklayici.VarsayilanAyarla(false);
        const int onceki = LogSay(kBayat);
        NetDurumTazele(FDurum);
        saat->IscileriCalistir();
        ASSERT_EQ(FDurum->FNetSonDurum.load(), 2);

        saat->Ilerlet(30000);
        EXPECT_FALSE(InternetVarMiHizli(FDurum));
        EXPECT_EQ(LogSay(kBayat), onceki);
        saat->Ilerlet(1);
        EXPECT_TRUE(InternetVarMiHizli(FDurum));
        EXPECT_EQ(LogSay(kBayat), onceki + 1);
    }
}

TEST_F(NetKontrol, APassHungFor15SecondsIsTakenOverOnce) {
    // From the second start the 32-bit tick wraps while the first pass hangs.
    for (const std::uint64_t bas : {kOlagan, kSarmaOncesi}) {
        SCOPED_TRACE(bas);
        SanalZamanKapsami saat(bas);
        saat->IscileriTut(true);
        FDurum = std::make_shared<TNetDurumu>();
        const int onceki = LogSay(kDevralindi);
        NetDurumTazele(FDurum);

        saat->Ilerlet(14900);
        NetDurumTazele(FDurum);
        EXPECT_EQ(saat->TutulanIsciSayisi(), 1u);
        EXPECT_EQ(LogSay(kDevralindi), onceki);

        saat->Ilerlet(100);
        NetDurumTazele(FDurum);
        EXPECT_EQ(saat->TutulanIsciSayisi(), 2u);
        EXPECT_EQ(LogSay(kDevralindi), onceki + 1);
        NetDurumTazele(FDurum); // the fresh pass is young again
        EXPECT_EQ(saat->TutulanIsciSayisi(), 2u);

        // Both finish; the one finishing last leaves its results.
        FYoklayici.VarsayilanAyarla(false);
        saat->IsciCalistir();
        FYoklayici.VarsayilanAyarla(true);
        saat->IsciCalistir();
        EXPECT_EQ(FDurum->FNetSonDurum.load(), 1);
        EXPECT_EQ(FDurum->FNetKontrolAktif.load(), 0);
    }
}

} // namespace
} // namespace nuvra::test
