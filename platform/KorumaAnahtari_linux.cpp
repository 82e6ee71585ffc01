/*
 * Makes, reads and replaces the token-protecting key for both sources on Linux. Preparing a key
 * starts with KorumaKaynagi(), which fixes the source and then leads down the key file branch or
 * the Secret Service branch. Each branch first reads and sorts the result into usable, missing or
 * damaged. Only the last two go on to set the old key aside and create a new one. The decided
 * source, the service connection and the keyring key already fetched live in one shared state
 * object, while the key file is read afresh on every call.
 */
#include "base/Gunluk.h"
#include "platform/GizliServis.h"
#include "platform/Klasorler.h"
#include "platform/KorumaAnahtari.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace nuvra::platform {

namespace {

// The label is only passed along when the item is created; lookups go by the attributes below.
const QString kEtiket = QStringLiteral("Nuvra token anahtari");
const QString kAnahtarAdi = QStringLiteral("nuvra-anahtar");
const QString kAnahtarDegeri = QStringLiteral("token-koruma");
const QString kDosyaAdi = QStringLiteral("nuvram_token.key");
// Marks a key set aside in both sources: as part of the file's new name and of the keyring item's
// changed attribute value.
const QString kBozukEki = QStringLiteral(".bozuk-");

// With the default argument these are the attributes of the live key. With another value they
// describe an item that a lookup for the live key no longer matches.
TGizliOznitelikler Oznitelikler(const QString& AAnahtar = kAnahtarDegeri) {
    return {{QStringLiteral("application"), QStringLiteral("Nuvra")}, {kAnahtarAdi, AAnahtar}};
}

struct TDurum {
    // nullopt means the session bus address is asked for when the source is decided; a text, even
    // an empty one, is handed to the service as it is.
    std::optional<QString> BusAyari;
    std::optional<TAnahtarKaynagi> Kaynak;
    int Karar = 0;
    std::unique_ptr<TGizliServis> Servis;
    // Filled after a successful read or creation, so later calls need no round trip to the
    // service. There is no such copy for the key file.
    QByteArray AnahtarlikAnahtari;
};

TDurum& Durum() {
    static TDurum durum;
    return durum;
}

// The connection must end with the application object, not in static destruction after it.
void ServisiBirak() {
    // Kaynak stays set, so a later KorumaKaynagi() call does not build a new connection, and
    // AnahtarlikOku() then reports no key because Servis is null.
    Durum().Servis.reset();
}

QString HataMetni(int AHata) {
    return QString::fromLocal8Bit(std::strerror(AHata));
}

// Local time to the second, so two keys set aside within one second get the same suffix;
// KenaraAl() adds a number for that case.
QString ZamanEki() {
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

// RAND_bytes reports success only with 1. On failure the array is empty, which callers test before
// storing anything, so uninitialised bytes never become a key.
QByteArray RastgeleAnahtar(QString& ANeden) {
    QByteArray anahtar(kKorumaAnahtariBoyu, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(anahtar.data()), kKorumaAnahtariBoyu) != 1) {
        ANeden = QStringLiteral("rastgele anahtar uretilemedi");
        return {};
    }
    return anahtar;
}

// ----- the key file -----

enum class TDosyaDurumu { Var, Yok, Bozuk };

// Yok lets DosyaHazirla() create a key straight away; Bozuk makes it move the existing file out of
// the way first. Anahtar is filled only with Var.
struct TDosyaOkuma {
    TDosyaDurumu Durum = TDosyaDurumu::Yok;
    QByteArray Anahtar;
    QString Neden;
};

TDosyaOkuma DosyaOku(const QString& AYol) {
    TDosyaOkuma sonuc;
    const QByteArray yol = QFile::encodeName(AYol);
    // O_NOFOLLOW: a link in the key's place is not followed; O_NONBLOCK: a pipe there does not hang us.
    const int fd = ::open(yol.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        const int hata = errno;
        // ENOTDIR: a file where a folder of the path should be; there is no key file either way.
        if (hata == ENOENT || hata == ENOTDIR)
            return sonuc;
        sonuc.Durum = TDosyaDurumu::Bozuk;
        sonuc.Neden =
            hata == ELOOP ? QStringLiteral("sembolik bag") : QStringLiteral("okunamadi: ") + HataMetni(hata);
        return sonuc;
    }
    // Damaged is assumed from here on; only a file that passes every check below turns it into
    // Var.
    sonuc.Durum = TDosyaDurumu::Bozuk;
    struct stat bilgi {};
    // fstat looks at the opened descriptor, not the path, so the checks and the read concern the
    // same file even if the name is changed in between.
    if (::fstat(fd, &bilgi) != 0) {
        sonuc.Neden = QStringLiteral("okunamadi: ") + HataMetni(errno);
    } else if (!S_ISREG(bilgi.st_mode)) {
        sonuc.Neden = QStringLiteral("normal dosya degil");
    } else if (bilgi.st_uid != ::geteuid()) {
        sonuc.Neden = QStringLiteral("sahibi baska kullanici");
    } else if ((bilgi.st_mode & 077) != 0) {
        // For example, mode 0644 leaves 044 under the mask and is refused, with "0644" in the
        // reason; 0600 leaves 0 and passes.
        sonuc.Neden =
            QStringLiteral("izinleri fazla acik: %1").arg(bilgi.st_mode & 07777, 4, 8, QLatin1Char('0'));
    } else {
        // One byte more than a key, so that a longer file is seen as such.
        char tampon[kKorumaAnahtariBoyu + 1];
        qsizetype okunan = 0;
        bool hatali = false;
        // read may return fewer bytes than asked for, so it is repeated until the buffer is full
        // or the file ends.
        while (okunan < qsizetype(sizeof(tampon))) {
            const ssize_t n = ::read(fd, tampon + okunan, sizeof(tampon) - size_t(okunan));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                sonuc.Neden = QStringLiteral("okunamadi: ") + HataMetni(errno);
                hatali = true;
                break;
            }
            if (n == 0)
                break;
            okunan += n;
        }
        // A 32-byte file stops at 32 and is accepted. A 10-byte file is reported as 10. A 40-byte
        // file fills the 33-byte buffer, so the count only says "too long" and the reported size
        // comes from fstat.
        if (!hatali && okunan != kKorumaAnahtariBoyu) {
            sonuc.Neden =
                QStringLiteral("boyutu %1 bayt, %2 olmali")
                    .arg(okunan > kKorumaAnahtariBoyu ? qlonglong(bilgi.st_size) : qlonglong(okunan))
                    .arg(kKorumaAnahtariBoyu);
        } else if (!hatali) {
            sonuc.Durum = TDosyaDurumu::Var;
            sonuc.Anahtar = QByteArray(tampon, kKorumaAnahtariBoyu);
        }
        // Wipes the key bytes from the stack on every outcome; a plain memset just before the
        // buffer goes out of scope could be optimised away.
        OPENSSL_cleanse(tampon, sizeof(tampon));
    }
    ::close(fd);
    return sonuc;
}

