/*
 * Carries the result of an update from one program run to the next through two small files. The
 * started copy answers a waiting script through a marker, and a later start collects the reason of
 * a rollback once.
 */
#include "update/GuncellemeBaslangici.h"

#include "app/uMatrixLogger.h"
#include "base/Surum.h"
#include "platform/DosyaYazici.h"

#include <QDir>
#include <QFile>

#include <cstdlib>

namespace nuvra {

namespace {

constexpr const char* kIsaretDegiskeni = "NUVRA_GUNCELLEME_ISARETI";
constexpr qsizetype kNedenSiniri = 300;

} // namespace

void GuncellemeBaslangiciniBildir() {
    const QString isaret = qEnvironmentVariable(kIsaretDegiskeni);
    // After a normal start, or when the script restarts the old program, the variable is unset and
    // nothing is written.
    if (isaret.isEmpty())
        return;
    qunsetenv(kIsaretDegiskeni);
    const platform::TDosyaYazmaSonucu yazma = platform::DosyaYaz(isaret, QByteArray(kProgramSurumu));
    if (yazma)
        TMatrixLogger::Info(QStringLiteral("[AUTO-UPDATE] baslangic isareti yazildi, surum ") +
                            QString::fromLatin1(kProgramSurumu));
    else
        TMatrixLogger::Warning(QStringLiteral("[AUTO-UPDATE] baslangic isareti yazilamadi: ") + yazma.Hata);
}

std::optional<QString> GeriDonusNedeniAl(const QString& AKlasor) {
    QFile f(QDir(AKlasor).filePath(QStringLiteral("nuvram_update_geri_donus.txt")));
    if (!f.exists())
        return std::nullopt;
    QByteArray ham;
    // A UTF-8 character takes at most 4 bytes, so 1200 bytes always cover the 300 characters kept.
    if (f.open(QIODevice::ReadOnly))
        ham = f.read(kNedenSiniri * 4);
    f.close();
    // Removed even when it could not be read, so the same rollback is not told at each start.
    f.remove();
    QString neden = QString::fromUtf8(ham).simplified().left(kNedenSiniri);
    for (QChar& c : neden)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            c = u' ';
    // An empty or unreadable file still means a rollback happened.
    if (neden.isEmpty())
        neden = QStringLiteral("neden bilinmiyor");
    TMatrixLogger::Warning(QStringLiteral("[AUTO-UPDATE] onceki guncelleme geri alindi: ") + neden);
    return neden;
}

QString GeriDonusMetni(const QString& ANeden) {
    return QStringLiteral("Güncelleme başarısız, önceki sürüme dönüldü: ") + ANeden;
}

} // namespace nuvra
