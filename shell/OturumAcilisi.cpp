/*
 * Creates or deletes the desktop entry that starts the program at login. OturumAcilisiAyarla
 * drives the rest: it takes the path, finds the launcher, builds the text and writes it. Nothing
 * is cached, so path and launcher are looked up anew on each call.
 */
#include "shell/OturumAcilisi.h"

#include "base/UygulamaKimligi.h"
#include "platform/DosyaYazici.h"
#include "platform/Klasorler.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace nuvra {

namespace {

// An argument of Exec: quoted when it holds anything but plain characters, with the four characters that
// need it escaped inside the quotes; a "%" is doubled as field codes demand. In the file the backslashes of
// the escapes are doubled once more, as every string value's are.
QString ExecArgumani(const QString& AArguman) {
    QString a = AArguman;
    // Doubling comes before the plain test, which accepts "%": /opt/50% becomes /opt/50%% and
    // needs no quotes.
    a.replace(QLatin1Char('%'), QStringLiteral("%%"));
    static const QString kSade =
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/._-+,:@%");
    // An empty argument counts as not plain, so it comes out as a pair of quotes instead of
    // vanishing.
    bool sade = !a.isEmpty();
    for (const QChar c : a)
        sade = sade && kSade.contains(c);
    if (sade)
        return a;
    QString q;
    for (const QChar c : a) {
        // For a$b the file holds "a\\$b": reading the string value leaves "a\$b", and reading Exec
        // then gives a$b.
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            q += QStringLiteral("\\\\");
        q += c;
    }
    return QLatin1Char('"') + q + QLatin1Char('"');
}

} // namespace

QString OturumAcilisiGirdisi(const QString& AProgram, bool AGizli) {
    QString exec = ExecArgumani(AProgram);
    // Added after the quoting, so the switch stays an argument of its own.
    if (AGizli)
        exec += QLatin1Char(' ') + QString::fromLatin1(kGizliBaslatmaAnahtari);
    // A line feed inside Exec would end its value early, so it is replaced by a space.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Nuvra\n"
                          "Comment=Nuvra oturum açılışında başlar\n"
                          "Exec=") +
           exec.replace(QLatin1Char('\n'), QLatin1Char(' ')) +
           QStringLiteral("\n"
                          "Icon=") +
           QString::fromLatin1(kUygulamaKimligi) +
           QStringLiteral("\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n");
}

QString OturumAcilisiYolu() {
    // Writing and removing share this name; a changed kUygulamaKimligi would leave the earlier
    // entry behind.
    return platform::DolasanUygulamaVerisi() + QStringLiteral("/autostart/") +
           QString::fromLatin1(kUygulamaKimligi) + QStringLiteral(".desktop");
}

QString KurulanProgram() {
    // The entry stores the absolute path found now, so a launcher that moves later needs the entry
    // written again.
    const QString yol = QStandardPaths::findExecutable(QStringLiteral("nuvra"));
    return yol.isEmpty() ? platform::ProgramDosyasi() : yol;
}

bool OturumAcilisiAyarla(bool AAcik, bool AGizli, QString* AHata) {
    const QString yol = OturumAcilisiYolu();
    if (!AAcik) {
        // An entry that does not exist already counts as removed.
        if (!QFileInfo::exists(yol) || QFile::remove(yol))
            return true;
        if (AHata)
            *AHata = QStringLiteral("silinemedi: ") + yol;
        return false;
    }
    const platform::TDosyaYazmaSonucu s = platform::DosyaYaz(
        yol, OturumAcilisiGirdisi(KurulanProgram(), AGizli).toUtf8(), platform::TDosyaIzni::Koru);
    // AHata is touched only on failure, so callers must go by the return value.
    if (!s.Hata.isEmpty() && AHata)
        *AHata = s.Hata;
    return s.Hata.isEmpty();
}

} // namespace nuvra
