#pragma once
// Appending one record to a file that other writers must not share while we write.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <mutex>

namespace nuvra::platform {

// Opens APath for writing as a private file of the user's (platform/OzelDosya.h: never through a link, never
// another user's file, a new one 0600), denying other writers for the duration (an exclusive lock on the open
// file), starts it with ABaslangic (for example a byte-order mark) when it is new or empty, appends AVeri and
// closes it (the close releases the lock). Returns false, and writes nothing, when the file cannot be
// opened, locked or written; a lock held elsewhere is not waited for (but see DosyaKilidiniAl). Never throws.
bool KilitliEkle(const QString& APath, const QByteArray& ABaslangic, const QByteArray& AVeri);
// The same with the path already in the operating system's encoding (for callers that write often). With
// AEkleKilidi, the writers of one process that share the file hold that lock only while the record is
// locked, appended and closed (it is opened outside it), so they never take one another's file lock and
// lose a record, and wait for one another no longer than an append.
// With ASinir, a file that the record would take past ASinir->Sinir bytes is first moved to ASinir->EskiYol
// (replacing what was there), and the record starts a new file.
struct TEklemeSiniri {
    std::size_t Sinir = 0;
    QByteArray EskiYol; // in the operating system's encoding
};
bool KilitliEkle(const QByteArray& AYerelYol, const QByteArray& ABaslangic, const QByteArray& AVeri,
                 std::mutex* AEkleKilidi = nullptr, const TEklemeSiniri* ASinir = nullptr);

} // namespace nuvra::platform
