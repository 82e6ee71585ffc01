#pragma once
// The one definition of the ecosystem's own hosts, and the reading of a URL's host that it rests on.
//
// A host is read as a browser reads it (WHATWG URL parsing for the special schemes): tabs and newlines
// dropped, "\" taken for "/", any run of slashes after the scheme skipped, user-info cut at the last "@",
// the host percent-decoded, IDNA-mapped and lower-cased, IPv4 in every numeric form a browser takes
// ("0x7f.1", "2130706433", "0177.0.0.1") written as a dotted quad, IPv6 in brackets written compressed, the
// scheme's default port dropped. One trailing dot of a name is dropped as well (the same server answers).
//
// A host is the ecosystem's only over HTTPS (https, wss): when it is one of the hosts the built-in settings
// name or derive (home server, chat origin, messaging servers, identity server, main site, and "t.", "s.",
// "kim.", "m." and the bare app domain; a port the settings give must match, a host named without one
// matches only the default port), or when it is a name under one of the domains of `ekosistem_alanlari`
// (any port). A plain-http URL (http, ws) is the ecosystem's only where the settings name its origin with
// "http://" (the chat origin, the main site, or an "http://host:port" entry of `ekosistem_alanlari`), and
// then only on that origin's port. Everything else, IP literals the settings do not name among them, is
// foreign.
//
// Pure functions over their inputs (the overloads without a definition use the built-in settings); any
// thread; never throw apart from running out of memory.

#include <QList>
#include <QString>
#include <QStringList>

namespace nuvra {

struct TYerlesikAyarlar;

struct TWebAdresi {
    enum class THostTuru { Yok, Ad, Ipv4, Ipv6 };
    QString Sema; // lower-case, without ":"; empty when the text has no scheme
    // True for an http or https URL (or another special scheme: ws, wss, ftp) whose host could be read.
    bool Gecerli = false;
    THostTuru Tur = THostTuru::Yok;
    QString Host;                  // "kim.nuvra.localhost", "127.0.0.1", "[::1]"
    int Port = -1;                 // -1: none given, or the scheme's default
    bool KullaniciBilgisi = false; // the URL carried user-info ("a@", "a:b@")

    bool Web() const { return Gecerli && (Sema == QLatin1String("http") || Sema == QLatin1String("https")); }
    // The port the browser connects to: the given one, else the scheme's default.
    int EtkinPort() const;
    // "scheme://host[:port]", the origin as a browser serialises it; empty when not Gecerli.
    QString Koken() const;
};

TWebAdresi WebAdresiOku(const QString& AUrl);

// A host as the settings name it: "host" or "host:port" (no scheme). Port -1 when none is given.
struct TAdliHost {
    QString Host;
    int Port = -1;
    bool DuzHttp = false; // named with "http://": counts for plain http on its port, never for https
};

struct TEkosistemTanimi {
    QList<TAdliHost> Hostlar; // named or derived by the settings
    QStringList Alanlar;      // every name under one of these (and the domain itself) is the ecosystem's

    static TEkosistemTanimi Ayarlardan(const TYerlesikAyarlar& AAyar);
    static TEkosistemTanimi Yerlesik(); // from the process-wide built-in settings
};

bool EkosistemHostuMu(const TWebAdresi& AAdres, const TEkosistemTanimi& ATanim);
// True for an http or https URL of an ecosystem host.
bool EkosistemUrlsiMi(const QString& AUrl, const TEkosistemTanimi& ATanim);
bool EkosistemUrlsiMi(const QString& AUrl);

// A host on this machine or the local network that the program shows inside without trusting it:
// "localhost", a 127.0.0.0/8, 10.0.0.0/8 or 192.168.0.0/16 literal, or [::1]. Never the ecosystem's.
bool YerelAgHostuMu(const TWebAdresi& AAdres);

// The domain list of `ekosistem_alanlari`: lower-cased names of at least two labels without a port,
// one trailing dot dropped, and plain-http origins "http://host[:port]" kept as such (an origin's
// serialisation). False when any entry is neither.
bool EkosistemAlanlariOku(const QString& ADeger, QStringList& AAlanlar);

} // namespace nuvra
