#include "bridge/KopruLogGizleme.h"

#include "base/HexDeger.h"
#include "base/JsKacis.h"
#include "base/MetinGizleme.h"
#include "bridge/FormKodlama.h"
#include "bridge/KopruZarfi.h"

#include <QRegularExpression>

namespace nuvra {

namespace {

const QString kMaske = QStringLiteral("***");
// JSON text nested deeper than this inside strings is not read any further: a string at that depth that
// may carry a credential is masked whole.
constexpr int kEnFazlaDerinlik = 8;

// The names whose values are credentials, besides every name that ends in "token" (token, refresh_token,
// matrix_token, access_token, id_token ...). One list for the JSON members, the query and form parameters
// and the fall-back patterns below.
const char* const kGizliAdlar[] = {"nuvra_at", "password", "sifre", "code", "authorization"};
// The same as a pattern, for the regular expressions.
const QString kGizliAdKalibi =
    QStringLiteral(R"((?:[A-Za-z0-9_.\-]*token|nuvra_at|password|sifre|code|authorization))");

bool GizliUyeMi(const QString& AAd) {
    if (AAd.endsWith(QLatin1String("token"), Qt::CaseInsensitive))
        return true;
    for (const char* ad : kGizliAdlar) {
        if (AAd.compare(QLatin1String(ad), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Every credential name contains one of these (or hides behind a \u escape); a text without them needs
// no closer look.
bool GizliOlabilir(const QString& AMetin) {
    if (AMetin.contains(QLatin1String("token"), Qt::CaseInsensitive) || AMetin.contains(QLatin1String("\\u")))
        return true;
    for (const char* ad : kGizliAdlar) {
        if (AMetin.contains(QLatin1String(ad), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool JsonBoslukMu(QChar AC) {
    return AC == u' ' || AC == u'\t' || AC == u'\n' || AC == u'\r';
}

qsizetype BoslukAtla(const QString& AMetin, qsizetype AI) {
    while (AI < AMetin.size() && JsonBoslukMu(AMetin[AI]))
        ++AI;
    return AI;
}

struct TDizgi {
    qsizetype Son = 0; // index after the closing quote, or the text's end when it is unterminated
    QString Icerik;    // the decoded content
};

// Reads the JSON string that starts at the quote at ABas, tolerantly: unknown or cut escapes are kept as
// they stand.
TDizgi DizgiOku(const QString& AMetin, qsizetype ABas) {
    TDizgi d;
    qsizetype i = ABas + 1;
    while (i < AMetin.size()) {
        const QChar c = AMetin[i];
        if (c == u'"') {
            d.Son = i + 1;
            return d;
        }
        if (c != u'\\' || i + 1 >= AMetin.size()) {
            d.Icerik += c;
            ++i;
            continue;
        }
        const QChar e = AMetin[i + 1];
        i += 2;
        switch (e.unicode()) {
        case u'b':
            d.Icerik += u'\b';
            break;
        case u'f':
            d.Icerik += u'\f';
            break;
        case u'n':
            d.Icerik += u'\n';
            break;
        case u'r':
            d.Icerik += u'\r';
            break;
        case u't':
            d.Icerik += u'\t';
            break;
        case u'u': {
            int kod = 0;
            bool tamam = i + 4 <= AMetin.size();
            for (int k = 0; tamam && k < 4; ++k) {
                const int h = HexDeger(AMetin[i + k]);
                tamam = h >= 0;
                kod = kod * 16 + h;
            }
            if (tamam) {
                d.Icerik += QChar(static_cast<char16_t>(kod));
                i += 4;
            } else {
                d.Icerik += QLatin1String("\\u");
            }
            break;
        }
        default: // \" \\ \/ and anything unknown: the character itself
            d.Icerik += e;
        }
    }
    d.Son = AMetin.size();
    return d;
}

// End of a value that is not a string: the first ',', '}' or ']' outside nested brackets and strings.
qsizetype DegerSonu(const QString& AMetin, qsizetype AI) {
    int derinlik = 0;
    while (AI < AMetin.size()) {
        const QChar c = AMetin[AI];
        if (c == u'"') {
            AI = DizgiOku(AMetin, AI).Son;
            continue;
        }
        if (c == u'{' || c == u'[') {
            ++derinlik;
        } else if (c == u'}' || c == u']') {
            if (derinlik == 0)
                return AI;
            --derinlik;
        } else if (c == u',' && derinlik == 0) {
            return AI;
        }
        ++AI;
    }
    return AI;
}

// Query and form parameters ("?a=1&token=x", "a=b&token=x", "#access_token=x") and header-like
// "Authorization: Bearer x" (the scheme stays, the credential goes).
QString SorguGizle(const QString& AMetin, bool& ADegisti) {
    static const QRegularExpression kalip(
        QStringLiteral(R"(((?:^|[?&#;\s])%1=)[^&#\s"\\]*)").arg(kGizliAdKalibi),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression baslik(
        QStringLiteral(R"((\bauthorization\s*:\s*(?:(?:bearer|basic|token|digest)\s+)?)[^\s"',;&\\]+)"),
        QRegularExpression::CaseInsensitiveOption);
    if (!GizliOlabilir(AMetin))
        return AMetin;
    QString sonuc = AMetin;
    sonuc.replace(kalip, QStringLiteral("\\1***"));
    sonuc.replace(baslik, QStringLiteral("\\1***"));
    if (sonuc != AMetin)
        ADegisti = true;
    return sonuc;
}

QString Gizle(const QString& AMetin, int ADerinlik, bool& ADegisti) {
    if (!GizliOlabilir(AMetin))
        return AMetin;
    QString sonuc;
    sonuc.reserve(AMetin.size());
    qsizetype i = 0;
    while (i < AMetin.size()) {
        if (AMetin[i] != u'"') {
            sonuc += AMetin[i];
            ++i;
            continue;
        }
        const TDizgi dizgi = DizgiOku(AMetin, i);
        const qsizetype sonra = BoslukAtla(AMetin, dizgi.Son);
        if (sonra < AMetin.size() && AMetin[sonra] == u':') {
            // A member name: its value is masked when the name is a credential's.
            const qsizetype deger = BoslukAtla(AMetin, sonra + 1);
            sonuc += QStringView(AMetin).mid(i, deger - i);
            i = deger;
            if (!GizliUyeMi(dizgi.Icerik) || deger >= AMetin.size())
                continue;
            ADegisti = true;
            if (AMetin[deger] == u'"') {
                sonuc += u'"' + kMaske + u'"';
                i = DizgiOku(AMetin, deger).Son;
            } else {
                sonuc += kMaske;
                i = DegerSonu(AMetin, deger);
            }
            continue;
        }
        // A string value may carry JSON text or a URL of its own (the envelope's params).
        bool icDegisti = false;
        QString ic;
        if (GizliOlabilir(dizgi.Icerik)) {
            if (ADerinlik >= kEnFazlaDerinlik) {
                ic = kMaske;
                icDegisti = true;
            } else {
                ic = Gizle(dizgi.Icerik, ADerinlik + 1, icDegisti);
            }
        }
        if (icDegisti) {
            sonuc += JsonTirnakla(ic);
            ADegisti = true;
        } else {
            sonuc += QStringView(AMetin).mid(i, dizgi.Son - i);
        }
        i = dizgi.Son;
    }
    return SorguGizle(sonuc, ADegisti);
}

// The same rule read off the text itself, for text whose escaping is broken (JSON escaped one time too
// often or too few): a credential member's quoted value up to the next quote or backslash, or its bare
// value up to the next delimiter, at whatever escape depth its quotes are written.
QString YedekGizle(const QString& AMetin, bool& ADegisti) {
    static const QRegularExpression dizgiKalibi(
        QStringLiteral(R"((\\*"%1\\*"\s*:\s*\\*")([^"\\]+))").arg(kGizliAdKalibi),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression yalinKalip(
        QStringLiteral(R"((\\*"%1\\*"\s*:\s*)([^"\\\s,}\]]+))").arg(kGizliAdKalibi),
        QRegularExpression::CaseInsensitiveOption);
    if (!GizliOlabilir(AMetin))
        return AMetin;
    QString sonuc = AMetin;
    sonuc.replace(dizgiKalibi, QStringLiteral("\\1***"));
    sonuc.replace(yalinKalip, QStringLiteral("\\1***"));
    if (sonuc != AMetin)
        ADegisti = true;
    return sonuc;
}

QString TamGizle(const QString& AMetin, bool& ADegisti) {
    return YedekGizle(Gizle(AMetin, 0, ADegisti), ADegisti);
}

// Control characters as %XX, so that page text stays on its log line.
QString KontrolKacir(const QString& AMetin) {
    static constexpr char rakamlar[] = "0123456789ABCDEF";
    QString sonuc;
    sonuc.reserve(AMetin.size());
    for (const QChar c : AMetin) {
        const char16_t k = c.unicode();
        if (k < 32 || k == 127) {
            sonuc += u'%';
            sonuc += QLatin1Char(rakamlar[k >> 4]);
            sonuc += QLatin1Char(rakamlar[k & 0xF]);
        } else {
            sonuc += c;
        }
    }
    return sonuc;
}

} // namespace

QString KimlikBilgisiGizle(const QString& AMetin) {
    bool degisti = false;
    return TamGizle(AMetin, degisti);
}

QString KopruUrlKimlikGizle(const QString& AUrl) {
    QString sonuc = AUrl;
    const std::optional<qsizetype> bas = KopruKomutBaslangici(AUrl);
    if (bas && *bas < AUrl.size()) {
        bool degisti = false;
        const QString gizli = TamGizle(FormCoz(AUrl.mid(*bas)), degisti);
        if (degisti)
            sonuc = AUrl.left(*bas) + FormKodla(gizli);
    }
    bool degisti = false;
    return SorguGizle(sonuc, degisti);
}

QString KopruLogMetni(const QString& AMetin, qsizetype AEnFazla) {
    const QString gizli = KimlikBilgisiGizle(AMetin);
    return KontrolKacir(AEnFazla < 0 ? gizli : gizli.left(AEnFazla));
}

QString KopruUrlLogMetni(const QString& AUrl, qsizetype AEnFazla) {
    const QString gizli = KopruUrlKimlikGizle(AUrl);
    return KontrolKacir(AEnFazla < 0 ? gizli : gizli.left(AEnFazla));
}

namespace {

// The layers below the bridge (the exception policy) mask through base's interface with this rule.
[[maybe_unused]] const bool kGizlemeBagli = (gizleme::GizleyiciKur(&KimlikBilgisiGizle), true);

} // namespace

} // namespace nuvra
