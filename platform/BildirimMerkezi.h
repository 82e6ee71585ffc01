#pragma once
// The desktop's notification centre: desktop notifications over D-Bus (org.freedesktop.Notifications),
// carrying the program's icon and its desktop entry (so the server ties them to the program). A
// notification's click is its default action, offered when the server has the "actions" capability. Without a
// session bus (or without a notification server on it) the centre logs that once and shows nothing; the
// program goes on.
//
// Thread rules: created and used on the main thread. OnYerelBildirimAlindi may be raised on any thread;
// its handler queues what it does to the main thread.

#include <QString>

#include <functional>
#include <memory>

namespace nuvra::platform {

struct TYerelBildirim {
    QString Ad; // the notification's name: one shown under the same name again replaces it
    QString Baslik;
    QString Metin;
    bool Ses = false;
    // The name of a notification of ours that this one takes the place of on screen (empty: none).
    QString Yerine;
};

class IBildirimMerkezi {
public:
    virtual ~IBildirimMerkezi() = default;
    // Presents the notification. False when the centre cannot show any (no session bus, no notification
    // server on it): it has said so once in the log, so the caller writes nothing more. Throws
    // std::runtime_error only for a failure of its own.
    virtual bool Sun(const TYerelBildirim& ABildirim) = 0;
    // The user clicked a shown notification; the argument is its name.
    std::function<void(const QString& AAd)> OnYerelBildirimAlindi;
    // A notification Sun accepted could not be shown after all (the server turned out to be missing); main
    // thread. The caller tells the user some other way.
    std::function<void(const TYerelBildirim& ABildirim)> OnGosterilemedi;
};

// The centre on the session bus of DBUS_SESSION_BUS_ADDRESS.
std::unique_ptr<IBildirimMerkezi> BildirimMerkeziOlustur();

} // namespace nuvra::platform
