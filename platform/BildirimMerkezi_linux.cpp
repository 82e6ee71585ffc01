// The notification centre on the desktop's session bus (org.freedesktop.Notifications).
//
// Nothing here waits for the bus on the main thread beyond connecting to it: Notify and GetCapabilities go
// out as asynchronous calls and their replies are taken from the event loop. The id a server returns for a
// name is handed back as replaces_id the next time that name is shown, so one name keeps one notification;
// while the reply for a name is still on its way, a newer notification of that name waits for it (only the
// newest).
//
// A click is the notification's default action: ActionInvoked(id, "default") from the very connection that
// answered the Notify call which returned the id. Other senders on the bus cannot click our notifications.
// The reply and the click reach the main thread by different roads (the reply through its call watcher, the
// click as a signal), so a click may be handled before the reply that makes its id known, the more so on a
// busy machine: such a click is kept (the last few, with their sender) and taken once the reply from that
// sender names the id.

#include "base/Gunluk.h"
#include "base/HataKorumasi.h"
#include "base/UygulamaKimligi.h"
#include "platform/BildirimMerkezi.h"
#include "platform/GizliServis.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QVariantMap>

#include <atomic>
#include <deque>
#include <exception>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>

namespace nuvra::platform {

namespace bildirim_dbus {

// The whole D-Bus vocabulary of the centre.
const QString kServis = QStringLiteral("org.freedesktop.Notifications");
const QString kNesne = QStringLiteral("/org/freedesktop/Notifications");
const QString kArayuz = QStringLiteral("org.freedesktop.Notifications");
const QString kNotify = QStringLiteral("Notify");
const QString kYetenekler = QStringLiteral("GetCapabilities");
const QString kEylemSinyali = QStringLiteral("ActionInvoked");
const QString kEylemImzasi = QStringLiteral("us");
const QString kVarsayilanEylem = QStringLiteral("default");
const QString kSessizIpucu = QStringLiteral("suppress-sound");
const QString kGovdeIsaretleme = QStringLiteral("body-markup");
const QString kEylemYetenegi = QStringLiteral("actions");
const QString kMasaustuGirdisiIpucu = QStringLiteral("desktop-entry");
const QString kUygulamaAdi = QStringLiteral("Nuvra");
constexpr int kSureyiSunucuBelirler = -1; // expire_timeout
// A server that is not there at all: asking again is pointless until one registers.
const QStringList kSunucuYokHatalari = {QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"),
                                        QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner")};
// How long a call may stay unanswered; the main thread never waits for it.
constexpr int kCagriSiniriMs = 10000;

} // namespace bildirim_dbus

namespace bildirim_ic {

// Receives the bus's signals on the main thread and hands them to the centre.
class TBildirimDinleyici : public QObject {
    Q_OBJECT
public:
    std::function<void(const QDBusMessage&)> OnEylem;

public Q_SLOTS:
    void EylemGeldi(const QDBusMessage& AMesaj) {
        if (OnEylem)
            OnEylem(AMesaj);
    }
};

} // namespace bildirim_ic

namespace {

namespace D = bildirim_dbus;

const QString kLogEtiketi = QStringLiteral("[OT521f] ");

QString YeniBaglantiAdi() {
    static std::atomic<int> sayac{0};
    return QStringLiteral("nuvra-bildirim-%1").arg(++sayac);
}

class TDBusBildirimMerkezi final : public IBildirimMerkezi {
public:
    TDBusBildirimMerkezi() : FBaglantiAdi(YeniBaglantiAdi()), FBaglanti(FBaglantiAdi) {
        const QString adres = TGizliServis::OturumBusAdresi();
        if (!QCoreApplication::instance()) {
            Kullanilamaz(QStringLiteral("uygulama nesnesi yok"));
            return;
        }
        if (adres.isEmpty()) {
            Kullanilamaz(QStringLiteral("D-Bus oturum veri yolu yok"));
            return;
        }
        FBaglanti = QDBusConnection::connectToBus(adres, FBaglantiAdi);
        if (!FBaglanti.isConnected()) {
            Kullanilamaz(QStringLiteral("D-Bus oturum veri yoluna baglanilamadi (") +
                         FBaglanti.lastError().message() + QStringLiteral(")"));
            return;
        }
        FBagli = true;
        FDinleyici.OnEylem = [this](const QDBusMessage& AMesaj) { EylemGeldi(AMesaj); };
        // Any sender matches here; EylemGeldi takes only the server that returned the id.
        FBaglanti.connect(QString(), D::kNesne, D::kArayuz, D::kEylemSinyali, D::kEylemImzasi, &FDinleyici,
                          SLOT(EylemGeldi(QDBusMessage)));
        // A server that comes up later is used from then on.
        FIzleyici = new QDBusServiceWatcher(D::kServis, FBaglanti, QDBusServiceWatcher::WatchForRegistration,
                                            &FBaglam);
        QObject::connect(FIzleyici, &QDBusServiceWatcher::serviceRegistered, &FBaglam,
                         [this](const QString&) { FSunucuYok = false; });
        YetenekleriSor();
    }

