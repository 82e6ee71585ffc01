#include "shell/OkunmamisSimgesi.h"

#include "app/uMatrixLogger.h"
#include "base/HataKorumasi.h"
#include "shell/ProgramSimgesi.h"
#include "shell/Rozetler.h"

#include <QAction>
#include <QFont>
#include <QMenu>
#include <QPainter>
#include <QSystemTrayIcon>
#include <QWidget>

namespace nuvra {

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
        QFont yazi;
        yazi.setBold(true);
        const double d = ABoyut * 0.56;
        const QRectF daire(ABoyut - d, 0, d, d);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xFFC8102E));
        p.drawEllipse(daire);
        yazi.setPixelSize(static_cast<int>(d * (metin.size() > 2 ? 0.38 : 0.58)));
        p.setFont(yazi);
        p.setPen(Qt::white);
        p.drawText(daire, Qt::AlignCenter, metin);
    }
    return resim;
}

TOkunmamisSimgesi::TOkunmamisSimgesi(QWidget& APencere, std::function<void()> AGoster,
                                     std::function<void()> ACik)
    : FPencere(APencere) {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        TMatrixLogger::Info(QStringLiteral("[OT658-TEPSI] sistem tepsisi yok, sayi yalniz baslikta"));
        return;
    }
    FMenu = std::make_unique<QMenu>();
    QObject::connect(FMenu->addAction(QStringLiteral("Göster")), &QAction::triggered, FMenu.get(),
                     [AGoster] { Korumali(QStringLiteral("[OT658-TEPSI] goster hata: "), AGoster); });
    QObject::connect(FMenu->addAction(QStringLiteral("Çık")), &QAction::triggered, FMenu.get(),
                     [ACik] { Korumali(QStringLiteral("[OT658-TEPSI] cik hata: "), ACik); });
    FTepsi = std::make_unique<QSystemTrayIcon>();
    FTepsi->setContextMenu(FMenu.get());
    QObject::connect(FTepsi.get(), &QSystemTrayIcon::activated, FTepsi.get(),
                     [AGoster](QSystemTrayIcon::ActivationReason ANeden) {
                         if (ANeden == QSystemTrayIcon::Trigger)
                             Korumali(QStringLiteral("[OT658-TEPSI] goster hata: "), AGoster);
                     });
    Guncelle(0);
    FTepsi->show();
}

TOkunmamisSimgesi::~TOkunmamisSimgesi() = default;

void TOkunmamisSimgesi::Guncelle(int AToplam) {
    try {
        FPencere.setWindowTitle(OkunmamisBasligi(QStringLiteral("Nuvra"), AToplam));
        if (FTepsi) {
            FTepsi->setIcon(QIcon(QPixmap::fromImage(OkunmamisSimgeResmi(AToplam))));
            FTepsi->setToolTip(FPencere.windowTitle());
        }
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT658-TEPSI] guncelle hata: ") + HataMetni(e));
    }
}

} // namespace nuvra
