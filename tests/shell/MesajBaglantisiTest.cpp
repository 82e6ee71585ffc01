/*
 * Checks which texts count as a link to a chat room and which command-line arguments are taken for
 * links at all. MesajBaglantisiCoz must return either the decoded room id or a non-empty reason
 * for refusing. BaglantiArgumanlari only picks candidates by their look, so javascript:x passes it
 * although the parser refuses that scheme.
 */
#include "shell/MesajBaglantisi.h"

#include <gtest/gtest.h>

namespace nuvra {
namespace {

TEST(MesajBaglantisi, RoomLinksAreReadAndEverythingElseRefused) {
    // The id is judged after percent-decoding: %21abc%3A becomes !abc: and is accepted, while
    // %22%3B%3C becomes characters that are refused.
    const struct {
        const char* Link;
        const char* Oda; // nullptr: refused
    } durumlar[] = {
        {"nuvram://oda/!abc:m.nuvrabiz.com", "!abc:m.nuvrabiz.com"},
        {"NUVRAM://ODA/!abc:m.nuvrabiz.com", "!abc:m.nuvrabiz.com"},
        {"nuvram://oda/%21abc%3Am.nuvra.localhost%3A8443", "!abc:m.nuvra.localhost:8443"},
        {"nuvram://oda/!a.b_c=d-e+f:m.example.org", "!a.b_c=d-e+f:m.example.org"},
        {"javascript:alert(1)", nullptr},
        {"https://t.nuvrabiz.com/oda/!abc:m.nuvrabiz.com", nullptr},
        {"matrix:roomid/abc:m.nuvrabiz.com", nullptr},
        {"nuvram://oda/abc:m.nuvrabiz.com", nullptr},    // not a room id
        {"nuvram://oda/!abc", nullptr},                  // no server
        {"nuvram://oda/!abc:m.nuvrabiz.com/x", nullptr}, // something after it
        {"nuvram://oda/!abc:m.nuvrabiz.com?x=1", nullptr},
        {"nuvram://oda/!a%22%3B%3C:m.nuvrabiz.com", nullptr}, // quote, semicolon, angle bracket decoded
        {"nuvram://kullanici/@a:m.nuvrabiz.com", nullptr},
        {"nuvram:oda/!abc:m.nuvrabiz.com", nullptr},
        {"", nullptr},
    };
    for (const auto& d : durumlar) {
        const TMesajBaglantisi b = MesajBaglantisiCoz(QString::fromLatin1(d.Link));
        EXPECT_EQ(b.Gecerli, d.Oda != nullptr) << d.Link;
        if (d.Oda)
            EXPECT_EQ(b.Oda, QString::fromLatin1(d.Oda)) << d.Link;
        else
            EXPECT_FALSE(b.Neden.isEmpty()) << d.Link;
    }
    // The form is right here and only the length is wrong: 300 letters after the exclamation mark
    // are too many.
    EXPECT_FALSE(MesajBaglantisiCoz(QStringLiteral("nuvram://oda/!") + QString(300, QLatin1Char('a')) +
                                    QStringLiteral(":m.x"))
                     .Gecerli);
}

TEST(MesajBaglantisi, OnlyLinkLikeArgumentsAreLinks) {
    // The result keeps the order of the arguments and drops options and plain file names.
    EXPECT_EQ(BaglantiArgumanlari({QStringLiteral("--mesaj"), QStringLiteral("nuvram://oda/!a:b"),
                                   QStringLiteral("--gizli"), QStringLiteral("javascript:x"),
                                   QStringLiteral("dosya.txt"), QStringLiteral("https://a.example/")}),
              (QStringList{QStringLiteral("nuvram://oda/!a:b"), QStringLiteral("javascript:x"),
                           QStringLiteral("https://a.example/")}));
}

} // namespace
} // namespace nuvra
