#include "session/OturumKapatma.h"

#include "app/uMatrixLogger.h"
#include "base/HataKorumasi.h"
#include "platform/Zaman.h"
#include "session/PellanOturum.h"
#include "session/Prefs.h"
#include "session/ProfilKaydi.h"
#include "session/uMatrixGlobal.h"

#include <QCryptographicHash>
#include <QStringList>

#include <utility>
#include <vector>

namespace nuvra {

namespace {

// The digests of the tokens of ended sessions, newest last, comma-separated (never the tokens themselves).
const QString kAnahtarKapananlar = QStringLiteral("kapanan_oturumlar");

QString Ozet(const QString& AToken) {
    return QString::fromLatin1(
        QCryptographicHash::hash(AToken.trimmed().toUtf8(), QCryptographicHash::Sha256).toHex());
}

QStringList Kapananlar() {
    return PrefsOku(kAnahtarKapananlar).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

struct TKapanisIsleyicisi {
    const void* Sahip = nullptr;
    std::function<void(const QString&)> Isleyici;
};
TKapanisIsleyicisi& KapanisIsleyicisi() {
    static TKapanisIsleyicisi i;
    return i;
}

} // namespace

void OturumKapanisIsleyicisiAyarla(const void* ASahip, std::function<void(const QString&)> AIsleyici) {
    KapanisIsleyicisi() = {ASahip, std::move(AIsleyici)};
}

void OturumKapanisIsleyicisiKaldir(const void* ASahip) {
    if (KapanisIsleyicisi().Sahip == ASahip)
        KapanisIsleyicisi() = {};
}

bool KapanmisOturumTokeniMi(const QString& AToken) {
    if (AToken.trimmed().isEmpty())
        return false;
    return Kapananlar().contains(Ozet(AToken));
}

void OturumuKapat(const QString& AYol) {
    const auto logla = [&AYol](const QString& AHata) {
        TMatrixLogger::Error(QStringLiteral("[OT647-CIKIS] oturum kapatma hata (yol=") + AYol +
                             QStringLiteral("): ") + AHata);
    };
    Korumali(
        [] {
            const TMatrixGlobal& g = MatrixGlobal();
            QStringList kapananlar = Kapananlar();
            for (const QString& t : {g.PellanAccessToken.Deger(), g.PellanRefreshToken.Deger()})
                if (!t.trimmed().isEmpty() && !kapananlar.contains(Ozet(t)))
                    kapananlar.append(Ozet(t));
            while (kapananlar.size() > kKapananOturumSiniri)
                kapananlar.removeFirst();
            Cikis();
            std::vector<TPrefsDegisikligi> d;
            for (const QString& a : ProfilAnahtarlari())
                d.emplace_back(a, std::nullopt);
            if (!kapananlar.isEmpty())
                d.emplace_back(kAnahtarKapananlar, kapananlar.join(QLatin1Char(',')));
            PrefsGuncelle(d);
        },
        logla);
    TMatrixLogger::Info(QStringLiteral("[OT647-CIKIS] oturum kapatildi (yol=") + AYol + QLatin1Char(')'));
    // After the caller has returned: a page's own call may be what signed out.
    platform::Zaman().AnaKuyruk([AYol, logla] {
        Korumali(
            [&AYol] {
                if (const std::function<void(const QString&)> isleyici = KapanisIsleyicisi().Isleyici)
                    isleyici(AYol);
            },
            logla);
    });
}

} // namespace nuvra
