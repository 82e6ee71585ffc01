/*
 * Builds a window-modal message box, opens it without blocking and turns the way it closed into
 * one yes or no call. The box owns itself: it is deleted on close, and the connected handler, with
 * the callback it holds, goes with it.
 */
#include "shell/HesapSilSorusu.h"

#include <QMessageBox>
#include <QPushButton>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace nuvra {

void HesapSilSor(QWidget* AUst, std::function<void(bool AEvet)> AYanit) {
    auto* kutu = new QMessageBox(AUst);
    kutu->setObjectName(QLatin1String(kHesapSilSorusuAdi));
    kutu->setWindowTitle(u"Hesabımı Sil"_s);
    kutu->setIcon(QMessageBox::NoIcon);
    kutu->setTextFormat(Qt::PlainText);
    // Two short lines: the box stays inside the narrow window.
    kutu->setText(u"Hesabınız silinecek ve bu bilgisayarda\noturumunuz kapanacak. Emin misiniz?"_s);
    QPushButton* evet = kutu->addButton(u"Evet"_s, QMessageBox::DestructiveRole);
    QPushButton* hayir = kutu->addButton(u"Hayır"_s, QMessageBox::RejectRole);
    evet->setObjectName(u"hesapSilEvet"_s);
    hayir->setObjectName(u"hesapSilHayir"_s);
    kutu->setDefaultButton(hayir);
    kutu->setEscapeButton(hayir);
    // The menu's colours: bar black, light text, danger red for the act that cannot be undone.
    kutu->setStyleSheet(u"QMessageBox{background:#141414;}"
                        "QLabel{color:#EDEDED;font-size:15px;}"
                        "QPushButton{color:#FFFFFF;background:#2A2A2A;border:none;border-radius:8px;"
                        "padding:10px 22px;font-size:15px;min-width:70px;}"
                        "QPushButton#hesapSilEvet{background:#E53935;font-weight:bold;}"_s);
    kutu->setAttribute(Qt::WA_DeleteOnClose);
    kutu->setWindowModality(Qt::WindowModal);
    // The handler lambda is not mutable, so the callback sits in a shared holder that it can still
    // empty through the pointer.
    auto yanit = std::make_shared<std::function<void(bool)>>(std::move(AYanit));
    QObject::connect(kutu, &QMessageBox::finished, kutu, [kutu, evet, yanit](int) {
        // Only a click on "Evet" equals yes; "Hayır", Escape and closing the box all give false.
        const bool e = kutu->clickedButton() == evet;
        // The callback is moved out before it runs, so a repeated signal finds it empty, and an
        // empty AYanit is skipped.
        if (const std::function<void(bool)> f = std::exchange(*yanit, {}))
            f(e);
    });
    kutu->open();
}

} // namespace nuvra
