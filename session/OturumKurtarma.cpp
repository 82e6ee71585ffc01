#include "session/OturumKurtarma.h"

#include "app/EkosistemHostlari.h"
#include "app/uMatrixLogger.h"
#include "app/YerlesikAyarlar.h"
#include "session/EvSunucusu.h"
#include "session/JwtOmru.h"
#include "session/PellanOturum.h"
#include "session/uMatrixGlobal.h"

#include <QDateTime>

#include <exception>

namespace nuvra {

namespace {

// Tab numbers as the window's Sekme calls take them.
constexpr int kAnasayfa = 0;
constexpr int kMesajlasma = 1;
constexpr int kSosyal = 2;

// The waits before the token pull's three attempts: pulls go out about 2.5 s, 5 s and 9 s after the start.
constexpr std::array<std::uint32_t, 3> kTokenCekmeBeklemeleri{2500, 2500, 4000};
// For this long after a navigation the social page may show its splash without being probed; the
// next value is the least gap between two recoveries.
constexpr std::uint32_t kSplashIlkSureMs = 20000;
constexpr std::uint32_t kSplashKurtarmaAraligiMs = 60000;

QString Hata(const std::exception& AHata) {
    return QString::fromUtf8(AHata.what());
}

QString EvetHayir(bool A) {
    return A ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

TOturumKurtarma::TOturumKurtarma(IOturumPenceresi& APencere, TOturumMetinleri AMetinler)
    : FPencere(APencere), FMetinler(std::move(AMetinler)),
      FSsoRetry(kSsoRetryMs, [this] { ssoRetry_tTimer(); }) {}

// Delayed calls and script answers can still arrive when this object is gone. They test the flag
// before touching a member, so it has to be cleared here.
TOturumKurtarma::~TOturumKurtarma() {
    *FCanli = false;
}

void TOturumKurtarma::PellanTokenOnYukle() {
    // The qualified name picks the free function; without it the method would call itself
    // endlessly.
    nuvra::PellanTokenOnYukle();
}

void TOturumKurtarma::SsoArkaPlanAcPellanToken(const QString& AToken) {
    TMatrixLogger::Info(QStringLiteral("[OT353-TODO8-ARKA] BASLA token_len=") +
                        QString::number(AToken.length()));
    if (AToken.isEmpty()) {
        TMatrixLogger::Warning(QStringLiteral("[OT353-TODO8-ARKA] Pellan token bos, iptal"));
        return;
    }
    // Case is kept, so a name written "M.host" fails the test for "m." below and gives way to the
    // built-in server.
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
    // Drops the leading "m.", so that "m.host" yields "t.host" for chat and "s.host" for the
    // social page. The built-in server does not pass through the prefix test, so its configured
    // name has to begin with two such characters too.
    const QString kalan = host.mid(2);
    const QString damga = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmm"));
    // The addresses without the token are kept apart because they are what the log lines print; m
    // and s carry the token itself and must stay out of the log.
    const QString mBase = QStringLiteral("https://t.") + kalan + QStringLiteral("/panel/chat.html") +
                          QStringLiteral("?embed=apk&t=") + damga;
    const QString m = mBase + QStringLiteral("&nuvra_at=") + FMetinler.UrlKodla(AToken) +
                      QStringLiteral("&server=") + FMetinler.UrlKodla(host);
    const QString sBase = QStringLiteral("https://s.") + kalan + QStringLiteral("/x/xnuvras/web/panel/");
    const QString s = sBase + QStringLiteral("?nuvra_at=") + FMetinler.UrlKodla(AToken);
    // Each tab has its own try block, so a failed chat navigation does not keep the social tab
    // from loading, and the retry below is armed in either case.
    if (FPencere.SekmeVar(kMesajlasma)) {
        try {
            TMatrixLogger::Info(QStringLiteral("[OT353-TODO8-ARKA] wb_nuvram URL set URL=") + mBase +
                                QStringLiteral(" (nuvra_at gizlendi)"));
            FPencere.SekmeAdresAyarlaGit(kMesajlasma, m);
            try {
                FPencere.OfflineBekcisiBaslat(kMesajlasma, m);
            } catch (...) {
                // The watchdog is a safety net; the navigation is under way without it.
            }
        } catch (const std::exception& e) {
            TMatrixLogger::Error(QStringLiteral("[OT353-TODO8-ARKA] wb_nuvram Navigate hata: ") + Hata(e));
        }
    }
    if (FPencere.SekmeVar(kSosyal)) {
        try {
            TMatrixLogger::Info(QStringLiteral("[OT353-TODO8-ARKA] wb_nuvras URL set URL=") + sBase +
                                QStringLiteral("?nuvra_at=... (gizlendi)"));
            FPencere.SekmeAdresAyarlaGit(kSosyal, s);
            try {
                FPencere.OfflineBekcisiBaslat(kSosyal, s);
            } catch (...) {
            }
        } catch (const std::exception& e) {
            TMatrixLogger::Error(QStringLiteral("[OT353-TODO8-ARKA] wb_nuvras Navigate hata: ") + Hata(e));
        }
    }
    // Stored for ssoRetry_tTimer, which runs after this method has returned. Stopping the timer
    // first calls off a retry still waiting from an earlier token, so the one timer serves the
    // newest addresses.
    FRetryUrlM = m;
    FRetryUrlS = s;
    FSsoRetry.SetEnabled(false);
    FSsoRetry.SetInterval(kSsoRetryMs);
    FSsoRetry.SetEnabled(true);
    TMatrixLogger::Info(QStringLiteral(
        "[OT353-TODO8-ARKA] BITTI - M/S arka planda yukleniyor (URL set + Navigate + 600ms retry timer)"));
}

void TOturumKurtarma::ssoRetry_tTimer() {
    // Switched off before anything else, which makes it one retry for each arming, even if a
    // navigation throws.
    FSsoRetry.SetEnabled(false);
    try {
        // One flag stands for both tabs: once it is set, neither is navigated again.
        if (FSsoNavTamam) {
            TMatrixLogger::Info(QStringLiteral(
                "[OT614-SSO-RETRY] Sayfa zaten yuklendi -> retry Navigate ATLANDI (cift yukleme onlendi)"));
            return;
        }
        if (FPencere.SekmeVar(kMesajlasma) && !FRetryUrlM.isEmpty())
            FPencere.SekmeGit(kMesajlasma, FRetryUrlM);
        if (FPencere.SekmeVar(kSosyal) && !FRetryUrlS.isEmpty())
            FPencere.SekmeGit(kSosyal, FRetryUrlS);
        TMatrixLogger::Info(QStringLiteral("[OT437b-SSO-RETRY] M/S Navigate retry (600ms timer) yapildi"));
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT437b-SSO-RETRY] hata: ") + Hata(e));
    }
}

// Polls by delayed calls instead of a loop, so nothing blocks between attempts. Each step reads
// the globals afresh and either schedules the next one or, with a token present or the attempts
// used up, goes on to the decision below.
void TOturumKurtarma::SsoBekleyiciAdimi(int ADeneme) {
    const TMatrixGlobal& g = MatrixGlobal();
    const bool hazir = !g.PellanAccessToken.isEmpty() || !g.AccessToken.isEmpty();
    if (!hazir && ADeneme < kSsoBeklemeDenemesi) {
        platform::Zaman().Gecikmeli(kSsoBeklemeAraligiMs, [this, canli = FCanli, ADeneme] {
            if (*canli)
                SsoBekleyiciAdimi(ADeneme + 1);
        });
        return;
    }
    // Tested only after the waiting is over, since the tab may have been opened during it;
    // navigating again would load it a second time.
    if (FPencere.SosyalAcildi())
        return; // the tab was opened meanwhile
    if (!hazir) {
        // Signed out, the social view keeps its splash; signing in moves it on (SsoArkaPlanAcPellanToken).
        TMatrixLogger::Warning(QStringLiteral("[OT317-NUVRAS-NAVCOMP] SSO token 15sn bekledi, BOS hala - "
                                              "splash'ta kaliyor (login bekleniyor)"));
        return;
    }
    // Marked before the navigation and not taken back if that fails. NuvrasSplashKontrol ignores
    // the tab until this mark is set, so from here on a stuck page can be noticed and recovered.
    FPencere.SosyalAcildiIsaretle();
    // Here hazir is true, so an empty Pellan token means that only AccessToken is set. That is
    // enough to go on.
    if (g.PellanAccessToken.isEmpty())
        TMatrixLogger::Warning(QStringLiteral(
            "[OT317-NUVRAS-NAVCOMP] SSO token 15sn bekledi, BOS hala - yine de Navigate denenecek"));
    TMatrixLogger::Info(
        QStringLiteral("[OT317-NUVRAS-NAVCOMP] SSO hazir, asil panele Navigate (arka plan yukleme)"));
    try {
        FPencere.SosyalBaslangicaGit();
    } catch (const std::exception& e) {
        TMatrixLogger::Error(QStringLiteral("[OT317-NUVRAS-NAVCOMP] arka plan Navigate hata: ") + Hata(e));
    }
}

void TOturumKurtarma::NuvrasSsoAktar(const QString& AUrl) {
    TKopruOturumu oturum;
    try {
        const TMatrixGlobal& g = MatrixGlobal();
        oturum = {g.AccessToken, g.UserId, g.HomeServer};
    } catch (const std::exception& e) {
        TMatrixLogger::Error(QStringLiteral("[OT290.11n-SSO] uMatrixGlobal cagrisi hata: ") + Hata(e));
    }
    const bool kopruVar = FPencere.KopruVar();
    // The bridge's session replaces all three values together, so token, user and server come from
    // the same source. If the call throws, the values read before stay as they are.
    if (oturum.Token.isEmpty() && kopruVar) {
        try {
            oturum = FPencere.KopruOturumu();
        } catch (...) {
            // The bridge object's session is a fall-back only.
        }
    }
    TMatrixLogger::Info(QStringLiteral("[OT290.11n-SSO] user=") + oturum.UserId +
                        QStringLiteral(" token_len=") + QString::number(oturum.Token.length()) +
                        QStringLiteral(" hs=") + oturum.HomeServer + QStringLiteral(" FNativeBridge=") +
                        EvetHayir(kopruVar));
    const QString pellan = MatrixGlobal().PellanAccessToken;
    const QString ssoUrl =
        QStringLiteral("https://") + YerlesikAyarlar().KimlikSunucusu + QStringLiteral("/oauth/sso-session");
    const QString betik = FMetinler.SosyalSsoBetigi(oturum, pellan, ssoUrl, WebAdresiOku(AUrl).Koken());
    // Only the log line depends on this test: the script has already been built with the token,
    // empty or not, and runs either way. The log gets the token's length, not its text.
    if (!pellan.isEmpty())
        TMatrixLogger::Info(QStringLiteral("[OT310-FAZ1-SSO] Pellan token enjekte edildi len=") +
                            QString::number(pellan.length()));
    else
        TMatrixLogger::Warning(
            QStringLiteral("[OT310-FAZ1-SSO] PellanAccessToken BOS, cookie enjeksiyon ATLANDI"));
    try {
        FPencere.SekmeBetikCalistir(kSosyal, betik);
        TMatrixLogger::Info(QStringLiteral("[OT290.11m-SSO] ExecuteJavaScript cagrisi BASARILI"));
    } catch (const std::exception& e) {
        TMatrixLogger::Error(QStringLiteral("[OT290.11m-SSO] ExecuteJavaScript HATA: ") + Hata(e));
    }
}

void TOturumKurtarma::SessizSsoGerekirseTetikle(const QString& ANeden) {
    QString token;
    try {
        token = MatrixGlobal().PellanAccessToken;
    } catch (...) {
        // An unreadable token is an absent one.
    }
    if (!token.isEmpty() && !JwtSuresiDoldu(token, kJwtPayiSn))
        return;
    if (!FPencere.SekmeVar(kAnasayfa) || FPencere.SekmeKendiSayfasinda(kAnasayfa))
        return; // no home app there to sign in again
    TMatrixLogger::Warning(
        QStringLiteral("[OT667-SESSIZ-SSO] Pellan token bos/bayat -> sessiz SSO tetikleniyor (") + ANeden +
        QLatin1Char(')'));
    try {
        FPencere.SekmeBetikCalistir(kAnasayfa, FMetinler.SessizSsoBetigi,
                                    [ANeden, logu = FMetinler.BetikSonucuLogu](const QString& ASonuc) {
                                        TMatrixLogger::Info(QStringLiteral("[OT667-SESSIZ-SSO] sonuc=") +
                                                            logu(ASonuc) + QStringLiteral(" (") + ANeden +
                                                            QLatin1Char(')'));
                                    });
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT667-SESSIZ-SSO] hata: ") + Hata(e));
    }
}

void TOturumKurtarma::TokenPullSigorta() {
    // The flag goes from 0 to 1 in one atomic step, so of several callers one starts the chain and
    // the others return. It goes back to 0 when the token has come or the last attempt is over,
    // and only then can a new chain begin. The local is needed because a failed exchange writes
    // the found value into it.
    int bos = 0;
    if (!FTokenPullAktif.compare_exchange_strong(bos, 1))
        return;
    TokenCekmeDenemesi(0);
}

void TOturumKurtarma::TokenCekmeDenemesi(int ADeneme) {
    // The wait runs off the main thread; the token is read, and the page asked, when it is over.
    platform::Zaman().Gecikmeli(kTokenCekmeBeklemeleri[ADeneme], [this, canli = FCanli, ADeneme] {
        if (!*canli)
            return;
        try {
            if (!MatrixGlobal().PellanAccessToken.trimmed().isEmpty()) {
                TMatrixLogger::Info(QStringLiteral("[OT647-TOKEN-PULL] token geldi (deneme ") +
                                    QString::number(ADeneme) + QStringLiteral(") - sigorta gerekmedi"));
                FTokenPullAktif = 0;
                return;
            }
            if (FPencere.SekmeKendiSayfasinda(kAnasayfa)) {
                // The home app gave way to one of the program's own pages: nobody there to ask. Its next
                // real load starts the pull again.
                TMatrixLogger::Info(
                    QStringLiteral("[OT647-TOKEN-PULL] ev sekmesi kendi sayfamizda (deneme ") +
                    QString::number(ADeneme) + QStringLiteral(") -> pull BIRAKILDI"));
                FTokenPullAktif = 0;
                return;
            }
            TokenCek();
        } catch (const std::exception& e) {
            TMatrixLogger::Error(QStringLiteral("[OT647-TOKEN-PULL] JS cagri hata: ") + Hata(e));
        }
        if (ADeneme + 1 < static_cast<int>(kTokenCekmeBeklemeleri.size()))
            TokenCekmeDenemesi(ADeneme + 1);
        else
            FTokenPullAktif = 0;
    });
}

void TOturumKurtarma::TokenCek() {
    TMatrixLogger::Warning(
        QStringLiteral("[OT647-TOKEN-PULL] token BOS -> sayfadan ISTENIYOR (push yutulmus olabilir)"));
    if (FPencere.SekmeVar(kAnasayfa))
        FPencere.SekmeBetikCalistir(kAnasayfa, FMetinler.TokenCekBetigi);
}

// One call makes one probe. AEsik positive answers without a negative one in between start the
// recovery: with AEsik = 2, the answers 1, 0, 1, 1 lead to it at the fourth.
void TOturumKurtarma::NuvrasSplashKontrol(const QString& ANeden, int AEsik) {
    if (!FPencere.SekmeVar(kSosyal) || !FPencere.SosyalAcildi())
        return;
    // A tick of 0 means that no navigation has been noted, so there is no grace time to respect.
    // The difference is taken in unsigned 32 bits and stays right when the counter wraps: from
    // 0xFFFFF000 to 0x00001000 it is 8192, still below 20000.
    if (FNuvrasSonNavTick != 0 &&
        static_cast<std::uint32_t>(platform::Zaman().Tick32() - FNuvrasSonNavTick) < kSplashIlkSureMs)
        return;
    try {
        FPencere.SekmeBetikCalistir(
            kSosyal, FMetinler.SplashYoklamaBetigi,
            [this, canli = FCanli, ANeden, AEsik](const QString& ASonuc) {
                if (!*canli)
                    return;
                if (!ASonuc.contains(QLatin1Char('1'))) {
                    FNuvrasSplashStrike = 0;
                    return;
                }
                try {
                    ++FNuvrasSplashStrike;
                    TMatrixLogger::Warning(
                        QStringLiteral("[OT667-SPLASH] NuvraS hala SPLASH iceriginde (strike=") +
                        QString::number(FNuvrasSplashStrike) + QLatin1Char('/') + QString::number(AEsik) +
                        QStringLiteral(", ") + ANeden + QLatin1Char(')'));
                    if (FNuvrasSplashStrike >= AEsik) {
                        // Cleared before the call, so counting starts anew even if the recovery
                        // throws or is skipped by its cooldown.
                        FNuvrasSplashStrike = 0;
                        NuvrasSplashKurtar(ANeden);
                    }
                } catch (...) {
                    // A failed recovery is tried again on the next positive probe round.
                }
            });
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT667-SPLASH] probe hata: ") + Hata(e));
    }
}

