/*
 * Turns text keys into display texts and puts the organisation's brand into them. The first lookup
 * loads the built-in catalogue, or the language file if that fails, and then starts a worker that
 * asks the server for the brand. The worker and the object share only the locked box in FMarka, so
 * texts carry the product name until the brand arrives and change from the next lookup on. The
 * dictionaries keep the raw texts; the brand is applied to each result. The free functions at the
 * end forward to one instance that is built on demand.
 */
#include "services/uNuvraMLang.h"

#include "app/uMatrix_Sabit.h"
#include "app/uMatrixLogger.h"
#include "app/YerlesikAyarlar.h"
#include "base/Utf8.h"
#include "platform/Zaman.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <nlohmann/json.hpp>

#include <exception>
#include <optional>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace nuvra {
namespace {

const QString kUrun = u"NuvraM"_s;
const QString kUrunKimlik = u"NuvraM Kimlik"_s;

// Stores the string and number members of a parsed object; nullopt when it is not an object.
bool UyeleriAl(const std::optional<nlohmann::ordered_json>& AJson, TLangSozluk& ASozluk) {
    if (!AJson || !AJson->is_object())
        return false;
    for (const auto& [anahtar, deger] : AJson->items()) {
        // Strings are stored decoded and numbers as their JSON text, so 12 becomes "12". Booleans,
        // nulls, arrays and nested objects are skipped without failing the load.
        if (deger.is_string())
            ASozluk.insert(Utf8Metin(anahtar), Utf8Metin(deger.get<std::string>()));
        else if (deger.is_number())
            ASozluk.insert(Utf8Metin(anahtar), Utf8Metin(deger.dump()));
    }
    return true;
}

// The last argument of parse turns exceptions off: a syntax error gives a discarded value, which
// becomes nullopt here.
std::optional<nlohmann::ordered_json> Cozumle(const QByteArray& AUtf8) {
    auto j =
        nlohmann::ordered_json::parse(AUtf8.constData(), AUtf8.constData() + AUtf8.size(), nullptr, false);
    if (j.is_discarded())
        return std::nullopt;
    return j;
}

} // namespace

TDilSistemi::TDilSistemi(QString AGomuluVeri, QString ADilKlasoru, QString AMarkaTabani)
    : FGomuluVeri(std::move(AGomuluVeri)), FDilKlasoru(std::move(ADilKlasoru)),
      FMarkaTabani(std::move(AMarkaTabani)) {}

QString TDilSistemi::LangText(const QString& AKey) {
    if (!FInitialized)
        InitializeLanguageSystem();
    // The active dictionary wins over the fallback; a key found in neither comes back in brackets,
    // so a missing text is visible on screen.
    if (auto it = FCurrent.constFind(AKey); it != FCurrent.cend())
        return ApplyOrganizationBrand(*it);
    if (auto it = FFallback.constFind(AKey); it != FFallback.cend())
        return ApplyOrganizationBrand(*it);
    return u"["_s + AKey + u"]"_s;
}

void TDilSistemi::InitializeLanguageSystem() {
    if (FInitialized)
        return;
    try {
        TMatrixLogger::Info(u"[LANG] Dil sistemi baslatiliyor..."_s);
        FCurrent.clear();
        FFallback.clear();
        FActiveLanguage = u"tr"_s;
        TMatrixLogger::Info(u"[LANG] Turkce gomulu veriden yukleniyor..."_s);
        if (LoadLangFromString(FGomuluVeri, u"TR"_s, FFallback)) {
            TMatrixLogger::Info(u"[LANG] Turkce basariyla yuklendi: "_s + QString::number(FFallback.size()) +
                                u" key"_s);
        } else {
            TMatrixLogger::Warning(u"[LANG] Gomulu veri yuklenemedi, dosyadan deneniyor..."_s);
            if (!LoadLangFromFile(u"tr"_s, FFallback))
                TMatrixLogger::Warning(u"[LANG] Turkce yuklenemedi! Key adlari gorunecek."_s);
        }
        // The active dictionary starts as a copy of the fallback. The flag below is set even when
        // both sources failed, so later lookups return bracketed keys instead of loading again
        // each time.
        FCurrent = FFallback;
        FInitialized = true;
        TMatrixLogger::Info(u"[LANG] Dil sistemi hazir. Aktif dil: "_s + FActiveLanguage +
                            u", Fallback key sayisi: "_s + QString::number(FFallback.size()));
        MarkaCekmeyiBaslat();
    } catch (const std::exception& e) {
        // Also marked as initialised after an exception, otherwise each lookup would repeat the
        // failing start.
        FInitialized = true;
        FActiveLanguage = u"tr"_s;
        TMatrixLogger::Error(u"[LANG] InitializeLanguageSystem HATA: "_s + QString::fromUtf8(e.what()));
    }
}

