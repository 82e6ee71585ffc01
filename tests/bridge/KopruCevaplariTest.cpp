#include "bridge/KopruCevaplari.h"

#include "base/Utf8.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace Qt::Literals::StringLiterals;

namespace nuvra {
namespace {

TEST(KopruCevaplari, MetinleriHarfiHarfine) {
    namespace C = KopruCevap;
    struct {
        QString Cevap;
        const char* Beklenen;
    } const durumlar[] = {
        {C::Tamam, R"({"ok":true})"},
        {C::Olmadi, R"({"ok":false})"},
        {C::KopruNesnesiYok, R"({"ok":false,"hata":"FNativeBridge nil"})"},
        {C::IzinKopruNesnesiYok, R"({"hata":"FNativeBridge nil"})"},
        {C::FcmKopruNesnesiYok, R"({"ok":false,"hata":"FNativeBridge nil veya cb yok"})"},
        {C::FcmTokenBos, R"({"ok":false,"hata":"fcm_token bos - boot sonrasi henuz gelmedi olabilir"})"},
        {C::MasaustuKopruYok, R"({"ok":false,"hata":"kopru yok"})"},
        {C::MasaustuBagli, R"({"ok":true,"bagli":true})"},
        {C::MasaustuBagliDegil, R"({"ok":false,"bagli":false,"hata":"kabuk bagli degil"})"},
        {C::MasaustuIletilemedi, R"({"ok":false,"hata":"satir kabuga iletilemedi"})"},
        {C::VoipToken, R"({"ok":false,"hata":"voip jetonu yalniz iOS"})"},
        {C::RtcTani, R"({"ok":false,"hazir":false,"hata":"yerel webrtc yalniz iOS"})"},
        {C::CacheBos, R"({"ok":false,"hata":"cache bos"})"},
        {C::TimelineBos, R"({"ok":false,"hata":"timeline bos"})"},
        {C::MembersBos, R"({"ok":false,"hata":"members bos"})"},
        {C::BosDizi, R"([])"},
        // Error texts and values are JSON string content, in ASCII.
        {C::Hata(u"boom"_s), R"({"ok":false,"hata":"boom"})"},
        {C::Hata(u"a\"b\\c\n\u00e7"_s), R"({"ok":false,"hata":"a\"b\\c\u000a\u00e7"})"},
        {C::Hata(u"x"_s, u"klavyeKapat: "_s), R"({"ok":false,"hata":"klavyeKapat: x"})"},
        {C::Hata(u"e"_s, u"cacheTimeline: "_s), R"({"ok":false,"hata":"cacheTimeline: e"})"},
        {C::SadeHata(u"e"_s, u"izin_durumlari exception: "_s), R"({"hata":"izin_durumlari exception: e"})"},
        {C::Deger("token", u"t\"1"_s), R"({"ok":true,"token":"t\"1"})"},
        {C::Deger("path", u"/ev/\u00f6.png"_s), R"({"ok":true,"path":"/ev/\u00f6.png"})"},
        {C::Deger("since", u"s_1"_s), R"({"ok":true,"since":"s_1"})"},
        {C::PaylasimSonucu(u"ok"_s), R"({"ok":true,"sonuc":"OK"})"},
        {C::PaylasimSonucu(u"YOK"_s), R"({"ok":false,"hata":"YOK"})"},
        {C::PaylasimSonucu(u"HATA: \"x\""_s), R"({"ok":false,"hata":"HATA: \"x\""})"},
    };
    for (const auto& d : durumlar) {
        EXPECT_EQ(Utf8(d.Cevap), d.Beklenen);
        EXPECT_TRUE(nlohmann::json::accept(Utf8(d.Cevap))) << d.Beklenen;
    }
}

TEST(KopruCevaplari, CevapBetigiIkiAsciiDizgiIleQzCevapCagirir) {
    EXPECT_EQ(Utf8(KopruCevapBetigi(u"c1"_s, uR"({"ok":false})"_s)),
              R"(try { if(typeof window.qzCevap==='function') window.qzCevap("c1", "{\"ok\":false}"); })"
              R"( catch(e){ console.error('[qzCevap]', e); })");

    // Whatever the page chose as its id or the reply carries stays inside its literal.
    const QString cb = u"x\"); alert(1); //\u2028</script>"_s;
    const QString json = uR"({"ok":true,"token":"\u011f"})"_s + u"\u011f\n"_s;
    const QString betik = KopruCevapBetigi(cb, json);
    for (const QChar c : betik)
        ASSERT_LT(c.unicode(), 128) << "ASCII only";
    const QString bas = u"window.qzCevap("_s;
    const QString son = u"); } catch(e)"_s;
    const qsizetype i = betik.indexOf(bas) + bas.size();
    const QString argumanlar = betik.mid(i, betik.indexOf(son) - i);
    std::string dizgi(1, '[');
    dizgi += Utf8(argumanlar);
    dizgi += ']';
    const auto dizi = nlohmann::json::parse(dizgi);
    ASSERT_EQ(dizi.size(), 2u);
    EXPECT_EQ(dizi[0].get<std::string>(), Utf8(cb));
    EXPECT_EQ(dizi[1].get<std::string>(), Utf8(json));
}

} // namespace
} // namespace nuvra