bool Varmi(const QByteArray& AYol) {
    struct stat bilgi {};
    // lstat, so that a link whose target is gone still counts as a taken name.
    return ::lstat(AYol.constData(), &bilgi) == 0;
}

// Creates the missing folders of the path, each 0700.
bool KlasorHazirla(const QString& AKlasor, QString& ANeden) {
    const QByteArray yol = QFile::encodeName(AKlasor);
    struct stat bilgi {};
    if (::stat(yol.constData(), &bilgi) == 0) {
        if (S_ISDIR(bilgi.st_mode))
            return true;
        ANeden = QStringLiteral("klasor degil: ") + AKlasor;
        return false;
    }
    // Parents come first: for "/a/b/c" with only "/a" present, the call for "/a/b" makes that
    // folder before "/a/b/c" is made. A slash at position 0 ends the recursion at the root.
    const qsizetype ayrac = AKlasor.lastIndexOf(QLatin1Char('/'));
    if (ayrac > 0 && !KlasorHazirla(AKlasor.left(ayrac), ANeden))
        return false;
    // EEXIST is accepted because another process may have made the folder since the stat above.
    if (::mkdir(yol.constData(), 0700) != 0 && errno != EEXIST) {
        ANeden =
            QStringLiteral("klasor olusturulamadi (") + AKlasor + QStringLiteral("): ") + HataMetni(errno);
        return false;
    }
    return true;
}

