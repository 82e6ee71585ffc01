#pragma once
// A small client of the desktop's Secret Service (org.freedesktop.secrets over D-Bus) for secrets of the
// program's own: an item is found by its attributes in the default collection and created there.
//
// Every call blocks for a short time at most, so a keyring that hangs costs seconds, never the start; after
// one call has gone unanswered the client counts the service as gone and asks nothing more. The program never
// raises a prompt: a default collection that is locked (it would need the user's password) counts as no
// Secret Service, and so does an operation that would need one. Secrets travel in a "plain" session: the
// session bus is the user's own, and whoever can listen on it can ask the service for the secret anyway.
//
// Thread rules: main thread, with a Qt application object. Never throws.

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
    // Connects to the bus at AAdres, opens a session and checks the default collection. Hazir() tells
    // whether all of that answered in time with an unlocked default collection; Neden() says why not.
    explicit TGizliServis(const QString& AAdres);
    ~TGizliServis();
    TGizliServis(const TGizliServis&) = delete;
    TGizliServis& operator=(const TGizliServis&) = delete;

    bool Hazir() const;
    QString Neden() const;

    // The secret of the first item with AOznitelikler in the default collection.
    TGizliOkuma Oku(const TGizliOznitelikler& AOznitelikler);
    // Creates an item in the default collection; false with ANeden when it could not be made without a
    // prompt. An item with the same attributes is not replaced.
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
