#pragma once
// Sign-in recovery: opening the signed-in messaging and social apps in the background (with a one-shot
// retry 600 ms later), the sign-in waiter of the social tab, the hand-over of the Matrix session to the
// social page, the silent sign-in in the home app, the token pull when a signed-in home app never handed
// its token over, and the recovery of a social view stuck on its splash page.
//
// The object owns its flags, counters and its retry timer (on the time seam); it reaches the views only
// through IOturumPenceresi, by tab index (0 home, 1 messaging, 2 social), and the page scripts it sends are
// handed in by the shell (TOturumMetinleri), so nothing here knows a view, the bridge or the window.
//
// Thread rules: main thread only. Delayed steps and script answers that arrive after the object is gone
// do nothing.

#include "platform/Zaman.h"

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace nuvra {

// The Matrix session the messaging view's bridge object holds.
struct TKopruOturumu {
    QString Token;
    QString UserId;
    QString HomeServer;
};

// What sign-in recovery needs of the window. Each operation does nothing for a tab without a view.
class IOturumPenceresi {
public:
    virtual ~IOturumPenceresi() = default;

    virtual bool SekmeVar(int ATab) const = 0;
    // The tab's view shows one of the program's own pages (offline, error, security, recovery, splash):
    // nothing meant for the app (a token pull, a silent sign-in) goes to it.
    virtual bool SekmeKendiSayfasinda(int ATab) const = 0;
    // Navigates the tab's view to AUrl.
    virtual void SekmeGit(int ATab, const QString& AUrl) = 0;
    // Sets the view's URL property to AUrl, then loads it.
    virtual void SekmeAdresAyarlaGit(int ATab, const QString& AUrl) = 0;
    // Runs ABetik in the tab's page; ASonuc (when given) receives the script's value as the engine reports
    // it.
    virtual void SekmeBetikCalistir(int ATab, const QString& ABetik,
                                    std::function<void(const QString&)> ASonuc = {}) = 0;
    // Watches the navigation of the tab to AUrl for an offline page.
    virtual void OfflineBekcisiBaslat(int ATab, const QString& AUrl) = 0;
    // Sends the social view to its start URL.
    virtual void SosyalBaslangicaGit() = 0;
    // The social view has been sent to its real content (it left its splash page for good).
    virtual bool SosyalAcildi() const = 0;
    virtual void SosyalAcildiIsaretle() = 0;
    // The messaging view's bridge object exists, and the session it holds (asked only when needed: the
    // object answers only the view's own document and logs a refusal).
    virtual bool KopruVar() const = 0;
    virtual TKopruOturumu KopruOturumu() = 0;
};

// The page scripts and text forms of the layers above, filled in by the shell.
struct TOturumMetinleri {
    QString SessizSsoBetigi;     // the home app's silent re-authorisation; answers a short word
    QString TokenCekBetigi;      // asks the home app to hand its token over again
    QString SplashYoklamaBetigi; // answers 1 while the social view still shows its splash page
    // The hand-over of the Matrix session (and the identity token) to the social page of origin AKoken.
    std::function<QString(const TKopruOturumu& AOturum, const QString& APellanToken, const QString& ASsoUrl,
                          const QString& AKoken)>
        SosyalSsoBetigi;
    // A value for a URL's query.
    std::function<QString(const QString&)> UrlKodla;
    // A script's answer as a log text: a JSON string unquoted, masked, at most 300 characters.
    std::function<QString(const QString&)> BetikSonucuLogu;
};

class TOturumKurtarma {
public:
    TOturumKurtarma(IOturumPenceresi& APencere, TOturumMetinleri AMetinler);
    ~TOturumKurtarma();
    TOturumKurtarma(const TOturumKurtarma&) = delete;
    TOturumKurtarma& operator=(const TOturumKurtarma&) = delete;

    // A new start of the views: a token pull of the previous start no longer counts as running.
    void YenidenBasla() { FTokenPullAktif = 0; }

    // The stored identity token into the session holder.
    void PellanTokenOnYukle();
    // Opens the signed-in messaging and social apps with AToken and retries both navigations once, 600 ms
    // later, unless the messaging view completed a load by then.
    void SsoArkaPlanAcPellanToken(const QString& AToken);
    // The messaging view completed a load: the pending retry is no longer needed.
    void MesajlasmaYuklendi() { FSsoNavTamam = true; }
    // The sign-in waiter, from the social view's splash: waits up to 15 s for a token, so that the first
    // real social page opens signed in.
    void SsoBekleyiciAdimi(int ADeneme);
    // Hands the Matrix session (and the identity token) to the social page AUrl, and to no other document.
    void NuvrasSsoAktar(const QString& AUrl);
    // Starts the token pull unless one is running; its attempts ask the home app for its token.
    void TokenPullSigorta();
    bool TokenCekiliyor() const { return FTokenPullAktif.load() != 0; }
    // The silent sign-in when the identity token is missing or about to expire.
    void SessizSsoGerekirseTetikle(const QString& ANeden);
    // Probes whether the social view still shows its splash page; AEsik positive probes in a row recover it.
    void NuvrasSplashKontrol(const QString& ANeden, int AEsik);
    void SplashStrikeSifirla() { FNuvrasSplashStrike = 0; }
    int SplashStrike() const { return FNuvrasSplashStrike; }
    // The social view was sent to its start URL now: the splash probe gives the app time from here.
    void SosyalGezinmeBasladi() { FNuvrasSonNavTick = platform::Zaman().Tick32(); }

    static constexpr int kSsoBeklemeDenemesi = 30;
    static constexpr std::uint32_t kSsoBeklemeAraligiMs = 500;
    static constexpr std::uint32_t kSsoRetryMs = 600;

private:
    void ssoRetry_tTimer();
    void TokenCekmeDenemesi(int ADeneme);
    void TokenCek();
    void NuvrasSplashKurtar(const QString& ANeden);

    IOturumPenceresi& FPencere;
    TOturumMetinleri FMetinler;
    platform::TZamanlayici FSsoRetry;
    QString FRetryUrlM; // the background navigations the retry repeats
    QString FRetryUrlS;
    bool FSsoNavTamam = false;
    std::atomic<int> FTokenPullAktif{0};
    std::uint32_t FNuvrasSonNavTick = 0;       // the social view's last start navigation (0 = never)
    int FNuvrasSplashStrike = 0;               // positive splash probes in a row
    std::uint32_t FNuvrasSplashKurtarTick = 0; // the last splash recovery (0 = never)
    // Lowered on destruction so that delayed steps and script answers do nothing afterwards.
    std::shared_ptr<bool> FCanli = std::make_shared<bool>(true);
};

} // namespace nuvra
