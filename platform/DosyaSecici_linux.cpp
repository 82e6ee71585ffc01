#include "platform/DosyaSecici.h"

#include <QApplication>
#include <QFileDialog>

namespace nuvra::platform {

namespace {
TDosyaSecici& Secici() {
    static TDosyaSecici secici;
    return secici;
}
} // namespace

QString AcilacakDosyaSec(const QString& ABaslik, const QString& AFiltre) {
    if (const TDosyaSecici& s = Secici())
        return s(ABaslik, AFiltre);
    // getOpenFileName only accepts existing files; the dialog is resizable. Parented to the active window
    // so that it stays in front of the program.
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), ABaslik, QString(), AFiltre);
}

TDosyaSecici DosyaSeciciAyarla(TDosyaSecici ASecici) {
    TDosyaSecici onceki = std::move(Secici());
    Secici() = std::move(ASecici);
    return onceki;
}

} // namespace nuvra::platform
