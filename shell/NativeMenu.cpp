/*
 * Builds a menu overlay on the form the first time it is opened and turns taps on its rows into
 * calls on the window or scripts run in the home page. NativeMenuAc builds if needed, fits the
 * account rows to the sign-in state, hides the base view and shows the overlay; NativeMenuKapat
 * reverses that. Rows are stacked by FMenuItemY, a running offset that lets featured links
 * arriving later go below the fixed ones. Row handlers close the menu before they act, and log
 * exceptions instead of letting them escape into Qt's signal delivery.
 */
#include "shell/NativeMenu.h"

#include "app/uMatrixLogger.h"
#include "base/HataKorumasi.h"
#include "session/OturumKapatma.h"
#include "shell/FmxHizalama.h"
#include "shell/FmxKontroller.h"
#include "shell/MenuBetikleri.h"
#include "shell/OneCikanlar.h"

#include <QKeyEvent>
#include <QScrollArea>

#include <exception>
#include <utility>

namespace nuvra {

namespace {

// Colours are 0xAARRGGBB, the layout QColor::fromRgba takes; the leading FF makes them opaque.
constexpr quint32 kKirmizi = 0xFFC8102E;
constexpr quint32 kBarSiyah = 0xFF141414;
constexpr quint32 kCizgiGri = 0xFF2A2A2A;
constexpr quint32 kAcikYazi = 0xFFEDEDED;
constexpr quint32 kTehlikeKirmizi = 0xFFE53935;
constexpr quint32 kAltlikGri = 0xFF888888;
constexpr quint32 kBaslikGri = 0xFF9AA0A6;
constexpr const char* kEtiketOzelligi = "nuvraTagString"; // the item's tag text: a featured link's address

// Labels start out not clickable, so that the row or button around them is what answers a tap. The
// header's "✕" has no such parent and switches clicking back on.
TFmxEtiket* Etiket(const char* AAd, QWidget* AUst, const QString& AMetin, double ABoyut, quint32 ARenk,
                   bool AKalin = false) {
    auto* e = new TFmxEtiket(QString::fromLatin1(AAd), AUst);
    e->SetMetin(AMetin);
    e->SetYaziBoyutu(ABoyut);
    e->SetYaziRengi(ARenk);
    e->SetKalin(AKalin);
    e->SetTiklanabilir(false);
    return e;
}

TFmxDikdortgen* Cizgi(const char* AAd, QWidget* AUst, int AYukseklik, quint32 ARenk, TFmxAlign AAlign,
                      const QMargins& AMargins = {}) {
    auto* c = new TFmxDikdortgen(QString::fromLatin1(AAd), AUst);
    c->SetDolguRengi(ARenk);
    c->SetCizgiYok();
    c->SetTiklanabilir(false);
    // Only the height is set here; the width is left to the top or bottom alignment.
    c->resize(c->width(), AYukseklik);
    FmxHizalamaAyarla(c, AAlign, AMargins);
    return c;
}

// Escape pressed while the overlay (which takes the focus when it opens) has it.
class TEscapeKapatir final : public QObject {
public:
    TEscapeKapatir(QObject* AUst, std::function<void()> AKapat) : QObject(AUst), FKapat(std::move(AKapat)) {}
    bool eventFilter(QObject* ANesne, QEvent* AOlay) override {
        // Returning true ends the key event here, so Escape closes the menu and does nothing else.
        // All other events go on to the default handling.
        if (AOlay->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(AOlay)->key() == Qt::Key_Escape) {
            FKapat();
            return true;
        }
        return QObject::eventFilter(ANesne, AOlay);
    }

private:
    std::function<void()> FKapat;
};

} // namespace

TNativeMenu::TNativeMenu(INativeMenuPenceresi& APencere, QWidget* AForm, QString AAnaSite,
                         QString AOneCikanAdresi)
    : FPencere(APencere), FForm(AForm), FAnaSite(std::move(AAnaSite)),
      FOneCikanAdresi(std::move(AOneCikanAdresi)) {}

// The featured-links callback holds its own copy of FCanli, so an answer that arrives after this
// object is gone sees false and leaves the members alone.
TNativeMenu::~TNativeMenu() {
    *FCanli = false;
}

bool TNativeMenu::Acik() const {
    // isHidden looks at the overlay's own state, so the menu still counts as open while the whole
    // window is hidden. Before the first build the pointer is null and the answer is false.
    return FMenuKaranti && !FMenuKaranti->isHidden();
}

// Adds one row 54 high at the current offset and returns it, so the caller can keep it for hiding
// later or attach data to it. An empty AHandler leaves the tap unconnected, for callers whose
// handler needs the row itself.
TFmxKatman* TNativeMenu::NativeMenuItemEkle(QWidget* AParent, const QString& AIkon, const QString& AMetin,
                                            std::function<void()> AHandler, bool ATehlike) {
    auto* oge = new TFmxKatman(QStringLiteral("menuOge"), AParent);
    oge->setGeometry(0, static_cast<int>(FMenuItemY), AParent->width(), 54);
    oge->SetTiklanabilir(true);
    FmxAlignAyarla(oge, TFmxAlign::Top);
    // The row is also the connection's context object, so the handler is dropped together with the
    // row.
    if (AHandler)
        QObject::connect(oge, &TFmxKatman::Tiklandi, oge, std::move(AHandler));
    TFmxEtiket* ikon = Etiket("menuOgeIkon", oge, AIkon, 20, kAcikYazi);
    ikon->resize(48, 54);
    FmxAlignAyarla(ikon, TFmxAlign::Left);
    TFmxEtiket* metin = Etiket("menuOgeMetin", oge, AMetin, 16, ATehlike ? kTehlikeKirmizi : kAcikYazi);
    metin->SetYatayHizalama(Qt::AlignLeft);
    FmxAlignAyarla(metin, TFmxAlign::Client);
    Cizgi("menuOgeAyrac", oge, 1, kCizgiGri, TFmxAlign::Bottom);
    FMenuItemY += 54;
    // Runs after each added row, because rows also arrive once the menu has been built.
    IcerikYuksekliginiTazele();
    return oge;
}

// A separator with a title is 36 high, one without 14. After the five fixed rows it starts at 5 x
// 54 = 270, which puts the next row at 306.
void TNativeMenu::NativeMenuAyracEkle(QWidget* AParent, const QString& ABaslik) {
    const int h = ABaslik.isEmpty() ? 14 : 36;
    auto* ayrac = new TFmxKatman(QStringLiteral("menuAyrac"), AParent);
    ayrac->setGeometry(0, static_cast<int>(FMenuItemY), AParent->width(), h);
    FmxAlignAyarla(ayrac, TFmxAlign::Top);
    Cizgi("menuAyracCizgi", ayrac, 2, kKirmizi, TFmxAlign::Top, QMargins(14, 0, 14, 0));
    if (!ABaslik.isEmpty()) {
        TFmxEtiket* baslik = Etiket("menuAyracBaslik", ayrac, ABaslik, 11, kBaslikGri);
        baslik->SetYatayHizalama(Qt::AlignLeft);
        FmxHizalamaAyarla(baslik, TFmxAlign::Client, QMargins(16, 0, 0, 0));
    }
    FMenuItemY += h;
    IcerikYuksekliginiTazele();
}

// The scroll area resizes its content to the viewport but not below the minimum height, so this
// minimum is what makes a long list scroll. Heights are summed afresh because FMenuItemY does not
// go down when rows are hidden: six rows and the titled separator need 360, and 252 with the two
// account rows hidden.
void TNativeMenu::IcerikYuksekliginiTazele() {
    if (!FMenuIcerik)
        return;
    int h = 0;
    for (QObject* c : FMenuIcerik->children())
        if (auto* w = qobject_cast<QWidget*>(c); w && !w->isHidden())
            h += w->height();
    FMenuIcerik->setMinimumHeight(h);
}

void TNativeMenu::NativeMenuKur() {
    // Later opens reuse the same widgets; only the account rows and the layout change.
    if (FMenuKuruldu)
        return;
    try {
        // Without a bridge the version stays empty, and both the header and the footer leave out
        // their "v" part.
        const QString surum = FPencere.MenuKopruVar() ? FPencere.MenuKopruSurumu() : QString();

        FMenuKaranti = new TFmxDikdortgen(QStringLiteral("menuRect"), FForm);
        FMenuKaranti->SetCizgiYok();
        FMenuKaranti->SetDolguRengi(kBarSiyah);
        FMenuKaranti->SetTiklanabilir(true);
        // The overlay must be able to hold the keyboard focus, as the Escape filter sees only
        // events sent to the overlay itself.
        FMenuKaranti->setFocusPolicy(Qt::StrongFocus);
        FMenuKaranti->setVisible(false);
        FmxAlignAyarla(FMenuKaranti, TFmxAlign::Client);
        // The filter is a child of the overlay and is deleted with it.
        FMenuKaranti->installEventFilter(new TEscapeKapatir(FMenuKaranti, [this] { mnKapatClick(); }));

        auto* baslik = new TFmxKatman(QStringLiteral("menuBaslik"), FMenuKaranti);
        baslik->resize(baslik->width(), 56);
        FmxHizalamaAyarla(baslik, TFmxAlign::Top, QMargins(0, 32, 0, 0));
        QString baslikMetni = QStringLiteral("  Nuvra Menu");
        if (!surum.isEmpty())
            baslikMetni += QStringLiteral("   v") + surum;
        Cizgi("menuBaslikCizgi", baslik, 2, kKirmizi, TFmxAlign::Bottom);
        auto* kapat = Etiket("menuKapatX", baslik, QStringLiteral("✕"), 28, 0xFFFFFFFF, true);
        kapat->resize(56, 54);
        kapat->SetTiklanabilir(true);
        FmxAlignAyarla(kapat, TFmxAlign::Right);
        QObject::connect(kapat, &TFmxEtiket::Tiklandi, kapat, [this] { mnKapatClick(); });
        FMenuBaslikLbl = Etiket("menuBaslikLbl", baslik, baslikMetni, 18, kKirmizi, true);
        FMenuBaslikLbl->SetYatayHizalama(Qt::AlignLeft);
        FmxAlignAyarla(FMenuBaslikLbl, TFmxAlign::Client);

        auto* altlik = new TFmxKatman(QStringLiteral("menuAltlik"), FMenuKaranti);
        altlik->resize(altlik->width(), 34);
        FmxAlignAyarla(altlik, TFmxAlign::Bottom);
        Cizgi("menuAltlikCizgi", altlik, 1, kCizgiGri, TFmxAlign::Top);
        QString altlikMetni = QStringLiteral("Nuvra");
        if (!surum.isEmpty())
            altlikMetni += QStringLiteral(" v") + surum;
        FMenuVersiyonLbl =
            Etiket("menuVersiyonLbl", altlik, altlikMetni + QStringLiteral("  ·  Windows"), 12, kAltlikGri);
        FmxAlignAyarla(FMenuVersiyonLbl, TFmxAlign::Client);

        auto* buton = new TFmxDikdortgen(QStringLiteral("menuKapatButon"), FMenuKaranti);
        buton->resize(buton->width(), 52);
        buton->SetKoseYaricapi(10);
        buton->SetDolguRengi(kKirmizi);
        buton->SetCizgiYok();
        buton->SetTiklanabilir(true);
        FmxHizalamaAyarla(buton, TFmxAlign::Bottom, QMargins(12, 6, 12, 8));
        QObject::connect(buton, &TFmxDikdortgen::Tiklandi, buton, [this] { mnKapatClick(); });
        FmxAlignAyarla(
            Etiket("menuKapatYazi", buton, QStringLiteral("✕  Menüyü Kapat"), 16, 0xFFFFFFFF, true),
            TFmxAlign::Client);

        FMenuScroll = new QScrollArea(FMenuKaranti);
        FMenuScroll->setObjectName(QStringLiteral("menuScroll"));
        FMenuScroll->setFrameShape(QFrame::NoFrame);
        FMenuScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        FMenuScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // Gives the content the viewport's width; its height comes from the minimum set in
        // IcerikYuksekliginiTazele.
        FMenuScroll->setWidgetResizable(true);
        // The scroll box paints the overlay's black under the items (Qt's own would be the style's grey).
        QPalette siyah = FMenuScroll->palette();
        siyah.setColor(QPalette::Window, QColor::fromRgba(kBarSiyah));
        siyah.setColor(QPalette::Base, QColor::fromRgba(kBarSiyah));
        FMenuScroll->setPalette(siyah);
        // The viewport is a widget of its own and paints the area behind the content, so it gets
        // the palette as well.
        FMenuScroll->viewport()->setPalette(siyah);
        FMenuScroll->viewport()->setAutoFillBackground(true);
        // Created without a parent because setWidget below takes ownership of it.
        FMenuIcerik = new TFmxKatman(QStringLiteral("menuIcerik"), nullptr);
        FMenuIcerik->setPalette(siyah);
        FMenuIcerik->setAutoFillBackground(true);
        FMenuScroll->setWidget(FMenuIcerik);
        FmxAlignAyarla(FMenuScroll, TFmxAlign::Client);
        // Offsets are counted from the top of FMenuIcerik, so the count must be at zero before the
        // first row is added.
        FMenuItemY = 0;

        NativeMenuItemEkle(
            FMenuIcerik, QStringLiteral("🔐"), QStringLiteral("İzinler"), [this] { mnIzinlerClick(); }, false);
        NativeMenuItemEkle(
            FMenuIcerik, QStringLiteral("🔄"), QStringLiteral("Sayfamı Güncelle"),
            [this] { mnSayfayiYenileClick(); }, false);
        NativeMenuItemEkle(
            FMenuIcerik, QStringLiteral("📦"), QStringLiteral("Nuvra Güncelle"),
            [this] { mnUygulamaGuncelleClick(); }, false);
        // This row and the next are kept in members because NativeMenuAc shows them only to a
        // signed-in user.
        FMenuItemCikis = NativeMenuItemEkle(
            FMenuIcerik, QStringLiteral("🚪"), QStringLiteral("Oturumdan Çık"), [this] { mnCikisClick(); },
            false);
        FMenuItemHesapSil = NativeMenuItemEkle(
            FMenuIcerik, QStringLiteral("🗑️"), QStringLiteral("Hesabımı Sil"),
            [this] { mnHesapSilClick(); }, true);
        NativeMenuAyracEkle(FMenuIcerik, QStringLiteral("ÖNE ÇIKANLAR"));
        NativeMenuItemEkle(
            FMenuIcerik, QStringLiteral("🏢"), QStringLiteral("Kavrel Yazılım"), [this] { mnKavrelClick(); },
            false);
        // One layout pass over the finished overlay, once all its fixed parts exist.
        FmxHizala(FMenuKaranti);

        // Set only after the fixed part is complete, and before the featured links are requested,
        // so the menu counts as built whether or not those arrive.
        FMenuKuruldu = true;
        TMatrixLogger::Info(QStringLiteral(
            "[OT508-MENU] native menu kuruldu (cekirdek + AYRAC + Kavrel; one-cikanlar JSON ile dinamik)"));
        OneCikanlariYukle();
    } catch (const std::exception& e) {
        TMatrixLogger::Error(QStringLiteral("[OT500-MENU] NativeMenuKur hata: ") + HataMetni(e));
    }
}

void TNativeMenu::NativeMenuAc() {
    try {
        if (!FMenuKuruldu)
            NativeMenuKur();
        // Still null when building failed before the overlay was created; NativeMenuKur has logged
        // the reason and the base view stays as it is.
        if (!FMenuKaranti)
            return;
        // Asked at each open, since the user may have signed in or out since the last one.
        const bool giris = FPencere.MenuGirisVar();
        for (TFmxKatman* oge : {FMenuItemCikis, FMenuItemHesapSil}) {
            if (!oge)
                continue;
            oge->setVisible(giris);
            // The height goes to 0 along with hiding, and back to 54 on sign-in, so a hidden row
            // leaves no gap between its neighbours.
            oge->resize(oge->width(), giris ? 54 : 0);
        }
        IcerikYuksekliginiTazele();
        TMatrixLogger::Info(QStringLiteral("[OT500g-MENU] login-aware: login=") +
                            (giris ? QStringLiteral("True") : QStringLiteral("False")) +
                            QStringLiteral(" -> hesap-yedek/yedek-yukle/hesap-sil ") +
                            (giris ? QStringLiteral("GORUNUR") : QStringLiteral("GIZLI")));
        // Hidden in a guard of its own, so that trouble with the base view does not keep the menu
        // from opening.
        Sessiz([this] { FPencere.MenuTabanGoster(false); });
        FMenuKaranti->raise();
        FMenuKaranti->setVisible(true);
        // Laid out again at each open because the account rows may just have changed height.
        FmxHizala(FMenuKaranti);
        // Without the focus Escape would not reach the overlay's event filter.
        FMenuKaranti->setFocus(Qt::OtherFocusReason);
        // Tells the window that an overlay now covers it; NativeMenuKapat sends the matching
        // false.
        FPencere.MenuKaplamaDegisti(true);
        TMatrixLogger::Info(
            QStringLiteral("[OT500-MENU] menu acildi (TabanRect gizlendi -> menuRect goruldu)"));
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT500-MENU] NativeMenuAc hata: ") + HataMetni(e));
    }
}

