#include "session/PellanOturum.h"

#include "app/EkosistemHostlari.h"
#include "app/uMatrixLogger.h"
#include "app/YerlesikAyarlar.h"
#include "base/HataKorumasi.h"
#include "base/HostKurali.h"
#include "base/JsKacis.h"
#include "base/JsonDeger.h"
#include "base/Utf8.h"
#include "platform/KorumaAnahtari.h"
#include "platform/Zaman.h"
#include "services/uNuvraToast.h"
#include "session/EvSunucusu.h"
#include "session/JwtOmru.h"
#include "session/OturumKapatma.h"
#include "session/Prefs.h"
#include "session/ProfilKaydi.h"
#include "session/TokenKoruma.h"
#include "session/uMatrixGlobal.h"

#include <QFile>
#include <QStringList>

#include <exception>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace nuvra {

namespace {

// The INI keys of the persisted sign-in. access_token and user_id come from files of earlier versions.
const QString kAnahtarPellanAccess = QStringLiteral("pellan_access_token");
// These texts are the key names inside existing files: with one of them changed, a sign-in stored
// under the old name is no longer found at start or deleted on sign-out.
const QString kAnahtarPellanRefresh = QStringLiteral("pellan_refresh_token");
const QString kAnahtarHomeServer = QStringLiteral("homeserver");
const QString kAnahtarUserId = QStringLiteral("user_id");
// Used only by Cikis, which deletes it; nothing here reads or writes a value under this key.
const QString kAnahtarAccessToken = QStringLiteral("access_token");

// The two stored tokens as a start finds them. A plain token of an older file is protected now; a damaged
// protected value is dropped from the file. A value whose key cannot be had now (a key source that does not
// answer, a locked keyring) stays as it is and counts as absent for this run: it may open on a later start.
// Each value that does not open has been logged by TokenAcmaDurumu.
void KayitliTokenlariOku(QString& AAccess, QString& ARefresh) {
    // Changes of both tokens are gathered and handed to PrefsGuncelle in one call, so the file is
    // saved once with all of them or stays as it was.
    std::vector<TPrefsDegisikligi> degisiklikler;
    int korunan = 0;
    int silinen = 0;
    // Each pair ties a key to the caller's string by reference, so assigning hedef fills AAccess
    // or ARefresh directly. The cases that do not assign leave the caller's string as it came in,
    // which is empty for PellanTokenOnYukle and so reads as absent.
    for (const auto& [anahtar, hedef] :
         {std::pair<const QString&, QString&>{kAnahtarPellanAccess, AAccess},
          std::pair<const QString&, QString&>{kAnahtarPellanRefresh, ARefresh}}) {
        const TTokenAcma acma = TokenAcmaDurumu(PrefsOku(anahtar));
        switch (acma.Durum) {
        case TTokenAcma::TDurum::Acildi:
            hedef = acma.Token;
            break;
        case TTokenAcma::TDurum::Duz:
            hedef = acma.Token;
            // An empty plain value holds nothing to protect; leaving the switch here keeps it out
            // of the change list.
            if (acma.Token.isEmpty())
                break;
            // hedef is already set at this point, so a token that cannot be protected still serves
            // this run; only its form in the file stays plain.
            if (const std::optional<QString> k = TokenKoru(acma.Token)) {
                degisiklikler.emplace_back(anahtar, *k);
                ++korunan;
            } else {
                TMatrixLogger::Warning(
                    QStringLiteral("[OT647-PREFS] ") + anahtar +
                    QStringLiteral(" duz kaldi: korunamadi, sonraki acilista yeniden denenecek"));
            }
            break;
        case TTokenAcma::TDurum::Bozuk:
            // An entry without a value makes PrefsGuncelle delete the key.
            degisiklikler.emplace_back(anahtar, std::nullopt);
            ++silinen;
            break;
        case TTokenAcma::TDurum::Acilamadi:
            break;
        }
    }
    if (degisiklikler.empty())
        return;
    // A plain access token beside a damaged refresh token, for example, gives two changes with
    // korunan 1 and silinen 1. A failed save takes nothing back from the caller: the tokens read
    // above remain in use for this run.
    if (PrefsGuncelle(degisiklikler))
        TMatrixLogger::Info(QStringLiteral("[OT647-PREFS] kayitli tokenlar duzenlendi: %1 duz token korundu, "
                                           "%2 bozuk deger silindi")
                                .arg(korunan)
                                .arg(silinen));
    else
        TMatrixLogger::Warning(
            QStringLiteral("[OT647-PREFS] kayitli tokenlar duzenlenemedi, dosya degismedi"));
}

// Values protected under the key file move under the keyring once the keyring answers again (this start
// chose it), and the key file goes when no value needs it any more. Only a value that opens is moved; one
// that does not stays as it is.
constexpr QLatin1StringView kDosyaOneki("nvk1:d:");

void AnahtarligaTasi() {
    const QStringList anahtarlar =
        QStringList{kAnahtarPellanAccess, kAnahtarPellanRefresh} + ProfilAnahtarlari();
    std::vector<std::pair<QString, QString>> dosyadakiler;
    for (const QString& a : anahtarlar)
        if (const QString d = PrefsOku(a); d.startsWith(kDosyaOneki))
            dosyadakiler.emplace_back(a, d);
    if (dosyadakiler.empty() || platform::KorumaKaynagi() != platform::TAnahtarKaynagi::Anahtarlik)
        return;
    std::vector<TPrefsDegisikligi> degisiklikler;
    for (const auto& [anahtar, deger] : dosyadakiler) {
        const std::optional<QString> acik = TokenAc(deger);
        if (!acik)
            return;
        const std::optional<QString> yeni = TokenKoru(*acik);
        if (!yeni || yeni->startsWith(kDosyaOneki))
            return;
        degisiklikler.emplace_back(anahtar, *yeni);
    }
    if (!PrefsGuncelle(degisiklikler)) {
        TMatrixLogger::Warning(QStringLiteral("[OT647-PREFS] anahtar dosyasindaki degerler anahtarliga "
                                              "tasinamadi, dosya degismedi"));
        return;
    }
    const QString dosya = platform::KorumaAnahtarDosyasi();
    const bool silindi = dosya.isEmpty() || !QFile::exists(dosya) || QFile::remove(dosya);
    TMatrixLogger::Info(QStringLiteral("[OT647-PREFS] %1 deger anahtarliga tasindi, anahtar dosyasi ")
                            .arg(degisiklikler.size()) +
                        (silindi ? QStringLiteral("silindi") : QStringLiteral("SILINEMEDI")));
}

// Without a keyring that answers, the sign-in is kept under the key file: the user is told once per run
// (once per decision of the source).
void AnahtarDosyasiUyarisi() {
    static int soylenenKarar = 0;
    if (platform::KorumaKaynagi() != platform::TAnahtarKaynagi::Dosya ||
        soylenenKarar == platform::KorumaKaynagiKarari())
        return;
    soylenenKarar = platform::KorumaKaynagiKarari();
    TMatrixLogger::Warning(QStringLiteral("[OT647-PREFS] anahtarlik yok ya da kilitli: oturum anahtar "
                                          "dosyasiyla korunuyor"));
    if (TNuvraToast* t = TNuvraToast::Mevcut())
        t->ShowWarning(QStringLiteral("Oturum dosyada saklanıyor."), 6000);
}

// The installed step for a new sign-in and its installer (main thread only).
struct TYeniOturumIsleyicisi {
    // Serves only as an identity to compare; it is not dereferenced here, so its type does not
    // matter.
    const void* Sahip = nullptr;
    std::function<void()> Isleyici;
};
// The function-local static is built on first use, which keeps it independent of the start-up
// order of other globals. Installing, removing and the queued call all work on this one object, so
// there is a single step at a time.
TYeniOturumIsleyicisi& YeniOturumIsleyicisi() {
    static TYeniOturumIsleyicisi i;
    return i;
}

// Applies the new sign-in state on the main thread, after the page's call has returned: the window then
// opens the messaging and social apps signed in. Nothing happens when no one listens by then.
void LoginDurumuKuyrukla(const QString& AHataOneki) {
    // The prefix is captured by value because the caller's string is gone when the queue runs. The
    // step is looked up inside the lambda, not captured, so one removed in the meantime is not
    // called. Each call queues its own run: two tokens set before the queue is served run the step
    // twice.
    platform::Zaman().AnaKuyruk([AHataOneki] {
        Korumali(
            [] {
                // A copy: the step may install another one.
                if (const std::function<void()> isleyici = YeniOturumIsleyicisi().Isleyici)
                    isleyici();
            },
            [&AHataOneki](const QString& AHata) { TMatrixLogger::Error(AHataOneki + AHata); });
    });
}

// A home-server hint ("m." host of the ecosystem) of the identity page sets HomeServer while it is still
// unset or the built-in default; a home server chosen otherwise is never overwritten, and a foreign host
// is never taken.
void EvSunucusuIpucu(const QString& AHomeserver) {
    // The checks and the stored value use the same trimmed lower-case form: " M.Ornek " is tested,
    // and if accepted stored, as "m.ornek".
    const QString h = AHomeserver.trimmed().toLower();
    if (h.isEmpty() || !h.startsWith(QLatin1String("m.")) || !GecerliHost(h))
        return;
    // The ecosystem rule takes a URL, so the bare host is wrapped into one just for this test; the
    // holder later gets the host without scheme or slash.
    if (!EkosistemUrlsiMi(QStringLiteral("https://") + h + QLatin1Char('/'))) {
        TMatrixLogger::Warning(QStringLiteral("[OT470-HS-HINT] ekosistem disi homeserver alinmadi: ") + h);
        return;
    }
    TMatrixGlobal& g = MatrixGlobal();
    const QString c = EvSunucusuHostKismi(g.HomeServer);
    const bool varsayilan = c.compare(YerlesikAyarlar().EvSunucusu, Qt::CaseInsensitive) == 0;
    // With the holder empty or at the built-in default, a hint "m.a" is taken. A later hint "m.b"
    // then finds "m.a", which is neither empty nor the default, and changes nothing. The last
    // condition avoids a pointless assignment and log line when the hint names the current host.
    if ((c.isEmpty() || varsayilan) && c != h) {
        g.HomeServer = h;
        TMatrixLogger::Info(QStringLiteral("[OT470-HS-HINT] pellan_token_yaz homeserver=") + h +
                            QStringLiteral(" -> HomeServer set (eski=") + c + QLatin1Char(')'));
    }
}

// Tokens of a session that was signed out never sign in again: only a new sign-in brings new ones.
bool KapanmisOturumuReddet(const QString& AToken, const QString& ARefresh, const char* AEtiket) {
    if (!KapanmisOturumTokeniMi(AToken) && !KapanmisOturumTokeniMi(ARefresh))
        return false;
    TMatrixLogger::Warning(QLatin1String(AEtiket) +
                           QStringLiteral(" kapatilmis oturumun tokeni geri geldi -> reddedildi (len=") +
                           QString::number(AToken.length()) + QLatin1Char(')'));
    return true;
}

} // namespace

