#pragma once
// The native bridge object offered to every web view as the host object "qzNative". The web apps are
// shared with the phone editions, so the object offers the whole phone surface; on the desktop part of it
// answers with fixed values (and says so in the log), the rest is real desktop behaviour.
//
// All state lives in the session holder, the main window (reached through AnaPencere()), the theme file and
// the downloads folder. The one field is the question the shell sets on each instance it publishes on a
// view: is the document that calls now one that may have secrets? The methods that return or change the
// tokens or account data (tokenAl, userIdAl, homeServerAl, pellanTokenOku, pellanTokenYaz, authBilgiYaz,
// ayarlariOku, ayarYaz, ayarlariCokluYaz) answer only while it says yes, and otherwise log one line and
// return an empty value. Under the default engine each view has its own page and web channel, and host
// objects are offered to the main frame only, so the caller is that view's main-frame document; the shell
// asks for the view's current URL at call time. Limits: a call made by a document just before the view
// commits a new one is judged by the new one, and a same-origin sub-frame speaks as its main frame.
// An instance without the question (the shell's own use) always answers.

//
// Thread rules: the engines call the methods on the main thread and so does the command dispatcher. The
// account-settings requests block their thread (up to 5 s to connect and 10 s for the answer) and may
// also be called from a worker thread. Methods take and return only strings, integers and booleans.

#include "bridge/CevapAdresi.h"

#include <QObject>
#include <QString>

#include <functional>

namespace nuvra {

class TNuvraMNativeBridge : public QObject {
    Q_OBJECT
public:
    explicit TNuvraMNativeBridge(QObject* AParent = nullptr) : QObject(AParent) {}

    // Published, in this order.
    Q_INVOKABLE QString versiyon();
    Q_INVOKABLE QString platform();
    Q_INVOKABLE void log(const QString& AMesaj);
    Q_INVOKABLE void bildirim(const QString& AMesaj);
    Q_INVOKABLE void cikis();
    Q_INVOKABLE QString tokenAl();
    Q_INVOKABLE QString userIdAl();
    Q_INVOKABLE QString homeServerAl();
    Q_INVOKABLE void cagriBaslat(const QString& AUid, bool AVideo);
    Q_INVOKABLE void cagriBaslatRoomda(const QString& ARoomId, const QString& APeerUid, bool AVideo);
    Q_INVOKABLE void cagriCevapla(const QString& ACallId);
    Q_INVOKABLE void cagriKapat(const QString& ACallId);
    Q_INVOKABLE void cagriGeliyorJar(const QString& ARoomId, const QString& ACallId, const QString& AOfferSdp,
                                     const QString& ASenderUid, const QString& APartyId, bool AVideo);
    Q_INVOKABLE void paylas(const QString& AMetin, const QString& AUrl);
    Q_INVOKABLE void titret(int AMs);
    Q_INVOKABLE void geriDon();
    Q_INVOKABLE void disLinkAc(const QString& AUrl);
    Q_INVOKABLE void haricitarayiciAc(const QString& AUrl);
    Q_INVOKABLE QString paylasilanIntentOku();
    Q_INVOKABLE void paylasilanIntentTemizle();
    Q_INVOKABLE void paylasimDosyaOku(const QString& AYol, const QString& ACbId);
    Q_INVOKABLE QString cacheOdaListesi();
    Q_INVOKABLE QString cacheTimeline(const QString& ARoomId, int ALimit);
    Q_INVOKABLE QString cacheMembers(const QString& ARoomId);
    Q_INVOKABLE QString cagriGecmisi(int ALimit);
    Q_INVOKABLE int cevapsizCagriSayisi();
    Q_INVOKABLE QString cacheAvatarPath(const QString& AMxcUri);
    Q_INVOKABLE QString cacheSinceToken();
    Q_INVOKABLE void syncTetikle();
    Q_INVOKABLE QString acilisIntentOku();
    Q_INVOKABLE void authBilgiYaz(const QString& AToken, const QString& AUserId, const QString& AHomeServer);
    Q_INVOKABLE bool izinKontrol(const QString& ATip);
    Q_INVOKABLE void izinIste(const QString& ATip);
    Q_INVOKABLE void tumIzinleriIste();
    Q_INVOKABLE void pilOptimizasyonAyariAc();
    Q_INVOKABLE void foregroundServisAc();
    Q_INVOKABLE void foregroundServisKapat();
    Q_INVOKABLE QString fcmTokenAl();
    Q_INVOKABLE void bildirimAyarKaydet(const QString& AAyarJson);
    Q_INVOKABLE QString bildirimAyarOku();
    Q_INVOKABLE void temaBildir(const QString& ATema);
    Q_INVOKABLE QString temaOku();
    Q_INVOKABLE QString ayarlariOku();
    Q_INVOKABLE void ayarYaz(const QString& AAnahtar, const QString& ADeger);
    Q_INVOKABLE void ayarlariCokluYaz(const QString& AJson);
    Q_INVOKABLE QString izinDurumlariJSON();
    Q_INVOKABLE QString konumAl();
    Q_INVOKABLE void activityConfigYaz(const QString& ABeyinUrl, const QString& AUserId,
                                       const QString& ADisplayName, const QString& ADeviceId);
    Q_INVOKABLE void unknownSourceAyarAc(const QString& ABrand);
    Q_INVOKABLE void apkIndirVeKur(const QString& AUrl);
    Q_INVOKABLE void playStoreAc();
    Q_INVOKABLE QString apkVersiyon();
    Q_INVOKABLE void apkGuncellemeKontrol();
    Q_INVOKABLE void apkProgressHandler(int AProgress, const QString& AStatus);
    Q_INVOKABLE void dosyaSec(const QString& ACbId);
    Q_INVOKABLE void fotoCek(const QString& ACbId);
    Q_INVOKABLE void NuvramGoster(const QString& AParamJson);
    Q_INVOKABLE void NuvrasGoster(const QString& AParamJson);
    Q_INVOKABLE void NuvraGoster(const QString& AParamJson);
    Q_INVOKABLE void pellanTokenYaz(const QString& ATokenJson);
    Q_INVOKABLE QString pellanTokenOku();
    Q_INVOKABLE void profilDurumGuncelle(const QString& AJson);
    Q_INVOKABLE QString dosyaIndirmeyeKaydet(const QString& AAd, const QString& AIcerik);
    Q_INVOKABLE void dosyaPaylas(const QString& AYol);
    Q_INVOKABLE QString dosyaPaylasB64(const QString& AB64, const QString& AMime, const QString& AAd);
    Q_INVOKABLE void uygulamaGuncelleKontrol();
    Q_INVOKABLE void izinPaneli();
    Q_INVOKABLE void hesapYedekAl();
    Q_INVOKABLE void yedekYukleSec();