// Writes a new key beside the final name and links it into place, so a reader never sees half a key and an
// existing file is never overwritten. When another process has just made one, that one is taken.
TDosyaOkuma DosyaOlustur(const QString& AYol) {
    TDosyaOkuma sonuc;
    // In this method Bozuk means that no key could be made; each early return relies on it, with
    // the reason in Neden.
    sonuc.Durum = TDosyaDurumu::Bozuk;
    const qsizetype ayrac = AYol.lastIndexOf(QLatin1Char('/'));
    if (ayrac > 0 && !KlasorHazirla(AYol.left(ayrac), sonuc.Neden))
        return sonuc;
    const QByteArray anahtar = RastgeleAnahtar(sonuc.Neden);
    if (anahtar.isEmpty())
        return sonuc;
    const QByteArray yol = QFile::encodeName(AYol);
    // The process id keeps two processes from writing the same temporary file. It sits in the
    // key's own folder because a hard link cannot cross file systems.
    const QByteArray gecici = yol + ".yeni-" + QByteArray::number(qint64(::getpid()));
    ::unlink(gecici.constData()); // left by an earlier process of the same id
    // O_EXCL makes the open fail if the name exists again after the unlink, and mode 0600 applies
    // from creation, before any key byte is written.
    const int fd = ::open(gecici.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        sonuc.Neden = QStringLiteral("anahtar dosyasi yazilamadi: ") + HataMetni(errno);
        return sonuc;
    }
    qsizetype yazilan = 0;
    while (yazilan < anahtar.size()) {
        const ssize_t n = ::write(fd, anahtar.constData() + yazilan, size_t(anahtar.size() - yazilan));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        yazilan += n;
    }
    // The bytes are flushed to disk before the final name exists, so that a crash does not leave
    // that name on an empty or partial key.
    const bool yazildi = yazilan == anahtar.size() && ::fsync(fd) == 0;
    // Saved at once, since close and unlink may overwrite errno before the message is built.
    const int yazmaHatasi = errno;
    ::close(fd);
    if (!yazildi) {
        ::unlink(gecici.constData());
        sonuc.Neden = QStringLiteral("anahtar dosyasi yazilamadi: ") + HataMetni(yazmaHatasi);
        return sonuc;
    }
    // link fails with EEXIST when the name is taken, where rename would silently replace another
    // process's key and make values protected under it unreadable.
    const bool baglandi = ::link(gecici.constData(), yol.constData()) == 0;
    const int baglamaHatasi = errno;
    ::unlink(gecici.constData());
    if (!baglandi) {
        // The other process's file goes through the same checks as any key file, so this can still
        // return Bozuk.
        if (baglamaHatasi == EEXIST)
            return DosyaOku(AYol);
        sonuc.Neden = QStringLiteral("anahtar dosyasi yazilamadi: ") + HataMetni(baglamaHatasi);
        return sonuc;
    }
    sonuc.Durum = TDosyaDurumu::Var;
    sonuc.Anahtar = anahtar;
    return sonuc;
}