// Replaces owner and step together, whoever installed the previous one; the earlier owner's
// removal no longer matches afterwards.
void YeniOturumIsleyicisiAyarla(const void* ASahip, std::function<void()> AIsleyici) {
    YeniOturumIsleyicisi() = {ASahip, std::move(AIsleyici)};
}

// The owner check matters when a successor installs before its predecessor cleans up: after A
// installs, B installs and A removes, Sahip is B and B's step stays.
void YeniOturumIsleyicisiKaldir(const void* ASahip) {
    if (YeniOturumIsleyicisi().Sahip == ASahip)
        YeniOturumIsleyicisi() = {};
}

void TokenKalicilastir(const QString& AAccessToken, const QString& ARefreshToken,
                       const QString& AHomeServer) {
    try {
        if (AAccessToken.trimmed().isEmpty())
            return;
        const QString uzunluk =
            QStringLiteral("(len=") + QString::number(AAccessToken.length()) + QLatin1Char(')');
        // Never the tokens in the clear. The stored ones belong to an earlier sign-in: left behind, they
        // would sign that one in again at the next start, so they go.
        const std::optional<QString> access = TokenKoru(AAccessToken);
        const std::optional<QString> refresh = access ? TokenKoru(ARefreshToken) : std::nullopt;
        if (!access || !refresh) {
            const bool silindi =
                PrefsGuncelle({{kAnahtarPellanAccess, std::nullopt}, {kAnahtarPellanRefresh, std::nullopt}});
            TMatrixLogger::Warning(
                QStringLiteral("[OT654d-PERSIST-MASAUSTU] token korunamadi, diske yazilmadi ") + uzunluk +
                (silindi ? QStringLiteral(": onceki kayitli tokenlar silindi")
                         : QStringLiteral(": onceki kayitli tokenlar SILINEMEDI")));
            return;
        }
        std::vector<TPrefsDegisikligi> degisiklikler{{kAnahtarPellanAccess, *access},
                                                     {kAnahtarPellanRefresh, *refresh}};
        if (!AHomeServer.isEmpty())
            degisiklikler.emplace_back(kAnahtarHomeServer, AHomeServer);
        if (PrefsGuncelle(degisiklikler)) {
            TMatrixLogger::Info(QStringLiteral("[OT654d-PERSIST-MASAUSTU] token diske yazildi ") + uzunluk);
            AnahtarDosyasiUyarisi();
        } else
            TMatrixLogger::Warning(QStringLiteral("[OT654d-PERSIST-MASAUSTU] token diske yazilamadi ") +
                                   uzunluk + QStringLiteral(": dosya degismedi"));
    } catch (const std::exception& e) {
        TMatrixLogger::Error(QStringLiteral("[OT654d-PERSIST-MASAUSTU] ") + HataMetni(e));
    }
}

