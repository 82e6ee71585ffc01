#pragma once
// The new copy's side of the swap: telling the installer script that it started, and the old copy's side
// of a rollback: the reason the script left behind. Main thread.

#include <QString>

#include <optional>

namespace nuvra {

// When the installer script started this copy (NUVRA_GUNCELLEME_ISARETI names its start marker), writes
// this program's version into the marker and drops the variable, so nothing this copy starts inherits
// it. Called once the main window shows. Nothing when the variable is not set.
void GuncellemeBaslangiciniBildir();

// The reason of a rolled-back update left in "nuvram_update_geri_donus.txt" of the download folder AKlasor,
// as one line of plain text (at most 300 characters); the file is removed. nullopt when there is none.
std::optional<QString> GeriDonusNedeniAl(const QString& AKlasor);

// The toast text of a rollback.
QString GeriDonusMetni(const QString& ANeden);

} // namespace nuvra
