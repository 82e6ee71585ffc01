// The bridge methods that act on the main window: the profile state in the navigation bar and the three
// tab-switching methods. Their window work is queued to the main thread (virtual clock here).

#include "bridge/ProfilDurumu.h"
#include "fixtures/KopruOrtami.h"

namespace nuvra::test {
namespace {

using PencereIsleri = KopruOrtami;

// The photo load happens inside the call, the letter and stroke only when the queue runs. Login is
// true for the JSON value true or the text "true" in either case; "yes" and 1 give false. The
// letter is the first character in upper case, or "?" when it is empty or absent. A photo is
// loaded only with login true and a URL given, so the "yes" row loads none.
TEST_F(PencereIsleri, ProfileStateSetsLetterAndStrokeLaterAndLoadsThePhotoAtOnce) {
    const struct {
        const char* Json;
        const char* Log;
        const char* Uygula; // the queued call
        const char* Foto;   // the direct photo load, nullptr for none
    } durumlar[] = {
        {R"({"login":"TRUE","harf":"ab","ad":"Ali","foto_url":"https://f.localhost/a.png"})",
         "login=True harf=A ad=Ali foto=https://f.localhost/a.png", "ProfilDurumUygula A true",
         "NavbarFotoYukle https://f.localhost/a.png"},
        {"bu json degil", "login=False harf=? ad= foto=", "ProfilDurumUygula ? false", nullptr},
        {R"({"login":true,"harf":"","foto_url":""})",
         "login=True harf=? ad= foto=", "ProfilDurumUygula ? true", nullptr},
        {R"({"login":"yes","harf":"şu","foto_url":"https://f.localhost/b.png"})",
         "login=False harf=Ş ad= foto=https://f.localhost/b.png", "ProfilDurumUygula Ş false", nullptr},
        {R"({"login":1,"harf":7})", "login=False harf=7 ad= foto=", "ProfilDurumUygula 7 false", nullptr},
        {R"(["login",true])", "login=False harf=? ad= foto=", "ProfilDurumUygula ? false", nullptr},
    };
    for (const auto& d : durumlar) {
        FPencere.Cagrilar.clear();
        FKopru.profilDurumGuncelle(QString::fromUtf8(d.Json));
        // Checked before the queue runs: at this point the list may hold the photo load and
        // nothing else.
        EXPECT_EQ(FPencere.Cagrilar, d.Foto ? QStringList{QString::fromUtf8(d.Foto)} : QStringList())
            << d.Json;
        FSaat->KuyruguCalistir();
        EXPECT_EQ(FPencere.Bul("ProfilDurumUygula"), QStringList{QString::fromUtf8(d.Uygula)}) << d.Json;
        EXPECT_TRUE(SatirVar("INFO", QStringLiteral("[OT437b-PROFIL-DURUM] ") + QString::fromUtf8(d.Log)))
            << d.Json;
    }
    // The photo URL is logged with its first 50 characters only.
    const QString uzun = QStringLiteral("https://f.localhost/") + QString(60, QLatin1Char('p'));
    // The URL has 80 characters, 20 for the host part and 60 times p, so the log keeps the host
    // part and 30 of the p's.
    FKopru.profilDurumGuncelle(QStringLiteral(R"({"login":"true","harf":"z","foto_url":")") + uzun + "\"}");
    EXPECT_TRUE(SatirVar("INFO", "[OT437b-PROFIL-DURUM] login=True harf=Z ad= foto=" + uzun.left(50)));
}

TEST_F(PencereIsleri, ProfileStateWindowFailureIsAWarning) {
    // Names the window call that is to throw. The exception arises in the queued work, so it must
    // be caught there and the warning appears only after the queue has run.
    FPencere.Firlat = QStringLiteral("ProfilDurumUygula");
    FKopru.profilDurumGuncelle(QStringLiteral(R"({"login":"false","harf":"b"})"));
    FSaat->KuyruguCalistir();
    EXPECT_TRUE(SatirVar("WARN", "[OT437b-PROFIL-DURUM] UI hata: sahte hata"));
}

TEST_F(PencereIsleri, ProfileLetterIsOneWholeCharacter) {
    // The raw string leaves the escapes to the JSON parser. They form a surrogate pair, two
    // QString units for one character, and taking only the first unit would give a broken letter.
    EXPECT_EQ(ProfilDurumuCozumle(QStringLiteral(R"({"harf":"\ud83d\ude00x"})")).Harf,
              QStringLiteral("\U0001F600"));
    EXPECT_EQ(ProfilDurumuCozumle(QStringLiteral(R"({"harf":"ıi"})")).Harf, QStringLiteral("I"));
    // A null value gives "N", whereas an absent key gives "?".
    EXPECT_EQ(ProfilDurumuCozumle(QStringLiteral(R"({"harf":null})")).Harf, QStringLiteral("N"));
}

TEST_F(PencereIsleri, TabSwitchingIsQueuedWithTheParameter) {
    const QString param = QStringLiteral(R"({"oda":"!a:m.localhost"})");
    const QString uzun = QString(120, QLatin1Char('q'));
    FKopru.NuvramGoster(param);
    FKopru.NuvrasGoster(uzun);
    FKopru.NuvraGoster(QString());
    // The methods return before the window does anything.
    EXPECT_TRUE(FPencere.Cagrilar.isEmpty());
    // The log is written at once and cut to 100 characters; the window later receives all 120.
    EXPECT_EQ(Satirlar(),
              QStringList({"INFO - [OT290.8-BRIDGE] NuvramGoster cagrildi, param=" + param,
                           "INFO - [OT290.8-BRIDGE] NuvrasGoster cagrildi, param=" + uzun.left(100),
                           "INFO - [OT352-BRIDGE] NuvraGoster cagrildi, param="}));
    // One queued task per call, run in the order of the calls.
    EXPECT_EQ(FSaat->KuyruguCalistir(), 3u);
    EXPECT_EQ(FPencere.Cagrilar,
              QStringList({"nuvram_goster " + param, "nuvras_goster " + uzun, "nuvra_goster "}));
}

TEST_F(PencereIsleri, QueuedTabSwitchesSurviveAMissingOrFailingWindow) {
    FKopru.NuvramGoster(QStringLiteral("{}"));
    // Removed after the call was queued: the task must look for the window when it runs and do
    // nothing if there is none.
    AnaPencereAyarla(nullptr);
    FSaat->KuyruguCalistir();
    AnaPencereAyarla(&FPencere);
    EXPECT_TRUE(FPencere.Cagrilar.isEmpty());

    const struct {
        // A member pointer lets one loop drive all three methods, which share this signature.
        void (TNuvraMNativeBridge::*Yontem)(const QString&);
        const char* Islem;
        const char* Hata;
    } durumlar[] = {
        {&TNuvraMNativeBridge::NuvramGoster, "nuvram_goster",
         "[OT290.8-BRIDGE] NuvramGoster sync hata: sahte hata"},
        {&TNuvraMNativeBridge::NuvrasGoster, "nuvras_goster",
         "[OT290.8-BRIDGE] NuvrasGoster sync hata: sahte hata"},
        {&TNuvraMNativeBridge::NuvraGoster, "nuvra_goster",
         "[OT352-BRIDGE] NuvraGoster sync hata: sahte hata"},
    };
    for (const auto& d : durumlar) {
        FPencere.Firlat = QString::fromLatin1(d.Islem);
        (FKopru.*d.Yontem)(QStringLiteral("{}"));
        FSaat->KuyruguCalistir();
        // A failure here is logged as an error, while the profile state logs its own as a warning.
        EXPECT_TRUE(SatirVar("ERROR", QString::fromLatin1(d.Hata))) << d.Islem;
    }
}

} // namespace
} // namespace nuvra::test
