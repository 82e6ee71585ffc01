#pragma once
// What a page sends to the shell: the bridge URL forms, the command envelope inside them, and the web
// messages that carry the same envelope. Pure functions that never throw (apart from running out of
// memory); no QApplication needed.
//
// A navigation URL is a bridge URL when, compared case-insensitively, it begins with "qzbridge://" (the
// command text is everything after it), or contains "://qzbridge.invalid/" or "/__qz/" (the command text is
// everything after the first "?p=", empty without one). The command text is form-decoded (FormCoz).

#include <QString>

#include <optional>

namespace nuvra {

// Index in AUrl where the (still encoded) command text starts; AUrl.size() for a bridge URL without "?p=";
// nullopt when AUrl is not a bridge URL.
std::optional<qsizetype> KopruKomutBaslangici(const QString& AUrl);

// The decoded command text of a bridge URL; nullopt when AUrl is not a bridge URL.
std::optional<QString> KopruKomutMetni(const QString& AUrl);

// The envelope's members, each as its plain value text (DuzDeger): a string gives its content, a number,
// boolean or null its literal, an object or array "", a missing member "".
struct TKopruZarfi {
    QString Cmd;
    QString Params; // the command's parameter: normally the JSON text of an object, sent as a string
    QString Cb;     // the page's callback id; the command may reply when it is not empty
};

// nullopt when the command text is not a JSON object (such a command is dropped without a reply).
std::optional<TKopruZarfi> KopruZarfiOku(const QString& AKomutMetni);

// The command name as the table knows it: ASCII letters lower-cased, so that names match
// case-insensitively ("PELLAN_TOKEN_OKU" is "pellan_token_oku").
QString KomutAdiKucuk(const QString& ACmd);

// A posted web message (WebMessageAsJSON) as a command text, or nullopt when it is not one: the text is
// trimmed; a JSON string is unwrapped to its content (a page may post the envelope's JSON text as a
// string); trimmed again, it must begin with "{" and contain "\"cmd\"".
std::optional<QString> WebMesajiKomutMetni(const QString& AWebMessageAsJson);

// The bridge URL that carries a command JSON text to the dispatcher: "https://127.0.0.1/__qz/?p=" followed
// by the form-encoded text.
QString KopruKomutUrl(const QString& AJson);

// Delphi's Trim: every character up to the space removed from both ends.
QString KontrolKirp(const QString& AMetin);

} // namespace nuvra
