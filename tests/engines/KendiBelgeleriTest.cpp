// The documents a view's program loaded itself, told from data: documents anyone else made, and the popup
// rule both engines share.
#include "engines/KendiBelgeleri.h"

#include "engines/WebSayfasi.h"
#include "fixtures/GeciciLog.h"

#include <QUrl>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace nuvra {
namespace {

// A URL matches when its decoded content equals a text added earlier, so percent-encoding, base64,
// the case of "DATA:" and a trailing fragment make no difference.
TEST(KendiBelgeleri, ADataUrlMatchesOnlyTheTextTheProgramLoadedInAnyEncoding) {
    // The non-ASCII letter tests the UTF-8 decoding, and the "#" must arrive encoded as %23, since
    // a bare one would start the fragment.
    const QString html = u"<!doctype html><p>Sunucuya ulasilamiyor \u00e7 #1</p>"_s;
    TKendiBelgeleri b;
    EXPECT_FALSE(b.Icerir(u"data:text/html,"_s + QString::fromLatin1(QUrl::toPercentEncoding(html))));
    b.Ekle(html);
    const QByteArray utf8 = html.toUtf8();
    for (const QString& url :
         {u"data:text/html;charset=UTF-8,"_s + QString::fromLatin1(QUrl::toPercentEncoding(html)),
          u"DATA:text/html;charset=UTF-8;base64,"_s + QString::fromLatin1(utf8.toBase64()),
          u"data:text/html;charset=UTF-8,"_s + QString::fromLatin1(QUrl::toPercentEncoding(html)) +
              u"#parca"_s})
        EXPECT_TRUE(b.Icerir(url)) << url.left(60).toStdString();
    // One added blank is enough to make it a different document. Broken base64, other schemes and
    // empty input must answer false as well.
    for (const QString& url :
         {u"data:text/html,"_s + QString::fromLatin1(QUrl::toPercentEncoding(html + u" "_s)),
          u"data:text/html;base64,!!"_s, u"https://kim.nuvrabiz.com/"_s, u"data:"_s, u""_s})
        EXPECT_FALSE(b.Icerir(url)) << url.left(60).toStdString();
    EXPECT_EQ(VeriUrlIcerigi(u"data:,a%20b"_s), QByteArray("a b"));
    EXPECT_FALSE(VeriUrlIcerigi(u"about:blank"_s).has_value());

    // Only the last few pages count; a page loaded again is the newest.
    for (int i = 0; i < int(TKendiBelgeleri::kSinir) - 1; ++i)
        b.Ekle(u"<p>"_s + QString::number(i));
    // The loop has just filled the list to kSinir entries with html as the oldest. Adding html
    // again moves it to the newest place, so the next addition pushes out "<p>0" instead.
    b.Ekle(html);
    b.Ekle(u"<p>son"_s);
    EXPECT_TRUE(b.Icerir(u"data:text/html,"_s + QString::fromLatin1(QUrl::toPercentEncoding(html))));
    // "%3Cp%3E0" decodes to "<p>0", the entry pushed out.
    EXPECT_FALSE(b.Icerir(u"data:text/html,%3Cp%3E0"_s));
}

// The scheme alone does not decide: the two bridge addresses use https and are still refused.
TEST(AcilirPencere, OnlyWebTargetsThatAreNoBridgeUrlBecomeANavigation) {
    test::TGeciciLog log;
    struct {
        QString Url;
        bool Gezinme;
    } const durumlar[] = {
        {u"https://kim.nuvrabiz.com/x"_s, true},
        {u"http://kim.example.org/"_s, true},
        {u"data:text/html,%3Cscript%3Ex%3C/script%3E"_s, false},
        {u"blob:https://kim.nuvrabiz.com/1"_s, false},
        {u"javascript:alert(1)"_s, false},
        {u"about:blank"_s, false},
        {u"file:///etc/passwd"_s, false},
        {u"https://kim.nuvrabiz.com/__qz/?p=%7B%7D"_s, false},
        {u"https://qzbridge.invalid/?p=%7B%7D"_s, false},
        {u""_s, false},
    };
    for (const auto& d : durumlar)
        EXPECT_EQ(AcilirPencereGezinmesiMi(QUrl(d.Url), u"[EDGE] "_s), d.Gezinme) << d.Url.toStdString();
    // Ten rows less the two accepted ones leave eight refusals, one warning each.
    EXPECT_EQ(
        log.Satirlar().filter(u"WARN - [EDGE] acilir pencere reddedildi (yalniz http/https): "_s).size(), 8);
    EXPECT_TRUE(log.Satirlar().filter(u"%7B%7D"_s).isEmpty()) << "a bridge envelope never reaches the log";
}

} // namespace
} // namespace nuvra
