/*
 * Shows the update's warnings and questions as message boxes that do not block the caller. Both
 * methods build the box with one shared helper, connect the callback to its finished signal and
 * then open it. Each box deletes itself when closed, so no pointer to it is kept.
 */
#include "update/GuncellemeDiyalogu.h"

#include <QAbstractButton>
#include <QMessageBox>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace nuvra {

namespace {

QMessageBox* Kutu(QWidget* AUst, QMessageBox::Icon ASimge, const QString& AMetin,
                  QMessageBox::StandardButtons ADugmeler, QMessageBox::StandardButton AVarsayilan) {
    auto* kutu = new QMessageBox(ASimge, u"Nuvra"_s, AMetin, ADugmeler, AUst);
    kutu->setObjectName(u"GuncellemeDiyalogu"_s);
    // The text may carry the manifest's version: never markup.
    kutu->setTextFormat(Qt::PlainText);
    // In the program's language and dark look, not the toolkit's English and light defaults.
    const std::pair<QMessageBox::StandardButton, QString> adlar[] = {
        {QMessageBox::Yes, u"Evet"_s}, {QMessageBox::No, u"Hayır"_s}, {QMessageBox::Ok, u"Tamam"_s}};
    // button() returns null for a button this box does not have, so one table serves both kinds of
    // box.
    for (const auto& [dugme, ad] : adlar)
        if (QAbstractButton* b = kutu->button(dugme))
            b->setText(ad);
    kutu->setStyleSheet(u"QMessageBox { background: #1E1E1E; } QLabel { color: #E8E8E8; }"
                        u"QPushButton { background: #3A3A3A; color: white; border: none; border-radius: 6px;"
                        u" padding: 6px 18px; min-width: 64px; }"
                        u"QPushButton:default { background: #0080FF; }"_s);
    kutu->setDefaultButton(AVarsayilan);
    kutu->setAttribute(Qt::WA_DeleteOnClose);
    kutu->setWindowModality(Qt::WindowModal);
    return kutu;
}

} // namespace

void TQtGuncellemeDiyalogu::Uyari(const QString& AMetin, std::function<void()> AKapandi) {
    QMessageBox* kutu = Kutu(FUst, QMessageBox::Warning, AMetin, QMessageBox::Ok, QMessageBox::Ok);
    // The finished signal comes for a click and for a close alike, so the callback must not be
    // tied to the button. An empty callback is allowed.
    QObject::connect(kutu, &QMessageBox::finished, kutu, [AKapandi = std::move(AKapandi)](int) {
        if (AKapandi)
            AKapandi();
    });
    kutu->open();
}

void TQtGuncellemeDiyalogu::Onay(const QString& AMetin, std::function<void(bool AEvet)> AYanit) {
    QMessageBox* kutu =
        Kutu(FUst, QMessageBox::Question, AMetin, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    // The box still exists while it emits finished, so it can be asked for the clicked button.
    // Closing it by any way other than Yes gives false.
    QObject::connect(kutu, &QMessageBox::finished, kutu, [kutu, AYanit = std::move(AYanit)](int) {
        if (AYanit)
            AYanit(kutu->clickedButton() == kutu->button(QMessageBox::Yes));
    });
    kutu->open();
}

} // namespace nuvra
