// The main window's blank-document and drawing watchdogs.
//
// A web view can fail without any engine event: its document stays empty, its renderer stops answering
// scripts, or it stops painting while claiming to be visible. Both watchdogs probe the three views with
// tiny scripts and count the answers; the decisions themselves live in health/BosDokKarari.h and
// health/CizimOlcumu.h. Everything here runs on the main thread (timers and script results alike), so the
// counters need no locking.

#include "health/BosDokKarari.h"
#include "health/CizimOlcumu.h"
#include "shell/FormKorumasi.h"
#include "shell/u_nuvra_webform.h"

namespace nuvra {

namespace {

// Visible and without body elements answers QZ_BOS; a hidden (background) document QZ_GIZLI.
const QString kBosDokBetigi = QStringLiteral(
    "(function(){try{var g=(document&&document.visibilityState)||'?';if(g!=='visible') return 'QZ_GIZLI';"
    "return (document&&document.body&&document.body.children.length>0)?'QZ_DOLU':'QZ_BOS';}catch(e){return "
    "'QZ_BOS';}})()");

// The first call in a document installs a self-rescheduling animation-frame loop stamping the time of
// every painted frame ("kuruldu"); later calls answer the visibility state and the age of the last frame.
const QString kCizimBetigi = QStringLiteral(
    R"js((function(){try{if(!window._ot660Raf){window._ot660Raf=1;window._ot660RafTik=Date.now();(function r(){try{window._ot660RafTik=Date.now();requestAnimationFrame(r);}catch(e){}})();return "kuruldu";}return document.visibilityState+"|"+(Date.now()-(window._ot660RafTik||0));}catch(e){return "hata";}})())js");

constexpr int kHizliSessizTik = 3;    // the first ticks leave the pages time to load
constexpr int kHizliSonKararTik = 40; // the last tick of the fast phase that decides and probes
constexpr std::int32_t kCizimKurtarStrike = 3;
constexpr std::uint32_t kCizimKurtarAraMs = 600000;
constexpr int kNativeStrikeEsigi = 2;
constexpr int kSplashStrikeEsigi = 4;

QString Mantiksal(bool A) {
    return A ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

// ---- blank-document watchdog ----

void Tf_nuvra_webform::BosDokYokla(int AIdx, TTMSFNCWebBrowser* AWb) {
    if (!AWb || AIdx < 0 || AIdx >= kBosDokGorunumSayisi)
        return;
    // Counted before the call: a probe whose call fails, or whose renderer never answers, stays counted.
    ++FBosDokCevapsiz[AIdx];
    Sessiz([&] {
        AWb->ExecuteJavaScript(kBosDokBetigi, [this, canli = FCanli, AIdx](const QString& ACevap) {
            if (!*canli)
                return;
            FBosDokCevapsiz[AIdx] = 0;
            FBosDokSonCevapTick[AIdx] = platform::Zaman().Tick32();
            if (BosDokCevabiSaglam(ACevap))
                FBosDokSayac[AIdx] = 0;
            else
                ++FBosDokSayac[AIdx];
        });
    });
}

void Tf_nuvra_webform::BosDokKararVer() {
    Korumali(QStringLiteral("[OT644-BOSDOK] karar hata: "), [this] {
        TBosDokSayaclari s;
        s.Sayac = FBosDokSayac;
        s.Cevapsiz = FBosDokCevapsiz;
        s.SonCevapTick = FBosDokSonCevapTick;
        s.SonReloadTick = FBosDokSonReloadTick;
        s.GenelReloadTick = FBosDokGenelReloadTick;
        s.AktifTab = FAktifTab;
        const std::uint32_t simdi = platform::Zaman().Tick32();
        const TBosDokKarari k = BosDokKarariVer(s, simdi);
        const QString gorunum = QStringLiteral("[OT644-BOSDOK] webview#") + QString::number(k.Gorunum);
        switch (k.Eylem) {
        case TBosDokEylem::Yok:
        case TBosDokEylem::GorunumCooldown: // the counters stay: the view is considered again next time
            return;
        case TBosDokEylem::Mesgul:
            TMatrixLogger::Warning(QStringLiteral("[OT644-BOSDOK] MESGUL: webview#") +
                                   QString::number(k.Gorunum) + QStringLiteral(" x") +
                                   QString::number(FBosDokCevapsiz[k.Gorunum]) +
                                   QStringLiteral(" sessiz ama KARDES SAHIT YOK ") +
                                   QStringLiteral("-> render doygun kabul edildi, reload ERTELENDI"));
            return;
        case TBosDokEylem::GenelCooldown:
            TMatrixLogger::Warning(gorunum +
                                   QStringLiteral(" reload ATLANDI (genel cooldown - toplu reload yasagi)"));
            return;
        case TBosDokEylem::Reload:
            break;
        }
        FBosDokSonReloadTick[k.Gorunum] = simdi;
        FBosDokGenelReloadTick = simdi;
        TMatrixLogger::Warning(gorunum + QStringLiteral(" -> Reload  (sebep: ") + k.Sebep + QLatin1Char(')'));
        FBosDokSayac[k.Gorunum] = 0;
        FBosDokCevapsiz[k.Gorunum] = 0;
        if (TTMSFNCWebBrowser* wb = BekciGorunumu(k.Gorunum))
            Sessiz([wb] { wb->Reload(); });
    });
}

void Tf_nuvra_webform::bosDokHizli_tTimer() {
    ++FBosDokHizliTik;
    if (FBosDokHizliTik <= kHizliSessizTik)
        return;
    if (FBosDokHizliTik <= kHizliSonKararTik) {
        // The decision first, so that it judges the answers to the previous tick's probes.
        BosDokKararVer();
        for (int i = 0; i < kBosDokGorunumSayisi; ++i)
            BosDokYokla(i, BekciGorunumu(i));
        return;
    }
    // The fast phase is over; the server monitor's 20 s tick carries on.
    if (bosDokHizli_t)
        bosDokHizli_t->SetEnabled(false);
}

// ---- drawing watchdog ----

void Tf_nuvra_webform::cizimBekci_tTimer() {
    ++FCizimTur;
    if (FOnPlanda && FCizimOlu)
        ++FCizimStrike;
    else
        FCizimStrike = 0;
    TMatrixLogger::Warning(QStringLiteral("[OT660-CIZIM] tur=") + QString::number(FCizimTur) +
                           QStringLiteral(" onplan=") + Mantiksal(FOnPlanda) + QStringLiteral(" strike=") +
                           QString::number(FCizimStrike) + QStringLiteral(" son=[") + FCizimSonOlcum +
                           QLatin1Char(']'));

    Korumali(QStringLiteral("[OT660-CIZIM] bekci hata: "), [this] {
        if (FCizimStrike >= kCizimKurtarStrike && FOnPlanda)
            CizimKurtar();
        WbGorunurlukUygula(QStringLiteral("cizim-bekci"));
    });

    Korumali(QStringLiteral("[OT666-TABAN] bekci hata: "), [this] {
        if (FOnPlanda && NativeGorunmezMi()) {
            ++FTabanNativeStrike;
            TMatrixLogger::Warning(QStringLiteral("[OT666-TABAN] bekci: NATIVE gorunmez (strike=") +
                                   QString::number(FTabanNativeStrike) + QLatin1Char(')'));
            if (FTabanNativeStrike >= kNativeStrikeEsigi) {
                FTabanNativeStrike = 0;
                ParentZinciriZorla(QStringLiteral("OT666-bekci-native-kurtarma"));
            }
        } else {
            FTabanNativeStrike = 0;
        }
    });

    Korumali(QStringLiteral("[OT667-SPLASH] bekci hata: "), [this] {
        if (FOnPlanda && FAktifTab == 2)
            NuvrasSplashKontrol(QStringLiteral("bekci"), kSplashStrikeEsigi);
        else
            NuvrasSplashStrikeSifirla();
    });

    // A new pass: answers still on their way from the previous one are ignored from now on.
    FCizimOlu = false;
    FCizimSonOlcum.clear();
    for (int i = 0; i < kBosDokGorunumSayisi; ++i)
        CizimYokla(i, BekciGorunumu(i));
}

void Tf_nuvra_webform::CizimYokla(int AIdx, TTMSFNCWebBrowser* AWb) {
    if (!AWb)
        return;
    const std::int32_t tur = FCizimTur;
    Sessiz([&] {
        AWb->ExecuteJavaScript(kCizimBetigi, [this, canli = FCanli, AIdx, tur](const QString& ACevap) {
            if (!*canli || tur != FCizimTur)
                return;
            Korumali(QStringLiteral("[OT660-CIZIM] olcum hata: "), [&] {
                const TCizimOlcumu o = CizimCevabiCoz(ACevap);
                FCizimSonOlcum += QString::number(AIdx) + QLatin1Char(':') + o.Metin + QLatin1Char(' ');
                if (o.Cizmiyor) {
                    FCizimOlu = true;
                    TMatrixLogger::Warning(QStringLiteral("[OT660-CIZIM] webview#") + QString::number(AIdx) +
                                           QStringLiteral(" GORUNUR ama rAF ") + QString::number(o.Ms) +
                                           QStringLiteral(" ms sessiz -> CIZMIYOR"));
                }
            });
        });
    });
}

void Tf_nuvra_webform::CizimKurtar() {
    const std::uint32_t simdi = platform::Zaman().Tick32();
    if (FCizimSonKurtarTick != 0 &&
        static_cast<std::uint32_t>(simdi - FCizimSonKurtarTick) < kCizimKurtarAraMs) {
        TMatrixLogger::Warning(QStringLiteral("[OT660-CIZIM] kurtarma cooldown icinde -> atlandi"));
        FCizimStrike = 0;
        return;
    }
    FCizimSonKurtarTick = simdi;
    FCizimStrike = 0;
    TMatrixLogger::Warning(QStringLiteral("[OT660-CIZIM] ⚠ CIZIM DURDU -> kurtarma uygulaniyor"));
    // Stage 1: views visible, layout re-applied, the whole window repainted.
    Korumali(QStringLiteral("[OT660-CIZIM] asama1 hata: "), [this] {
        WbGorunurlukUygula(QStringLiteral("OT660-cizim-kurtarma"));
        TabControlBoyutAyarla(QStringLiteral("OT660-cizim-kurtarma"));
        update();
    });
    // Stage 2: the messaging view is the one seen to stall, so it is the one reloaded.
    Korumali(QStringLiteral("[OT660-CIZIM] asama2 hata: "), [this] {
        if (wb_nuvram)
            wb_nuvram->Reload();
    });
    TMatrixLogger::Warning(
        QStringLiteral("[OT660-CIZIM] kurtarma uygulandi (Visible+boyut+Invalidate+Reload)"));
}

} // namespace nuvra
