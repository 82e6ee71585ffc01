/*
 * Answers the requests of all the ecosystem's hosts from one route table, a folder of pages and
 * state kept in memory. OnIsle sees a request first: it resolves the Host header, passes the
 * control host to FKontrol, counts the request and applies stops, delays, cut paths and forced
 * status codes. What it leaves unhandled reaches Isle, which adds the common headers and tries the
 * preflight, the fixed paths, FYollar and the page files in that order. Giris issues a signed
 * identity token, MatrixGiris exchanges it for a random one, and the settings routes ask for the
 * latter. FKilit guards the token and settings maps, which the worker threads share.
 */
#include "Ekosistem.h"

#include "BaglantiKesme.h"
#include "GuncellemeDenemeleri.h"
#include "GuncellemeImzasi.h"
#include "Jwt.h"
#include "StatikDosya.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <cctype>
#include <cstdio>
#include <ctime>

namespace nuvra::devserver {

namespace {

using ojson = nlohmann::ordered_json;

// These three are redirect targets and the links of OneCikanlar. None of them is a route in
// YollariKur, so a request for one ends in Isle's file lookup under the host's webapps folder.
constexpr const char* kAnasayfaYolu = "/x/x2kimlik/web/panel/nuvra_anasayfa.html";
constexpr const char* kSosyalYolu = "/x/xnuvras/web/panel/";
constexpr const char* kSohbetYolu = "/panel/chat.html";
// Marks on the answer for the request log: the connection was dropped / the answer was held back (ms).
// The second is sent too, so a client can see that a slow answer was slow on purpose.
constexpr const char* kKesildiBasligi = "X-Nuvra-Kesildi";
constexpr const char* kGecikmeBasligi = "X-Nuvra-Gecikme-Ms";
// Used for both the download routes and the manifest's download_url, so the two cannot drift
// apart. The closing slash is needed: the platform name is appended directly.
constexpr const char* kIndirmeKoku = "/x/xkavrel_kavrelltd/web/indir/";
// What the update manifest points at: a plain text, never a program, so that nothing it names can be
// installed by mistake.
constexpr const char* kKurulumTaslagi =
    "Nuvra yerel ekosistem: kurulum dosyasi taslagi. Bu bir program degildir, kurulamaz.\n";

// The Linux download of the main manifest: the program given with --guncelleme-programi, else the text.
std::string LinuxKurulumDosyasi() {
    // The download route and GuncellemeManifesti both take their bytes from here, which keeps the
    // manifest's size, digest and signature in step with the file that is sent. An empty program
    // counts as none given.
    const std::string& program = VerilenYeniSurumProgrami();
    return program.empty() ? std::string(kKurulumTaslagi) : program;
}

// The cast to unsigned char is needed: std::tolower is undefined for a negative value other than
// EOF, and a UTF-8 byte above 0x7F is negative where char is signed.
std::string Kucuk(std::string AMetin) {
    for (char& c : AMetin)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return AMetin;
}

// For the request log: printable ASCII only and bounded, whatever a client sends.
std::string LogIcin(const std::string& AMetin) {
    std::string s = AMetin.substr(0, 200);
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
            c = '?';
    return s;
}

// Members appear in the order they were added, since ojson is the ordered variant. dump() throws
// on a string that is not valid UTF-8; the callers run inside the try blocks of OnIsle or Isle,
// which answer that with a 500.
void Json(httplib::Response& AYanit, int ADurum, const ojson& AGovde) {
    AYanit.status = ADurum;
    AYanit.set_content(AGovde.dump(), "application/json; charset=utf-8");
}

void Metin(httplib::Response& AYanit, int ADurum, const std::string& AGovde) {
    AYanit.status = ADurum;
    AYanit.set_content(AGovde, "text/plain; charset=utf-8");
}

// The same query on the target of a redirect (the pages read their tokens from it).
void Yonlendir(const httplib::Request& AIstek, httplib::Response& AYanit, const std::string& AYol) {
    // The target is the raw request line's, so the query is copied still percent-encoded:
    // "/?a=b%20c" redirected to kSohbetYolu gives "/panel/chat.html?a=b%20c".
    const std::size_t soru = AIstek.target.find('?');
    AYanit.set_redirect(AYol + (soru == std::string::npos ? std::string() : AIstek.target.substr(soru)), 302);
}

// The token of an "Authorization: Bearer <token>" header; empty when there is none.
std::string Bearer(const httplib::Request& AIstek) {
    // The scheme is matched in any letter case, the token keeps its own. "bearer " is 7
    // characters, so a value of 7 or fewer has no token; "BEARER  abc" gives "abc", and a value
    // with only spaces after the scheme gives an empty token, which the callers treat as none.
    const std::string deger = AIstek.get_header_value("Authorization");
    if (deger.size() <= 7 || Kucuk(deger.substr(0, 7)) != "bearer ")
        return {};
    std::string jeton = deger.substr(7);
    while (!jeton.empty() && jeton.front() == ' ')
        jeton.erase(0, 1);
    return jeton;
}

// Sizes are compared first because CRYPTO_memcmp reads the same number of bytes from both sides.
// For equal sizes its running time does not depend on where the first difference lies.
bool EsitMetin(const std::string& A, const std::string& B) {
    return A.size() == B.size() && CRYPTO_memcmp(A.data(), B.data(), A.size()) == 0;
}

// Whole seconds since the Unix epoch, the unit of the tokens' iat and exp.
std::int64_t Simdi() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

// A Matrix localpart from the user name: lower case, with what Matrix does not allow replaced by "_".
std::string YerelKisim(const std::string& AKullanici) {
    // "Ali Veli" becomes "ali_veli". Replacement goes by bytes, so a letter of two UTF-8 bytes
    // turns into two underscores, and different names can end up as the same localpart. An empty
    // name becomes "demo", so the user id never has an empty localpart.
    std::string s = Kucuk(AKullanici);
    for (char& c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '=' || c == '-'))
            c = '_';
    return s.empty() ? std::string("demo") : s;
}

// Two digits per byte, high half first: 0x3A is written "3a". SHA-256 gives 32 bytes, hence 64
// characters.
std::string Sha256Hex(const std::string& AVeri) {
    unsigned char ozet[EVP_MAX_MD_SIZE];
    unsigned int boy = 0;
    EVP_Digest(AVeri.data(), AVeri.size(), ozet, &boy, EVP_sha256(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string s;
    for (unsigned int i = 0; i < boy; ++i) {
        s += kHex[ozet[i] >> 4];
        s += kHex[ozet[i] & 15];
    }
    return s;
}

// gmtime_r writes to the caller's tm, while gmtime shares one buffer between the worker threads.
// Zero gives "1970-01-01T00:00:00Z".
std::string UtcZaman(std::time_t AZaman) {
    std::tm t{};
    gmtime_r(&AZaman, &t);
    char tampon[32];
    std::strftime(tampon, sizeof tampon, "%Y-%m-%dT%H:%M:%SZ", &t);
    return tampon;
}

// The stand-in pages of a host live in the webapps folder named by its label; the control host has none.
std::string WebappsKlasoru(THost AHost) {
    // An empty label would make FWebapps / label the webapps root itself. Isle refuses the control
    // host before it looks for a file, so that root is not searched for it.
    return AHost == THost::hKontrol ? std::string() : HostEtiketi(AHost);
}

// OnIsle counts requests to these hosts but exempts them from the stops, delays and status codes
// set through the control host.
bool YabanciHost(THost AHost) {
    return AHost == THost::hYabanci || AHost == THost::hYabanciKim;
}

} // namespace

// FKontrol is built from FSecenekler.Alan and not from the parameter, which has been moved from by
// then. Members are initialised in the order of their declaration, so FSecenekler, FHostDurumu and
// FSayac have to be declared before FKontrol. The routes are registered while the port is still
// unknown, which is why the handlers ask for HostAdi when a request arrives.
TEkosistem::TEkosistem(TSecenekler ASecenekler, std::filesystem::path AWebapps, std::string AJwtAnahtari)
    : FSecenekler(std::move(ASecenekler)), FWebapps(std::move(AWebapps)),
      FJwtAnahtari(std::move(AJwtAnahtari)), FKontrol(FSecenekler.Alan, FHostDurumu, FSayac) {
    YollariKur();
}

// Both setters hand FKontrol both ports, so they can be called in either order. FPort is part of
// the token issuer, the absolute links and the allowed origins; it has to be set after the bind
// and before the server starts to listen.
void TEkosistem::PortAyarla(int APort) {
    FPort = APort;
    FKontrol.PortlariAyarla(FPort, FYabanciCaPort);
}

// 0 says that there is no second listener.
void TEkosistem::YabanciCaPortuAyarla(int APort) {
    FYabanciCaPort = APort;
    FKontrol.PortlariAyarla(FPort, FYabanciCaPort);
}

// Comes before stop() and the joins when the server shuts down: a listener's thread ends only
// after its workers do, so a request still waiting in FHostDurumu.Bekle would hold up the exit.
void TEkosistem::Kapat() {
    FHostDurumu.Kapat();
}

// The port is left out at 443 because browsers leave the default port out of Origin, and
// CorsUygula compares whole strings. With the domain "a.localhost", port 443 gives "a.localhost"
// and port 8443 gives "a.localhost:8443".
std::string TEkosistem::Kok() const {
    return FPort == 443 ? FSecenekler.Alan : FSecenekler.Alan + ":" + std::to_string(FPort);
}

// AEtiket brings its own dot: "m." gives the home server's name with the port, an empty label the
// bare domain.
std::string TEkosistem::HostAdi(const char* AEtiket) const {
    return std::string(AEtiket) + Kok();
}

// Can be called for more than one server; they then share this object's tokens, settings, counts
// and host states. The handlers keep a pointer to the object, so it has to live until the last of
// these servers has stopped.
void TEkosistem::Kur(httplib::Server& ASunucu) {
    ASunucu.set_pre_routing_handler(
        [this](const httplib::Request& AIstek, httplib::Response& AYanit) { return OnIsle(AIstek, AYanit); });
    // The library routes by path alone, while here the host decides too. Each method therefore
    // gets one catch-all pattern and Isle does the real lookup. DELETE and PATCH are registered
    // although YollariKur has no route for them, so that they get Isle's own 405 or 404.
    auto isle = [this](const httplib::Request& AIstek, httplib::Response& AYanit) { Isle(AIstek, AYanit); };
    ASunucu.Get(".*", isle); // HEAD too
    ASunucu.Post(".*", isle);
    ASunucu.Put(".*", isle);
    ASunucu.Delete(".*", isle);
    ASunucu.Patch(".*", isle);
    ASunucu.Options(".*", isle);
    // OnIsle and Isle answer a std::exception themselves; this is for an exception of another
    // type.
    ASunucu.set_exception_handler(
        [](const httplib::Request& AIstek, httplib::Response& AYanit, std::exception_ptr) {
            std::fprintf(stderr, "HATA %s %s: isleyici istisnasi\n", LogIcin(AIstek.method).c_str(),
                         LogIcin(AIstek.path).c_str());
            Metin(AYanit, 500, "sunucu hatasi\n");
        });
    // One line per request; never the query (it carries tokens) nor any header but Host. A dropped
    // request shows KESILDI instead of a status (nothing was sent), a held one its delay.
    ASunucu.set_logger([](const httplib::Request& AIstek, const httplib::Response& AYanit) {
        const std::string sonuc = AYanit.has_header(kKesildiBasligi)
                                      ? "KESILDI (" + AYanit.get_header_value(kKesildiBasligi) + ")"
                                      : std::to_string(AYanit.status);
        const std::string gecikme = AYanit.has_header(kGecikmeBasligi)
                                        ? " (gecikme " + AYanit.get_header_value(kGecikmeBasligi) + " ms)"
                                        : std::string();
        // A held request gives a line such as "GET m.a.localhost:8443 /nuvram/ayar 200 (gecikme
        // 500 ms)".
        std::fprintf(stderr, "%s %s %s %s%s\n", LogIcin(AIstek.method).c_str(),
                     LogIcin(AIstek.get_header_value("Host")).c_str(), LogIcin(AIstek.path).c_str(),
                     sonuc.c_str(), gecikme.c_str());
        std::fflush(stderr);
    });
}

// Handled ends the request with the answer as it stands; Unhandled lets the library go on to the
// routes and so to Isle. The control host comes first, so it stays reachable while other hosts are
// stopped and its own requests are not counted. Unknown hosts leave before the counter is touched.
httplib::Server::HandlerResponse TEkosistem::OnIsle(const httplib::Request& AIstek,
                                                    httplib::Response& AYanit) {
    using R = httplib::Server::HandlerResponse;
    try {
        const THost host = HostCoz(AIstek.get_header_value("Host"), FSecenekler.Alan);
        if (host == THost::hKontrol) {
            FKontrol.Isle(AIstek, AYanit);
            return R::Handled;
        }
        if (host == THost::hBilinmeyen)
            return R::Unhandled; // Isle refuses it
        // Counted before any stop, delay or cut, so a request that is dropped is in the counts as
        // well.
        FSayac.Say(host, AIstek.method, AIstek.path);
        if (YabanciHost(host))
            return R::Unhandled; // never stopped or slowed
        // Checked again after a delay: a host stopped meanwhile drops the request it was holding.
        if (!FHostDurumu.Durduruldu(host))
            if (const std::int64_t ms = FHostDurumu.Bekle(host); ms > 0)
                AYanit.set_header(kGecikmeBasligi, std::to_string(ms));
        // The check above only spares a host that is already stopped the wait; this one decides
        // the drop. It also picks the reason for the log: when the host is stopped and the path is
        // cut, the stop is named.
        const bool durduruldu = FHostDurumu.Durduruldu(host);
        if (durduruldu || FHostDurumu.YolKesik(host, AIstek.path)) {
            // For the logger's use: once the socket is shut down, no part of the answer reaches
            // the client.
            AYanit.set_header(kKesildiBasligi, durduruldu ? "host durduruldu" : "yol kesik");
            if (!BaglantiyiKes(AIstek))
                std::fprintf(stderr, "HATA %s %s: baglanti kesilemedi\n", LogIcin(AIstek.method).c_str(),
                             LogIcin(AIstek.path).c_str());
            return R::Handled;
        }
        // The preflight passes, so that a page's request meets the status rather than a CORS failure.
        if (const int kod = FHostDurumu.DurumKodu(host); kod != 0 && AIstek.method != "OPTIONS") {
            // Readable by the ecosystem's pages, as a failing service behind a working front would answer.
            CorsUygula(AIstek, AYanit);
            // Isle sets this header on its own answers, but it does not run for a request that is
            // handled here.
            AYanit.set_header("Cache-Control", "no-store");
            Metin(AYanit, kod, "kontrol: durum kodu " + std::to_string(kod) + "\n");
            return R::Handled;
        }
        return R::Unhandled;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "HATA %s %s: %s\n", LogIcin(AIstek.method).c_str(), LogIcin(AIstek.path).c_str(),
                     LogIcin(e.what()).c_str());
        Metin(AYanit, 500, "sunucu hatasi\n");
        return R::Handled;
    }
}

// The match is exact on host, method and path, and registering the same three again replaces the
// earlier handler. The table is filled before a server uses this object and Isle only reads it, so
// its lookup takes no lock.
void TEkosistem::Yol(THost AHost, const std::string& AYontem, const std::string& AYol, TIsleyici AIsleyici) {
    FYollar[{AHost, AYontem, AYol}] = std::move(AIsleyici);
}

// Handlers run inside Isle, after the common and CORS headers are set, and have to fill in the
// answer themselves. A "GET" entry also serves HEAD, which Isle maps to it. Whatever depends on
// the port is worked out inside the handler, since none is known when this runs.
void TEkosistem::YollariKur() {
    using R = const httplib::Request&;
    using Y = httplib::Response&;

    // Identity host.
    Yol(THost::hKim, "GET", "/", [](R AIstek, Y AYanit) { Yonlendir(AIstek, AYanit, kAnasayfaYolu); });
    Yol(THost::hKim, "GET", "/.well-known/openid-configuration",
        [this](R, Y AYanit) { Json(AYanit, 200, KesifBelgesi()); });
    // Tokens are signed with a shared secret, so there is no public key to publish and the list
    // stays empty.
    Yol(THost::hKim, "GET", "/.well-known/jwks.json", [](R, Y AYanit) {
        Json(AYanit, 200, ojson{{"keys", ojson::array()}});
    });
    Yol(THost::hKim, "GET", "/x/x2kimlik/web/menu/one_cikanlar.json",
        [this](R, Y AYanit) { Json(AYanit, 200, OneCikanlar()); });
    Yol(THost::hKim, "POST", "/api/giris", [this](R AIstek, Y AYanit) { Giris(AIstek, AYanit); });
    Yol(THost::hKim, "POST", "/api/yenile", [this](R AIstek, Y AYanit) {
        // With exceptions turned off, a malformed body parses to a discarded value, which is not
        // an object. Yenile then gets an empty token and answers 401.
        const ojson govde = ojson::parse(AIstek.body, nullptr, false);
        Yenile(govde.is_object() ? govde.value("refresh_token", "") : std::string(), AYanit);
    });
    Yol(THost::hKim, "POST", "/oauth/token", [this](R AIstek, Y AYanit) {
        // This endpoint takes form fields where /api/yenile takes JSON; the library puts the
        // fields of a urlencoded body into the request's parameters.
        if (AIstek.get_param_value("grant_type") != "refresh_token") {
            Json(AYanit, 400, ojson{{"error", "unsupported_grant_type"}});
            return;
        }
        Yenile(AIstek.get_param_value("refresh_token"), AYanit);
    });
    Yol(THost::hKim, "GET", "/oauth/userinfo", [this](R AIstek, Y AYanit) {
        const std::optional<nlohmann::json> yuk = PellanDogrula(AIstek);
        if (!yuk) {
            AYanit.set_header("WWW-Authenticate", "Bearer");
            Json(AYanit, 401, ojson{{"error", "invalid_token"}});
            return;
        }
        // JetonVer puts the user name into "sub", so the one claim serves as both the id and the
        // display name.
        const std::string sub = yuk->value("sub", "");
        Json(AYanit, 200, ojson{{"sub", sub}, {"preferred_username", sub}});
    });
    Yol(THost::hKim, "POST", "/oauth/sso-session",
        [this](R AIstek, Y AYanit) { SsoOturumu(AIstek, AYanit); });
    // Max-Age=0 makes the browser drop the cookie that SsoOturumu set. Name and Path have to match
    // the ones used there, or the browser takes it for a different cookie.
    Yol(THost::hKim, "GET", "/oauth/sso-logout", [](R, Y AYanit) {
        // The return target is ours, never the caller's: no open redirect.
        AYanit.set_header("Set-Cookie", "pellan_session=; Path=/; Max-Age=0; Secure; HttpOnly; SameSite=Lax");
        AYanit.set_redirect(kAnasayfaYolu, 302);
    });
    // No authorization code is issued: whatever the query asks for, the browser lands on the home
    // page, and the query is not carried along.
    Yol(THost::hKim, "GET", "/oauth/authorize", [](R, Y AYanit) { AYanit.set_redirect(kAnasayfaYolu, 302); });

    // Chat host and social host: their folders lead to the app's page.
    for (const char* yol : {"/", "/panel", "/panel/"})
        Yol(THost::hT, "GET", yol, [](R AIstek, Y AYanit) { Yonlendir(AIstek, AYanit, kSohbetYolu); });
    Yol(THost::hS, "GET", "/", [](R AIstek, Y AYanit) { Yonlendir(AIstek, AYanit, kSosyalYolu); });

    // Home server.
    Yol(THost::hM, "GET", "/_matrix/client/versions", [this](R AIstek, Y AYanit) {
        // A socket refresh asked for through the control host goes to the first page that calls.
        if (AIstek.has_header("Origin")) {
            // A negative value means that no refresh is waiting; 0 is a valid number of seconds to
            // pass on. The Origin test keeps a caller that sends no such header from using up the
            // request.
            if (const int sn = FHostDurumu.SoketTazeleAl(); sn >= 0) {
                AYanit.set_header("X-Qz-Soket-Tazele", std::to_string(sn));
                // Without this a script from another origin could not read the header, even though
                // the answer itself is allowed.
                AYanit.set_header("Access-Control-Expose-Headers", "X-Qz-Soket-Tazele");
            }
        }
        Json(AYanit, 200,
             ojson{{"versions", {"v1.1", "v1.2", "v1.3", "v1.4", "v1.5", "v1.6"}},
                   {"unstable_features", ojson::object()}});
    });
    Yol(THost::hM, "GET", "/_matrix/client/v3/login", [](R, Y AYanit) {
        // The braces build a list with one object, {"flows":[{"type":"org.nuvra.pellan"}]}.
        // MatrixGiris refuses any other type, so the two strings have to stay equal.
        Json(AYanit, 200, ojson{{"flows", {{{"type", "org.nuvra.pellan"}}}}});
    });
    Yol(THost::hM, "POST", "/_matrix/client/v3/login",
        [this](R AIstek, Y AYanit) { MatrixGiris(AIstek, AYanit); });
    Yol(THost::hM, "GET", "/_matrix/client/v3/account/whoami", [this](R AIstek, Y AYanit) {
        const std::optional<std::string> kullanici = MatrixKullanicisi(AIstek);
        if (!kullanici) {
            Json(AYanit, 401, ojson{{"errcode", "M_UNKNOWN_TOKEN"}, {"error", "Unrecognised access token"}});
            return;
        }
        Json(AYanit, 200, ojson{{"user_id", *kullanici}});
    });
    Yol(THost::hM, "GET", "/nuvram/ayar", [this](R AIstek, Y AYanit) { AyarOku(AIstek, AYanit); });
    Yol(THost::hM, "PUT", "/nuvram/ayar", [this](R AIstek, Y AYanit) { AyarYaz(AIstek, AYanit); });
    Yol(THost::hM, "POST", "/nuvram/ayar/coklu",
        [this](R AIstek, Y AYanit) { AyarCokluYaz(AIstek, AYanit); });
    Yol(THost::hM, "GET", "/nuvram/api/kurum-marka", [this](R, Y AYanit) {
        Json(AYanit, 200, ojson{{"marka", FSecenekler.Marka}, {"kaynak", "yerel-ekosistem"}});
    });

    // Main web site: the update manifests and what they point at.
    for (const char* platform : {"windows", "linux"}) {
        // Copied into a string that the download handler captures by value, because the loop is
        // long over when a request comes.
        const std::string p = platform;
        Yol(THost::hAna, "GET", kIndirmeKoku + p + "/latest/update_manifest.json",
            [this](R, Y AYanit) { Json(AYanit, 200, GuncellemeManifesti()); });
        // GuncellemeManifesti spells out the same two file names in its download_url; they have to
        // be changed together. The Windows file is the plain text whatever program was given.
        Yol(THost::hAna, "GET",
            kIndirmeKoku + p + "/latest/" + (p == "windows" ? "NuvraM_kurulum.exe" : "nuvra_kurulum.bin"),
            [p](R, Y AYanit) {
                AYanit.status = 200;
                AYanit.set_content(p == "linux" ? LinuxKurulumDosyasi() : std::string(kKurulumTaslagi),
                                   "application/octet-stream");
            });
    }
    // The update cases the tests check against.
    GuncellemeDenemeleriniKur(
        [this](const std::string& AYol, TGuncellemeYolu AIsleyici) {
            // The cases go into the same table as the routes above, so a case with the path of an
            // existing GET route would replace it. The host name is handed over as a function
            // because the port is set only later.
            Yol(THost::hAna, "GET", AYol, std::move(AIsleyici));
        },
        [this] { return HostAdi(""); }, FSecenekler.Surum);
}

bool TEkosistem::CorsUygula(const httplib::Request& AIstek, httplib::Response& AYanit) const {
    const std::string koken = Kucuk(AIstek.get_header_value("Origin"));
    if (koken.empty())
        return false;
    bool izinli = false;
    for (const char* etiket : {"", "m.", "t.", "s.", "kim."})
        izinli = izinli || koken == "https://" + HostAdi(etiket);
    if (!izinli)
        return false;
    // The origin is named exactly because browsers refuse "*" together with credentials. Vary
    // keeps a cache from handing this answer to a page of another origin.
    AYanit.set_header("Access-Control-Allow-Origin", AIstek.get_header_value("Origin"));
    AYanit.set_header("Access-Control-Allow-Credentials", "true");
    AYanit.set_header("Vary", "Origin");
    return true;
}

// The order of the steps decides the answer. CORS headers go on before anything after the host
// check can return, so a page can also read a 401, 404 or 405. An exact route wins over a file of
// the same path, and files are tried last.
void TEkosistem::Isle(const httplib::Request& AIstek, httplib::Response& AYanit) {
    try {
        AYanit.set_header("Cache-Control", "no-store");
        AYanit.set_header("X-Content-Type-Options", "nosniff");
        // Page URLs carry tokens in their query: no Referer may take them along.
        AYanit.set_header("Referrer-Policy", "no-referrer");

        const THost host = HostCoz(AIstek.get_header_value("Host"), FSecenekler.Alan);
        if (host == THost::hBilinmeyen || host == THost::hKontrol) {
            Metin(AYanit, 421, "bu sunucu bu host icin yanit vermez\n");
            return;
        }
        const bool cors = CorsUygula(AIstek, AYanit);
        // HEAD is looked up as GET; the library leaves the body out when it sends the answer.
        const std::string yontem = AIstek.method == "HEAD" ? std::string("GET") : AIstek.method;
        if (yontem == "OPTIONS") {
            // A preflight from an origin that is not listed gets the same 204 without these
            // headers, and the browser then blocks the real request.
            if (cors) {
                AYanit.set_header("Access-Control-Allow-Methods", "GET, POST, PUT, OPTIONS");
                AYanit.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type");
                AYanit.set_header("Access-Control-Max-Age", "600");
            }
            AYanit.status = 204;
            return;
        }
        // Every host: the connectivity probe, bridge URLs of pages that run outside the program (a 204
        // keeps the browser on the page), and the icon browsers ask for.
        if (((AIstek.path == "/generate_204" || AIstek.path == "/favicon.ico") && yontem == "GET") ||
            AIstek.path.rfind("/__qz/", 0) == 0) {
            // The first two paths count for GET and HEAD only, a path under /__qz/ for whatever
            // method gets this far. Being ahead of the table and the files, this also means that a
            // favicon.ico in a webapps folder is not sent.
            AYanit.status = 204;
            return;
        }

        if (const auto yol = FYollar.find({host, yontem, AIstek.path}); yol != FYollar.end()) {
            yol->second(AIstek, AYanit);
            return;
        }
        // Tells a wrong method from an unknown path: GET /api/giris on the identity host finds the
        // POST entry and gets 405, while a path with no entry goes on to the files. A path that
        // has a route for another method is therefore never looked up as a file.
        for (const auto& [anahtar, isleyici] : FYollar) {
            if (std::get<0>(anahtar) == host && std::get<2>(anahtar) == AIstek.path) {
                Metin(AYanit, 405, "bu yol bu yontemi desteklemez\n");
                return;
            }
        }
        if (yontem == "GET") {
            // Pages of any host can load the shared folder under this prefix. The prefix has 8
            // characters and substr(7) keeps its last slash, so "/_ortak/a.js" is looked up as
            // "/a.js", with a leading slash like the other paths.
            const bool ortak = AIstek.path.rfind("/_ortak/", 0) == 0;
            const std::optional<TStatikDosya> dosya =
                ortak ? StatikDosyaBul(FWebapps / "ortak", AIstek.path.substr(7))
                      : StatikDosyaBul(FWebapps / WebappsKlasoru(host), AIstek.path);
            if (dosya) {
                AYanit.status = 200;
                AYanit.set_content(dosya->Icerik, dosya->Tur);
                // "?ek=<name>" sends the file as an attachment under that name, as a chat server sends an
                // attachment (the name exactly as asked, "../" and all: the program must make it safe).
                if (AIstek.has_param("ek")) {
                    std::string ad = AIstek.get_param_value("ek");
                    // A quote or backslash would end or alter the quoted file name, and a line
                    // break would end the header. 'a"b.txt' is sent as "ab.txt".
                    std::erase_if(ad, [](char c) { return c == '"' || c == '\r' || c == '\n' || c == '\\'; });
                    AYanit.set_header("Content-Disposition", "attachment; filename=\"" + ad + "\"");
                }
                return;
            }
        }
        Metin(AYanit, 404, "bulunamadi\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "HATA %s %s: %s\n", LogIcin(AIstek.method).c_str(), LogIcin(AIstek.path).c_str(),
                     LogIcin(e.what()).c_str());
        // A handler that threw midway may have set a status and a body already; both are replaced
        // here, while headers such as the CORS ones stay.
        Metin(AYanit, 500, "sunucu hatasi\n");
    }
}

// --- identity stand-in
// --------------------------------------------------------------------------------------

ojson TEkosistem::JetonVer(const std::string& AKullanici, const std::string& AYenilemeJetonu) {
    // Read once, so that exp is exactly Omur seconds after iat. The random jti makes two tokens
    // issued in the same second differ.
    const std::int64_t simdi = Simdi();
    const ojson yuk{
        {"iss", "https://" + HostAdi("kim.")}, {"sub", AKullanici},    {"aud", "nuvra"}, {"iat", simdi},
        {"exp", simdi + FSecenekler.Omur},     {"jti", RastgeleHex(8)}};
    // An empty argument asks for a new refresh token. Yenile passes the one it was given, so a
    // refresh token keeps its value and can be used again; storing it once more changes nothing.
    // The map is not written to disk, so a restart forgets these tokens.
    const std::string yenileme = AYenilemeJetonu.empty() ? RastgeleHex(32) : AYenilemeJetonu;
    {
        // The lock covers the map alone; signing works on local values and the fixed secret.
        std::lock_guard kilit(FKilit);
        FYenilemeJetonlari[yenileme] = AKullanici;
    }
    return ojson{{"access_token", JwtImzala(yuk.dump(), FJwtAnahtari)},
                 {"token_type", "Bearer"},
                 {"expires_in", FSecenekler.Omur},
                 {"refresh_token", yenileme},
                 {"homeserver", HostAdi("m.")},
                 {"kullanici", AKullanici}};
}

// There is one account, the one in the options. Each login adds a refresh token of its own and
// leaves earlier ones valid, so several clients can be signed in at once.
void TEkosistem::Giris(const httplib::Request& AIstek, httplib::Response& AYanit) {
    // A malformed body parses to a discarded value instead of throwing, and the object test below
    // turns it into the 400.
    const ojson govde = ojson::parse(AIstek.body, nullptr, false);
    if (!govde.is_object() || !govde.contains("kullanici") || !govde["kullanici"].is_string() ||
        !govde.contains("sifre") || !govde["sifre"].is_string()) {
        Json(AYanit, 400, ojson{{"hata", "kullanici ve sifre gerekli"}});
        return;
    }
    // Both compared, always: the answer time does not tell which one was wrong.
    const bool kullaniciTamam = EsitMetin(govde["kullanici"].get<std::string>(), FSecenekler.Kullanici);
    const bool sifreTamam = EsitMetin(govde["sifre"].get<std::string>(), FSecenekler.Sifre);
    if (!kullaniciTamam || !sifreTamam) {
        Json(AYanit, 401, ojson{{"hata", "kullanici adi veya sifre yanlis"}});
        return;
    }
    Json(AYanit, 200, JetonVer(FSecenekler.Kullanici, {}));
}

void TEkosistem::Yenile(const std::string& AYenilemeJetonu, httplib::Response& AYanit) {
    // The name is copied out and the lock released before JetonVer is called, because JetonVer
    // locks FKilit itself. An unknown token leaves the name empty.
    std::string kullanici;
    {
        std::lock_guard kilit(FKilit);
        if (const auto b = FYenilemeJetonlari.find(AYenilemeJetonu); b != FYenilemeJetonlari.end())
            kullanici = b->second;
    }
    if (AYenilemeJetonu.empty() || kullanici.empty()) {
        // Both refresh endpoints share this answer, so it carries "error", as the OAuth routes do,
        // and "hata", as the /api routes do.
        Json(AYanit, 401, ojson{{"error", "invalid_grant"}, {"hata", "yenileme jetonu gecersiz"}});
        return;
    }
    Json(AYanit, 200, JetonVer(kullanici, AYenilemeJetonu));
}

// A missing token and one that JwtDogrula rejects give the same empty result, so the callers
// answer both alike.
std::optional<nlohmann::json> TEkosistem::PellanDogrula(const httplib::Request& AIstek) const {
    const std::string jeton = Bearer(AIstek);
    if (jeton.empty())
        return std::nullopt;
    return JwtDogrula(jeton, FJwtAnahtari, Simdi());
}

void TEkosistem::SsoOturumu(const httplib::Request& AIstek, httplib::Response& AYanit) {
    const std::optional<nlohmann::json> yuk = PellanDogrula(AIstek);
    if (!yuk) {
        Json(AYanit, 401, ojson{{"ok", false}, {"hata", "gecersiz veya suresi dolmus jeton"}});
        return;
    }
    // The cookie lasts as long as the token: with 600 of 3600 seconds gone, Max-Age is 3000. The
    // lower bound of 1 covers a token that runs out between the check and this line, since a
    // Max-Age of 0 would delete the cookie instead of setting it.
    const std::int64_t kalan = std::max<std::int64_t>(1, yuk->value("exp", std::int64_t{0}) - Simdi());
    AYanit.set_header("Set-Cookie", "pellan_session=" + RastgeleHex(24) + "; Path=/; Max-Age=" +
                                        std::to_string(kalan) + "; Secure; HttpOnly; SameSite=Lax");
    Json(AYanit, 200, ojson{{"ok", true}, {"sub", yuk->value("sub", "")}});
}

// The issuer has to be the same string that JetonVer writes into "iss", because OpenID clients
// compare the two. Built for each request from the current port.
ojson TEkosistem::KesifBelgesi() const {
    const std::string kok = "https://" + HostAdi("kim.");
    return ojson{{"issuer", kok},
                 {"authorization_endpoint", kok + "/oauth/authorize"},
                 {"token_endpoint", kok + "/oauth/token"},
                 {"userinfo_endpoint", kok + "/oauth/userinfo"},
                 {"jwks_uri", kok + "/.well-known/jwks.json"},
                 {"end_session_endpoint", kok + "/oauth/sso-logout"},
                 {"response_types_supported", {"code"}},
                 {"subject_types_supported", {"public"}},
                 {"id_token_signing_alg_values_supported", {"HS256"}},
                 {"grant_types_supported", {"authorization_code", "refresh_token"}},
                 {"code_challenge_methods_supported", {"S256"}},
                 {"scopes_supported", {"openid", "profile"}},
                 {"token_endpoint_auth_methods_supported", {"none"}}};
}

// The last entry is switched off and the others have no "aktif" field, so a page that reads the
// list meets both forms.
ojson TEkosistem::OneCikanlar() const {
    return ojson::array({
        {{"ad", "Nuvra Mesaj"}, {"ikon", "💬"}, {"link", "https://" + HostAdi("t.") + kSohbetYolu}},
        {{"ad", "Nuvra Sosyal"}, {"ikon", "🌐"}, {"link", "https://" + HostAdi("s.") + kSosyalYolu}},
        {{"ad", "Kimlik"}, {"ikon", "🪪"}, {"link", "https://" + HostAdi("kim.") + kAnasayfaYolu}},
        {{"ad", "Eski kampanya"},
         {"ikon", "🎁"},
         {"link", "https://" + HostAdi("") + "/kampanya"},
         {"aktif", false}},
    });
}

// --- home-server stand-in
// -----------------------------------------------------------------------------------

void TEkosistem::MatrixGiris(const httplib::Request& AIstek, httplib::Response& AYanit) {
    const ojson govde = ojson::parse(AIstek.body, nullptr, false);
    if (!govde.is_object()) {
        Json(AYanit, 400, ojson{{"errcode", "M_NOT_JSON"}, {"error", "Content not JSON."}});
        return;
    }
    if (govde.value("type", "") != "org.nuvra.pellan") {
        Json(AYanit, 400, ojson{{"errcode", "M_UNKNOWN"}, {"error", "Unknown login type"}});
        return;
    }
    // A missing token, or one that is not a string, becomes an empty one and goes through the same
    // check as the rest.
    const std::string pellan = govde.contains("token") && govde["token"].is_string()
                                   ? govde["token"].get<std::string>()
                                   : std::string();
    // The identity token from Giris is the credential here, checked with the same secret and
    // clock; no password is asked for.
    const std::optional<nlohmann::json> yuk = JwtDogrula(pellan, FJwtAnahtari, Simdi());
    if (!yuk || !(*yuk)["sub"].is_string()) {
        Json(AYanit, 403, ojson{{"errcode", "M_FORBIDDEN"}, {"error", "Invalid identity token"}});
        return;
    }
    // The id carries the domain without the port, as in "@demo:m.a.localhost", so it stays the
    // same whichever port the server gets. home_server below does include the port, since a client
    // connects to it. The settings are stored under this id.
    const std::string kullanici =
        "@" + YerelKisim((*yuk)["sub"].get<std::string>()) + ":m." + FSecenekler.Alan;
    // A random value that means something only through the map. It has no expiry of its own, so it
    // goes on working after the identity token it was exchanged for has run out.
    const std::string jeton = "nvm_" + RastgeleHex(24);
    {
        std::lock_guard kilit(FKilit);
        FMatrixJetonlari[jeton] = kullanici;
    }
    Json(AYanit, 200,
         ojson{{"user_id", kullanici},
               {"access_token", jeton},
               {"home_server", HostAdi("m.")},
               {"device_id", "NUVRA" + RastgeleHex(4)}});
}

std::optional<std::string> TEkosistem::MatrixKullanicisi(const httplib::Request& AIstek) const {
    const std::string jeton = Bearer(AIstek);
    std::lock_guard kilit(FKilit);
    const auto b = FMatrixJetonlari.find(jeton);
    if (jeton.empty() || b == FMatrixJetonlari.end())
        return std::nullopt;
    // Returned as a copy, so the caller can use it after the lock is gone.
    return b->second;
}

void TEkosistem::AyarOku(const httplib::Request& AIstek, httplib::Response& AYanit) {
    const std::optional<std::string> kullanici = MatrixKullanicisi(AIstek);
    if (!kullanici) {
        Json(AYanit, 401, ojson{{"errcode", "M_UNKNOWN_TOKEN"}, {"error", "Unrecognised access token"}});
        return;
    }
    // A user with no stored settings gets an empty list, not an error, and find() creates no entry
    // for one who only reads. Stored {"tema":"koyu"} is sent as
    // [{"anahtar":"tema","deger":"koyu"}].
    ojson liste = ojson::array();
    {
        std::lock_guard kilit(FKilit);
        if (const auto b = FAyarlar.find(*kullanici); b != FAyarlar.end())
            for (const auto& [anahtar, deger] : b->second.items())
                liste.push_back({{"anahtar", anahtar}, {"deger", deger}});
    }
    Json(AYanit, 200, ojson{{"ayarlar", liste}});
}

void TEkosistem::AyarYaz(const httplib::Request& AIstek, httplib::Response& AYanit) {
    const std::optional<std::string> kullanici = MatrixKullanicisi(AIstek);
    if (!kullanici) {
        Json(AYanit, 401, ojson{{"errcode", "M_UNKNOWN_TOKEN"}, {"error", "Unrecognised access token"}});
        return;
    }
    const ojson govde = ojson::parse(AIstek.body, nullptr, false);
    // The key has to be a string that is not empty; "deger" only has to be present, so null and
    // any other JSON value can be stored.
    if (!govde.is_object() || !govde.contains("anahtar") || !govde["anahtar"].is_string() ||
        govde["anahtar"].get<std::string>().empty() || !govde.contains("deger")) {
        Json(AYanit, 400, ojson{{"ok", false}, {"hata", "anahtar ve deger gerekli"}});
        return;
    }
    {
        std::lock_guard kilit(FKilit);
        // A first write creates the user's entry as null, which the second index turns into an
        // object. An existing key is overwritten, the others stay.
        FAyarlar[*kullanici][govde["anahtar"].get<std::string>()] = govde["deger"];
    }
    Json(AYanit, 200, ojson{{"ok", true}});
}

void TEkosistem::AyarCokluYaz(const httplib::Request& AIstek, httplib::Response& AYanit) {
    const std::optional<std::string> kullanici = MatrixKullanicisi(AIstek);
    if (!kullanici) {
        Json(AYanit, 401, ojson{{"errcode", "M_UNKNOWN_TOKEN"}, {"error", "Unrecognised access token"}});
        return;
    }
    // Either {"ayarlar":[{"anahtar":..,"deger":..}, ...]}, the bare list, or an object of key -> value.
    const ojson govde = ojson::parse(AIstek.body, nullptr, false);
    // Everything is gathered here first, so one bad item rejects the whole request with nothing
    // stored. A key given twice keeps its last value and counts once: a=1 followed by a=2 stores 2
    // and reports "yazilan" as 1.
    ojson yeni = ojson::object();
    // An object whose "ayarlar" is not a list is taken as the key and value form, so {"ayarlar":5}
    // stores a setting of that name.
    const ojson* liste = govde.is_array() ? &govde
                         : govde.is_object() && govde.contains("ayarlar") && govde["ayarlar"].is_array()
                             ? &govde["ayarlar"]
                             : nullptr;
    if (liste) {
        for (const ojson& oge : *liste) {
            if (!oge.is_object() || !oge.contains("anahtar") || !oge["anahtar"].is_string() ||
                oge["anahtar"].get<std::string>().empty() || !oge.contains("deger")) {
                Json(AYanit, 400, ojson{{"ok", false}, {"hata", "her oge anahtar ve deger icermeli"}});
                return;
            }
            yeni[oge["anahtar"].get<std::string>()] = oge["deger"];
        }
    } else if (govde.is_object()) {
        yeni = govde;
    } else {
        Json(AYanit, 400, ojson{{"ok", false}, {"hata", "JSON nesnesi veya listesi bekleniyor"}});
        return;
    }
    {
        // One lock for the whole batch: a reader sees all of it or none. Keys that the request
        // does not name keep their values.
        std::lock_guard kilit(FKilit);
        ojson& ayarlar = FAyarlar[*kullanici];
        for (const auto& [anahtar, deger] : yeni.items())
            ayarlar[anahtar] = deger;
    }
    Json(AYanit, 200, ojson{{"ok", true}, {"yazilan", yeni.size()}});
}

// --- main web site
// ------------------------------------------------------------------------------------------

// Both platform paths give the same document, which describes both platforms.
ojson TEkosistem::GuncellemeManifesti() const {
    // Set at the first manifest request and kept for the life of the process, so the release date
    // does not move between two checks. C++ runs the initialiser once even when two workers arrive
    // together.
    static const std::string kBaslangic = UtcZaman(std::time(nullptr));
    const std::string notlar = "Yerel ekosistem taslak surumu " + FSecenekler.Surum;
    auto platform = [&](const std::string& AAd, const char* ADosya, const std::string& ADosyaIcerigi) {
        return ojson{{"version", FSecenekler.Surum},
                     {"download_url", "https://" + HostAdi("") + kIndirmeKoku + AAd + "/latest/" + ADosya},
                     {"size", ADosyaIcerigi.size()},
                     {"sha256", Sha256Hex(ADosyaIcerigi)},
                     {"signature", GuncellemeImzala(ADosyaIcerigi)},
                     {"release_notes", notlar},
                     {"release_date", kBaslangic},
                     {"is_critical", false},
                     {"is_forced_update", FSecenekler.ZorunluGuncelleme}};
    };
    ojson m{{"version", FSecenekler.Surum}, {"release_notes", notlar}, {"release_date", kBaslangic}};
    m["windows"] = platform("windows", "NuvraM_kurulum.exe", kKurulumTaslagi);
    m["linux"] = platform("linux", "nuvra_kurulum.bin", LinuxKurulumDosyasi());
    return m;
}

} // namespace nuvra::devserver
