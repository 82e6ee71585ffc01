// The dispatcher's command table: one row per command name, its handler and how the handler's failure
// ends (its log line and the reply that goes back instead). The dispatcher runs every handler under that
// rule, so a handler only does its work and replies.

#include "app/EkosistemHostlari.h"
#include "app/uMatrixLogger.h"
#include "base/JsonDeger.h"
#include "bridge/KlavyeDurumu.h"
#include "bridge/KopruCevaplari.h"
#include "bridge/KopruDagitici.h"
#include "bridge/KopruLogGizleme.h"
#include "bridge/KopruNesnesi.h"
#include "platform/Zaman.h"
#include "session/EvSunucusu.h"
#include "session/PellanOturum.h"

#include <optional>

namespace nuvra {

namespace {

using nlohmann::ordered_json;

// Spells a flag for the log line of cagri_baslat_roomda; replies use JSON's own lower-case
// literals.
QString EvetHayir(bool A) {
    return A ? QStringLiteral("True") : QStringLiteral("False");
}

// The parameter object of a command, when params is the JSON text of one.
std::optional<ordered_json> ParamObjesi(const QString& AParams) {
    std::optional<ordered_json> j = JsonCozumle(AParams);
    // Text that yields no JSON and JSON of another kind, such as [1] or 5, end the same way,
    // because the readers below look members up by name.
    if (!j || !j->is_object())
        return std::nullopt;
    return j;
}

// A member's plain value text; "" without an object.
QString Uye(const std::optional<ordered_json>& AObje, const char* AAd) {
    // Handlers can therefore read members without testing for the object first: when params is no
    // object, each member reads as empty text and the handler goes on with its defaults.
    return AObje ? DuzDeger(*AObje, AAd) : QString();
}

// `video` counts only as the JSON literal true.
bool JsonDogru(const std::optional<ordered_json>& AObje, const char* AAd) {
    if (!AObje)
        return false;
    const auto it = AObje->find(AAd);
    // The type is tested before get<bool>, which throws on any other type; the text "true", the
    // number 1 and a missing member all give false.
    return it != AObje->end() && it->is_boolean() && it->get<bool>();
}

// Empty text, "12a" or a number too large for int gives AVarsayilan. "0" and "-5" do convert and
// are returned as they are, since no range is applied here.
int TamSayiVeya(const QString& AMetin, int AVarsayilan) {
    bool tamam = false;
    const int n = AMetin.toInt(&tamam);
    return tamam ? n : AVarsayilan;
}

// For page text that goes into a log line. Handlers pass a limit for values that may be long, such
// as 40 for the parameter of bildirim_one_gel; the default -1 is handed on unchanged.
QString L(const QString& AMetin, qsizetype AEnFazla = -1) {
    return KopruLogMetni(AMetin, AEnFazla);
}
// The counterpart for page text that is a link, used by dis_link_ac, paylas and
// activity_config_yaz.
QString LU(const QString& AUrl, qsizetype AEnFazla = -1) {
    return KopruUrlLogMetni(AUrl, AEnFazla);
}

} // namespace

// Built on the first call; later calls return the same static map. OnceGezinme looks a command up
// by its lower-cased name, so a key with a capital letter would never be found, and a name entered
// twice would silently keep only one row. The handlers are captureless lambdas stored as plain
// function pointers; they reach the dispatcher's private members through w because they are
// written inside a member function.
const std::map<QString, TKopruDagitici::TKomutSatiri>& TKopruDagitici::KomutTablosu() {
    using W = TKopruDagitici;
    using K = TKomut;
    using S = THataKurali::TSeviye;
    namespace C = KopruCevap;

    // The replies a failure leaves behind.
    static const auto hata = [](const QString& AM) { return C::Hata(AM); };
    // This maker and the next drop the message, so the page gets a fixed reply and the error text
    // survives only in the log. A row that uses them therefore needs an Etiket, or the cause is
    // lost.
    static const auto olmadi = [](const QString&) { return C::Olmadi; };
    static const auto tamam = [](const QString&) { return C::Tamam; };

    // The message-cache queries answer only a command with a callback id: AKopruYok without the bridge
    // object, else what ACevap makes of the object's answer (a failure: an error reply, secretly).
    static const auto CacheSorgusu = [](W& w, const K& k, const QString& AKopruYok, const auto& ACevap) {
        // Without a callback id the object is not queried at all, since its answer could not be
        // delivered. CacheSorgusu itself is static so that the captureless handlers can name it.
        if (k.Cb.isEmpty())
            return;
        // The reply for a missing object is fixed text without user data, so it takes the ordinary
        // road.
        if (!w.Kopru()) {
            w.KomutCevapla(k, AKopruYok);
            return;
        }
        // ACevap finishes before GizliCevapla starts. If the query throws, nothing has been sent
        // yet, and Korumali sends the row's error reply, so the page hears one answer and not two.
        w.GizliCevapla(k, ACevap(*w.Kopru()));
    };

    // Tab-showing commands: the page's parameter goes to the window's operation, which embeds it
    // re-serialised, never as code.
    static const TKomutSatiri nuvraGoster{[](W& w, const K& k) { w.FPencere.nuvra_goster(k.Params); },
                                          {S::Hata, QStringLiteral("[OT352-URLscheme] nuvra_goster hata: ")}};
    // The three rows held in variables are each entered twice in the table, with and without the
    // underscore, so that both spellings share one handler and one log tag.
    static const TKomutSatiri nuvramGoster{
        [](W& w, const K& k) { w.FPencere.nuvram_goster(k.Params); },
        {S::Hata, QStringLiteral("[OT290.10-URLscheme] nuvram_goster hata: ")}};
    // Like the two rows above it has no reply maker, and its handler sends nothing either: a
    // failure shows in the log only.
    static const TKomutSatiri nuvrasGoster{
        [](W& w, const K& k) { w.FPencere.nuvras_goster(k.Params); },
        {S::Hata, QStringLiteral("[OT290.10-URLscheme] nuvras_goster hata: ")}};

    // A row is a handler alone or a handler with {Seviye, Etiket, Cevap, Gizli}. Without a rule,
    // OnceGezinme puts in its own log tag and the page gets no reply to a failure. A rule with an
    // empty Etiket but a Cevap, as in pellan_token_yaz, is left as it stands: the failure is
    // answered but not logged.
    static const std::map<QString, TKomutSatiri> tablo = {
        // ---- navigation, screens and tabs
        {QStringLiteral("splash_kapat"), {[](W&, const K&) {
             // The row does no work, but without it the dispatcher would log the name as an
             // unknown command.
             TMatrixLogger::Info(
                 QStringLiteral("[OT285.9h-URLscheme] -> splash_kapat NO-OP (HTML JS halleder)"));
         }}},
        {QStringLiteral("offline_retry"), {[](W& w, const K& k) { w.FPencere.OfflineRetry(k.Params); }}},
        {QStringLiteral("soket_tazele"),
         {[](W& w, const K& k) { w.FPencere.SoketCurumesiTazele(k.Params); }}},
        {QStringLiteral("offline_goster"), {[](W& w, const K& k) {
             TMatrixLogger::Info(
                 QStringLiteral("[OT515-OFFLINE] offline_goster cmd (hata sayfasi tespit), hedef=") +
                 L(k.Params));
             // HedefGorunum turns the parameter into a tab: "nuvras" gives 2, "nuvram" gives 1,
             // anything else, empty text included, gives 0. It writes that number to sekme, so the
             // view and the last URL shown on the offline screen belong to the same tab. A tab
             // without a view is skipped.
             int sekme = 0;
             if (TTMSFNCWebBrowser* wb = w.HedefGorunum(k.Params, &sekme))
                 w.FPencere.OfflineEkranGoster(wb, w.FPencere.SekmeSonUrl(sekme), false);
         }}},
        {QStringLiteral("paylasim_acildi"), {[](W&, const K&) {
             TMatrixLogger::Info(QStringLiteral("[OT137d-URLscheme] -> paylasim_acildi"));
         }}},
        {QStringLiteral("dosya_paylas_b64"),
         {[](W& w, const K& k) {
              const auto o = ParamObjesi(k.Params);
              const QString b64 = Uye(o, "b64");
              QString mime = Uye(o, "mime");
              // Only b64 is required; an object holding nothing else is shared as image/jpeg under
              // the name "paylasim".
              if (mime.isEmpty())
                  mime = QStringLiteral("image/jpeg");
              QString ad = Uye(o, "ad");
              if (ad.isEmpty())
                  ad = QStringLiteral("paylasim");
              // The starting value covers both cases in which nothing is shared, empty content and
              // no bridge object: PaylasimSonucu turns it into {"ok":false,"hata":"YOK"}. Success
              // is reported only when dosyaPaylasB64 itself returns "OK".
              QString sonuc = QStringLiteral("YOK");
              if (!b64.isEmpty() && w.Kopru())
                  sonuc = w.Kopru()->dosyaPaylasB64(b64, mime, ad);
              w.KomutCevapla(k, C::PaylasimSonucu(sonuc));
          },
          {S::Hata, QStringLiteral("[OT427g-URLscheme] dosya_paylas_b64 hata: "), hata}}},
        {QStringLiteral("nuvrasgoster"), nuvrasGoster},
        {QStringLiteral("nuvras_goster"), nuvrasGoster},
        {QStringLiteral("nuvramgoster"), nuvramGoster},
        {QStringLiteral("nuvram_goster"), nuvramGoster},
        {QStringLiteral("yerel_bildirim"),
         {[](W& w, const K& k) { w.KomutCevapla(k, w.FPencere.YerelMesajBildirimiGoster(k.Params)); },
          {S::Hata, QStringLiteral("[OT942-BILDIRIM] yerel_bildirim hata: "), olmadi}}},
        // The page hears {"ok":true} even when the window could not come forward.
        {QStringLiteral("bildirim_one_gel"),
         {[](W& w, const K& k) {
              // The room in k.Params is only logged; the command brings tab 1 forward and passes
              // no room on.
              TMatrixLogger::Info(QStringLiteral("[OT941b-URLscheme] -> bildirim_one_gel oda=") +
                                  L(k.Params, 40));
              // The tab is chosen before the window is raised, so the window comes forward with
              // tab 1 already selected. TabGec is left out when that tab is showing.
              if (w.FPencere.AktifTab() != 1)
                  w.FPencere.TabGec(1);
              w.FPencere.PencereyiOneGetir();
              w.KomutCevapla(k, C::Tamam);
          },
          {S::Hata, QStringLiteral("[OT941b-URLscheme] bildirim_one_gel hata: "), tamam}}},
        {QStringLiteral("nuvragoster"), nuvraGoster},
        {QStringLiteral("nuvra_goster"), nuvraGoster},
        {QStringLiteral("geri_bos"), {[](W& w, const K&) {
             TMatrixLogger::Info(QStringLiteral("[OT509-GERI] web geri_bos -> native karar (tab=") +
                                 QString::number(w.FPencere.AktifTab()) + QStringLiteral(")"));
             // Back takes two stages: tab 1 or 2 leads to tab 0, and only tab 0 leads to
             // GeriMinimize. From tab 2 it thus takes two of these commands to get there.
             if (w.FPencere.AktifTab() != 0)
                 w.FPencere.TabGec(0);
             else
                 w.FPencere.GeriMinimize();
         }}},
        {QStringLiteral("webview_navigate"), {[](W& w, const K& k) { w.WebviewNavigate(k.Params); }}},
        {QStringLiteral("klavye_kapat"),
         {[](W& w, const K& k) {
              // An empty parameter counts as "js". The window receives this log form as well, not
              // the raw page text.
              const QString etiket = k.Params.isEmpty() ? QStringLiteral("js") : L(k.Params);
              TMatrixLogger::Info(QStringLiteral("[OT290-URLscheme] -> klavye_kapat kaynak=") + etiket);
              w.FPencere.KlavyeKapatGuvenli(etiket);
              w.KomutCevapla(k, C::Tamam);
          },
          {S::Uyari, QStringLiteral("[OT290-URLscheme] klavye_kapat hata: "),
           [](const QString& AM) { return C::Hata(AM, QStringLiteral("klavyeKapat: ")); }}}},
        {QStringLiteral("klavye_durum_degisti"),
         {[](W& w, const K& k) {
              const std::optional<TKlavyeDurumu> d = KlavyeDurumuOku(k.Params);
              if (!d)
                  return;
              TMatrixLogger::Info(KlavyeDurumuLogSatiri(*d));
              // The window's keyboard handlers are fed a rectangle of which only the height is
              // filled in. With klavye 300 and dpr 1.5, Yukseklik is 450 and the call carries
              // QRect(0, 0, 0, 450). Its width is 0, so isValid() is false for it and height() is
              // the value to read. A closed state sends height 0, whatever klavye says.
              if (d->Acik)
                  w.FPencere.FormVirtualKeyboardShown(true, QRect(0, 0, 0, d->Yukseklik));
              else
                  w.FPencere.FormVirtualKeyboardHidden(false, QRect(0, 0, 0, 0));
              w.KomutCevapla(k, C::Tamam);
          },
          {S::Uyari, QStringLiteral("[OT316_KALICI-URLscheme] klavye_durum_degisti hata: "), hata}}},
        {QStringLiteral("rozet_yaz"),
         {[](W& w, const K& k) {
              const auto o = ParamObjesi(k.Params);
              // Unreadable params leave RozetGoster uncalled, yet the page still hears ok; the
              // warning is the only trace of the dropped command.
              if (!o) {
                  TMatrixLogger::Warning(QStringLiteral("[OT658-ROZET] params JSON degil: ") +
                                         L(k.Params, 80));
                  w.KomutCevapla(k, C::Tamam);
                  return;
              }
              // A sayi that is missing or not an integer, such as "3x", is passed as 0, just as if
              // the page had sent 0.
              w.FPencere.RozetGoster(Uye(o, "kaynak"), TamSayiVeya(Uye(o, "sayi"), 0));
              w.KomutCevapla(k, C::Tamam);
          },
          {S::Hata, QStringLiteral("[OT658-ROZET] cmd hata: "), olmadi}}},

        // ---- session and profile
        {QStringLiteral("pellan_token_yaz"),
         {[](W& w, const K& k) { w.KomutCevapla(k, PellanTokenYazKomutu(k.Params)); }, {S::Hata, {}, hata}}},
        {QStringLiteral("pellan_token_oku"),
         {[](W& w, const K& k) { w.GizliCevapla(k, PellanTokenOkuKomutu()); }, {S::Hata, {}, hata, true}}},
        {QStringLiteral("auth_bilgi_yaz"), {[](W& w, const K& k) {
             const auto o = ParamObjesi(k.Params);
             const QString token = Uye(o, "token");
             const QString kullanici = Uye(o, "user_id");
             const QString hs = Uye(o, "homeserver");
             // The token appears in the log by its length only.
             TMatrixLogger::Info(QStringLiteral("[OT285.7e-URLscheme] -> auth_bilgi_yaz user=") +
                                 L(kullanici) + QStringLiteral(" hs=") + L(hs) +
                                 QStringLiteral(" token_len=") + QString::number(token.length()));
             // Only a home server of the ecosystem is taken; the dispatcher has already checked the sender,
             // so the session is written directly (the bridge object answers to its own view's document).
             QString guvenliHs = hs;
             if (!hs.isEmpty() &&
                 !EkosistemUrlsiMi(QStringLiteral("https://") + EvSunucusuHostKismi(hs) + QLatin1Char('/'))) {
                 TMatrixLogger::Warning(QStringLiteral("[OT285.7e-URLscheme] auth_bilgi_yaz: ekosistem disi "
                                                       "homeserver alinmadi: ") +
                                        L(hs));
                 // Only the server is blanked: the token and the user id are still written, with
                 // an empty home server beside them.
                 guvenliHs.clear();
             }
             // The object serves as a condition here and is not called; without one the session is
             // not written.
             if (w.Kopru())
                 AuthBilgiYaz(token, kullanici, guvenliHs);
         }}},
        {QStringLiteral("profil_durum_guncelle"),
         {[](W& w, const K& k) {
              TMatrixLogger::Info(QStringLiteral("[OT437b-PROFIL-DURUM] cmd params=") + L(k.Params, 100));
              // The reply is ok with or without the bridge object; only an exception turns it into
              // {"ok":false}.
              if (w.Kopru())
                  w.Kopru()->profilDurumGuncelle(k.Params);
              w.KomutCevapla(k, C::Tamam);
          },
          {S::Hata, QStringLiteral("[OT437b-PROFIL-DURUM] hata: "), olmadi}}},

        // ---- local notifications and the desktop pipe
        {QStringLiteral("masaustu_kopru_al"), {[](W& w, const K& k) {
             if (k.Cb.isEmpty())
                 return;
             // An empty optional is answered with the fixed "kopru yok" error. Any text it does
             // hold counts as an answer and takes the secret road, because it carries data that
             // came in through the pipe.
             const std::optional<QString> gelenler = w.FPencere.MasaustuKopruGelenler();
             if (gelenler)
                 w.GizliCevapla(k, *gelenler);
             else
                 w.KomutCevapla(k, C::MasaustuKopruYok);
         }}},
        {QStringLiteral("masaustu_kopru_yaz"), {[](W& w, const K& k) {
             if (k.Cb.isEmpty())
                 return;
             // The page hears "ok" only once its line is in the socket, not when it was merely queued.
             const bool kuyrukta = w.FPencere.MasaustuKopruYaz(
                 k.Params, [dagitici = &w, komut = k, canli = w.FCanli](bool AIletildi) {
                     // This may run after the handler has returned, so it owns a copy of the
                     // command and shares the flag behind FCanli. The flag must be tested before
                     // dagitici is touched: the destructor sets it to false, and from then on the
                     // raw pointer leads nowhere.
                     if (*canli)
                         dagitici->KomutCevapla(komut, AIletildi ? C::MasaustuBagli : C::MasaustuIletilemedi);
                 });
             // False means the line was not taken, and the refusal is sent from here; otherwise
             // the callback above sends the reply. The page hears a single answer as long as
             // MasaustuKopruYaz does not both return false and run the callback.
             if (!kuyrukta)
                 w.KomutCevapla(k, C::MasaustuBagliDegil);
         }}},

        // ---- files, sharing and links
        {QStringLiteral("dosya_sec"), {[](W& w, const K& k) {
             TMatrixLogger::Info(QStringLiteral("[OT156-URLscheme] -> dosya_sec cb=") + L(k.Cb));
             // The user's choice arrives after this handler has ended, so DosyaSec gets the
             // callback id and a reply road made from k.Adres, the document that asked. Only the
             // missing object is answered here.
             if (w.Kopru())
                 w.Kopru()->DosyaSec(k.Cb, CevapYolu(k.Adres, true));
             else
                 w.KomutCevapla(k, C::KopruNesnesiYok);
         }}},
        {QStringLiteral("foto_cek"), {[](W& w, const K& k) {
             // Works as dosya_sec does: FotoCek takes the id and a road and replies later by
             // itself.
             if (w.Kopru())
                 w.Kopru()->FotoCek(k.Cb, CevapYolu(k.Adres, false));
             else
                 w.KomutCevapla(k, C::KopruNesnesiYok);
         }}},
        {QStringLiteral("dis_link_ac"), {[](W& w, const K& k) {
             TMatrixLogger::Info(QStringLiteral("[OT285.3b-URLscheme] -> disLinkAc url=") +
                                 LU(k.Params, 200));
             // Without the bridge object the log line is all that happens, and the page gets no
             // reply in either case.
             if (w.Kopru())
                 w.Kopru()->disLinkAc(k.Params);
         }}},
        {QStringLiteral("paylas"), {[](W& w, const K& k) {
             const auto o = ParamObjesi(k.Params);
             const QString metin = Uye(o, "metin");
             // The page may send an object or the bare link. An object supplies both metin and
             // url; any other text is taken whole as the url, with metin empty.
             const QString url = o ? Uye(o, "url") : k.Params;
             TMatrixLogger::Info(QStringLiteral("[OT695c-URLscheme] -> paylas metin=") + L(metin, 60) +
                                 QStringLiteral(" url=") + LU(url, 120));
             if (w.Kopru())
                 w.Kopru()->paylas(metin, url);
         }}},
        {QStringLiteral("paylasilan_intent_oku"),
         {[](W& w, const K& k) {
              // Tested before reading, since without an id the content would be fetched for
              // nobody.
              if (k.Cb.isEmpty())
                  return;
              if (!w.Kopru()) {
                  w.KomutCevapla(k, C::KopruNesnesiYok);
                  return;
              }
              // Shared content is the user's, so it takes the secret road. The row's rule ends in
              // true, which sends an error the same way; its empty Etiket means that the error is
              // not logged.
              w.GizliCevapla(k, w.Kopru()->paylasilanIntentOku());
          },
          {S::Hata, {}, hata, true}}},
        {QStringLiteral("paylasilan_intent_temizle"), {[](W& w, const K&) {
             if (w.Kopru())
                 w.Kopru()->paylasilanIntentTemizle();
         }}},
        {QStringLiteral("paylasim_dosya_oku"), {[](W& w, const K& k) {
             if (k.Cb.isEmpty())
                 return;
             // When the object exists nothing is replied here: it is handed k.Cb to answer with,
             // unlike paylasilanIntentOku, whose return value the handler sends itself.
             if (w.Kopru())
                 w.Kopru()->paylasimDosyaOku(k.Params, k.Cb);
             else
                 w.KomutCevapla(k, C::KopruNesnesiYok);
         }}},

        // ---- messaging cache and calls (fixed answers on the desktop)
        {QStringLiteral("cagri_baslat_roomda"), {[](W& w, const K& k) {
             const auto o = ParamObjesi(k.Params);
             // Params that are not an object end the command before its own log line, without a
             // reply.
             if (!o)
                 return;
             const QString oda = Uye(o, "room_id");
             const QString es = Uye(o, "peer_uid");
             const bool video = JsonDogru(o, "video");
             TMatrixLogger::Info(QStringLiteral("[OT137d-URLscheme] -> cagriBaslatRoomda(") + L(oda) +
                                 QStringLiteral(", ") + L(es) + QStringLiteral(", video=") +
                                 EvetHayir(video) + QStringLiteral(")"));
             // The command never replies, so a missing bridge object is reported as an error in
             // the log.
             if (w.Kopru())
                 w.Kopru()->cagriBaslatRoomda(oda, es, video);
             else
                 TMatrixLogger::Error(QStringLiteral("[OT137d-URLscheme] FNativeBridge nil!"));
         }}},
        {QStringLiteral("cagri_geliyor_jar"), {[](W& w, const K& k) {
             const auto o = ParamObjesi(k.Params);
             if (!o)
                 return;
             const QString cagri = Uye(o, "call_id");
             const QString gonderen = Uye(o, "sender_uid");
             const QString teklif = Uye(o, "offer_sdp");
             // An SDP offer is text of many lines, so only its length is logged.
             TMatrixLogger::Info(QStringLiteral("[OT137d-URLscheme] -> cagriGeliyorJar(call=") + L(cagri) +
                                 QStringLiteral(" sender=") + L(gonderen) + QStringLiteral(" sdpLen=") +
                                 QString::number(teklif.length()) + QStringLiteral(")"));
             // The texts go in the order room, call, offer, sender, party. They are all strings,
             // so the compiler would not notice two of them swapped.
             if (w.Kopru())
                 w.Kopru()->cagriGeliyorJar(Uye(o, "room_id"), cagri, teklif, gonderen, Uye(o, "party_id"),
                                            JsonDogru(o, "video"));
             else
                 TMatrixLogger::Error(
                     QStringLiteral("[OT137d-URLscheme] FNativeBridge nil! (cagri_geliyor_jar)"));
         }}},
        {QStringLiteral("cagri_baslat"), {[](W& w, const K& k) {
             const auto o = ParamObjesi(k.Params);
             // Unlike the two call commands above, this one drops a command silently when the
             // object or the bridge is missing.
             if (o && w.Kopru())
                 w.Kopru()->cagriBaslat(Uye(o, "uid"), JsonDogru(o, "video"));
         }}},
        {QStringLiteral("apk_guncelle"), {[](W& w, const K&) {
             TMatrixLogger::Info(
                 QStringLiteral("[OT137d-URLscheme] -> apkGuncellemeKontrol (kullanici tetikledi)"));
             if (w.Kopru())
                 w.Kopru()->apkGuncellemeKontrol();
         }}},
        {QStringLiteral("apk_indir_ve_kur"), {[](W& w, const K& k) {
             if (w.Kopru())
                 w.Kopru()->apkIndirVeKur(k.Params);
         }}},
        {QStringLiteral("unknown_source_ayar_ac"), {[](W& w, const K& k) {
             if (w.Kopru())
                 w.Kopru()->unknownSourceAyarAc(k.Params);
         }}},
        {QStringLiteral("izin_iste"), {[](W& w, const K& k) {
             TMatrixLogger::Info(QStringLiteral("[OT137d-URLscheme] -> izinIste tip=") + L(k.Params) +
                                 QStringLiteral(" cb=") + L(k.Cb));
             // The permission is requested even without a callback id; the id is needed only for
             // the report that follows.
             if (w.Kopru())
                 w.Kopru()->izinIste(k.Params);
             if (k.Cb.isEmpty())
                 return;
             // The phone asks the user meanwhile; the page hears the states after the same pause.
             platform::Zaman().Gecikmeli(3000, [dagitici = &w, komut = k, canli = w.FCanli] {
                 // The handler's k is gone by now, hence the copy in komut, and the dispatcher may
                 // have been destroyed during the pause, hence the test of the flag before
                 // dagitici is used.
                 if (!*canli)
                     return;
                 // The Korumali that surrounded the handler ended with it, so the delayed part
                 // needs a rule and a guard of its own; otherwise an exception would escape into
                 // the timer's caller. Having no Etiket, the rule logs nothing and only sends
                 // {"hata":"izin_durumlari exception: ..."}.
                 static const THataKurali kural{S::Hata, {}, [](const QString& AM) {
                                                    return C::SadeHata(
                                                        AM, QStringLiteral("izin_durumlari exception: "));
                                                }};
                 dagitici->Korumali(komut, kural, [&] {
                     // Kopru() is asked afresh and not captured, since the window may no longer
                     // have the object after the pause.
                     dagitici->KomutCevapla(komut, dagitici->Kopru() ? dagitici->Kopru()->izinDurumlariJSON()
                                                                     : C::IzinKopruNesnesiYok);
                 });
             });
         }}},
        {QStringLiteral("activity_config_yaz"), {[](W& w, const K& k) {
             const auto o = ParamObjesi(k.Params);
             const QString beyin = Uye(o, "beyin_url");
             const QString kullanici = Uye(o, "user_id");
             const QString cihaz = Uye(o, "device_id");
             const QString hs = Uye(o, "matrix_homeserver");
             const QString token = Uye(o, "matrix_token");
             TMatrixLogger::Info(QStringLiteral("[OT157-URLscheme] -> activityConfigYaz beyin=") + LU(beyin) +
                                 QStringLiteral(" user=") + L(kullanici) + QStringLiteral(" dev=") +
                                 L(cihaz) + QStringLiteral(" hs=") + L(hs) + QStringLiteral(" token_len=") +
                                 QString::number(token.length()));
             // Six strings in a row, so a swap would compile unnoticed. The third, display_name,
             // is the only one that the log line above does not mention.
             if (w.Kopru())
                 w.Kopru()->activityConfigYazTokenli(beyin, kullanici, Uye(o, "display_name"), cihaz, hs,
                                                     token);
         }}},
        {QStringLiteral("konum_al"),
         {[](W& w, const K& k) {
              if (!w.Kopru()) {
                  w.KomutCevapla(k, C::KopruNesnesiYok);
                  return;
              }
              // No test of k.Cb is needed for correctness: KomutCevapla drops the answer by itself
              // when the id is empty.
              w.KomutCevapla(k, w.Kopru()->konumAl());
          },
          {S::Hata,
           {},
           [](const QString& AM) { return C::Hata(AM, QStringLiteral("konumAl exception: ")); }}}},
        {QStringLiteral("izin_durumlari"),
         {[](W& w, const K& k) {
              if (k.Cb.isEmpty())
                  return;
              // Gives at once what izin_iste reports after its pause. Failures here carry no "ok"
              // member, so the page has to recognise them by "hata".
              w.KomutCevapla(k, w.Kopru() ? w.Kopru()->izinDurumlariJSON() : C::IzinKopruNesnesiYok);
          },
          {S::Hata,
           {},
           [](const QString& AM) { return C::SadeHata(AM, QStringLiteral("izin_durumlari exception: ")); }}}},
        {QStringLiteral("fcm_token_al"),
         {[](W& w, const K& k) {
              if (k.Cb.isEmpty())
                  return;
              // Starts as the reply for a missing object. Its text also names a missing cb, but
              // that case has already returned above.
              QString cevap = C::FcmKopruNesnesiYok;
              if (w.Kopru()) {
                  const QString t = w.Kopru()->fcmTokenAl();
                  cevap = t.isEmpty() ? C::FcmTokenBos : C::Deger("token", t);
              }
              // All three outcomes, no object, an empty token and {"ok":true,"token":"..."}, leave
              // through this one secret reply.
              w.GizliCevapla(k, cevap);
          },
          {S::Hata,
           {},
           [](const QString& AM) { return C::Hata(AM, QStringLiteral("fcmTokenAl exception: ")); },
           true}}},
        {QStringLiteral("voip_token_al"), {[](W& w, const K& k) { w.KomutCevapla(k, C::VoipToken); }}},
        {QStringLiteral("voip_yerel_cagri"), {[](W& w, const K& k) { w.KomutCevapla(k, C::Olmadi); }}},
        {QStringLiteral("rtc_tani"), {[](W& w, const K& k) { w.KomutCevapla(k, C::RtcTani); }}},
        {QStringLiteral("voip_bekleyen_cagri"), {[](W& w, const K& k) { w.KomutCevapla(k, C::Olmadi); }}},
        {QStringLiteral("voip_tani"), {[](W& w, const K& k) {
             // The page's diagnostic text ends in the log, cut at 400, and nothing else is done
             // with it.
             TMatrixLogger::Warning(QStringLiteral("[OT710-JS] ") + L(k.Params, 400));
             w.KomutCevapla(k, C::Tamam);
         }}},
        {QStringLiteral("sync_tetikle"), {[](W& w, const K&) {
             if (w.Kopru())
                 w.Kopru()->syncTetikle();
         }}},
        {QStringLiteral("cache_oda_listesi"),
         {[](W& w, const K& k) {
              CacheSorgusu(w, k, C::KopruNesnesiYok, [](TNuvraMNativeBridge& b) {
                  // The object's text is sent unchanged, so it must already be JSON. Empty text is
                  // replaced by a fixed error, so the page is not left with nothing to parse; the
                  // next two queries follow the same pattern.
                  const QString r = b.cacheOdaListesi();
                  return r.isEmpty() ? C::CacheBos : r;
              });
          },
          {S::Hata,
           {},
           [](const QString& AM) { return C::Hata(AM, QStringLiteral("cacheOdaListesi: ")); },
           true}}},
        {QStringLiteral("cache_timeline"),
         {[](W& w, const K& k) {
              // Capturing by reference is sound because CacheSorgusu calls the lambda before it
              // returns, while k still exists.
              CacheSorgusu(w, k, C::KopruNesnesiYok, [&](TNuvraMNativeBridge& b) {
                  const auto o = ParamObjesi(k.Params);
                  // A limit that is missing or not an integer becomes 50. With params that are no
                  // object, room_id is empty and the query is still made.
                  const QString r = b.cacheTimeline(Uye(o, "room_id"), TamSayiVeya(Uye(o, "limit"), 50));
                  return r.isEmpty() ? C::TimelineBos : r;
              });
          },
          {S::Hata,
           {},
           [](const QString& AM) { return C::Hata(AM, QStringLiteral("cacheTimeline: ")); },
           true}}},
        {QStringLiteral("cache_members"),
         {[](W& w, const K& k) {
              CacheSorgusu(w, k, C::KopruNesnesiYok, [&](TNuvraMNativeBridge& b) {
                  // The temporary object lives to the end of this statement and Uye returns a
                  // string of its own, so r does not refer into it.
                  const QString r = b.cacheMembers(Uye(ParamObjesi(k.Params), "room_id"));
                  return r.isEmpty() ? C::MembersBos : r;
              });
          },
          {S::Hata,
           {},
           [](const QString& AM) { return C::Hata(AM, QStringLiteral("cacheMembers: ")); },
           true}}},
        {QStringLiteral("cagri_gecmisi"),
         {[](W& w, const K& k) {
              // An empty list answers both a missing object and an empty history, so the page can
              // read the reply as a list; only an exception yields an object with "hata".
              CacheSorgusu(w, k, C::BosDizi, [&](TNuvraMNativeBridge& b) {
                  // The fallback for limit is 100 here, against 50 in cache_timeline.
                  const QString r = b.cagriGecmisi(TamSayiVeya(Uye(ParamObjesi(k.Params), "limit"), 100));
                  return r.isEmpty() ? C::BosDizi : r;
              });
          },
          {S::Hata,
           {},
           [](const QString& AM) { return C::Hata(AM, QStringLiteral("cagriGecmisi: ")); },
           true}}},
        {QStringLiteral("cache_avatar_path"),
         {[](W& w, const K& k) {
              CacheSorgusu(w, k, C::KopruNesnesiYok, [&](TNuvraMNativeBridge& b) {
                  // The whole parameter is the key, not a member of an object. The result is a
                  // bare path and not JSON, so Deger wraps and escapes it; an empty path gives
                  // {"ok":false} without a "hata".
                  const QString p = b.cacheAvatarPath(k.Params);
                  return p.isEmpty() ? C::Olmadi : C::Deger("path", p);
              });
          },
          {S::Hata,
           {},
           [](const QString& AM) { return C::Hata(AM, QStringLiteral("cacheAvatarPath: ")); },
           true}}},
        {QStringLiteral("cache_since_token"),
         {[](W& w, const K& k) {
              CacheSorgusu(w, k, C::KopruNesnesiYok, [](TNuvraMNativeBridge& b) {
                  // Plain text as well, wrapped as {"ok":true,"since":"..."}; an empty token means
                  // {"ok":false}.
                  const QString s = b.cacheSinceToken();
                  return s.isEmpty() ? C::Olmadi : C::Deger("since", s);
              });
          },
          {S::Hata,
           {},
           [](const QString& AM) { return C::Hata(AM, QStringLiteral("cacheSinceToken: ")); },
           true}}},
        {QStringLiteral("acilis_intent_oku"),
         {[](W& w, const K& k) {
              CacheSorgusu(w, k, C::KopruNesnesiYok, [](TNuvraMNativeBridge& b) {
                  // Passed through as JSON like the lists, but empty text becomes a plain
                  // {"ok":false} without an error text.
                  const QString r = b.acilisIntentOku();
                  return r.isEmpty() ? C::Olmadi : r;
              });
          },
          {S::Hata,
           {},
           [](const QString& AM) { return C::Hata(AM, QStringLiteral("acilisIntentOku: ")); },
           true}}},
    };
    // The map is static and const, so the iterator that OnceGezinme holds into it stays valid
    // while a handler runs, even if that handler leads to another command being dispatched.
    return tablo;
}

} // namespace nuvra
