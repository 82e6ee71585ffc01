#pragma once
// The per-user key that protects the sign-in tokens at rest (32 bytes, for AES-256). It comes from one of two
// sources: the desktop's Secret Service when a session keyring answers (an item in its default collection),
// else a key file of exactly 32 bytes, mode 0600, in the per-user data folder ("Nuvra", created 0700). The
// keyring item is labelled "Nuvra token anahtari" and carries the attributes application=Nuvra and
// nuvra-anahtar=token-koruma.
//
// Which source new values are protected under is decided once per process, on first need, and kept; a locked
// default collection is asked to unlock then, once (platform/GizliServis.h), and declined or left unanswered
// it means the key file for the process. A reader names the source a value was protected under, so values
// of either source stay readable while that source has its key.
//
// Reading never creates or replaces a key. Only preparing a key for protecting does: a missing key is made;
// a damaged one (a key file of the wrong size, unreadable, not a regular file of the user's, or open to
// others; a keyring item of the wrong size) is set aside, never deleted, and a new key is made. A key file
// that others may read is refused rather than repaired: it may have been read, so it no longer keeps the
// tokens secret.
//
// Thread rules: main thread. Never throws. Logs only what it changes (tag "[OT647-PREFS]"), and the source
// once decided.

#include <QByteArray>
#include <QString>

#include <optional>

namespace nuvra::platform {

inline constexpr int kKorumaAnahtariBoyu = 32;

enum class TAnahtarKaynagi {
    Anahtarlik, // the Secret Service
    Dosya       // the key file
};

struct TKorumaAnahtari {
    TAnahtarKaynagi Kaynak = TAnahtarKaynagi::Dosya;
    QByteArray Anahtar; // kKorumaAnahtariBoyu bytes, or empty when there is none
    QString Neden;      // why there is none, for the caller's log line
    bool Var() const { return Anahtar.size() == kKorumaAnahtariBoyu; }
};

// The source that new values are protected under (decided on the first call of the process).
TAnahtarKaynagi KorumaKaynagi();

// Which decision of the source KorumaKaynagi() stands on: one per process, counted from 1 (a test that makes
// the process new again makes a new one); 0 before the first. What is said once about the source is said once
// per decision.
int KorumaKaynagiKarari();

// The key of AKaynak for opening a stored value; no key (with the reason) when it is missing or damaged, or
// when AKaynak is the Secret Service and this process has none.
TKorumaAnahtari KorumaAnahtariOku(TAnahtarKaynagi AKaynak);

// The key of the process's source for protecting, made when missing and replaced when damaged (see above);
// no key (with the reason) when neither can be done.
TKorumaAnahtari KorumaAnahtariHazirla();

// The key file's path (its folder may not exist yet); empty when there is no per-user data folder.
QString KorumaAnahtarDosyasi();

// Tests: where the Secret Service is looked for. nullopt: on the user's session bus (the default); an
// address: on that bus; an empty text: nowhere (the key file is used). Forgets the decided source and every
// key held, as a new process would.
void GizliServisBusAyarla(std::optional<QString> AAdres);

} // namespace nuvra::platform
