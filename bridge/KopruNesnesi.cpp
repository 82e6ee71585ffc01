/*
 * Implements the bridge methods that need no desktop service. Most write what the page asked to
 * the log and then return a fixed value or nothing; Yazilmamis adds a warning where a call has no
 * desktop counterpart. Text and links that come from a page often pass through KopruLogMetni or
 * KopruUrlLogMetni before they are logged. Three paths do more than that: authBilgiYaz hands
 * sign-in data to the session code after the GizliIzinli check, haricitarayiciAc forwards to
 * disLinkAc, and fotoCek answers the page through the reply road that SimdikiCevapYolu picks.
 */
#include "bridge/KopruNesnesi.h"

#include "app/uMatrixLogger.h"
#include "base/Surum.h"
#include "bridge/KopruLogGizleme.h"
#include "bridge/KopruPenceresi.h"
#include "session/PellanOturum.h"

namespace nuvra {

namespace {

// Shared by versiyon and apkVersiyon, so a page gets the same text from both.
const QString kSurum = QString::fromLatin1(kProgramSurumu);

// The phone surface that has no desktop counterpart says so in the log, once per call.
void Yazilmamis(const char* AYontem) {
    // QLatin1String reads AYontem as Latin-1, so method names passed here must stay plain ASCII to
    // appear unchanged in the log.
    TMatrixLogger::Warning(QStringLiteral("[TODO-MSW] TNuvraMNativeBridge.") + QLatin1String(AYontem) +
                           QStringLiteral(": Windows EXE icin yazilmamis"));
}

QString EvetHayir(bool A) {
    return A ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

QString TNuvraMNativeBridge::versiyon() {
    return kSurum;
}

QString TNuvraMNativeBridge::platform() {
    // The answer is usable, yet the call is still reported as one without a desktop counterpart.
    Yazilmamis("platform");
    return QStringLiteral("desktop");
}

void TNuvraMNativeBridge::log(const QString& AMesaj) {
    TMatrixLogger::Info(QStringLiteral("[JS-NATIVE] ") + KopruLogMetni(AMesaj));
}

void TNuvraMNativeBridge::bildirim(const QString& AMesaj) {
    TMatrixLogger::Info(QStringLiteral("[JS-NATIVE] Bildirim: ") + KopruLogMetni(AMesaj));
}

// Ends at the log line: no argument check and no warning, unlike cagriBaslatRoomda.
void TNuvraMNativeBridge::cagriBaslat(const QString& AUid, bool AVideo) {
    TMatrixLogger::Info(QStringLiteral("[JS-NATIVE-OT137] cagriBaslat (legacy stub): ") + AUid +
                        QStringLiteral(" video=") + EvetHayir(AVideo));
}

void TNuvraMNativeBridge::cagriBaslatRoomda(const QString& ARoomId, const QString& APeerUid, bool AVideo) {
    // Logged before the arguments are checked, so a skipped call still shows what it was given.
    // left(30) returns a shorter id whole.
    TMatrixLogger::Info(QStringLiteral("[JS-NATIVE-OT160] cagriBaslatRoomda room=") + ARoomId.left(30) +
                        QStringLiteral(" peer=") + APeerUid + QStringLiteral(" video=") + EvetHayir(AVideo));
    // trimmed() makes an id of only spaces count as empty. Such a call ends with the error line
    // and never reaches the Yazilmamis warning, so the log tells a bad call from a well-formed
    // one.
    if (ARoomId.trimmed().isEmpty() || APeerUid.trimmed().isEmpty()) {
        TMatrixLogger::Error(
            QStringLiteral("[JS-NATIVE-OT160] cagriBaslatRoomda: ARoomId veya APeerUid BOS - skip"));
        return;
    }
    Yazilmamis("cagriBaslatRoomda");
}

void TNuvraMNativeBridge::cagriCevapla(const QString& ACallId) {
    TMatrixLogger::Info(QStringLiteral("[JS-NATIVE-OT150] cagriCevapla: ") + ACallId);
    Yazilmamis("cagriCevapla");
}

void TNuvraMNativeBridge::cagriKapat(const QString& ACallId) {
    TMatrixLogger::Info(QStringLiteral("[JS-NATIVE-OT150] cagriKapat: ") + ACallId);
    Yazilmamis("cagriKapat");
}

void TNuvraMNativeBridge::cagriGeliyorJar(const QString& ARoomId, const QString& ACallId,
                                          const QString& AOfferSdp, const QString& ASenderUid,
                                          const QString& APartyId, bool AVideo) {
    // Only the length of the offer is logged, not its text. The length is taken before trimming:
    // an offer of three spaces logs sdpLen=3 and is then skipped as empty below.
    TMatrixLogger::Info(QStringLiteral("[JS-NATIVE-OT160-INC] cagriGeliyorJar room=") + ARoomId.left(30) +
                        QStringLiteral(" callId=") + ACallId + QStringLiteral(" sender=") + ASenderUid +
                        QStringLiteral(" sdpLen=") + QString::number(AOfferSdp.length()));
    // The room, the call id and the offer are required. An empty sender passes this test and shows
    // only as an empty "sender=" in the line above.
    if (ARoomId.trimmed().isEmpty() || ACallId.trimmed().isEmpty() || AOfferSdp.trimmed().isEmpty()) {
        TMatrixLogger::Error(QStringLiteral("[JS-NATIVE-OT160-INC] ARoomId/ACallId/AOfferSdp BOS - skip"));
        return;
    }
    Yazilmamis("cagriGeliyorJar");
}

// The second argument is ignored. Nothing is shared from here; as the log line says, the page
// copies the text to the clipboard itself.
void TNuvraMNativeBridge::paylas(const QString& AMetin, const QString&) {
    TMatrixLogger::Info(QStringLiteral("[JS-NATIVE] Paylas: ") + KopruLogMetni(AMetin));
    TMatrixLogger::Info(QStringLiteral(
        "[OT694n2-WIN] paylas: Windows'ta yerel paylasim yok, sayfa metni panoya kendisi kopyalar"));
}

void TNuvraMNativeBridge::titret(int AMs) {
    TMatrixLogger::Info(QStringLiteral("[JS-NATIVE] Titret ms=") + QString::number(AMs));
}

void TNuvraMNativeBridge::geriDon() {
    TMatrixLogger::Info(QStringLiteral("[JS-NATIVE] Geri don"));
}

void TNuvraMNativeBridge::haricitarayiciAc(const QString& AUrl) {
    TMatrixLogger::Info(QStringLiteral("[OT329] haricitarayiciAc alias -> disLinkAc"));
    // Runs the whole disLinkAc path, so the http/https rule and the error toast hold for this name
    // too.
    disLinkAc(AUrl);
}

QString TNuvraMNativeBridge::paylasilanIntentOku() {
    Yazilmamis("paylasilanIntentOku");
    // Well-formed JSON rather than an empty string, so a page that parses the answer gets an
    // object that says nothing is waiting.
    return QStringLiteral("{\"ok\":false,\"bekliyor\":false}");
}

void TNuvraMNativeBridge::paylasilanIntentTemizle() {
    Yazilmamis("paylasilanIntentTemizle");
}

void TNuvraMNativeBridge::paylasimDosyaOku(const QString&, const QString&) {
    Yazilmamis("paylasimDosyaOku");
}

QString TNuvraMNativeBridge::cacheOdaListesi() {
    Yazilmamis("cacheOdaListesi");
    // An empty object here and an empty array in cacheTimeline: each stub keeps a JSON shape that
    // parses, and a page can loop over it without a special case.
    return QStringLiteral("{}");
}

QString TNuvraMNativeBridge::cacheTimeline(const QString&, int) {
    Yazilmamis("cacheTimeline");
    return QStringLiteral("[]");
}

// Answers like cacheOdaListesi but without the warning, so these calls leave no trace in the log.
QString TNuvraMNativeBridge::cacheMembers(const QString&) {
    return QStringLiteral("{}");
}

QString TNuvraMNativeBridge::cagriGecmisi(int) {
    Yazilmamis("cagriGecmisi");
    return QStringLiteral("[]");
}

int TNuvraMNativeBridge::cevapsizCagriSayisi() {
    Yazilmamis("cevapsizCagriSayisi");
    return 0;
}

QString TNuvraMNativeBridge::cacheAvatarPath(const QString&) {
    Yazilmamis("cacheAvatarPath");
    // A default QString is null, and isEmpty() is true for it as well.
    return {};
}

QString TNuvraMNativeBridge::cacheSinceToken() {
    Yazilmamis("cacheSinceToken");
    return {};
}

void TNuvraMNativeBridge::syncTetikle() {
    Yazilmamis("syncTetikle");
}

QString TNuvraMNativeBridge::acilisIntentOku() {
    Yazilmamis("acilisIntentOku");
    return {};
}

void TNuvraMNativeBridge::authBilgiYaz(const QString& AToken, const QString& AUserId,
                                       const QString& AHomeServer) {
    // Must stay first: a document that is refused neither changes the stored sign-in data nor
    // causes the warning below.
    if (!GizliIzinli("authBilgiYaz"))
        return;
    // Not a recursive call: the capital A selects the free function of the session code, while the
    // method itself starts with a small letter. The data is handed over even though the warning
    // below is logged afterwards.
    AuthBilgiYaz(AToken, AUserId, AHomeServer);
    Yazilmamis("authBilgiYaz");
}

bool TNuvraMNativeBridge::izinKontrol(const QString& ATip) {
    TMatrixLogger::Info(QStringLiteral("[JS-NATIVE] izinKontrol: ") + ATip);
    Yazilmamis("izinKontrol");
    // The answer is the same for whatever ATip names; the argument only reaches the log.
    return false;
}

void TNuvraMNativeBridge::izinIste(const QString& ATip) {
    TMatrixLogger::Info(QStringLiteral("[JS-NATIVE] izinIste: ") + ATip);
    Yazilmamis("izinIste");
}

void TNuvraMNativeBridge::tumIzinleriIste() {
    TMatrixLogger::Info(QStringLiteral("[JS-NATIVE] tumIzinleriIste"));
    Yazilmamis("tumIzinleriIste");
}

void TNuvraMNativeBridge::pilOptimizasyonAyariAc() {
    TMatrixLogger::Info(QStringLiteral("[JS-NATIVE] pilOptimizasyonAyariAc"));
    Yazilmamis("pilOptimizasyonAyariAc");
}

void TNuvraMNativeBridge::foregroundServisAc() {
    TMatrixLogger::Info(QStringLiteral("[JS-NATIVE] foregroundServisAc"));
    Yazilmamis("foregroundServisAc");
}

void TNuvraMNativeBridge::foregroundServisKapat() {
    TMatrixLogger::Info(QStringLiteral("[JS-NATIVE] foregroundServisKapat"));
    Yazilmamis("foregroundServisKapat");
}

QString TNuvraMNativeBridge::fcmTokenAl() {
    Yazilmamis("fcmTokenAl");
    return {};
}

// The settings are logged and not kept, so a later bildirimAyarOku still returns its fixed text.
void TNuvraMNativeBridge::bildirimAyarKaydet(const QString& AAyarJson) {
    TMatrixLogger::Info(QStringLiteral("[JS-NATIVE] bildirimAyarKaydet: ") + KopruLogMetni(AAyarJson, 100));
}

QString TNuvraMNativeBridge::bildirimAyarOku() {
    return QStringLiteral("{\"sound\":true,\"vibration\":true,\"led\":true}");
}

QString TNuvraMNativeBridge::izinDurumlariJSON() {
    static const char* const kIzinler[] = {
        "kamera", "mikrofon",      "konum",       "depolama", "bildirim",
        "kontak", "accessibility", "ekran_kayit", "pil",      "bildirim_dinleyici"};
    QString metin = QStringLiteral("{");
    for (const char* izin : kIzinler) {
        // The size tells whether a name has been added yet. At first metin is "{" with size 1, so
        // no comma is written; after the first name it is {"kamera":1 with size 11, so the second
        // name gets one. The names go in without escaping, so a new entry in the list must not
        // hold quotes or backslashes.
        if (metin.size() > 1)
            metin += QLatin1Char(',');
        metin += QLatin1Char('"') + QLatin1String(izin) + QStringLiteral("\":1");
        Yazilmamis("izinDurumlariJSON");
    }
    metin += QLatin1Char('}');
    TMatrixLogger::Info(QStringLiteral("[JS-NATIVE] izinDurumlariJSON: ") + metin);
    return metin;
}

QString TNuvraMNativeBridge::konumAl() {
    Yazilmamis("konumAl");
    return QStringLiteral("{\"ok\":false,\"hata\":\"sadece android\"}");
}

void TNuvraMNativeBridge::activityConfigYaz(const QString& ABeyinUrl, const QString& AUserId,
                                            const QString& ADisplayName, const QString& ADeviceId) {
    // The short form passes an empty home server and token, so its log line ends with "hs=" and
    // "token_uzunluk=0". Both forms share one log text and one warning name.
    activityConfigYazTokenli(ABeyinUrl, AUserId, ADisplayName, ADeviceId, QString(), QString());
}

void TNuvraMNativeBridge::activityConfigYazTokenli(const QString& ABeyinUrl, const QString& AUserId,
                                                   const QString& ADisplayName, const QString& ADeviceId,
                                                   const QString& AHomeServer, const QString& AToken) {
    // The token appears only as its length and the device id as its first 12 characters. Keep it
    // so when adding fields, because this line goes to the log on each call.
    TMatrixLogger::Info(QStringLiteral("[JS-NATIVE-OT157] activityConfigYaz: beyin=") +
                        KopruUrlLogMetni(ABeyinUrl) + QStringLiteral(" user=") + KopruLogMetni(AUserId) +
                        QStringLiteral(" name=") + KopruLogMetni(ADisplayName) + QStringLiteral(" dev=") +
                        ADeviceId.left(12) + QStringLiteral(" hs=") + AHomeServer +
                        QStringLiteral(" token_uzunluk=") + QString::number(AToken.length()));
    Yazilmamis("activityConfigYaz");
}

void TNuvraMNativeBridge::unknownSourceAyarAc(const QString& ABrand) {
    TMatrixLogger::Info(QStringLiteral("[JS-NATIVE-OT151] unknownSourceAyarAc: brand=") + ABrand);
    Yazilmamis("unknownSourceAyarAc");
}

void TNuvraMNativeBridge::apkIndirVeKur(const QString& AUrl) {
    TMatrixLogger::Info(QStringLiteral("[JS-NATIVE-OT151] apkIndirVeKur: ") + KopruUrlLogMetni(AUrl));
    Yazilmamis("apkIndirVeKur");
}

// Writes its own warning instead of using Yazilmamis, since the text differs: this call is not
// needed on Windows, as opposed to not being written.
void TNuvraMNativeBridge::playStoreAc() {
    TMatrixLogger::Info(QStringLiteral("[OT501] playStoreAc cagrildi (Play Protect yardim)"));
    TMatrixLogger::Warning(
        QStringLiteral("[TODO-MSW] TNuvraMNativeBridge.playStoreAc: Windows EXE icin gerekmez"));
}

QString TNuvraMNativeBridge::apkVersiyon() {
    return kSurum;
}

void TNuvraMNativeBridge::fotoCek(const QString& ACbId) {
    // The reply road is asked for now, during the call, so it belongs to the document that is
    // calling.
    FotoCek(ACbId, SimdikiCevapYolu());
}

void TNuvraMNativeBridge::FotoCek(const QString& ACbId, const TCevapYolu& AYol) {
    // Without a callback id there is nothing to address a reply to, so the call ends with an error
    // line and the page hears nothing.
    if (!AnaPencere() || ACbId.isEmpty()) {
        TMatrixLogger::Error(QStringLiteral("[JS-NATIVE-OT156] fotoCek - webform veya cb yok"));
        return;
    }
    // The page gets a refusal under its own callback id instead of waiting for a photo that will
    // not come.
    AYol(ACbId, QStringLiteral("{\"ok\":false,\"hata\":\"foto_cek sadece Android\"}"));
    Yazilmamis("fotoCek");
}

// Shared by fotoCek and dosyaSec. Call it while the page's call is still running, because the
// question answers for the document calling at that moment.
TCevapYolu TNuvraMNativeBridge::SimdikiCevapYolu() const {
    if (FCevapYoluSorusu)
        return FCevapYoluSorusu();
    // Without a question from the shell, the caller still gets a road it can call without a test.
    // It drops the reply and logs only the callback id, not the content.
    return [](const QString& ACbId, const QString&) {
        TMatrixLogger::Warning(QStringLiteral("[JS-NATIVE-OT156] cevap gonderilmedi (cevap yolu yok): cb=") +
                               KopruLogMetni(ACbId));
    };
}

// The content and the name are ignored. The page learns from the returned "YOK" that nothing was
// shared and can take another way.
QString TNuvraMNativeBridge::dosyaPaylasB64(const QString&, const QString& AMime, const QString&) {
    // There is no system share sheet on the desktop.
    const QString sonuc = QStringLiteral("YOK");
    TMatrixLogger::Info(QStringLiteral("[OT428-P3] dosyaPaylasB64 sonuc=") + sonuc +
                        QStringLiteral(" mime=") + AMime);
    return sonuc;
}

// Only logs. The check that does start an update search is apkGuncellemeKontrol.
void TNuvraMNativeBridge::uygulamaGuncelleKontrol() {
    TMatrixLogger::Info(QStringLiteral("[OT389t-BRIDGE] uygulamaGuncelleKontrol cagrildi"));
}

void TNuvraMNativeBridge::izinPaneli() {
    TMatrixLogger::Info(QStringLiteral("[OT389t-BRIDGE] izinPaneli cagrildi"));
    TMatrixLogger::Info(QStringLiteral("[OT389t-BRIDGE] Win64 izin paneli - placeholder"));
}

// Leaves a log line and no backup; the same holds for restoring in yedekYukleSec.
void TNuvraMNativeBridge::hesapYedekAl() {
    TMatrixLogger::Info(QStringLiteral("[OT389t-BRIDGE] hesapYedekAl cagrildi"));
}

void TNuvraMNativeBridge::yedekYukleSec() {
    TMatrixLogger::Info(QStringLiteral("[OT389t-BRIDGE] yedekYukleSec cagrildi"));
}

// ---- Real desktop behaviour: KopruNesnesiMasaustu.cpp (sign-in tokens: session/PellanOturum.cpp).

} // namespace nuvra
