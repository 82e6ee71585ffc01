#pragma once
// Registry values, as the program reads and writes them, over two INI files: the local machine's
// (read-only for the program) and the current user's. A section is a key path such as
// "SOFTWARE\NuvraX\WebCalismaZamani" (compared without regard to case; "\" is the only separator), a key is a
// value name ("@" stands for the default value, whose name is empty), a value is typed:
//     Yol=sz:/opt/nuvrax/cef
//     Nuvra=dword:11001
// Errors carry the registry's own error numbers, so callers log what they logged there.
//
// Every operation opens its file, does one thing and closes it; all may be called from any thread and
// none throws.

#include <QString>

#include <cstdint>
#include <functional>
#include <mutex>

namespace nuvra {
class TIniDosyasi;
}

namespace nuvra::platform {

enum class TKayitKoku {
    YerelMakine,     // HKEY_LOCAL_MACHINE: read-only
    GecerliKullanici // HKEY_CURRENT_USER
};

// Error numbers of the registry functions.
inline constexpr int kKayitBasarili = 0;
inline constexpr int kKayitBulunamadi = 2;     // key or value absent
inline constexpr int kKayitErisimYok = 5;      // writing the local machine, or the file cannot be read
inline constexpr int kKayitYazmaHatasi = 29;   // the user's file cannot be written
inline constexpr int kKayitGecersizDeger = 87; // a name or text that cannot be stored (CR, LF, empty key)

enum class TKayitTuru {
    Yok,       // absent (or unreadable: see Kod)
    Dword,     // a 32-bit number
    Metin,     // a string
    Bilinmeyen // present, but neither a valid dword nor a string
};

struct TKayitDegeri {
    TKayitTuru Tur = TKayitTuru::Yok;
    std::uint32_t Dword = 0;
    QString Metin;
    int Kod = kKayitBulunamadi;
    QString Hata; // error text for the log when Kod is neither success nor "not found"
};

struct TKayitSonucu {
    int Kod = kKayitBasarili;
    QString Hata;
    bool Basarili() const { return Kod == kKayitBasarili; }
};

class TKayit {
public:
    // The two files; tests point them at temporary files.
    TKayit(QString AMakineDosyasi, QString AKullaniciDosyasi);
    // The platform's files: /etc/Nuvra/kayit.ini and <roaming application data>/Nuvra/kayit.ini, the
    // latter resolved at every call so that a changed environment is followed.
    static TKayit Platform();

    TKayitDegeri Oku(TKayitKoku AKok, const QString& AAnahtar, const QString& ADeger) const;
    // Writing is for the current user only; the local machine answers kKayitErisimYok.
    TKayitSonucu DwordYaz(TKayitKoku AKok, const QString& AAnahtar, const QString& ADeger,
                          std::uint32_t ASayi);
    TKayitSonucu MetinYaz(TKayitKoku AKok, const QString& AAnahtar, const QString& ADeger,
                          const QString& AMetin);
    // kKayitBulunamadi when there was no such value.
    TKayitSonucu Sil(TKayitKoku AKok, const QString& AAnahtar, const QString& ADeger);

    QString MakineDosyasi() const;
    QString KullaniciDosyasi() const;

    TKayit(const TKayit& A) : FMakine(A.FMakine), FKullanici(A.FKullanici), FPlatform(A.FPlatform) {}

private:
    TKayit() = default;
    TKayitSonucu Yaz(TKayitKoku AKok, const QString& AAnahtar, const QString& ADeger, const QString& AHam);
    // Read, change and write back the user's file under the lock; only the current user's root.
    TKayitSonucu
    KullaniciDosyasiniDegistir(TKayitKoku AKok,
                               const std::function<TKayitSonucu(nuvra::TIniDosyasi&)>& ADegisiklik);

    QString FMakine;
    QString FKullanici;
    bool FPlatform = false;
    mutable std::mutex FKilit; // read-modify-write of the user's file within this process
};

// The process-wide registry: the platform's files unless a test installed another one.
TKayit& Kayit();
// Installs AKayit (tests); nullptr returns to the platform's files. The caller keeps ownership.
void KayitAyarla(TKayit* AKayit);

} // namespace nuvra::platform
