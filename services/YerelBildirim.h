#pragma once
// The pure side of the local message notifications: reading the parameters of the page's yerel_bildirim
// command, and the room list that gives every chat room one notification name for the window's lifetime.
//
// No QApplication needed; nothing here throws except where said.

#include <QString>
#include <QStringList>

#include <optional>

namespace nuvra {

inline constexpr qsizetype kYerelBildirimBaslikSiniri = 120;
inline constexpr qsizetype kYerelBildirimMetinSiniri = 240;

struct TYerelBildirimIstegi {
    QString Oda;                              // room id; without it nothing is shown
    QString Baslik = QStringLiteral("Nuvra"); // title
    QString Metin;                            // body
    bool Aktif = false;                       // the page has this room open on screen
};

// The parameters of AJson. A member that is missing, null or of another type keeps its default. nullopt when
// AJson is not JSON at all; throws std::invalid_argument when it is a JSON value but no object.
std::optional<TYerelBildirimIstegi> YerelBildirimIstegiOku(const QString& AJson);

// The first AEnFazla characters of AMetin, without leaving half of a surrogate pair at the end.
QString YerelBildirimKes(const QString& AMetin, qsizetype AEnFazla);

// Entries "<room id>=qzoda<n>", in the order the rooms first had a notification; n is the list length at the
// time the room was added, plus one. Room ids are looked up without regard to letter case.
class TYerelBildirimOdalari {
public:
    // The room's notification name; a room met for the first time is added.
    QString AdVer(const QString& AOda);
    // The room whose notification is named exactly AAd.
    std::optional<QString> OdaBul(const QString& AAd) const;
    const QStringList& Satirlar() const { return FSatirlar; }

private:
    QStringList FSatirlar;
};

} // namespace nuvra
