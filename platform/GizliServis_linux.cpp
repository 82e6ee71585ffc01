/*
 * Keeps secrets in the desktop's keyring by calling the Secret Service over D-Bus on a connection
 * private to each client. The constructor runs Baglan, which connects, opens a session and finds
 * the default collection; only when every step succeeds is Hazir set. Oku, Olustur and
 * OznitelikDegistir refuse to work until then, and afterwards send their requests through Cagir,
 * which turns Hazir off for good once the service stops answering. No lock guards this state, so
 * one client must not be used from two threads at once.
 */
#include "platform/GizliServis.h"
#include "platform/GizliServisProtokolu.h"
#include "platform/Klasorler.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QFileInfo>

namespace nuvra::platform {

namespace {

// A D-Bus object path cannot be empty on the wire, so the service sends "/" where it means "no
// object": no collection behind an alias, no item made, no prompt needed.
const QString kBos = QStringLiteral("/");
// Long enough for a keyring the bus starts on demand, short enough that a hung one is no real delay.
constexpr int kZamanAsimiMs = 2000;

// Each client has a connection of its own, so a test's bus never mixes with the session bus.
QString YeniBaglantiAdi() {
    // connectToBus returns the existing connection when a name is already in use, so names must
    // not repeat within the process. Relaxed order is enough because only the number's uniqueness
    // matters.
    static QAtomicInteger<int> sayac;
    return QStringLiteral("nuvra-gizli-servis-%1").arg(sayac.fetchAndAddRelaxed(1));
}

} // namespace

struct TGizliServis::TIc {
    QString BaglantiAdi;
    // Unconnected placeholder, since QDBusConnection has no default constructor; Baglan puts the
    // real connection here.
    QDBusConnection Baglanti{QString()};
    QDBusObjectPath Oturum;
    QDBusObjectPath Koleksiyon;
    // Set as the last step of Baglan and cleared by Cagir together with setting Gitti, so a client
    // that is gone is never ready.
    bool Hazir = false;
    bool Gitti = false; // a call went unanswered: nothing more is asked
    // Filled only by Baglan. When the service is lost later, the reason goes to that call's ANeden
    // and this stays empty, which is why the public methods have a fallback text.
    QString Neden;

    // One blocking call; false with ANeden when it failed. An unanswered call marks the service gone.
    bool Cagir(const QString& ANesne, const QString& AArayuz, const QString& AYontem,
               const QVariantList& AArgumanlar, QDBusMessage& ACevap, QString& ANeden) {
        // Gitti is never reset: after one unanswered call the client stays out of use, and no
        // later call waits for the time-out again.
        if (Gitti) {
            ANeden = QStringLiteral("Secret Service daha once yanit vermedi");
            return false;
        }
        QDBusMessage mesaj = QDBusMessage::createMethodCall(kGizliServis, ANesne, AArayuz, AYontem);
        mesaj.setArguments(AArgumanlar);
        mesaj.setAutoStartService(true);
        ACevap = Baglanti.call(mesaj, QDBus::Block, kZamanAsimiMs);
        if (ACevap.type() == QDBusMessage::ReplyMessage)
            return true;
        const QString hata = ACevap.errorName();
        // These errors mean that nobody answered. Any other error is treated as an answer to this
        // one request, so the client stays usable.
        if (hata == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
            hata == QLatin1String("org.freedesktop.DBus.Error.Timeout") ||
            hata == QLatin1String("org.freedesktop.DBus.Error.Disconnected")) {
            Gitti = true;
            Hazir = false;
        }
        // Gives texts such as "OpenSession: org.freedesktop.DBus.Error.NoReply".
        ANeden = AYontem + QStringLiteral(": ") + (hata.isEmpty() ? QStringLiteral("yanit yok") : hata);
        return false;
    }

    // Reads one property through the standard Properties interface; ADeger is left untouched on
    // failure.
    bool Ozellik(const QString& ANesne, const QString& AArayuz, const QString& AAd, QVariant& ADeger,
                 QString& ANeden) {
        QDBusMessage cevap;
        if (!Cagir(ANesne, kDBusOzellikArayuzu, QStringLiteral("Get"), {AArayuz, AAd}, cevap, ANeden))
            return false;
        if (cevap.arguments().isEmpty()) {
            ANeden = AAd + QStringLiteral(": bos yanit");
            return false;
        }
        // Get returns its result wrapped in a D-Bus variant, so the inner value has to be
        // unwrapped before toBool or the like can work on it.
        ADeger = cevap.arguments().first().value<QDBusVariant>().variant();
        return true;
    }

