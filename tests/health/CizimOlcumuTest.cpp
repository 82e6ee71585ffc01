// Reading the drawing probe's answers.

#include "health/CizimOlcumu.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace nuvra {
namespace {

// Feeds raw probe answers to the parser and compares the text for the log, the delay in ms and the
// stalled verdict. A view counts as stalled only when its state is exactly "visible" and the delay
// is above 6000. Quotes of both kinds are dropped wherever they stand, and line breaks become
// percent codes so that a page cannot start a new log line.
TEST(CizimOlcumu, Answers) {
    const struct {
        QString Cevap;
        QString Metin;
        std::int64_t Ms;
        bool Cizmiyor;
    } durumlar[] = {
        {u"kuruldu"_s, u"kuruldu"_s, -1, false},
        {u"\"kuruldu\""_s, u"kuruldu"_s, -1, false},
        {u"hata"_s, u"hata"_s, -1, false},
        {u""_s, u""_s, -1, false},
        {u"visible|6001"_s, u"visible|6001"_s, 6001, true},
        {u"visible|6000"_s, u"visible|6000"_s, 6000, false},
        {u"visible|16"_s, u"visible|16"_s, 16, false},
        {u"hidden|9000"_s, u"hidden|9000"_s, 9000, false},
        {u"\"visible|7000\""_s, u"visible|7000"_s, 7000, true},
        {u"'visible|7000'"_s, u"visible|7000"_s, 7000, true},
        {u"\"vis'ible|7000\""_s, u"visible|7000"_s, 7000, true},
        {u"Visible|9000"_s, u"Visible|9000"_s, 9000, false}, // the state is spelled in lower case
        {u"visible|abc"_s, u"visible|abc"_s, -1, false},
        {u"visible|"_s, u"visible|"_s, -1, false},
        {u"visible|-20"_s, u"visible|-20"_s, -20, false},
        // Only twelve digits are read.
        {u"visible|1234567890123"_s, u"visible|1234567890123"_s, 123456789012, true},
        // A page's own text: one short line in the log.
        {u"visible|7000\n[1:2.3] INFO - x"_s, u"visible|7000%0A[1:2.3] INFO - x"_s, -1, false},
        {u"hidden\r\u2028|1"_s, u"hidden%0D%2028|1"_s, 1, false},
        {u"visible|8000"_s + QString(100, u'x'), u"visible|8000"_s + QString(52, u'x'), -1, false},
    };
    // Ms is -1 when no number can be read, and trailing text after the digits spoils it too. The
    // last row is cut to 64 characters, 12 of "visible|8000" and 52 of the filler.
    for (const auto& d : durumlar) {
        const TCizimOlcumu o = CizimCevabiCoz(d.Cevap);
        EXPECT_EQ(o.Metin, d.Metin) << d.Cevap.toStdString();
        EXPECT_EQ(o.Ms, d.Ms) << d.Cevap.toStdString();
        EXPECT_EQ(o.Cizmiyor, d.Cizmiyor) << d.Cevap.toStdString();
    }
}

} // namespace
} // namespace nuvra
