// The built program on a virtual desktop, driven the way a user drives it: real pointer clicks and key
// presses (xdotool through XTEST), what the window shows read from screenshots, what the program did read
// from its log and its prefs file. Signing in on the home page and out again (the sign-out survives a
// restart), the messenger through outages of its servers, the crash-loop page's button (saved as
// kurtarma.png with NUVRA_EKRAN_KLASORU), the window's frame under a window manager, and closing the window.
//
// Registered once per engine: the default engine, and with NUVRA_UCAUC_MOTORU=cef Chromium, the engine of
// a built program.

#include "fixtures/KabukEkrani.h"
#include "fixtures/ProgramOturumu.h"
#include "fixtures/SanalMasaustu.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <optional>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace nuvra::test {
namespace {

// Colours of the pages as drawn: the home page's input fields, its red and its grey buttons (the local
// ecosystem's style sheet), the recovery page's red button, the labels of the bar.
constexpr QRgb kKirmiziDugme = 0xE30A17;
constexpr QRgb kGriDugme = 0x2B3038;
constexpr QRgb kBeyaz = 0xFFFFFF;
// The bar's labels "Mesaj" and "Sosyal": right of the home tab's region, in the bar's 46 px.
const QRect kMesajSosyalEtiketleri(114, 0, 282, 46);

std::vector<QRect> GirisKutulari(const QImage& A) {
    return RenkAlanlari(A, kGirisKutusu, QSize(150, 25));
}

// The sign-in form: its two fields, and its red button below them.
struct TGirisFormu {
    QRect Kullanici, Sifre, Dugme;
};
std::optional<TGirisFormu> GirisFormu(const QImage& A) {
    const std::vector<QRect> kutular = GirisKutulari(A);
    if (kutular.size() != 2)
        return std::nullopt;
    for (const QRect& d : RenkAlanlari(A, kKirmiziDugme, QSize(60, 20)))
        if (d.top() > kutular[1].bottom())
            return TGirisFormu{kutular[0], kutular[1], d};
    return std::nullopt;
}

// The bar shows the messaging and social tabs as usable (white labels; signed out they are the bar's
// own colour).
bool IkiSekmeAcik(const QImage& A) {
    return RenkSay(A, kBeyaz, kMesajSosyalEtiketleri) > 40;
}

// The light pixels (a letter drawn in white, antialiased) of ARect, as a mask; the circle's border, red or
// grey by the active tab, is not light.
std::vector<bool> AcikPikseller(const QImage& A, const QRect& ARect) {
    std::vector<bool> m;
    for (int y = ARect.top(); y <= ARect.bottom(); ++y)
        for (int x = ARect.left(); x <= ARect.right(); ++x) {
            const QRgb c = A.pixel(x, y);
            m.push_back(qRed(c) > 180 && qGreen(c) > 180 && qBlue(c) > 180);
        }
    return m;
}
// The same letter drawn again: the masks agree but for a few antialiased edge pixels.
bool AyniHarf(const std::vector<bool>& A, const std::vector<bool>& B) {
    if (A.size() != B.size())
        return false;
    int farkli = 0;
    for (size_t i = 0; i < A.size(); ++i)
        farkli += A[i] != B[i];
    return farkli <= 4;
}
int AcikPikselSay(const QImage& A, const QRect& ARect) {
    const std::vector<bool> m = AcikPikseller(A, ARect);
    return static_cast<int>(std::count(m.begin(), m.end(), true));
}
// The profile circle's letter, left of the regions.
const QRect kProfilHarfi(4, 7, 28, 32);

bool PrefsteGiris(const TProgramOturumu& AP) {
    return !AP.PrefsDegeri(u"pellan_access_token"_s).isEmpty();
}

// Typed into the fields the pointer put the focus in; the page sees real keys.
void GirisYaz(const TSanalMasaustu& AM, const TProgramOturumu& AP, const TGirisFormu& AForm) {
    ASSERT_TRUE(AP.Tikla(AForm.Kullanici.center()));
    ASSERT_TRUE(AM.Yaz(u"demo"_s));
    ASSERT_TRUE(AP.Tikla(AForm.Sifre.center()));
    ASSERT_TRUE(AM.Yaz(u"demo"_s));
    ASSERT_TRUE(AP.Tikla(AForm.Dugme.center()));
}

// Signs in by typing demo / demo into the form on screen; the screenshot once signed in.
QImage GirisYap(TSanalMasaustu& AM, TProgramOturumu& AP) {
    QImage g;
    EXPECT_TRUE(AP.GoruntuBekle([](const QImage& A) { return GirisFormu(A).has_value(); }, &g))
        << "no sign-in form on screen\n"
        << AP.LogSonu();
    const std::optional<TGirisFormu> form = GirisFormu(g);
    if (!form)
        return {};
    const int once = AP.SatirSayisi();
    GirisYaz(AM, AP, *form);
    if (::testing::Test::HasFatalFailure())
        return {};
    EXPECT_FALSE(AP.SatirBekle(u"[OT654d-PERSIST-MASAUSTU] token diske yazildi"_s, once).isEmpty())
        << AP.LogSonu();
    EXPECT_FALSE(AP.SatirBekle(u"[OT494-DURUM] login VAR"_s, once).isEmpty()) << AP.LogSonu();
    EXPECT_TRUE(AP.GoruntuBekle(
        [](const QImage& A) {
            return IkiSekmeAcik(A) && GirisKutulari(A).empty() &&
                   RenkAlanlari(A, kGriDugme, QSize(40, 20)).size() >= 3;
        },
        &g))
        << AP.LogSonu();
    return g;
}

TEST(GercekGirdi, TypedSignInShowsBothTabsAndSigningOutSurvivesARestart) {
    TSanalMasaustu m(/*APencereYoneticisi=*/true);
    ASSERT_TRUE(m.Hazir()) << m.Hata().toStdString();
    TProgramOturumu p(m);
    ASSERT_TRUE(p.Hazir()) << p.Hata().toStdString();
    ASSERT_TRUE(p.Baslat()) << p.Hata().toStdString();

    EXPECT_TRUE(p.GoruntuBekle([](const QImage& A) { return GirisFormu(A).has_value() && !IkiSekmeAcik(A); }))
        << "signed out, the bar offers only the home tab";
    // Typed into the fields the pointer put the focus in; the page sees real keys.
    QImage g = GirisYap(m, p);
    EXPECT_TRUE(PrefsteGiris(p));
    if (HasFailure())
        return;

    // The sign-out control: the first grey button, above the tab buttons.
    const QRect cikis = RenkAlanlari(g, kGriDugme, QSize(40, 20)).front();
    const int cikisOncesi = p.SatirSayisi();
    ASSERT_TRUE(p.Tikla(cikis.center()));
    ASSERT_TRUE(p.GoruntuBekle([](const QImage& A) { return GirisFormu(A).has_value(); }, &g)) << p.LogSonu();
    EXPECT_TRUE(KosulBekle([&] { return !PrefsteGiris(p); }, 30s))
        << "the stored sign-in stays after signing out on the home page\n"
        << p.LogSonu();
    EXPECT_TRUE(p.LogdaVar(u"[OT647-CIKIS-MASAUSTU] prefs auth anahtarlari SILINDI"_s, cikisOncesi));

    ASSERT_EQ(p.Kapat(), 0) << p.LogSonu();
    ASSERT_TRUE(p.Baslat()) << p.Hata().toStdString();
    EXPECT_FALSE(p.SatirBekle(u"[OT365-DEFAULT-TAB] login YOK (Pellan)"_s).isEmpty()) << p.LogSonu();
    EXPECT_TRUE(p.GoruntuBekle([](const QImage& A) { return GirisFormu(A).has_value() && !IkiSekmeAcik(A); }))
        << "the restarted program is signed in again\n"
        << p.LogSonu();
    EXPECT_FALSE(p.LogdaVar(u"[OT494-DURUM] login VAR"_s)) << p.LogSonu();
}

// The messenger's connection badge: green while signed in and in contact, red while its contact fails.
constexpr QRgb kMesajBagli = 0x173D22;
constexpr QRgb kMesajKopuk = 0x6B1D22;
bool MesajBagli(const QImage& A) {
    return !RenkAlanlari(A, kMesajBagli, QSize(100, 14)).empty();
}
bool MesajKopuk(const QImage& A) {
    return !RenkAlanlari(A, kMesajKopuk, QSize(100, 14)).empty();
}
// The program's offline page: its full-width red button, neither badge.
bool OfflineSayfasi(const QImage& A) {
    return !RenkAlanlari(A, kKirmiziDugme, QSize(250, 30)).empty() && !MesajBagli(A) && !MesajKopuk(A);
}

// Makes the program's window the active one (the toolkit may make the window anew once the views are in it,
// under another id): true once the window manager says it is.
bool Etkinlestir(const TSanalMasaustu& AM, const TProgramOturumu& AP) {
    return KosulBekle(
        [&] {
            const QString w = AP.Pencere();
            if (w.isEmpty())
                return false;
            AM.Calistir({u"xdotool"_s, u"windowactivate"_s, u"--sync"_s, w});
            return AM.Calistir({u"xdotool"_s, u"getactivewindow"_s}).trimmed() == w.toUtf8();
        },
        30s);
}

// The home server alone away for 70 s, then both messaging servers: what a signed-in user sees on the
// messaging tab, with nothing but time passing. With NUVRA_EKRAN_KLASORU set, the three states are saved
// there (mesaj_kopuk.png, mesaj_geri.png, offline.png) for the README.
TEST(GercekGirdi, TheMessengerComesBackByItselfAfterItsServersWereAway) {
    TSanalMasaustu m(/*APencereYoneticisi=*/false);
    ASSERT_TRUE(m.Hazir()) << m.Hata().toStdString();
    TProgramOturumu p(m);
    ASSERT_TRUE(p.Hazir()) << p.Hata().toStdString();
    ASSERT_TRUE(p.Baslat()) << p.Hata().toStdString();
    QImage g;
    ASSERT_TRUE(p.GoruntuBekle([](const QImage& A) { return GirisFormu(A).has_value(); }, &g)) << p.LogSonu();
    GirisYaz(m, p, *GirisFormu(g));
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(KosulBekle([&] { return PrefsteGiris(p); }, 60s)) << p.LogSonu();
    // Signed in at start, the program opens on the messaging tab.
    ASSERT_EQ(p.Kapat(), 0) << p.LogSonu();
    ASSERT_TRUE(p.Baslat()) << p.Hata().toStdString();
    ASSERT_FALSE(p.SatirBekle(u"[OT365-DEFAULT-TAB] login VAR (Pellan) -> TabGec(1) NuvraM"_s).isEmpty())
        << p.LogSonu();
    ASSERT_TRUE(p.GoruntuBekle(MesajBagli, &g)) << p.LogSonu();

    // 1. The home server stops for 70 s: the page says so, keeps trying, and is back within 90 s of the
    // restart with no one touching anything. No offline screen: the chat app's own host still answers.
    TYerelEkosistem& eko = p.Eko();
    int ilk = p.SatirSayisi();
    ASSERT_TRUE(eko.HostDurdur(u"m"_s)) << eko.Hata().toStdString();
    QElapsedTimer kesinti;
    kesinti.start();
    ASSERT_TRUE(p.GoruntuBekle(MesajKopuk, &g, 60s)) << p.LogSonu();
    EXPECT_TRUE(EkranKaydet(g, u"mesaj_kopuk.png"_s));
    // The outage itself is the case: 70 s of it, whatever the page does meanwhile.
    KosulBekle([&] { return kesinti.elapsed() >= 70000; }, 80s);
    ASSERT_TRUE(eko.HostBaslat(u"m"_s)) << eko.Hata().toStdString();
    QElapsedTimer donus;
    donus.start();
    ASSERT_TRUE(p.GoruntuBekle(MesajBagli, &g, 90s)) << p.LogSonu();
    EXPECT_LE(donus.elapsed(), 90000);
    EXPECT_TRUE(EkranKaydet(g, u"mesaj_geri.png"_s));
    EXPECT_TRUE(p.LogdaVar(u"[OT673-SUNUCU-IZLE] yoklama BASARISIZ"_s, ilk)) << p.LogSonu();
    EXPECT_FALSE(p.LogdaVar(u"Offline ekran gosterildi (nuvram)"_s, ilk)) << p.LogSonu();

    // 2. The chat app's host goes too: the page's reload fails and the program's offline page takes the
    // view; back, the recovery poll returns the view to the chat page.
    ilk = p.SatirSayisi();
    ASSERT_TRUE(eko.HostDurdur(u"t,m"_s)) << eko.Hata().toStdString();
    ASSERT_FALSE(p.SatirBekle(u"[OT394s-OFFLINE] Offline ekran gosterildi (nuvram)"_s, ilk).isEmpty())
        << p.LogSonu();
    ASSERT_TRUE(p.GoruntuBekle(OfflineSayfasi, &g, 30s)) << p.LogSonu();
    EXPECT_TRUE(EkranKaydet(g, u"offline.png"_s));
    ilk = p.SatirSayisi();
    ASSERT_TRUE(eko.HostBaslat(u"t,m"_s)) << eko.Hata().toStdString();
    EXPECT_FALSE(p.SatirBekle(u"[OT644b-OFFLINE-KURTAR] webview#1 sunucu geri geldi"_s, ilk).isEmpty())
        << p.LogSonu();
    EXPECT_TRUE(p.GoruntuBekle(MesajBagli, &g, 60s)) << p.LogSonu();
}

// The pid of the render process that draws the home view, as the engine logs it, from line AIlk on.
qint64 EvRenderPid(const TProgramOturumu& AP, int AIlk) {
    static const QRegularExpression desen(uR"(\] render sureci pid=(\d+) \(wb_nuvra\))"_s);
    const QStringList s = AP.Satirlar();
    qint64 pid = 0;
    for (int i = AIlk; i < s.size(); ++i)
        if (const QRegularExpressionMatch e = desen.match(s[i]); e.hasMatch())
            pid = e.captured(1).toLongLong();
    return pid;
}

TEST(GercekGirdi, TheCrashLoopPageOfTheHomeTabOpensThePageAgainOnItsButton) {
    // Without a window manager: the click alone reaches the page.
    TSanalMasaustu m(/*APencereYoneticisi=*/false);
    ASSERT_TRUE(m.Hazir()) << m.Hata().toStdString();
    TProgramOturumu p(m);
    ASSERT_TRUE(p.Hazir()) << p.Hata().toStdString();
    ASSERT_TRUE(p.Baslat()) << p.Hata().toStdString();
    ASSERT_TRUE(p.GoruntuBekle([](const QImage& A) { return GirisFormu(A).has_value(); })) << p.LogSonu();

    // Two crashes of the home view's render process within 15 s: the second shows the page that waits.
    const qint64 ilk = EvRenderPid(p, 0);
    ASSERT_GT(ilk, 0) << p.LogSonu();
    int satir = p.SatirSayisi();
    ASSERT_EQ(::kill(static_cast<pid_t>(ilk), SIGKILL), 0);
    ASSERT_FALSE(
        p.SatirBekle(u"[OT610-PF] toparlaniyor sayfasi gosterildi -> ~2.5sn oto-reload"_s, satir).isEmpty())
        << p.LogSonu();
    qint64 ikinci = 0;
    ASSERT_TRUE(KosulBekle([&] { return (ikinci = EvRenderPid(p, satir)) > 0; }, 10s)) << p.LogSonu();
    satir = p.SatirSayisi();
    ASSERT_EQ(::kill(static_cast<pid_t>(ikinci), SIGKILL), 0);
    ASSERT_FALSE(p.SatirBekle(u"(crash-loop -> OTO-reload DURDURULDU, elle ac)"_s, satir).isEmpty())
        << p.LogSonu();
    ASSERT_FALSE(p.SatirBekle(u"[OT352-NUVRA-NAVCOMP] URL=data:"_s, satir).isEmpty()) << p.LogSonu();

    // It waits: its red button and no form, for as long as nobody presses it.
    QImage g;
    ASSERT_TRUE(p.GoruntuBekle(
        [](const QImage& A) {
            return !GirisFormu(A) && !RenkAlanlari(A, kKirmiziDugme, QSize(150, 30)).empty();
        },
        &g))
        << p.LogSonu();
    EXPECT_TRUE(EkranKaydet(g, u"kurtarma.png"_s));
    const QRect simdiAc = RenkAlanlari(g, kKirmiziDugme, QSize(150, 30)).front();
    satir = p.SatirSayisi();
    ASSERT_TRUE(p.Tikla(simdiAc.center()));
    EXPECT_FALSE(p.SatirBekle(u"[OT352-NUVRA-NAVCOMP] URL=https://kim.nuvra.localhost"_s, satir).isEmpty())
        << p.LogSonu();
    EXPECT_TRUE(p.GoruntuBekle([](const QImage& A) { return GirisFormu(A).has_value(); }))
        << "the home page did not come back\n"
        << p.LogSonu();
}

TEST(GercekGirdi, UnderAWindowManagerTheWholeFrameIsOnTheScreen) {
    TSanalMasaustu m(/*APencereYoneticisi=*/true);
    ASSERT_TRUE(m.Hazir()) << m.Hata().toStdString();
    TProgramOturumu p(m);
    ASSERT_TRUE(p.Hazir()) << p.Hata().toStdString();
    ASSERT_TRUE(p.Baslat()) << p.Hata().toStdString();

    // Placed once more when the frame is known; then the frame, title bar included, keeps 8 px in.
    ASSERT_FALSE(p.SatirBekle(u" cerceve=("_s).isEmpty()) << p.LogSonu();
    const QRect ekran(QPoint(0, 0), m.Boyut());
    const QRect ic = ekran.marginsRemoved(QMargins(8, 8, 8, 8));
    QRect cerceve, pencere;
    EXPECT_TRUE(KosulBekle(
        [&] {
            const QString w = p.Pencere();
            cerceve = m.CerceveGeometrisi(w);
            pencere = m.Geometri(w);
            return !cerceve.isEmpty() && ic.contains(cerceve) && cerceve.right() == ic.right() &&
                   cerceve.top() == ic.top() && cerceve.contains(pencere) && cerceve != pencere;
        },
        30s))
        << "frame " << cerceve.x() << ',' << cerceve.y() << ' ' << cerceve.width() << 'x' << cerceve.height()
        << " window " << pencere.x() << ',' << pencere.y() << ' ' << pencere.width() << 'x'
        << pencere.height() << '\n'
        << p.LogSonu();
    EXPECT_EQ(pencere.width(), 396);

    // And it shows: the title bar above the window is drawn on the screen (the window manager draws it a
    // moment after the move, so wait for it).
    const QRect baslik(cerceve.left(), cerceve.top(), cerceve.width(), pencere.top() - cerceve.top());
    ASSERT_GT(baslik.height(), 0);
    int siyah = -1;
    EXPECT_TRUE(KosulBekle(
        [&] {
            const QImage ekranGoruntusu = m.Goruntu(u"root"_s);
            if (ekranGoruntusu.isNull())
                return false;
            siyah = RenkSay(ekranGoruntusu, 0x000000, baslik);
            return siyah < baslik.width() * baslik.height() / 2;
        },
        30s))
        << "the title bar is not drawn: " << siyah << " black pixels of " << baslik.width() * baslik.height();
}

// The user closes the window with the window manager's key (Alt+F4) while the health probes run: the
// program ends through its close path, with status 0, its log complete, and no signal involved. A few times,
// as the end meets the probes at different points.
TEST(GercekGirdi, ClosingTheWindowEndsTheProgramInOrder) {
    TSanalMasaustu m(/*APencereYoneticisi=*/true);
    ASSERT_TRUE(m.Hazir()) << m.Hata().toStdString();
    TProgramOturumu p(m);
    ASSERT_TRUE(p.Hazir()) << p.Hata().toStdString();
    for (int tur = 0; tur < 3; ++tur) {
        ASSERT_TRUE(p.Baslat()) << p.Hata().toStdString();
        // Framed by the window manager (the first connectivity probe went out with the window). The window
        // manager closes the active window; the toolkit may make the window anew just after it became
        // active, and the key then finds none: activated and pressed again until the close has begun.
        ASSERT_FALSE(p.SatirBekle(u" cerceve=("_s).isEmpty()) << p.LogSonu();
        const int once = p.SatirSayisi();
        bool kapaniyor = false;
        for (int deneme = 0; deneme < 5 && !kapaniyor; ++deneme) {
            Etkinlestir(m, p);
            ASSERT_TRUE(m.Tus(u"alt+F4"_s));
            kapaniyor = !p.SatirBekle(u"[OT135-WEBFORM] FormDestroy ENTRY"_s, once, 10s).isEmpty();
        }
        ASSERT_TRUE(kapaniyor) << "the window was not closed\n" << p.LogSonu();
        ASSERT_EQ(p.Bekle(60s), 0) << "round " << tur << "\n" << p.LogSonu();
        const QStringList satirlar = p.Satirlar();
        EXPECT_EQ(satirlar.filter(u"[OT135-WEBFORM] FormDestroy tamam"_s).size(), 1) << p.LogSonu();
        EXPECT_EQ(satirlar.filter(u"[MAIN] olay dongusu bitti, cikis kodu=0"_s).size(), 1) << p.LogSonu();
        EXPECT_TRUE(satirlar.filter(u"[MAIN] sinyal alindi"_s).isEmpty()) << p.LogSonu();
    }
}

// Signed out by the menu item, by the page's own "Çıkış" and by an old page's, each clicked: nothing that
// follows in the same run signs the user in again (a reload of the home view from the menu, a killed render
// process, the token pulls, clicks on Mesaj and Sosyal), nor does a restart. Every time: no token in the
// prefs file, the bar without the two tabs and without a letter, the sign-in form on the home page (which
// would show the old session had its storage kept it). With NUVRA_EKRAN_KLASORU set, the screens are saved
// there.
TEST(GercekGirdi, SigningOutByTheMenuOrThePageStaysSignedOutThroughReloadCrashPullsAndRestart) {
    TSanalMasaustu m(/*APencereYoneticisi=*/false);
    ASSERT_TRUE(m.Hazir()) << m.Hata().toStdString();
    TProgramOturumu p(m);
    ASSERT_TRUE(p.Hazir()) << p.Hata().toStdString();
    ASSERT_TRUE(p.Baslat()) << p.Hata().toStdString();
    const QString motor = p.Chromium() ? u"cef"_s : u"varsayilan"_s;

    // Signed out on screen: the form, neither tab, no letter in the profile circle (white pixels there).
    const auto oturumsuz = [&](const QImage& A) {
        return GirisFormu(A).has_value() && !IkiSekmeAcik(A) && AcikPikselSay(A, kProfilHarfi) == 0;
    };
    const auto hepOturumsuz = [&](int AIlk, const char* ANe) {
        EXPECT_FALSE(PrefsteGiris(p)) << ANe << '\n' << p.LogSonu();
        EXPECT_FALSE(p.LogdaVar(u"[OT494-DURUM] login VAR"_s, AIlk)) << ANe << '\n' << p.LogSonu();
        EXPECT_FALSE(p.LogdaVar(u"[OT654d-PERSIST-MASAUSTU] token diske yazildi"_s, AIlk)) << ANe;
        QImage g;
        EXPECT_TRUE(p.GoruntuBekle(oturumsuz, &g)) << ANe << '\n' << p.LogSonu();
        return g;
    };

    // The menu item; the page's "Çıkış"; and the page's "Çıkış (eski)", an old page version that hands over
    // an empty token and leaves its own storage as it was.
    struct TYol {
        const char* Ad;
        const char* Log;
        int GriDugme; // the page's button, -1 for the menu
    } const yollar[] = {{"menu", "(yol=menu)", -1},
                        {"sayfa", "(yol=kopru-cikis)", 0},
                        {"eski-sayfa", "(yol=pellan_token_yaz-bos)", 1}};
    for (const TYol& yol : yollar) {
        SCOPED_TRACE(yol.Ad);
        QImage g = GirisYap(m, p);
        ASSERT_FALSE(g.isNull());
        ASSERT_TRUE(PrefsteGiris(p));
        EXPECT_TRUE(EkranKaydet(g, motor + u"-girisli.png"_s));
        const int cikis = p.SatirSayisi();
        if (yol.GriDugme < 0) {
            ASSERT_TRUE(p.Tikla(BolgeNoktasi(g.width(), 0, true)));
            ASSERT_TRUE(p.GoruntuBekle(MenuAcik, &g)) << p.LogSonu();
            EXPECT_TRUE(EkranKaydet(g, motor + u"-menu-girisli.png"_s));
            ASSERT_TRUE(p.Tikla(MenuOgesi(g.width(), kMenuOturumdanCik)));
        } else {
            ASSERT_TRUE(p.Tikla(RenkAlanlari(g, kGriDugme, QSize(40, 20)).at(yol.GriDugme).center()));
        }
        ASSERT_FALSE(p.SatirBekle(QString::fromLatin1(yol.Log), cikis).isEmpty()) << p.LogSonu();
        ASSERT_FALSE(p.SatirBekle(u"[OT647-CIKIS] kabuk oturumsuz"_s, cikis).isEmpty()) << p.LogSonu();
        EXPECT_TRUE(p.LogdaVar(u"[OT647-CIKIS] site verisi temizlendi: "_s, cikis)) << p.LogSonu();
        g = hepOturumsuz(cikis, "after the sign-out");
        EXPECT_TRUE(EkranKaydet(g, motor + u"-cikis-"_s + QLatin1String(yol.Ad) + u".png"_s));

        // The home view reloaded from the menu.
        const auto yenile = [&] {
            const int once = p.SatirSayisi();
            ASSERT_TRUE(p.Tikla(BolgeNoktasi(g.width(), 0, true)));
            ASSERT_TRUE(p.GoruntuBekle(MenuAcik, &g)) << p.LogSonu();
            EXPECT_TRUE(p.LogdaVar(u"[OT500g-MENU] login-aware: login=False"_s, once));
            ASSERT_TRUE(p.Tikla(MenuOgesi(g.width(), kMenuSayfamiGuncelle)));
            ASSERT_FALSE(
                p.SatirBekle(u"[OT500-MENU] Sayfayi Yenile -> reload (FAktifTab=0)"_s, once).isEmpty())
                << p.LogSonu();
            ASSERT_FALSE(p.SatirBekle(u"[OT352-NUVRA-NAVCOMP] URL=https://kim."_s, once).isEmpty())
                << p.LogSonu();
        };
        yenile();
        if (HasFatalFailure())
            return;
        hepOturumsuz(cikis, "after the reload");

        // Its render process killed: the page comes back, and the token pulls ask it twice.
        int satir = p.SatirSayisi();
        const qint64 pid = EvRenderPid(p, 0);
        ASSERT_GT(pid, 0) << p.LogSonu();
        ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
        // A second crash soon after the first waits for the user on the recovery page: its button, clicked.
        ASSERT_FALSE(p.SatirBekle(u"[OT610-PF] "_s, satir).isEmpty()) << p.LogSonu();
        ASSERT_TRUE(KosulBekle(
            [&] {
                const QStringList s = p.Satirlar().mid(satir);
                return !s.filter(u"[OT352-NUVRA-NAVCOMP] URL=https://kim."_s).isEmpty() ||
                       !s.filter(u"(crash-loop -> OTO-reload DURDURULDU, elle ac)"_s).isEmpty();
            },
            90s))
            << p.LogSonu();
        if (p.LogdaVar(u"(crash-loop -> OTO-reload DURDURULDU, elle ac)"_s, satir)) {
            ASSERT_TRUE(p.GoruntuBekle(
                [](const QImage& A) { return !RenkAlanlari(A, kKirmiziDugme, QSize(150, 30)).empty(); }, &g))
                << p.LogSonu();
            ASSERT_TRUE(p.Tikla(RenkAlanlari(g, kKirmiziDugme, QSize(150, 30)).front().center()));
        }
        ASSERT_FALSE(p.SatirBekle(u"[OT352-NUVRA-NAVCOMP] URL=https://kim."_s, satir).isEmpty())
            << p.LogSonu();
        // Two token pulls since the sign-out. One pull runs at a time, for about 9 s from the load that
        // started it; when the loads above all came while one from before was running, the page is reloaded
        // once more.
        const QString cekme = u"[OT647-TOKEN-PULL] token BOS -> sayfadan ISTENIYOR"_s;
        const auto ikiCekme = [&] { return p.Satirlar().mid(cikis).filter(cekme).size() >= 2; };
        for (int deneme = 0; deneme < 3 && !KosulBekle(ikiCekme, 20s); ++deneme) {
            yenile();
            if (HasFatalFailure())
                return;
        }
        EXPECT_TRUE(ikiCekme()) << p.LogSonu();

        // Mesaj and Sosyal ask for a sign-in and show nothing of the old session.
        satir = p.SatirSayisi();
        ASSERT_TRUE(p.Tikla(BolgeNoktasi(g.width(), 1, false)));
        ASSERT_FALSE(p.SatirBekle(u"[OT494-GATE] pasif bolge tiklandi"_s, satir).isEmpty()) << p.LogSonu();
        ASSERT_TRUE(p.Tikla(BolgeNoktasi(g.width(), 2, false)));
        EXPECT_TRUE(KosulBekle(
            [&] {
                return p.Satirlar().mid(satir).filter(u"[OT494-GATE] pasif bolge tiklandi"_s).size() >= 2;
            },
            30s))
            << p.LogSonu();
        g = hepOturumsuz(cikis, "after the token pulls and the tab clicks");
        EXPECT_TRUE(EkranKaydet(g, motor + u"-sekmeler-"_s + QLatin1String(yol.Ad) + u".png"_s));
    }

    ASSERT_EQ(p.Kapat(), 0) << p.LogSonu();
    ASSERT_TRUE(p.Baslat()) << p.Hata().toStdString();
    EXPECT_FALSE(p.SatirBekle(u"[OT365-DEFAULT-TAB] login YOK (Pellan)"_s).isEmpty()) << p.LogSonu();
    const QImage g = hepOturumsuz(0, "after the restart");
    EXPECT_TRUE(EkranKaydet(g, motor + u"-yeniden-baslatma.png"_s));
    EXPECT_TRUE(p.LogdaVar(u"[OT647-PELLAN-ONYUKLE-MASAUSTU] prefs pellan_access_token BOS"_s));
}

// "Hesabımı Sil" clicked while signed in: the dark question appears over the window; "Hayır" changes nothing,
// "Evet" signs out as every other road does. With NUVRA_EKRAN_KLASORU set, the question is saved there.
TEST(GercekGirdi, DeletingTheAccountAsksOnceAndOnlyYesSignsOut) {
    TSanalMasaustu m(/*APencereYoneticisi=*/false);
    ASSERT_TRUE(m.Hazir()) << m.Hata().toStdString();
    TProgramOturumu p(m);
    ASSERT_TRUE(p.Hazir()) << p.Hata().toStdString();
    ASSERT_TRUE(p.Baslat()) << p.Hata().toStdString();
    QImage g = GirisYap(m, p);
    ASSERT_FALSE(g.isNull());
    // The question's buttons on the screen: "Evet" danger red, "Hayır" line grey.
    constexpr QRgb kEvet = 0xE53935, kHayir = 0x2A2A2A;
    const QSize kDugme(50, 20);
    for (const bool evet : {false, true}) {
        SCOPED_TRACE(evet ? "Evet" : "Hayir");
        const int once = p.SatirSayisi();
        ASSERT_TRUE(p.Tikla(BolgeNoktasi(g.width(), 0, true)));
        ASSERT_TRUE(p.GoruntuBekle(MenuAcik, &g)) << p.LogSonu();
        EXPECT_TRUE(p.LogdaVar(u"[OT500g-MENU] login-aware: login=True"_s, once));
        ASSERT_TRUE(p.Tikla(MenuOgesi(g.width(), kMenuHesabimiSil)));
        QImage ekran;
        ASSERT_TRUE(KosulBekle(
            [&] {
                ekran = m.Goruntu(u"root"_s);
                return !ekran.isNull() && !RenkAlanlari(ekran, kEvet, kDugme).empty() &&
                       !RenkAlanlari(ekran, kHayir, kDugme).empty();
            },
            30s))
            << "no question on the screen\n"
            << p.LogSonu();
        EXPECT_TRUE(EkranKaydet(ekran, u"hesap-sil-sorusu.png"_s));
        EXPECT_FALSE(p.LogdaVar(u"WebAksiyon -> hesap-sil"_s, once)) << "acted before the answer";
        const QPoint dugme = RenkAlanlari(ekran, evet ? kEvet : kHayir, kDugme).front().center();
        ASSERT_TRUE(p.Tikla(dugme - m.Geometri(p.Pencere()).topLeft()));
        if (!evet) {
            EXPECT_FALSE(
                p.SatirBekle(u"[OT500-MENU] hesap-sil sorusu: Hayir -> degisiklik yok"_s, once).isEmpty())
                << p.LogSonu();
            EXPECT_TRUE(PrefsteGiris(p));
            EXPECT_FALSE(p.LogdaVar(u"[OT647-CIKIS]"_s, once)) << p.LogSonu();
            EXPECT_TRUE(p.GoruntuBekle([](const QImage& A) { return IkiSekmeAcik(A); }, &g)) << p.LogSonu();
            continue;
        }
        EXPECT_FALSE(p.SatirBekle(u"[OT647-CIKIS] oturum kapatildi (yol=hesap-sil)"_s, once).isEmpty())
            << p.LogSonu();
        EXPECT_TRUE(p.LogdaVar(u"[OT500e-MENU] WebAksiyon -> hesap-sil"_s, once));
        EXPECT_FALSE(p.SatirBekle(u"[OT647-CIKIS] kabuk oturumsuz (yol=hesap-sil)"_s, once).isEmpty())
            << p.LogSonu();
        EXPECT_FALSE(PrefsteGiris(p));
        EXPECT_TRUE(p.GoruntuBekle([](const QImage& A) {
            return GirisFormu(A).has_value() && !IkiSekmeAcik(A);
        })) << p.LogSonu();
    }
}

// Signed in, restarted: the bar shows the same profile letter as before (kept with the session), and the
// home page the same user.
TEST(GercekGirdi, ARestartSignedInShowsTheSameProfileLetter) {
    TSanalMasaustu m(/*APencereYoneticisi=*/false);
    ASSERT_TRUE(m.Hazir()) << m.Hata().toStdString();
    TProgramOturumu p(m);
    ASSERT_TRUE(p.Hazir()) << p.Hata().toStdString();
    ASSERT_TRUE(p.Baslat()) << p.Hata().toStdString();
    const QImage once = GirisYap(m, p);
    ASSERT_FALSE(once.isNull());
    const std::vector<bool> harfOnce = AcikPikseller(once, kProfilHarfi);
    ASSERT_GT(AcikPikselSay(once, kProfilHarfi), 10) << "no letter while signed in";

    ASSERT_EQ(p.Kapat(), 0) << p.LogSonu();
    ASSERT_TRUE(p.Baslat()) << p.Hata().toStdString();
    // Signed in again (it starts on the messaging tab), from the stored session.
    EXPECT_FALSE(p.SatirBekle(u"[OT647-PELLAN-ONYUKLE-MASAUSTU] Pellan token prefs->RAM"_s).isEmpty())
        << p.LogSonu();
    QImage sonra;
    EXPECT_TRUE(p.GoruntuBekle(
        [&](const QImage& A) { return AyniHarf(AcikPikseller(A, kProfilHarfi), harfOnce); }, &sonra))
        << p.LogSonu();
    EXPECT_TRUE(EkranKaydet(once, (p.Chromium() ? u"cef"_s : u"varsayilan"_s) + u"-harf-once.png"_s));
    EXPECT_TRUE(EkranKaydet(sonra, (p.Chromium() ? u"cef"_s : u"varsayilan"_s) + u"-harf-sonra.png"_s));
}

// Signs in by typing on the home page's form (first shown in AG); true once the two apps' tabs are usable.
// Typed again on the form as it shows now while no sign-in came of it (keys given before the field had the
// focus are lost on a loaded machine).
bool YazarakGirisYap(const TSanalMasaustu& AM, const TProgramOturumu& AP, const QImage& AG) {
    const int once = AP.SatirSayisi();
    QImage g = AG;
    const bool girdi = KosulBekle(
        [&] {
            const auto form = GirisFormu(g);
            if (form) {
                AP.Tikla(form->Kullanici.center());
                AM.Tus(u"ctrl+a"_s);
                AM.Yaz(u"demo"_s);
                AP.Tikla(form->Sifre.center());
                AM.Tus(u"ctrl+a"_s);
                AM.Yaz(u"demo"_s);
                AP.Tikla(form->Dugme.center());
            }
            if (!AP.SatirBekle(u"[OT494-DURUM] login VAR"_s, once, 20s).isEmpty())
                return true;
            g = AP.Goruntu();
            return false;
        },
        120s);
    return girdi && AP.GoruntuBekle(IkiSekmeAcik);
}

// The window's keys, pressed for real (xdotool) with the window active under a window manager. "Reaches the
// page" is read from the home page's own log lines (it counts its loads and names the keys its user-name
// field keeps for itself); what the program did from its log; the zoom from the size of the form's fields.
int AlanYuksekligi(const QImage& A) {
    const auto f = GirisFormu(A);
    return f ? f->Kullanici.height() : -1;
}

TEST(GercekGirdi, KeysReloadZoomSwitchAndQuitButLeaveAPagesOwnKeysToIt) {
    TSanalMasaustu m(/*APencereYoneticisi=*/true);
    ASSERT_TRUE(m.Hazir()) << m.Hata().toStdString();
    TProgramOturumu p(m);
    ASSERT_TRUE(p.Hazir()) << p.Hata().toStdString();
    ASSERT_TRUE(p.Baslat()) << p.Hata().toStdString();
    QImage g;
    ASSERT_TRUE(p.GoruntuBekle([](const QImage& A) { return GirisFormu(A).has_value(); }, &g)) << p.LogSonu();
    ASSERT_FALSE(p.SatirBekle(u"[SAYFA] nuvra_anasayfa yukleme=1"_s).isEmpty()) << p.LogSonu();
    const int h100 = AlanYuksekligi(g);
    ASSERT_GT(h100, 10);
    ASSERT_TRUE(Etkinlestir(m, p));

    // F5 and Ctrl+R reload the home page (the page counts its loads).
    ASSERT_TRUE(m.Tus(u"F5"_s));
    EXPECT_FALSE(p.SatirBekle(u"[SAYFA] nuvra_anasayfa yukleme=2"_s, 0, 30s).isEmpty()) << p.LogSonu();
    ASSERT_TRUE(m.Tus(u"ctrl+r"_s));
    EXPECT_FALSE(p.SatirBekle(u"[SAYFA] nuvra_anasayfa yukleme=3"_s, 0, 30s).isEmpty()) << p.LogSonu();

    // Ctrl++ twice: 110 %, then 125 %; the fields grow with it, and a restart keeps it.
    ASSERT_TRUE(m.Tus(u"ctrl+plus"_s));
    ASSERT_FALSE(p.SatirBekle(u"[OT289-KISAYOL] yakinlik sekme=0 -> 110%"_s, 0, 30s).isEmpty())
        << p.LogSonu();
    ASSERT_TRUE(m.Tus(u"ctrl+plus"_s));
    ASSERT_FALSE(p.SatirBekle(u"[OT289-KISAYOL] yakinlik sekme=0 -> 125%"_s, 0, 30s).isEmpty())
        << p.LogSonu();
    const auto buyuk = [h100](const QImage& A) { return std::abs(AlanYuksekligi(A) - h100 * 1.25) <= 3; };
    EXPECT_TRUE(p.GoruntuBekle(buyuk, &g, 30s)) << "field " << AlanYuksekligi(g) << " at 100 % " << h100;
    ASSERT_EQ(p.Kapat(), 0) << p.LogSonu();
    ASSERT_TRUE(p.Baslat()) << p.Hata().toStdString();
    EXPECT_FALSE(p.SatirBekle(u"[OT289-KISAYOL] yakinlik geri yuklendi sekme=0 125%"_s).isEmpty())
        << p.LogSonu();
    EXPECT_TRUE(p.GoruntuBekle(buyuk, &g)) << "after a restart: field " << AlanYuksekligi(g);
    g.save(u"%1/kisayol_yakinlik_125.png"_s.arg(qEnvironmentVariable("NUVRA_EKRAN_KLASORU", u"/tmp"_s)));

    // Ctrl+0 goes back to 100 %.
    ASSERT_TRUE(Etkinlestir(m, p));
    ASSERT_TRUE(m.Tus(u"ctrl+0"_s));
    EXPECT_FALSE(p.SatirBekle(u"[OT289-KISAYOL] yakinlik sekme=0 -> 100%"_s, 0, 30s).isEmpty())
        << p.LogSonu();
    ASSERT_TRUE(p.GoruntuBekle([&](const QImage& A) { return std::abs(AlanYuksekligi(A) - h100) <= 1; }, &g))
        << "field " << AlanYuksekligi(g) << " at 100 % " << h100;

    // In the user-name field, which keeps these keys, every one reaches the page and none the program.
    const TGirisFormu form = *GirisFormu(g);
    ASSERT_TRUE(p.Tikla(form.Kullanici.center()));
    const int once = p.SatirSayisi();
    const std::pair<const char16_t*, const char16_t*> tuslar[] = {
        {u"F5", u"F5"},         {u"ctrl+r", u"Ctrl+r"}, {u"ctrl+plus", u"Ctrl++"}, {u"ctrl+minus", u"Ctrl+-"},
        {u"ctrl+0", u"Ctrl+0"}, {u"ctrl+2", u"Ctrl+2"}, {u"ctrl+q", u"Ctrl+q"}};
    for (const auto& [tus, sayfada] : tuslar) {
        ASSERT_TRUE(m.Tus(QString::fromUtf16(tus)));
        EXPECT_FALSE(p.SatirBekle(u"[SAYFA-TUS] "_s + QString::fromUtf16(sayfada), once, 30s).isEmpty())
            << QString::fromUtf16(tus).toStdString() << " did not reach the page\n"
            << p.LogSonu();
    }
    EXPECT_FALSE(p.LogdaVar(u"[OT289-KISAYOL]"_s, once)) << p.LogSonu();
    EXPECT_FALSE(p.LogdaVar(u"yukleme=2"_s, once)) << p.LogSonu();

    // Signed in (typed), Ctrl+1, Ctrl+2 and Ctrl+3 switch tabs, and the keys still work on the tab they
    // showed; Ctrl+Q ends the program with status 0.
    ASSERT_TRUE(p.GoruntuBekle([](const QImage& A) { return GirisFormu(A).has_value(); }, &g)) << p.LogSonu();
    ASSERT_TRUE(YazarakGirisYap(m, p, g)) << p.LogSonu();
    ASSERT_TRUE(Etkinlestir(m, p));
    for (const auto& [tus, sekme] :
         {std::pair{u"ctrl+2", u"1"}, {u"ctrl+3", u"2"}, {u"ctrl+1", u"0"}, {u"ctrl+2", u"1"}}) {
        const int s = p.SatirSayisi();
        ASSERT_TRUE(m.Tus(QString::fromUtf16(tus)));
        EXPECT_FALSE(
            p.SatirBekle(u"[OT438-TABGEC] FAktifTab="_s + QString::fromUtf16(sekme), s, 30s).isEmpty())
            << QString::fromUtf16(tus).toStdString() << '\n'
            << p.LogSonu();
    }
    ASSERT_TRUE(m.Tus(u"ctrl+q"_s));
    EXPECT_EQ(p.Bekle(60s), 0) << p.LogSonu();
    EXPECT_TRUE(p.LogdaVar(u"[OT289-KISAYOL] Ctrl+Q -> cikis"_s)) << p.LogSonu();
}

// Moved and resized by the window manager's road (xdotool), the window opens there again; a rectangle on a
// screen that is gone gives the right edge.
TEST(GercekGirdi, TheWindowOpensWhereTheUserLeftItUnlessThatScreenIsGone) {
    TSanalMasaustu m(/*APencereYoneticisi=*/true);
    ASSERT_TRUE(m.Hazir()) << m.Hata().toStdString();
    TProgramOturumu p(m);
    ASSERT_TRUE(p.Hazir()) << p.Hata().toStdString();
    ASSERT_TRUE(p.Baslat()) << p.Hata().toStdString();
    ASSERT_FALSE(p.SatirBekle(u" cerceve=("_s).isEmpty()) << p.LogSonu();
    // At the right edge: the whole frame 8 px in from the work area's right and top edges.
    const QRect ic = QRect(QPoint(0, 0), m.Boyut()).marginsRemoved(QMargins(8, 8, 8, 8));
    const auto sagKenarda = [&] {
        const QRect c = m.CerceveGeometrisi(p.Pencere());
        return !c.isEmpty() && c.right() == ic.right() && c.top() == ic.top();
    };
    ASSERT_TRUE(KosulBekle(sagKenarda, 30s));
    const QRect sagKenar = m.Geometri(p.Pencere());

    QRect yeni;
    ASSERT_TRUE(KosulBekle(
        [&] {
            const QString w = p.Pencere();
            m.Calistir({u"xdotool"_s, u"windowsize"_s, u"--sync"_s, w, u"496"_s, u"600"_s});
            m.Calistir({u"xdotool"_s, u"windowmove"_s, u"--sync"_s, w, u"365"_s, u"70"_s});
            yeni = m.Geometri(w);
            return yeni.size() == QSize(496, 600) && std::abs(yeni.x() - 365) < 20 && yeni != sagKenar;
        },
        30s))
        << yeni.x() << ',' << yeni.y() << ' ' << yeni.width() << 'x' << yeni.height();
    ASSERT_EQ(p.Kapat(), 0) << p.LogSonu();
    EXPECT_TRUE(p.LogdaVar(u"[OT745-PENCERE] kullanicinin yeri saklandi 496x600"_s)) << p.LogSonu();

    ASSERT_TRUE(p.Baslat()) << p.Hata().toStdString();
    QRect simdi;
    EXPECT_TRUE(KosulBekle(
        [&] {
            simdi = m.Geometri(p.Pencere());
            return simdi == yeni;
        },
        30s))
        << "left at " << yeni.x() << ',' << yeni.y() << ' ' << yeni.width() << 'x' << yeni.height()
        << ", opened at " << simdi.x() << ',' << simdi.y() << ' ' << simdi.width() << 'x' << simdi.height()
        << '\n'
        << p.LogSonu();
    ASSERT_EQ(p.Kapat(), 0) << p.LogSonu();

    // The screen it was left on is gone (a rectangle right of this 1366 px screen): the right edge again.
    const QString ayar = p.EvKlasoru() + u"/.config/Nuvra/nuvra_kabuk.ini"_s;
    QFile f(ayar);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << ayar.toStdString();
    f.write("[pencere]\ngeometri=1500,70,496,600\n");
    f.close();
    ASSERT_TRUE(p.Baslat()) << p.Hata().toStdString();
    EXPECT_FALSE(p.SatirBekle(u"hicbir ekranda degil -> sag kenar"_s).isEmpty()) << p.LogSonu();
    EXPECT_TRUE(KosulBekle(sagKenarda, 30s)) << p.LogSonu();
}

QStringList Dosyalar(const QString& AKlasor) {
    return QDir(AKlasor).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// An attachment of the stand-in messenger, clicked for real: saved in the downloads folder under a name
// that stays inside it, with the progress and finished toasts; someone else's file in a frame asks first.
TEST(GercekGirdi, APageDownloadLandsInTheDownloadsFolderAndAForeignOneAsksFirst) {
    constexpr QRgb kEkMavi = 0x1E88E5, kYabanciDugme = 0x00897B, kYabanciEk = 0x8E24AA,
                   kBasariYesil = 0x2E7D32;
    TSanalMasaustu m(/*APencereYoneticisi=*/true);
    ASSERT_TRUE(m.Hazir()) << m.Hata().toStdString();
    TProgramOturumu p(m);
    ASSERT_TRUE(p.Hazir()) << p.Hata().toStdString();
    ASSERT_TRUE(p.Baslat()) << p.Hata().toStdString();
    QImage g;
    ASSERT_TRUE(p.GoruntuBekle([](const QImage& A) { return GirisFormu(A).has_value(); }, &g)) << p.LogSonu();
    ASSERT_TRUE(YazarakGirisYap(m, p, g)) << p.LogSonu();
    ASSERT_TRUE(Etkinlestir(m, p));
    ASSERT_TRUE(m.Tus(u"ctrl+2"_s));
    ASSERT_TRUE(p.GoruntuBekle(
        [&](const QImage& A) { return !RenkAlanlari(A, kEkMavi, QSize(100, 20)).empty(); }, &g))
        << p.LogSonu();

    const QString indirilenler = p.EvKlasoru() + u"/Downloads"_s;
    // Clicks what shows in ARenk, as found on the screen now (the page may still be laying itself out), until
    // the log has AIz from line AIlk on.
    const auto tikla = [&](QRgb ARenk, QSize AEnAz, const QString& AIz, int AIlk) {
        return KosulBekle(
            [&] {
                const QImage son = p.Goruntu();
                const std::vector<QRect> alan = RenkAlanlari(son, ARenk, AEnAz);
                if (!alan.empty() && p.SatirBekle(AIz, AIlk, 1s).isEmpty())
                    p.Tikla(alan.front().center());
                return !p.SatirBekle(AIz, AIlk, 5s).isEmpty();
            },
            60s);
    };
    const int once = p.SatirSayisi();
    ASSERT_TRUE(tikla(kEkMavi, QSize(100, 20), u"[INDIRME] istendi"_s, once)) << p.LogSonu();
    ASSERT_FALSE(p.SatirBekle(u"[INDIRME] tamam: "_s, once, 60s).isEmpty()) << p.LogSonu();
    EXPECT_FALSE(p.LogdaVar(u"-> soruluyor"_s, once)) << "the ecosystem's own attachment was asked about";
    EXPECT_TRUE(p.LogdaVar(u"[TOAST] ⏳ ShowLoading: İndiriliyor: "_s, once)) << p.LogSonu();
    const QStringList dosyalar = Dosyalar(indirilenler);
    ASSERT_EQ(dosyalar.size(), 1) << dosyalar.join(u", "_s).toStdString();
    EXPECT_TRUE(dosyalar.front().endsWith(u"rapor.txt"_s)) << dosyalar.front().toStdString();
    QFile f(indirilenler + u"/"_s + dosyalar.front());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Nuvra Mesaj eki: aylik rapor.\n"));
    // Nothing climbed out of the folder.
    EXPECT_TRUE(Dosyalar(p.EvKlasoru()).filter(u"rapor"_s).isEmpty());
    EXPECT_FALSE(QFile::exists(p.EvKlasoru() + u"/../rapor.txt"_s));
    // The finished toast with its button.
    EXPECT_TRUE(p.GoruntuBekle(
        [&](const QImage& A) { return !RenkAlanlari(A, kBasariYesil, QSize(150, 30)).empty(); }, &g, 30s));
    g.save(u"%1/indirme_bitti.png"_s.arg(qEnvironmentVariable("NUVRA_EKRAN_KLASORU", u"/tmp"_s)));
    // A download is no page the tab went to: the back strip (red, below the bar) is not left shown.
    EXPECT_TRUE(p.GoruntuBekle(
        [](const QImage& A) { return RenkSay(A, 0xC8102E, QRect(0, 50, 396, 30)) < 1000; }, &g, 30s))
        << p.LogSonu();
    EXPECT_TRUE(p.LogdaVar(u"[TOAST] eylem: Klasörde göster"_s, once)) << p.LogSonu();

    // A second download of the same attachment gets a name of its own.
    const int ikinci = p.SatirSayisi();
    ASSERT_TRUE(tikla(kEkMavi, QSize(100, 20), u"[INDIRME] istendi"_s, ikinci)) << p.LogSonu();
    ASSERT_FALSE(p.SatirBekle(u"[INDIRME] tamam: "_s, ikinci, 60s).isEmpty()) << p.LogSonu();
    EXPECT_EQ(Dosyalar(indirilenler).size(), 2) << Dosyalar(indirilenler).join(u", "_s).toStdString();

    // Someone else's page in a frame: its download waits for the user's answer (Return: the default, yes).
    ASSERT_TRUE(p.GoruntuBekle(
        [&](const QImage& A) { return !RenkAlanlari(A, kYabanciDugme, QSize(60, 20)).empty(); }, &g));
    ASSERT_TRUE(p.Tikla(RenkAlanlari(g, kYabanciDugme, QSize(60, 20)).front().center()));
    ASSERT_TRUE(p.GoruntuBekle(
        [&](const QImage& A) { return !RenkAlanlari(A, kYabanciEk, QSize(100, 20)).empty(); }, &g, 60s))
        << p.LogSonu();
    const int yabanci = p.SatirSayisi();
    ASSERT_TRUE(tikla(kYabanciEk, QSize(100, 20), u"-> soruluyor"_s, yabanci)) << p.LogSonu();
    EXPECT_EQ(Dosyalar(indirilenler).filter(u"yabanci"_s).size(), 0) << "saved before the answer";
    EXPECT_TRUE(KosulBekle(
        [&] {
            m.Tus(u"Return"_s);
            return !p.SatirBekle(u"[INDIRME] kullanici izin verdi"_s, yabanci, 2s).isEmpty();
        },
        60s))
        << p.LogSonu();
    EXPECT_FALSE(p.SatirBekle(u"[INDIRME] tamam: "_s, yabanci, 60s).isEmpty()) << p.LogSonu();
    EXPECT_TRUE(KosulBekle([&] { return Dosyalar(indirilenler).filter(u"yabanci_ek"_s).size() == 1; }, 30s))
        << Dosyalar(indirilenler).join(u", "_s).toStdString();
}

// The tray host comes after the program (trayer, a panel with a system tray, started later): the icon
// appears in it; the background setting is turned on in its menu; the window manager's close hides the
// window while the program runs on; a click on the icon shows it again; "Çık" ends the program with 0.
TEST(GercekGirdi, TheTrayIconComesWithALateTrayHostAndKeepsTheProgramInTheBackground) {
    TSanalMasaustu m(/*APencereYoneticisi=*/true);
    ASSERT_TRUE(m.Hazir()) << m.Hata().toStdString();
    TProgramOturumu p(m);
    ASSERT_TRUE(p.Hazir()) << p.Hata().toStdString();
    ASSERT_TRUE(p.Baslat()) << p.Hata().toStdString();
    ASSERT_FALSE(p.SatirBekle(u"[OT658-TEPSI] sistem tepsisi yok"_s).isEmpty()) << p.LogSonu();

    TAltSurec panel(u"/usr/bin/trayer"_s, {u"DISPLAY="_s + m.Ekran(), u"HOME="_s + p.EvKlasoru()},
                    {u"--edge"_s, u"top"_s, u"--align"_s, u"right"_s, u"--widthtype"_s, u"request"_s,
                     u"--height"_s, u"24"_s, u"--SetDockType"_s, u"true"_s, u"--transparent"_s, u"false"_s,
                     u"--tint"_s, u"0x333333"_s});
    ASSERT_TRUE(panel.Basladi());
    ASSERT_FALSE(p.SatirBekle(u"[OT658-TEPSI] sistem tepsisi geldi, simge gosterildi"_s, 0, 60s).isEmpty())
        << p.LogSonu();
    // The icon in the panel: the panel grew around it, and it shows the icon's red "N".
    QRect simge;
    ASSERT_TRUE(KosulBekle(
        [&] {
            const QByteArray kimlik = m.Calistir({u"xdotool"_s, u"search"_s, u"--name"_s, u"^panel$"_s})
                                          .trimmed()
                                          .split('\n')
                                          .value(0);
            simge = kimlik.isEmpty() ? QRect() : m.Geometri(QString::fromLatin1(kimlik));
            const QImage ekran = m.Goruntu(u"root"_s);
            return simge.width() >= 16 && !ekran.isNull() && RenkSay(ekran, 0xC8102E, simge) > 5;
        },
        60s))
        << "panel " << simge.x() << ',' << simge.y() << ' ' << simge.width() << 'x' << simge.height();
    m.Goruntu(u"root"_s).save(
        u"%1/tepsi_simgesi.png"_s.arg(qEnvironmentVariable("NUVRA_EKRAN_KLASORU", u"/tmp"_s)));
    const QString merkezX = QString::number(simge.center().x()),
                  merkezY = QString::number(simge.center().y());
    const auto tepsiMenusu = [&](const QStringList& ATuslar) {
        m.Calistir({u"xdotool"_s, u"mousemove"_s, merkezX, merkezY, u"click"_s, u"3"_s});
        for (const QString& t : ATuslar)
            if (!m.Tus(t))
                return false;
        return true;
    };

    // The menu: Göster, Sağ kenara yerleştir, the background setting, start at login, Çık.
    int satir = p.SatirSayisi();
    EXPECT_TRUE(KosulBekle(
        [&] {
            tepsiMenusu({u"Down"_s, u"Down"_s, u"Down"_s, u"Return"_s});
            return !p.SatirBekle(u"[OT135-WEBFORM] arka planda calis: ACIK"_s, satir, 5s).isEmpty();
        },
        60s))
        << p.LogSonu();

    // Start at login, on and off again: the entry is written (hidden start, as the background setting is on),
    // valid, and removed.
    const QString girdi = p.EvKlasoru() + u"/.config/autostart/com.nuvrabiz.Nuvra.desktop"_s;
    for (const bool acik : {true, false}) {
        satir = p.SatirSayisi();
        EXPECT_TRUE(KosulBekle(
            [&] {
                tepsiMenusu({u"Down"_s, u"Down"_s, u"Down"_s, u"Down"_s, u"Return"_s});
                return !p.SatirBekle(acik ? u"oturum acilisi: YAZILDI"_s : u"oturum acilisi: SILINDI"_s,
                                     satir, 5s)
                            .isEmpty();
            },
            60s))
            << p.LogSonu();
        EXPECT_EQ(QFile::exists(girdi), acik);
        if (acik) {
            QFile f(girdi);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_TRUE(f.readAll().contains("/prog/Nuvra --gizli\n"));
            int kod = -1;
            const QByteArray cikti = m.Calistir({u"desktop-file-validate"_s, girdi}, &kod);
            EXPECT_EQ(kod, 0) << cikti.constData();
        }
    }

    // The window manager closes the window: hidden, the program runs on.
    ASSERT_TRUE(Etkinlestir(m, p));
    const QString pencere = p.Pencere();
    const auto gorunur = [&] {
        return m.Calistir({u"xwininfo"_s, u"-id"_s, pencere}).contains("Map State: IsViewable");
    };
    satir = p.SatirSayisi();
    ASSERT_TRUE(m.Tus(u"alt+F4"_s));
    ASSERT_FALSE(p.SatirBekle(u"arka planda calisiyor (tepsi)"_s, satir, 30s).isEmpty()) << p.LogSonu();
    EXPECT_TRUE(KosulBekle([&] { return !gorunur(); }, 30s));
    EXPECT_EQ(p.Bekle(3s), -1) << "the program ended";
    EXPECT_FALSE(p.LogdaVar(u"FormDestroy ENTRY"_s, satir));

    // A click on the icon shows it again.
    m.Calistir({u"xdotool"_s, u"mousemove"_s, merkezX, merkezY, u"click"_s, u"1"_s});
    EXPECT_TRUE(KosulBekle(gorunur, 30s)) << p.LogSonu();

    // "Çık", the menu's last item, ends it with status 0.
    tepsiMenusu({u"Up"_s, u"Return"_s});
    EXPECT_EQ(p.Bekle(60s), 0) << p.LogSonu();
}

// A messaging link given to a second start reaches the running copy's messaging page by the road a
// notification's room takes; a link of another scheme or a malformed one is refused with one line.
TEST(GercekGirdi, AMessagingLinkOnTheCommandLineOpensItsRoomAndOtherLinksAreRefused) {
    TSanalMasaustu m(/*APencereYoneticisi=*/true);
    ASSERT_TRUE(m.Hazir()) << m.Hata().toStdString();
    TProgramOturumu p(m);
    ASSERT_TRUE(p.Hazir()) << p.Hata().toStdString();
    ASSERT_TRUE(p.Baslat()) << p.Hata().toStdString();
    QImage g;
    ASSERT_TRUE(p.GoruntuBekle([](const QImage& A) { return GirisFormu(A).has_value(); }, &g)) << p.LogSonu();
    ASSERT_TRUE(YazarakGirisYap(m, p, g)) << p.LogSonu();

    int satir = p.SatirSayisi();
    EXPECT_EQ(p.IkinciBaslat({u"nuvram://oda/!abc:m.nuvra.localhost"_s}), 0);
    EXPECT_FALSE(p.SatirBekle(u"[SAYFA] oda acildi kaynak=baglanti oda=!abc:m.nuvra.localhost"_s, satir, 60s)
                     .isEmpty())
        << p.LogSonu();
    EXPECT_FALSE(p.SatirBekle(u"[OT438-TABGEC] FAktifTab=1"_s, satir, 30s).isEmpty()) << p.LogSonu();

    for (const auto& [link, neden] : {std::pair{u"javascript:alert(1)"_s, u"(sema javascript)"_s},
                                      {u"https://baska.example/oda"_s, u"(sema https)"_s},
                                      {u"nuvram://oda/abc"_s, u"(oda kimligi)"_s},
                                      {u"nuvram://oda/!a:b/../x"_s, u"(bicim)"_s}}) {
        satir = p.SatirSayisi();
        EXPECT_EQ(p.IkinciBaslat({link}), 0);
        EXPECT_FALSE(p.SatirBekle(u"[OT942-BAGLANTI] baglanti reddedildi "_s + neden, satir, 30s).isEmpty())
            << link.toStdString() << '\n'
            << p.LogSonu();
        EXPECT_FALSE(p.LogdaVar(u"[SAYFA] oda acildi"_s, satir)) << link.toStdString();
    }
}

} // namespace
} // namespace nuvra::test
