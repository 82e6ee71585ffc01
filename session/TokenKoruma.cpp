#include "session/TokenKoruma.h"

#include "app/uMatrixLogger.h"
#include "base/HataKorumasi.h"
#include "platform/KorumaAnahtari.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <exception>
#include <memory>

// Stored form of a protected token (one line of text, safe in an INI value):
//
//     "nvk1:" K ":" base64url, without padding, of  nonce (12 bytes) | ciphertext | tag (16 bytes)
//
// K names the key the value was protected under: "k" the Secret Service's, "d" the key file's (see
// platform/KorumaAnahtari.h). The cipher is AES-256-GCM with a fresh random nonce per value; the plaintext
// is the token's UTF-8; the additional authenticated data is the prefix "nvk1:K:" itself, so neither the
// format version nor the key letter can be changed without the tag failing.
//
// Any text that begins with "nvk", digits and ":" is taken as a protected value (of this version or, when
// the digits are not 1, of a version this program does not know); everything else is a plain token of a
// file written before tokens were protected, and is handed back as it is.

namespace nuvra {

namespace {

constexpr int kNonceBoyu = 12;
constexpr int kEtiketBoyu = 16;
const QString kOnek = QStringLiteral("nvk");
const QString kSurum = QStringLiteral("1");

using TBaglam = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

QChar KaynakHarfi(platform::TAnahtarKaynagi AKaynak) {
    return AKaynak == platform::TAnahtarKaynagi::Anahtarlik ? QLatin1Char('k') : QLatin1Char('d');
}

QString Onek(platform::TAnahtarKaynagi AKaynak) {
    return kOnek + kSurum + QLatin1Char(':') + KaynakHarfi(AKaynak) + QLatin1Char(':');
}

const unsigned char* Bayt(const QByteArray& A) {
    return reinterpret_cast<const unsigned char*>(A.constData());
}

// nonce | ciphertext | tag, or empty when the cipher fails.
QByteArray Sifrele(const QByteArray& AAnahtar, const QByteArray& AEk, const QByteArray& AAcik) {
    QByteArray sonuc(kNonceBoyu + AAcik.size() + kEtiketBoyu, Qt::Uninitialized);
    auto* cikti = reinterpret_cast<unsigned char*>(sonuc.data());
    if (RAND_bytes(cikti, kNonceBoyu) != 1)
        return {};
    TBaglam baglam(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int n = 0;
    int son = 0;
    if (!baglam || EVP_EncryptInit_ex(baglam.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(baglam.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBoyu, nullptr) != 1 ||
        EVP_EncryptInit_ex(baglam.get(), nullptr, nullptr, Bayt(AAnahtar), cikti) != 1 ||
        EVP_EncryptUpdate(baglam.get(), nullptr, &n, Bayt(AEk), int(AEk.size())) != 1 ||
        EVP_EncryptUpdate(baglam.get(), cikti + kNonceBoyu, &n, Bayt(AAcik), int(AAcik.size())) != 1 ||
        EVP_EncryptFinal_ex(baglam.get(), cikti + kNonceBoyu + n, &son) != 1 || n + son != AAcik.size() ||
        EVP_CIPHER_CTX_ctrl(baglam.get(), EVP_CTRL_GCM_GET_TAG, kEtiketBoyu,
                            cikti + kNonceBoyu + AAcik.size()) != 1)
        return {};
    return sonuc;
}

// The plaintext, or nullopt when the tag does not check out (wrong key, changed value) or the cipher fails.
std::optional<QByteArray> Coz(const QByteArray& AAnahtar, const QByteArray& AEk, const QByteArray& AKapali) {
    const qsizetype boy = AKapali.size() - kNonceBoyu - kEtiketBoyu;
    QByteArray acik(boy, Qt::Uninitialized);
    QByteArray etiket = AKapali.right(kEtiketBoyu);
    auto* cikti = reinterpret_cast<unsigned char*>(acik.data());
    TBaglam baglam(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int n = 0;
    int son = 0;
    if (!baglam || EVP_DecryptInit_ex(baglam.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(baglam.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBoyu, nullptr) != 1 ||
        EVP_DecryptInit_ex(baglam.get(), nullptr, nullptr, Bayt(AAnahtar), Bayt(AKapali)) != 1 ||
        EVP_DecryptUpdate(baglam.get(), nullptr, &n, Bayt(AEk), int(AEk.size())) != 1 ||
        EVP_DecryptUpdate(baglam.get(), cikti, &n, Bayt(AKapali) + kNonceBoyu, int(boy)) != 1 ||
        EVP_CIPHER_CTX_ctrl(baglam.get(), EVP_CTRL_GCM_SET_TAG, kEtiketBoyu, etiket.data()) != 1 ||
        EVP_DecryptFinal_ex(baglam.get(), cikti + n, &son) != 1) {
        OPENSSL_cleanse(acik.data(), size_t(acik.size()));
        return std::nullopt;
    }
    return acik;
}

// Strict base64url without padding: any other character makes the value damaged.
std::optional<QByteArray> Base64Coz(const QString& AMetin) {
    for (const QChar c : AMetin) {
        const char16_t u = c.unicode();
        if (!((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' ||
              u == '_'))
            return std::nullopt;
    }
    if (AMetin.size() % 4 == 1)
        return std::nullopt;
    const auto sonuc = QByteArray::fromBase64Encoding(
        AMetin.toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!sonuc)
        return std::nullopt;
    return *sonuc;
}

// Length of the "nvk<digits>:" head of a protected value; 0 for a plain token.
qsizetype OnekBoyu(const QString& AKayitli) {
    if (!AKayitli.startsWith(kOnek))
        return 0;
    qsizetype i = kOnek.size();
    while (i < AKayitli.size() && AKayitli.at(i).isDigit() && AKayitli.at(i).unicode() < 128)
        ++i;
    if (i == kOnek.size() || i >= AKayitli.size() || AKayitli.at(i) != QLatin1Char(':'))
        return 0;
    return i + 1;
}

void AcilamadiLogla(const QString& AKayitli, const QString& ANeden) {
    TMatrixLogger::Warning(
        QStringLiteral("[OT647-PREFS] korunan token acilamadi (len=%1): %2 -> token yok sayiliyor")
            .arg(AKayitli.size())
            .arg(ANeden));
}

TTokenAcma Ac(const QString& AKayitli) {
    using TDurum = TTokenAcma::TDurum;
    const qsizetype basBoyu = OnekBoyu(AKayitli);
    if (basBoyu == 0)
        return {TDurum::Duz, AKayitli};
    const QString surum = AKayitli.mid(kOnek.size(), basBoyu - kOnek.size() - 1);
    if (surum != kSurum) {
        AcilamadiLogla(AKayitli,
                       QStringLiteral("bilinmeyen bicim surumu (") + kOnek + surum + QStringLiteral(")"));
        return {TDurum::Acilamadi, {}};
    }
    std::optional<platform::TAnahtarKaynagi> kaynak;
    if (AKayitli.size() >= basBoyu + 2 && AKayitli.at(basBoyu + 1) == QLatin1Char(':')) {
        if (AKayitli.at(basBoyu) == KaynakHarfi(platform::TAnahtarKaynagi::Anahtarlik))
            kaynak = platform::TAnahtarKaynagi::Anahtarlik;
        else if (AKayitli.at(basBoyu) == KaynakHarfi(platform::TAnahtarKaynagi::Dosya))
            kaynak = platform::TAnahtarKaynagi::Dosya;
    }
    if (!kaynak) {
        AcilamadiLogla(AKayitli, QStringLiteral("bilinmeyen anahtar kaynagi"));
        return {TDurum::Bozuk, {}};
    }
    const std::optional<QByteArray> kapali = Base64Coz(AKayitli.mid(basBoyu + 2));
    if (!kapali) {
        AcilamadiLogla(AKayitli, QStringLiteral("base64 bozuk"));
        return {TDurum::Bozuk, {}};
    }
    if (kapali->size() < kNonceBoyu + kEtiketBoyu + 1) {
        AcilamadiLogla(AKayitli, QStringLiteral("eksik (%1 bayt)").arg(kapali->size()));
        return {TDurum::Bozuk, {}};
    }
    const platform::TKorumaAnahtari anahtar = platform::KorumaAnahtariOku(*kaynak);
    if (!anahtar.Var()) {
        AcilamadiLogla(AKayitli, anahtar.Neden);
        return {TDurum::Acilamadi, {}};
    }
    const std::optional<QByteArray> acik = Coz(anahtar.Anahtar, Onek(*kaynak).toLatin1(), *kapali);
    if (!acik) {
        AcilamadiLogla(AKayitli, QStringLiteral("dogrulanamadi (baska anahtar ya da degismis deger)"));
        return {TDurum::Bozuk, {}};
    }
    return {TDurum::Acildi, QString::fromUtf8(*acik)};
}

std::optional<QString> Koru(const QString& AToken) {
    if (AToken.isEmpty())
        return QString();
    const platform::TKorumaAnahtari anahtar = platform::KorumaAnahtariHazirla();
    if (!anahtar.Var()) {
        TMatrixLogger::Error(QStringLiteral("[OT647-PREFS] token korunamadi (len=%1): %2")
                                 .arg(AToken.size())
                                 .arg(anahtar.Neden));
        return std::nullopt;
    }
    const QString onek = Onek(anahtar.Kaynak);
    QByteArray acik = AToken.toUtf8();
    const QByteArray kapali = Sifrele(anahtar.Anahtar, onek.toLatin1(), acik);
    OPENSSL_cleanse(acik.data(), size_t(acik.size()));
    if (kapali.isEmpty()) {
        TMatrixLogger::Error(QStringLiteral("[OT647-PREFS] token korunamadi (len=%1): sifreleme basarisiz")
                                 .arg(AToken.size()));
        return std::nullopt;
    }
    return onek + QString::fromLatin1(
                      kapali.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

} // namespace

std::optional<QString> TokenKoru(const QString& AToken) {
    try {
        return Koru(AToken);
    } catch (const std::exception& e) {
        TMatrixLogger::Error(QStringLiteral("[OT647-PREFS] token korunamadi (len=%1): %2")
                                 .arg(AToken.size())
                                 .arg(HataMetni(e)));
    } catch (...) {
        TMatrixLogger::Error(QStringLiteral("[OT647-PREFS] token korunamadi (len=%1)").arg(AToken.size()));
    }
    return std::nullopt;
}

TTokenAcma TokenAcmaDurumu(const QString& AKayitli) {
    try {
        return Ac(AKayitli);
    } catch (const std::exception& e) {
        AcilamadiLogla(AKayitli, HataMetni(e));
    } catch (...) {
        AcilamadiLogla(AKayitli, QStringLiteral("bilinmeyen hata"));
    }
    return {};
}

std::optional<QString> TokenAc(const QString& AKayitli) {
    TTokenAcma acma = TokenAcmaDurumu(AKayitli);
    if (!acma.Var())
        return std::nullopt;
    return std::move(acma.Token);
}

} // namespace nuvra
