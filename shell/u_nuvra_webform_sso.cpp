// The main window's sign-in recovery: opening the signed-in messaging and social apps in the background
// (with a one-shot retry), the silent sign-in in the home app, the token pull when a signed-in home app
// never handed its token over, and the recovery of a social view stuck on its splash page.

#include "app/EkosistemHostlari.h"
#include "app/uMatrixLogger.h"
#include "app/YerlesikAyarlar.h"
#include "bridge/FormKodlama.h"
#include "base/JsonDeger.h"
#include "bridge/KopruLogGizleme.h"
#include "bridge/SayfaBetikleri.h"
#include "platform/Zaman.h"
#include "session/JwtOmru.h"
#include "session/uMatrixGlobal.h"
#include "session/PellanOturum.h"
#include "shell/BaslangicUrlleri.h"
#include "shell/FormKorumasi.h"
#include "shell/u_nuvra_webform.h"

#include <QDateTime>

#include <array>

namespace nuvra {

namespace {

// The waits before the token pull's three attempts: pulls go out about 2.5 s, 5 s and 9 s after the start.
constexpr std::array<std::uint32_t, 3> kTokenCekmeBeklemeleri{2500, 2500, 4000};
constexpr std::uint32_t kSplashIlkSureMs = 20000;
constexpr std::uint32_t kSplashKurtarmaAraligiMs = 60000;

// A script's value as text: a JSON string unquoted, anything else as it came.
QString BetikSonucMetni(const QString& ADeger) {
    const auto json = JsonCozumle(ADeger);
    if (json && json->is_string())
        return QString::fromStdString(json->get<std::string>());
    return ADeger;
}

} // namespace

void Tf_nuvra_webform::PellanTokenOnYukle() {
    nuvra::PellanTokenOnYukle();
}

void Tf_nuvra_webform::SsoArkaPlanAcPellanToken(const QString& AToken) {
    TMatrixLogger::Info(QStringLiteral("[OT353-TODO8-ARKA] BASLA token_len=") + QString::number(AToken.length()));
    if (AToken.isEmpty()) {
        TMatrixLogger::Warning(QStringLiteral("[OT353-TODO8-ARKA] Pellan token bos, iptal"));
        return;
    }
    QString host = EvSunucusuHostu(MatrixGlobal().HomeServer);
    if (host.isEmpty() || !host.startsWith(QLatin1String("m.")))
        host = YerlesikAyarlar().EvSunucusu;
    // The token goes only to the ecosystem's chat and social hosts: a foreign home server gives way to
    // the built-in one.
    if (!EkosistemUrlsiMi(QStringLiteral("https://t.") + host.mid(2) + QLatin1Char('/')) ||
        !EkosistemUrlsiMi(QStringLiteral("https://s.") + host.mid(2) + QLatin1Char('/'))) {
        TMatrixLogger::Warning(QStringLiteral("[OT353-TODO8-ARKA] ekosistem disi HomeServer yok sayildi: ") +
                               host);
        host = YerlesikAyarlar().EvSunucusu;
    }
    const QString kalan = host.mid(2);
    const QString damga = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmm"));
    const QString mBase = QStringLiteral("https://t.") + kalan + QStringLiteral("/panel/chat.html") +
                          QStringLiteral("?embed=apk&t=") + damga;
    const QString m = mBase + QStringLiteral("&nuvra_at=") + FormKodla(AToken) + QStringLiteral("&server=") +
                      FormKodla(host);
    const QString sBase = QStringLiteral("https://s.") + kalan + QStringLiteral("/x/xnuvras/web/panel/");
    const QString s = sBase + QStringLiteral("?nuvra_at=") + FormKodla(AToken);
    if (wb_nuvram) {
        try {
            TMatrixLogger::Info(QStringLiteral("[OT353-TODO8-ARKA] wb_nuvram URL set URL=") + mBase +
                                QStringLiteral(" (nuvra_at gizlendi)"));
            // The view's URL property: stored, then loaded.
            wb_nuvram->SetURL(m);
            wb_nuvram->Navigate();
            Sessiz([&] { OfflineWatchdogBaslat(wb_nuvram, m); });
        } catch (const std::exception& e) {
            TMatrixLogger::Error(QStringLiteral("[OT353-TODO8-ARKA] wb_nuvram Navigate hata: ") + HataMesaji(e));
        }
    }
    if (wb_nuvras) {
        try {
            TMatrixLogger::Info(QStringLiteral("[OT353-TODO8-ARKA] wb_nuvras URL set URL=") + sBase +
                                QStringLiteral("?nuvra_at=... (gizlendi)"));
            wb_nuvras->SetURL(s);
            wb_nuvras->Navigate();
            Sessiz([&] { OfflineWatchdogBaslat(wb_nuvras, s); });
        } catch (const std::exception& e) {
            TMatrixLogger::Error(QStringLiteral("[OT353-TODO8-ARKA] wb_nuvras Navigate hata: ") + HataMesaji(e));
        }
    }
    FRetryUrlM = m;
    FRetryUrlS = s;
    ssoRetry_t->SetEnabled(false);
    ssoRetry_t->SetInterval(600);
    ssoRetry_t->SetEnabled(true);
    TMatrixLogger::Info(
        QStringLiteral("[OT353-TODO8-ARKA] BITTI - M/S arka planda yukleniyor (URL set + Navigate + 600ms retry timer)"));
}

void Tf_nuvra_webform::ssoRetry_tTimer() {
    ssoRetry_t->SetEnabled(false);
    try {
        if (FSsoNavTamam) {
            TMatrixLogger::Info(QStringLiteral(
                "[OT614-SSO-RETRY] Sayfa zaten yuklendi -> retry Navigate ATLANDI (cift yukleme onlendi)"));
            return;
        }
        if (wb_nuvram && !FRetryUrlM.isEmpty())
            wb_nuvram->Navigate(FRetryUrlM);
        if (wb_nuvras && !FRetryUrlS.isEmpty())
            wb_nuvras->Navigate(FRetryUrlS);
        TMatrixLogger::Info(QStringLiteral("[OT437b-SSO-RETRY] M/S Navigate retry (600ms timer) yapildi"));
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT437b-SSO-RETRY] hata: ") + HataMesaji(e));
    }
}

