#pragma once
// Files that only the user may read (the log, crash files, the diagnostics log), in folders that only the
// user may enter. Nothing is ever written through a symbolic link, nor into a file or folder of another user.
//
// Thread rules: any thread. OzelDosyaAc is async-signal-safe (system calls only). Nothing throws.

#include <QString>

namespace nuvra::platform {

// Makes AKlasor with its missing parents; the folder itself gets mode 0700 (an existing one of the user's is
// narrowed to 0700). False, and ANeden says why, when it cannot be made or is a link, not a folder or another
// user's.
bool OzelKlasorHazirla(const QString& AKlasor, QString* ANeden = nullptr);

// Opens AYerelYol for appending: never through a link (O_NOFOLLOW), a new file made by this call alone
// (O_EXCL) with mode 0600, an existing one only when it is a regular file of the user's (narrowed to 0600).
// -1 otherwise, with errno set (EPERM for a file of another user or one that is not regular). AYeni, when
// given, tells whether this call made the file.
int OzelDosyaAc(const char* AYerelYol, bool* AYeni = nullptr);

} // namespace nuvra::platform