void PellanTokenOnYukle() {
    try {
        if (const int bozuk = PrefsBozukSatirSayisi())
            TMatrixLogger::Warning(QStringLiteral("[OT647-PREFS] ") + PrefsYolu() +
                                   QStringLiteral(" bozuk: ") + QString::number(bozuk) +
                                   QStringLiteral(" satir okunamadi, yok sayildi"));
        AnahtarligaTasi();
        QString t;
        QString refresh;
        KayitliTokenlariOku(t, refresh);
        if (!t.isEmpty() && JwtSuresiDoldu(t, kJwtPayiSn)) {
            TMatrixLogger::Error(
                QStringLiteral(
                    "[OT667-MASAUSTU] prefs pellan_access_token SURESI DOLMUS -> temizleniyor (len=") +
                QString::number(t.length()) + QLatin1Char(')'));
            try {
                PrefsSil(kAnahtarPellanAccess);
                if (refresh.isEmpty())
                    PrefsSil(kAnahtarPellanRefresh);
            } catch (...) {
                // The expired token is dropped from memory below in any case.
            }
            // Nothing can renew it: the session has ended, everywhere.
            if (refresh.isEmpty()) {
                MatrixGlobal().PellanAccessToken = t;
                OturumuKapat(QString::fromLatin1(kCikisYoluSuresiDoldu));
            }
            t.clear();
        }

        TMatrixGlobal& g = MatrixGlobal();
        if (!t.isEmpty()) {
            g.PellanAccessToken = t;
            if (!refresh.isEmpty())
                g.PellanRefreshToken = refresh;
            TMatrixLogger::Info(
                QStringLiteral("[OT647-PELLAN-ONYUKLE-MASAUSTU] Pellan token prefs->RAM (len=") +
                QString::number(t.length()) + QStringLiteral(") -> M/S acilista login'li"));
        } else {
            TMatrixLogger::Info(QStringLiteral(
                "[OT647-PELLAN-ONYUKLE-MASAUSTU] prefs pellan_access_token BOS (ilk acilis / cikis)"));
        }

        const QString homeServer = PrefsOku(kAnahtarHomeServer);
        if (!homeServer.isEmpty() && g.HomeServer.isEmpty())
            g.HomeServer = homeServer;
        const QString userId = PrefsOku(kAnahtarUserId);
        if (!userId.isEmpty() && g.UserId.isEmpty())
            g.UserId = userId;
    } catch (const std::exception& e) {
        TMatrixLogger::Error(QStringLiteral("[OT647-PELLAN-ONYUKLE-MASAUSTU] prefs okuma hata: ") +
                             HataMetni(e));
    }
}

