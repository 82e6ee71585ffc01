#pragma once
// The bar's profile letter and photo address kept with the session, so that a start signed in shows the same
// user as before it. They name the user, so they are stored protected like the tokens (TokenKoruma.h), in the
// prefs file, and only while someone is signed in; the sign-out deletes them.
//
// Thread rules: main thread only. Never throws.

#include <QString>
#include <QStringList>

namespace nuvra {

struct TProfilKaydi {
    QString Harf;    // empty when none is kept
    QString FotoUrl; // empty when none is kept
};

// Keeps what a page reported for the signed-in user (nothing while signed out).
void ProfilKaydet(const QString& AHarf, const QString& AFotoUrl);
// What is kept; empty when nothing is, or it cannot be opened.
TProfilKaydi ProfilOku();
// The prefs keys of the profile, for the sign-out.
QStringList ProfilAnahtarlari();

} // namespace nuvra