// With ATabanGoster false the base view stays hidden, for a caller that puts something else in the
// menu's place. Works before the menu was ever built, too: the window is then only told that
// nothing covers it.
void TNativeMenu::NativeMenuKapat(bool ATabanGoster) {
    Sessiz([this] {
        if (FMenuKaranti)
            FMenuKaranti->setVisible(false);
        FPencere.MenuKaplamaDegisti(false);
    });
    // Kept apart from the guard above, so the base view comes back even when hiding the overlay
    // failed.
    if (ATabanGoster)
        Sessiz([this] { FPencere.MenuTabanGoster(true); });
}

// ---- featured links ----

void TNativeMenu::OneCikanlariYukle() {
    if (FOneCikanYuklendi || FOneCikanAdresi.isEmpty())
        return;
    // Set before the request goes out, so the list is asked for once in this object's life, even
    // if the answer is unusable.
    FOneCikanYuklendi = true;
    TOneCikanGetirme g;
    g.Adres = FOneCikanAdresi;
    // The callback may run after the menu is destroyed, so it carries its own copy of the flag and
    // reads it before touching this object.
    OneCikanlariGetir(g, [this, canli = FCanli](const QString& AJson) {
        if (*canli)
            OneCikanRender(AJson);
    });
}

// Appends one row for each featured link below the fixed rows. With the six fixed rows and the
// separator in place, the first one lands at offset 360.
void TNativeMenu::OneCikanRender(const QString& AJson) {
    try {
        if (!FMenuScroll || !FMenuIcerik)
            return;
        const std::optional<QList<TOneCikan>> ogeler = OneCikanlariAyristir(AJson, FAnaSite);
        // No value means the text could not be read as a list; an empty list is valid and simply
        // adds no rows.
        if (!ogeler) {
            TMatrixLogger::Warning(QStringLiteral("[OT508-ONECIKAN] JSON array degil"));
            return;
        }
        for (const TOneCikan& o : *ogeler) {
            // Added without a handler because the handler needs the row, which exists only after
            // this call. The link travels on the row as a property, and mnOneCikanClick reads it
            // back from there.
            TFmxKatman* oge = NativeMenuItemEkle(FMenuIcerik, o.Ikon, o.Ad, {}, false);
            oge->setProperty(kEtiketOzelligi, o.Link);
            QObject::connect(oge, &TFmxKatman::Tiklandi, oge, [this, oge] { mnOneCikanClick(oge); });
        }
        FmxHizala(FMenuIcerik);
        TMatrixLogger::Info(QStringLiteral("[OT508-ONECIKAN] ") + QString::number(ogeler->size()) +
                            QStringLiteral(" dinamik marka eklendi"));
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT508-ONECIKAN] render hata: ") + HataMetni(e));
    }
}

