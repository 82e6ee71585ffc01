#pragma once
// Where the bridge saves text files for the user and which saved files a page may have revealed. Reads the
// file system; any thread; never throws (apart from running out of memory).

#include <QString>

namespace nuvra {

// The user's "Downloads" folder inside the profile folder (USERPROFILE, else the home folder).
QString ProfilIndirilenlerKlasoru();

// The name a page-supplied file name is saved under: its last path component, "/" and "\" both counting
// as separators. Empty when nothing usable remains ("", ".", "..", a name ending in a separator).
QString IndirmeDosyaAdi(const QString& AAd);

struct TIndirmeKlasoru {
    QString Klasor;
    // Neither the profile's Downloads nor the documents folder exists: Klasor is the desktop's downloads
    // folder, and EksikKlasor the documents folder looked for last.
    bool Yedek = false;
    QString EksikKlasor;
};
// The profile's Downloads folder when it exists, else the documents folder when that exists, else the
// desktop's downloads folder (see EksikKlasor).
TIndirmeKlasoru IndirmeKlasoruSec();

struct TPaylasimHedefi {
    bool Izinli = false; // the value names something inside ADownloads
    QString Yol;         // the path asked for (separators normalised, "." and ".." resolved)
    QString GercekYol;   // the same with every symbolic link resolved; what may be shown
    bool Var = false;    // GercekYol exists
};
// A bare name (neither "/" nor "\") names a file inside AIndirilenler; anything else must be an absolute
// path ("\" read as "/"). Allowed only when, with symbolic links resolved, it lies strictly inside
// AIndirilenler (itself resolved), so neither "..", nor a link pointing out, nor the folder itself passes.
TPaylasimHedefi PaylasilacakDosya(const QString& AYol, const QString& AIndirilenler);

} // namespace nuvra
