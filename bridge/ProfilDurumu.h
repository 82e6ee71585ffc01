#pragma once
// The profile state a page reports for the navigation bar, read from its JSON text. Pure; any thread.

#include <QString>

namespace nuvra {

struct TProfilDurumu {
    bool Login = false;
    QString Harf = QStringLiteral("?"); // one character, upper case
    QString Ad;
    QString FotoUrl;
};

// {"login","harf","ad","foto_url"}: login is true for the JSON literal true or a text equal to "true" in
// any letter case; the letter is the first character of harf upper-cased, "?" when harf is empty. A text
// that is not a JSON object gives the defaults. Never throws (apart from running out of memory).
TProfilDurumu ProfilDurumuCozumle(const QString& AJson);

} // namespace nuvra
