// The built program on a virtual desktop, driven the way a user drives it: real pointer clicks and key
// presses (xdotool through XTEST), what the window shows read from screenshots, what the program did read
// from its log and its prefs file. Signing in on the home page and out again (the sign-out survives a
// restart), the messenger through outages of its servers, the crash-loop page's button (saved as
// kurtarma.png with NUVRA_EKRAN_KLASORU), the window's frame under a window manager, and closing the window.
//
// Registered once per engine: the default engine, and with NUVRA_UCAUC_MOTORU=cef Chromium, the engine of
// a built program.

#include "fixtures/ProgramOturumu.h"
#include "fixtures/SanalMasaustu.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace nuvra::test {
namespace {

// Colours of the pages as drawn: the home page's input fields, its red and its grey buttons (the local
// ecosystem's style sheet), the recovery page's red button, the labels of the bar.
constexpr QRgb kGirisKutusu = 0x0B0D10;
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

TEST(GercekGirdi, TypedSignInShowsBothTabsAndSigningOutSurvivesARestart) {
    TSanalMasaustu m(/*APencereYoneticisi=*/true);
    ASSERT_TRUE(m.Hazir()) << m.Hata().toStdString();
    TProgramOturumu p(m);
    ASSERT_TRUE(p.Hazir()) << p.Hata().toStdString();
    ASSERT_TRUE(p.Baslat()) << p.Hata().toStdString();

    QImage g;
    ASSERT_TRUE(p.GoruntuBekle([](const QImage& A) { return GirisFormu(A).has_value(); }, &g))
        << "no sign-in form on screen\n"
        << p.LogSonu();
    EXPECT_FALSE(IkiSekmeAcik(g)) << "signed out, the bar offers only the home tab";
    const TGirisFormu form = *GirisFormu(g);

    const int once = p.SatirSayisi();
    GirisYaz(m, p, form);
    if (HasFatalFailure())
        return;

    EXPECT_FALSE(p.SatirBekle(u"[OT654d-PERSIST-MASAUSTU] token diske yazildi"_s, once).isEmpty())
        << p.LogSonu();
    EXPECT_FALSE(p.SatirBekle(u"[OT494-DURUM] login VAR"_s, once).isEmpty()) << p.LogSonu();
    EXPECT_TRUE(PrefsteGiris(p));
    // Signed in, the page shows its sign-out control and no form; the bar shows the two tabs.
    ASSERT_TRUE(p.GoruntuBekle(
        [](const QImage& A) {
            return IkiSekmeAcik(A) && GirisKutulari(A).empty() &&
                   RenkAlanlari(A, kGriDugme, QSize(40, 20)).size() >= 3;
        },
        &g))
        << p.LogSonu();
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

} // namespace
} // namespace nuvra::test
