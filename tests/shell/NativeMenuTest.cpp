// The native menu without a window: a fake window records what each item asks of it. The items and their
// order, the account-deletion item by sign-in, opening and closing (also by Escape), every handler, the
// update entry's two roads, the featured-links rules as a table, their items and taps, and their fetch from
// a real HTTPS server on loopback.

#include "shell/NativeMenu.h"

#include "app/YerlesikAyarlar.h"
#include "fixtures/GeciciLog.h"
#include "fixtures/OrtamKoru.h"
#include "fixtures/QtUygulamasi.h"
#include "fixtures/SanalZaman.h"
#include "fixtures/TestSunucusu.h"
#include "shell/FmxKontroller.h"
#include "shell/MenuBetikleri.h"
#include "shell/OneCikanlar.h"

#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace nuvra::test {
namespace {

const QString kAnaSite = u"https://www.kavrel.example"_s;

// Getters answer from plain fields that a test sets, and actions are appended to Adimlar in call
// order. Comparing the whole list therefore checks the order of the menu's calls and also that
// nothing extra was asked.
class TSahteMenuPenceresi final : public INativeMenuPenceresi {
public:
    bool MenuGirisVar() const override { return Giris; }
    int MenuAktifTab() const override { return Tab; }
    void MenuTabanGoster(bool A) override {
        Taban = A;
        Adimlar << (A ? u"Taban+"_s : u"Taban-"_s);
    }
    // Kept as a flag only, so opening and closing the overlay adds no step of its own to Adimlar.
    void MenuKaplamaDegisti(bool A) override { Kaplama = A; }
    void MenuSekmeGec(int ATab) override {
        // Tab really changes, so a later reload reports the new tab; tests that need tab 1 must
        // set it again.
        Tab = ATab;
        Adimlar << u"Sekme %1"_s.arg(ATab);
    }
    bool MenuEvGorunumuVar() const override { return EvVar; }
    void MenuEvBetikCalistir(const QString& ABetik) override { Adimlar << u"Betik "_s + ABetik; }
    void MenuAktifGorunumuYenile() override { Adimlar << u"Yenile %1"_s.arg(Tab); }
    bool MenuEvGuncellemeSayfasi() const override { return EvGuncellemeSayfasi; }
    bool MenuKopruVar() const override { return Kopru; }
    QString MenuKopruSurumu() override { return u"1.2.49"_s; }
    void MenuDisLinkAc(const QString& AUrl) override { Adimlar << u"DisLink "_s + AUrl; }
    void MenuOturumuKapat(const QString& AYol) override { Adimlar << u"Cikis "_s + AYol; }
    void MenuHesapSilSor(std::function<void(bool)> AYanit) override {
        Adimlar << u"Soru"_s;
        // The answer comes back inside the call itself, so a test can check the follow-up steps
        // right after the tap. With Yanit unset the callback is dropped, as if the user never
        // answered.
        if (Yanit)
            AYanit(*Yanit);
    }
    std::optional<bool> Yanit; // unset: the question stays open
    void MenuGuncellemeKontrolBasladi() override { Adimlar << u"KartBasladi"_s; }
    void MenuGuncellemeKontrolBitti(bool ABasarili, const QString& AMesaj) override {
        // The message is joined on after arg() has run, so a percent sign in it cannot be taken
        // for a placeholder. A failure is recorded as 0.
        Adimlar << u"KartBitti %1 "_s.arg(ABasarili) + AMesaj;
    }
    bool Giris = false, EvVar = true, Kopru = true, Taban = true, Kaplama = false;
    int Tab = 1;
    bool EvGuncellemeSayfasi = false;
    QStringList Adimlar;
};

// Members are destroyed in reverse order of declaration: first the menu, then the form it was
// built on, then the fake window it was given, and last the log and the virtual time. Keep that
// order when adding members.
class NativeMenu : public ::testing::Test {
protected:
    void SetUp() override {
        QtUygulamasi::Hazirla();
        FForm = std::make_unique<QWidget>();
        FForm->resize(374, 920);
        FMenu = std::make_unique<TNativeMenu>(FPencere, FForm.get(), kAnaSite, QString());
        FMenu->NativeMenuKur();
        FForm->show();
    }
    // The items of the scroll box in order, as "icon text".
    QStringList Ogeler(bool AGizliler = true) const {
        QStringList s;
        // Walks the child list, so the order is that of the children and not of their positions on
        // screen. Children that are not TFmxKatman are skipped.
        for (QObject* c : FMenu->FMenuIcerik->children()) {
            auto* w = qobject_cast<TFmxKatman*>(c);
            if (!w || (!AGizliler && w->isHidden()))
                continue;
            // A separator has no icon label, so it must be handled before the item branch, which
            // dereferences both labels. It is listed as "-- " and its title.
            if (w->objectName() == u"menuAyrac"_s) {
                s << u"-- "_s + w->findChild<TFmxEtiket*>(u"menuAyracBaslik"_s)->Metin();
                continue;
            }
            s << w->findChild<TFmxEtiket*>(u"menuOgeIkon"_s)->Metin() + u" "_s +
                     w->findChild<TFmxEtiket*>(u"menuOgeMetin"_s)->Metin();
        }
        return s;
    }
    // Finds an item by its visible text and returns the label's parent, the row that takes the
    // tap. The first match wins, so texts used in a test must be unique. An unknown text gives
    // nullptr, which Tikla reports as a failure.
    TFmxKatman* Oge(const QString& AMetin) const {
        for (TFmxEtiket* e : FMenu->FMenuIcerik->findChildren<TFmxEtiket*>(u"menuOgeMetin"_s))
            if (e->Metin() == AMetin)
                return qobject_cast<TFmxKatman*>(e->parentWidget());
        return nullptr;
    }
    // Sends press and release straight to the widget, without hit testing, so an item can be
    // tapped even while the menu is closed; several tests rely on that. sendEvent is synchronous,
    // so the effects can be checked on the next line. A failed ASSERT leaves only this helper, and
    // the calling test goes on.
    static void Tikla(QWidget* AW) {
        ASSERT_NE(AW, nullptr);
        const QPointF yer(AW->width() / 2.0, AW->height() / 2.0);
        QMouseEvent bas(QEvent::MouseButtonPress, yer, AW->mapToGlobal(yer), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
        QMouseEvent birak(QEvent::MouseButtonRelease, yer, AW->mapToGlobal(yer), Qt::LeftButton, Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(AW, &bas);
        QCoreApplication::sendEvent(AW, &birak);
    }
    // Counts the lines that contain the text, over the whole test so far. Expected counts are
    // therefore cumulative.
    int Say(const QString& AParca) const { return FLog.Satirlar().filter(AParca).size(); }

    SanalZamanKapsami FSaat;
    TGeciciLog FLog;
    TSahteMenuPenceresi FPencere;
    std::unique_ptr<QWidget> FForm;
    std::unique_ptr<TNativeMenu> FMenu;
};

TEST_F(NativeMenu, TheFixedItemsInOrderWithHeaderFooterAndVersion) {
    EXPECT_TRUE(FMenu->FMenuKuruldu);
    EXPECT_EQ(Ogeler(), (QStringList{u"🔐 İzinler"_s, u"🔄 Sayfamı Güncelle"_s, u"📦 Nuvra Güncelle"_s,
                                     u"🚪 Oturumdan Çık"_s, u"🗑️ Hesabımı Sil"_s, u"-- ÖNE ÇIKANLAR"_s,
                                     u"🏢 Kavrel Yazılım"_s}));
    // The menu keeps direct pointers to the items it hides at sign-out; this ties the pointer to
    // the row the user sees.
    EXPECT_EQ(Oge(u"Hesabımı Sil"_s), FMenu->FMenuItemHesapSil);
    EXPECT_EQ(FMenu->FMenuItemHesapSil->findChild<TFmxEtiket*>(u"menuOgeMetin"_s)->YaziRengi(), 0xFFE53935u);
    EXPECT_EQ(Oge(u"İzinler"_s)->findChild<TFmxEtiket*>(u"menuOgeMetin"_s)->YaziRengi(), 0xFFEDEDEDu);
    EXPECT_EQ(Oge(u"İzinler"_s)->height(), 54);
    // Six items of 54 and one separator of 36 give 360, the place where the next item goes. All
    // rows count here because nothing is collapsed before the first opening.
    EXPECT_FLOAT_EQ(FMenu->FMenuItemY, 6 * 54 + 36);
    EXPECT_EQ(FMenu->FMenuBaslikLbl->Metin(), u"  Nuvra Menu   v1.2.49"_s);
    EXPECT_EQ(FMenu->FMenuVersiyonLbl->Metin(), u"Nuvra v1.2.49  ·  Windows"_s);
    EXPECT_TRUE(FMenu->FMenuKaranti->isHidden());
    EXPECT_EQ(
        Say(u"[OT508-MENU] native menu kuruldu (cekirdek + AYRAC + Kavrel; one-cikanlar JSON ile dinamik)"_s),
        1);

    // Built once; without the bridge object no version is shown.
    FMenu->NativeMenuKur();
    // Still seven entries: a second build must not add the rows again.
    EXPECT_EQ(Ogeler().size(), 7);
    FPencere.Kopru = false;
    // A second menu is needed, since the first has already written its labels and does not build
    // again.
    TNativeMenu yalin(FPencere, FForm.get(), kAnaSite, QString());
    yalin.NativeMenuKur();
    EXPECT_EQ(yalin.FMenuBaslikLbl->Metin(), u"  Nuvra Menu"_s);
    EXPECT_EQ(yalin.FMenuVersiyonLbl->Metin(), u"Nuvra  ·  Windows"_s);
}

TEST_F(NativeMenu, OpeningHidesTheBaseAndShowsAccountDeletionOnlyWhenSignedIn) {
    // Signed out comes first, so the second pass also shows that rows collapsed to height 0 get
    // their 54 back.
    for (const bool giris : {false, true}) {
        FPencere.Giris = giris;
        FMenu->NativeMenuAc();
        EXPECT_TRUE(FMenu->Acik());
        EXPECT_EQ(FMenu->FMenuKaranti->geometry(), FForm->rect()) << "the overlay fills the window";
        EXPECT_FALSE(FPencere.Taban);
        EXPECT_TRUE(FPencere.Kaplama);
        // The sign-out item follows the same rule as account deletion.
        for (TFmxKatman* oge : {FMenu->FMenuItemHesapSil, FMenu->FMenuItemCikis}) {
            EXPECT_EQ(oge->isHidden(), !giris);
            EXPECT_EQ(oge->height(), giris ? 54 : 0);
        }
        // No gap: signed out the separator follows the update item directly.
        QWidget* ayrac = FMenu->FMenuIcerik->findChild<QWidget*>(u"menuAyrac"_s);
        // Signed in, five items stand above the separator, 5 * 54 = 270; signed out, two of them
        // collapse and it moves up to 3 * 54 = 162. Hiding the rows without setting their height
        // to 0 would leave a gap of 108.
        EXPECT_EQ(ayrac->y(), giris ? 5 * 54 : 3 * 54) << giris;
        FMenu->mnKapatClick();
        EXPECT_FALSE(FMenu->Acik());
        EXPECT_TRUE(FPencere.Taban);
        EXPECT_FALSE(FPencere.Kaplama);
    }
    EXPECT_EQ(Say(u"[OT500g-MENU] login-aware: login=False -> hesap-yedek/yedek-yukle/hesap-sil GIZLI"_s), 1);
    EXPECT_EQ(Say(u"[OT500g-MENU] login-aware: login=True -> hesap-yedek/yedek-yukle/hesap-sil GORUNUR"_s),
              1);
    EXPECT_EQ(Say(u"[OT500-MENU] menu acildi (TabanRect gizlendi -> menuRect goruldu)"_s), 2);
}

TEST_F(NativeMenu, TheCloseLabelTheCloseButtonAndEscapeClose) {
    QWidget* kapaticilar[] = {FMenu->FMenuKaranti->findChild<QWidget*>(u"menuKapatX"_s),
                              FMenu->FMenuKaranti->findChild<QWidget*>(u"menuKapatButon"_s)};
    for (QWidget* k : kapaticilar) {
        // Each control closes the menu, so it has to be opened anew for the next one.
        FMenu->NativeMenuAc();
        Tikla(k);
        EXPECT_FALSE(FMenu->Acik()) << k->objectName().toStdString();
        EXPECT_TRUE(FPencere.Taban);
    }
    FMenu->NativeMenuAc();
    QKeyEvent baska(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    // Keys are sent to the overlay itself, as it is the widget whose key handling is tested.
    QCoreApplication::sendEvent(FMenu->FMenuKaranti, &baska);
    EXPECT_TRUE(FMenu->Acik()) << "only Escape closes";
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(FMenu->FMenuKaranti, &esc);
    EXPECT_FALSE(FMenu->Acik());
    EXPECT_TRUE(FPencere.Taban);
}

TEST_F(NativeMenu, EachItemDoesItsWork) {
    // Each row holds an item's text, the exact steps it must cause and its log line. Every list
    // starts with Taban+, because the menu closes and the pages return before the item's own work
    // begins. Account deletion asks before it touches a tab or a script. Signing out calls the
    // native side first and the page's script last.
    struct TDurum {
        QString Metin;
        QStringList Adimlar;
        QString Log;
    } const durumlar[] = {
        {u"İzinler"_s,
         {u"Taban+"_s, u"Sekme 0"_s,
          u"Betik "_s + WebAksiyonBetigi(u"izinler"_s, u"İzinler ana sayfada açılır. Lütfen giriş yapın."_s)},
         u"[OT500e-MENU] WebAksiyon -> izinler (guard-js, login uyari fallback)"_s},
        {u"Hesabımı Sil"_s,
         {u"Taban+"_s, u"Soru"_s, u"Sekme 0"_s,
          u"Betik "_s + WebAksiyonBetigi(u"hesap-sil"_s, u"Hesap silmek için önce giriş yapmalısınız."_s),
          u"Cikis hesap-sil"_s},
         u"[OT500e-MENU] WebAksiyon -> hesap-sil (guard-js, login uyari fallback)"_s},
        {u"Sayfamı Güncelle"_s,
         {u"Taban+"_s, u"Yenile 1"_s},
         u"[OT500-MENU] Sayfayi Yenile -> reload (FAktifTab=1)"_s},
        {u"Oturumdan Çık"_s,
         {u"Taban+"_s, u"Cikis menu"_s, u"Sekme 0"_s, u"Betik "_s + CikisBetigi()},
         u"[OT500e-MENU] Cikis -> native bridge.cikis + web cikis()/sso-logout (her sartta)"_s},
        {u"Kavrel Yazılım"_s, {u"Taban+"_s, u"DisLink "_s + kAnaSite}, QString()},
    };
    // Signed in, so that opening the menu leaves the deletion and sign-out rows visible. The
    // question is answered with yes at once.
    FPencere.Giris = true;
    FPencere.Yanit = true;
    for (const TDurum& d : durumlar) {
        // Earlier rows move the fake to tab 0, while the reload row expects the tab that was
        // active, "Yenile 1".
        FPencere.Tab = 1;
        FMenu->NativeMenuAc();
        // Opening records Taban-, which is not part of the item's work, so the list is cleared
        // after opening and before the tap.
        FPencere.Adimlar.clear();
        Tikla(Oge(d.Metin));
        EXPECT_EQ(FPencere.Adimlar, d.Adimlar) << d.Metin.toStdString();
        EXPECT_FALSE(FMenu->Acik());
        // The main-site row has no log line of its own. An empty text would match every line in
        // Say, so it must be skipped.
        if (!d.Log.isEmpty()) {
            EXPECT_EQ(Say(d.Log), 1) << d.Log.toStdString();
        }
    }
    // "Hayır", or a question left open, changes nothing.
    for (const std::optional<bool> yanit : {std::optional<bool>(false), std::optional<bool>()}) {
        // With false the callback runs and refuses; with no value it never runs. Both must stop
        // after the question, with no tab change, script or sign-out.
        FPencere.Yanit = yanit;
        FMenu->NativeMenuAc();
        FPencere.Adimlar.clear();
        Tikla(Oge(u"Hesabımı Sil"_s));
        EXPECT_EQ(FPencere.Adimlar, (QStringList{u"Taban+"_s, u"Soru"_s}));
    }
    // One line for two rounds: only the explicit no is logged, and an open question leaves no
    // trace.
    EXPECT_EQ(Say(u"[OT500-MENU] hesap-sil sorusu: Hayir -> degisiklik yok"_s), 1);
    // Without the bridge object nothing is opened outside; the sign-out needs none.
    FPencere.Kopru = false;
    // The menu is already closed here, yet each tap still records Taban+, since the handlers close
    // it without asking whether it is open. The first Taban+ is all the main-site item does
    // without the bridge; the other four steps belong to the sign-out.
    FPencere.Adimlar.clear();
    Tikla(Oge(u"Kavrel Yazılım"_s));
    Tikla(Oge(u"Oturumdan Çık"_s));
    EXPECT_EQ(FPencere.Adimlar, (QStringList{u"Taban+"_s, u"Taban+"_s, u"Cikis menu"_s, u"Sekme 0"_s,
                                             u"Betik "_s + CikisBetigi()}));
}

TEST_F(NativeMenu, TheUpdateEntryAsksTheHomePageOrStartsTheCheck) {
    // Counts the runs of the native check, to tell the two roads apart: the page's script must
    // leave it at 0.
    int kontrol = 0;
    FMenu->GuncellemeKontrolu = [&] { ++kontrol; };
    // The home page is its own: it runs the check.
    FPencere.EvGuncellemeSayfasi = true;
    Tikla(Oge(u"Nuvra Güncelle"_s));
    EXPECT_EQ(FPencere.Adimlar,
              (QStringList{u"Taban+"_s, u"Sekme 0"_s, u"Betik "_s + WebGuncellemeBetigi()}));
    EXPECT_EQ(kontrol, 0);
    EXPECT_EQ(Say(u"[OT508b-GUNCELLE] menu Nuvra Guncelle -> WEB kontrol (nuvraWebGuncellemeKontrol)"_s), 1);

    // Elsewhere the card shows the check, started through the callback; the base stays hidden.
    FPencere.EvGuncellemeSayfasi = false;
    FPencere.Adimlar.clear();
    FMenu->NativeMenuAc();
    // Drops the Taban- from the opening, so the list below holds only what the tap caused.
    FPencere.Adimlar.clear();
    Tikla(Oge(u"Nuvra Güncelle"_s));
    // No Taban+ here, unlike the other items: the menu closes, but the card takes its place over
    // the hidden pages.
    EXPECT_EQ(FPencere.Adimlar, QStringList{u"KartBasladi"_s});
    EXPECT_EQ(kontrol, 1);
    EXPECT_FALSE(FMenu->Acik());

    // Without the bridge object, or before the updater fills the callback, the card says it could not start.
    for (const bool kopru : {false, true}) {
        // The first round has the callback but no bridge, the second the bridge but no callback,
        // so each condition is tested alone. The callback may be cleared only in the second round,
        // or the first would no longer show that a missing bridge is enough.
        FPencere.Kopru = kopru;
        if (kopru)
            FMenu->GuncellemeKontrolu = nullptr;
        FPencere.Adimlar.clear();
        FMenu->mnUygulamaGuncelleClick();
        // The card is opened first and then told of the failure, so the user sees a message and
        // not a menu that closed without a word.
        EXPECT_EQ(FPencere.Adimlar,
                  (QStringList{u"KartBasladi"_s,
                               u"KartBitti 0 Güncelleme kontrolü başlatılamadı. Lütfen tekrar deneyin."_s}));
    }
    // Still 1 from the successful start: without the bridge the callback was not run although it
    // was set.
    EXPECT_EQ(kontrol, 1);
}

TEST(OneCikanlar, TheDocumentsRules) {
    const QString site = u"https://www.kavrel.example"_s;
    struct TDurum {
        const char* Ad;
        QString Json;
        // nullopt means the document as a whole was refused; an empty list means it was read and
        // holds nothing to show. The menu logs the first case, so the two must not be merged.
        std::optional<QList<TOneCikan>> Beklenen;
    } const durumlar[] = {
        {"an object, not an array", uR"({"ad":"A","link":"https://a.example"})"_s, std::nullopt},
        {"not JSON", u"<html>"_s, std::nullopt},
        {"an empty array", u"[]"_s, QList<TOneCikan>{}},
        {"defaults and trimming", uR"([{"ad":"  Pazar ","link":" https://pazar.example "}])"_s,
         QList<TOneCikan>{{u"🔗"_s, u"Pazar"_s, u"https://pazar.example"_s}}},
        {"skipped items",
         uR"([1, "x", null, {"ad":"","link":"https://a.example"}, {"ad":"B","link":"  "}, {"ad":"C"},
             {"ad":"D","link":"https://d.example","aktif":false}, {"ad":"E","link":"https://e.example","aktif":"FALSE"},
             {"ad":"F","link":"https://f.example","aktif":true, "ikon":"⭐"}])"_s,
         QList<TOneCikan>{{u"⭐"_s, u"F"_s, u"https://f.example"_s}}},
        {"the main site is not repeated, in any case",
         uR"([{"ad":"K","link":"HTTPS://WWW.KAVREL.EXAMPLE"}, {"ad":"K2","link":"https://www.kavrel.example/urun"}])"_s,
         QList<TOneCikan>{{u"🔗"_s, u"K2"_s, u"https://www.kavrel.example/urun"_s}}},
    };
    for (const TDurum& d : durumlar)
        EXPECT_EQ(OneCikanlariAyristir(d.Json, site), d.Beklenen) << d.Ad;
    EXPECT_EQ(OneCikanlarAdresi(u"kim.nuvrabiz.com"_s),
              u"https://kim.nuvrabiz.com/x/x2kimlik/web/menu/one_cikanlar.json"_s);
}

TEST_F(NativeMenu, FeaturedItemsFollowTheFixedOnesAndOpenTheirLink) {
    // A refused document leaves the built menu as it was, with its seven entries.
    FMenu->OneCikanRender(uR"({"ad":"A"})"_s);
    EXPECT_EQ(Say(u"[OT508-ONECIKAN] JSON array degil"_s), 1);
    EXPECT_EQ(Ogeler().size(), 7);

    FMenu->OneCikanRender(
        uR"([{"ad":"Pazar","ikon":"🛒","link":"https://pazar.example/"},{"ad":"Yerel","link":"file:///etc/passwd"}])"_s);
    EXPECT_EQ(Say(u"[OT508-ONECIKAN] 2 dinamik marka eklendi"_s), 1);
    // Entries 0 to 5 are the fixed ones before the main site, so mid(6) shows that new items are
    // appended after it.
    EXPECT_EQ(Ogeler().mid(6), (QStringList{u"🏢 Kavrel Yazılım"_s, u"🛒 Pazar"_s, u"🔗 Yerel"_s}));
    // Two more rows make eight items and one separator, 8 * 54 + 36 = 468. If the content's
    // minimum height did not grow with them, the last rows could not be scrolled to.
    EXPECT_GE(FMenu->FMenuIcerik->minimumHeight(), 8 * 54 + 36);

    FMenu->NativeMenuAc();
    FPencere.Adimlar.clear();
    Tikla(Oge(u"Pazar"_s));
    EXPECT_EQ(FPencere.Adimlar, (QStringList{u"Taban+"_s, u"DisLink https://pazar.example/"_s}));
    EXPECT_FALSE(FMenu->Acik());
    // Any other scheme goes to the same opener, which opens only http and https (bridge/KopruNesnesi.h).
    FPencere.Adimlar.clear();
    Tikla(Oge(u"Yerel"_s));
    EXPECT_EQ(FPencere.Adimlar, (QStringList{u"Taban+"_s, u"DisLink file:///etc/passwd"_s}));
}

TEST_F(NativeMenu, FeaturedLinksAreFetchedOnceFromALoopbackServer) {
    TTestSunucusu sunucu;
    // Atomic because the server's handlers run on its own threads while the test reads the count.
    std::atomic<int> istek{0};
    sunucu.Sunucu().Get(
        "/x/x2kimlik/web/menu/one_cikanlar.json", [&](const httplib::Request&, httplib::Response& R) {
            ++istek;
            R.set_content(R"([{"ad":"Pazar","link":"https://pazar.example"}])", "application/json");
        });
    sunucu.Sunucu().Get("/buyuk.json", [&](const httplib::Request&, httplib::Response& R) {
        // Leading spaces are valid JSON, so this would parse as an empty list; only its size of
        // over 300 KiB can be the reason for refusing it.
        R.set_content(std::string(300 * 1024, ' ') + "[]", "application/json");
    });
    sunucu.Sunucu().Get("/yok.json", [&](const httplib::Request&, httplib::Response& R) { R.status = 404; });
    sunucu.Sunucu().Get("/yavas.json", [&](const httplib::Request&, httplib::Response& R) {
        // Holds the answer far longer than the 300 ms the client is given below.
        sunucu.Bekle(std::chrono::seconds(10));
        R.set_content("[]", "application/json");
    });
    ASSERT_TRUE(sunucu.Baslat()) << sunucu.Hata().toStdString();
    TOrtamKoru koru({"NUVRA_AYAR_DOSYASI"});
    const QString ayar = FLog.Klasor().Yol("nuvra_ayar.ini");
    {
        QFile f(ayar);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Names the test server's CA file, which the HTTPS client needs in order to accept its
        // certificate.
        f.write("[sunucu]\nca_dosyasi=" + sunucu.CaDosyasi().toUtf8() + "\n");
    }
    qputenv("NUVRA_AYAR_DOSYASI", ayar.toUtf8());
    // Must come after the file is written and the variable is set, since the settings are read
    // here and the fetches below depend on them.
    YerlesikAyarlariYukle(FLog.Klasor().Yol("prog"));

    TNativeMenu menu(FPencere, FForm.get(), kAnaSite,
                     sunucu.Url(u"/x/x2kimlik/web/menu/one_cikanlar.json"_s));
    // Building the menu is enough to start the fetch; nothing else has asked for it when the wait
    // below begins.
    menu.NativeMenuKur();
    ASSERT_TRUE(
        FSaat->BekleVeCalistir([&] { return Say(u"[OT508-ONECIKAN] 1 dinamik marka eklendi"_s) == 1; }));
    menu.OneCikanlariYukle();
    menu.NativeMenuAc();
    // Lets work queued by the two calls above run before the requests are counted.
    FSaat->KuyruguCalistir();
    EXPECT_EQ(istek.load(), 1) << "once per run";

    // A document too large, a failed status, and a server that does not answer in time: one line each.
    std::atomic<int> cagri{0};
    // The callback is handed over for a document that arrived whole; cagri shows whether it ran.
    // The lambda captures locals by reference, so all three fetches must have ended before the
    // test returns.
    auto getir = [&](const QString& AYol, int AYanitMs = 8000) {
        TOneCikanGetirme g;
        g.Adres = sunucu.Url(AYol);
        g.YanitZamanAsimiMs = AYanitMs;
        OneCikanlariGetir(g, [&](const QString&) { ++cagri; });
    };
    getir(u"/buyuk.json"_s);
    getir(u"/yok.json"_s);
    getir(u"/yavas.json"_s, 300);
    // The three fetches may end in any order, so the test waits for the total and only then looks
    // at single lines. The line not checked by its text is the timeout.
    ASSERT_TRUE(FSaat->BekleVeCalistir([&] { return Say(u"[OT508-ONECIKAN] fetch hata: "_s) == 3; }));
    sunucu.Birak();
    EXPECT_EQ(Say(u"[OT508-ONECIKAN] fetch hata: belge cok buyuk"_s), 1);
    EXPECT_EQ(Say(u"[OT508-ONECIKAN] fetch hata: HTTP 404"_s), 1);
    // A failed fetch is only logged: the callback must not be run with an empty or partial
    // document.
    EXPECT_EQ(cagri.load(), 0);
}

} // namespace
} // namespace nuvra::test
