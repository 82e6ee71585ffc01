#pragma once
// The two Qt objects through which the default engine hears its page: the page itself (navigation
// requests) and the engine's own channel object (web messages and bridge URLs handed over by the injected
// script). Both only forward to handlers the engine sets and clears; with no handler they stay inert.
//
// Thread rules: main thread only.

#include <QObject>
#include <QWebEnginePage>

#include <functional>

namespace nuvra {

class TVarsayilanSayfa : public QWebEnginePage {
    Q_OBJECT
public:
    using TKabulIsleyici = std::function<bool(const QUrl& AUrl, NavigationType AType, bool AAnaCerceve)>;

    TVarsayilanSayfa(QWebEngineProfile* AProfil, QObject* AParent) : QWebEnginePage(AProfil, AParent) {}

    // Decides every navigation request; without a handler (the engine is down) nothing more loads.
    TKabulIsleyici OnKabul;

protected:
    bool acceptNavigationRequest(const QUrl& AUrl, NavigationType AType, bool AAnaCerceve) override {
        return OnKabul ? OnKabul(AUrl, AType, AAnaCerceve) : false;
    }
};

// Published on the page's web channel under kVarsayilanIcNesneAdi. The channel is bound to the engine's own
// script world, so only the engine's injected script calls these methods: ACerceve is the sending frame as
// that script determined it (the main frame's URL, or a sub-frame's origin as the browser vouched for it).
class TVarsayilanIcKanal : public QObject {
    Q_OBJECT
public:
    using TIsleyici = std::function<void(const QString& ADeger, const QString& ACerceve)>;

    using QObject::QObject;

    TIsleyici OnMesaj;
    TIsleyici OnKopru;

    Q_INVOKABLE void mesaj(const QString& AJson, const QString& ACerceve) {
        if (OnMesaj)
            OnMesaj(AJson, ACerceve);
    }
    Q_INVOKABLE void kopru(const QString& AUrl, const QString& ACerceve) {
        if (OnKopru)
            OnKopru(AUrl, ACerceve);
    }
};

} // namespace nuvra
