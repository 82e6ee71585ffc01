#pragma once
// Program identity and the application folders, computed once at start and read-only afterwards.

#include "base/Surum.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace nuvra {

// The per-user base folders the application folders are laid out in when the program folder is not the
// user's (the XDG folders), and the test whether it is. TKlasorTabanlari::Platform() gives the running
// user's; tests name their own.
struct TKlasorTabanlari {
    QString Veri;                                       // $XDG_DATA_HOME
    QString Yapilandirma;                               // $XDG_CONFIG_HOME
    QString Durum;                                      // $XDG_STATE_HOME
    QString Onbellek;                                   // $XDG_CACHE_HOME
    std::function<bool(const QString&)> KullanicininMi; // the user owns the folder and may write into it

    static TKlasorTabanlari Platform();
};

struct TUygulamaKlasorleri {
    QString ProgramKlasoru;
    // True where the program folder is the user's own writable folder (the build tree, a per-user install)
    // and no package owns it: everything then stays beside the program. False for a package install and any
    // other folder the user cannot write: per-user state goes to the XDG folders.
    bool ProgramYaninda = true;
    QString HesaplarKlasoru; // one sub-folder per account
    QString CacheKlasoru;    // update downloads live in its "updates"
    QString LogKlasoru;
    QString AvatarCacheKlasoru;
    QString DilKlasoru; // the language files
    // Where settings the program writes go; the settings files beside the program are read from there.
    QString AyarKlasoru;

    // Decides once where the program keeps its files and creates the folders that are missing (those under
    // the XDG folders private to the user, 0700). Every failure is swallowed: a folder that cannot be
    // created is simply not there.
    static TUygulamaKlasorleri Hesapla(const QString& AProgramDosyasi);
    static TUygulamaKlasorleri Hesapla(const QString& AProgramDosyasi, const TKlasorTabanlari& ATabanlar);

    // The lines that name the folders, for the first lines of the log.
    QStringList LogSatirlari() const;
};

// The process-wide locations, computed on first use from the running program file.
const TUygulamaKlasorleri& UygulamaKlasorleri();

class TUserIdHelper {
public:
    // "@ali.veli:sunucu" -> "ali_veli___sunucu": ":" becomes "___", "@" is dropped, dot, slashes and space
    // become "_", and only [-0-9A-Za-z_] survives.
    static QString MatrixUserIdToSafePath(const QString& AUserID);
    // The partial inverse: "@" + the text with "___" turned back into ":".
    static QString SafePathToMatrixUserId(const QString& ASafePath);
};

} // namespace nuvra
