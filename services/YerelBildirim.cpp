/*
 * Parses a notification request out of JSON text, cuts long text to a limit, and keeps the list
 * that ties room ids to notification names. AdVer goes from room to name and appends on a miss;
 * OdaBul goes back from name to room without changing the list.
 */
#include "services/YerelBildirim.h"

#include "base/JsonDeger.h"
#include "base/Utf8.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace nuvra {

namespace {

const QString kAdOneki = QStringLiteral("qzoda");

QString Metin(const nlohmann::ordered_json& AObje, const char* AAd, const QString& AVarsayilan) {
    const auto it = AObje.find(AAd);
    if (it == AObje.end() || !it->is_string())
        return AVarsayilan;
    return Utf8Metin(it->get_ref<const std::string&>());
}

bool Mantiksal(const nlohmann::ordered_json& AObje, const char* AAd, bool AVarsayilan) {
    const auto it = AObje.find(AAd);
    if (it == AObje.end() || !it->is_boolean())
        return AVarsayilan;
    return it->get<bool>();
}

// The value is always "qzoda<n>", so the last "=" separates it even from a room id that holds one.
qsizetype Ayrac(const QString& ASatir) {
    return ASatir.lastIndexOf(QLatin1Char('='));
}

} // namespace

std::optional<TYerelBildirimIstegi> YerelBildirimIstegiOku(const QString& AJson) {
    const auto j = nlohmann::ordered_json::parse(Utf8(AJson), nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded())
        return std::nullopt;
    if (!j.is_object())
        throw std::invalid_argument("yerel_bildirim parametresi JSON nesnesi degil");
    TYerelBildirimIstegi istek;
    // Each field is passed as its own default, so the initial values in the struct stay the single
    // source of defaults.
    istek.Oda = Metin(j, "oda", istek.Oda);
    istek.Baslik = Metin(j, "baslik", istek.Baslik);
    istek.Metin = Metin(j, "metin", istek.Metin);
    istek.Aktif = Mantiksal(j, "aktif", istek.Aktif);
    return istek;
}

QString YerelBildirimKes(const QString& AMetin, qsizetype AEnFazla) {
    if (AMetin.size() <= AEnFazla)
        return AMetin;
    QString s = AMetin.left(AEnFazla);
    // QString counts UTF-16 units and an emoji takes two. With a limit of 120 and an emoji on
    // units 120 and 121, left() keeps only its first half; dropping that half gives 119 units.
    if (!s.isEmpty() && s.back().isHighSurrogate())
        s.chop(1);
    return s;
}

QString TYerelBildirimOdalari::AdVer(const QString& AOda) {
    for (const QString& satir : FSatirlar) {
        const qsizetype ayrac = Ayrac(satir);
        if (QStringView(satir).left(ayrac).compare(AOda, Qt::CaseInsensitive) == 0)
            return satir.mid(ayrac + 1);
    }
    // The number comes from the list length, so the third room gets qzoda3. Names stay unique only
    // as long as entries are never removed.
    const QString ad = kAdOneki + QString::number(FSatirlar.size() + 1);
    FSatirlar << AOda + QLatin1Char('=') + ad;
    return ad;
}

std::optional<QString> TYerelBildirimOdalari::OdaBul(const QString& AAd) const {
    for (const QString& satir : FSatirlar) {
        const qsizetype ayrac = Ayrac(satir);
        // The whole name must match, so qzoda1 does not find the entry of qzoda12.
        if (QStringView(satir).mid(ayrac + 1) == AAd)
            return satir.left(ayrac);
    }
    return std::nullopt;
}

} // namespace nuvra
