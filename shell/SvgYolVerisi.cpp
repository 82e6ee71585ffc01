/*
 * Turns path data into a QPainterPath in a single pass over the text. TOkuyucu is a cursor that
 * yields command letters and numbers, ArgumanSayisi says how many numbers a command takes, and
 * SvgYolVerisiAyristir loops over both. Between commands the loop carries the current point, the
 * start of the subpath and the last control point, which the relative and smooth commands build
 * on.
 */
#include "shell/SvgYolVerisi.h"

#include <QPointF>

#include <cstdlib>
#include <string>

namespace nuvra {

namespace {

// Keeps a reference to the text, so the string must outlive the reader. Siradaki indexes without a
// bounds check: call it only after Bitti has returned false.
class TOkuyucu {
public:
    explicit TOkuyucu(const QString& AVeri) : FVeri(AVeri) {}

    void AyiraclariAtla() {
        while (FKonum < FVeri.size() && (FVeri[FKonum].isSpace() || FVeri[FKonum] == u','))
            ++FKonum;
    }

    bool Bitti() {
        AyiraclariAtla();
        return FKonum >= FVeri.size();
    }

    QChar Siradaki() const { return FVeri[FKonum]; }
    void Ilerle() { ++FKonum; }

    bool SayiBasliyor() {
        AyiraclariAtla();
        if (FKonum >= FVeri.size())
            return false;
        const QChar c = FVeri[FKonum];
        return c.isDigit() || c == u'-' || c == u'+' || c == u'.';
    }

