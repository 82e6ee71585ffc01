#pragma once
// The featured links of the native menu: a JSON array on the identity server, one object per link, read by
// the rules below, fetched once per run on a worker.
//
// Thread rules: OneCikanlariAyristir anywhere; OneCikanlariGetir from the main thread (its answer comes back
// on the main thread through the time seam).

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace nuvra {

struct TOneCikan {
    QString Ikon;
    QString Ad;
    QString Link;
    bool operator==(const TOneCikan&) const = default;
};

// The document's items in order: an element that is not an object is ignored; an item with an empty
// trimmed "ad" or "link", one whose trimmed link is AAnaSite (any case), and one whose "aktif" reads "false"
// (any case) are skipped; "ikon" defaults to "🔗". nullopt when the text is not a JSON array.
std::optional<QList<TOneCikan>> OneCikanlariAyristir(const QString& AJson, const QString& AAnaSite);

// Where the document lives: "https://" + the identity host + "/x/x2kimlik/web/menu/one_cikanlar.json".
QString OneCikanlarAdresi(const QString& AKimlikSunucusu);

struct TOneCikanGetirme {
    QString Adres;
    int BaglantiZamanAsimiMs = 5000;
    int YanitZamanAsimiMs = 8000;
    // A larger document is refused, its download stopped at this size: the menu has room for a few dozen
    // links, not for megabytes.
    qsizetype EnFazlaBayt = 256 * 1024;
};

// A worker GETs the document; a 200 with a non-empty trimmed body is handed to ASonuc on the main thread.
// Any failure is one warning "[OT508-ONECIKAN] fetch hata: ..." and no call.
void OneCikanlariGetir(const TOneCikanGetirme& AGetirme, std::function<void(const QString& AJson)> ASonuc);

} // namespace nuvra