    ~TDBusBildirimMerkezi() override {
        FDinleyici.OnEylem = nullptr;
        if (FBagli)
            FBaglanti.disconnect(QString(), D::kNesne, D::kArayuz, D::kEylemSinyali, D::kEylemImzasi,
                                 &FDinleyici, SLOT(EylemGeldi(QDBusMessage)));
        // The watchers of unanswered calls go first: no reply reaches a centre that is gone.
        const QObjectList cocuklar = FBaglam.children();
        qDeleteAll(cocuklar);
        FIzleyici = nullptr;
        QDBusConnection::disconnectFromBus(FBaglantiAdi);
    }

    bool Sun(const TYerelBildirim& ABildirim) override {
        if (!FBagli || FSunucuYok)
            return false;
        TAdDurumu& durum = FAdlar[ABildirim.Ad];
        if (durum.Bekliyor) {
            durum.Sonraki = ABildirim;
            return true;
        }
        Gonder(ABildirim);
        return true;
    }

private:
    struct TAdDurumu {
        quint32 Id = 0;        // the id the server gave the name last; 0: none yet
        bool Bekliyor = false; // a Notify of the name has not been answered yet
        std::optional<TYerelBildirim> Sonraki;
    };
    std::map<QString, TYerelBildirim> FGidenler; // sent and not yet answered, by name
    struct TGosterilen {
        QString Ad;
        QString Sunucu; // unique bus name of the server that returned the id
    };

    void Kullanilamaz(const QString& ANeden) {
        FNeden = ANeden;
        LogBirKez(ANeden);
    }

    void LogBirKez(const QString& ANeden) {
        if (FLoglandi)
            return;
        FLoglandi = true;
        gunluk::Uyari(kLogEtiketi + QStringLiteral("bildirim merkezi kullanilamiyor: ") + ANeden +
                      QStringLiteral(" - bildirimler gosterilmeyecek"));
    }

    void YetenekleriSor() {
        QDBusMessage mesaj =
            QDBusMessage::createMethodCall(D::kServis, D::kNesne, D::kArayuz, D::kYetenekler);
        auto* izleyici = new QDBusPendingCallWatcher(FBaglanti.asyncCall(mesaj, D::kCagriSiniriMs), &FBaglam);
        QObject::connect(
            izleyici, &QDBusPendingCallWatcher::finished, &FBaglam,
            [this](QDBusPendingCallWatcher* AIzleyici) {
                AIzleyici->deleteLater();
                const QDBusPendingReply<QStringList> cevap = *AIzleyici;
                if (cevap.isError()) {
                    HataGeldi(cevap.error());
                    return;
                }
                FIsaretlemeVar = cevap.value().contains(D::kGovdeIsaretleme);
                FEylemVar = cevap.value().contains(D::kEylemYetenegi);
                if (!FEylemVar)
                    gunluk::Bilgi(kLogEtiketi +
                                  QStringLiteral("bildirim sunucusu tiklamayi desteklemiyor (actions yok)"));
            });
    }

    void Gonder(const TYerelBildirim& ABildirim) {
        TAdDurumu& durum = FAdlar[ABildirim.Ad];
        QVariantMap ipuclari;
        if (!ABildirim.Ses)
            ipuclari.insert(D::kSessizIpucu, true);
        ipuclari.insert(D::kMasaustuGirdisiIpucu, QString::fromLatin1(kUygulamaKimligi));
        // The one it takes the place of, while that is still ours on screen.
        quint32 yerine = durum.Id;
        if (!ABildirim.Yerine.isEmpty())
            if (const auto o = FAdlar.find(ABildirim.Yerine); o != FAdlar.end() && o->second.Id != 0) {
                yerine = o->second.Id;
                o->second.Id = 0;
            }
        // A server that reads markup in the body would otherwise take message text for markup (links,
        // images).
        const QString govde = FIsaretlemeVar ? ABildirim.Metin.toHtmlEscaped() : ABildirim.Metin;
        QDBusMessage mesaj = QDBusMessage::createMethodCall(D::kServis, D::kNesne, D::kArayuz, D::kNotify);
        mesaj << D::kUygulamaAdi << yerine << QString::fromLatin1(kUygulamaKimligi) << ABildirim.Baslik
              << govde << (FEylemVar ? QStringList{D::kVarsayilanEylem, QString()} : QStringList())
              << ipuclari << D::kSureyiSunucuBelirler;
        durum.Bekliyor = true;
        FGidenler[ABildirim.Ad] = ABildirim;
        auto* izleyici = new QDBusPendingCallWatcher(FBaglanti.asyncCall(mesaj, D::kCagriSiniriMs), &FBaglam);
        QObject::connect(izleyici, &QDBusPendingCallWatcher::finished, &FBaglam,
                         [this, ad = ABildirim.Ad](QDBusPendingCallWatcher* AIzleyici) {
                             AIzleyici->deleteLater();
                             try {
                                 Cevaplandi(ad, *AIzleyici);
                             } catch (const std::exception& e) {
                                 gunluk::Uyari(kLogEtiketi + QStringLiteral("bildirim cevabi hatasi: ") +
                                               HataMetni(e));
                             }
                         });
    }

