#pragma once
// The wire vocabulary of the freedesktop Secret Service over D-Bus: its names and the secret structure
// (signature "(oayays)": session, algorithm parameters, value, content type), with the marshalling QtDBus
// needs. Shared by the program's client and the tests' keyring fixture, so both speak exactly one form.

#include <QByteArray>
#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

namespace nuvra::platform {

inline const QString kGizliServis = QStringLiteral("org.freedesktop.secrets");
inline const QString kGizliServisNesnesi = QStringLiteral("/org/freedesktop/secrets");
inline const QString kGizliServisArayuzu = QStringLiteral("org.freedesktop.Secret.Service");
inline const QString kGizliKoleksiyonArayuzu = QStringLiteral("org.freedesktop.Secret.Collection");
inline const QString kGizliOgeArayuzu = QStringLiteral("org.freedesktop.Secret.Item");
inline const QString kGizliOturumArayuzu = QStringLiteral("org.freedesktop.Secret.Session");
inline const QString kDBusOzellikArayuzu = QStringLiteral("org.freedesktop.DBus.Properties");

struct TGizliServisDegeri {
    QDBusObjectPath Oturum;
    QByteArray Parametreler;
    QByteArray Deger;
    QString IcerikTuru;
};

inline QDBusArgument& operator<<(QDBusArgument& AArguman, const TGizliServisDegeri& ADeger) {
    AArguman.beginStructure();
    AArguman << ADeger.Oturum << ADeger.Parametreler << ADeger.Deger << ADeger.IcerikTuru;
    AArguman.endStructure();
    return AArguman;
}

inline const QDBusArgument& operator>>(const QDBusArgument& AArguman, TGizliServisDegeri& ADeger) {
    AArguman.beginStructure();
    AArguman >> ADeger.Oturum >> ADeger.Parametreler >> ADeger.Deger >> ADeger.IcerikTuru;
    AArguman.endStructure();
    return AArguman;
}

// A reply argument as T, whether QtDBus handed it over demarshalled or still as a D-Bus argument.
template <typename T> T DBusCevir(const QVariant& ADeger) {
    if (ADeger.canConvert<QDBusArgument>())
        return qdbus_cast<T>(ADeger.value<QDBusArgument>());
    return ADeger.value<T>();
}

// Registers the structure, attribute maps and object-path lists with QtDBus; once per process.
inline void GizliServisTurleriniKaydet() {
    static const bool kayitli = [] {
        qDBusRegisterMetaType<TGizliServisDegeri>();
        qDBusRegisterMetaType<QMap<QString, QString>>();
        qDBusRegisterMetaType<QList<QDBusObjectPath>>();
        return true;
    }();
    (void)kayitli;
}

} // namespace nuvra::platform

Q_DECLARE_METATYPE(nuvra::platform::TGizliServisDegeri)