QString PellanTokenYazKomutu(const QString& AParams) {
    TMatrixLogger::Info(QStringLiteral("[OT310-FAZ1-PELLAN-TOKEN] yaz cmd"));
    TMatrixLogger::Warning(QStringLiteral("[OT654e-KOPRU] pellan_token_yaz ALINDI (paramLen=") +
                           QString::number(AParams.length()) + QLatin1Char(')'));
    try {
        const auto json = JsonCozumle(AParams);
        if (!json || !json->is_object())
            return QStringLiteral("{\"ok\":false,\"hata\":\"params parse fail\"}");

        const QString token = DuzDeger(*json, "token");
        if (token.trimmed().isEmpty()) {
            // A page that hands over no token has signed out.
            OturumuKapat(QString::fromLatin1(kCikisYoluBosToken));
            return QStringLiteral("{\"ok\":true}");
        }
        if (KapanmisOturumuReddet(token, DuzDeger(*json, "refresh_token"), "[OT310-FAZ1-PELLAN-TOKEN]"))
            return QStringLiteral("{\"ok\":false,\"hata\":\"oturum kapatildi\"}");
        TMatrixGlobal& g = MatrixGlobal();
        g.PellanAccessToken = token;
        if (json->contains("refresh_token"))
            g.PellanRefreshToken = DuzDeger(*json, "refresh_token");

        try {
            TokenKalicilastir(g.PellanAccessToken, g.PellanRefreshToken, g.HomeServer);
        } catch (const std::exception& e) {
            TMatrixLogger::Error(QStringLiteral("[OT654d-PERSIST] kalicilastirma hata: ") + HataMetni(e));
        }

        if (json->contains("homeserver"))
            EvSunucusuIpucu(DuzDeger(*json, "homeserver"));

        TMatrixLogger::Info(QStringLiteral("[OT310-FAZ1-PELLAN-TOKEN] OK token_len=") +
                            QString::number(g.PellanAccessToken.length()));
        if (!g.PellanAccessToken.isEmpty())
            LoginDurumuKuyrukla(QStringLiteral("[OT437b-SSO-ARKA] navigate hata: "));
        return QStringLiteral("{\"ok\":true}");
    } catch (const std::exception& e) {
        const QString m = HataMetni(e);
        TMatrixLogger::Error(QStringLiteral("[OT310-FAZ1-PELLAN-TOKEN] hata: ") + m);
        return QStringLiteral("{\"ok\":false,\"hata\":") + JsonTirnakla(m) + QLatin1Char('}');
    }
}

