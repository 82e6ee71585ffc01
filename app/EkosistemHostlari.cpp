/*
 * Reduces URLs and configured host texts to one canonical form and decides by plain string and
 * port comparison whether a URL belongs to the ecosystem. A URL goes through WebAdresiOku, which
 * splits off scheme and user-info, then OtoriteOku for the port, then HostOku, which picks the
 * IPv6, IPv4 or name reader. Settings entries pass through the same OtoriteOku, so both sides of a
 * later comparison are normalised alike. The resulting definition holds exact hosts and whole
 * domains, and EkosistemHostuMu checks the hosts first. The definition built from the process-wide
 * settings is cached behind a mutex; the other functions keep no state between calls.
 */
#include "app/EkosistemHostlari.h"

#include "app/YerlesikAyarlar.h"

#include <QByteArray>
#include <QUrl>

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace nuvra {

namespace {

bool OzelSema(const QString& ASema) {
    return ASema == QLatin1String("http") || ASema == QLatin1String("https") ||
           ASema == QLatin1String("ws") || ASema == QLatin1String("wss") || ASema == QLatin1String("ftp");
}

// Returns -1 for a scheme without a known default. Callers also use -1 for "no port", so the two
// meanings meet without a special case.
int VarsayilanPort(const QString& ASema) {
    if (ASema == QLatin1String("http") || ASema == QLatin1String("ws"))
        return 80;
    if (ASema == QLatin1String("https") || ASema == QLatin1String("wss"))
        return 443;
    if (ASema == QLatin1String("ftp"))
        return 21;
    return -1;
}

bool AsciiHarf(QChar A) {
    return (A >= 'a' && A <= 'z') || (A >= 'A' && A <= 'Z');
}
bool AsciiRakam(QChar A) {
    return A >= '0' && A <= '9';
}

// Forbidden domain code points (after IDNA): these end or change a host in a browser, so a host that
// holds one is no host at all.
bool YasakAlanKarakteri(QChar A) {
    const char16_t c = A.unicode();
    // Controls and space are refused here as well as in the URL reader, because percent-decoding
    // can bring them back: "a%20b" becomes "a b" only after the outer text was trimmed.
    if (c <= 0x20 || c == 0x7F)
        return true;
    switch (c) {
    case '#':
    case '%':
    case '/':
    case ':':
    case '<':
    case '>':
    case '?':
    case '@':
    case '[':
    case '\\':
    case ']':
    case '^':
    case '|':
        return true;
    default:
        return false;
    }
}

// One part of an IPv4 address: decimal, octal with a leading "0", hex with "0x". nullopt for anything else.
std::optional<std::uint64_t> Ipv4Sayisi(QString AParca) {
    if (AParca.isEmpty())
        return std::nullopt;
    // The base follows from the prefix, which is then cut off. The length test keeps a lone "0"
    // decimal, while "010" is read in base 8 and gives 8.
    int taban = 10;
    if (AParca.size() >= 2 &&
        (AParca.startsWith(QLatin1String("0x")) || AParca.startsWith(QLatin1String("0X")))) {
        AParca.remove(0, 2);
        taban = 16;
    } else if (AParca.size() >= 2 && AParca.startsWith(QLatin1Char('0'))) {
        AParca.remove(0, 1);
        taban = 8;
    }
    // A bare "0x" has nothing left after its prefix and counts as zero, not as an error.
    if (AParca.isEmpty())
        return 0;
    std::uint64_t deger = 0;
    for (const QChar c : AParca) {
        int rakam = -1;
        if (AsciiRakam(c))
            rakam = c.unicode() - '0';
        else if (c >= 'a' && c <= 'f')
            rakam = c.unicode() - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            rakam = c.unicode() - 'A' + 10;
        // A digit outside the base fails the whole part: "08" is no octal number and "1f" no
        // decimal one.
        if (rakam < 0 || rakam >= taban)
            return std::nullopt;
        deger = deger * taban + rakam;
        // The cap lies above 2^32, the largest limit Ipv4Oku applies, so a capped value is still
        // refused there. It also keeps the next multiplication by up to 16 far inside 64 bits,
        // however long the part is.
        if (deger > 0xFFFFFFFFull * 256) // already too large for any position; stop growing
            deger = 0xFFFFFFFFull * 256;
    }
    return deger;
}

// The host "ends in a number": then it is read as IPv4 or is no host.
bool SayiylaBiter(const QString& AHost) {
    QStringList parcalar = AHost.split(QLatin1Char('.'));
    // One trailing dot leaves an empty last part, which is skipped so that "1.2.3.4." is judged by
    // its "4". A text that is empty altogether does not end in a number.
    if (parcalar.last().isEmpty()) {
        if (parcalar.size() == 1)
            return false;
        parcalar.removeLast();
    }
    const QString son = parcalar.last();
    if (!son.isEmpty()) {
        // All-digit parts are tested apart from Ipv4Sayisi because that refuses "09" as bad octal.
        // Such a host must still count as numeric, so that HostOku rejects it and does not take it
        // for a name.
        bool rakamlar = true;
        for (const QChar c : son)
            rakamlar = rakamlar && AsciiRakam(c);
        if (rakamlar)
            return true;
    }
    return Ipv4Sayisi(son).has_value();
}

std::optional<QString> Ipv4Oku(const QString& AHost) {
    QStringList parcalar = AHost.split(QLatin1Char('.'));
    if (parcalar.last().isEmpty() && parcalar.size() > 1)
        parcalar.removeLast();
    if (parcalar.size() > 4)
        return std::nullopt;
    std::vector<std::uint64_t> sayilar;
    for (const QString& p : parcalar) {
        const auto s = Ipv4Sayisi(p);
        if (!s)
            return std::nullopt;
        sayilar.push_back(*s);
    }
    for (std::size_t i = 0; i + 1 < sayilar.size(); ++i)
        if (sayilar[i] > 255)
            return std::nullopt;
    const std::uint64_t sinir = 1ull << (8 * (5 - sayilar.size()));
    if (sayilar.back() >= sinir)
        return std::nullopt;
    std::uint64_t adres = sayilar.back();
    for (std::size_t i = 0; i + 1 < sayilar.size(); ++i)
        adres += sayilar[i] << (8 * (3 - i));
    return QStringLiteral("%1.%2.%3.%4")
        .arg((adres >> 24) & 0xFF)
        .arg((adres >> 16) & 0xFF)
        .arg((adres >> 8) & 0xFF)
        .arg(adres & 0xFF);
}

int OnaltiDeger(QChar A) {
    if (AsciiRakam(A))
        return A.unicode() - '0';
    if (A >= 'a' && A <= 'f')
        return A.unicode() - 'a' + 10;
    if (A >= 'A' && A <= 'F')
        return A.unicode() - 'A' + 10;
    return -1;
}

// WHATWG IPv6 parser and serialiser; AMetin is the text between the brackets.
std::optional<QString> Ipv6Oku(const QString& AMetin) {
    std::array<std::uint16_t, 8> adres{};
    int parca = 0;
    int sikistirma = -1;
    qsizetype i = 0;
    const qsizetype n = AMetin.size();
    // Reading past the end gives a null character, which is neither a digit, a colon nor a dot.
    // The look-aheads below therefore need no bounds check of their own.
    auto c = [&](qsizetype k) { return k < n ? AMetin.at(k) : QChar(); };
    if (c(i) == ':') {
        if (c(i + 1) != ':')
            return std::nullopt;
        i += 2;
        // The "::" takes up one piece at once, and sikistirma remembers the index just after it.
        // Pieces from that index on are moved to the end once the total is known.
        sikistirma = ++parca;
    }
    while (i < n) {
        if (parca == 8)
            return std::nullopt;
        // The colon that separates two pieces is consumed at the end of the loop, so a colon seen
        // here is the second one of a "::". A second compression would be ambiguous and is
        // refused.
        if (c(i) == ':') {
            if (sikistirma != -1)
                return std::nullopt;
            ++i;
            sikistirma = ++parca;
            continue;
        }
        int deger = 0, uzunluk = 0;
        while (uzunluk < 4 && i < n && OnaltiDeger(c(i)) >= 0) {
            deger = deger * 16 + OnaltiDeger(c(i));
            ++i;
            ++uzunluk;
        }
        if (c(i) == '.') {
            if (uzunluk == 0)
                return std::nullopt;
            // The digits just read as hex were the first decimal number of an embedded IPv4
            // address, so the position goes back to read them again. That address fills two
            // pieces, hence at most six may precede it.
            i -= uzunluk;
            if (parca > 6)
                return std::nullopt;
            int gorulen = 0;
            while (i < n) {
                int ipv4 = -1;
                if (gorulen > 0) {
                    if (c(i) == '.' && gorulen < 4)
                        ++i;
                    else
                        return std::nullopt;
                }
                if (!AsciiRakam(c(i)))
                    return std::nullopt;
                while (AsciiRakam(c(i))) {
                    const int r = c(i).unicode() - '0';
                    if (ipv4 == -1)
                        ipv4 = r;
                    else if (ipv4 == 0)
                        return std::nullopt;
                    else
                        ipv4 = ipv4 * 10 + r;
                    if (ipv4 > 255)
                        return std::nullopt;
                    ++i;
                }
                // Two decimal numbers share one 16-bit piece, the first in the high byte: 192.168
                // becomes 0xC0A8. The piece index moves on after the second and the fourth number.
                adres[parca] = static_cast<std::uint16_t>(adres[parca] * 0x100 + ipv4);
                ++gorulen;
                if (gorulen == 2 || gorulen == 4)
                    ++parca;
            }
            if (gorulen != 4)
                return std::nullopt;
            break;
        }
        if (c(i) == ':') {
            ++i;
            // A single colon at the end promises a piece that never comes. "1::" gets past this
            // test because its second colon is still ahead.
            if (i >= n)
                return std::nullopt;
        } else if (i < n) {
            return std::nullopt;
        }
        adres[parca] = static_cast<std::uint16_t>(deger);
        ++parca;
    }
    // Swaps the pieces after the "::" to the end, last one first, and leaves zeros in the gap. For
    // "1::2", the 2 was stored at index 2 with parca at 3, so one piece moves, to index 7. Without
    // a "::" exactly eight pieces are required.
    if (sikistirma != -1) {
        int degis = parca - sikistirma;
        parca = 7;
        while (parca != 0 && degis > 0) {
            std::swap(adres[parca], adres[sikistirma + degis - 1]);
            --parca;
            --degis;
        }
    } else if (parca != 8) {
        return std::nullopt;
    }

    // Serialise: the first longest run of two or more zero pieces becomes "::".
    int enUzunBas = -1, enUzun = 1;
    for (int k = 0; k < 8;) {
        if (adres[k] != 0) {
            ++k;
            continue;
        }
        int son = k;
        while (son < 8 && adres[son] == 0)
            ++son;
        if (son - k > enUzun) {
            enUzun = son - k;
            enUzunBas = k;
        }
        k = son;
    }
    QString metin = QStringLiteral("[");
    bool atla = false;
    for (int k = 0; k < 8; ++k) {
        if (atla && adres[k] == 0)
            continue;
        atla = false;
        if (k == enUzunBas) {
            // In the middle, the piece before has already written its colon, so one more completes
            // the "::". At the start there is no such piece and both are written.
            metin += k == 0 ? QStringLiteral("::") : QStringLiteral(":");
            atla = true;
            continue;
        }
        metin += QString::number(adres[k], 16);
        if (k != 7)
            metin += QLatin1Char(':');
    }
    return metin + QLatin1Char(']');
}

// The result of HostOku. Tur left at Yok means the text is no host, and Host is then empty.
struct THostOkuma {
    TWebAdresi::THostTuru Tur = TWebAdresi::THostTuru::Yok;
    QString Host;
};

// The host parser of special schemes.
THostOkuma HostOku(const QString& AGirdi) {
    THostOkuma s;
    if (AGirdi.startsWith(QLatin1Char('['))) {
        if (!AGirdi.endsWith(QLatin1Char(']')) || AGirdi.size() < 2)
            return s;
        if (const auto v6 = Ipv6Oku(AGirdi.mid(1, AGirdi.size() - 2))) {
            s.Tur = TWebAdresi::THostTuru::Ipv6;
            s.Host = *v6;
        }
        return s;
    }
    // Decoding comes before the checks, so an encoded delimiter cannot slip through: "a%2Fb" turns
    // into "a/b" and is refused for its slash. Text beyond ASCII goes through the IDNA conversion,
    // whose failure gives an empty string and ends at the test for one.
    const QString alan = QString::fromUtf8(QByteArray::fromPercentEncoding(AGirdi.toUtf8()));
    bool ascii = true;
    for (const QChar c : alan)
        ascii = ascii && c.unicode() < 0x80;
    QString asciiAlan = ascii ? alan.toLower() : QUrl::toAce(alan).toLower();
    if (asciiAlan.isEmpty())
        return s;
    for (const QChar c : asciiAlan)
        if (YasakAlanKarakteri(c))
            return s;
    if (SayiylaBiter(asciiAlan)) {
        if (const auto v4 = Ipv4Oku(asciiAlan)) {
            s.Tur = TWebAdresi::THostTuru::Ipv4;
            s.Host = *v4;
        }
        return s;
    }
    // One dot is removed and a second one is refused: "a.b." becomes "a.b", while "a.b.." is no
    // host. Without this step the exact comparisons in EkosistemHostuMu would miss the dotted
    // spelling.
    if (asciiAlan.endsWith(QLatin1Char('.')))
        asciiAlan.chop(1);
    if (asciiAlan.isEmpty() || asciiAlan.endsWith(QLatin1Char('.')))
        return s;
    s.Tur = TWebAdresi::THostTuru::Ad;
    s.Host = asciiAlan;
    return s;
}

// "host[:port]" of an authority (user-info already cut) into AAdres; false when it is no host.
bool OtoriteOku(const QString& AOtorite, TWebAdresi& AAdres, int& AAcikPort) {
    // Finds the colon that starts the port, passing over those inside brackets: in "[::1]:8080" it
    // is the one after the "]".
    qsizetype iki = -1;
    bool koseli = false;
    for (qsizetype i = 0; i < AOtorite.size(); ++i) {
        const QChar c = AOtorite.at(i);
        if (c == '[')
            koseli = true;
        else if (c == ']')
            koseli = false;
        else if (c == ':' && !koseli) {
            iki = i;
            break;
        }
    }
    const QString host = iki < 0 ? AOtorite : AOtorite.left(iki);
    if (host.isEmpty())
        return false;
    AAcikPort = -1;
    if (iki >= 0) {
        const QString port = AOtorite.mid(iki + 1);
        qint64 deger = 0;
        // The range is checked after each digit, so a long run of digits cannot overflow the sum.
        // An empty port, as in "host:", is accepted and leaves AAcikPort at -1.
        for (const QChar c : port) {
            if (!AsciiRakam(c))
                return false;
            deger = deger * 10 + (c.unicode() - '0');
            if (deger > 65535)
                return false;
        }
        if (!port.isEmpty())
            AAcikPort = static_cast<int>(deger);
    }
    const THostOkuma h = HostOku(host);
    if (h.Tur == TWebAdresi::THostTuru::Yok)
        return false;
    AAdres.Tur = h.Tur;
    AAdres.Host = h.Host;
    // AAdres.Sema must be set before the call, since the default port is looked up from it. For
    // https with ":443", Port becomes -1 while AAcikPort still reports 443, so a caller can tell a
    // written port from a missing one.
    AAdres.Port = AAcikPort == VarsayilanPort(AAdres.Sema) ? -1 : AAcikPort;
    return true;
}

// A named host of the settings, read as the host of "https://<text>/": nullopt for anything that is not a
// bare host with an optional port.
std::optional<TAdliHost> AdliHostOku(const QString& AMetin) {
    const QString m = AMetin.trimmed();
    // These characters would end the host or begin another URL part, so the text would name more
    // than a host. OtoriteOku does not split on them itself.
    if (m.isEmpty() || m.contains(QLatin1Char('/')) || m.contains(QLatin1Char('\\')) ||
        m.contains(QLatin1Char('@')) || m.contains(QLatin1Char('?')) || m.contains(QLatin1Char('#')))
        return std::nullopt;
    TWebAdresi a;
    a.Sema = QStringLiteral("https");
    int acik = -1;
    if (!OtoriteOku(m, a, acik))
        return std::nullopt;
    // Hands on the port as written, not the reduced one. EkosistemAlanlariOku relies on this to
    // refuse a domain with ":443", and DuzHttpKokeniOku to keep a 443 given for plain http.
    return TAdliHost{a.Host, acik};
}

// Text that is empty or no bare host adds nothing and raises no error.
void HostEkle(TEkosistemTanimi& ATanim, const QString& AMetin) {
    if (const auto h = AdliHostOku(AMetin))
        ATanim.Hostlar.push_back(*h);
}

// Takes a full origin with its scheme, unlike HostEkle. One that is unreadable or neither http nor
// https is left out silently.
void KokenEkle(TEkosistemTanimi& ATanim, const QString& AKoken) {
    const TWebAdresi a = WebAdresiOku(AKoken);
    if (!a.Web())
        return;
    const bool duz = a.Sema == QLatin1String("http");
    // A plain-http origin is named with its port (the default one when none is written).
    ATanim.Hostlar.push_back(TAdliHost{a.Host, duz ? a.EtkinPort() : a.Port, duz});
}

bool GuvenliSema(const QString& ASema) {
    return ASema == QLatin1String("https") || ASema == QLatin1String("wss");
}
bool DuzSema(const QString& ASema) {
    return ASema == QLatin1String("http") || ASema == QLatin1String("ws");
}

// An entry of `ekosistem_alanlari` that names a plain-http origin: "http://host[:port]" and nothing more.
std::optional<TAdliHost> DuzHttpKokeniOku(const QString& AMetin) {
    const QString m = AMetin.trimmed();
    if (!m.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
        return std::nullopt;
    const std::optional<TAdliHost> h = AdliHostOku(m.mid(7));
    if (!h)
        return std::nullopt;
    return TAdliHost{h->Host, h->Port >= 0 ? h->Port : 80, true};
}

} // namespace

int TWebAdresi::EtkinPort() const {
    return Port >= 0 ? Port : VarsayilanPort(Sema);
}

QString TWebAdresi::Koken() const {
    if (!Gecerli)
        return {};
    return Sema + QStringLiteral("://") + Host +
           (Port >= 0 ? QLatin1Char(':') + QString::number(Port) : QString());
}

// The parts come back even on failure: Gecerli is false, but Sema stays filled once a scheme was
// recognised, and KullaniciBilgisi once an "@" was seen.
TWebAdresi WebAdresiOku(const QString& AUrl) {
    TWebAdresi a;
    // Leading and trailing C0 controls and spaces go, tabs and newlines anywhere.
    qsizetype bas = 0, son = AUrl.size();
    while (bas < son && AUrl.at(bas).unicode() <= 0x20)
        ++bas;
    while (son > bas && AUrl.at(son - 1).unicode() <= 0x20)
        --son;
    QString url = AUrl.mid(bas, son - bas);
    url.remove(QLatin1Char('\t'));
    url.remove(QLatin1Char('\n'));
    url.remove(QLatin1Char('\r'));

    if (url.isEmpty() || !AsciiHarf(url.at(0)))
        return a;
    qsizetype i = 1;
    while (i < url.size() && (AsciiHarf(url.at(i)) || AsciiRakam(url.at(i)) || url.at(i) == '+' ||
                              url.at(i) == '-' || url.at(i) == '.'))
        ++i;
    if (i >= url.size() || url.at(i) != ':')
        return a;
    a.Sema = url.left(i).toLower();
    // For another scheme such as "mailto" the caller gets the scheme name and nothing else,
    // because the host rules below apply to the special schemes alone.
    if (!OzelSema(a.Sema))
        return a;
    ++i;
    while (i < url.size() && (url.at(i) == '/' || url.at(i) == '\\'))
        ++i;
    qsizetype otoriteSonu = i;
    while (otoriteSonu < url.size()) {
        const QChar c = url.at(otoriteSonu);
        if (c == '/' || c == '\\' || c == '?' || c == '#')
            break;
        ++otoriteSonu;
    }
    QString otorite = url.mid(i, otoriteSonu - i);
    const qsizetype et = otorite.lastIndexOf(QLatin1Char('@'));
    if (et >= 0) {
        a.KullaniciBilgisi = true;
        otorite = otorite.mid(et + 1);
    }
    int acik = -1;
    if (!OtoriteOku(otorite, a, acik)) {
        a.Tur = TWebAdresi::THostTuru::Yok;
        a.Host.clear();
        a.Port = -1;
        return a;
    }
    a.Gecerli = true;
    return a;
}

TEkosistemTanimi TEkosistemTanimi::Ayarlardan(const TYerlesikAyarlar& AAyar) {
    TEkosistemTanimi t;
    HostEkle(t, AAyar.EvSunucusu);
    for (const QString& s : AAyar.MesajSunuculari)
        HostEkle(t, s);
    HostEkle(t, AAyar.KimlikSunucusu);
    KokenEkle(t, AAyar.SohbetKokeni);
    KokenEkle(t, AAyar.AnaSite);
    // The app's hosts, derived from the home server: its port carries into each of them.
    const QString ev = AAyar.EvSunucusu;
    // "m.a.b:8443" becomes "a.b:8443", and the loop builds "t.a.b:8443" and its siblings from it;
    // the empty prefix gives the bare domain. An entry that repeats an earlier one changes
    // nothing, as the lookup stops at the first match.
    const QString alan = ev.startsWith(QLatin1String("m."), Qt::CaseInsensitive) ? ev.mid(2) : ev;
    for (const char* onek : {"t.", "s.", "kim.", "m.", ""})
        HostEkle(t, QString::fromLatin1(onek) + alan);
    for (const QString& a : AAyar.EkosistemAlanlari) {
        // Plain-http origins join the exact hosts, because they count on one port only. The rest
        // is stored unchanged and later compared literally, so it has to be in the lower-case form
        // that EkosistemAlanlariOku produces.
        if (const std::optional<TAdliHost> duz = DuzHttpKokeniOku(a))
            t.Hostlar.push_back(*duz);
        else
            t.Alanlar << a;
    }
    return t;
}

TEkosistemTanimi TEkosistemTanimi::Yerlesik() {
    // Asked for every command and navigation a page makes: built once per load of the settings.
    static std::mutex kilit;
    static std::optional<std::pair<std::uint64_t, TEkosistemTanimi>> kayitli;
    std::lock_guard<std::mutex> k(kilit);
    // The generation is read before the settings. If it moves on in between, the entry carries the
    // older number and the next call builds it again.
    const std::uint64_t nesil = YerlesikAyarlarNesli();
    if (!kayitli || kayitli->first != nesil)
        kayitli.emplace(nesil, Ayarlardan(YerlesikAyarlar()));
    // The returned copy is made while the lock is still held, so a rebuild on another thread
    // cannot change it halfway.
    return kayitli->second;
}

bool EkosistemHostuMu(const TWebAdresi& AAdres, const TEkosistemTanimi& ATanim) {
    if (!AAdres.Gecerli || AAdres.Tur == TWebAdresi::THostTuru::Yok)
        return false;
    const bool guvenli = GuvenliSema(AAdres.Sema);
    if (!guvenli && !DuzSema(AAdres.Sema))
        return false;
    const int port = AAdres.EtkinPort();
    for (const TAdliHost& h : ATanim.Hostlar)
        if (h.DuzHttp != guvenli && h.Host == AAdres.Host &&
            (h.Port >= 0 ? h.Port : VarsayilanPort(AAdres.Sema)) == port)
            return true;
    // The domain rule covers names over https or wss. An IP literal or a plain-http address
    // belongs through an exact entry above or not at all.
    if (!guvenli || AAdres.Tur != TWebAdresi::THostTuru::Ad)
        return false;
    for (const QString& alan : ATanim.Alanlar)
        if (!alan.isEmpty() && (AAdres.Host == alan || AAdres.Host.endsWith(QLatin1Char('.') + alan)))
            return true;
    return false;
}

bool EkosistemUrlsiMi(const QString& AUrl, const TEkosistemTanimi& ATanim) {
    const TWebAdresi a = WebAdresiOku(AUrl);
    // Web() narrows the answer to http and https, while EkosistemHostuMu by itself also accepts ws
    // and wss.
    return a.Web() && EkosistemHostuMu(a, ATanim);
}

bool EkosistemUrlsiMi(const QString& AUrl) {
    return EkosistemUrlsiMi(AUrl, TEkosistemTanimi::Yerlesik());
}

bool YerelAgHostuMu(const TWebAdresi& AAdres) {
    if (!AAdres.Gecerli)
        return false;
    switch (AAdres.Tur) {
    case TWebAdresi::THostTuru::Ad:
        return AAdres.Host == QLatin1String("localhost");
    case TWebAdresi::THostTuru::Ipv4:
        return AAdres.Host.startsWith(QLatin1String("127.")) ||
               AAdres.Host.startsWith(QLatin1String("10.")) ||
               AAdres.Host.startsWith(QLatin1String("192.168."));
    case TWebAdresi::THostTuru::Ipv6:
        return AAdres.Host == QLatin1String("[::1]");
    case TWebAdresi::THostTuru::Yok:
        break;
    }
    return false;
}

bool EkosistemAlanlariOku(const QString& ADeger, QStringList& AAlanlar) {
    QStringList liste;
    for (const QString& parca : ADeger.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString m = parca.trimmed();
        if (m.isEmpty())
            continue;
        if (const std::optional<TAdliHost> duz = DuzHttpKokeniOku(m)) {
            liste << QStringLiteral("http://") + duz->Host + QLatin1Char(':') + QString::number(duz->Port);
            continue;
        }
        const std::optional<TAdliHost> h = AdliHostOku(m);
        // A domain needs a dot and no written port, and may not be an address. SayiylaBiter
        // recognises IPv4 by its numeric last part, and the bracket marks IPv6. One bad entry
        // rejects the whole list.
        if (!h || h->Port >= 0 || !h->Host.contains(QLatin1Char('.')) || SayiylaBiter(h->Host) ||
            h->Host.startsWith(QLatin1Char('[')))
            return false;
        liste << h->Host;
    }
    if (liste.isEmpty())
        return false;
    // The output is assigned only after each entry has passed, so on false the caller's list keeps
    // its old content. A value of nothing but commas and spaces also counts as a failure.
    AAlanlar = liste;
    return true;
}

} // namespace nuvra
