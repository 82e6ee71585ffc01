#pragma once
// The language system: text keys ("update.available") to display texts. A Turkish catalogue is built
// into the program, so it works without any file; when that cannot be read the "tr.json" file of the
// language folder is tried; an unknown key comes back as "[key]". The product word "NuvraM" in a text is
// replaced by the user's organisation's name once that has been fetched from the messaging server.
//
// TDilSistemi holds the state; the process has one of them behind the free functions at the end, made on
// the first lookup. Tests make their own.
//
// Thread rules: lookups and initialisation on the main thread. The brand is fetched once on a worker that
// nobody waits for and published under a lock, so a lookup sees no brand or the whole brand; the worker
// shares nothing else and may outlive the object that started it.

#include "services/HttpIstemci.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>
#include <mutex>

namespace nuvra {

using TLangSozluk = QHash<QString, QString>;

// The built-in Turkish catalogue: one JSON object, one member per line, keys in ascending order.
const QString& GomuluTurkceKatalog();

class TDilSistemi {
public:
    // AGomuluVeri: the built-in catalogue's text; ADilKlasoru: the folder of the language files;
    // AMarkaTabani: the messaging server's base ("https://m.example.com"), empty for no brand fetch.
    TDilSistemi(QString AGomuluVeri, QString ADilKlasoru, QString AMarkaTabani);

    // The text of a key, with the brand rule applied; "[" + key + "]" when neither dictionary has it.
    // Initialises on first use.
    QString LangText(const QString& AKey);
    // Loads the catalogue once (later calls do nothing) and starts the brand fetch.
    void InitializeLanguageSystem();
    bool Hazir() const { return FInitialized; }
    qsizetype FallbackSayisi() const { return FFallback.size(); }

    // Fills ADictionary from a JSON object text (string and number members; the rest skipped); AName only
    // labels the log lines. False (dictionary empty) for a text of 9 characters or fewer or one that is not
    // a JSON object.
    static bool LoadLangFromString(const QString& AData, const QString& AName, TLangSozluk& ADictionary);
    // Fills ADictionary from the language file of ALanguage (UTF-8, byte-order mark allowed); false for a
    // missing file, one of 9 bytes or fewer, or one that is not a JSON object.
    bool LoadLangFromFile(const QString& ALanguage, TLangSozluk& ADictionary) const;
    QString LangFilePath(const QString& ALanguage) const;

    // "NuvraM Kimlik" -> brand + " Kimlik", then any other "NuvraM" -> brand + " Mesaj"; unchanged without a
    // brand.
    QString ApplyOrganizationBrand(const QString& AText) const;
    // Asks ABaseUrl + "/nuvram/api/kurum-marka" for the brand (member "marka"); stores and returns it, or
    // returns empty when the server names none. A request that gets no answer throws std::runtime_error with
    // the client's message. Blocking: worker threads only.
    QString FetchOrganizationBrand(const QString& ABaseUrl);
    // Stores the brand, trimmed.
    void SetOrganizationBrand(const QString& ABrand);
    QString Marka() const;

    // The largest brand answer taken; the download stops there.
    static constexpr std::int64_t kMarkaGovdeSiniri = 16 * 1024;
    // The HTTP settings of the brand request (time-outs and the body limit are set by the request itself).
    THttpAyarlari& HttpAyarlari() { return FHttp; }

private:
    struct TMarkaKutusu {
        mutable std::mutex Kilit;
        QString Marka;
    };
    static QString MarkaCek(const QString& ABaseUrl, THttpAyarlari AAyarlar);
    void MarkaCekmeyiBaslat();

    QString FGomuluVeri;
    QString FDilKlasoru;
    QString FMarkaTabani;
    THttpAyarlari FHttp;
    TLangSozluk FCurrent;
    TLangSozluk FFallback;
    QString FActiveLanguage = QStringLiteral("tr");
    bool FInitialized = false;
    std::shared_ptr<TMarkaKutusu> FMarka = std::make_shared<TMarkaKutusu>();
};

// The process-wide language system: the built-in catalogue, the "lang" folder beside the program, the
// brand from "https://" + the home-server host of the built-in settings.
QString LangText(const QString& AKey);
void InitializeLanguageSystem();
// Program end: frees the dictionaries and forgets the brand; the next lookup starts afresh.
void FinalizeLanguageSystem();

} // namespace nuvra
