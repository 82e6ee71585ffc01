#pragma once
// Scripts and the result text every engine gives for them: the JSON text of the script's value, "null"
// where there is no value to give.

#include <QString>

#include <array>

namespace nuvra::test {

struct TBetikSonucDurumu {
    const char* Ad;
    QString Betik;
    QString Beklenen;
};

// In this order: "kuresel kapsam" reads what "kuresel tanim" declared.
inline const std::array<TBetikSonucDurumu, 16>& BetikSonucDurumlari() {
    using namespace Qt::Literals::StringLiterals;
    static const std::array<TBetikSonucDurumu, 16> durumlar{{
        {"sayi", u"1 + 2"_s, u"3"_s},
        {"metin", u"'abc'"_s, u"\"abc\""_s},
        {"tirnakli metin", u"'a\"b'"_s, u"\"a\\\"b\""_s},
        {"turkce", u"'\u00e7\u011f'"_s, u"\"\u00e7\u011f\""_s},
        {"nesne", u"({x: [1, 'y'], b: true})"_s, u"{\"x\":[1,\"y\"],\"b\":true}"_s},
        {"son ifade", u"var o = {x: [1, 'y']}; o"_s, u"{\"x\":[1,\"y\"]}"_s},
        {"islev", u"(function () { return 5; })"_s, u"null"_s},
        {"undefined", u"undefined"_s, u"null"_s},
        {"firlatan", u"throw new Error('x')"_s, u"null"_s},
        {"donguslu", u"var d = {}; d.d = d; d"_s, u"null"_s},
        {"kuresel tanim", u"var kuresel = 9;"_s, u"null"_s},
        {"kuresel kapsam", u"kuresel"_s, u"9"_s},
        // Line feed, double quote, backslash and U+2028 in the script text itself.
        {"kacislar", u"var s = 'x\"y\\\\z';\ns + '|' + s.length"_s, u"\"x\\\"y\\\\z|5\""_s},
        {"satir ayirici", u"'a\u2028b'.length\u2028+ 1"_s, u"4"_s},
        {"kontrol karakteri", u"'\u0001\b\f'.length"_s, u"3"_s},
        {"bos metin", u"''"_s, u"\"\""_s},
    }};
    return durumlar;
}

} // namespace nuvra::test
