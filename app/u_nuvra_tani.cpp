/*
 * Decides whether process diagnostics are wanted and passes the settings on to the platform layer.
 * TaniKur has to succeed in switching them on before TaniYaz writes anything; TaniBitir ends them.
 */
#include "app/u_nuvra_tani.h"

#include "platform/Tani.h"

#include <QDir>
#include <QFileInfo>

namespace nuvra {

// Either file is enough, and only its existence counts; the content is not read.
bool TaniAcikMi(const QString& AProgramKlasoru, const QString& ASurumIsareti) {
    return QFileInfo::exists(ASurumIsareti) ||
           QFileInfo::exists(QDir(AProgramKlasoru).filePath(QString::fromLatin1(kTaniAnahtarDosyasi)));
}

void TaniKur(const TTaniAyarlari& AAyarlar) {
    try {
        const QFileInfo program(AAyarlar.ProgramDosyasi);
        const QString klasor = program.absolutePath();
        // Checked before anything is set up, so a program without either switch file leaves no log
        // behind.
        if (!TaniAcikMi(klasor, AAyarlar.SurumIsareti))
            return;
        platform::TTaniKurulumu kurulum;
        kurulum.LogDosyasi = QDir(klasor).filePath(QString::fromLatin1(kTaniDosyaAdi)).toStdString();
        kurulum.ProgramAdi = program.fileName().toStdString();
        kurulum.ProgramYolu = program.absoluteFilePath().toStdString();
        kurulum.IlkAralikMs = AAyarlar.IlkAralikMs;
        kurulum.IlkTaramaSayisi = AAyarlar.IlkTaramaSayisi;
        kurulum.SonrakiAralikMs = AAyarlar.SonrakiAralikMs;
        std::string hata;
        // The reason is written straight through the platform layer, because TaniYaz would drop
        // the line if the set-up does not count as installed.
        if (!platform::tani::Kur(kurulum, hata))
            platform::tani::SatirYaz("cikis kancasi kurulamadi: " + hata);
    } catch (const std::exception& e) {
        platform::tani::SatirYaz(std::string("cikis kancasi kurulamadi: ") + e.what());
    }
}

void TaniYaz(const QString& AMesaj) {
    try {
        if (platform::tani::KuruluMu())
            platform::tani::SatirYaz(AMesaj.toStdString());
    } catch (...) {
        // A diagnostics line never stops the caller.
    }
}

void TaniBitir() {
    platform::tani::Bitir();
}

} // namespace nuvra
