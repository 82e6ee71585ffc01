#pragma once
// What happens to a download a page starts: it is saved in the user's downloads folder (the one rule of
// bridge/Indirmeler.h) under a safe name that no file there has yet, with its progress in a toast and a
// finished toast that offers "Klasörde göster"; a cancelled or failed one says so. A page of the ecosystem
// may download its own files without a question; any other download (another page, a file from another
// host) asks the user once and waits, paused, for the answer.
//
// Thread rules: main thread.

#include "engines/SayfaIndirmesi.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <set>

namespace nuvra {

class TSayfaIndirmeleri {
public:
    // ASor: asks a yes/no question and answers later on the main thread; AGoster: shows a file in the file
    // manager; AKlasor: the folder downloads go to (empty: none).
    using TSoru = std::function<void(const QString& AMetin, std::function<void(bool AEvet)> AYanit)>;
    TSayfaIndirmeleri(TSoru ASor, std::function<void(const QString& AYol)> AGoster,
                      std::function<QString()> AKlasor);
    ~TSayfaIndirmeleri();
    TSayfaIndirmeleri(const TSayfaIndirmeleri&) = delete;
    TSayfaIndirmeleri& operator=(const TSayfaIndirmeleri&) = delete;

    // The engine offers a download (engines/SayfaIndirmesi.h): decided and started before this returns.
    void Istendi(const std::shared_ptr<TSayfaIndirmesi>& AIndirme);
    // Whether a download of AUrl from a page showing ASayfaUrl needs the user's yes: unless both are the
    // ecosystem's own (a data: or blob: file counts as its page's).
    static bool SorulmaliMi(const QString& AUrl, const QString& ASayfaUrl);
    int SuranSayisi() const { return static_cast<int>(FSuranlar.size()); }
    // Whether AUrl is one of the last downloads' addresses (the window must not take one for a page a tab
    // went to).
    bool IndirmeAdresiMi(const QString& AUrl) const;

private:
    struct TDurum;
    void Izle(const std::shared_ptr<TSayfaIndirmesi>& AIndirme, const std::shared_ptr<TDurum>& AD);
    void Bitir(const std::shared_ptr<TSayfaIndirmesi>& AIndirme, const std::shared_ptr<TDurum>& AD);
    TSoru FSor;
    std::function<void(const QString&)> FGoster;
    std::function<QString()> FKlasor;
    std::set<std::shared_ptr<TSayfaIndirmesi>> FSuranlar; // kept until they end
    QList<QUrl> FSonAdresler;                             // the last few downloads' addresses
    std::shared_ptr<bool> FCanli = std::make_shared<bool>(true);
};

} // namespace nuvra
