/*
 * Holds an INI file as an ordered list of sections and lines, so lookups and edits work on parsed
 * keys while untouched lines go back out as they were read. Reading decodes the bytes, splits them
 * into lines and files each under the current section, or in a prologue before the first one. Each
 * parsed line keeps its raw text; an edit clears that text, which tells the writer to rebuild the
 * line from key and value. Lookups return pointers into the vectors, valid only until sections or
 * lines are added or removed.
 */
#include "app/uIniHelper.h"

#include "base/HataKorumasi.h"
#include "platform/DosyaYazici.h"

#include <QFile>
#include <QFileInfo>

#include <climits>
#include <exception>
#include <iterator>

namespace nuvra {

namespace {

// Folds case without regard to the system language, so "INI" and "ini" match under a Turkish
// locale too.
bool AyniAd(const QString& A, const QString& B) {
    return QString::compare(A, B, Qt::CaseInsensitive) == 0;
}

bool CiftTirnakli(const QString& A) {
    // The size test matters for a value that is one lone quote: it both starts and ends with a
    // quote, and stripping it as a pair would leave nothing.
    return A.size() >= 2 && A.startsWith('"') && A.endsWith('"');
}

QString DegerCoz(const QString& AHam) {
    QString d = AHam.trimmed();
    // Trimming happens only before the quotes come off, so blanks inside them survive: the raw
    // text " x " in quotes yields x with a blank on each side.
    if (CiftTirnakli(d))
        d = d.mid(1, d.size() - 2);
    return d;
}

// The written form of a value that must read back unchanged through DegerCoz.
QString DegerYazimi(const QString& ADeger) {
    // A value that already has its own quotes gets a second pair, because reading strips exactly
    // one.
    if (ADeger != ADeger.trimmed() || CiftTirnakli(ADeger))
        return '"' + ADeger + '"';
    return ADeger;
}

bool SatirSonuVar(const QString& A) {
    return A.contains('\r') || A.contains('\n');
}

QString MetneCevir(const QByteArray& AIcerik) {
    if (AIcerik.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(AIcerik.constData() + 3, AIcerik.size() - 3);
    if (AIcerik.startsWith("\xFF\xFE")) {
        const auto* p = reinterpret_cast<const char16_t*>(AIcerik.constData() + 2);
        // The length is in 16-bit units after the 2-byte mark; an odd last byte is dropped, so 7
        // bytes give 2 units.
        return QString::fromUtf16(p, (AIcerik.size() - 2) / 2);
    }
    return QString::fromUtf8(AIcerik);
}

} // namespace

TIniDosyasi TIniDosyasi::Ayristir(const QByteArray& AIcerik) {
    TIniDosyasi ini;
    try {
        QStringList satirlar = MetneCevir(AIcerik).split('\n');
        // A final LF makes split return an extra empty piece. Kept, it would become a blank line
        // and the file would grow by one on each save, since Metin ends every line with LF.
        if (!satirlar.isEmpty() && satirlar.last().isEmpty())
            satirlar.removeLast();

        TBolum* bolum = nullptr;
        for (QString satir : satirlar) {
            // Every CR before the LF belongs to the line end: a file written with LF line ends cannot keep
            // a CR of its own there, and would lose one on each save.
            while (satir.endsWith('\r'))
                satir.chop(1);
            const QString t = satir.trimmed();
            // Chosen before the header test below, so a damaged header stays with the section that
            // precedes it.
            std::vector<TSatir>& hedef = bolum ? bolum->Satirlar : ini.FOnsoz;

            if (t.isEmpty() || t.startsWith(';') || t.startsWith('#')) {
                hedef.push_back({{}, {}, satir});
                continue;
            }
            if (t.startsWith('[')) {
                const qsizetype son = t.indexOf(']');
                // "[]" and "[ ]" give an empty name and a header without "]" gives none; both
                // count as damaged. Text after the first "]" is ignored for the name but stays in
                // the raw line.
                const QString ad = son > 0 ? t.mid(1, son - 1).trimmed() : QString();
                if (ad.isEmpty()) {
                    ++ini.FBozukSatir;
                    hedef.push_back({{}, {}, satir});
                    continue;
                }
                // A repeated section continues the first one: its lines are appended there and its
                // own header line is not kept, so a save writes one merged section.
                bolum = ini.BolumBul(ad);
                if (!bolum) {
                    ini.FBolumler.push_back({ad, satir, {}});
                    // Taken again after each push_back, which may move the sections and leave the
                    // old pointer dangling.
                    bolum = &ini.FBolumler.back();
                }
                continue;
            }
            const qsizetype esit = t.indexOf('=');
            const QString anahtar = esit > 0 ? t.left(esit).trimmed() : QString();
            // A key=value line ahead of the first section is damaged too, and is kept in the
            // prologue.
            if (anahtar.isEmpty() || !bolum) {
                ++ini.FBozukSatir;
                hedef.push_back({{}, {}, satir});
                continue;
            }
            // Only the first "=" separates, so "a=b=c" is key a with value b=c.
            bolum->Satirlar.push_back({anahtar, DegerCoz(t.mid(esit + 1)), satir});
        }
    } catch (const std::exception& e) {
        ini = TIniDosyasi();
        ini.FDurum = TDurum::Okunamadi;
        ini.FHata = HataMetni(e);
    }
    return ini;
}

TIniDosyasi TIniDosyasi::Oku(const QString& APath) {
    TIniDosyasi ini;
    try {
        const QFileInfo bilgi(APath);
        if (APath.isEmpty() || !bilgi.exists()) {
            ini.FDurum = TDurum::Yok;
            return ini;
        }
        // Set ahead of the checks so that each early return below carries it; on success Ayristir
        // returns a fresh object instead.
        ini.FDurum = TDurum::Okunamadi;
        if (bilgi.isDir()) {
            ini.FHata = QStringLiteral("bir klasor, dosya degil");
            return ini;
        }
        QFile f(APath);
        if (!f.open(QIODevice::ReadOnly)) {
            ini.FHata = f.errorString();
            return ini;
        }
        const QByteArray icerik = f.readAll();
        // readAll has no failure result of its own, so a read that broke off shows only here.
        if (f.error() != QFileDevice::NoError) {
            ini.FHata = f.errorString();
            return ini;
        }
        return Ayristir(icerik);
    } catch (const std::exception& e) {
        ini = TIniDosyasi();
        ini.FDurum = TDurum::Okunamadi;
        ini.FHata = HataMetni(e);
        return ini;
    }
}

const TIniDosyasi::TBolum* TIniDosyasi::BolumBul(const QString& ABolum) const {
    const QString ad = ABolum.trimmed();
    for (const TBolum& b : FBolumler)
        if (AyniAd(b.Ad, ad))
            return &b;
    return nullptr;
}

TIniDosyasi::TBolum* TIniDosyasi::BolumBul(const QString& ABolum) {
    return const_cast<TBolum*>(static_cast<const TIniDosyasi*>(this)->BolumBul(ABolum));
}

const TIniDosyasi::TSatir* TIniDosyasi::AnahtarBul(const TBolum& ABolum, const QString& AAnahtar) {
    const QString ad = AAnahtar.trimmed();
    for (const TSatir& s : ABolum.Satirlar)
        if (!s.Anahtar.isEmpty() && AyniAd(s.Anahtar, ad))
            return &s;
    return nullptr;
}

QString TIniDosyasi::Deger(const QString& ABolum, const QString& AAnahtar, const QString& ADefault) const {
    const TBolum* b = BolumBul(ABolum);
    const TSatir* s = b ? AnahtarBul(*b, AAnahtar) : nullptr;
    return s ? s->Deger : ADefault;
}

// Stops at the first non-digit, so "12abc" gives 12 and "-5x" gives -5.
int TIniDosyasi::Tamsayi(const QString& ABolum, const QString& AAnahtar, int ADefault) const {
    const TBolum* b = BolumBul(ABolum);
    const TSatir* s = b ? AnahtarBul(*b, AAnahtar) : nullptr;
    if (!s)
        return ADefault;
    const QString& d = s->Deger;
    qsizetype i = 0;
    bool eksi = false;
    if (i < d.size() && (d[i] == '-' || d[i] == '+')) {
        eksi = d[i] == '-';
        ++i;
    }
    const qsizetype ilkRakam = i;
    long long sayi = 0;
    for (; i < d.size() && d[i] >= '0' && d[i] <= '9'; ++i) {
        sayi = sayi * 10 + (d[i].unicode() - '0');
        // One above INT_MAX is let through because -2147483648 is valid and the sign is applied
        // later. Stopping here also keeps a long run of digits from overflowing the 64-bit sum.
        if (sayi > static_cast<long long>(INT_MAX) + 1)
            return ADefault;
    }
    if (i == ilkRakam)
        return ADefault;
    if (eksi)
        sayi = -sayi;
    // Rejects 2147483648 without a minus sign, which the loop let pass.
    if (sayi > INT_MAX || sayi < INT_MIN)
        return ADefault;
    return static_cast<int>(sayi);
}

QStringList TIniDosyasi::Bolumler() const {
    QStringList liste;
    for (const TBolum& b : FBolumler)
        liste << b.Ad;
    return liste;
}

QStringList TIniDosyasi::Anahtarlar(const QString& ABolum) const {
    QStringList liste;
    const TBolum* b = BolumBul(ABolum);
    if (!b)
        return liste;
    for (const TSatir& s : b->Satirlar) {
        if (s.Anahtar.isEmpty())
            continue;
        // A key that occurs twice is listed once, in the spelling of its first occurrence, the one
        // lookups use.
        bool onceVar = false;
        for (const QString& k : liste)
            onceVar = onceVar || AyniAd(k, s.Anahtar);
        if (!onceVar)
            liste << s.Anahtar;
    }
    return liste;
}

bool TIniDosyasi::BolumVar(const QString& ABolum) const {
    return BolumBul(ABolum) != nullptr;
}

bool TIniDosyasi::Var(const QString& ABolum, const QString& AAnahtar) const {
    const TBolum* b = BolumBul(ABolum);
    return b && AnahtarBul(*b, AAnahtar);
}

bool TIniDosyasi::Yaz(const QString& ABolum, const QString& AAnahtar, const QString& ADeger) {
    try {
        const QString bolumAdi = ABolum.trimmed();
        const QString anahtar = AAnahtar.trimmed();
        if (SatirSonuVar(ABolum) || SatirSonuVar(AAnahtar) || SatirSonuVar(ADeger))
            return false;
        // These names would read back as something else: key "a=b" would return as key a, and
        // section "a]b" as a.
        if (bolumAdi.isEmpty() || bolumAdi.contains(']') || anahtar.isEmpty() || anahtar.contains('=') ||
            anahtar.startsWith(';') || anahtar.startsWith('#') || anahtar.startsWith('['))
            return false;

        TBolum* b = BolumBul(bolumAdi);
        if (!b) {
            FBolumler.push_back({bolumAdi, {}, {}});
            b = &FBolumler.back();
        }
        if (auto* s = const_cast<TSatir*>(AnahtarBul(*b, anahtar))) {
            // Setting an equal value leaves the raw line alone, with its spacing and quotes. A
            // changed one is rebuilt: "Port = 80" set to 81 becomes "Port=81".
            if (s->Deger != ADeger) {
                s->Deger = ADeger;
                s->Ham.clear();
            }
            return true;
        }
        // After the section's last non-blank line, so that a blank separator stays in front of the next one.
        auto yer = b->Satirlar.end();
        // Steps back over blank lines only; a comment or a key stops it. With x=1 followed by a
        // blank line, the new key lands between the two.
        while (yer != b->Satirlar.begin() && std::prev(yer)->Anahtar.isEmpty() &&
               std::prev(yer)->Ham.trimmed().isEmpty())
            --yer;
        b->Satirlar.insert(yer, TSatir{anahtar, ADeger, {}});
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TIniDosyasi::Sil(const QString& ABolum, const QString& AAnahtar) {
    TBolum* b = BolumBul(ABolum);
    if (!b)
        return false;
    const QString ad = AAnahtar.trimmed();
    const auto once = b->Satirlar.size();
    // Removes every occurrence, since a remaining duplicate would otherwise become the key's
    // value. Lines without a key are passed over, so an empty name deletes nothing.
    std::erase_if(b->Satirlar,
                  [&](const TSatir& s) { return !s.Anahtar.isEmpty() && AyniAd(s.Anahtar, ad); });
    return b->Satirlar.size() != once;
}

bool TIniDosyasi::BolumSil(const QString& ABolum) {
    const TBolum* b = BolumBul(ABolum);
    if (!b)
        return false;
    FBolumler.erase(FBolumler.begin() + (b - FBolumler.data()));
    return true;
}

QByteArray TIniDosyasi::Metin() const {
    QString metin;
    bool sonBos = true; // nothing written yet counts as a separator
    auto yaz = [&](const QString& ASatir) {
        metin += ASatir;
        metin += '\n';
        sonBos = ASatir.trimmed().isEmpty();
    };
    for (const TSatir& s : FOnsoz)
        yaz(s.Ham);
    for (const TBolum& b : FBolumler) {
        // Only a section made by Yaz lacks a raw header; it gets a blank line in front unless the
        // output is empty or already ends in one.
        if (b.Ham.isEmpty()) {
            if (!sonBos)
                yaz(QString());
            yaz('[' + b.Ad + ']');
        } else {
            yaz(b.Ham);
        }
        for (const TSatir& s : b.Satirlar)
            yaz(s.Ham.isEmpty() && !s.Anahtar.isEmpty() ? s.Anahtar + '=' + DegerYazimi(s.Deger) : s.Ham);
    }
    return metin.toUtf8();
}

bool TIniDosyasi::Kaydet(const QString& APath, QString* AHata) const {
    return Kaydet(APath, AHata, platform::TDosyaIzni::Koru);
}

// An empty error text is the sign of success, and AHata is overwritten in either case, so it holds
// no message from an earlier call. Building the text happens inside the try as well, so a failure
// there is also reported as an error.
bool TIniDosyasi::Kaydet(const QString& APath, QString* AHata, platform::TDosyaIzni AIzin) const {
    QString hata;
    try {
        const platform::TDosyaYazmaSonucu sonuc = platform::DosyaYaz(APath, Metin(), AIzin);
        hata = sonuc.Hata;
    } catch (const std::exception& e) {
        hata = HataMetni(e);
    } catch (...) {
        hata = QStringLiteral("bilinmeyen hata");
    }
    if (AHata)
        *AHata = hata;
    return hata.isEmpty();
}

} // namespace nuvra