void Tf_nuvra_webform::SessizSsoGerekirseTetikle(const QString& ANeden) {
    QString token;
    try {
        token = MatrixGlobal().PellanAccessToken;
    } catch (...) {
        // An unreadable token is an absent one.
    }
    if (!token.isEmpty() && !JwtSuresiDoldu(token, kJwtPayiSn))
        return;
    if (!wb_nuvra)
        return;
    TMatrixLogger::Warning(QStringLiteral("[OT667-SESSIZ-SSO] Pellan token bos/bayat -> sessiz SSO tetikleniyor (") +
                           ANeden + QLatin1Char(')'));
    try {
        wb_nuvra->ExecuteJavaScript(SessizSsoBetigi(), [ANeden](const QString& ASonuc) {
            TMatrixLogger::Info(QStringLiteral("[OT667-SESSIZ-SSO] sonuc=") +
                                KopruLogMetni(BetikSonucMetni(ASonuc), 300) + QStringLiteral(" (") + ANeden +
                                QLatin1Char(')'));
        });
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT667-SESSIZ-SSO] hata: ") + HataMesaji(e));
    }
}

void Tf_nuvra_webform::TokenPullSigorta() {
    int bos = 0;
    if (!FTokenPullAktif.compare_exchange_strong(bos, 1))
        return;
    TokenCekmeDenemesi(0);
}

