// The update progress sink: the native update card while a download runs, and the page call in every case.

#include "fixtures/KopruOrtami.h"

namespace nuvra::test {
namespace {

using GuncellemeIlerlemesi = KopruOrtami;

// Builds the entry the window double records for one page call. The script tests for the function
// first and swallows exceptions, so a page that does not define it is unaffected. AArgumanlar is
// inserted as it is and must already be valid script.
QString Betik(const QString& AArgumanlar) {
    return QStringLiteral("JSCalistirPublic try{if(typeof window.qzGuncellemeProgress===\"function\")"
                          "window.qzGuncellemeProgress(") +
           AArgumanlar + QStringLiteral(");}catch(e){}");
}

TEST_F(GuncellemeIlerlemesi, DuringADownloadTheCardFollowsAndClosesAt100) {
    FPencere.IndirmeAktif = true;
    FKopru.apkProgressHandler(40, QStringLiteral("İndiriliyor"));
    FKopru.apkProgressHandler(100, QStringLiteral("Tamam"));
    // At 40 the card is updated and then the page is told. At 100 the download flag is cleared
    // before the card is closed, and the page still hears last.
    EXPECT_EQ(FPencere.Cagrilar,
              QStringList({"GuncellemeProgressGuncelle 40 İndiriliyor", Betik("40,'İndiriliyor'"),
                           "GuncellemeProgressGuncelle 100 Tamam", "GuncelleIndirmeAktifAyarla false",
                           "GuncellemeProgressBitti true Tamam", Betik("100,'Tamam'")}));
    EXPECT_FALSE(FPencere.IndirmeAktif);
}

TEST_F(GuncellemeIlerlemesi, WithoutADownloadOnlyThePagesHearAndTheStatusIsOneQuotedLine) {
    FKopru.apkProgressHandler(100, QStringLiteral("it's a\\b\r\nc"));
    // Quote and backslash gain a backslash, while CR and LF become one space each, hence the two
    // spaces. A raw line break would end the quoted script string with a syntax error.
    EXPECT_EQ(FPencere.Cagrilar, QStringList{Betik(R"(100,'it\'s a\\b  c')")});
}

TEST_F(GuncellemeIlerlemesi, FailuresAreWarningsAndThePagesStillHear) {
    FPencere.IndirmeAktif = true;
    // Firlat names the call at which the window double throws. The double records the call before
    // throwing, so the failed card update still appears in the list, followed by the page call it
    // must not prevent.
    FPencere.Firlat = QStringLiteral("GuncellemeProgressGuncelle");
    FKopru.apkProgressHandler(10, QStringLiteral("x"));
    EXPECT_EQ(FPencere.Cagrilar, QStringList({"GuncellemeProgressGuncelle 10 x", Betik("10,'x'")}));
    EXPECT_TRUE(SatirVar("WARN", "[OT500g] native progress besleme hata: sahte hata"));

    // Now the page call itself throws, and the exception must end as a warning without leaving the
    // handler.
    FPencere.Firlat = QStringLiteral("JSCalistirPublic");
    FKopru.apkProgressHandler(20, QStringLiteral("y"));
    EXPECT_TRUE(SatirVar("WARN", "[OT164] qzGuncellemeProgress JS calistirma hata: sahte hata"));
}

TEST_F(GuncellemeIlerlemesi, WithoutTheWindowNothingHappens) {
    // Without a window even 100 percent leaves no call and no log line.
    AnaPencereAyarla(nullptr);
    FKopru.apkProgressHandler(100, QStringLiteral("x"));
    AnaPencereAyarla(&FPencere);
    EXPECT_TRUE(FPencere.Cagrilar.isEmpty());
    EXPECT_TRUE(Satirlar().isEmpty());
}

} // namespace
} // namespace nuvra::test