void TOturumKurtarma::NuvrasSplashKurtar(const QString& ANeden) {
    const std::uint32_t simdi = platform::Zaman().Tick32();
    // Keeps a page that never leaves its splash from being reloaded over and over. The time counts
    // from the last recovery that ran; a skipped call does not push it forward.
    if (FNuvrasSplashKurtarTick != 0 &&
        static_cast<std::uint32_t>(simdi - FNuvrasSplashKurtarTick) < kSplashKurtarmaAraligiMs) {
        TMatrixLogger::Warning(QStringLiteral("[OT667-SPLASH] kurtarma cooldown icinde -> atlandi (") +
                               ANeden + QLatin1Char(')'));
        return;
    }
    // 0 means "never": a recovery at tick 0 counts as tick 1.
    FNuvrasSplashKurtarTick = simdi != 0 ? simdi : 1;
    TMatrixLogger::Warning(
        QStringLiteral(
            "[OT667-SPLASH] \u26A0 SPLASH-TAKILI -> kurtarma: sessiz SSO + panele yeniden Navigate (") +
        ANeden + QLatin1Char(')'));
    // This only starts the script in the home tab and does not wait for its result, so the
    // navigation below can begin before a new token is there. Its script errors are logged inside,
    // and the navigation follows regardless.
    SessizSsoGerekirseTetikle(QStringLiteral("splash-kurtarma/") + ANeden);
    try {
        FPencere.SosyalBaslangicaGit();
    } catch (const std::exception& e) {
        TMatrixLogger::Error(QStringLiteral("[OT667-SPLASH] yeniden Navigate hata: ") + Hata(e));
    }
}

} // namespace nuvra
