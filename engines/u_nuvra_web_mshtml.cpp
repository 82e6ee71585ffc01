#include "engines/u_nuvra_web_mshtml.h"

#include "app/uMatrixLogger.h"

namespace nuvra {

TNuvraMshtmlWebBrowser::TNuvraMshtmlWebBrowser(TTMSFNCWebBrowser& AKontrol) : FKontrol(AKontrol) {
    FBagMenu = true;
}

void TNuvraMshtmlWebBrowser::Initialize() {
    // No host means no OnInitialized: the control's script queue stays closed and the view stays empty.
    if (FHostHatasiYazildi)
        return;
    FHostHatasiYazildi = true;
    TMatrixLogger::Warning(LogOneki() +
                           QStringLiteral("tarayici barindiricisi olusturulamadi - web gorunumu bos kalir"));
}

void TNuvraMshtmlWebBrowser::ExecuteJavaScript(const QString& AScript,
                                               TTMSFNCWebBrowserJavaScriptCompleteEvent ACompletion,
                                               TScriptZincirOlayi AChain) {
    // Nothing can run a script without a host: complete at once with an empty result, then chain. The
    // control guards the completion, so a throwing caller's handler cannot stop the chain.
    if (ACompletion)
        ACompletion(QString());
    if (AChain)
        AChain();
}

std::unique_ptr<ITMSFNCCustomWebBrowser> TNuvraMshtmlServis::DoCreateWebBrowser(TTMSFNCWebBrowser& AValue) {
    return std::make_unique<TNuvraMshtmlWebBrowser>(AValue);
}

} // namespace nuvra
