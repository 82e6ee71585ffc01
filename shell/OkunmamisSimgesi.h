#pragma once
// The program's unread count where the desktop shows one: the window title ("Nuvra (3)") and the tray icon
// with the count drawn into it and a menu (show the window, the desktop choices, quit). The badges
// (shell/Rozetler.h) hand it their sum. The tray icon is made at once, also on a desktop without a tray
// host: it appears as soon as a host appears (a panel started later) and goes away when the host leaves;
// each change is logged.
//
// Thread rules: main thread only.

#include "platform/Zaman.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QSystemTrayIcon;
class QWidget;

namespace nuvra {

// "Nuvra" for 0, "Nuvra (N)" otherwise (the badge's "99+" from 100 on).
QString OkunmamisBasligi(const QString& ATaban, int AToplam);
// The tray picture: the program icon (shell/ProgramSimgesi.h), and with a count a large disc at the top
// right holding the count in dark digits on yellow, apart from the icon's own colours at any tray size.
QImage OkunmamisSimgeResmi(int AToplam, int ABoyut = 64);

class TOkunmamisSimgesi {
public:
    // AGoster brings the window forward; ACik ends the program.
    TOkunmamisSimgesi(QWidget& APencere, std::function<void()> AGoster, std::function<void()> ACik);
    ~TOkunmamisSimgesi();
    TOkunmamisSimgesi(const TOkunmamisSimgesi&) = delete;
    TOkunmamisSimgesi& operator=(const TOkunmamisSimgesi&) = delete;

    void Guncelle(int AToplam);
    // A menu item before "Çık"; a checkable one reports its new state.
    QAction* EylemEkle(const QString& AMetin, std::function<void()> AIs);
    QAction* SecimEkle(const QString& AMetin, bool ASecili, std::function<void(bool ASecili)> AIs);
    // The icon is on the desktop now: a tray host is there to show it.
    bool TepsiGorunur() const { return FHostVar; }
    QSystemTrayIcon* Tepsi() const { return FTepsi.get(); }
    QMenu* Menu() const { return FMenu.get(); }

    static constexpr std::uint32_t kHostYoklamaMs = 2000;

private:
    void HostYokla();
    QWidget& FPencere;
    std::unique_ptr<QMenu> FMenu;
    QAction* FCikEylemi = nullptr;
    std::unique_ptr<QSystemTrayIcon> FTepsi;
    bool FHostVar = false;
    int FToplam = 0;
    platform::TZamanlayici FHostYoklama_t;
};

} // namespace nuvra