void TNativeMenu::mnOneCikanClick(TFmxKatman* AOge) {
    try {
        NativeMenuKapat(true);
        const QString link = AOge ? AOge->property(kEtiketOzelligi).toString().trimmed() : QString();
        // A row with a blank link, or a tap while there is no bridge, only closes the menu.
        if (!link.isEmpty() && FPencere.MenuKopruVar())
            FPencere.MenuDisLinkAc(link);
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT508-ONECIKAN] link ac hata: ") + HataMetni(e));
    }
}

// ---- handlers ----

void TNativeMenu::WebAksiyonCalistir(const QString& AAksiyon, const QString& ALoginUyari) {
    try {
        // The script runs in the home page, so the home tab is brought to the front first and the
        // user sees what the action opens there.
        FPencere.MenuSekmeGec(0);
        // Without a home view the script is skipped, yet the line below is logged all the same.
        if (FPencere.MenuEvGorunumuVar())
            FPencere.MenuEvBetikCalistir(WebAksiyonBetigi(AAksiyon, ALoginUyari));
        TMatrixLogger::Info(QStringLiteral("[OT500e-MENU] WebAksiyon -> ") + AAksiyon +
                            QStringLiteral(" (guard-js, login uyari fallback)"));
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT500e-MENU] WebAksiyonCalistir(") + AAksiyon +
                               QStringLiteral(") hata: ") + HataMetni(e));
    }
}