// Answers from the holder without opening the file, so it reflects a token set a moment ago even
// if storing it failed.
QString PellanTokenOkuKomutu() {
    TMatrixLogger::Info(QStringLiteral("[OT353-TODO8-PELLAN-TOKEN] oku cmd"));
    try {
        const TMatrixGlobal& g = MatrixGlobal();
        const QString access = g.PellanAccessToken;
        const QString refresh = g.PellanRefreshToken;
        // ok depends on the access token alone, and both token fields are present in each reply:
        // an access token "a" without a refresh token gives ok true, token "a" and an empty
        // refresh_token.
        const QString cevap = QStringLiteral("{\"ok\":") +
                              (access.isEmpty() ? QStringLiteral("false") : QStringLiteral("true")) +
                              QStringLiteral(",\"token\":") + JsonTirnakla(access) +
                              QStringLiteral(",\"refresh_token\":") + JsonTirnakla(refresh) +
                              QLatin1Char('}');
        TMatrixLogger::Info(QStringLiteral("[OT353-TODO8-PELLAN-TOKEN] OK token_len=") +
                            QString::number(access.length()));
        return cevap;
    } catch (const std::exception& e) {
        const QString m = HataMetni(e);
        TMatrixLogger::Error(QStringLiteral("[OT353-TODO8-PELLAN-TOKEN] hata: ") + m);
        return QStringLiteral("{\"ok\":false,\"hata\":") + JsonTirnakla(m) + QLatin1Char('}');
    }
}