// Called at the end of initialisation, so once per object. With an empty base MarkaCek returns
// empty without sending a request, and any failure is only logged: the product name then stays.
void TDilSistemi::MarkaCekmeyiBaslat() {
    // The worker keeps what it needs by value: the object may be gone before the server answers.
    platform::Zaman().Isci([taban = FMarkaTabani, ayarlar = FHttp, kutu = FMarka] {
        try {
            const QString marka = MarkaCek(taban, ayarlar);
            if (marka.isEmpty()) {
                TMatrixLogger::Info(u"[LANG] OT653 kurum markasi yok - urun markasi kalir"_s);
                return;
            }
            {
                // The lock covers just the assignment; the request before it can take seconds and
                // must not block lookups, which take the same lock in Marka().
                std::lock_guard kilit(kutu->Kilit);
                kutu->Marka = marka;
            }
            TMatrixLogger::Info(u"[LANG] OT653 kurum markasi: "_s + marka);
        } catch (const std::exception& e) {
            TMatrixLogger::Warning(u"[LANG] OT653 marka cekilemedi: "_s + QString::fromUtf8(e.what()));
        }
    });
}

bool TDilSistemi::LoadLangFromString(const QString& AData, const QString& AName, TLangSozluk& ADictionary) {
    ADictionary.clear();
    try {
        // The length is counted in UTF-16 units. The shortest object with a one-letter key and
        // value, {"a":"b"}, has 9 and is still refused; one more character passes.
        if (AData.size() <= 9) {
            TMatrixLogger::Warning(u"[LANG] Gomulu "_s + AName + u" verisi bos!"_s);
            return false;
        }
        if (!UyeleriAl(Cozumle(AData.toUtf8()), ADictionary)) {
            ADictionary.clear();
            TMatrixLogger::Error(u"[LANG] Gomulu "_s + AName + u" JSON parse hatasi"_s);
            return false;
        }
        TMatrixLogger::Info(u"[LANG] Gomulu "_s + AName + u" yuklendi: "_s +
                            QString::number(ADictionary.size()) + u" key"_s);
        return true;
    } catch (const std::exception& e) {
        ADictionary.clear();
        TMatrixLogger::Error(u"[LANG] LoadLangFromString("_s + AName + u") HATA: "_s +
                             QString::fromUtf8(e.what()));
        return false;
    }
}

QString TDilSistemi::LangFilePath(const QString& ALanguage) const {
    return QDir(FDilKlasoru).filePath(ALanguage + u".json"_s);
}

bool TDilSistemi::LoadLangFromFile(const QString& ALanguage, TLangSozluk& ADictionary) const {
    ADictionary.clear();
    const QString yol = LangFilePath(ALanguage);
    try {
        const QFileInfo bilgi(yol);
        if (!bilgi.exists()) {
            TMatrixLogger::Warning(u"[LANG] Dil dosyasi bulunamadi: "_s + yol);
            return false;
        }
        QFile dosya(yol);
        // A file that cannot be opened counts as size -1 and so takes the same way out as one that
        // is too short.
        const qint64 boyut = dosya.open(QIODevice::ReadOnly) ? dosya.size() : -1;
        if (boyut <= 9) {
            TMatrixLogger::Warning(u"[LANG] Dil dosyasi bos veya bozuk: "_s + yol + u" ("_s +
                                   QString::number(boyut) + u" byte)"_s);
            return false;
        }
        QByteArray veri = dosya.readAll();
        // The three bytes of a UTF-8 byte-order mark are dropped before the text is counted and
        // parsed.
        if (veri.startsWith("\xEF\xBB\xBF"))
            veri.remove(0, 3);
        TMatrixLogger::Info(u"[LANG] Dosya okundu: "_s + ALanguage + u" ("_s +
                            QString::number(QString::fromUtf8(veri).size()) + u" karakter)"_s);
        if (!UyeleriAl(Cozumle(veri), ADictionary)) {
            ADictionary.clear();
            TMatrixLogger::Error(u"[LANG] JSON parse hatasi: "_s + yol);
            return false;
        }
        TMatrixLogger::Info(u"[LANG] Yuklendi: "_s + ALanguage + u" ("_s +
                            QString::number(ADictionary.size()) + u" key)"_s);
        return true;
    } catch (const std::exception& e) {
        ADictionary.clear();
        TMatrixLogger::Error(u"[LANG] Dosya okuma hatasi ("_s + ALanguage + u"): "_s +
                             QString::fromUtf8(e.what()));
        return false;
    }
}

