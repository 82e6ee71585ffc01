/*
 * Stores registry-like values as prefixed text in INI files, using TIniDosyasi for the file
 * format. DwordYaz, MetinYaz and Sil all end in KullaniciDosyasiniDegistir, which loads the user's
 * file, changes it and saves it under FKilit; Oku takes the same lock. The lock belongs to the
 * object, so threads exclude each other only when they share one TKayit, as Kayit() gives them.
 */
#include "app/uIniHelper.h"
#include "base/HataKorumasi.h"
#include "platform/Kayit.h"
#include "platform/Klasorler.h"

#include <atomic>
#include <exception>

namespace nuvra::platform {

namespace {

const QString kDword = QStringLiteral("dword:");
const QString kMetin = QStringLiteral("sz:");

// The INI key of a value name: the default value has no name.
QString DegerAdi(const QString& ADeger) {
    return ADeger.isEmpty() ? QStringLiteral("@") : ADeger;
}

// Accepts decimal digits only. Ten characters are enough for 4294967295 and keep the 64-bit sum
// from overflowing; 4294967296 is refused by the range check. ASayi changes only on success.
bool DwordCoz(const QString& AMetin, std::uint32_t& ASayi) {
    if (AMetin.isEmpty() || AMetin.size() > 10)
        return false;
    std::uint64_t n = 0;
    for (const QChar c : AMetin) {
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + static_cast<std::uint64_t>(c.unicode() - '0');
    }
    if (n > 0xFFFFFFFFull)
        return false;
    ASayi = static_cast<std::uint32_t>(n);
    return true;
}

std::atomic<TKayit*> gKurulu{nullptr};

} // namespace

TKayit::TKayit(QString AMakineDosyasi, QString AKullaniciDosyasi)
    : FMakine(std::move(AMakineDosyasi)), FKullanici(std::move(AKullaniciDosyasi)) {}

// FKullanici stays empty here, because FPlatform makes KullaniciDosyasi work out the path at each
// call.
TKayit TKayit::Platform() {
    TKayit k;
    k.FMakine = QStringLiteral("/etc/Nuvra/kayit.ini");
    k.FPlatform = true;
    return k;
}

QString TKayit::MakineDosyasi() const {
    return FMakine;
}

QString TKayit::KullaniciDosyasi() const {
    if (!FPlatform)
        return FKullanici;
    const QString dolasan = DolasanUygulamaVerisi();
    return dolasan.isEmpty() ? QString() : dolasan + QStringLiteral("/Nuvra/kayit.ini");
}

TKayitDegeri TKayit::Oku(TKayitKoku AKok, const QString& AAnahtar, const QString& ADeger) const {
    TKayitDegeri d;
    try {
        const QString dosya = AKok == TKayitKoku::YerelMakine ? MakineDosyasi() : KullaniciDosyasi();
        std::lock_guard kilit(FKilit);
        const TIniDosyasi ini = TIniDosyasi::Oku(dosya);
        if (ini.Durum() == TIniDosyasi::TDurum::Okunamadi) {
            d.Kod = kKayitErisimYok;
            d.Hata = ini.Hata();
            return d;
        }
        const QString ad = DegerAdi(ADeger);
        // The untouched result already means "absent": Tur is Yok and Kod is kKayitBulunamadi.
        if (!ini.Var(AAnahtar, ad))
            return d;
        const QString ham = ini.Deger(AAnahtar, ad);
        d.Kod = kKayitBasarili;
        // "sz:/opt/nuvrax/cef" gives the text after the prefix and "dword:11001" the number 11001.
        // "dword:12x" fails in DwordCoz and comes back as Bilinmeyen with the raw text in Metin,
        // still with a success code because the value exists.
        if (ham.startsWith(kMetin, Qt::CaseInsensitive)) {
            d.Tur = TKayitTuru::Metin;
            d.Metin = ham.mid(kMetin.size());
        } else if (ham.startsWith(kDword, Qt::CaseInsensitive) && DwordCoz(ham.mid(kDword.size()), d.Dword)) {
            d.Tur = TKayitTuru::Dword;
        } else {
            d.Tur = TKayitTuru::Bilinmeyen;
            d.Metin = ham;
        }
    } catch (const std::exception& e) {
        // Starts afresh so that no half-filled field is returned with the error.
        d = TKayitDegeri();
        d.Kod = kKayitErisimYok;
        d.Hata = HataMetni(e);
    }
    return d;
}

TKayitSonucu
TKayit::KullaniciDosyasiniDegistir(TKayitKoku AKok,
                                   const std::function<TKayitSonucu(TIniDosyasi&)>& ADegisiklik) {
    try {
        if (AKok != TKayitKoku::GecerliKullanici)
            return {kKayitErisimYok, QStringLiteral("yerel makine kaydi salt okunur")};
        const QString dosya = KullaniciDosyasi();
        if (dosya.isEmpty())
            return {kKayitYazmaHatasi, QStringLiteral("kullanici kayit dosyasi yok")};
        std::lock_guard kilit(FKilit);
        // Read again for each change, so that saving keeps what was written to the file since the
        // last call.
        TIniDosyasi ini = TIniDosyasi::Oku(dosya);
        if (ini.Durum() == TIniDosyasi::TDurum::Okunamadi)
            return {kKayitErisimYok, ini.Hata()};
        // When the change fails, the file is not saved and stays as it was.
        const TKayitSonucu s = ADegisiklik(ini);
        if (!s.Basarili())
            return s;
        QString hata;
        if (!ini.Kaydet(dosya, &hata))
            return {kKayitYazmaHatasi, hata};
        return {};
    } catch (const std::exception& e) {
        return {kKayitYazmaHatasi, HataMetni(e)};
    }
}

TKayitSonucu TKayit::Yaz(TKayitKoku AKok, const QString& AAnahtar, const QString& ADeger,
                         const QString& AHam) {
    return KullaniciDosyasiniDegistir(AKok, [&](TIniDosyasi& AIni) -> TKayitSonucu {
        if (!AIni.Yaz(AAnahtar, DegerAdi(ADeger), AHam))
            return {kKayitGecersizDeger, QStringLiteral("anahtar, ad ya da deger yazilamaz")};
        return {};
    });
}

TKayitSonucu TKayit::DwordYaz(TKayitKoku AKok, const QString& AAnahtar, const QString& ADeger,
                              std::uint32_t ASayi) {
    // Written in decimal, the only form DwordCoz reads back.
    return Yaz(AKok, AAnahtar, ADeger, kDword + QString::number(ASayi));
}

TKayitSonucu TKayit::MetinYaz(TKayitKoku AKok, const QString& AAnahtar, const QString& ADeger,
                              const QString& AMetin) {
    return Yaz(AKok, AAnahtar, ADeger, kMetin + AMetin);
}

TKayitSonucu TKayit::Sil(TKayitKoku AKok, const QString& AAnahtar, const QString& ADeger) {
    return KullaniciDosyasiniDegistir(AKok, [&](TIniDosyasi& AIni) -> TKayitSonucu {
        if (!AIni.Sil(AAnahtar, DegerAdi(ADeger)))
            return {kKayitBulunamadi, {}};
        return {};
    });
}

TKayit& Kayit() {
    // Acquire pairs with the release in KayitAyarla, so a thread that sees the pointer also sees
    // the finished object behind it.
    if (TKayit* k = gKurulu.load(std::memory_order_acquire))
        return *k;
    static TKayit platform = TKayit::Platform();
    return platform;
}

// Kayit() hands out a plain reference, so AKayit must outlive both its installation and any call
// still using it.
void KayitAyarla(TKayit* AKayit) {
    gKurulu.store(AKayit, std::memory_order_release);
}

} // namespace nuvra::platform
