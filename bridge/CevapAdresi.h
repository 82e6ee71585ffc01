#pragma once
// Where a bridge reply goes: the view that sent the command and the document it showed then. A reply
// reaches that view alone (never the other views), and only while it still shows that document (a view
// that navigated, reloaded or lost its render process meanwhile gets nothing), and only when that
// document is one commands are taken from (a page of the ecosystem or the program's own page of that
// view; the main frame hears the reply, so an ecosystem frame inside a foreign page gets none). A reply
// that carries a secret (tokens, account or message data, the user's files) needs a document of the
// ecosystem (bridge/KopruGuvenligi.h, GizliBilgiAlabilir). A reply that may not go is dropped with one
// log line.
//
// Thread rules: main thread only, like the views.

#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>

namespace nuvra {

class TTMSFNCWebBrowser;

struct TCevapAdresi {
    QPointer<TTMSFNCWebBrowser> Gorunum;
    std::uint64_t Belge = 0;

    // The document AWb shows now; an empty address (nothing ever reaches it) without a view.
    static TCevapAdresi Simdiki(TTMSFNCWebBrowser* AWb);
};

// Sends window.qzCevap(ACbId, AJson) to AAdres as the rules above say; true when it went. An empty
// callback id or reply sends nothing (one line).
bool CevapGonder(const TCevapAdresi& AAdres, const QString& ACbId, const QString& AJson, bool AGizli);

// A reply road bound to one address: what the bridge object's later replies (a chosen file, a shared
// file) travel by.
using TCevapYolu = std::function<void(const QString& ACbId, const QString& AJson)>;
TCevapYolu CevapYolu(const TCevapAdresi& AAdres, bool AGizli);

} // namespace nuvra
