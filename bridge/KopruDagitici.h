#pragma once
// The bridge command dispatcher: every navigation of the three views passes it (OnBeforeNavigate), posted
// web messages reach it, it runs the command of a bridge URL from its table and sends the replies. It
// applies the command-source rule (bridge/KopruGuvenligi.h) on every road by which a page reaches the
// program. What it needs of the window goes through IKopruPenceresi; the window holds one and forwards
// its events to it.
//
// Page text reaches the log only through the bridge's log forms (bridge/KopruLogGizleme.h): credentials
// masked, control characters escaped.
//
// Thread rules: main thread only, like the window.

#include "bridge/CevapAdresi.h"
#include "bridge/KopruPenceresi.h"
#include "engines/WebBrowser.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>

class QObject;

namespace nuvra {

class TNuvraMNativeBridge;

class TKopruDagitici {
public:
    explicit TKopruDagitici(IKopruPenceresi& APencere);
    ~TKopruDagitici();
    TKopruDagitici(const TKopruDagitici&) = delete;
    TKopruDagitici& operator=(const TKopruDagitici&) = delete;

    // OnBeforeNavigate of all three views: applies the navigation rules to an ordinary navigation and
    // runs the command of a bridge URL (the view never navigates to one). Commands are taken only from
    // frames of the ecosystem's hosts and from the program's own local pages. ASender is the web view, or
    // the object KomutIsle was given.
    void OnceGezinme(QObject* ASender, TTMSFNCCustomWebBrowserBeforeNavigateParams& AParams);
    // OnWebMessageReceived of all three views: a posted command (object or its JSON text) goes to the
    // dispatcher as coming from the posting frame.
    void WebMesaji(QObject* ASender, TTMSFNCWebBrowserWebMessageReceivedParams& AParams);
    // Hooks AWb's web messages and its bridge-object calls (the latter to the source rule).
    void WebMesajBagla(TTMSFNCWebBrowser* AWb);
    // Wraps a command JSON text into a bridge URL and dispatches it; the command counts as coming from
    // ASender's current document.
    void KomutIsle(QObject* ASender, const QString& AJson);
    // AKaynak as the engine vouched for it, else ASender's current document; logs one line when dropped,
    // naming ANe (a command, or the host-object member a page called).
    bool KopruKaynagiKabul(QObject* ASender, const QString& AKaynak,
                           const QString& ANe = QStringLiteral("komut"));
    // Gives a bridge object published on AWb the question whether the calling document may have secrets,
    // and the road of its later replies (AWb and the document calling).
    static void BelgeSorusuKur(TNuvraMNativeBridge& AKopru, TTMSFNCWebBrowser* AWb);

    // One command as the dispatcher read it; lives while its handler runs (closures that reply later copy
    // what they need).
    struct TKomut {
        QString Cmd;    // the name as the page wrote it
        QString Params; // plain value text of the envelope's params
        QString Cb;     // callback id; empty: the command never replies
        QObject* Gonderen = nullptr;
        TCevapAdresi Adres; // the sending view and the document it showed (bridge/CevapAdresi.h)
    };

private:
    // How a handler's failure ends: the log line (tag + message; none without a tag) and the reply that
    // goes back instead (none without a maker).
    struct THataKurali {
        enum class TSeviye { Hata, Uyari };
        TSeviye Seviye = TSeviye::Hata;
        QString Etiket;
        QString (*Cevap)(const QString& AMesaj) = nullptr;
        bool Gizli = false; // the reply goes the secret road (GizliCevapla)
    };
    using TIsleyici = void (*)(TKopruDagitici&, const TKomut&);
    struct TKomutSatiri {
        // A row without a rule fails as the dispatcher's own catch does.
        TKomutSatiri(TIsleyici AIs) : Is(AIs) {}
        TKomutSatiri(TIsleyici AIs, THataKurali AHata) : Is(AIs), Hata(std::move(AHata)) {}
        TIsleyici Is = nullptr;
        THataKurali Hata;
    };
    // Command name (lower case) -> its row (bridge/KopruKomutlari.cpp).
    static const std::map<QString, TKomutSatiri>& KomutTablosu();
    // Runs AIs; a failure ends as AKural says, for the command AKomut.
    void Korumali(const TKomut& AKomut, const THataKurali& AKural, const std::function<void()>& AIs);

    void KomutIsleKaynakli(QObject* ASender, const QString& AJson, const QString& AKaynak);
    TTMSFNCWebBrowser* HedefGorunum(const QString& AHedef, int* ASekme = nullptr) const;
    // Every reply goes to the sending view's document alone (bridge/CevapAdresi.h); one that carries a
    // secret (tokens, account or message data, the user's files) only while that document is the
    // ecosystem's.
    void KomutCevapla(const TKomut& AKomut, const QString& AJson);
    void GizliCevapla(const TKomut& AKomut, const QString& AJson);
    void WebviewNavigate(const QString& AHedef);
    TNuvraMNativeBridge* Kopru() const { return FPencere.KopruNesnesi(); }

    IKopruPenceresi& FPencere;
    // Lowered on destruction so that replies scheduled for later do nothing afterwards.
    std::shared_ptr<bool> FCanli = std::make_shared<bool>(true);
};

} // namespace nuvra
