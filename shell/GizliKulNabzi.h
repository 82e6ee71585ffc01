#pragma once
// Shows a hidden tab's container for a moment, below the active tab's and so out of sight, and hides it
// again: after its page has moved to a new render process while hidden, that is what stops Qt WebEngine
// 6.4 from driving the display compositor at 60 frames a second for a view nobody sees (see
// TTMSFNCWebBrowser::OnRenderSureciDegisti). The page is "visible" for those few milliseconds only.

#include "platform/Zaman.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace nuvra {

class TGizliKulNabzi {
public:
    // How long the container stays shown: long enough for the engine to see the view shown before it is
    // hidden again (a show and hide within one turn of the event loop do not reach it).
    static constexpr std::uint32_t kNabizMs = 100;

    // AGorunmeli answers whether the container is to be shown when the pulse ends (its tab became the active
    // one meanwhile). Main thread.
    TGizliKulNabzi(QWidget& AKulu, std::function<bool()> AGorunmeli);
    ~TGizliKulNabzi();
    TGizliKulNabzi(const TGizliKulNabzi&) = delete;
    TGizliKulNabzi& operator=(const TGizliKulNabzi&) = delete;

    // Does nothing while the container is shown by its tab or while the window around it is hidden
    // (nothing would reach the engine); asked while a pulse runs, it pulses once more after it.
    void Vur();
    bool Suruyor() const { return FSuruyor; }

private:
    QPointer<QWidget> FKulu;
    std::function<bool()> FGorunmeli;
    bool FSuruyor = false;
    bool FTekrar = false;
    std::shared_ptr<bool> FCanli = std::make_shared<bool>(true);
};

} // namespace nuvra
