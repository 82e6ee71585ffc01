#pragma once
// What the update card and the prompts need of the updater: the running version, whether a download runs,
// and starting a download with install. The updater implements it; tests use a fake. Outcomes, progress and
// statuses go the other way, into TGuncellemeSunumu (update/GuncellemeSunumu.h).
//
// Thread rules: every method is called on the main thread.

#include <QString>

namespace nuvra {

class IGuncellemeDurumu {
public:
    virtual ~IGuncellemeDurumu() = default;

    // The running program's version (the generated one, base/Surum.h).
    virtual QString CurrentVersion() const = 0;
    virtual bool IsDownloading() const = 0;
    // Starts download and installation of AUrl on a worker and returns at once; false when it did not start
    // (one already runs, or the URL is refused). Failures later come as progress and outcomes.
    virtual bool DownloadAndInstall(const QString& AUrl) = 0;
    // Why this install may not update itself (a package install, a program folder the user cannot write):
    // the text the card shows instead of a download; empty when it may.
    virtual QString KurulumKilidi() const { return {}; }
};

} // namespace nuvra
