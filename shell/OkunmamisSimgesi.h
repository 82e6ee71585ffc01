#pragma once
// The program's unread count where the desktop shows one: the window title ("Nuvra (3)") and, when a system
// tray is available, a tray icon with the count drawn into it and a menu to show the window or quit. The
// badges (shell/Rozetler.h) hand it their sum.
//
// Thread rules: main thread only.

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

class QMenu;
class QSystemTrayIcon;
class QWidget;

namespace nuvra {

// "Nuvra" for 0, "Nuvra (N)" otherwise (the badge's "99+" from 100 on).
QString OkunmamisBasligi(const QString& ATaban, int AToplam);
// The tray picture: the program icon (shell/ProgramSimgesi.h), and with a count a red disc at the top right
// holding it.
QImage OkunmamisSimgeResmi(int AToplam, int ABoyut = 64);

class TOkunmamisSimgesi {
public:
    // AGoster brings the window forward; ACik ends the program.
    TOkunmamisSimgesi(QWidget& APencere, std::function<void()> AGoster, std::function<void()> ACik);
    ~TOkunmamisSimgesi();
    TOkunmamisSimgesi(const TOkunmamisSimgesi&) = delete;
    TOkunmamisSimgesi& operator=(const TOkunmamisSimgesi&) = delete;

    void Guncelle(int AToplam);
    // nullptr when the desktop has no system tray.
    QSystemTrayIcon* Tepsi() const { return FTepsi.get(); }
    QMenu* Menu() const { return FMenu.get(); }

private:
    QWidget& FPencere;
    std::unique_ptr<QMenu> FMenu;
    std::unique_ptr<QSystemTrayIcon> FTepsi;
};

} // namespace nuvra
