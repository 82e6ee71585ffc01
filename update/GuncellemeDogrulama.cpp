/*
 * Decides whether a downloaded file may replace the running program. The checks are independent:
 * an Ed25519 signature over the whole file, an ELF header matching the running program, and a
 * trial run that must print the expected version. Each of these returns nullopt when the file
 * passes and a readable reason when it does not, so a caller must not take a filled result for
 * success. Two small predicates test a key and a version text without needing a file.
 */
#include "update/GuncellemeDogrulama.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <openssl/evp.h>

#include <cstddef>
#include <cstring>
#include <elf.h>
#include <memory>
#include <sys/stat.h>

namespace nuvra {

namespace {

struct TAnahtarSil {
    void operator()(EVP_PKEY* A) const { EVP_PKEY_free(A); }
};
struct TBaglamSil {
    void operator()(EVP_MD_CTX* A) const { EVP_MD_CTX_free(A); }
};
using TAnahtarPtr = std::unique_ptr<EVP_PKEY, TAnahtarSil>;

constexpr qsizetype kAnahtarBoyu = 32;
constexpr qsizetype kImzaBoyu = 64;

// Decoding is strict: one character outside the base64 alphabet fails the whole text instead of
// being skipped. Only white space around it is forgiven.
std::optional<QByteArray> Base64Coz(const QString& AMetin) {
    auto sonuc =
        QByteArray::fromBase64Encoding(AMetin.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!sonuc)
        return std::nullopt;
    return *sonuc;
}

// Null stands for every failure: bad base64, a length other than 32 bytes, or a refusal by
// OpenSSL.
TAnahtarPtr AnahtarYap(const QString& AAnahtarBase64) {
    const auto ham = Base64Coz(AAnahtarBase64);
    if (!ham || ham->size() != kAnahtarBoyu)
        return nullptr;
    return TAnahtarPtr(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                                   reinterpret_cast<const unsigned char*>(ham->constData()),
                                                   static_cast<size_t>(ham->size())));
}

// The ELF identity of the running program, the one a new copy must share.
struct TElfKimligi {
    unsigned char Sinif = 0;
    unsigned char Sira = 0;
    std::uint16_t Makine = 0;
};

// AHata is set only when nullopt is returned.
std::optional<TElfKimligi> ElfKimligi(const QString& AYol, QString& AHata) {
    QFile f(AYol);
    if (!f.open(QIODevice::ReadOnly)) {
        AHata = QStringLiteral("dosya okunamadi: ") + f.errorString();
        return std::nullopt;
    }
    // Reads the larger 64-bit header but accepts the length of the 32-bit one, since the fields
    // used lie near the start of both.
    const QByteArray bas = f.read(sizeof(Elf64_Ehdr));
    if (bas.size() < static_cast<qsizetype>(sizeof(Elf32_Ehdr)) ||
        !bas.startsWith(QByteArray(ELFMAG, SELFMAG))) {
        AHata = QStringLiteral("bir program degil (ELF basligi yok)");
        return std::nullopt;
    }
    TElfKimligi k;
    k.Sinif = static_cast<unsigned char>(bas[EI_CLASS]);
    k.Sira = static_cast<unsigned char>(bas[EI_DATA]);
    // e_type and e_machine stand at the same offsets in both classes.
    std::uint16_t tur = 0;
    // The bytes are taken in this machine's order. A program of the opposite order therefore shows
    // its type swapped, 2 as 512, and is already refused below.
    std::memcpy(&tur, bas.constData() + offsetof(Elf64_Ehdr, e_type), sizeof tur);
    std::memcpy(&k.Makine, bas.constData() + offsetof(Elf64_Ehdr, e_machine), sizeof k.Makine);
    // ET_DYN must be allowed because position-independent programs carry that type, as shared
    // libraries do.
    if (tur != ET_EXEC && tur != ET_DYN) {
        AHata = QStringLiteral("calistirilabilir bir program degil (ELF turu %1)").arg(tur);
        return std::nullopt;
    }
    return k;
}

} // namespace

bool ImzaAnahtariGecerli(const QString& AAnahtarBase64) {
    return AnahtarYap(AAnahtarBase64) != nullptr;
}

