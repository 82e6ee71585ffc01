#include "platform/GizliServis.h"
#include "platform/Klasorler.h"

#include <QFileInfo>

#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <thread>

// GLib's headers name struct fields "signals", Qt's keyword macro; nothing here uses Qt's signals.
#undef signals
#include <libsecret/secret.h>

namespace nuvra::platform {

namespace {

// Long enough for a keyring the bus starts on demand, short enough that a hung one is no real delay.
constexpr std::chrono::milliseconds kZamanAsimi{2000};

const char* const kBusDegiskeni = "DBUS_SESSION_BUS_ADDRESS";
const char* const kAcikAktarim = "plain";

// The objects a client holds, shared with the threads its calls run on: a call given up on may still be
// running when the client goes, and ends on its own once cancelled.
struct TNesneler {
    GDBusConnection* Baglanti = nullptr;
    SecretService* Servis = nullptr;
    SecretCollection* Koleksiyon = nullptr;
    GCancellable* Iptal = g_cancellable_new();

    TNesneler() = default;
    TNesneler(const TNesneler&) = delete;
    TNesneler& operator=(const TNesneler&) = delete;
    ~TNesneler() {
        g_clear_object(&Koleksiyon);
        g_clear_object(&Servis);
        g_clear_object(&Baglanti);
        g_clear_object(&Iptal);
    }
};

using TIs = std::function<bool(TNesneler&, QString&)>;

// The one thread every call runs on, with a main context of its own that it keeps running: libsecret's
// blocking calls wait there, and what the bus sends meanwhile (signals, replies given up on) is handled there
// too, so nothing is left holding the bus connection.
GMainContext* IsParcacigi() {
    static GMainContext* const baglam = [] {
        GMainContext* c = g_main_context_new();
        std::thread([c] {
            g_main_context_push_thread_default(c);
            GMainLoop* dongu = g_main_loop_new(c, FALSE);
            g_main_loop_run(dongu);
        }).detach();
        return c;
    }();
    return baglam;
}

struct TGorev {
    std::shared_ptr<TNesneler> Nesneler;
    TIs Is;
    std::promise<std::pair<bool, QString>> Sonuc;
};

// Runs AIs on the calls' thread; the caller waits kZamanAsimi at most. Unanswered, the call is cancelled when
// AIptalEt (and ends by itself), else left to finish (an unlock prompt the user still has open).
bool Calistir(const std::shared_ptr<TNesneler>& ANesneler, TIs AIs, bool AIptalEt, QString& ANeden,
              bool& AYanitsiz) {
    AYanitsiz = false;
    auto* gorev = new TGorev{ANesneler, std::move(AIs), {}};
    std::future<std::pair<bool, QString>> gelecek = gorev->Sonuc.get_future();
    g_main_context_invoke_full(
        IsParcacigi(), G_PRIORITY_DEFAULT,
        [](gpointer AVeri) -> gboolean {
            auto* g = static_cast<TGorev*>(AVeri);
            QString neden;
            const bool oldu = g->Is(*g->Nesneler, neden);
            g->Sonuc.set_value({oldu, neden});
            return G_SOURCE_REMOVE;
        },
        gorev, [](gpointer AVeri) { delete static_cast<TGorev*>(AVeri); });
    if (gelecek.wait_for(kZamanAsimi) != std::future_status::ready) {
        if (AIptalEt)
            g_cancellable_cancel(ANesneler->Iptal);
        AYanitsiz = true;
        ANeden = QStringLiteral("Secret Service yanit vermedi");
        return false;
    }
    auto [oldu, neden] = gelecek.get();
    ANeden = std::move(neden);
    return oldu;
}

// Takes the error's message and frees it.
QString HataMetni(GError* AHata, const char* AIslem) {
    const QString metin = QString::fromLatin1(AIslem) + QStringLiteral(": ") +
                          (AHata ? QString::fromUtf8(AHata->message) : QStringLiteral("yanit yok"));
    if (AHata)
        g_error_free(AHata);
    return metin;
}

GHashTable* Tablo(const TGizliOznitelikler& AOznitelikler) {
    GHashTable* tablo = g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free);
    for (auto i = AOznitelikler.cbegin(); i != AOznitelikler.cend(); ++i)
        g_hash_table_insert(tablo, g_strdup(i.key().toUtf8().constData()),
                            g_strdup(i.value().toUtf8().constData()));
    return tablo;
}

// The first item of the default collection with these attributes (a reference the caller drops), null when
// there is none; with ASirli its secret is loaded too.
bool OgeBul(TNesneler& ANesneler, const TGizliOznitelikler& AOznitelikler, bool ASirli, SecretItem*& AOge,
            QString& ANeden) {
    GHashTable* tablo = Tablo(AOznitelikler);
    GError* hata = nullptr;
    GList* ogeler = secret_collection_search_sync(ANesneler.Koleksiyon, nullptr, tablo,
                                                  ASirli ? SECRET_SEARCH_LOAD_SECRETS : SECRET_SEARCH_NONE,
                                                  ANesneler.Iptal, &hata);
    g_hash_table_unref(tablo);
    if (hata) {
        ANeden = HataMetni(hata, "SearchItems");
        return false;
    }
    AOge = ogeler ? static_cast<SecretItem*>(g_object_ref(ogeler->data)) : nullptr;
    g_list_free_full(ogeler, g_object_unref);
    return true;
}

// Connects, opens an encrypted transfer session and finds the default collection.
bool Baglan(TNesneler& ANesneler, QString& ANeden) {
    GError* hata = nullptr;
    // libsecret speaks on the session bus; the program's own reference keeps a bus that goes away from
    // ending the process (GLib's default for that bus).
    ANesneler.Baglanti = g_bus_get_sync(G_BUS_TYPE_SESSION, ANesneler.Iptal, &hata);
    if (!ANesneler.Baglanti) {
        ANeden = HataMetni(hata, "bus baglantisi kurulamadi");
        return false;
    }
    g_dbus_connection_set_exit_on_close(ANesneler.Baglanti, FALSE);
    // A service object of its own, not libsecret's shared one, so that it ends with this client.
    ANesneler.Servis =
        secret_service_open_sync(SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_NONE, ANesneler.Iptal, &hata);
    if (!ANesneler.Servis) {
        ANeden = HataMetni(hata, "Secret Service");
        return false;
    }
    if (!secret_service_ensure_session_sync(ANesneler.Servis, ANesneler.Iptal, &hata)) {
        ANeden = HataMetni(hata, "OpenSession");
        return false;
    }
    // libsecret offers an encrypted session first; a service that agrees only to a plain one would put the
    // key on the bus as it is.
    const char* aktarim = secret_service_get_session_algorithms(ANesneler.Servis);
    if (!aktarim || g_strcmp0(aktarim, kAcikAktarim) == 0) {
        ANeden = QStringLiteral("OpenSession: sifreli aktarim kabul edilmedi");
        return false;
    }
    ANesneler.Koleksiyon = secret_collection_for_alias_sync(ANesneler.Servis, "default",
                                                            SECRET_COLLECTION_NONE, ANesneler.Iptal, &hata);
    if (hata) {
        ANeden = HataMetni(hata, "ReadAlias");
        return false;
    }
    if (!ANesneler.Koleksiyon) {
        ANeden = QStringLiteral("varsayilan koleksiyon yok");
        return false;
    }
    return true;
}

// A locked default collection: asked once to unlock, through the desktop's own prompt.
bool KilidiAc(TNesneler& ANesneler, QString& ANeden) {
    if (!secret_collection_get_locked(ANesneler.Koleksiyon))
        return true;
    GList* nesneler = g_list_append(nullptr, ANesneler.Koleksiyon);
    GList* acilanlar = nullptr;
    GError* hata = nullptr;
    const gint acilan =
        secret_service_unlock_sync(ANesneler.Servis, nesneler, ANesneler.Iptal, &acilanlar, &hata);
    g_list_free(nesneler);
    g_list_free_full(acilanlar, g_object_unref);
    if (hata) {
        ANeden = HataMetni(hata, "varsayilan koleksiyon kilitli, kilidi acilamadi (Unlock)");
        return false;
    }
    if (acilan < 1) {
        ANeden = QStringLiteral("varsayilan koleksiyon kilitli, kilit acma reddedildi");
        return false;
    }
    return true;
}

} // namespace

