// The language system: the built-in catalogue's update texts and its form, the brand rule, the member
// rules of a catalogue text, the file fall-back with its size and byte-order-mark edges, and the brand
// fetched from a real HTTPS server on loopback, published only once the worker has it.

#include "services/uNuvraMLang.h"

#include "fixtures/GeciciLog.h"
#include "fixtures/SanalZaman.h"
#include "fixtures/TestSunucusu.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace nuvra::test {
namespace {

// An error line carries the logger's own markers between the level and the text.
bool HataSatiriVar(const TGeciciLog& ALog, const QString& AMetin) {
    // The list is held in a local so that begin and end belong to the same list. Since only the
    // start and end of a line are compared, AMetin must be the very end of the line.
    const QStringList s = ALog.Satirlar();
    return std::any_of(s.begin(), s.end(),
                       [&](const QString& A) { return A.startsWith(u"ERROR - "_s) && A.endsWith(AMetin); });
}

TEST(DilSistemi, BuiltInCatalogueHoldsTheUpdateTextsInItsOwnForm) {
    TGeciciLog log;
    SanalZamanKapsami saat;
    saat->IscileriTut(true); // the brand worker's line would otherwise land while the lines are counted
    TDilSistemi dil(GomuluTurkceKatalog(), {}, {});
    // The %s stays in the expected texts because LangText returns the text as stored; putting the
    // version in is left to the caller.
    const std::pair<const char*, QString> beklenen[] = {
        {"update.available", u"Yeni sürüm mevcut: v%s"_s},
        {"update.checking", u"Güncelleme kontrol ediliyor..."_s},
        {"update.complete", u"Güncelleme tamamlandı! v%s yüklendi"_s},
        {"update.critical", u"Kritik güncelleme: v%s"_s},
        {"update.downloaded", u"Güncelleme indirildi!"_s},
        {"update.downloading", u"Güncelleme indiriliyor..."_s},
        {"update.error", u"Güncelleme hatası!"_s},
        {"update.from_menu", u"Güncelleme menüden yapılabilir"_s},
        {"update.installing", u"Güncelleme kuruluyor..."_s},
        {"update.latest", u"En güncel sürüm: v%s"_s},
        {"update.mandatory", u"Zorunlu güncelleme: v%s"_s},
    };
    for (const auto& [anahtar, metin] : beklenen)
        EXPECT_EQ(dil.LangText(QString::fromLatin1(anahtar)), metin) << anahtar;
    // An unknown key comes back in square brackets, so a missing text shows up on screen instead
    // of being blank.
    EXPECT_EQ(dil.LangText(u"update.missing"_s), u"[update.missing]"_s);
    EXPECT_EQ(dil.LangText(u"Update.Available"_s), u"[Update.Available]"_s) << "keys are case-sensitive";

    // One member per line, two blanks of indentation, ascending keys, LF only.
    const QStringList satirlar = GomuluTurkceKatalog().split(u'\n');
    ASSERT_GE(satirlar.size(), 3);
    EXPECT_EQ(satirlar.first(), u"{"_s);
    EXPECT_EQ(satirlar.last(), u"}"_s);
    EXPECT_FALSE(GomuluTurkceKatalog().contains(u'\r'));
    // A key is one to three dot-separated parts of lower-case letters and underscores, such as
    // update.from_menu. The comma is optional because the last member has none.
    static const QRegularExpression uye(uR"re(^  "([a-z_]+(\.[a-z_]+){0,2})": ".*",?$)re"_s);
    QString onceki;
    // Leaves out the first and last lines, which are the braces checked above.
    for (const QString& s : satirlar.mid(1, satirlar.size() - 2)) {
        const auto m = uye.match(s);
        ASSERT_TRUE(m.hasMatch()) << s.toStdString();
        // Strictly less, so a duplicate key fails as well as a wrong order. The empty starting
        // value sorts before any key.
        EXPECT_LT(onceki, m.captured(1)) << s.toStdString();
        onceki = m.captured(1);
    }
    // With one member per line and no duplicates, the loaded count must equal the lines without
    // the two braces. A smaller count would mean that a member was dropped while loading.
    EXPECT_EQ(dil.FallbackSayisi(), satirlar.size() - 2);

    // Initialised once: a second call logs nothing.
    const qsizetype once = log.Satirlar().size();
    // The lookups above have already initialised the system, so this explicit call must find
    // nothing left to do.
    dil.InitializeLanguageSystem();
    EXPECT_EQ(log.Satirlar().size(), once);
    EXPECT_TRUE(
        log.Satirlar().contains(u"INFO - [LANG] Dil sistemi hazir. Aktif dil: tr, Fallback key sayisi: "_s +
                                QString::number(dil.FallbackSayisi())));
    EXPECT_EQ(saat->TutulanIsciSayisi(), 1u) << "the brand is fetched once";
    saat->IscileriBirak();
}

TEST(DilSistemi, BrandRuleReplacesTheProductWordOnly) {
    TDilSistemi dil(GomuluTurkceKatalog(), {}, {});
    EXPECT_EQ(dil.ApplyOrganizationBrand(u"NuvraM Kimlik"_s), u"NuvraM Kimlik"_s) << "no brand yet";
    // The surrounding blanks are trimmed before the brand is stored.
    dil.SetOrganizationBrand(u"  Acme  "_s);
    EXPECT_EQ(dil.Marka(), u"Acme"_s);
    // "NuvraM Kimlik" becomes the brand plus Kimlik, while NuvraM elsewhere becomes the brand plus
    // Mesaj. The third row has both in one sentence: the first NuvraM gives Acme Kimlik, the
    // second Acme Mesaj. Matching is case-sensitive, so nuvram and NUVRAM stay.
    const std::pair<QString, QString> durumlar[] = {
        {u"NuvraM Kimlik"_s, u"Acme Kimlik"_s},
        {u"NuvraM"_s, u"Acme Mesaj"_s},
        {u"NuvraM Kimlik ile NuvraM'a gir"_s, u"Acme Kimlik ile Acme Mesaj'a gir"_s},
        {u"nuvram küçük harf"_s, u"nuvram küçük harf"_s},
        {u"NUVRAM"_s, u"NUVRAM"_s},
    };
    for (const auto& [girdi, cikti] : durumlar)
        EXPECT_EQ(dil.ApplyOrganizationBrand(girdi), cikti) << girdi.toStdString();
    EXPECT_EQ(dil.LangText(u"app.name"_s), u"Acme Mesaj"_s);
    EXPECT_EQ(dil.LangText(u"oidc.identity_title"_s), u"Acme Kimlik"_s);
    // A text without the product word passes through LangText unchanged even when a brand is set.
    EXPECT_EQ(dil.LangText(u"update.available"_s), u"Yeni sürüm mevcut: v%s"_s);

    // A brand that itself holds the product word is not replaced again.
    dil.SetOrganizationBrand(u"NuvraMax"_s);
    // A second pass over the result would find NuvraM inside NuvraMax and give "NuvraMax Mesajax
    // Kimlik".
    EXPECT_EQ(dil.ApplyOrganizationBrand(u"NuvraM Kimlik"_s), u"NuvraMax Kimlik"_s);
}

TEST(DilSistemi, CatalogueTextMemberRules) {
    TGeciciLog log;
    TLangSozluk s;
    // Nine members go in and four keys come out. Strings are kept and numbers become text; the
    // object, array, true and null are dropped; of the two a.c members the later one wins.
    ASSERT_TRUE(TDilSistemi::LoadLangFromString(
        uR"({"a.s":"metin","a.n":42,"a.f":1.5,"a.o":{},"a.d":[1],"a.t":true,"a.y":null,"a.c":"ilk","a.c":"son"})"_s,
        u"X"_s, s));
    EXPECT_EQ(s,
              (TLangSozluk{
                  {u"a.s"_s, u"metin"_s}, {u"a.n"_s, u"42"_s}, {u"a.f"_s, u"1.5"_s}, {u"a.c"_s, u"son"_s}}));
    EXPECT_TRUE(log.Satirlar().contains(u"INFO - [LANG] Gomulu X yuklendi: 4 key"_s));

    // The first row is valid JSON but too short, so it is reported as empty. The array is valid
    // JSON too, yet it gets the same parse error line as the text that is cut off.
    const std::pair<QString, QString> kotu[] = {
        {u"{\"a\":\"b\"}"_s, u"WARN - [LANG] Gomulu X verisi bos!"_s}, // 9 characters
        {u"[\"dizi\", \"olmaz\"]"_s, u"[LANG] Gomulu X JSON parse hatasi"_s},
        {u"{\"a.b\": \"kesik"_s, u"[LANG] Gomulu X JSON parse hatasi"_s},
    };
    for (const auto& [veri, satir] : kotu) {
        // Puts in a stale entry each round, so that a failed load is seen to clear the target and
        // not leave old texts behind.
        s.insert(u"eski"_s, u"kalmamali"_s);
        EXPECT_FALSE(TDilSistemi::LoadLangFromString(veri, u"X"_s, s)) << veri.toStdString();
        EXPECT_TRUE(s.isEmpty());
        // Warnings are compared as whole lines. Error lines cannot be, because of the markers
        // after their level, so they go through HataSatiriVar.
        EXPECT_TRUE(log.Satirlar().contains(satir) || HataSatiriVar(log, satir)) << satir.toStdString();
    }
}

TEST(DilSistemi, FileFallBackWhenTheBuiltInCatalogueIsUnusable) {
    TGeciciLog log;
    TGeciciKlasor klasor;
    const QString dosya = klasor.Yol(u"tr.json"_s);
    {
        // An unusable built-in text sends the system to tr.json in this folder. The file does not
        // exist yet, so all three warnings appear and the lookup shows the key.
        TDilSistemi dil(u"bozuk"_s, klasor.Yol(), {});
        EXPECT_EQ(dil.LangText(u"update.error"_s), u"[update.error]"_s) << "neither catalogue nor file";
        const QStringList s = log.Satirlar();
        EXPECT_TRUE(s.contains(u"WARN - [LANG] Gomulu veri yuklenemedi, dosyadan deneniyor..."_s));
        EXPECT_TRUE(s.contains(u"WARN - [LANG] Dil dosyasi bulunamadi: "_s + dosya));
        EXPECT_TRUE(s.contains(u"WARN - [LANG] Turkce yuklenemedi! Key adlari gorunecek."_s));
    }
    // No lookup is made on this object until the file holds a good catalogue. The calls in between
    // fill only the local s, so the object's own texts are still unloaded.
    TDilSistemi dil(u"bozuk"_s, klasor.Yol(), {});
    TLangSozluk s;
    // The limit is checked from both sides: 9 bytes are refused as empty or broken, 10 are read.
    klasor.Yaz(u"tr.json"_s, "{\"a\":\"b\"}"); // 9 bytes
    EXPECT_FALSE(dil.LoadLangFromFile(u"tr"_s, s));
    EXPECT_TRUE(
        log.Satirlar().contains(u"WARN - [LANG] Dil dosyasi bos veya bozuk: "_s + dosya + u" (9 byte)"_s));
    klasor.Yaz(u"tr.json"_s, "{\"a\":\"bc\"}"); // 10 bytes
    EXPECT_TRUE(dil.LoadLangFromFile(u"tr"_s, s));
    EXPECT_EQ(s.value(u"a"_s), u"bc"_s);

    // The content is 34 characters but 35 bytes, since ü takes two, and the mark adds three more.
    // The logged 34 therefore shows that the mark was dropped and that the count is taken after
    // decoding.
    const QByteArray icerik = "{\"update.error\":\"Dosyadan hata \xC3\xBC\"}";
    klasor.Yaz(u"tr.json"_s, "\xEF\xBB\xBF" + icerik);
    ASSERT_TRUE(dil.LoadLangFromFile(u"tr"_s, s));
    EXPECT_EQ(s.value(u"update.error"_s), u"Dosyadan hata ü"_s);
    // Only the new key is there: the "a" from the previous load was cleared.
    EXPECT_EQ(s.size(), 1);
    EXPECT_TRUE(log.Satirlar().contains(u"INFO - [LANG] Dosya okundu: tr (34 karakter)"_s))
        << log.Satirlar().join(u'\n').toStdString();

    // The first lookup on this object, so it loads now and finds the catalogue just written.
    EXPECT_EQ(dil.LangText(u"update.error"_s), u"Dosyadan hata ü"_s);
    // At 15 bytes this passes the size check, so the failure comes from its being an array and not
    // an object.
    klasor.Yaz(u"tr.json"_s, "[1,2,3,4,5,6,7]");
    EXPECT_FALSE(dil.LoadLangFromFile(u"tr"_s, s));
    EXPECT_TRUE(HataSatiriVar(log, u"[LANG] JSON parse hatasi: "_s + dosya));
}

TEST(DilSistemi, TheProcessWideSystemAnswersFromTheBuiltInCatalogue) {
    TGeciciLog log;
    SanalZamanKapsami saat;
    saat->IscileriTut(true); // the brand request of the built-in home server is never sent
    // Drops any process-wide system an earlier test may have left. Without this the lookup could
    // reuse one that is already initialised, and no worker would be counted here.
    FinalizeLanguageSystem();
    EXPECT_EQ(LangText(u"update.downloaded"_s), u"Güncelleme indirildi!"_s);
    EXPECT_EQ(saat->TutulanIsciSayisi(), 1u);
    saat->IscileriBirak();
    // Ends the system made under this test's virtual time, so that a later test starts with its
    // own.
    FinalizeLanguageSystem();
}

// The handler reads FDurum and FGovde at each request, so a test changes the server's answer by
// assigning them between requests. FIstek is atomic because the server answers on its own threads.
class MarkaTest : public ::testing::Test {
protected:
    void SetUp() override {
        FSunucu.Sunucu().Get("/nuvram/api/kurum-marka",
                             [this](const httplib::Request&, httplib::Response& AYanit) {
                                 ++FIstek;
                                 AYanit.status = FDurum;
                                 AYanit.set_content(FGovde, "application/json");
                             });
        ASSERT_TRUE(FSunucu.Baslat()) << FSunucu.Hata().toStdString();
    }
    // The server's own CA file has to be set before the first request, or its certificate would
    // not verify. With an empty ATaban the tests call FetchOrganizationBrand themselves and name
    // the address there.
    TDilSistemi Dil(const QString& ATaban) {
        TDilSistemi dil(GomuluTurkceKatalog(), {}, ATaban);
        dil.HttpAyarlari().CaDosyasi = FSunucu.CaDosyasi();
        return dil;
    }

