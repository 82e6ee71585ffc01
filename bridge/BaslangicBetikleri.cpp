#include "bridge/BaslangicBetikleri.h"

#include "base/JsKacis.h"
#include "base/Surum.h"
#include "bridge/BetikSablonu.h"

namespace nuvra {

namespace {

// The running program's version, as a script literal (the generated one: a new build tells the pages its
// own version).
QString SurumLiterali() {
    return JsMetinLiterali(QString::fromLatin1(kProgramSurumu));
}

// The globals every real page receives, as the pages expect them. The platform is the running one.
const char* const kOrtamKalibi = R"(window.qzApkAktif = true;
window.qzApkPlatform = "linux";
window.qzOS = "linux";
window.qzApkSurum = @surum@;
window.qzApkPaket = "";
window.qzPlayKurulum = false;
window.qzNativeCallerHazir = false;)";

QString Ortam() {
    return BetikDoldur(QLatin1StringView(kOrtamKalibi), {{QLatin1StringView("surum"), SurumLiterali()}});
}

} // namespace

QString MesajlasmaOrtamBetigi() {
    return BetikDoldur(
        QLatin1StringView(R"((function () { try {
@ortam@
try { localStorage.setItem("qz_embed_apk_v", @surum@); } catch (e) {}
console.log("[OT135-WEBFORM] ortam: qzApkAktif=" + window.qzApkAktif + " qzOS=" + window.qzOS + " surum=" + window.qzApkSurum);
if (typeof window.qzNative === "object" && window.qzNative) {
  console.log("[OT135-WEBFORM] window.qzNative hazir");
  if (typeof window.qzAPKHazir === "function") window.qzAPKHazir();
}
try { var el = document.getElementById("qz-surum-apk"); if (el) el.textContent = @surum@; } catch (e) {}
try { if (typeof window.qzBildirimOdaKontrol === "function") window.qzBildirimOdaKontrol("navcomp"); } catch (e) {}
} catch (e) { console.log("qzNative inject:", e); } })();)"),
        {{QLatin1StringView("ortam"), Ortam()}, {QLatin1StringView("surum"), SurumLiterali()}});
}

QString AnasayfaOrtamBetigi() {
    return BetikDoldur(
        QLatin1StringView(R"((function () { try {
@ortam@
var surum = window.qzApkSurum;
var plat = window.qzApkPlatform;
try { localStorage.setItem("nuvra_apk_surum", surum); } catch (e) {}
if (typeof _surumGuncelle === "function") _surumGuncelle();
if (typeof window.qzAPKHazir === "function") window.qzAPKHazir();
var el = document.getElementById("nuvra-surum-apk");
if (el) el.textContent = surum;
var etiket = (!plat || plat === "android") ? "Android"
  : (plat === "win64" || plat === "windows") ? "Windows"
  : (plat === "linux") ? "Linux"
  : (plat === "ios") ? "iOS" : "Uygulama";
var tur = 0;
var zam = setInterval(function () {
  try {
    tur++;
    var alt = document.getElementById("footer-surum");
    if (alt && surum) {
      alt.textContent = "\ud83d\udcf1 Nuvra v" + surum + " \u00b7 " + etiket;
      try { localStorage.setItem("nuvra_apk_surum", surum); } catch (e) {}
      clearInterval(zam);
    } else if (tur >= 21) {
      clearInterval(zam);
    }
  } catch (e) { clearInterval(zam); }
}, 300);
console.log("[OT393e-NUVRA-INJECT] surum=" + surum + " plat=" + plat);
} catch (e) { console.log("[OT393e-NUVRA-INJECT]", e); } })();)"),
        {{QLatin1StringView("ortam"), Ortam()}, {QLatin1StringView("surum"), SurumLiterali()}});
}

QString NuvrasSsoBetigi(const QString& AUser, const QString& AToken, const QString& AHomeServer,
                        const QString& APellanToken, const QString& ASsoOturumUrl,
                        const QString& ABelgeKokeni) {
    // The origin test stands first, so on another document no global is set and nothing is sent. A
    // Matrix name such as "@ada:ev" holds an @, which opens no place because filled-in values are
    // not scanned again. The pellan part is itself a filled template, or empty text without a
    // token, which leaves the request out. dispatchEvent runs its listeners before it returns, so
    // they run before __pellan_token_for_sso is set.
    QString betik =
        BetikDoldur(QLatin1StringView(R"((function () { try {
if (location.origin !== @koken@) return;
window.qzApkAktif = true;
window.qzApkOS = "linux";
var sso = {matrix_user: @user@, matrix_token: @token@, matrix_homeserver: @hs@, kaynak: "nuvram_apk"};
window.__nuvras_sso = sso;
console.log("[OT290.11m-SSO] qzApkAktif=true + nuvras_sso yuklendi", sso.matrix_user);
window.dispatchEvent(new CustomEvent("nuvras_sso_hazir", {detail: sso}));
@pellan@
} catch (e) { console.log("[OT290.11m-SSO]", e); } })();)"),
                    {{QLatin1StringView("koken"), JsonMetinAscii(ABelgeKokeni)},
                     {QLatin1StringView("user"), JsonMetinAscii(AUser)},
                     {QLatin1StringView("token"), JsonMetinAscii(AToken)},
                     {QLatin1StringView("hs"), JsonMetinAscii(AHomeServer)},
                     {QLatin1StringView("pellan"),
                      APellanToken.isEmpty()
                          ? QString()
                          : BetikDoldur(QLatin1StringView(R"(var pt = @pt@;
window.__pellan_token_for_sso = pt;
fetch(@url@, {method: "POST", credentials: "include", headers: {"Authorization": "Bearer " + pt}})
  .then(function (r) { console.log("[OT310-FAZ1-SSO] pellan_session cookie SET:", r.status); })
  .catch(function (e) { console.log("[OT310-FAZ1-SSO] cookie SET fail:", e); });)"),
                                        {{QLatin1StringView("pt"), JsonMetinAscii(APellanToken)},
                                         {QLatin1StringView("url"), JsonMetinAscii(ASsoOturumUrl)}})}});
    return betik;
}

std::optional<QString> GecikmisParamBetigi(const QString& AParamJson) {
    const std::optional<QString> p = JsonDegeriAscii(AParamJson);
    if (!p)
        return std::nullopt;
    // The value is already a JavaScript literal, so it stands without quotes: {"oda":42} gives var
    // p = {"oda":42}; and the event's detail is an object, not a string.
    return BetikDoldur(QLatin1StringView(R"((function () { try {  var p = @p@;
window.dispatchEvent(new CustomEvent("nuvras_goster", {detail: p}));
console.log("[OT290.8-NUVRAS-GOSTER] gecikmis event yayinlandi:", p);
} catch (e) { console.log("[OT290.8-NUVRAS-GOSTER-GEC]", e); } })();)"),
                       {{QLatin1StringView("p"), *p}});
}

} // namespace nuvra