void Tf_nuvra_webform::TokenCekmeDenemesi(int ADeneme) {
    // The wait runs off the main thread; the token is read, and the page asked, when it is over.
    std::shared_ptr<bool> canli = FCanli;
    platform::Zaman().Gecikmeli(kTokenCekmeBeklemeleri[ADeneme], [this, canli, ADeneme] {
        if (!*canli)
            return;
        try {
            if (!MatrixGlobal().PellanAccessToken.trimmed().isEmpty()) {
                TMatrixLogger::Info(QStringLiteral("[OT647-TOKEN-PULL] token geldi (deneme ") +
                                    QString::number(ADeneme) + QStringLiteral(") - sigorta gerekmedi"));
                FTokenPullAktif = 0;
                return;
            }
            TokenCek();
        } catch (const std::exception& e) {
            TMatrixLogger::Error(QStringLiteral("[OT647-TOKEN-PULL] JS cagri hata: ") + HataMesaji(e));
        }
        if (ADeneme + 1 < static_cast<int>(kTokenCekmeBeklemeleri.size()))
            TokenCekmeDenemesi(ADeneme + 1);
        else
            FTokenPullAktif = 0;
    });
}

void Tf_nuvra_webform::TokenCek() {
    TMatrixLogger::Warning(QStringLiteral("[OT647-TOKEN-PULL] token BOS -> sayfadan ISTENIYOR (push yutulmus olabilir)"));
    if (wb_nuvra)
        wb_nuvra->ExecuteJavaScript(TokenCekBetigi());
}

void Tf_nuvra_webform::NuvrasSplashKontrol(const QString& ANeden, int AEsik) {
    if (!wb_nuvras || !FNuvrasNavigated)
        return;
    if (FNuvrasSonNavTick != 0 &&
        static_cast<std::uint32_t>(platform::Zaman().Tick32() - FNuvrasSonNavTick) < kSplashIlkSureMs)
        return;
    try {
        std::shared_ptr<bool> canli = FCanli;
        wb_nuvras->ExecuteJavaScript(SplashYoklamaBetigi(), [this, canli, ANeden, AEsik](const QString& ASonuc) {
            if (!*canli)
                return;
            if (!ASonuc.contains(QLatin1Char('1'))) {
                FNuvrasSplashStrike = 0;
                return;
            }
            try {
                ++FNuvrasSplashStrike;
                TMatrixLogger::Warning(QStringLiteral("[OT667-SPLASH] NuvraS hala SPLASH iceriginde (strike=") +
                                       QString::number(FNuvrasSplashStrike) + QLatin1Char('/') +
                                       QString::number(AEsik) + QStringLiteral(", ") + ANeden + QLatin1Char(')'));
                if (FNuvrasSplashStrike >= AEsik) {
                    FNuvrasSplashStrike = 0;
                    NuvrasSplashKurtar(ANeden);
                }
            } catch (...) {
                // A failed recovery is tried again on the next positive probe round.
            }
        });
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT667-SPLASH] probe hata: ") + HataMesaji(e));
    }
}

void Tf_nuvra_webform::NuvrasSplashKurtar(const QString& ANeden) {
    const std::uint32_t simdi = platform::Zaman().Tick32();
    if (FNuvrasSplashKurtarTick != 0 &&
        static_cast<std::uint32_t>(simdi - FNuvrasSplashKurtarTick) < kSplashKurtarmaAraligiMs) {
        TMatrixLogger::Warning(QStringLiteral("[OT667-SPLASH] kurtarma cooldown icinde -> atlandi (") + ANeden +
                               QLatin1Char(')'));
        return;
    }
    // 0 means "never": a recovery at tick 0 counts as tick 1.
    FNuvrasSplashKurtarTick = simdi != 0 ? simdi : 1;
    TMatrixLogger::Warning(
        QStringLiteral("[OT667-SPLASH] \u26A0 SPLASH-TAKILI -> kurtarma: sessiz SSO + panele yeniden Navigate (") +
        ANeden + QLatin1Char(')'));
    SessizSsoGerekirseTetikle(QStringLiteral("splash-kurtarma/") + ANeden);
    try {
        NuvrasBaslangicUrlAyarla();
    } catch (const std::exception& e) {
        TMatrixLogger::Error(QStringLiteral("[OT667-SPLASH] yeniden Navigate hata: ") + HataMesaji(e));
    }
}

} // namespace nuvra
