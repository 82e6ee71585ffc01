/*
 * Downloads a list of links as text and turns such text into items. The functions do not call one
 * another: OneCikanlarAdresi builds an address for the request, OneCikanlariGetir delivers the raw
 * body, and OneCikanlariAyristir reads it. Downloading happens on a worker, while the callback is
 * queued to the main thread.
 */
#include "shell/OneCikanlar.h"

#include "app/uMatrixLogger.h"
#include "base/HataKorumasi.h"
#include "platform/Zaman.h"
#include "services/HttpIstemci.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <exception>

namespace nuvra {

namespace {

// Lets a field be written as a string, a boolean or a number: false and "False" both switch an
// item off. Null, arrays and objects give an empty text. Numbers keep six significant digits, so
// 1234567 becomes "1.23457e+06".
QString DegerMetni(const QJsonValue& ADeger) {
    if (ADeger.isString())
        return ADeger.toString();
    if (ADeger.isBool())
        return ADeger.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (ADeger.isDouble())
        return QString::number(ADeger.toDouble());
    return {};
}

} // namespace

std::optional<QList<TOneCikan>> OneCikanlariAyristir(const QString& AJson, const QString& AAnaSite) {
    // Broken JSON yields a null document, which fails the array test just as an object does. An
    // empty array passes and gives an empty list, which callers can tell from nullopt.
    const QJsonDocument belge = QJsonDocument::fromJson(AJson.toUtf8());
    if (!belge.isArray())
        return std::nullopt;
    QList<TOneCikan> ogeler;
    for (const QJsonValue d : belge.array()) {
        if (!d.isObject())
            continue;
        const QJsonObject o = d.toObject();
        // An item without "aktif" is kept, and so is one with 0 or null there; only the text
        // "false" drops it.
        if (o.contains(QLatin1String("aktif")) &&
            DegerMetni(o.value(QLatin1String("aktif")))
                    .compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            continue;
        TOneCikan oge;
        oge.Ad = DegerMetni(o.value(QLatin1String("ad"))).trimmed();
        oge.Link = DegerMetni(o.value(QLatin1String("link"))).trimmed();
        // The default stands in for a missing key only; an "ikon" that is present but empty stays
        // empty.
        oge.Ikon = o.contains(QLatin1String("ikon")) ? DegerMetni(o.value(QLatin1String("ikon")))
                                                     : QStringLiteral("🔗");
        if (oge.Ad.isEmpty() || oge.Link.isEmpty())
            continue;
        // A blank AAnaSite switches this test off. The whole text is compared, so a trailing slash
        // on one side makes the links differ.
        if (!AAnaSite.trimmed().isEmpty() && oge.Link.compare(AAnaSite.trimmed(), Qt::CaseInsensitive) == 0)
            continue;
        ogeler << oge;
    }
    return ogeler;
}

QString OneCikanlarAdresi(const QString& AKimlikSunucusu) {
    return QStringLiteral("https://") + AKimlikSunucusu +
           QStringLiteral("/x/x2kimlik/web/menu/one_cikanlar.json");
}

void OneCikanlariGetir(const TOneCikanGetirme& AGetirme, std::function<void(const QString& AJson)> ASonuc) {
    // The request is copied into the job because the caller's object may be gone when the worker
    // runs.
    platform::Zaman().Isci([g = AGetirme, sonuc = std::move(ASonuc)] {
        try {
            THttpIstemci istemci;
            istemci.Ayarlar().BaglantiZamanAsimiMs = g.BaglantiZamanAsimiMs;
            istemci.Ayarlar().YanitZamanAsimiMs = g.YanitZamanAsimiMs;
            // The download stops at the limit, so a document too large never enters memory.
            istemci.Ayarlar().GovdeSiniri = g.EnFazlaBayt;
            const THttpSonuc s = istemci.Get(g.Adres);
            if (!s && s.Hata().Tur == THttpHataTuru::htBoyut) {
                TMatrixLogger::Warning(QStringLiteral("[OT508-ONECIKAN] fetch hata: belge cok buyuk (") +
                                       s.HataMetni() + QLatin1Char(')'));
                return;
            }
            if (!s) {
                TMatrixLogger::Warning(QStringLiteral("[OT508-ONECIKAN] fetch hata: ") + s.HataMetni());
                return;
            }
            const THttpYanit& y = s.Yanit();
            if (y.Durum != 200) {
                TMatrixLogger::Warning(QStringLiteral("[OT508-ONECIKAN] fetch hata: HTTP ") +
                                       QString::number(y.Durum));
                return;
            }
            const QString metin = QString::fromUtf8(y.Govde).trimmed();
            // An empty body ends quietly, with neither a warning nor a call.
            if (metin.isEmpty())
                return;
            // The callback runs later on another thread, out of reach of the catch below, so it
            // gets a guard of its own. It captures copies because the worker's locals are gone by
            // then.
            platform::Zaman().AnaKuyruk([sonuc, metin] {
                Korumali(QStringLiteral("[OT508-ONECIKAN] render hata: "), [&] { sonuc(metin); });
            });
        } catch (const std::exception& e) {
            TMatrixLogger::Warning(QStringLiteral("[OT508-ONECIKAN] fetch hata: ") + HataMetni(e));
        }
    });
}

} // namespace nuvra
