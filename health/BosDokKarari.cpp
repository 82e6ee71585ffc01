/*
 * Turns the three views' probe counters into one decision without changing them. The chosen view
 * index doubles as the "already decided" flag, so rule order is priority; cooldowns are checked
 * last and change only the action, leaving the view and reason for the caller's log.
 */
#include "health/BosDokKarari.h"

namespace nuvra {

namespace {

// Set (not 0) and less than AAraMs old.
bool YakinZamanda(std::uint32_t ATick, std::uint32_t ASimdi, std::uint32_t AAraMs) {
    // The unsigned difference survives the tick counter's wrap: from 0xFFFFFF00 to 0x100 is 512
    // ms. An age of exactly AAraMs is no longer recent.
    return ATick != 0 && static_cast<std::uint32_t>(ASimdi - ATick) < AAraMs;
}

} // namespace

bool BosDokCevapsizTamamlanma(const QString& ACevap) {
    return ACevap.trimmed().isEmpty();
}

bool BosDokCevabiSaglam(const QString& ACevap) {
    // A substring match, so an answer that arrives wrapped in quotes still counts.
    return ACevap.contains(kQzDolu) || ACevap.contains(kQzGizli);
}

bool BosDokKardesSahitVar(const TBosDokSayaclari& AS, int AIdx, std::uint32_t ASimdi) {
    for (int j = 0; j < kBosDokGorunumSayisi; ++j) {
        if (j == AIdx)
            continue;
        const std::uint32_t t = AS.SonCevapTick[j];
        if (t != 0 && static_cast<std::uint32_t>(ASimdi - t) <= kBosDokSahitMs)
            return true;
    }
    return false;
}

TBosDokKarari BosDokKarariVer(const TBosDokSayaclari& AS, std::uint32_t ASimdi) {
    TBosDokKarari k;
    for (int i = 0; i < kBosDokGorunumSayisi && k.Gorunum < 0; ++i)
        if (AS.Sayac[i] >= kBosDokBosEsigi) {
            k.Gorunum = i;
            k.Sebep = QStringLiteral("ACIK-BOS x") + QString::number(AS.Sayac[i]);
        }
    for (int i = 0; i < kBosDokGorunumSayisi && k.Gorunum < 0; ++i)
        if (AS.Cevapsiz[i] >= kBosDokSessizEsigi && BosDokKardesSahitVar(AS, i, ASimdi)) {
            k.Gorunum = i;
            k.Sebep = QStringLiteral("SESSIZ x") + QString::number(AS.Cevapsiz[i]) +
                      QStringLiteral(" + kardes SAHIT (render ayakta)");
        }
    // The range check must precede the indexing, as AktifTab defaults to -1. A tab with a witness
    // was already taken by the rule above, whose threshold is lower.
    if (k.Gorunum < 0 && AS.AktifTab >= 0 && AS.AktifTab < kBosDokGorunumSayisi &&
        AS.Cevapsiz[AS.AktifTab] >= kBosDokAktifSessizEsigi) {
        k.Gorunum = AS.AktifTab;
        k.Sebep = QStringLiteral("SAHITSIZ-UZADI x") + QString::number(AS.Cevapsiz[AS.AktifTab]) +
                  QStringLiteral(" (yalniz aktif sekme)");
    }

    if (k.Gorunum < 0) {
        for (int i = 0; i < kBosDokGorunumSayisi; ++i)
            if (AS.Cevapsiz[i] >= kBosDokSessizEsigi && !BosDokKardesSahitVar(AS, i, ASimdi)) {
                k.Eylem = TBosDokEylem::Mesgul;
                k.Gorunum = i;
                break;
            }
        return k;
    }

    // Checked first, so a view inside both cooldowns reports GenelCooldown.
    if (YakinZamanda(AS.GenelReloadTick, ASimdi, kBosDokGenelAraMs))
        k.Eylem = TBosDokEylem::GenelCooldown;
    else if (YakinZamanda(AS.SonReloadTick[k.Gorunum], ASimdi, kBosDokGorunumAraMs))
        k.Eylem = TBosDokEylem::GorunumCooldown;
    else
        k.Eylem = TBosDokEylem::Reload;
    return k;
}

} // namespace nuvra