// Renames a damaged key file to "<name>.bozuk-<time>" (a number added when that is taken); empty on failure.
// What is set aside may still be a key: it becomes the user's alone (a file 0600, a folder 0700; a link,
// which has no mode of its own, is left as it is and its target untouched).
QString KenaraAl(const QString& AYol, QString& ANeden) {
    const QString kok = AYol + kBozukEki + ZamanEki();
    QString hedef = kok;
    // If "<name>.bozuk-<time>" is taken, "-2" is tried, then "-3" and so on; rename below would
    // otherwise replace a file set aside earlier.
    for (int i = 2; Varmi(QFile::encodeName(hedef)); ++i)
        hedef = kok + QLatin1Char('-') + QString::number(i);
    const QByteArray yeniYol = QFile::encodeName(hedef);
    if (::rename(QFile::encodeName(AYol).constData(), yeniYol.constData()) != 0) {
        ANeden = HataMetni(errno);
        return {};
    }
    struct stat bilgi {};
    // lstat sees a link itself rather than its target, so a link matches neither branch and chmod,
    // which follows links, is not reached for it.
    if (::lstat(yeniYol.constData(), &bilgi) == 0 && bilgi.st_uid == ::geteuid()) {
        if (S_ISREG(bilgi.st_mode))
            ::chmod(yeniYol.constData(), 0600);
        else if (S_ISDIR(bilgi.st_mode))
            ::chmod(yeniYol.constData(), 0700);
    }
    return hedef;
}

// Turns the file's state into the public result. An empty Anahtar with a filled Neden is how
// callers see that there is no key.
TKorumaAnahtari DosyaAnahtari(const TDosyaOkuma& AOkuma, const QString& AYol) {
    TKorumaAnahtari sonuc;
    sonuc.Kaynak = TAnahtarKaynagi::Dosya;
    switch (AOkuma.Durum) {
    case TDosyaDurumu::Var:
        sonuc.Anahtar = AOkuma.Anahtar;
        break;
    case TDosyaDurumu::Yok:
        sonuc.Neden = QStringLiteral("anahtar dosyasi yok: ") + AYol;
        break;
    case TDosyaDurumu::Bozuk:
        sonuc.Neden = QStringLiteral("anahtar dosyasi bozuk, ") + AOkuma.Neden + QStringLiteral(": ") + AYol;
        break;
    }
    return sonuc;
}

// Returns a usable key unchanged; otherwise it clears the name if needed and creates a new key.
// Every failure returns an empty key with its reason.
TKorumaAnahtari DosyaHazirla() {
    const QString yol = KorumaAnahtarDosyasi();
    if (yol.isEmpty()) {
        TKorumaAnahtari sonuc;
        sonuc.Neden = QStringLiteral("kullanici veri klasoru yok");
        return sonuc;
    }
    TDosyaOkuma okuma = DosyaOku(yol);
    if (okuma.Durum == TDosyaDurumu::Var)
        return DosyaAnahtari(okuma, yol);
    // Remembered because okuma is overwritten by the creation below; it also keeps a replacement
    // from being logged a second time as a plain creation.
    const bool bozuktu = okuma.Durum == TDosyaDurumu::Bozuk;
    if (bozuktu) {
        QString neden;
        const QString kenar = KenaraAl(yol, neden);
        // Creation cannot go on while the damaged file holds the name: the link step would meet
        // EEXIST and read the same damaged file again.
        if (kenar.isEmpty()) {
            TKorumaAnahtari sonuc;
            sonuc.Neden = QStringLiteral("bozuk anahtar dosyasi kenara alinamadi (") + okuma.Neden +
                          QStringLiteral("): ") + neden;
            return sonuc;
        }
        gunluk::Uyari(QStringLiteral("[OT647-PREFS] bozuk anahtar dosyasi kenara alindi (") + okuma.Neden +
                      QStringLiteral("): ") + yol + QStringLiteral(" -> ") + kenar +
                      QStringLiteral("; yeni anahtar olusturuluyor"));
    }
    okuma = DosyaOlustur(yol);
    if (okuma.Durum != TDosyaDurumu::Var) {
        TKorumaAnahtari sonuc;
        sonuc.Neden = okuma.Neden;
        return sonuc;
    }
    if (!bozuktu)
        gunluk::Bilgi(QStringLiteral("[OT647-PREFS] anahtar dosyasi olusturuldu: ") + yol);
    return DosyaAnahtari(okuma, yol);
}