    // Public, not published.
    using TBelgeSorusu = std::function<bool()>;
    void BelgeSorusuAyarla(TBelgeSorusu ASoru) { FBelgeSorusu = std::move(ASoru); }
    // The road of a reply to the document calling now (its view and that document, bridge/CevapAdresi.h);
    // the shell sets it on each instance it publishes. Without one a later reply goes nowhere (one line).
    using TCevapYoluSorusu = std::function<TCevapYolu()>;
    void CevapYoluSorusuAyarla(TCevapYoluSorusu ASoru) { FCevapYoluSorusu = std::move(ASoru); }
    // The file picker and the camera with the road their reply travels (the dispatcher's: the view and
    // document that sent the command).
    void DosyaSec(const QString& ACbId, const TCevapYolu& AYol);
    void FotoCek(const QString& ACbId, const TCevapYolu& AYol);

    void activityConfigYazTokenli(const QString& ABeyinUrl, const QString& AUserId,
                                  const QString& ADisplayName, const QString& ADeviceId,
                                  const QString& AHomeServer, const QString& AToken);

private:
    // True when the calling document may have secrets; otherwise logs "[JS-NATIVE] <method> reddedildi".
    bool GizliIzinli(const char* AYontem) const;
    TCevapYolu SimdikiCevapYolu() const;
    TBelgeSorusu FBelgeSorusu;
    TCevapYoluSorusu FCevapYoluSorusu;
};

// Opens an http or https URL in the user's default browser; anything else is refused. Used by disLinkAc
// and by the dispatcher, which opens external links also before the messaging view's object exists. A link
// that could not be opened (refused, invalid, no browser) is logged and told in an error toast; false then.
bool DisLinkAc(const QString& AUrl);

} // namespace nuvra
