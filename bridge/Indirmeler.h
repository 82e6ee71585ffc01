#pragma once
// Where the bridge saves text files for the user and which saved files a page may have revealed. Reads the
// file system; any thread; never throws (apart from running out of memory).

#include <QString>

namespace nuvra {

// The one folder every download goes to and the only one whose files may be shown in the file manager: the
// desktop's downloads folder (XDG_DOWNLOAD_DIR, else "Downloads" in the home folder), made when missing.
// Empty when there is no home folder.
QString KullaniciIndirmeKlasoru();

// The name a page's download is saved under: its last path component, without control characters and the
// characters file systems and file managers stumble on (/ \ : * ? " < > |), without leading dots (no hidden
// file) and surrounding blanks, at most 180 characters with its extension kept; "indirme" when nothing is
// left.
QString GuvenliIndirmeAdi(const QString& AOnerilen);
// AAd itself when AKlasor holds nothing of that name, else "name (2).ext", "name (3).ext", ...
QString BenzersizIndirmeAdi(const QString& AKlasor, const QString& AAd);

// The name a page-supplied file name is saved under: its last path component, "/" and "\" both counting
// as separators. Empty when nothing usable remains ("", ".", "..", a name ending in a separator).
QString IndirmeDosyaAdi(const QString& AAd);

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