    TTestSunucusu FSunucu;
    std::string FGovde;
    int FDurum = 200;
    std::atomic<int> FIstek{0};
};

TEST_F(MarkaTest, OnlyANamedBrandIsStoredAndTheRequestGoesToOnePath) {
    TGeciciLog log;
    TDilSistemi dil = Dil({});
    FGovde = R"({"marka":"  Acme "})";
    // The handler is registered for one exact path, so the count of one shows that the two extra
    // slashes did not reach the server. The blanks around the name are trimmed as well.
    EXPECT_EQ(dil.FetchOrganizationBrand(FSunucu.Url(u"//"_s)), u"Acme"_s);
    EXPECT_EQ(dil.Marka(), u"Acme"_s);
    EXPECT_EQ(FIstek.load(), 1) << "the base's trailing slashes are dropped";

    struct TDurum {
        int Durum;
        std::string Govde;
    };
    // Each row ends in an empty brand without a throw: an empty name, null, no such member, an
    // array, text that is not JSON, and a good body under status 404, where the status decides.
    const TDurum hicbiri[] = {
        {200, R"({"marka":""})"},
        {200, R"({"marka":null})"},
        {200, R"({"baska":"Acme"})"},
        {200, R"(["Acme"])"},
        {200, "Acme"},
        {404, R"({"marka":"Acme"})"},
    };
    for (const TDurum& d : hicbiri) {
        // A fresh object per row, so that a brand stored by one row cannot hide or cause the
        // result of the next.
        TDilSistemi bos = Dil({});
        FDurum = d.Durum;
        FGovde = d.Govde;
        EXPECT_EQ(bos.FetchOrganizationBrand(FSunucu.Url({})), QString()) << d.Govde;
        EXPECT_EQ(bos.Marka(), QString());
    }
    // A blank base address yields no brand and does not throw, unlike the failed requests below.
    EXPECT_EQ(dil.FetchOrganizationBrand(u"   "_s), QString());
    // An answer past the limit is no brand: its download stops there and the request fails.
    FDurum = 200;
    // The filler alone is as long as the limit, so the JSON around it pushes the body past it. The
    // body holds a valid brand, so only its size can be the reason for the refusal.
    FGovde = R"({"marka":"Dev","dolgu":")" + std::string(TDilSistemi::kMarkaGovdeSiniri, 'x') + R"("})";
    EXPECT_THROW(dil.FetchOrganizationBrand(FSunucu.Url({})), std::runtime_error);
    // The failed fetch leaves the brand stored earlier in place.
    EXPECT_EQ(dil.Marka(), u"Acme"_s);
    // Plain http is refused before anything is sent: the request fails, no brand.
    FGovde = R"({"marka":"Sahte"})";
    EXPECT_THROW(dil.FetchOrganizationBrand(u"http://127.0.0.1:%1"_s.arg(FSunucu.Port())),
                 std::runtime_error);
    EXPECT_EQ(dil.Marka(), u"Acme"_s);
}

TEST_F(MarkaTest, TheBrandArrivesFromTheWorkerAfterTheFirstLookups) {
    TGeciciLog log;
    SanalZamanKapsami saat;
    saat->IscileriTut(true);
    FGovde = R"({"marka":"Acme"})";
    TDilSistemi dil = Dil(FSunucu.Url({}));
    // The first lookup queues the brand worker, which is held, so the text still has the product
    // name.
    EXPECT_EQ(dil.LangText(u"app.name"_s), u"NuvraM"_s);
    ASSERT_EQ(saat->TutulanIsciSayisi(), 1u);
    EXPECT_EQ(dil.LangText(u"oidc.identity_title"_s), u"NuvraM Kimlik"_s) << "not fetched yet";
    ASSERT_TRUE(saat->IsciCalistir());
    // The same key now gives another text without a reload, because the brand is applied at lookup
    // and not written into the loaded texts.
    EXPECT_EQ(dil.LangText(u"app.name"_s), u"Acme Mesaj"_s);
    EXPECT_TRUE(log.Satirlar().contains(u"INFO - [LANG] OT653 kurum markasi: Acme"_s));

    FGovde = R"({"marka":null})";
    TDilSistemi ikinci = Dil(FSunucu.Url({}));
    // Queues the worker without a lookup. The first object's worker has already run, so the next
    // IsciCalistir runs this one.
    ikinci.InitializeLanguageSystem();
    ASSERT_TRUE(saat->IsciCalistir());
    EXPECT_EQ(ikinci.LangText(u"app.name"_s), u"NuvraM"_s);
    EXPECT_TRUE(log.Satirlar().contains(u"INFO - [LANG] OT653 kurum markasi yok - urun markasi kalir"_s));
}

TEST_F(MarkaTest, AServerThatNeverAnswersIsAWarningAndChangesNothing) {
    TGeciciLog log;
    SanalZamanKapsami saat;
    saat->IscileriTut(true);
    TSessizPort sessiz;
    ASSERT_TRUE(sessiz.Tamam());
    TDilSistemi dil = Dil(u"https://127.0.0.1:%1"_s.arg(sessiz.Port()));
    dil.InitializeLanguageSystem();
    ASSERT_TRUE(saat->IsciCalistir()); // the 4 s connection time-out, on real time
    // A direct FetchOrganizationBrand throws on a failed request; in the worker the failure ends
    // as a log line and lookups go on with the product name.
    EXPECT_EQ(dil.LangText(u"app.name"_s), u"NuvraM"_s);
    const QStringList s = log.Satirlar();
    const auto satir = std::find_if(s.begin(), s.end(), [](const QString& A) {
        // The prefix is 38 characters long, so a size above 40 means that a reason of at least
        // three characters follows it.
        return A.startsWith(u"WARN - [LANG] OT653 marka cekilemedi: "_s) && A.size() > 40;
    });
    EXPECT_NE(satir, s.end()) << s.join(u'\n').toStdString();
}

} // namespace
} // namespace nuvra::test