struct TGizliServis::TIc {
    std::shared_ptr<TNesneler> Nesneler = std::make_shared<TNesneler>();
    // The session bus's address before this client made another bus the session bus; nullopt when it did not.
    std::optional<std::optional<QByteArray>> OncekiBus;
    bool Hazir = false;
    bool Gitti = false; // a call went unanswered: nothing more is asked
    QString Neden;

    bool Cagir(TIs AIs, QString& ANeden, bool AIptalEt = true) {
        if (Gitti) {
            ANeden = QStringLiteral("Secret Service daha once yanit vermedi");
            return false;
        }
        bool yanitsiz = false;
        const bool oldu = Calistir(Nesneler, std::move(AIs), AIptalEt, ANeden, yanitsiz);
        if (yanitsiz) {
            Gitti = true;
            Hazir = false;
        }
        return oldu;
    }

    // Why a call cannot be made now; empty when it can.
    QString HazirDegil() const {
        if (Hazir)
            return {};
        return Neden.isEmpty() ? QStringLiteral("Secret Service hazir degil") : Neden;
    }
};

TGizliServis::TGizliServis(const QString& AAdres) : FIc(std::make_unique<TIc>()) {
    if (AAdres.isEmpty()) {
        FIc->Neden = QStringLiteral("oturum busu yok");
        return;
    }
    // libsecret knows only the session bus: another bus (a test's) becomes the session bus while this client
    // lives.
    if (AAdres != OturumBusAdresi()) {
        FIc->OncekiBus.emplace();
        if (qEnvironmentVariableIsSet(kBusDegiskeni))
            FIc->OncekiBus->emplace(qgetenv(kBusDegiskeni));
        qputenv(kBusDegiskeni, AAdres.toUtf8());
    }
    if (!FIc->Cagir(Baglan, FIc->Neden))
        return;
    // An unlock prompt still open after the wait is left to the user: granted, it serves the next start.
    FIc->Hazir = FIc->Cagir(KilidiAc, FIc->Neden, false);
    if (!FIc->Hazir && FIc->Gitti)
        FIc->Neden = QStringLiteral("varsayilan koleksiyon kilitli, kilit acma istemi yanitlanmadi");
}

