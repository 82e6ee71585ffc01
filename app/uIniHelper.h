#pragma once
// INI files with the semantics of the Windows profile-string routines, so that files written by the
// original program, by hand or by us read the same way:
// - section and key names are compared without regard to case;
// - a value is trimmed of surrounding white space, then of one pair of surrounding double quotes;
// - a line whose first non-blank character is ";" or "#" is a comment; there are no inline comments;
// - a UTF-8 byte-order mark is tolerated (and a UTF-16 LE one), CR LF and LF line ends alike;
// - the first occurrence of a key wins; a section that appears twice is read as one.
// Lines that are none of section header, comment, blank or key=value inside a section are counted as
// damaged (callers log that the file is damaged) and kept as they are when the file is written back.
//
// A value object: no file stays open, copies are independent. Nothing here throws.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace nuvra {

namespace platform {
enum class TDosyaIzni;
}

class TIniDosyasi {
public:
    enum class TDurum {
        Yok,      // the file does not exist: an empty file, not an error
        Okundu,   // read
        Okunamadi // exists but could not be read (a folder, no permission, an I/O error): see Hata()
    };

    TIniDosyasi() = default;

    // Reads and parses APath. The result carries the state and, for Okunamadi, an error text.
    static TIniDosyasi Oku(const QString& APath);
    // Parses file content (the bytes of a file); the state is Okundu.
    static TIniDosyasi Ayristir(const QByteArray& AIcerik);

    TDurum Durum() const { return FDurum; }
    const QString& Hata() const { return FHata; }
    // Lines that could not be parsed.
    int BozukSatirSayisi() const { return FBozukSatir; }

    // The value, or ADefault when the section or key is absent. A present empty value is returned as "".
    QString Deger(const QString& ABolum, const QString& AAnahtar, const QString& ADefault = {}) const;
    // Leading digits (after an optional sign) of the value; ADefault when the key is absent, the value
    // does not start with a digit or does not fit a 32-bit integer.
    int Tamsayi(const QString& ABolum, const QString& AAnahtar, int ADefault) const;

    QStringList Bolumler() const;
    // The keys of a section in file order (spelled as in the file); empty for an unknown section.
    QStringList Anahtarlar(const QString& ABolum) const;
    bool BolumVar(const QString& ABolum) const;
    bool Var(const QString& ABolum, const QString& AAnahtar) const;

    // Sets a value, keeping the place and spelling of an existing key; a new key goes to the end of its
    // section, a new section to the end of the file. Refused (false, nothing changed) when a text holds CR
    // or LF, the section or key is empty after trimming, the section holds "]" or the key holds "=" or
    // starts with ";", "#" or "[". A value that would not read back the same (surrounding blanks, a pair of
    // quotes of its own) is written inside double quotes.
    bool Yaz(const QString& ABolum, const QString& AAnahtar, const QString& ADeger);
    // Deletes a key; false when it was not there.
    bool Sil(const QString& ABolum, const QString& AAnahtar);
    // Deletes a section with its keys and comments; false when it was not there.
    bool BolumSil(const QString& ABolum);

    // The file content as Kaydet writes it: UTF-8 without byte-order mark, LF line ends.
    QByteArray Metin() const;
    // Writes the whole file through the one file writer (platform/DosyaYazici.h: a temporary file beside it,
    // every write and the sync checked, renamed over the old one), creating the parent folder. Returns false
    // with an error text in AHata (when given) on failure; the old file is then left as it was. The first
    // form keeps the mode of an existing file.
    bool Kaydet(const QString& APath, QString* AHata = nullptr) const;
    bool Kaydet(const QString& APath, QString* AHata, platform::TDosyaIzni AIzin) const;

private:
    struct TSatir {
        QString Anahtar; // empty for a comment, blank or damaged line, kept verbatim in Ham
        QString Deger;
        QString Ham;
    };
    struct TBolum {
        QString Ad;
        QString Ham; // the header line as read; empty for a section created by Yaz
        std::vector<TSatir> Satirlar;
    };

    const TBolum* BolumBul(const QString& ABolum) const;
    TBolum* BolumBul(const QString& ABolum);
    static const TSatir* AnahtarBul(const TBolum& ABolum, const QString& AAnahtar);

    TDurum FDurum = TDurum::Okundu;
    QString FHata;
    int FBozukSatir = 0;
    std::vector<TSatir> FOnsoz; // lines before the first section
    std::vector<TBolum> FBolumler;
};

} // namespace nuvra
