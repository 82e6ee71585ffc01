#pragma once
// A small client of the desktop's Secret Service (org.freedesktop.secrets over D-Bus, through libsecret) for
// secrets of the program's own: an item is found by its attributes in the default collection and created
// there. Secrets cross the bus only in an encrypted transfer session (libsecret negotiates it); a service
// that agrees only to a plain one counts as no Secret Service.
//
// A locked default collection is asked to unlock once, when the client is made, through the desktop's own
// prompt; declined, it counts as no Secret Service. Every call runs on a thread of its own and the caller
// waits a short time at most, so a keyring that hangs (or a prompt left open) costs seconds, never the start;
// after one call has gone unanswered the client counts the service as gone and asks nothing more. An unlock
// the user grants after that wait counts from the next client on.
//
// Thread rules: one thread at a time (the main thread in the program). Never throws.

#include <QByteArray>
#include <QMap>
#include <QString>

#include <memory>

namespace nuvra::platform {

using TGizliOznitelikler = QMap<QString, QString>;

struct TGizliOkuma {
    enum class TDurum {
        Bulundu, // Deger holds the secret
        Yok,     // no item with these attributes in the default collection
        Hata     // the service did not answer as it should: Neden says why
    };
    TDurum Durum = TDurum::Hata;
    QByteArray Deger;
    QString Neden;
};

class TGizliServis {
public:
    // Connects to the bus at AAdres, opens an encrypted session and finds the default collection, asking it
    // to unlock when locked. Hazir() tells whether all of that answered in time with an unlocked default
    // collection; Neden() says why not.
    explicit TGizliServis(const QString& AAdres);
    ~TGizliServis();
    TGizliServis(const TGizliServis&) = delete;
    TGizliServis& operator=(const TGizliServis&) = delete;

    bool Hazir() const;
    QString Neden() const;

    // The secret of the first item with AOznitelikler in the default collection.
    TGizliOkuma Oku(const TGizliOznitelikler& AOznitelikler);
    // Creates an item in the default collection; false with ANeden when it could not be made. An item with
    // the same attributes is not replaced.
    bool Olustur(const QString& AEtiket, const TGizliOznitelikler& AOznitelikler, const QByteArray& ADeger,
                 QString& ANeden);
    // Gives the first item with AOznitelikler the attributes AYeni (it is kept, no longer found by the old
    // ones).
    bool OznitelikDegistir(const TGizliOznitelikler& AOznitelikler, const TGizliOznitelikler& AYeni,
                           QString& ANeden);

    // The address of the user's session bus: $DBUS_SESSION_BUS_ADDRESS, else the bus socket in
    // $XDG_RUNTIME_DIR; empty when there is none (no bus is ever started for it).
    static QString OturumBusAdresi();

private:
    struct TIc;
    std::unique_ptr<TIc> FIc;
};

} // namespace nuvra::platform