TGizliServis::~TGizliServis() {
    // A call still running (an unlock prompt left open) is cancelled; its thread lets the objects go.
    g_cancellable_cancel(FIc->Nesneler->Iptal);
    if (!FIc->OncekiBus)
        return;
    if (*FIc->OncekiBus)
        qputenv(kBusDegiskeni, **FIc->OncekiBus);
    else
        qunsetenv(kBusDegiskeni);
}

bool TGizliServis::Hazir() const {
    return FIc->Hazir;
}

QString TGizliServis::Neden() const {
    return FIc->Neden;
}

TGizliOkuma TGizliServis::Oku(const TGizliOznitelikler& AOznitelikler) {
    TGizliOkuma sonuc;
    if (sonuc.Neden = FIc->HazirDegil(); !sonuc.Neden.isEmpty())
        return sonuc;
    // Shared with the call's thread, which may outlive this function when the call is given up on.
    auto okunan = std::make_shared<TGizliOkuma>();
    FIc->Cagir(
        [AOznitelikler, okunan](TNesneler& ANesneler, QString& ANeden) {
            SecretItem* oge = nullptr;
            if (!OgeBul(ANesneler, AOznitelikler, true, oge, ANeden))
                return false;
            if (!oge) {
                okunan->Durum = TGizliOkuma::TDurum::Yok;
                return true;
            }
            SecretValue* deger = secret_item_get_secret(oge);
            g_object_unref(oge);
            if (!deger) {
                ANeden = QStringLiteral("GetSecret: deger okunamadi");
                return false;
            }
            gsize boy = 0;
            const gchar* veri = secret_value_get(deger, &boy);
            okunan->Deger = QByteArray(veri, qsizetype(boy));
            secret_value_unref(deger);
            okunan->Durum = TGizliOkuma::TDurum::Bulundu;
            return true;
        },
        sonuc.Neden);
    if (FIc->Gitti)
        return sonuc;
    okunan->Neden = sonuc.Neden;
    return *okunan;
}

bool TGizliServis::Olustur(const QString& AEtiket, const TGizliOznitelikler& AOznitelikler,
                           const QByteArray& ADeger, QString& ANeden) {
    if (ANeden = FIc->HazirDegil(); !ANeden.isEmpty())
        return false;
    const QByteArray etiket = AEtiket.toUtf8();
    return FIc->Cagir(
        [etiket, AOznitelikler, ADeger](TNesneler& ANesneler, QString& ANeden) {
            GHashTable* tablo = Tablo(AOznitelikler);
            SecretValue* deger =
                secret_value_new(ADeger.constData(), ADeger.size(), "application/octet-stream");
            GError* hata = nullptr;
            SecretItem* oge =
                secret_item_create_sync(ANesneler.Koleksiyon, nullptr, tablo, etiket.constData(), deger,
                                        SECRET_ITEM_CREATE_NONE, ANesneler.Iptal, &hata);
            secret_value_unref(deger);
            g_hash_table_unref(tablo);
            if (!oge) {
                ANeden = HataMetni(hata, "CreateItem");
                return false;
            }
            g_object_unref(oge);
            return true;
        },
        ANeden);
}

bool TGizliServis::OznitelikDegistir(const TGizliOznitelikler& AOznitelikler, const TGizliOznitelikler& AYeni,
                                     QString& ANeden) {
    if (ANeden = FIc->HazirDegil(); !ANeden.isEmpty())
        return false;
    return FIc->Cagir(
        [AOznitelikler, AYeni](TNesneler& ANesneler, QString& ANeden) {
            SecretItem* oge = nullptr;
            if (!OgeBul(ANesneler, AOznitelikler, false, oge, ANeden))
                return false;
            if (!oge) {
                ANeden = QStringLiteral("oge yok");
                return false;
            }
            GHashTable* tablo = Tablo(AYeni);
            GError* hata = nullptr;
            const bool oldu = secret_item_set_attributes_sync(oge, nullptr, tablo, ANesneler.Iptal, &hata);
            g_hash_table_unref(tablo);
            g_object_unref(oge);
            if (!oldu)
                ANeden = HataMetni(hata, "Attributes");
            return oldu;
        },
        ANeden);
}

QString TGizliServis::OturumBusAdresi() {
    const QString adres = Ortam(kBusDegiskeni);
    if (!adres.isEmpty())
        return adres;
    const QString calisma = Ortam("XDG_RUNTIME_DIR");
    if (!calisma.isEmpty() && QFileInfo(calisma + QStringLiteral("/bus")).exists())
        return QStringLiteral("unix:path=") + calisma + QStringLiteral("/bus");
    return {};
}

} // namespace nuvra::platform
