/*
 * Seals the two profile values with TokenKoru on their way to the prefs file and opens them with
 * TokenAc on their way back, under two fixed keys. ProfilAnahtarlari gives out the same keys, so
 * whoever deletes the profile uses the names it was written under. Exceptions end in a log line,
 * and a reader then gets empty fields.
 */
#include "session/ProfilKaydi.h"

#include "app/uMatrixLogger.h"
#include "base/HataKorumasi.h"
#include "session/Prefs.h"
#include "session/TokenKoruma.h"
#include "session/uMatrixGlobal.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace nuvra {

namespace {

const QString kAnahtarHarf = QStringLiteral("profil_harfi");
const QString kAnahtarFoto = QStringLiteral("profil_foto");

QString Ac(const QString& AAnahtar) {
    const QString kayitli = PrefsOku(AAnahtar);
    if (kayitli.isEmpty())
        return {};
    return TokenAc(kayitli).value_or(QString());
}

} // namespace

QStringList ProfilAnahtarlari() {
    return {kAnahtarHarf, kAnahtarFoto};
}

void ProfilKaydet(const QString& AHarf, const QString& AFotoUrl) {
    Korumali(
        [&] {
            // An empty letter or "?" leaves the stored pair as it was.
            if (!MatrixGlobal().LoginVarMi() || AHarf.isEmpty() || AHarf == QLatin1String("?"))
                return;
            const std::optional<QString> harf = TokenKoru(AHarf);
            const std::optional<QString> foto = TokenKoru(AFotoUrl);
            if (!harf || !foto)
                return;
            // Compares the opened values: each sealing draws a fresh nonce, so the stored texts
            // differ even for equal input.
            if (Ac(kAnahtarHarf) == AHarf && Ac(kAnahtarFoto) == AFotoUrl)
                return;
            std::vector<TPrefsDegisikligi> d{{kAnahtarHarf, *harf}};
            // Without a photo the key is deleted, so an earlier photo does not stay beside a new
            // letter.
            d.emplace_back(kAnahtarFoto, AFotoUrl.isEmpty() ? std::nullopt : std::optional<QString>(*foto));
            if (PrefsGuncelle(d))
                TMatrixLogger::Info(QStringLiteral("[OT437b-PROFIL-DURUM] profil oturumla saklandi"));
        },
        [](const QString& AHata) {
            TMatrixLogger::Warning(QStringLiteral("[OT437b-PROFIL-DURUM] profil saklanamadi: ") + AHata);
        });
}

TProfilKaydi ProfilOku() {
    TProfilKaydi k;
    Korumali(
        [&] {
            k = {Ac(kAnahtarHarf), Ac(kAnahtarFoto)};
        },
        [](const QString& AHata) {
            TMatrixLogger::Warning(QStringLiteral("[OT437b-PROFIL-DURUM] profil okunamadi: ") + AHata);
        });
    return k;
}

} // namespace nuvra
