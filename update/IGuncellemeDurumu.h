#pragma once
// What the update card and the prompts need of the updater: the running version, whether a download runs,
// starting a download with install, and the download's progress. The updater implements it; tests use a
// fake. Outcomes of a check go the other way, into TGuncellemeSunumu (update/GuncellemeSunumu.h).
//
// Thread rules: every method is called on the main thread; the progress listener is called there too (the
// updater hands its worker's reports to the main thread first).

#include <QString>

#include <functional>

namespace nuvra {

class IGuncellemeDurumu {
public:
    using TIlerlemeDinleyicisi = std::function<void(int AYuzde, const QString& ADurum)>;

    virtual ~IGuncellemeDurumu() = default;

    // The running program's version ("1.2.49").
    virtual QString CurrentVersion() const = 0;
    virtual bool IsDownloading() const = 0;
    // Starts download and installation of AUrl on a worker and returns at once; false when it did not start
    // (one already runs, or the URL is refused). Failures later come as progress and outcomes.
    virtual bool DownloadAndInstall(const QString& AUrl) = 0;
    // The one progress listener (download and check progress, 0..100 and a status text); empty to remove.
    virtual void SetOnProgress(TIlerlemeDinleyicisi ADinleyici) = 0;
};

} // namespace nuvra
