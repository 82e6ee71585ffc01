#include "health/CizimBekcisi.h"

#include "app/uMatrixLogger.h"
#include "base/HataKorumasi.h"
#include "health/CizimOlcumu.h"

namespace nuvra {

namespace {

// The page draws only when something changes: the probe does not keep a frame loop running (that alone
// made every idle view produce frames all the time). Each call asks for one animation frame, which
// stamps its own delay and time; the first call in a document only asks ("kuruldu"). A later call
// answers the visibility state and a silence: the delay of the frame asked for last time, or, when that
// frame has still not come, the time since the last frame seen. A view that draws answers a few
// milliseconds; a stalled one the same growing silence the watchdog compares with 6000 ms.
const QString kCizimBetigi = QStringLiteral(
    R"js((function(){try{var n=Date.now(),s;function iste(){window._ot660RafIstek=n;requestAnimationFrame(function(){var t=Date.now();window._ot660RafGecikme=t-window._ot660RafIstek;window._ot660RafTik=t;window._ot660RafIstek=0;});}if(!window._ot660Raf){window._ot660Raf=1;window._ot660RafTik=n;iste();return "kuruldu";}if(window._ot660RafIstek){s=n-(window._ot660RafTik||0);}else{s=Math.min(window._ot660RafGecikme||0,n-(window._ot660RafTik||0));iste();}return document.visibilityState+"|"+s;}catch(e){return "hata";}})())js");

constexpr int kGorunumSayisi = 3;
constexpr std::int32_t kCizimKurtarStrike = 3;
constexpr std::uint32_t kCizimKurtarAraMs = 600000;
constexpr int kNativeStrikeEsigi = 2;
constexpr int kSplashStrikeEsigi = 4;

QString Mantiksal(bool A) {
    return A ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

void TCizimBekcisi::Baslat() {
    if (FCizimBekci_t)
        return;
    FCizimBekci_t = std::make_unique<platform::TZamanlayici>(
        5000, [this] { Tik(); }, /*ATekSefer=*/false);
    FCizimBekci_t->SetEnabled(true);
}

void TCizimBekcisi::ArkaPlanaGecti() {
    FNativeStrike = 0;
    FStrike = 0;
}

void TCizimBekcisi::Tik() {
    const bool onPlanda = FPencere.OnPlanda();
    ++FTur;
    if (onPlanda && FOlu)
        ++FStrike;
    else
        FStrike = 0;
    TMatrixLogger::Warning(QStringLiteral("[OT660-CIZIM] tur=") + QString::number(FTur) +
                           QStringLiteral(" onplan=") + Mantiksal(onPlanda) + QStringLiteral(" strike=") +
                           QString::number(FStrike) + QStringLiteral(" son=[") + FSonOlcum +
                           QLatin1Char(']'));

    Korumali(QStringLiteral("[OT660-CIZIM] bekci hata: "), [this] {
        if (FStrike >= kCizimKurtarStrike && FPencere.OnPlanda())
            CizimKurtar();
        FPencere.GorunurlukUygula(QStringLiteral("cizim-bekci"));
    });

    Korumali(QStringLiteral("[OT666-TABAN] bekci hata: "), [this] {
        if (FPencere.OnPlanda() && FPencere.NativeGorunmez()) {
            ++FNativeStrike;
            TMatrixLogger::Warning(QStringLiteral("[OT666-TABAN] bekci: NATIVE gorunmez (strike=") +
                                   QString::number(FNativeStrike) + QLatin1Char(')'));
            if (FNativeStrike >= kNativeStrikeEsigi) {
                FNativeStrike = 0;
                FPencere.ParentZinciriniZorla(QStringLiteral("OT666-bekci-native-kurtarma"));
            }
        } else {
            FNativeStrike = 0;
        }
    });

    Korumali(QStringLiteral("[OT667-SPLASH] bekci hata: "), [this] {
        if (FPencere.OnPlanda() && FPencere.AktifSekme() == 2)
            FPencere.SplashKontrol(QStringLiteral("bekci"), kSplashStrikeEsigi);
        else
            FPencere.SplashStrikeSifirla();
    });

    // A new pass: answers still on their way from the previous one are ignored from now on.
    FOlu = false;
    FSonOlcum.clear();
    for (int i = 0; i < kGorunumSayisi; ++i)
        CizimYokla(i, FPencere.Gorunum(i));
}

void TCizimBekcisi::CizimYokla(int AIdx, TTMSFNCWebBrowser* AWb) {
    if (!AWb)
        return;
    const std::int32_t tur = FTur;
    Sessiz([&] {
        AWb->ExecuteJavaScript(kCizimBetigi, [this, canli = FCanli, AIdx, tur](const QString& ACevap) {
            if (!*canli || tur != FTur)
                return;
            Korumali(QStringLiteral("[OT660-CIZIM] olcum hata: "), [&] {
                const TCizimOlcumu o = CizimCevabiCoz(ACevap);
                FSonOlcum += QString::number(AIdx) + QLatin1Char(':') + o.Metin + QLatin1Char(' ');
                if (o.Cizmiyor) {
                    FOlu = true;
                    TMatrixLogger::Warning(QStringLiteral("[OT660-CIZIM] webview#") + QString::number(AIdx) +
                                           QStringLiteral(" GORUNUR ama rAF ") + QString::number(o.Ms) +
                                           QStringLiteral(" ms sessiz -> CIZMIYOR"));
                }
            });
        });
    });
}

void TCizimBekcisi::CizimKurtar() {
    const std::uint32_t simdi = platform::Zaman().Tick32();
    if (FSonKurtarTick != 0 && static_cast<std::uint32_t>(simdi - FSonKurtarTick) < kCizimKurtarAraMs) {
        TMatrixLogger::Warning(QStringLiteral("[OT660-CIZIM] kurtarma cooldown icinde -> atlandi"));
        FStrike = 0;
        return;
    }
    FSonKurtarTick = simdi;
    FStrike = 0;
    TMatrixLogger::Warning(QStringLiteral("[OT660-CIZIM] ⚠ CIZIM DURDU -> kurtarma uygulaniyor"));
    // Stage 1: views visible, layout re-applied, the whole window repainted.
    Korumali(QStringLiteral("[OT660-CIZIM] asama1 hata: "), [this] {
        FPencere.GorunurlukUygula(QStringLiteral("OT660-cizim-kurtarma"));
        FPencere.YerlesimiTazele(QStringLiteral("OT660-cizim-kurtarma"));
    });
    // Stage 2: the messaging view is the one seen to stall, so it is the one reloaded.
    Korumali(QStringLiteral("[OT660-CIZIM] asama2 hata: "), [this] {
        if (TTMSFNCWebBrowser* wb = FPencere.Gorunum(1))
            wb->Reload();
    });
    TMatrixLogger::Warning(
        QStringLiteral("[OT660-CIZIM] kurtarma uygulandi (Visible+boyut+Invalidate+Reload)"));
}

} // namespace nuvra
