// The main window's side of sign-in recovery (session/OturumKurtarma.h): the views by tab, the page
// scripts, and the messaging view's bridge object.

#include "base/HataKorumasi.h"
#include "base/JsonDeger.h"
#include "bridge/BaslangicBetikleri.h"
#include "bridge/FormKodlama.h"
#include "bridge/KopruLogGizleme.h"
#include "bridge/KopruNesnesi.h"
#include "bridge/SayfaBetikleri.h"
#include "platform/Zaman.h"
#include "session/JwtOmru.h"
#include "session/PellanOturum.h"
#include "session/uMatrixGlobal.h"
#include "shell/BaslangicUrlleri.h"
#include "shell/u_nuvra_webform.h"

namespace nuvra {

namespace {

// A script's value as text: a JSON string unquoted, anything else as it came.
QString BetikSonucMetni(const QString& ADeger) {
    // A script result of "abc" with its quotes becomes abc, while 42, an object or text that does
    // not parse is returned unchanged.
    const auto json = JsonCozumle(ADeger);
    if (json && json->is_string())
        return QString::fromStdString(json->get<std::string>());
    return ADeger;
}

} // namespace

// Gathers the scripts and helper functions that sign-in recovery needs into one value. The three
// plain scripts are built now; the social sign-in script is a function, because its session and
// tokens are known only when it is called.
TOturumMetinleri Tf_nuvra_webform::OturumMetinleri() {
    TOturumMetinleri m;
    m.SessizSsoBetigi = SessizSsoBetigi();
    m.TokenCekBetigi = TokenCekBetigi();
    m.SplashYoklamaBetigi = SplashYoklamaBetigi();
    m.SosyalSsoBetigi = [](const TKopruOturumu& AOturum, const QString& APellanToken, const QString& ASsoUrl,
                           const QString& AKoken) {
        return NuvrasSsoBetigi(AOturum.UserId, AOturum.Token, AOturum.HomeServer, APellanToken, ASsoUrl,
                               AKoken);
    };
    m.UrlKodla = [](const QString& AMetin) { return FormKodla(AMetin); };
    // The quotes are removed before the text goes to KopruLogMetni, so the limit of 300 is applied
    // to the content itself.
    m.BetikSonucuLogu = [](const QString& ASonuc) { return KopruLogMetni(BetikSonucMetni(ASonuc), 300); };
    return m;
}

void Tf_nuvra_webform::SekmeGit(int ATab, const QString& AUrl) {
    // A tab without a view is skipped silently, and the caller is not told that nothing was
    // loaded.
    if (TTMSFNCWebBrowser* wb = Gorunum(ATab))
        wb->Navigate(AUrl);
}

void Tf_nuvra_webform::SekmeAdresAyarlaGit(int ATab, const QString& AUrl) {
    // The view's URL property: stored, then loaded.
    if (TTMSFNCWebBrowser* wb = Gorunum(ATab)) {
        // Navigate() takes no address here and loads the stored one, so SetURL has to come first.
        wb->SetURL(AUrl);
        wb->Navigate();
    }
}

void Tf_nuvra_webform::SekmeBetikCalistir(int ATab, const QString& ABetik,
                                          std::function<void(const QString&)> ASonuc) {
    // Without a view ASonuc is not called, so a recovery step must not wait for it alone.
    if (TTMSFNCWebBrowser* wb = Gorunum(ATab))
        wb->ExecuteJavaScript(ABetik, std::move(ASonuc));
}

TKopruOturumu Tf_nuvra_webform::KopruOturumu() {
    TKopruOturumu o;
    // Without a bridge object all three fields keep their default values; callers have to treat
    // that as no session.
    if (FNativeBridge) {
        o.Token = FNativeBridge->tokenAl();
        o.UserId = FNativeBridge->userIdAl();
        o.HomeServer = FNativeBridge->homeServerAl();
    }
    return o;
}

} // namespace nuvra
