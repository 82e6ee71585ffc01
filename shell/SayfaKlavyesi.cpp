/*
 * Fits the page to the on-screen keyboard. Gosterildi works out the height left above the
 * keyboard, has the window laid out again and sends that height to the page in a script; Gizlendi
 * does the same with the script for a closed keyboard. Both stop early when PellanSayfasindaAtla
 * says so. KapatGuvenli closes the keyboard from the program's side and ends in Gizlendi.
 */
#include "shell/SayfaKlavyesi.h"

#include "app/uMatrixLogger.h"
#include "base/HataKorumasi.h"
#include "base/UrlLogFormu.h"
#include "bridge/SayfaBetikleri.h"

#include <algorithm>
#include <exception>

namespace nuvra {

void TSayfaKlavyesi::BetigiUygula(const QString& ABetik) {
    FPencere.JsCalistir(ABetik);
    FPencere.SosyalGorunumdeCalistir(ABetik);
}

// True tells the caller to stop: neither layout nor script may follow for this page.
bool TSayfaKlavyesi::PellanSayfasindaAtla(const QString& AYon) {
    if (!FPencere.PellanSayfasiMi())
        return false;
    TMatrixLogger::Info(QStringLiteral("[OT437+OT337h] Pellan/discover aktif - klavye ") + AYon +
                        QStringLiteral(" TabControl resize ATLANDI: ") +
                        UrlLogFormu(FPencere.AktifWebUrlAl()) + QStringLiteral(" | sonUrlNuvra=") +
                        UrlLogFormu(FPencere.KlavyeNuvraSonUrl()).left(60));
    return true;
}

void TSayfaKlavyesi::Gosterildi(const QRect& ABounds) {
    try {
        TMatrixLogger::Info(QStringLiteral("[OT316_KALICI-KLAVYE-AC] FMX Bounds.Height(ham): ") +
                            QString::number(ABounds.height()));
        if (PellanSayfasindaAtla(QStringLiteral("Shown")))
            return;
        TMatrixLogger::Warning(QStringLiteral(
            "[TODO-MSW] klavye yuksekligi olculmedi - sayfanin bildirdigi deger kullaniliyor"));
        double olcek = FPencere.KlavyeEkranOlcegi();
        // Written as a negation so that NaN is caught as well as zero and negative values; the
        // scale is a divisor below.
        if (!(olcek > 0.1))
            olcek = 1.0;
        const double klavyeCss = ABounds.height() / olcek;
        double formH = std::max<double>(FPencere.KlavyePencereYuksekligi(), FPencere.KlavyeEkranYuksekligi());
        if (olcek > 1.0)
            formH /= olcek;
        // Example at scale 2: a keyboard of 600 is 300 in page units, a height of 1600 becomes
        // 800, and 500 is left. With a keyboard of 1400 only 100 would be left, and the page is
        // told 200.
        const int icerikH = std::max(200, static_cast<int>(formH - klavyeCss));
        FPencere.BarVeIcerikDiz();
        TMatrixLogger::Info(
            QStringLiteral("[OT316_KALICI-KLAVYE-AC] olcek=%f klavyeCss=%f formH=%f icerikH=%d"),
            {olcek, klavyeCss, formH, icerikH});
        BetigiUygula(KlavyeAcikBetigi(icerikH));
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT316_KALICI-KLAVYE-AC] hata: ") + HataMetni(e));
    }
}

void TSayfaKlavyesi::Gizlendi() {
    try {
        TMatrixLogger::Info(QStringLiteral("[OT316_KALICI-KLAVYE-KAP] Klavye gizlendi"));
        if (PellanSayfasindaAtla(QStringLiteral("Hidden")))
            return;
        FPencere.BarVeIcerikDiz();
        TMatrixLogger::Info(QStringLiteral("[OT437b-KLAVYE-KAP] navBar(46)+icerikLA Client H=") +
                            QString::number(FPencere.KlavyePencereYuksekligi()));
        BetigiUygula(KlavyeKapaliBetigi());
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT316_KALICI-KLAVYE-KAP] hata: ") + HataMetni(e));
    }
}

void TSayfaKlavyesi::KapatGuvenli(const QString& AKaynak) {
    TMatrixLogger::Info(QStringLiteral("[OT290-KLAVYE-KAPAT] kaynak=") + AKaynak);
    Korumali(QStringLiteral("[OT316-KLAVYE-KAPAT] TabControl reset hata: "),
             [this] { FPencere.TabControlBoyutAyarla(QStringLiteral("KlavyeKapatGuvenli")); });
    FPencere.JsCalistir(KlavyeKapatBetigi());
    TMatrixLogger::Info(QStringLiteral("[OT316r-KLAVYE-KAPAT] FormVirtualKeyboardHidden manuel tetiklenir"));
    // Called directly, so the layout and the page are reset without waiting for the keyboard's own
    // hidden event. If that event comes too, the same steps simply run again.
    Gizlendi();
}

} // namespace nuvra
