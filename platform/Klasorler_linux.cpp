/*
 * Locates the user's folders and the program, and reads or changes the environment, using
 * environment variables, /proc, the file system and the password database. The base folders share
 * one rule: a variable that is set wins, otherwise a fixed place under the home folder is used.
 * Documents and Downloads ask the user-dirs file first. Nothing is cached, so a variable changed
 * through the functions at the end affects the next lookup.
 */
#include "platform/Klasorler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nuvra::platform {

namespace {

QString YerelMetin(const char* A) {
    return A ? QString::fromLocal8Bit(A) : QString();
}

// Reads one entry of the XDG user-dirs file ("XDG_DOCUMENTS_DIR="$HOME/Belgeler"").
QString XdgKullaniciKlasoru(const char* AAnahtar) {
    QString yapilandirma = Ortam("XDG_CONFIG_HOME");
    if (yapilandirma.isEmpty())
        yapilandirma = KullaniciEvi() + "/.config";
    QFile f(yapilandirma + "/user-dirs.dirs");
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // The "=" belongs to the prefix, so a longer key that merely starts the same way does not
    // match.
    const QString onek = QString::fromLatin1(AAnahtar) + "=";
    QTextStream t(&f);
    while (!t.atEnd()) {
        const QString satir = t.readLine().trimmed();
        if (!satir.startsWith(onek))
            continue;
        QString deger = satir.mid(onek.size()).trimmed();
        if (deger.size() >= 2 && deger.startsWith('"') && deger.endsWith('"'))
            deger = deger.mid(1, deger.size() - 2);
        // With the home folder /home/a, "$HOME/Belgeler" becomes /home/a/Belgeler. The first
        // matching line ends the search.
        deger.replace("$HOME", KullaniciEvi());
        return deger;
    }
    return {};
}

// An XDG base folder: its variable, else its default inside the home folder.
QString XdgTabani(const char* ADegisken, const char* AEvdekiYeri) {
    const QString xdg = Ortam(ADegisken);
    if (!xdg.isEmpty())
        return xdg;
    const QString ev = KullaniciEvi();
    // Without this check an unknown home would yield "/.config", a folder at the root of the file
    // system, instead of the empty "not available".
    return ev.isEmpty() ? QString() : ev + QString::fromLatin1(AEvdekiYeri);
}

} // namespace

QString ProgramDosyasi() {
    char tampon[4096];
    const ssize_t n = ::readlink("/proc/self/exe", tampon, sizeof(tampon) - 1);
    if (n <= 0)
        return {};
    // readlink writes no terminating zero, so the length it returned must be passed on.
    return QString::fromLocal8Bit(tampon, static_cast<qsizetype>(n));
}

QStringList KomutSatiri() {
    QFile f(QStringLiteral("/proc/self/cmdline"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray ham = f.readAll();
    // Each argument ends with a zero byte. Removing just the last one avoids an extra empty entry
    // yet keeps a real empty argument: "a\0\0" splits into "a" and "".
    if (ham.endsWith('\0'))
        ham.chop(1);
    QStringList argumanlar;
    for (const QByteArray& parca : ham.split('\0'))
        argumanlar << QString::fromLocal8Bit(parca);
    return argumanlar;
}

QString KullaniciEvi() {
    QString ev = Ortam("USERPROFILE");
    if (ev.isEmpty())
        ev = Ortam("HOME");
    if (ev.isEmpty()) {
        // Reached only when both variables are missing or empty; a user without an entry leaves
        // the result empty.
        if (const passwd* pw = ::getpwuid(::getuid()))
            ev = YerelMetin(pw->pw_dir);
    }
    return ev;
}

QString YerelUygulamaVerisi() {
    return XdgTabani("XDG_DATA_HOME", "/.local/share");
}

QString DolasanUygulamaVerisi() {
    return XdgTabani("XDG_CONFIG_HOME", "/.config");
}

QString DurumKlasoru() {
    return XdgTabani("XDG_STATE_HOME", "/.local/state");
}

QString OnbellekKlasoru() {
    return XdgTabani("XDG_CACHE_HOME", "/.cache");
}

bool KullanicininKlasoruMu(const QString& AKlasor) {
    if (AKlasor.isEmpty())
        return false;
    const QByteArray yol = QFile::encodeName(AKlasor);
    struct stat st {};
    if (::stat(yol.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    // Creating files in a folder takes both write and search permission. Ownership is asked as
    // well, so a folder open to everyone, such as /tmp, does not count for an ordinary user.
    return st.st_uid == ::geteuid() && ::access(yol.constData(), W_OK | X_OK) == 0;
}

QString BelgelerKlasoru() {
    const QString xdg = XdgKullaniciKlasoru("XDG_DOCUMENTS_DIR");
    if (!xdg.isEmpty())
        return xdg;
    const QString ev = KullaniciEvi();
    return ev.isEmpty() ? QString() : ev + "/Documents";
}

QString IndirilenlerKlasoru() {
    const QString xdg = XdgKullaniciKlasoru("XDG_DOWNLOAD_DIR");
    if (!xdg.isEmpty())
        return xdg;
    const QString ev = KullaniciEvi();
    return ev.isEmpty() ? QString() : ev + "/Downloads";
}

QString GeciciKlasor() {
    const QString t = Ortam("TMPDIR");
    // cleanPath drops a trailing slash, so "/var/tmp/" becomes "/var/tmp".
    return t.isEmpty() ? QStringLiteral("/tmp") : QDir::cleanPath(t);
}

bool NuvraXSistemi() {
    return QFileInfo::exists(QStringLiteral("/etc/nuvrax"));
}

QString Ortam(const char* AAd) {
    return YerelMetin(std::getenv(AAd));
}

bool OrtamVarMi(const char* AAd) {
    // Tells a variable set to an empty text from a missing one, which Ortam cannot do.
    return std::getenv(AAd) != nullptr;
}

// The final 1 makes setenv replace an existing value; with 0 the old one would stay.
void OrtamAyarla(const char* AAd, const QString& ADeger) {
    ::setenv(AAd, ADeger.toLocal8Bit().constData(), 1);
}

void OrtamSil(const char* AAd) {
    ::unsetenv(AAd);
}

} // namespace nuvra::platform