    // Copies one number into a plain string for strtod. FKonum passes the number only on success.
    // "1.5.5" stops at the second dot and gives 1.5, and the next call reads .5; a lone sign or
    // dot has no digits and fails.
    bool Sayi(double& ADeger) {
        AyiraclariAtla();
        std::string metin;
        qsizetype i = FKonum;
        auto rakamlar = [&] {
            qsizetype adet = 0;
            while (i < FVeri.size() && FVeri[i] >= u'0' && FVeri[i] <= u'9') {
                metin += static_cast<char>(FVeri[i].unicode());
                ++i;
                ++adet;
            }
            return adet;
        };
        if (i < FVeri.size() && (FVeri[i] == u'-' || FVeri[i] == u'+'))
            metin += static_cast<char>(FVeri[i++].unicode());
        qsizetype adet = rakamlar();
        if (i < FVeri.size() && FVeri[i] == u'.') {
            metin += '.';
            ++i;
            adet += rakamlar();
        }
        if (adet == 0)
            return false;
        if (i < FVeri.size() && (FVeri[i] == u'e' || FVeri[i] == u'E')) {
            // The exponent counts only if a digit follows the "e" and its optional sign. "2e"
            // therefore gives 2 and leaves the "e" unread, which the main loop then rejects as an
            // unknown command.
            qsizetype j = i + 1;
            if (j < FVeri.size() && (FVeri[j] == u'-' || FVeri[j] == u'+'))
                ++j;
            if (j < FVeri.size() && FVeri[j] >= u'0' && FVeri[j] <= u'9') {
                metin += 'e';
                if (FVeri[i + 1] == u'-' || FVeri[i + 1] == u'+')
                    metin += static_cast<char>(FVeri[i + 1].unicode());
                i = j;
                rakamlar();
            }
        }
        // The C locale's strtod: path data never uses a decimal comma.
        ADeger = std::strtod(metin.c_str(), nullptr);
        FKonum = i;
        return true;
    }

private:
    const QString& FVeri;
    qsizetype FKonum = 0;
};

// -1 marks a letter that is not understood and ends the parsing; 0 marks a command that is
// complete without numbers.
int ArgumanSayisi(QChar AKomut) {
    switch (AKomut.toUpper().unicode()) {
    case u'M':
    case u'L':
    case u'T':
        return 2;
    case u'H':
    case u'V':
        return 1;
    case u'S':
    case u'Q':
        return 4;
    case u'C':
        return 6;
    case u'Z':
        return 0;
    default:
        return -1;
    }
}

} // namespace

QPainterPath SvgYolVerisiAyristir(const QString& AVeri, bool* ATamam) {
    QPainterPath yol;
    TOkuyucu okuyucu(AVeri);
    QPointF nokta;     // current point
    QPointF baslangic; // start of the current subpath
    QPointF sonKontrol;
    QChar komut;
    QChar oncekiKomut;
    bool basladi = false;      // the data must open with a move
    bool altYolKapali = false; // a Z closed the subpath: the next drawing starts at its start again
    bool tamam = true;

    while (!okuyucu.Bitti()) {
        if (okuyucu.Siradaki().isLetter()) {
            komut = okuyucu.Siradaki();
            okuyucu.Ilerle();
            if (ArgumanSayisi(komut) < 0 || (!basladi && komut.toUpper() != u'M')) {
                tamam = false;
                break;
            }
            if (komut.toUpper() == u'Z') {
                yol.closeSubpath();
                nokta = baslangic;
                altYolKapali = true;
                oncekiKomut = komut;
                continue;
            }
        } else if (komut.isNull() || komut.toUpper() == u'Z' || !okuyucu.SayiBasliyor()) {
            // A number needs a command to repeat, so one at the very start or straight after Z
            // ends the parsing, as does a character that is neither letter nor number.
            tamam = false;
            break;
        }

        double a[6] = {};
        const int adet = ArgumanSayisi(komut);
        bool okundu = true;
        for (int k = 0; k < adet && okundu; ++k)
            okundu = okuyucu.Sayi(a[k]);
        if (!okundu) {
            tamam = false;
            break;
        }

        const bool goreli = komut.isLower();
        // Fixed before nokta moves, so that each pair of a relative curve is measured from the
        // point where the command began. From (10,10), "l5 8" ends at (15,18); the absolute form
        // ends at (5,8).
        const QPointF taban = goreli ? nokta : QPointF();
        auto p = [&](int AIndis) { return taban + QPointF(a[AIndis], a[AIndis + 1]); };
        const QChar buyuk = komut.toUpper();
        // In "M5 5 L9 5 Z L5 9" the last line opens a new subpath at (5,5), the point Z went back
        // to.
        if (buyuk != u'M' && altYolKapali)
            yol.moveTo(nokta);
        altYolKapali = false;

        switch (buyuk.unicode()) {
        case u'M':
            basladi = true;
            nokta = p(0);
            baslangic = nokta;
            yol.moveTo(nokta);
            // Further coordinate pairs after a move are lines.
            komut = goreli ? QChar(u'l') : QChar(u'L');
            break;
        case u'L':
            nokta = p(0);
            yol.lineTo(nokta);
            break;
        case u'H':
            nokta.setX((goreli ? nokta.x() : 0) + a[0]);
            yol.lineTo(nokta);
            break;
        case u'V':
            nokta.setY((goreli ? nokta.y() : 0) + a[0]);
            yol.lineTo(nokta);
            break;
        case u'C':
            sonKontrol = p(2);
            nokta = p(4);
            yol.cubicTo(p(0), sonKontrol, nokta);
            break;
        case u'S': {
            const QChar o = oncekiKomut.toUpper();
            // The first control point mirrors the previous curve's last one about the current
            // point: at (10,10) with (8,6) it is (12,14). It has to be worked out before
            // sonKontrol and nokta are overwritten.
            const QPointF k1 = (o == u'C' || o == u'S') ? 2 * nokta - sonKontrol : nokta;
            sonKontrol = p(0);
            nokta = p(2);
            yol.cubicTo(k1, sonKontrol, nokta);
            break;
        }
        case u'Q':
            sonKontrol = p(0);
            nokta = p(2);
            yol.quadTo(sonKontrol, nokta);
            break;
        case u'T': {
            const QChar o = oncekiKomut.toUpper();
            // The mirrored point is stored, not just used, so a run of T commands keeps mirroring
            // from one to the next.
            sonKontrol = (o == u'Q' || o == u'T') ? 2 * nokta - sonKontrol : nokta;
            nokta = p(0);
            yol.quadTo(sonKontrol, nokta);
            break;
        }
        default:
            break;
        }
        // Set after the switch, so that S and T see the command before them and not themselves.
        oncekiKomut = buyuk;
    }

    // Nonzero winding, as SVG fills by default. (Set last: it would give an empty path a first element.)
    if (yol.elementCount() > 0)
        yol.setFillRule(Qt::WindingFill);
    if (ATamam)
        *ATamam = tamam;
    return yol;
}

} // namespace nuvra
