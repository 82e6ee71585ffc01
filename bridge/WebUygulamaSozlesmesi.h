#pragma once
// Every name and path of the three web apps that the shell relies on, in one place. The pages and their
// servers are not ours: when one of them renames something, this is the one file to change. Code that
// talks to a page or a server refers to these constants instead of repeating the texts.
//
// Function and global names are bare identifiers (no "window."); a script that reaches them writes the
// prefix itself where the group below says so. Constants only; usable from any thread.

#include <QLatin1StringView>

namespace nuvra::sozlesme {

// ---- Server paths. Hosts are settings (TYerlesikAyarlar); only the paths are fixed. ----

// Web views' start pages (start-up and navigation).
inline constexpr QLatin1StringView kYolSohbetPaneli("/panel/chat.html");                        // chat host
inline constexpr QLatin1StringView kYolSosyalPanel("/x/xnuvras/web/panel/");                    // social host
inline constexpr QLatin1StringView kYolAnasayfa("/x/x2kimlik/web/panel/nuvra_anasayfa.html");   // identity
inline constexpr QLatin1StringView kYolKimlikSplash("/x/x2kimlik/web/panel/nuvra_splash.html"); // identity
// Native menu: the featured entries (identity host).
inline constexpr QLatin1StringView kYolOneCikanlar("/x/x2kimlik/web/menu/one_cikanlar.json");
// Sign-in: the identity provider's discovery document (identity host).
inline constexpr QLatin1StringView kYolOpenIdYapilandirmasi("/.well-known/openid-configuration");
// Home-server reachability probes.
inline constexpr QLatin1StringView kYolMatrixSurumleri("/_matrix/client/versions");
// Bridge object: app settings on the home server, one key or several ("/coklu").
inline constexpr QLatin1StringView kYolNuvramAyar("/nuvram/ayar");
inline constexpr QLatin1StringView kYolNuvramAyarCoklu("/nuvram/ayar/coklu");
// Language system: the organisation's brand texts (default home server).
inline constexpr QLatin1StringView kYolKurumMarka("/nuvram/api/kurum-marka");
// Updater: the release manifest (main web origin).
inline constexpr QLatin1StringView
    kYolGuncellemeManifesti("/x/xkavrel_kavrelltd/web/indir/windows/latest/update_manifest.json");

// ---- Page functions the shell calls. Every call tests the type first and swallows the page's errors. ----

// Reached as members of window ("window." + name).
inline constexpr QLatin1StringView kIslevQzCevap("qzCevap");                           // bridge replies
inline constexpr QLatin1StringView kIslevQzGuncellemeProgress("qzGuncellemeProgress"); // updater
inline constexpr QLatin1StringView kIslevApkProgressGuncelle("apkProgressGuncelle");   // updater
inline constexpr QLatin1StringView kIslevApkGuncelleModalAc("apkGuncelleModalAc");     // updater
inline constexpr QLatin1StringView kIslevNuvraWebGuncellemeKontrol("nuvraWebGuncellemeKontrol"); // updater
inline constexpr QLatin1StringView kIslevQzBildirimOdaAc("qzBildirimOdaAc"); // notification click
inline constexpr QLatin1StringView kIslevNuvraTokenGonderZorla("_nuvraTokenGonderZorla"); // token pull
inline constexpr QLatin1StringView kIslevNuvraAnaMenuGorunurMu("nuvraAnaMenuGorunurMu");  // navigation bar
inline constexpr QLatin1StringView kIslevNuvraMenuAc("nuvraMenuAc");                      // navigation bar
inline constexpr QLatin1StringView kIslevAksiyonCalistir("_aksiyonCalistir");             // native menu
inline constexpr QLatin1StringView kIslevCikis("cikis");                                  // native menu
inline constexpr QLatin1StringView kIslevQzAPKHazir("qzAPKHazir");                        // start-up
inline constexpr QLatin1StringView kIslevQzBildirimOdaKontrol("qzBildirimOdaKontrol");    // start-up

// Reached by bare name: the page may declare them at top level without making them window members.
inline constexpr QLatin1StringView kIslevSurumGuncelle("_surumGuncelle");         // updater
inline constexpr QLatin1StringView kIslevPkceYeniAuthorize("_pkceYeniAuthorize"); // token pull
inline constexpr QLatin1StringView kIslevProfilAc("profilAc");                    // profile picture
inline constexpr QLatin1StringView kIslevNuvraToast("nuvraToast");                // sign-in gate toast
inline constexpr QLatin1StringView kIslevQzToast("qzToast");                      // sign-in gate toast
inline constexpr QLatin1StringView kIslevQzAlert("qzAlert");                      // native menu

// ---- Page globals (members of window). ----

// Set by the shell in every real page after it has loaded (the page environment).
inline constexpr QLatin1StringView kGlobalQzApkAktif("qzApkAktif");
inline constexpr QLatin1StringView kGlobalQzApkPlatform("qzApkPlatform");
inline constexpr QLatin1StringView kGlobalQzOS("qzOS");
inline constexpr QLatin1StringView kGlobalQzApkSurum("qzApkSurum"); // also refreshed by the updater
inline constexpr QLatin1StringView kGlobalQzApkPaket("qzApkPaket");
inline constexpr QLatin1StringView kGlobalQzPlayKurulum("qzPlayKurulum");
inline constexpr QLatin1StringView kGlobalQzNativeCallerHazir("qzNativeCallerHazir");
// Set in the social page: the single sign-on hand-over.
inline constexpr QLatin1StringView kGlobalNuvrasSso("__nuvras_sso");
inline constexpr QLatin1StringView kGlobalPellanTokenForSso("__pellan_token_for_sso");
// Set by the bridge when a page's command has arrived.
inline constexpr QLatin1StringView kGlobalNuvraKopruUlasti("_nuvraKopruUlasti");
// Set and read by the token pull; _nuvraSplashS is set by the social splash page itself.
inline constexpr QLatin1StringView kGlobalOt667SessizTik("_ot667SessizTik");
inline constexpr QLatin1StringView kGlobalNuvraSplashS("_nuvraSplashS");
// Read by the home-server probe: the page's last success.
inline constexpr QLatin1StringView kGlobalQzSonBasari("__qzSonBasari");
// Set by the drawing watchdog's probe script.
inline constexpr QLatin1StringView kGlobalOt660Raf("_ot660Raf");
inline constexpr QLatin1StringView kGlobalOt660RafTik("_ot660RafTik");
inline constexpr QLatin1StringView kGlobalOt660RafIstek("_ot660RafIstek");
inline constexpr QLatin1StringView kGlobalOt660RafGecikme("_ot660RafGecikme");

// Local-storage key the updater sets next to window.qzApkSurum.
inline constexpr QLatin1StringView kYerelDepoApkSurum("nuvra_apk_surum");

// ---- Window events the shell dispatches (CustomEvent on window, parameters in detail). ----

inline constexpr QLatin1StringView kOlayNuvraGoster("nuvra_goster");   // home tab shown with an action
inline constexpr QLatin1StringView kOlayNuvramGoster("nuvram_goster"); // messaging tab shown with an action
inline constexpr QLatin1StringView kOlayNuvrasGoster("nuvras_goster"); // social tab shown with an action
inline constexpr QLatin1StringView kOlayNuvrasSsoHazir("nuvras_sso_hazir"); // social sign-on data is set

// ---- Host object offered to every page (the bridge object). ----

inline constexpr QLatin1StringView kKopruNesnesi("qzNative");

// ---- Page elements the shell's scripts look for. ----

// Navigation bar: the page's own main menu, when it shows one (hamburger probe).
inline constexpr QLatin1StringView kSeciciAnaMenuYan(".qz-sidebar,.sidebar,#anaMenu,.ana-menu,.app-sidebar");
// Hamburger click: the page's menu button (id first, then the selector) ...
inline constexpr QLatin1StringView kKimlikHamburger("hamburger");
inline constexpr QLatin1StringView kSeciciHamburger(".qz-hamburger,.hamburger,[data-aksiyon=menu]");
// ... else the menu itself (id first, then the selector), opened by this class and display:block.
inline constexpr QLatin1StringView kKimlikQzAnaMenu("qz-ana-menu");
inline constexpr QLatin1StringView kSeciciSayfaAnaMenu(".qz-ana-menu,#nuvra-ana-menu,.nuvra-ana-menu");
inline constexpr QLatin1StringView kSinifAnaMenuSol("qz-ana-menu--sol");
// Profile picture click on the home page.
inline constexpr QLatin1StringView kSeciciProfil(".qz-bar-avatar,[data-aksiyon=profil],#profil-btn");
// On-screen keyboard: the message list kept scrolled to its end (keyboard shown / closed on request).
inline constexpr QLatin1StringView kSeciciMesajListesiKlavyeAcik("#timeline, .qz-mesaj-liste, .qz-timeline");
inline constexpr QLatin1StringView kSeciciMesajListesiKlavyeKapat(".qz-mesaj-liste, .qz-timeline, #timeline");
// On-screen keyboard: what the pages' styles read while it is shown.
inline constexpr QLatin1StringView kCssDegiskeniVh("--qz-vh");
inline constexpr QLatin1StringView kOzellikKlavyeAcik("data-kbd-acik");

} // namespace nuvra::sozlesme