void TNativeMenu::mnKapatClick() {
    NativeMenuKapat(true);
}

void TNativeMenu::mnSayfayiYenileClick() {
    try {
        NativeMenuKapat(true);
        // Reloads the view of whichever tab is active, not always the home page.
        FPencere.MenuAktifGorunumuYenile();
        TMatrixLogger::Info(QStringLiteral("[OT500-MENU] Sayfayi Yenile -> reload (FAktifTab=") +
                            QString::number(FPencere.MenuAktifTab()) + QStringLiteral(")"));
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT500-MENU] yenile hata: ") + HataMetni(e));
    }
}

void TNativeMenu::mnIzinlerClick() {
    try {
        NativeMenuKapat(true);
        WebAksiyonCalistir(QStringLiteral("izinler"),
                           QStringLiteral("İzinler ana sayfada açılır. Lütfen giriş yapın."));
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT507c-MENU] izinler hata: ") + HataMetni(e));
    }
}

void TNativeMenu::mnHesapSilClick() {
    try {
        NativeMenuKapat(true);
        // The question is asynchronous: this call returns at once, and the answer comes after the
        // outer try block has been left. That is why the callback has a try block of its own.
        FPencere.MenuHesapSilSor([this](bool AEvet) {
            try {
                TMatrixLogger::Info(QStringLiteral("[OT500-MENU] hesap-sil sorusu: ") +
                                    (AEvet ? QStringLiteral("Evet -> hesap silinir, oturum kapanir")
                                           : QStringLiteral("Hayir -> degisiklik yok")));
                if (!AEvet)
                    return;
                // The page's delete action is started before the session is closed, as its
                // fallback text says that deleting needs a signed-in user. Its outcome is not
                // waited for.
                WebAksiyonCalistir(QStringLiteral("hesap-sil"),
                                   QStringLiteral("Hesap silmek için önce giriş yapmalısınız."));
                FPencere.MenuOturumuKapat(QString::fromLatin1(kCikisYoluHesapSil));
            } catch (const std::exception& e) {
                TMatrixLogger::Warning(QStringLiteral("[OT500-MENU] hesap-sil hata: ") + HataMetni(e));
            }
        });
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT500-MENU] hesap-sil hata: ") + HataMetni(e));
    }
}

