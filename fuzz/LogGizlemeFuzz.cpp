// Log masking of page text: a value given under a credential key never reaches the log, in whatever JSON
// the page wraps it, at whatever depth of JSON-in-a-string, in a query or in a bridge URL; log lines never
// carry control characters.
#include "base/JsonDeger.h"
#include "bridge/FormKodlama.h"
#include "bridge/KopruLogGizleme.h"
#include "bridge/KopruZarfi.h"
#include "FuzzOrtak.h"

#include <nlohmann/json.hpp>

#include <fuzzer/FuzzedDataProvider.h>

using namespace nuvra;
using namespace nuvra::fuzz;

namespace {

// Spellings of the credential names, as JSON text of the member name (quotes included).
const char* const kAdlar[] = {
    R"("token")",         R"("refresh_token")", R"("matrix_token")",     R"("TOKEN")",
    R"("Refresh_Token")", R"("\u0074oken")",    R"("matrix_tok\u0065n")"};
const char* const kSorguAdlari[] = {"token",    "refresh_token", "matrix_token",
                                    "nuvra_at", "access_token",  "NUVRA_AT"};
const std::string kYerTutucu = "qqYERTUTUCUqq";

// A secret as pages carry them: letters, digits and "-_." (JWTs, opaque tokens), long enough that it
// cannot appear by chance in the text around it.
QString Sir(FuzzedDataProvider& AVeri) {
    std::string s = AVeri.ConsumeRandomLengthString(64);
    std::string sir;
    for (const char c : s)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_' || c == '.')
            sir += c;
    while (sir.size() < 10)
        sir += "Zq9";
    return QString::fromStdString("S3" + sir);
}

// The member's value in JSON text: a string, a number, an array or an object that hold the secret.
std::string DegerMetni(const QString& ASir, int ATur) {
    const std::string s = ASir.toStdString();
    switch (ATur) {
    case 0:
        return '"' + s + '"';
    case 1:
        return "[\"" + s + "\",1]";
    case 2:
        return "{\"a\":\"" + s + "\"}";
    default:
        return "\"" + s + "\\n\"";
    }
}

// Inserts the placeholder member into the first object of AJson that a depth-first walk reaches after
// ASira objects (the top level when there are fewer).
bool UyeEkle(nlohmann::ordered_json& AJson, int& ASira) {
    if (AJson.is_object()) {
        if (ASira-- <= 0) {
            AJson[kYerTutucu] = kYerTutucu;
            return true;
        }
        for (auto& [ad, deger] : AJson.items())
            if (UyeEkle(deger, ASira))
                return true;
    } else if (AJson.is_array()) {
        for (auto& deger : AJson)
            if (UyeEkle(deger, ASira))
                return true;
    }
    return false;
}

void SirGorunmez(const QString& AGizli, const QString& ASir, const QString& AGirdi) {
    Gerekli(!AGizli.contains(ASir), "kimlik anahtarindaki deger loga ulasmaz",
            QStringLiteral("girdi: ") + AGirdi + QStringLiteral("\ncikti: ") + AGizli);
}

void KontrolKarakteriYok(const QString& ALog, const QString& AGirdi) {
    for (const QChar c : ALog)
        Gerekli(c.unicode() >= 32 && c.unicode() != 127, "log metni kontrol karakteri tasimaz", AGirdi);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AVeri, size_t ABoyut) {
    return Koru([&] {
        FuzzedDataProvider veri(AVeri, ABoyut);
        const QString sir = Sir(veri);
        const char* ad = veri.PickValueInArray(kAdlar);
        const char* sorguAdi = veri.PickValueInArray(kSorguAdlari);
        const int tur = veri.ConsumeIntegralInRange(0, 3);
        const int derinlik = veri.ConsumeIntegralInRange(0, 4);
        int sira = veri.ConsumeIntegralInRange(0, 8);
        const qsizetype kesim = veri.ConsumeIntegralInRange<qsizetype>(-1, 400);
        const QString serbest = Kalan(veri);

        // Any page text: masking never fails and log lines stay single lines.
        KontrolKarakteriYok(KopruLogMetni(serbest, kesim), serbest);
        KontrolKarakteriYok(KopruUrlLogMetni(serbest, kesim), serbest);
        // (Masking is not idempotent on text whose escaping is broken several levels deep; the log masks
        // once, and what the secret rule below demands holds.)
        KimlikBilgisiGizle(serbest);

        // The page's JSON (or an empty object) with a credential member at some object in it.
        nlohmann::ordered_json belge = JsonCozumle(serbest).value_or(nlohmann::ordered_json::object());
        if (!belge.is_object() && !belge.is_array())
            belge = nlohmann::ordered_json::object();
        if (!UyeEkle(belge, sira)) {
            belge = nlohmann::ordered_json::object();
            belge[kYerTutucu] = kYerTutucu;
        }
        std::string metin = belge.dump();
        const std::string tutucuUye = '"' + kYerTutucu + "\":\"" + kYerTutucu + '"';
        const size_t yer = metin.find(tutucuUye);
        if (yer == std::string::npos || metin.find(sir.toStdString()) != std::string::npos)
            return;
        metin.replace(yer, tutucuUye.size(), std::string(ad) + ':' + DegerMetni(sir, tur));

        // Carried as the envelope's params, a string inside a string as often as the depth says.
        QString sayfaMetni = Utf8Metin(metin);
        for (int d = 0; d < derinlik; ++d) {
            const nlohmann::ordered_json zarf = {{"cmd", "x"}, {"params", Utf8(sayfaMetni)}, {"_cb", "c1"}};
            sayfaMetni = Utf8Metin(zarf.dump());
        }
        SirGorunmez(KimlikBilgisiGizle(sayfaMetni), sir, sayfaMetni);
        SirGorunmez(KopruLogMetni(sayfaMetni, kesim), sir, sayfaMetni);
        // Cut anywhere, not even the secret's beginning shows (unless the page's own text holds it).
        const QString yarim = sir.left(sir.size() / 2);
        if (!Utf8Metin(metin).remove(sir).contains(yarim)) {
            const QString kesik = sayfaMetni.left(sayfaMetni.indexOf(sir) + sir.size() / 2);
            SirGorunmez(KimlikBilgisiGizle(kesik), yarim, kesik);
        }

        // In a bridge URL, and as a query parameter.
        const QString kopruUrl = KopruKomutUrl(sayfaMetni);
        SirGorunmez(KopruUrlKimlikGizle(kopruUrl), FormKodla(sir), kopruUrl);
        SirGorunmez(FormCoz(KopruUrlKimlikGizle(kopruUrl)), sir, kopruUrl);
        SirGorunmez(KopruUrlLogMetni(kopruUrl, kesim), FormKodla(sir), kopruUrl);
        // The page's text beside it may not hold the secret itself.
        const QString yanindaki = FormKodla(serbest.left(40));
        if (yanindaki.contains(sir))
            return;
        const QString sorgu = QStringLiteral("https://t.x/panel/chat.html?a=") + yanindaki +
                              QLatin1Char('&') + QLatin1String(sorguAdi) + QLatin1Char('=') + sir +
                              QStringLiteral("&b=1");
        SirGorunmez(KopruUrlLogMetni(sorgu, kesim), sir, sorgu);
        SirGorunmez(KopruLogMetni(sorgu, kesim), sir, sorgu);
    });
}
