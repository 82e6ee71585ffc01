// The pure side of the local notifications: the command's parameters with their defaults, the cuts, and the
// room list that names one notification per room.

#include "services/YerelBildirim.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace nuvra {
namespace {

// Exercises three pieces of logic that need no window and no notification centre. The reader turns
// JSON text into an optional request, the cutter shortens a text to a number of UTF-16 units, and
// the room list gives a room a name and finds the room again from that name. The room list is the
// one piece with state, so the order of its calls decides which number a room gets.
TEST(YerelBildirimIstegi, MembersTakeTheirDefaultsWhenMissingNullOrOfAnotherType) {
    struct TDurum {
        QString Json;
        QString Oda, Baslik, Metin;
        bool Aktif;
    } const durumlar[] = {
        {uR"({"oda":"!a:x","baslik":"Ali","metin":"selam","aktif":true})"_s, u"!a:x"_s, u"Ali"_s, u"selam"_s,
         true},
        {u"{}"_s, {}, u"Nuvra"_s, {}, false},
        {uR"({"oda":null,"baslik":null,"metin":null,"aktif":null})"_s, {}, u"Nuvra"_s, {}, false},
        {uR"({"oda":5,"baslik":["x"],"metin":{"a":1},"aktif":"true"})"_s, {}, u"Nuvra"_s, {}, false},
        {uR"({"oda":"!b","baslik":"","aktif":1})"_s, u"!b"_s, QString(), {}, false},
        {uR"( {"oda":"!\u00e7","metin":"\ud83d\ude00"} )"_s, u"!ç"_s, u"Nuvra"_s, u"😀"_s, false},
    };
    // Members are judged one by one: a wrong type falls back to that member's default and leaves
    // the others alone. A title given as "" is a valid string and stays empty instead of becoming
    // "Nuvra".
    for (const TDurum& d : durumlar) {
        const auto istek = YerelBildirimIstegiOku(d.Json);
        ASSERT_TRUE(istek.has_value()) << d.Json.toStdString();
        EXPECT_EQ(istek->Oda, d.Oda) << d.Json.toStdString();
        EXPECT_EQ(istek->Baslik, d.Baslik) << d.Json.toStdString();
        EXPECT_EQ(istek->Metin, d.Metin) << d.Json.toStdString();
        EXPECT_EQ(istek->Aktif, d.Aktif) << d.Json.toStdString();
    }
}

TEST(YerelBildirimIstegi, NoJsonGivesNothingAndAValueThatIsNoObjectRaises) {
    for (const QString& json : {QString(), u"{"_s, u"oda=!a"_s})
        EXPECT_FALSE(YerelBildirimIstegiOku(json).has_value()) << json.toStdString();
    // These texts are valid JSON, so they pass the parser and fail on their kind. A caller has to
    // handle both outcomes, the empty optional and the exception.
    for (const QString& json : {u"[1]"_s, u"\"!a\""_s, u"null"_s, u"3"_s})
        EXPECT_THROW(YerelBildirimIstegiOku(json), std::invalid_argument) << json.toStdString();
}

TEST(YerelBildirimIstegi, CutsKeepWholeCharacters) {
    EXPECT_EQ(YerelBildirimKes(QString(200, u'a'), kYerelBildirimBaslikSiniri), QString(120, u'a'));
    EXPECT_EQ(YerelBildirimKes(u"kisa"_s, 120), u"kisa"_s);
    // A pair split by the cut is dropped whole.
    const QString s = QString(119, u'a') + u"😀b"_s;
    EXPECT_EQ(YerelBildirimKes(s, 120), QString(119, u'a'));
    // The emoji takes units 119 and 120, counted from zero. A limit of 120 would keep half of it,
    // while 121 takes in both halves and leaves out the "b".
    EXPECT_EQ(YerelBildirimKes(s, 121), QString(119, u'a') + u"😀"_s);
}

TEST(YerelBildirimOdalari, EveryRoomKeepsOneNameFoundWithoutLetterCase) {
    TYerelBildirimOdalari odalar;
    EXPECT_EQ(odalar.AdVer(u"!A:x"_s), u"qzoda1"_s);
    EXPECT_EQ(odalar.AdVer(u"!b=c:x"_s), u"qzoda2"_s);
    // A repeated room uses up no number, which is why "!c" below gets 3.
    EXPECT_EQ(odalar.AdVer(u"!a:X"_s), u"qzoda1"_s);
    EXPECT_EQ(odalar.AdVer(u"!b=c:x"_s), u"qzoda2"_s);
    EXPECT_EQ(odalar.AdVer(u"!c"_s), u"qzoda3"_s);
    // The lines keep the spelling seen first and the order of arrival. A room may itself hold "=",
    // so cutting a line at the first one would yield "!b".
    EXPECT_EQ(odalar.Satirlar(), (QStringList{u"!A:x=qzoda1"_s, u"!b=c:x=qzoda2"_s, u"!c=qzoda3"_s}));

    EXPECT_EQ(odalar.OdaBul(u"qzoda1"_s), u"!A:x"_s);
    EXPECT_EQ(odalar.OdaBul(u"qzoda2"_s), u"!b=c:x"_s);
    for (const QString& ad : {u"QZODA1"_s, u"qzoda"_s, u"sunucu_izle_9201"_s, QString()})
        EXPECT_FALSE(odalar.OdaBul(ad).has_value()) << ad.toStdString();
}

} // namespace
} // namespace nuvra