// ----- the Secret Service -----

struct TAnahtarlikOkuma {
    TKorumaAnahtari Anahtar;
    bool Bozuk = false; // an item is there, its secret is not a key
    bool Yok = false;   // no item
};

// Bozuk and Yok are set only when the service gave a definite answer. With neither set and no key,
// the service is not in use or the query failed, and nothing may be concluded about the item.
TAnahtarlikOkuma AnahtarlikOku() {
    TAnahtarlikOkuma sonuc;
    sonuc.Anahtar.Kaynak = TAnahtarKaynagi::Anahtarlik;
    TDurum& d = Durum();
    // The call comes first because it may be what decides the source and fills d.Servis. The null
    // check covers the time after ServisiBirak().
    if (KorumaKaynagi() != TAnahtarKaynagi::Anahtarlik || !d.Servis) {
        sonuc.Anahtar.Neden = QStringLiteral("Secret Service yok (bu oturumda anahtar dosyasi kullaniliyor)");
        return sonuc;
    }
    if (d.AnahtarlikAnahtari.size() == kKorumaAnahtariBoyu) {
        sonuc.Anahtar.Anahtar = d.AnahtarlikAnahtari;
        return sonuc;
    }
    const TGizliOkuma okuma = d.Servis->Oku(Oznitelikler());
    switch (okuma.Durum) {
    case TGizliOkuma::TDurum::Bulundu:
        if (okuma.Deger.size() == kKorumaAnahtariBoyu) {
            d.AnahtarlikAnahtari = okuma.Deger;
            sonuc.Anahtar.Anahtar = okuma.Deger;
        } else {
            sonuc.Bozuk = true;
            sonuc.Anahtar.Neden = QStringLiteral("anahtarliktaki anahtar bozuk, %1 bayt, %2 olmali")
                                      .arg(okuma.Deger.size())
                                      .arg(kKorumaAnahtariBoyu);
        }
        break;
    case TGizliOkuma::TDurum::Yok:
        sonuc.Yok = true;
        sonuc.Anahtar.Neden = QStringLiteral("anahtarlikta anahtar yok");
        break;
    // Both flags stay false, so AnahtarlikHazirla() does not answer a failed query by creating a
    // second key beside one that may exist.
    case TGizliOkuma::TDurum::Hata:
        sonuc.Anahtar.Neden = QStringLiteral("Secret Service: ") + okuma.Neden;
        break;
    }
    return sonuc;
}

// Creates a key only after a definite "no item" or "wrong size"; any other failure is passed on as
// it came.
TKorumaAnahtari AnahtarlikHazirla() {
    TAnahtarlikOkuma okuma = AnahtarlikOku();
    if (okuma.Anahtar.Var() || (!okuma.Bozuk && !okuma.Yok))
        return okuma.Anahtar;
    TDurum& d = Durum();
    TKorumaAnahtari sonuc;
    sonuc.Kaynak = TAnahtarKaynagi::Anahtarlik;
    if (okuma.Bozuk) {
        QString neden;
        // Only the attributes change: the value "token-koruma" becomes
        // "token-koruma.bozuk-<time>". The secret stays in the keyring, but lookups for the live
        // key no longer find it, which leaves room for the new item.
        if (!d.Servis->OznitelikDegistir(Oznitelikler(),
                                         Oznitelikler(kAnahtarDegeri + kBozukEki + ZamanEki()), neden)) {
            sonuc.Neden = QStringLiteral("anahtarliktaki bozuk anahtar kenara alinamadi: ") + neden;
            return sonuc;
        }
        gunluk::Uyari(QStringLiteral("[OT647-PREFS] anahtarliktaki bozuk token anahtari kenara alindi (") +
                      okuma.Anahtar.Neden + QStringLiteral("); yeni anahtar olusturuluyor"));
    }
    const QByteArray anahtar = RastgeleAnahtar(sonuc.Neden);
    if (anahtar.isEmpty())
        return sonuc;
    QString neden;
    if (!d.Servis->Olustur(kEtiket, Oznitelikler(), anahtar, neden)) {
        sonuc.Neden = QStringLiteral("anahtarlikta anahtar olusturulamadi: ") + neden;
        return sonuc;
    }
    if (!okuma.Bozuk)
        gunluk::Bilgi(QStringLiteral("[OT647-PREFS] anahtarlikta token anahtari olusturuldu"));
    // Kept only after the service accepted the item; a key held without being stored would protect
    // values that the next process could not open.
    d.AnahtarlikAnahtari = anahtar;
    sonuc.Anahtar = anahtar;
    return sonuc;
}

} // namespace

