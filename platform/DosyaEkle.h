#pragma once
// Appending one record to a file that other writers must not share while we write.

#include <QByteArray>
#include <QString>

namespace nuvra::platform {

// Opens APath for writing, denying other writers for the duration (an exclusive lock on the open file),
// starts it with ABaslangic (for example a byte-order mark) when it is new or empty, appends AVeri and
// closes it. Returns false, and writes nothing, when the file cannot be opened, locked or written.
// Never throws.
bool KilitliEkle(const QString& APath, const QByteArray& ABaslangic, const QByteArray& AVeri);
// The same with the path already in the operating system's encoding (for callers that write often).
bool KilitliEkle(const QByteArray& AYerelYol, const QByteArray& ABaslangic, const QByteArray& AVeri);

} // namespace nuvra::platform
