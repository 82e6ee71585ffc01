/*
 * Shows one unread total in the window title, the tray picture and its tooltip, and offers a tray
 * menu. Guncelle is the single path that refreshes all three, and it remembers the total in
 * FToplam. A timer calls HostYokla, which compares the presence of a tray host with FHostVar and,
 * when a host arrives, draws the remembered total again. Menu actions and tray clicks run the
 * caller's callbacks through Korumali.
 */
#include "shell/OkunmamisSimgesi.h"

#include "app/uMatrixLogger.h"
#include "base/HataKorumasi.h"
#include "shell/ProgramSimgesi.h"
#include "shell/Rozetler.h"

#include <QAction>
#include <QFont>
#include <QMenu>
#include <QPainter>
#include <QPen>
#include <QSystemTrayIcon>
#include <QWidget>

namespace nuvra {

// An empty RozetMetni means there is nothing to count, and the base title stays without brackets.
QString OkunmamisBasligi(const QString& ATaban, int AToplam) {
    const QString metin = RozetMetni(AToplam);
    return metin.isEmpty() ? ATaban : ATaban + QStringLiteral(" (") + metin + QStringLiteral(")");
}

QImage OkunmamisSimgeResmi(int AToplam, int ABoyut) {
    QImage resim = ProgramSimgesiResmi(ABoyut);
    QPainter p(&resim);
    p.setRenderHint(QPainter::Antialiasing);
    const QString metin = RozetMetni(AToplam);
    if (!metin.isEmpty()) {
        // Large enough to read at a 16-22 px tray size, in colours the icon itself does not use.
        QFont yazi;
        yazi.setBold(true);
        // The disc spans 70% of the picture and touches its top right corner: at size 64 it is
        // 44.8 wide and starts at x = 19.2.
        const double d = ABoyut * 0.7;
        const QRectF daire(ABoyut - d, 0, d, d);
        p.setPen(QPen(QColor(0xFF141414), std::max(1.0, ABoyut / 32.0)));
        p.setBrush(QColor(0xFFFFD600));
        p.drawEllipse(daire);
        // Longer texts get a smaller share of the disc so that they stay inside it. At size 64 one
        // character is 34 px high, two are 25 and three, as in "99+", are 18; very small pictures
        // stop at 6.
        yazi.setPixelSize(std::max(6, static_cast<int>(d * (metin.size() > 2   ? 0.42
                                                            : metin.size() > 1 ? 0.58
                                                                               : 0.78))));
        yazi.setWeight(QFont::Black);
        p.setFont(yazi);
        p.setPen(QColor(0xFF141414));
        p.drawText(daire, Qt::AlignCenter, metin);
    }
    return resim;
}

TOkunmamisSimgesi::TOkunmamisSimgesi(QWidget& APencere, std::function<void()> AGoster,
                                     std::function<void()> ACik)
    : FPencere(APencere) {
    FMenu = std::make_unique<QMenu>();
    // The menu is the context object of this connection, so the connection ends with the menu.
    QObject::connect(FMenu->addAction(QStringLiteral("Göster")), &QAction::triggered, FMenu.get(),
                     [AGoster] { Korumali(QStringLiteral("[OT658-TEPSI] goster hata: "), AGoster); });
    FMenu->addSeparator();
    FCikEylemi = FMenu->addAction(QStringLiteral("Çık"));
    QObject::connect(FCikEylemi, &QAction::triggered, FMenu.get(),
                     [ACik] { Korumali(QStringLiteral("[OT658-TEPSI] cik hata: "), ACik); });
    FTepsi = std::make_unique<QSystemTrayIcon>();
    // The tray icon does not own the menu. FTepsi is declared after FMenu and is therefore
    // destroyed first, so the menu outlives the icon that points to it; keep that member order.
    FTepsi->setContextMenu(FMenu.get());
    QObject::connect(FTepsi.get(), &QSystemTrayIcon::activated, FTepsi.get(),
                     [AGoster](QSystemTrayIcon::ActivationReason ANeden) {
                         // Only a plain click shows the window; the context menu request is served
                         // by the menu set above.
                         if (ANeden == QSystemTrayIcon::Trigger)
                             Korumali(QStringLiteral("[OT658-TEPSI] goster hata: "), AGoster);
                     });
    // Gives the icon its picture before show(), since a tray icon without one has nothing to
    // display.
    Guncelle(0);
    // Shown also without a host: the toolkit puts it in place when one appears.
    FTepsi->show();
    // The starting value HostYokla compares with; only later changes are logged there.
    FHostVar = QSystemTrayIcon::isSystemTrayAvailable();
    TMatrixLogger::Info(FHostVar ? QStringLiteral("[OT658-TEPSI] sistem tepsisi var, simge gosterildi")
                                 : QStringLiteral("[OT658-TEPSI] sistem tepsisi yok, sayi yalniz baslikta; "
                                                  "tepsi gelince simge gosterilir"));
    FHostYoklama_t.SetInterval(kHostYoklamaMs);
    FHostYoklama_t.SetOnTimer(
        [this] { Korumali(QStringLiteral("[OT658-TEPSI] yoklama hata: "), [this] { HostYokla(); }); });
    FHostYoklama_t.SetEnabled(true);
}

// Defined here because the header only forward-declares QMenu and QSystemTrayIcon, and unique_ptr
// needs the complete types to delete them.
TOkunmamisSimgesi::~TOkunmamisSimgesi() = default;

void TOkunmamisSimgesi::HostYokla() {
    const bool var = QSystemTrayIcon::isSystemTrayAvailable();
    if (var == FHostVar)
        return;
    FHostVar = var;
    if (var) {
        // A host that came later: the icon is given again, with the count as it is now.
        FTepsi->hide();
        Guncelle(FToplam);
        FTepsi->show();
        TMatrixLogger::Info(QStringLiteral("[OT658-TEPSI] sistem tepsisi geldi, simge gosterildi"));
    } else {
        TMatrixLogger::Info(QStringLiteral("[OT658-TEPSI] sistem tepsisi gitti, sayi yalniz baslikta"));
    }
}

QAction* TOkunmamisSimgesi::EylemEkle(const QString& AMetin, std::function<void()> AIs) {
    // The menu is the parent and deletes the action, so callers must not delete the returned
    // pointer or use it after the menu is gone. Inserting before FCikEylemi keeps the quit item
    // last and the added items in call order.
    auto* eylem = new QAction(AMetin, FMenu.get());
    FMenu->insertAction(FCikEylemi, eylem);
    QObject::connect(eylem, &QAction::triggered, eylem,
                     [AIs = std::move(AIs)] { Korumali(QStringLiteral("[OT658-TEPSI] menu hata: "), AIs); });
    return eylem;
}

QAction* TOkunmamisSimgesi::SecimEkle(const QString& AMetin, bool ASecili, std::function<void(bool)> AIs) {
    auto* eylem = new QAction(AMetin, FMenu.get());
    eylem->setCheckable(true);
    // The state is set before the connection is made, so the initial value does not call AIs. Any
    // later change does, also one made by code through setChecked.
    eylem->setChecked(ASecili);
    FMenu->insertAction(FCikEylemi, eylem);
    QObject::connect(eylem, &QAction::toggled, eylem, [AIs = std::move(AIs)](bool ASecili) {
        Korumali(QStringLiteral("[OT658-TEPSI] menu hata: "), [&] { AIs(ASecili); });
    });
    return eylem;
}

void TOkunmamisSimgesi::Guncelle(int AToplam) {
    // Stored ahead of the drawing, so a failure below still leaves the right total for HostYokla.
    FToplam = AToplam;
    try {
        FPencere.setWindowTitle(OkunmamisBasligi(QStringLiteral("Nuvra"), AToplam));
        if (FTepsi) {
            FTepsi->setIcon(QIcon(QPixmap::fromImage(OkunmamisSimgeResmi(AToplam))));
            // Copies the title set a few lines above, so the title must be set first.
            FTepsi->setToolTip(FPencere.windowTitle());
        }
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT658-TEPSI] guncelle hata: ") + HataMetni(e));
    }
}

} // namespace nuvra
