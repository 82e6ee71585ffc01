#include "health/BosDokBekcisi.h"

#include "app/uMatrixLogger.h"
#include "base/HataKorumasi.h"

namespace nuvra {

namespace {

// Visible and without body elements answers QZ_BOS; a hidden (background) document QZ_GIZLI.
const QString kBosDokBetigi = QStringLiteral(
    "(function(){try{var g=(document&&document.visibilityState)||'?';if(g!=='visible') return 'QZ_GIZLI';"
    "return (document&&document.body&&document.body.children.length>0)?'QZ_DOLU':'QZ_BOS';}catch(e){return "
    "'QZ_BOS';}})()");

constexpr int kHizliSessizTik = 3;    // the first ticks leave the pages time to load
constexpr int kHizliSonKararTik = 40; // the last tick of the fast phase that decides and probes

} // namespace

void TBosDokBekcisi::Baslat() {
    if (FBosDokHizli_t)
        return;
    FBosDokHizli_t = std::make_unique<platform::TZamanlayici>(
        2000, [this] { HizliTik(); }, /*ATekSefer=*/false);
    FBosDokHizli_t->SetEnabled(true);
}

void TBosDokBekcisi::YavasTik() {
    Sessiz([this] { BosDokKararVer(); });
    for (int i = 0; i < kBosDokGorunumSayisi; ++i)
        Sessiz([this, i] { BosDokYokla(i, FPencere.Gorunum(i)); });
}

void TBosDokBekcisi::BosDokYokla(int AIdx, TTMSFNCWebBrowser* AWb) {
    if (!AWb || AIdx < 0 || AIdx >= kBosDokGorunumSayisi)
        return;
    // Counted before the call: a probe whose call fails, or whose renderer never answers, stays counted.
    ++FCevapsiz[AIdx];
    Sessiz([&] {
        AWb->ExecuteJavaScript(kBosDokBetigi, [this, canli = FCanli, AIdx](const QString& ACevap) {
            // An empty completion is the engine giving up on the script (its answer limit, a document
            // gone, an engine down), not an answer: the probe stays unanswered and proves nothing alive.
            if (!*canli || BosDokCevapsizTamamlanma(ACevap))
                return;
            FCevapsiz[AIdx] = 0;
            FSonCevapTick[AIdx] = platform::Zaman().Tick32();
            if (BosDokCevabiSaglam(ACevap))
                FSayac[AIdx] = 0;
            else
                ++FSayac[AIdx];
        });
    });
}

void TBosDokBekcisi::BosDokKararVer() {
    Korumali(QStringLiteral("[OT644-BOSDOK] karar hata: "), [this] {
        TBosDokSayaclari s;
        s.Sayac = FSayac;
        s.Cevapsiz = FCevapsiz;
        s.SonCevapTick = FSonCevapTick;
        s.SonReloadTick = FSonReloadTick;
        s.GenelReloadTick = FGenelReloadTick;
        s.AktifTab = FPencere.AktifSekme();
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
                                   QString::number(FCevapsiz[k.Gorunum]) +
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
        FSonReloadTick[k.Gorunum] = simdi;
        FGenelReloadTick = simdi;
        TMatrixLogger::Warning(gorunum + QStringLiteral(" -> Reload  (sebep: ") + k.Sebep + QLatin1Char(')'));
        FSayac[k.Gorunum] = 0;
        FCevapsiz[k.Gorunum] = 0;
        if (TTMSFNCWebBrowser* wb = FPencere.Gorunum(k.Gorunum))
            Sessiz([wb] { wb->Reload(); });
    });
}

void TBosDokBekcisi::HizliTik() {
    ++FHizliTik;
    if (FHizliTik <= kHizliSessizTik)
        return;
    if (FHizliTik <= kHizliSonKararTik) {
        // The decision first, so that it judges the answers to the previous tick's probes.
        BosDokKararVer();
        for (int i = 0; i < kBosDokGorunumSayisi; ++i)
            BosDokYokla(i, FPencere.Gorunum(i));
        return;
    }
    // The fast phase is over; the server monitor's 20 s tick carries on.
    if (FBosDokHizli_t)
        FBosDokHizli_t->SetEnabled(false);
}

} // namespace nuvra
