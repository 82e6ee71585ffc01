#include "health/CizimOlcumu.h"

namespace nuvra {

namespace {

// The page decides what the probe returns (it can redefine the properties read), so what is logged is
// kept to one short line.
QString LogIcin(const QString& ACevap) {
    QString s;
    for (const QChar c : ACevap.left(kCizimLogUzunlugu)) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Separator_Line ||
            c.category() == QChar::Separator_Paragraph)
            s += QLatin1Char('%') +
                 QString::number(c.unicode(), 16).toUpper().rightJustified(2, QLatin1Char('0'));
        else
            s += c;
    }
    return s;
}

} // namespace

TCizimOlcumu CizimCevabiCoz(const QString& ACevap) {
    TCizimOlcumu o;
    QString cevap = ACevap;
    cevap.remove(QLatin1Char('"'));
    cevap.remove(QLatin1Char('\''));
    o.Metin = LogIcin(cevap);
    const qsizetype ayrac = cevap.indexOf(QLatin1Char('|'));
    if (ayrac < 0)
        return o;
    bool sayi = false;
    const qlonglong ms = cevap.mid(ayrac + 1, 12).toLongLong(&sayi);
    o.Ms = sayi ? ms : -1;
    o.Cizmiyor = cevap.startsWith(QStringLiteral("visible")) && o.Ms > kCizimSessizEsigiMs;
    return o;
}

} // namespace nuvra
