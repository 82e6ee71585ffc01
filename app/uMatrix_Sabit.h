#pragma once
// Program identity and the application folders, computed once at start and read-only afterwards.

#include "base/Surum.h"

#include <QString>

namespace nuvra {

struct TUygulamaKlasorleri {
    QString ProgramKlasoru;
    QString HesaplarKlasoru; // one sub-folder per account
    QString CacheKlasoru;    // update downloads live in its "updates"
    QString LogKlasoru;
    QString AvatarCacheKlasoru;

    // Computes the locations from the program file and creates the four folders that are missing.
    // Every failure is swallowed: a folder that cannot be created is simply not there.
    static TUygulamaKlasorleri Hesapla(const QString& AProgramDosyasi);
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
