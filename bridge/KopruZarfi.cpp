/*
 * Turns page input into a command envelope. A bridge URL passes through KopruKomutMetni, a web
 * message through WebMesajiKomutMetni, and KopruZarfiOku can then parse either text. KopruKomutUrl
 * goes the other way, building a URL that KopruKomutBaslangici recognises by its "/__qz/" part.
 */
#include "bridge/KopruZarfi.h"

#include "base/JsonDeger.h"
#include "base/Utf8.h"
#include "bridge/FormKodlama.h"

namespace nuvra {

namespace {
const QString kQzbridge = QStringLiteral("qzbridge://");
} // namespace

std::optional<qsizetype> KopruKomutBaslangici(const QString& AUrl) {
    if (AUrl.startsWith(kQzbridge, Qt::CaseInsensitive))
        return kQzbridge.size();
    if (!AUrl.contains(QLatin1String("://qzbridge.invalid/"), Qt::CaseInsensitive) &&
        !AUrl.contains(QLatin1String("/__qz/"), Qt::CaseInsensitive))
        return std::nullopt;
    const qsizetype p = AUrl.indexOf(QLatin1String("?p="), 0, Qt::CaseInsensitive);
    return p < 0 ? AUrl.size() : p + 3;
}

std::optional<QString> KopruKomutMetni(const QString& AUrl) {
    const std::optional<qsizetype> bas = KopruKomutBaslangici(AUrl);
    if (!bas)
        return std::nullopt;
    return FormCoz(AUrl.mid(*bas));
}

std::optional<TKopruZarfi> KopruZarfiOku(const QString& AKomutMetni) {
    const std::optional<nlohmann::ordered_json> j = JsonCozumle(AKomutMetni);
    if (!j || !j->is_object())
        return std::nullopt;
    TKopruZarfi z;
    z.Cmd = DuzDeger(*j, "cmd");
    z.Params = DuzDeger(*j, "params");
    z.Cb = DuzDeger(*j, "_cb");
    return z;
}

QString KomutAdiKucuk(const QString& ACmd) {
    QString s = ACmd;
    // toLower would also fold letters outside ASCII, such as the Kelvin sign to "k", and match
    // names it should not.
    for (QChar& c : s)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return s;
}

QString KontrolKirp(const QString& AMetin) {
    qsizetype bas = 0;
    qsizetype son = AMetin.size();
    while (bas < son && AMetin[bas].unicode() <= u' ')
        ++bas;
    while (son > bas && AMetin[son - 1].unicode() <= u' ')
        --son;
    return AMetin.mid(bas, son - bas);
}

std::optional<QString> WebMesajiKomutMetni(const QString& AWebMessageAsJson) {
    QString metin = KontrolKirp(AWebMessageAsJson);
    if (metin.isEmpty())
        return std::nullopt;
    // A string that fails to parse keeps its opening quote and is then refused by the brace test
    // below.
    if (metin.startsWith(u'"')) {
        const std::optional<nlohmann::ordered_json> j = JsonCozumle(metin);
        if (j && j->is_string())
            metin = Utf8Metin(j->get_ref<const std::string&>());
    }
    metin = KontrolKirp(metin);
    // This is only a text test, so a nested "cmd" passes too; KopruZarfiOku does the real parsing.
    if (!metin.startsWith(u'{') || !metin.contains(QLatin1String("\"cmd\"")))
        return std::nullopt;
    return metin;
}

QString KopruKomutUrl(const QString& AJson) {
    return QStringLiteral("https://127.0.0.1/__qz/?p=") + FormKodla(AJson);
}

} // namespace nuvra
