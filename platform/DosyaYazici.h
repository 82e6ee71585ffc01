#pragma once
// The one writer of whole files (prefs, registry stand-in, version file, theme file, saved downloads):
// the content goes to a new temporary file beside the target, every write and the sync are checked, the
// temporary file gets the target's mode, and only then is it renamed over the target. On any failure the
// temporary file is removed and the target stays as it was, byte for byte. A symbolic link at the target is
// replaced by the new file, never written through.
//
// It does not log: the caller writes the one line of a failure with its own tag, from Hata.
//
// Thread rules: any thread. Never throws.

#include <QByteArray>
#include <QString>

#include <functional>
#include <sys/types.h>

namespace nuvra::platform {

enum class TDosyaIzni {
    Koru,       // the target's mode when it is a regular file, 0644 for a new one
    YalnizSahip // 0600, for secrets (the prefs with the sign-in)
};

// Value-or-error: an empty Hata means the file was written and renamed into place.
struct TDosyaYazmaSonucu {
    QString Hata; // the path, the step that failed and the system's reason
    int Errno = 0;
    bool Tamam() const { return Hata.isEmpty(); }
    explicit operator bool() const { return Tamam(); }
};

// Writes AIcerik as the whole content of AYol (its missing folders are made).
TDosyaYazmaSonucu DosyaYaz(const QString& AYol, const QByteArray& AIcerik,
                           TDosyaIzni AIzin = TDosyaIzni::Koru);

// Tests: the system calls that write and sync the temporary file, so a full disk can be had without one.
// Empty functions mean the system's write(2) and fsync(2).
struct TDosyaYazmaCagrilari {
    std::function<ssize_t(int, const void*, size_t)> Yaz;
    std::function<int(int)> Esitle;
};
void DosyaYazmaCagrilariAyarla(TDosyaYazmaCagrilari ACagrilar);
// The write and sync calls in effect (the system's unless a test set others), for writers that stream
// into a file of their own.
TDosyaYazmaCagrilari DosyaYazmaCagrilari();

} // namespace nuvra::platform
