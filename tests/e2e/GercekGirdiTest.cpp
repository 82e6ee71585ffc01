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

#include <QElapsedTimer>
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
            KosulBekle(
                [&] {
                    const QString w = p.Pencere();
                    if (w.isEmpty())
                        return false;
                    m.Calistir({u"xdotool"_s, u"windowactivate"_s, u"--sync"_s, w});
                    return m.Calistir({u"xdotool"_s, u"getactivewindow"_s}).trimmed() == w.toUtf8();
                },
                30s);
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

} // namespace
} // namespace nuvra::test
