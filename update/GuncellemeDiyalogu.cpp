/*
 * Shows update messages as window-modal boxes without a nested event loop. Kutu builds and
 * configures a box; Uyari and Onay connect its finished signal to the callback before open(), and
 * the box then deletes itself.
 */
#include "update/GuncellemeDiyalogu.h"

#include <QMessageBox>

using namespace Qt::Literals::StringLiterals;

namespace nuvra {

namespace {

QMessageBox* Kutu(QWidget* AUst, QMessageBox::Icon ASimge, const QString& AMetin,
                  QMessageBox::StandardButtons ADugmeler, QMessageBox::StandardButton AVarsayilan) {
    auto* kutu = new QMessageBox(ASimge, u"Nuvra"_s, AMetin, ADugmeler, AUst);
    kutu->setObjectName(u"GuncellemeDiyalogu"_s);
    kutu->setDefaultButton(AVarsayilan);
    // The boxes live on the heap with no other owner than a possible parent, so closing has to
    // delete them.
    kutu->setAttribute(Qt::WA_DeleteOnClose);
    kutu->setWindowModality(Qt::WindowModal);
    return kutu;
}

} // namespace

void TQtGuncellemeDiyalogu::Uyari(const QString& AMetin, std::function<void()> AKapandi) {
    QMessageBox* kutu = Kutu(FUst, QMessageBox::Warning, AMetin, QMessageBox::Ok, QMessageBox::Ok);
    QObject::connect(kutu, &QMessageBox::finished, kutu, [AKapandi = std::move(AKapandi)](int) {
        if (AKapandi)
            AKapandi();
    });
    kutu->open();
}

void TQtGuncellemeDiyalogu::Onay(const QString& AMetin, std::function<void(bool AEvet)> AYanit) {
    QMessageBox* kutu =
        Kutu(FUst, QMessageBox::Question, AMetin, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    // The answer comes from the clicked button, so closing the box by other means than Yes reports
    // false. An empty callback is skipped.
    QObject::connect(kutu, &QMessageBox::finished, kutu, [kutu, AYanit = std::move(AYanit)](int) {
        if (AYanit)
            AYanit(kutu->clickedButton() == kutu->button(QMessageBox::Yes));
    });
    kutu->open();
}

} // namespace nuvra
