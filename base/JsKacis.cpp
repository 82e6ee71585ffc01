#include "base/JsKacis.h"

namespace nuvra {

namespace {

// Appends \u and four hex digits of one UTF-16 code unit.
void UnicodeKacisEkle(QString& AHedef, char16_t AKod, bool ABuyukHarf) {
    const char* const rakamlar = ABuyukHarf ? "0123456789ABCDEF" : "0123456789abcdef";
    AHedef += QLatin1String("\\u");
    for (int kaydir = 12; kaydir >= 0; kaydir -= 4)
        AHedef += QLatin1Char(rakamlar[(AKod >> kaydir) & 0xF]);
}

// The double-quoted literal of JsonTirnakla and JsMetinLiterali; AKisaBf: backspace and form feed as \b, \f.
QString TirnakliLiteral(const QString& AMetin, bool AKisaBf) {
    QString sonuc;
    sonuc.reserve(AMetin.size() + 2);
    sonuc += QLatin1Char('"');
    for (const QChar c : AMetin) {
        const char16_t kod = c.unicode();
        switch (kod) {
        case u'\t':
            sonuc += QLatin1String("\\t");
            break;
        case u'\n':
            sonuc += QLatin1String("\\n");
            break;
        case u'\r':
            sonuc += QLatin1String("\\r");
            break;
        case u'"':
            sonuc += QLatin1String("\\\"");
            break;
        case u'\\':
            sonuc += QLatin1String("\\\\");
            break;
        // The line and paragraph separators are valid inside a JSON string but end the line in script
        // parsers before ES2019, which would break the script; the escape denotes the same character.
        case 0x2028:
        case 0x2029:
            UnicodeKacisEkle(sonuc, kod, true);
            break;
        default:
            if (AKisaBf && kod == u'\b')
                sonuc += QLatin1String("\\b");
            else if (AKisaBf && kod == u'\f')
                sonuc += QLatin1String("\\f");
            else if (kod < 32)
                UnicodeKacisEkle(sonuc, kod, true);
            else
                sonuc += c;
        }
    }
    sonuc += QLatin1Char('"');
    return sonuc;
}

} // namespace

QString JsonMetinAscii(const QString& AMetin) {
    QString sonuc;
    sonuc.reserve(AMetin.size() + 2);
    sonuc += QLatin1Char('"');
    for (const QChar c : AMetin) {
        const char16_t kod = c.unicode();
        if (kod == u'"')
            sonuc += QLatin1String("\\\"");
        else if (kod == u'\\')
            sonuc += QLatin1String("\\\\");
        else if (kod < 32 || kod > 127)
            UnicodeKacisEkle(sonuc, kod, false);
        else
            sonuc += c;
    }
    sonuc += QLatin1Char('"');
    return sonuc;
}

QString JsonTirnakla(const QString& AMetin) {
    return TirnakliLiteral(AMetin, true);
}

QString JsMetinLiterali(const QString& AMetin) {
    return TirnakliLiteral(AMetin, false);
}

QString TekTirnakli(const QString& AMetin, bool ASatirSonlariBosluk) {
    QString sonuc;
    sonuc.reserve(AMetin.size() + 2);
    sonuc += QLatin1Char('\'');
    for (const QChar c : AMetin) {
        if (c == u'\\')
            sonuc += QLatin1String("\\\\");
        else if (c == u'\'')
            sonuc += QLatin1String("\\'");
        else if (ASatirSonlariBosluk && (c == u'\r' || c == u'\n'))
            sonuc += QLatin1Char(' ');
        else
            sonuc += c;
    }
    sonuc += QLatin1Char('\'');
    return sonuc;
}

} // namespace nuvra