std::optional<QString> ImzaDenetimi(const QString& AYol, const QString& AImzaBase64,
                                    const QString& AAnahtarBase64) {
    const TAnahtarPtr anahtar = AnahtarYap(AAnahtarBase64);
    if (!anahtar)
        return QStringLiteral("imza anahtari gecersiz (base64, 32 bayt Ed25519 bekleniyor)");
    if (AImzaBase64.trimmed().isEmpty())
        return QStringLiteral("manifestte imza yok");
    const auto imza = Base64Coz(AImzaBase64);
    if (!imza || imza->size() != kImzaBoyu)
        return QStringLiteral("imza okunamadi (base64, 64 bayt bekleniyor)");
    // The mapping used below lasts only while this object does, so it must stay in scope until the
    // verification ends.
    QFile f(AYol);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("indirilen dosya okunamadi: ") + f.errorString();
    const qint64 boy = f.size();
    // Ed25519 signs the message as a whole: the file is mapped, never copied into memory.
    const uchar* veri = boy > 0 ? f.map(0, boy) : reinterpret_cast<const uchar*>("");
    if (!veri)
        return QStringLiteral("indirilen dosya eslenemedi: ") + f.errorString();
    std::unique_ptr<EVP_MD_CTX, TBaglamSil> baglam(EVP_MD_CTX_new());
    // Ed25519 does its own hashing, so no digest is named. Only 1 means success; OpenSSL reports a
    // wrong signature or an error with other values, which must not be read as true.
    const bool dogru =
        baglam && EVP_DigestVerifyInit(baglam.get(), nullptr, nullptr, nullptr, anahtar.get()) == 1 &&
        EVP_DigestVerify(baglam.get(), reinterpret_cast<const unsigned char*>(imza->constData()),
                         static_cast<size_t>(imza->size()), veri, static_cast<size_t>(boy)) == 1;
    if (!dogru)
        return QStringLiteral("imza dogrulanamadi");
    return std::nullopt;
}

std::optional<QString> ProgramDenetimi(const QString& AYol) {
    QString hata;
    const auto yeni = ElfKimligi(AYol, hata);
    if (!yeni)
        return hata;
    // The running program itself is the measure, so no list of supported machines has to be kept
    // here.
    const auto bu = ElfKimligi(QStringLiteral("/proc/self/exe"), hata);
    if (!bu)
        return QStringLiteral("calisan programin turu okunamadi: ") + hata;
    if (yeni->Sinif != bu->Sinif || yeni->Sira != bu->Sira || yeni->Makine != bu->Makine)
        return QStringLiteral("bu makinenin programi degil (makine %1, beklenen %2)")
            .arg(yeni->Makine)
            .arg(bu->Makine);
    struct stat st {};
    // Looks at the owner's execute bit of a regular file; stat follows a symbolic link to its
    // target.
    if (::stat(QFile::encodeName(AYol).constData(), &st) != 0 || !S_ISREG(st.st_mode) ||
        (st.st_mode & S_IXUSR) == 0)
        return QStringLiteral("calistirma izni yok");
    return std::nullopt;
}

// Runs the file and blocks the calling thread meanwhile. The limit applies to the start and to the
// finish separately: with 5000 ms the call can take about 10 s, plus 2 s to collect a killed
// process.
std::optional<QString> SurumDenetimi(const QString& AYol, const QString& ASurum, int AZamanSiniriMs) {
    QProcess p;
    p.setProgram(AYol);
    p.setArguments({QStringLiteral("--surum")});
    p.setWorkingDirectory(QFileInfo(AYol).absolutePath());
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start();
    if (!p.waitForStarted(AZamanSiniriMs))
        return QStringLiteral("program baslatilamadi: ") + p.errorString();
    if (!p.waitForFinished(AZamanSiniriMs)) {
        p.kill();
        p.waitForFinished(2000);
        return QStringLiteral("program --surum ile %1 ms icinde bitmedi").arg(AZamanSiniriMs);
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("program --surum ile hata verdi (cikis kodu %1)").arg(p.exitCode());
    QByteArray cikti = p.readAllStandardOutput().left(256);
    // One line feed is dropped, so "1.2.3\n" matches "1.2.3"; other extra output makes the check
    // fail.
    if (cikti.endsWith('\n'))
        cikti.chop(1);
    if (cikti != ASurum.toLatin1())
        return QStringLiteral("program baska bir surum bildiriyor: '%1' (beklenen %2)")
            .arg(QString::fromLatin1(cikti.left(40)), ASurum);
    return std::nullopt;
}

// Accepts ASCII digits and single dots, with a digit at both ends: "7" and "1.10.2" pass, "v1.2",
// "1.2." and "1..2" do not. The loop is needed besides isDigit(), which also accepts digits of
// other scripts.
bool SurumMetniGecerli(const QString& ASurum) {
    if (ASurum.isEmpty() || ASurum.size() > 32 || !ASurum.front().isDigit() || !ASurum.back().isDigit())
        return false;
    for (const QChar c : ASurum)
        if (!(c >= u'0' && c <= u'9') && c != u'.')
            return false;
    return !ASurum.contains(QStringLiteral(".."));
}

} // namespace nuvra