    // The first item of the default collection with these attributes; empty path when there is none.
    bool OgeBul(const TGizliOznitelikler& AOznitelikler, QDBusObjectPath& AOge, QString& ANeden) {
        QDBusMessage cevap;
        if (!Cagir(Koleksiyon.path(), kGizliKoleksiyonArayuzu, QStringLiteral("SearchItems"),
                   {QVariant::fromValue(AOznitelikler)}, cevap, ANeden))
            return false;
        // A reply without arguments counts as an empty list. True with an empty AOge therefore
        // means "no match", while false means the call itself failed; Oku depends on that
        // difference. With several matches the first in the service's order is taken.
        const QList<QDBusObjectPath> ogeler =
            cevap.arguments().isEmpty() ? QList<QDBusObjectPath>()
                                        : DBusCevir<QList<QDBusObjectPath>>(cevap.arguments().first());
        AOge = ogeler.isEmpty() ? QDBusObjectPath() : ogeler.first();
        return true;
    }

    // Each step needs the one before it, and each failure returns with Neden set and Hazir still
    // false.
    void Baglan(const QString& AAdres) {
        if (AAdres.isEmpty()) {
            Neden = QStringLiteral("oturum busu yok");
            return;
        }
        if (!QCoreApplication::instance()) {
            Neden = QStringLiteral("Qt uygulamasi yok");
            return;
        }
        // Must come before the first call that carries these types, or QtDBus cannot marshal them.
        GizliServisTurleriniKaydet();
        // Stored before connecting, because the destructor takes a non-empty name as the sign that
        // there is a connection to drop, even a failed one.
        BaglantiAdi = YeniBaglantiAdi();
        Baglanti = QDBusConnection::connectToBus(AAdres, BaglantiAdi);
        if (!Baglanti.isConnected()) {
            Neden = QStringLiteral("bus baglantisi kurulamadi: ") + Baglanti.lastError().message();
            return;
        }
        QDBusMessage cevap;
        // A "plain" session passes secret values over the bus unencrypted and uses no algorithm
        // parameters, which is what Oku checks for and Olustur sends.
        if (!Cagir(kGizliServisNesnesi, kGizliServisArayuzu, QStringLiteral("OpenSession"),
                   {QStringLiteral("plain"), QVariant::fromValue(QDBusVariant(QString()))}, cevap, Neden))
            return;
        // The reply holds the algorithm's output first and the session path second, hence index 1
        // below.
        if (cevap.arguments().size() < 2) {
            Neden = QStringLiteral("OpenSession: eksik yanit");
            return;
        }
        Oturum = cevap.arguments().at(1).value<QDBusObjectPath>();
        if (!Cagir(kGizliServisNesnesi, kGizliServisArayuzu, QStringLiteral("ReadAlias"),
                   {QStringLiteral("default")}, cevap, Neden))
            return;
        Koleksiyon = cevap.arguments().isEmpty() ? QDBusObjectPath()
                                                 : cevap.arguments().first().value<QDBusObjectPath>();
        if (Koleksiyon.path().isEmpty() || Koleksiyon.path() == kBos) {
            Neden = QStringLiteral("varsayilan koleksiyon yok");
            return;
        }
        // Unlocking a collection may need a prompt, which this client never shows, so a locked one
        // ends the set-up. The lock state is read only here.
        QVariant kilitli;
        if (!Ozellik(Koleksiyon.path(), kGizliKoleksiyonArayuzu, QStringLiteral("Locked"), kilitli, Neden))
            return;
        if (kilitli.toBool()) {
            Neden = QStringLiteral("varsayilan koleksiyon kilitli");
            return;
        }
        Hazir = true;
    }
};

// Does not report failure by itself: callers ask Hazir and Neden. It can block for up to three
// calls of at most 2000 ms each, besides connecting.
TGizliServis::TGizliServis(const QString& AAdres) : FIc(std::make_unique<TIc>()) {
    FIc->Baglan(AAdres);
}

TGizliServis::~TGizliServis() {
    if (FIc->BaglantiAdi.isEmpty())
        return;
    // Close is sent only when a session was opened and the service still answers. NoBlock keeps
    // the destructor from waiting for a reply.
    if (FIc->Baglanti.isConnected() && !FIc->Gitti && !FIc->Oturum.path().isEmpty()) {
        FIc->Baglanti.call(QDBusMessage::createMethodCall(kGizliServis, FIc->Oturum.path(),
                                                          kGizliOturumArayuzu, QStringLiteral("Close")),
                           QDBus::NoBlock);
    }
    QDBusConnection::disconnectFromBus(FIc->BaglantiAdi);
}

bool TGizliServis::Hazir() const {
    return FIc->Hazir;
}

QString TGizliServis::Neden() const {
    return FIc->Neden;
}

// Every return without a value, except the "no such item" one, leaves Durum at its initial value
// and puts the cause in Neden, so callers can tell an absent secret from a failed read.
TGizliOkuma TGizliServis::Oku(const TGizliOznitelikler& AOznitelikler) {
    TGizliOkuma sonuc;
    if (!FIc->Hazir) {
        sonuc.Neden = FIc->Neden.isEmpty() ? QStringLiteral("Secret Service hazir degil") : FIc->Neden;
        return sonuc;
    }
    QDBusObjectPath oge;
    if (!FIc->OgeBul(AOznitelikler, oge, sonuc.Neden))
        return sonuc;
    if (oge.path().isEmpty()) {
        sonuc.Durum = TGizliOkuma::TDurum::Yok;
        return sonuc;
    }
    QDBusMessage cevap;
    if (!FIc->Cagir(oge.path(), kGizliOgeArayuzu, QStringLiteral("GetSecret"),
                    {QVariant::fromValue(FIc->Oturum)}, cevap, sonuc.Neden))
        return sonuc;
    if (cevap.arguments().isEmpty()) {
        sonuc.Neden = QStringLiteral("GetSecret: bos yanit");
        return sonuc;
    }
    const TGizliServisDegeri deger = DBusCevir<TGizliServisDegeri>(cevap.arguments().first());
    // Parameters would mean the value is encoded in a way a plain session does not use; it is
    // refused rather than handed out as the secret.
    if (!deger.Parametreler.isEmpty()) {
        sonuc.Neden = QStringLiteral("GetSecret: beklenmeyen oturum parametreleri");
        return sonuc;
    }
    sonuc.Durum = TGizliOkuma::TDurum::Bulundu;
    sonuc.Deger = deger.Deger;
    return sonuc;
}

bool TGizliServis::Olustur(const QString& AEtiket, const TGizliOznitelikler& AOznitelikler,
                           const QByteArray& ADeger, QString& ANeden) {
    if (!FIc->Hazir) {
        ANeden = FIc->Neden.isEmpty() ? QStringLiteral("Secret Service hazir degil") : FIc->Neden;
        return false;
    }
    // CreateItem expects the properties under their full interface names.
    const QVariantMap ozellikler{
        {QStringLiteral("org.freedesktop.Secret.Item.Label"), AEtiket},
        {QStringLiteral("org.freedesktop.Secret.Item.Attributes"), QVariant::fromValue(AOznitelikler)}};
    const TGizliServisDegeri deger{FIc->Oturum, QByteArray(), ADeger,
                                   QStringLiteral("application/octet-stream")};
    QDBusMessage cevap;
    // The last argument, false, asks the service not to replace an item with the same attributes,
    // so a second call with equal attributes can add a second item.
    if (!FIc->Cagir(FIc->Koleksiyon.path(), kGizliKoleksiyonArayuzu, QStringLiteral("CreateItem"),
                    {ozellikler, QVariant::fromValue(deger), false}, cevap, ANeden))
        return false;
    if (cevap.arguments().size() < 2) {
        ANeden = QStringLiteral("CreateItem: eksik yanit");
        return false;
    }
    // The reply is the item and a prompt. An item path with prompt "/" is success; item "/" with a
    // prompt path means the user would have to confirm first.
    const QString oge = cevap.arguments().at(0).value<QDBusObjectPath>().path();
    const QString istem = cevap.arguments().at(1).value<QDBusObjectPath>().path();
    // A prompt is never shown: the item is then not made.
    if (oge.isEmpty() || oge == kBos || istem != kBos) {
        ANeden = QStringLiteral("CreateItem: istem gerekiyor");
        return false;
    }
    return true;
}

// Finds the item by its old attributes and sets AYeni as its whole attribute map: an old attribute
// missing from AYeni is dropped. The secret value is not sent again.
bool TGizliServis::OznitelikDegistir(const TGizliOznitelikler& AOznitelikler, const TGizliOznitelikler& AYeni,
                                     QString& ANeden) {
    if (!FIc->Hazir) {
        ANeden = FIc->Neden.isEmpty() ? QStringLiteral("Secret Service hazir degil") : FIc->Neden;
        return false;
    }
    QDBusObjectPath oge;
    if (!FIc->OgeBul(AOznitelikler, oge, ANeden))
        return false;
    if (oge.path().isEmpty()) {
        ANeden = QStringLiteral("oge yok");
        return false;
    }
    QDBusMessage cevap;
    // Set takes its value as a D-Bus variant, so the map is wrapped in QDBusVariant.
    return FIc->Cagir(oge.path(), kDBusOzellikArayuzu, QStringLiteral("Set"),
                      {kGizliOgeArayuzu, QStringLiteral("Attributes"),
                       QVariant::fromValue(QDBusVariant(QVariant::fromValue(AYeni)))},
                      cevap, ANeden);
}

// The explicit address wins; otherwise the usual socket is tried, e.g. "/run/user/1000" gives
// "unix:path=/run/user/1000/bus" if that file exists. An empty result makes Baglan stop with
// "oturum busu yok".
QString TGizliServis::OturumBusAdresi() {
    const QString adres = Ortam("DBUS_SESSION_BUS_ADDRESS");
    if (!adres.isEmpty())
        return adres;
    const QString calisma = Ortam("XDG_RUNTIME_DIR");
    if (!calisma.isEmpty() && QFileInfo(calisma + QStringLiteral("/bus")).exists())
        return QStringLiteral("unix:path=") + calisma + QStringLiteral("/bus");
    return {};
}

} // namespace nuvra::platform
