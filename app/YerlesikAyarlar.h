#pragma once
// Built-in settings: the ecosystem's hosts and the probe endpoints. They live in "nuvra_ayar.ini" beside
// the program (section [sunucu]); NUVRA_AYAR_DOSYASI names another file and then wins. A missing key or an
// invalid value takes its built-in default.

#include <QString>
#include <QStringList>

#include <cstdint>

namespace nuvra {

struct TYerlesikAyarlar {
    QString EvSunucusu;          // home-server host, first label "m.", optionally with ":port"
    QString SohbetKokeni;        // chat-app origin
    QStringList MesajSunuculari; // messaging-server hosts
    QString KimlikSunucusu;      // identity host
    QString AnaSite;             // main web site origin
    QString Yoklama204Birincil;
    QString Yoklama204Ikincil;
    QString CaDosyasi; // extra CA bundle (PEM) for the HTTP client; empty for none
    // Base64 of the Ed25519 public key updates must be signed with (guncelleme_imza_anahtari); empty: no
    // signature is asked for and the manifest's SHA-256 is required instead.
    QString GuncellemeImzaAnahtari;
    // Domains whose every host counts as the ecosystem's own (an organisation's domain); the app domain
    // (the home-server host without "m." and port) unless the file names others.
    QStringList EkosistemAlanlari;

    // The built-in values, all derived from one home-server host.
    static TYerlesikAyarlar Varsayilan(const QString& AEvSunucusu = QStringLiteral("m.nuvrabiz.com"));

    // Reads the file and writes exactly one log line on how it went (missing, unreadable, partly invalid,
    // read). Never fails: whatever cannot be used is replaced by its default.
    static TYerlesikAyarlar Oku(const QString& ADosya);

    // The file the program reads: NUVRA_AYAR_DOSYASI when set, else "<program folder>/nuvra_ayar.ini".
    static QString DosyaYolu(const QString& AProgramKlasoru);
};

// Loads the process-wide settings (once, at start, on the main thread).
void YerlesikAyarlariYukle(const QString& AProgramKlasoru);
// The process-wide settings; the built-in values until YerlesikAyarlariYukle has run.
const TYerlesikAyarlar& YerlesikAyarlar();
// Counts the loads: what is derived from the settings and kept is derived again when it has changed.
std::uint64_t YerlesikAyarlarNesli();

} // namespace nuvra