// The first call builds the service object and asks whether it is ready; later calls return the
// stored answer, even if the service appears or goes away meanwhile.
TAnahtarKaynagi KorumaKaynagi() {
    TDurum& d = Durum();
    if (d.Kaynak)
        return *d.Kaynak;
    d.Servis = std::make_unique<TGizliServis>(d.BusAyari ? *d.BusAyari : TGizliServis::OturumBusAdresi());
    // Counted before the outcome is known, so a decision for the key file gets a number as well.
    ++d.Karar;
    // Kept when not ready too: an unlock prompt the user still has open stays open with it.
    static const bool birakilacak = [] {
        // Registered inside a static initialiser, so it happens once even when
        // GizliServisBusAyarla() causes further decisions. Qt runs the routine when the
        // application object is destroyed.
        qAddPostRoutine(ServisiBirak);
        return true;
    }();
    (void)birakilacak;
    if (d.Servis->Hazir()) {
        d.Kaynak = TAnahtarKaynagi::Anahtarlik;
        gunluk::Bilgi(QStringLiteral("[OT647-PREFS] token anahtari: Secret Service"));
    } else {
        d.Kaynak = TAnahtarKaynagi::Dosya;
        gunluk::Bilgi(QStringLiteral("[OT647-PREFS] token anahtari: anahtar dosyasi (Secret Service yok: ") +
                      d.Servis->Neden() + QStringLiteral(")"));
    }
    return *d.Kaynak;
}

int KorumaKaynagiKarari() {
    return Durum().Karar;
}

// The file branch does not ask for the source, so values protected under the key file open even
// when the process uses the keyring. The keyring branch does ask, and yields no key when the
// process settled on the file.
TKorumaAnahtari KorumaAnahtariOku(TAnahtarKaynagi AKaynak) {
    if (AKaynak == TAnahtarKaynagi::Anahtarlik)
        return AnahtarlikOku().Anahtar;
    const QString yol = KorumaAnahtarDosyasi();
    if (yol.isEmpty()) {
        TKorumaAnahtari sonuc;
        sonuc.Neden = QStringLiteral("kullanici veri klasoru yok");
        return sonuc;
    }
    return DosyaAnahtari(DosyaOku(yol), yol);
}

// The result's Kaynak tells the caller which source to record with the protected value, so that
// KorumaAnahtariOku() can later be asked for the same one.
TKorumaAnahtari KorumaAnahtariHazirla() {
    return KorumaKaynagi() == TAnahtarKaynagi::Anahtarlik ? AnahtarlikHazirla() : DosyaHazirla();
}

// Only builds the path; DosyaOlustur() makes the folder when a key is first written.
QString KorumaAnahtarDosyasi() {
    const QString veri = YerelUygulamaVerisi();
    return veri.isEmpty() ? QString() : veri + QStringLiteral("/Nuvra/") + kDosyaAdi;
}

// Karar is not reset, so the next decision gets a new number and messages given once per decision
// can appear again. The new address takes effect at the next KorumaKaynagi() call.
void GizliServisBusAyarla(std::optional<QString> AAdres) {
    TDurum& d = Durum();
    d.Servis.reset();
    d.Kaynak.reset();
    d.AnahtarlikAnahtari.clear();
    d.BusAyari = std::move(AAdres);
}

} // namespace nuvra::platform