    void Cevaplandi(const QString& AAd, const QDBusPendingCall& ACagri) {
        TAdDurumu& durum = FAdlar[AAd];
        durum.Bekliyor = false;
        const QDBusPendingReply<quint32> cevap = ACagri;
        const std::optional<TYerelBildirim> giden =
            FGidenler.count(AAd) ? std::optional<TYerelBildirim>(FGidenler[AAd]) : std::nullopt;
        FGidenler.erase(AAd);
        if (cevap.isError()) {
            HataGeldi(cevap.error());
            if (FSunucuYok && giden && OnGosterilemedi)
                OnGosterilemedi(*giden);
        } else {
            durum.Id = cevap.value();
            const QString sunucu = cevap.reply().service();
            FGosterilenler[durum.Id] = TGosterilen{AAd, sunucu};
            ErkenTiklamayiAl(durum.Id, sunucu);
        }
        if (!durum.Sonraki)
            return;
        const TYerelBildirim sonraki = *durum.Sonraki;
        durum.Sonraki.reset();
        if (!FSunucuYok)
            Gonder(sonraki);
    }

    void HataGeldi(const QDBusError& AHata) {
        if (D::kSunucuYokHatalari.contains(AHata.name())) {
            FSunucuYok = true;
            LogBirKez(QStringLiteral("bildirim sunucusu yok (") + AHata.name() + QStringLiteral(")"));
            return;
        }
        gunluk::Uyari(kLogEtiketi + QStringLiteral("bildirim gosterilemedi: ") + AHata.name() +
                      QStringLiteral(" ") + AHata.message());
    }

    void EylemGeldi(const QDBusMessage& AMesaj) {
        const QVariantList argumanlar = AMesaj.arguments();
        if (argumanlar.size() != 2 || argumanlar[1].toString() != D::kVarsayilanEylem)
            return;
        const quint32 id = argumanlar[0].toUInt();
        const auto it = FGosterilenler.find(id);
        if (it == FGosterilenler.end()) {
            // The reply naming this id may still be on its way.
            FErkenTiklamalar.push_back({id, AMesaj.service()});
            if (FErkenTiklamalar.size() > kErkenTiklamaSiniri)
                FErkenTiklamalar.pop_front();
            return;
        }
        if (AMesaj.service() != it->second.Sunucu)
            return;
        Tiklandi(it->second.Ad);
    }

    // A click kept for AId from ASunucu, which has now answered with that id.
    void ErkenTiklamayiAl(quint32 AId, const QString& ASunucu) {
        for (auto it = FErkenTiklamalar.begin(); it != FErkenTiklamalar.end(); ++it) {
            if (it->first == AId && it->second == ASunucu) {
                FErkenTiklamalar.erase(it);
                Tiklandi(FGosterilenler[AId].Ad);
                return;
            }
        }
    }

    void Tiklandi(const QString& AAd) {
        if (!OnYerelBildirimAlindi)
            return;
        try {
            OnYerelBildirimAlindi(AAd);
        } catch (const std::exception& e) {
            gunluk::Uyari(kLogEtiketi + QStringLiteral("bildirim tiklama hatasi: ") + HataMetni(e));
        }
    }

    const QString FBaglantiAdi;
    QDBusConnection FBaglanti;
    bool FBagli = false;
    bool FLoglandi = false;
    bool FSunucuYok = false;
    bool FIsaretlemeVar = true; // until the server says otherwise, the body is escaped
    bool FEylemVar = true;      // until the server says otherwise, a click is offered
    QString FNeden;
    std::map<QString, TAdDurumu> FAdlar;
    std::map<quint32, TGosterilen> FGosterilenler;
    // Clicks (id, sender) that came before the reply naming their id; the oldest go first.
    static constexpr size_t kErkenTiklamaSiniri = 16;
    std::deque<std::pair<quint32, QString>> FErkenTiklamalar;
    bildirim_ic::TBildirimDinleyici FDinleyici;
    // Parent of the call watchers and of the service watcher.
    QObject FBaglam;
    QDBusServiceWatcher* FIzleyici = nullptr;
};

} // namespace

std::unique_ptr<IBildirimMerkezi> BildirimMerkeziOlustur() {
    return std::make_unique<TDBusBildirimMerkezi>();
}

} // namespace nuvra::platform

#include "BildirimMerkezi_linux.moc"