void PellanTokenYaz(const QString& ATokenJson) {
    try {
        TMatrixLogger::Info(QStringLiteral("[OT353-TODO8-YAZ] pellanTokenYaz cagrildi, len=") +
                            QString::number(ATokenJson.length()));
        QString token;
        QString refresh;
        const auto json = JsonCozumle(ATokenJson);
        if (json && json->is_object()) {
            token = DuzDeger(*json, "token");
            refresh = DuzDeger(*json, "refresh_token");
        } else {
            token = ATokenJson;
        }
        if (token.trimmed().isEmpty()) {
            OturumuKapat(QString::fromLatin1(kCikisYoluBosToken));
            return;
        }
        if (KapanmisOturumuReddet(token, refresh, "[OT353-TODO8-YAZ]"))
            return;
        TMatrixGlobal& g = MatrixGlobal();
        g.PellanAccessToken = token;
        g.PellanRefreshToken = refresh;
        TMatrixLogger::Info(QStringLiteral("[OT353-TODO8-YAZ] OK token_len=") +
                            QString::number(token.length()) + QStringLiteral(" refresh_len=") +
                            QString::number(refresh.length()));
        TokenKalicilastir(token, refresh, g.HomeServer);
        LoginDurumuKuyrukla(QStringLiteral("[OT353-TODO8-YAZ] arka plan navigate hata: "));
    } catch (const std::exception& e) {
        TMatrixLogger::Error(QStringLiteral("[OT353-TODO8-YAZ] hata: ") + HataMetni(e));
    }
}

QString PellanTokenOku() {
    try {
        const QString token = MatrixGlobal().PellanAccessToken;
        TMatrixLogger::Info(QStringLiteral("[OT353-TODO8-OKU] pellanTokenOku cagrildi, token_len=") +
                            QString::number(token.length()));
        return token;
    } catch (const std::exception& e) {
        TMatrixLogger::Error(QStringLiteral("[OT353-TODO8-OKU] hata: ") + HataMetni(e));
        // The page gets the same empty text as when no token is held; only the log tells the two
        // apart.
        return {};
    }
}

// Each argument stands alone: an empty one leaves its field unchanged, so a page may pass just the
// part it knows. The values live in the holder only; nothing is persisted and no new sign-in step
// is queued. AccessToken is a separate field from PellanAccessToken, which stays untouched.
void AuthBilgiYaz(const QString& AToken, const QString& AUserId, const QString& AHomeServer) {
    TMatrixGlobal& g = MatrixGlobal();
    if (!AToken.isEmpty())
        g.AccessToken = AToken;
    if (!AUserId.isEmpty())
        g.UserId = AUserId;
    if (!AHomeServer.isEmpty())
        g.HomeServer = AHomeServer;
    TMatrixLogger::Info(QStringLiteral("[OT330c-authBilgi] MatrixGlobal SET: user=") + AUserId.left(30) +
                        QStringLiteral(" hs=") + AHomeServer + QStringLiteral(" tokenLen=") +
                        QString::number(AToken.length()));
}

// Memory and file are cleared in separate guarded blocks, so trouble in one does not stop the
// other. Memory comes first: the read functions answer with no token even when the file cannot be
// changed.
void Cikis() {
    TMatrixLogger::Info(QStringLiteral("[JS-NATIVE] Cikis istegi"));
    try {
        TMatrixGlobal& g = MatrixGlobal();
        g.AccessToken.clear();
        g.PellanAccessToken.clear();
        g.PellanRefreshToken.clear();
    } catch (...) {
        // Clearing strings cannot fail short of running out of memory; sign-out goes on regardless.
    }
    try {
        std::vector<TPrefsDegisikligi> silinecekler;
        // user_id and homeserver have to go as well as the tokens, because PellanTokenOnYukle
        // would otherwise restore them at the next start. All five keys are removed in one update,
        // so a failed save leaves none of them half done.
        for (const QString& anahtar : {kAnahtarAccessToken, kAnahtarUserId, kAnahtarHomeServer,
                                       kAnahtarPellanAccess, kAnahtarPellanRefresh})
            silinecekler.emplace_back(anahtar, std::nullopt);
        // Also true when none of the keys was in the file, so signing out twice reports success
        // both times.
        if (PrefsGuncelle(silinecekler))
            TMatrixLogger::Info(QStringLiteral("[OT647-CIKIS-MASAUSTU] prefs auth anahtarlari SILINDI"));
        else
            TMatrixLogger::Error(QStringLiteral("[OT647-CIKIS-MASAUSTU] prefs auth anahtarlari SILINEMEDI"));
    } catch (const std::exception& e) {
        TMatrixLogger::Error(QStringLiteral("[OT647-CIKIS-MASAUSTU] cikis prefs temizlik hata: ") +
                             HataMetni(e));
    }
}

} // namespace nuvra