// With the brand "Kurum", "NuvraM Kimlik" becomes "Kurum Kimlik" and "NuvraM'a" becomes "Kurum
// Mesaj'a". The brand is read once, so one text never mixes two brands.
QString TDilSistemi::ApplyOrganizationBrand(const QString& AText) const {
    const QString marka = Marka();
    if (marka.isEmpty() || !AText.contains(kUrun))
        return AText;
    QString s = AText;
    // The identity title first, so that its "NuvraM" does not become "<brand> Mesaj Kimlik".
    const QString yerTutucu = QString(QChar(0xE000));
    s.replace(kUrunKimlik, yerTutucu);
    s.replace(kUrun, marka + u" Mesaj"_s);
    // The placeholder, a private-use character, is resolved last, so a brand that itself contains
    // the product word is not replaced a second time.
    s.replace(yerTutucu, marka + u" Kimlik"_s);
    return s;
}

// AAyarlar is a copy, so the limits set below do not reach the caller's settings. A request that
// fails throws; an empty base, a status other than 200 or an answer without a string "marka" gives
// an empty result.
QString TDilSistemi::MarkaCek(const QString& ABaseUrl, THttpAyarlari AAyarlar) {
    QString b = ABaseUrl.trimmed();
    if (b.isEmpty())
        return {};
    // The path added below starts with a slash, so trailing ones are removed: "host//" becomes
    // "host".
    while (b.endsWith(u'/'))
        b.chop(1);
    AAyarlar.BaglantiZamanAsimiMs = 4000;
    AAyarlar.YanitZamanAsimiMs = 6000;
    // The brand is shown to the user as the program's own name: never taken from a plain http answer.
    AAyarlar.YalnizHttps = true;
    // A name and little else: a larger answer is not a brand and stops at this limit while it downloads.
    AAyarlar.GovdeSiniri = kMarkaGovdeSiniri;
    const THttpSonuc sonuc = THttpIstemci(std::move(AAyarlar)).Get(b + u"/nuvram/api/kurum-marka"_s);
    if (!sonuc)
        throw std::runtime_error(Utf8(sonuc.HataMetni()));
    if (sonuc.Durum() != 200)
        return {};
    const auto j = Cozumle(sonuc.Yanit().Govde);
    if (!j || !j->is_object())
        return {};
    const auto it = j->find("marka");
    if (it == j->end() || !it->is_string())
        return {};
    return Utf8Metin(it->get<std::string>()).trimmed();
}

// An empty answer leaves a brand stored earlier in place.
QString TDilSistemi::FetchOrganizationBrand(const QString& ABaseUrl) {
    const QString marka = MarkaCek(ABaseUrl, FHttp);
    if (!marka.isEmpty())
        SetOrganizationBrand(marka);
    return marka;
}

// An empty or blank brand switches the replacement off again.
void TDilSistemi::SetOrganizationBrand(const QString& ABrand) {
    std::lock_guard kilit(FMarka->Kilit);
    FMarka->Marka = ABrand.trimmed();
}

// Returns a copy made under the lock, so the caller can use it while the worker stores a new one.
QString TDilSistemi::Marka() const {
    std::lock_guard kilit(FMarka->Kilit);
    return FMarka->Marka;
}

namespace {

std::unique_ptr<TDilSistemi>& Surecin() {
    static std::unique_ptr<TDilSistemi> dil;
    return dil;
}

// Uses the configured language folder, or "lang" under the current directory when none is set.
TDilSistemi& SurecinDili() {
    auto& dil = Surecin();
    if (!dil) {
        QString klasor = UygulamaKlasorleri().DilKlasoru;
        if (klasor.isEmpty())
            klasor = QDir::current().filePath(u"lang"_s);
        dil = std::make_unique<TDilSistemi>(GomuluTurkceKatalog(), klasor,
                                            u"https://"_s + YerlesikAyarlar().EvSunucusu);
        // Must be set before initialisation, because the brand worker copies the HTTP settings
        // when it starts.
        dil->HttpAyarlari().CaDosyasi = YerlesikAyarlar().CaDosyasi;
    }
    return *dil;
}

} // namespace

QString LangText(const QString& AKey) {
    return SurecinDili().LangText(AKey);
}

void InitializeLanguageSystem() {
    SurecinDili().InitializeLanguageSystem();
}

// A brand worker still running keeps its own share of the old box, so its late result does not
// reach the next instance.
void FinalizeLanguageSystem() {
    Surecin().reset();
}

} // namespace nuvra
