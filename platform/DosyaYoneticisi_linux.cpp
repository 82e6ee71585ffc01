/*
 * Asks the file manager over D-Bus to show a file and falls back to opening its folder.
 * DosyaGoster tries the replacement first; without an application object or a bus connection it
 * opens the folder and reports false before returning. Otherwise the watcher's lambda reports once
 * the answer is in. The replacement and the bus address are statics without a lock, so calls must
 * stay on one thread.
 */
#include "platform/DosyaYoneticisi.h"
#include "platform/KabukAc.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QFileInfo>
#include <QUrl>

#include <memory>

namespace nuvra::platform {

namespace {

const QString kServis = QStringLiteral("org.freedesktop.FileManager1");
const QString kNesne = QStringLiteral("/org/freedesktop/FileManager1");
const QString kOzelBusAdi = QStringLiteral("nuvra-dosya-yoneticisi");
// A file manager that is not running yet is started by the bus first; give it time for that.
constexpr int kZamanAsimiMs = 10000;

TDosyaGosterici& Gosterici() {
    static TDosyaGosterici gosterici;
    return gosterici;
}

QString& BusAdresi() {
    static QString adres;
    return adres;
}

QDBusConnection Baglanti() {
    if (BusAdresi().isEmpty())
        return QDBusConnection::sessionBus();
    // Qt keeps connections by name, so later calls get the one already open under kOzelBusAdi.
    return QDBusConnection::connectToBus(BusAdresi(), kOzelBusAdi);
}

bool KlasoruAc(const QString& AYol) {
    return UrlAc(QUrl::fromLocalFile(QFileInfo(AYol).absolutePath()));
}

void Bildir(const TDosyaGosterSonucu& ASonuc, bool AGosterdi) {
    if (ASonuc)
        ASonuc(AGosterdi);
}

} // namespace

void DosyaGoster(const QString& AYol, TDosyaGosterSonucu ASonuc) {
    if (const TDosyaGosterici& g = Gosterici()) {
        g(AYol);
        Bildir(ASonuc, true);
        return;
    }
    // Without the application object there is no event loop to hear the answer on.
    if (!QCoreApplication::instance()) {
        KlasoruAc(AYol);
        Bildir(ASonuc, false);
        return;
    }
    QDBusConnection baglanti = Baglanti();
    if (!baglanti.isConnected()) {
        KlasoruAc(AYol);
        Bildir(ASonuc, false);
        return;
    }
    QDBusMessage mesaj =
        QDBusMessage::createMethodCall(kServis, kNesne, kServis, QStringLiteral("ShowItems"));
    mesaj << QStringList{QUrl::fromLocalFile(AYol).toString(QUrl::FullyEncoded)} << QString();
    // The application owns the watcher, so one still waiting at exit is deleted with it.
    auto* izleyici =
        new QDBusPendingCallWatcher(baglanti.asyncCall(mesaj, kZamanAsimiMs), QCoreApplication::instance());
    QObject::connect(izleyici, &QDBusPendingCallWatcher::finished, izleyici,
                     [AYol, ASonuc = std::move(ASonuc)](QDBusPendingCallWatcher* AIzleyici) {
                         // A timeout arrives as an error too, so a silent file manager leads to
                         // the folder after 10 seconds.
                         const bool gosterdi = !AIzleyici->isError();
                         // The watcher is still emitting its signal here, so its deletion waits
                         // for the event loop.
                         AIzleyici->deleteLater();
                         if (!gosterdi)
                             KlasoruAc(AYol);
                         Bildir(ASonuc, gosterdi);
                     });
}

TDosyaGosterici DosyaGostericiAyarla(TDosyaGosterici AGosterici) {
    TDosyaGosterici onceki = std::move(Gosterici());
    Gosterici() = std::move(AGosterici);
    return onceki;
}

void DosyaYoneticisiBusAyarla(const QString& AAdres) {
    // The old connection goes first, since connectToBus would otherwise return it for the new
    // address.
    if (!BusAdresi().isEmpty())
        QDBusConnection::disconnectFromBus(kOzelBusAdi);
    BusAdresi() = AAdres;
}

} // namespace nuvra::platform