void TNativeMenu::mnKavrelClick() {
    try {
        NativeMenuKapat(true);
        if (FPencere.MenuKopruVar())
            FPencere.MenuDisLinkAc(FAnaSite);
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT500-MENU] kavrel hata: ") + HataMetni(e));
    }
}

void TNativeMenu::mnCikisClick() {
    try {
        NativeMenuKapat(true);
        // The program's own session is closed first, so the user is signed out here even when
        // there is no home view to run the page's sign-out script.
        FPencere.MenuOturumuKapat(QString::fromLatin1(kCikisYoluMenu));
        FPencere.MenuSekmeGec(0);
        if (FPencere.MenuEvGorunumuVar())
            FPencere.MenuEvBetikCalistir(CikisBetigi());
        TMatrixLogger::Info(QStringLiteral(
            "[OT500e-MENU] Cikis -> native bridge.cikis + web cikis()/sso-logout (her sartta)"));
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT500-MENU] cikis hata: ") + HataMetni(e));
    }
}

void TNativeMenu::mnUygulamaGuncelleClick() {
    try {
        // When the home page can check for updates itself, the check is left to its script;
        // otherwise the program's own check runs below.
        if (FPencere.MenuEvGuncellemeSayfasi()) {
            NativeMenuKapat(true);
            FPencere.MenuSekmeGec(0);
            Sessiz([this] { FPencere.MenuEvBetikCalistir(WebGuncellemeBetigi()); });
            TMatrixLogger::Info(QStringLiteral(
                "[OT508b-GUNCELLE] menu Nuvra Guncelle -> WEB kontrol (nuvraWebGuncellemeKontrol)"));
            return;
        }
        // The base view stays hidden here, unlike in the other handlers, because the update check
        // is announced to the window right after.
        NativeMenuKapat(false);
        FPencere.MenuGuncellemeKontrolBasladi();
        // With no bridge or no check function set, the end is reported at once, so that the start
        // announced above does not stay open.
        if (FPencere.MenuKopruVar() && GuncellemeKontrolu)
            GuncellemeKontrolu();
        else
            FPencere.MenuGuncellemeKontrolBitti(
                false, QStringLiteral("Güncelleme kontrolü başlatılamadı. Lütfen tekrar deneyin."));
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT508b-MENU] guncelle hata: ") + HataMetni(e));
        // The failure may have come after the start was announced, so the window is told of the
        // end here too, in a guard because this call could throw again.
        Sessiz([&] {
            FPencere.MenuGuncellemeKontrolBitti(false, QStringLiteral("Güncelleme kontrol edilemedi: ") +
                                                           HataMetni(e));
        });
    }
}

} // namespace nuvra
