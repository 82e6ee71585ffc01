// The main window's keys: reload, zoom, tab switch and quit. A key reaches keyPressEvent only when no page
// handled it (the engine hands unhandled key events to the view's parents) or when the focus is outside
// the views.

#include "app/uMatrixLogger.h"
#include "base/HataKorumasi.h"
#include "shell/u_nuvra_webform.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace nuvra {

// KisayolBul turns key and modifiers into a TKisayol and KisayolUygula acts on it. The flag is
// assigned only once KisayolUygula returns, so an action that throws does not count as handled.
void Tf_nuvra_webform::keyPressEvent(QKeyEvent* AEvent) {
    bool islendi = false;
    Korumali(QStringLiteral("[OT289-KISAYOL] hata: "),
             [&] { islendi = KisayolUygula(KisayolBul(AEvent->key(), AEvent->modifiers())); });
    // An accepted event stops here; the base class ignores a key it does not use, which lets the
    // event travel on to a parent.
    if (islendi)
        AEvent->accept();
    else
        QWidget::keyPressEvent(AEvent);
}

// The result tells whether the key is a shortcut, not whether something changed: a reload without
// a view, or a switch to the tab already shown, still returns true.
bool Tf_nuvra_webform::KisayolUygula(TKisayol AKisayol) {
    TTMSFNCWebBrowser* wb = AktifWebBrowser();
    const QString sekme = QString::number(FAktifTab);
    switch (AKisayol) {
    case TKisayol::Yok:
        return false;
    case TKisayol::Yenile:
        TMatrixLogger::Info(QStringLiteral("[OT289-KISAYOL] yenile (FAktifTab=") + sekme +
                            QStringLiteral(")"));
        if (wb)
            wb->Reload();
        return true;
    case TKisayol::OnbelleksizYenile:
        TMatrixLogger::Info(QStringLiteral("[OT289-KISAYOL] onbelleksiz yenile (FAktifTab=") + sekme +
                            QStringLiteral(")"));
        if (wb)
            wb->OnbelleksizYenile();
        return true;
    case TKisayol::Buyut:
        YakinlikDegistir(1);
        return true;
    case TKisayol::Kucult:
        YakinlikDegistir(-1);
        return true;
    case TKisayol::YakinlikSifirla:
        YakinlikDegistir(0);
        return true;
    case TKisayol::Sekme0:
        if (FAktifTab != 0)
            nuvra_goster({});
        return true;
    case TKisayol::Sekme1:
    case TKisayol::Sekme2: {
        // Both keys share this body. The sign-in test comes first, so a signed-out user gets the
        // toast even when the target tab is already in front.
        const int hedef = AKisayol == TKisayol::Sekme1 ? 1 : 2;
        // As the bar allows: the two apps need a sign-in.
        if (!LoginVarMi())
            GirisGerekToast();
        else if (FAktifTab != hedef)
            hedef == 1 ? nuvram_goster({}) : nuvras_goster({});
        return true;
    }
    case TKisayol::Cik:
        TMatrixLogger::Info(QStringLiteral("[OT289-KISAYOL] Ctrl+Q -> cikis"));
        ProgramdanCik();
        return true;
    }
    // Every case above returns, so only a value outside the listed ones gets here, and it counts
    // as unhandled.
    return false;
}

void Tf_nuvra_webform::YakinlikDegistir(int AYon) {
    TTMSFNCWebBrowser* wb = AktifWebBrowser();
    if (!wb)
        return;
    const int tab = AnasayfayaDus(FAktifTab);
    // 0 goes straight to 1.0; 1 and -1 step from the zoom the view has now, not from the stored
    // one.
    const double yeni = AYon == 0 ? 1.0 : YakinlikAdimi(wb->Yakinlik(), AYon);
    wb->YakinlikAyarla(yeni);
    FKabukAyarlari.YakinlikYaz(tab, yeni);
    // Rounded because a double can fall just short: 1.15 * 100 is 114.99..., which truncation
    // would log as 114%.
    TMatrixLogger::Info(QStringLiteral("[OT289-KISAYOL] yakinlik sekme=") + QString::number(tab) +
                        QStringLiteral(" -> ") + QString::number(qRound(yeni * 100)) + QStringLiteral("%"));
}

void Tf_nuvra_webform::YakinliklariGeriYukle() {
    for (int tab = 0; tab < 3; ++tab) {
        const double y = FKabukAyarlari.Yakinlik(tab);
        // A stored 1.0, which is also what a reset writes, leaves the view untouched. A tab
        // without a view is skipped and keeps its stored value.
        if (TTMSFNCWebBrowser* wb = Gorunum(tab); wb && y != 1.0) {
            wb->YakinlikAyarla(y);
            TMatrixLogger::Info(QStringLiteral("[OT289-KISAYOL] yakinlik geri yuklendi sekme=") +
                                QString::number(tab) + QStringLiteral(" ") +
                                QString::number(qRound(y * 100)) + QStringLiteral("%"));
        }
    }
}

void Tf_nuvra_webform::ProgramdanCik() {
    // Set before close(): KapatmaKabulEdilsinMi accepts the close at once when it sees this flag,
    // instead of hiding the window to the tray or showing the first-close hint.
    FCikiliyor = true;
    close();
    // A hidden window does not end the event loop by closing.
    QCoreApplication::quit();
}

} // namespace nuvra
