#pragma once
// The blank-document watchdog's pure part: how a probe answer moves a view's blank counter, and which view
// (if any) is reloaded from the counters of the three views.
//
// A view that stays visible with an empty body, or whose script calls go unanswered, raises no engine
// event; the window probes every view and keeps per-view counters, and this decides from them. A silent
// view is reloaded only when a sibling view of the same engine answered recently (the renderer is alive,
// so this view is really stuck); when nobody answers the renderer is taken to be saturated and the reload
// waits, except for the active tab after a long silence. Cooldowns bound a false alarm: one reload per
// program per 30 s, one per view per 5 minutes.
//
// Ticks are 32-bit milliseconds compared as unsigned differences; 0 means "never". Pure functions, any
// thread.

#include <QString>

#include <array>
#include <cstdint>

namespace nuvra {

inline constexpr int kBosDokGorunumSayisi = 3;              // 0 home, 1 messaging, 2 social
inline constexpr std::int32_t kBosDokBosEsigi = 3;          // blank answers in a row
inline constexpr std::int32_t kBosDokSessizEsigi = 10;      // unanswered probes, with a sibling witness
inline constexpr std::int32_t kBosDokAktifSessizEsigi = 30; // unanswered probes of the active tab, no witness
inline constexpr std::uint32_t kBosDokSahitMs = 8000;       // a sibling answer at most this old is a witness
inline constexpr std::uint32_t kBosDokGenelAraMs = 30000;   // between two reloads of any views
inline constexpr std::uint32_t kBosDokGorunumAraMs = 300000; // between two reloads of the same view

// The probe's answers.
inline const QString kQzGizli = QStringLiteral("QZ_GIZLI");
inline const QString kQzDolu = QStringLiteral("QZ_DOLU");
inline const QString kQzBos = QStringLiteral("QZ_BOS");

// True for an engine's empty completion of a probe (WebBrowserSozlesmesi.h: a script the page never
// answered is completed with an empty text after kBetikCevapSiniriMs, and so is one whose document went):
// no answer at all, neither a blank one nor a sign that the renderer lives. Every probe answer is a
// non-empty literal.
bool BosDokCevapsizTamamlanma(const QString& ACevap);

// True when the answer shows a healthy document (content, or not visible at all): the blank counter
// starts again. Anything else that the page answered (blank, a failed script, an unexpected result) counts
// as blank.
bool BosDokCevabiSaglam(const QString& ACevap);

// The counters the decision reads.
struct TBosDokSayaclari {
    std::array<std::int32_t, kBosDokGorunumSayisi> Sayac{};          // blank answers in a row
    std::array<std::int32_t, kBosDokGorunumSayisi> Cevapsiz{};       // probes not answered yet
    std::array<std::uint32_t, kBosDokGorunumSayisi> SonCevapTick{};  // last answer, 0 = never
    std::array<std::uint32_t, kBosDokGorunumSayisi> SonReloadTick{}; // last reload by the watchdog, 0 = never
    std::uint32_t GenelReloadTick = 0;                               // last reload of any view, 0 = never
    int AktifTab = -1;
};

enum class TBosDokEylem {
    Yok,             // nothing to do
    Mesgul,          // a view is silent but nobody answers: the renderer is busy, the reload waits
    GenelCooldown,   // a view was chosen, but another reload happened less than 30 s ago
    GorunumCooldown, // a view was chosen, but it was reloaded less than 5 minutes ago (silent)
    Reload,          // reload the view
};

struct TBosDokKarari {
    TBosDokEylem Eylem = TBosDokEylem::Yok;
    int Gorunum = -1; // the chosen view (or, for Mesgul, the silent one)
    QString Sebep;    // why it was chosen (Reload and the cooldowns)
};

// View AIdx has a sibling witness: another view answered within the last 8000 ms.
bool BosDokKardesSahitVar(const TBosDokSayaclari& AS, int AIdx, std::uint32_t ASimdi);

// The decision. Rules in order, each over views 0, 1, 2, the first matching view wins: three blank
// answers; ten unanswered probes with a sibling witness; thirty unanswered probes of the active tab.
// Without a choice, the first silent view without a witness makes it Mesgul. A chosen view is then held
// back by the program-wide and the per-view cooldowns.
TBosDokKarari BosDokKarariVer(const TBosDokSayaclari& AS, std::uint32_t ASimdi);

} // namespace nuvra
