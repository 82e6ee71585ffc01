#include "bridge/KopruDagitici.h"

#include "app/uMatrixLogger.h"
#include "app/YerlesikAyarlar.h"
#include "base/UrlLogFormu.h"
#include "bridge/KopruGuvenligi.h"
#include "bridge/KopruLogGizleme.h"
#include "bridge/KopruNesnesi.h"
#include "bridge/KopruZarfi.h"

#include <QPointer>

#include <exception>

namespace nuvra {

namespace {

const QString kUlastiBetigi = QStringLiteral("try{window._nuvraKopruUlasti=true;}catch(e){}");

QString Mesaj(const std::exception& AHata) {
    return QString::fromUtf8(AHata.what());
}

// Runs AIs and ignores its errors: the window's seams keep their own.
template <typename F> void Sessiz(F&& AIs) {
    try {
        AIs();
    } catch (...) {
    }
}

// Runs AIs; an exception becomes the error line AEtiket + its message.
template <typename F> void HataSatiriyla(const QString& AEtiket, F&& AIs) {
    // Calls may be nested: the innermost one catches the exception and logs it under its own tag,
    // and the outer block carries on after it.
    try {
        AIs();
    } catch (const std::exception& e) {
        TMatrixLogger::Error(AEtiket + Mesaj(e));
    } catch (...) {
        TMatrixLogger::Error(AEtiket + QStringLiteral("bilinmeyen hata"));
    }
}

// Page text in a log line: credentials masked, cut, control characters escaped.
QString L(const QString& AMetin, qsizetype AEnFazla = -1) {
    return KopruLogMetni(AMetin, AEnFazla);
}
QString LU(const QString& AUrl, qsizetype AEnFazla = -1) {
    return KopruUrlLogMetni(AUrl, AEnFazla);
}

} // namespace

TKopruDagitici::TKopruDagitici(IKopruPenceresi& APencere) : FPencere(APencere) {}

// The flag is shared, so a closure holding its own copy of the pointer can still read false after
// this object is gone.
TKopruDagitici::~TKopruDagitici() {
    *FCanli = false;
}

// Runs on after a failure only: success returns straight from the try block. The log line and the
// reply are independent, so a rule may ask for both, either or neither.
void TKopruDagitici::Korumali(const TKomut& AKomut, const THataKurali& AKural,
                              const std::function<void()>& AIs) {
    QString mesaj;
    try {
        AIs();
        return;
    } catch (const std::exception& e) {
        mesaj = Mesaj(e);
    } catch (...) {
        mesaj = QStringLiteral("bilinmeyen hata");
    }
    if (!AKural.Etiket.isEmpty()) {
        if (AKural.Seviye == THataKurali::TSeviye::Uyari)
            TMatrixLogger::Warning(AKural.Etiket + mesaj);
        else
            TMatrixLogger::Error(AKural.Etiket + mesaj);
    }
    if (!AKural.Cevap)
        return;
    // The error reply follows the same road as the command's normal one, so a command that answers
    // one view in secret does not have its failure sent to all views.
    if (AKural.Gizli)
        GizliCevapla(AKomut, AKural.Cevap(mesaj));
    else
        KomutCevapla(AKomut, AKural.Cevap(mesaj));
}

// ---- navigations ----

void TKopruDagitici::OnceGezinme(QObject* ASender, TTMSFNCCustomWebBrowserBeforeNavigateParams& AParams) {
    HataSatiriyla(QStringLiteral("[OT137d-URLscheme] hata: "), [&] {
        const QString url = AParams.URL;
        auto* wb = qobject_cast<TTMSFNCWebBrowser*>(ASender);
        const bool kopru = KopruKomutBaslangici(url).has_value();

        // Foreign hosts open in the user's browser and never load here. A bridge URL is never handed outside,
        // whatever its host: its text is a command, possibly with credentials.
        if (!kopru && FPencere.DisLinkMi(url)) {
            AParams.Cancel = true;
            TMatrixLogger::Info(QStringLiteral("[OT329b-EKO] BeforeNavigate -> dis Chrome ac: ") +
                                LU(url, 200));
            HataSatiriyla(QStringLiteral("[OT329b-EKO] disLinkAc hata: "), [&] { DisLinkAc(url); });
            return;
        }

        // Ordinary web navigation that will load here: remember it, and keep the view off remote pages
        // while offline. Cancelled navigations (external links, bridge URLs) are neither the tab's last URL
        // nor watched, so no recovery path ever sends the view to them.
        if (!kopru && url.startsWith(QLatin1String("http"), Qt::CaseInsensitive) &&
            !url.contains(QLatin1String("/__qz/"), Qt::CaseInsensitive) &&
            !url.contains(QLatin1String("qzbridge"), Qt::CaseInsensitive)) {
            const int sekme = FPencere.GorunumSekmesi(ASender);
            FPencere.SonUrlAyarla(sekme, url);
            FPencere.OfflineAktifAyarla(sekme, false);
            if (wb) {
                if (!FPencere.KimlikSayfasiMi(url)) {
                    bool cevrimici = true;
                    Sessiz([&] { cevrimici = FPencere.InternetVarMi(); });
                    if (!cevrimici) {
                        AParams.Cancel = true;
                        TMatrixLogger::Warning(
                            QStringLiteral("[OT395k] Internet YOK -> navigate IPTAL + offline ekran. url=") +
                            UrlLogFormu(url));
                        Sessiz([&] { FPencere.OfflineEkranGoster(wb, url, false); });
                        return;
                    }
                    Sessiz([&] { FPencere.OfflineWatchdogBaslat(wb, url); });
                } else {
                    Sessiz([&] { FPencere.SunucuUlasimKontrolAsync(wb, url); });
                }
            }
        }

        if (!kopru) {
            Sessiz([&] { FPencere.GezinmeBildir(ASender, url); });
            return;
        }

        // A bridge URL: the view never navigates to it.
        AParams.Cancel = true;
        if (!KopruKaynagiKabul(ASender, AParams.KaynakCerceve))
            return;
        TMatrixLogger::Info(QStringLiteral("[OT137j-URLscheme] BeforeNavigate yakalandi: ") + LU(url, 200));
        TMatrixLogger::Warning(QStringLiteral("[OT654e-KOPRU-GIRIS] mesaj ulasti, uzunluk=") +
                               QString::number(url.length()));
        if (wb)
            Sessiz([&] { wb->ExecuteJavaScript(kUlastiBetigi); });

        const QString komutMetni = KopruKomutMetni(url).value_or(QString());
        TMatrixLogger::Info(QStringLiteral("[OT137d-URLscheme] cmd JSON: ") + L(komutMetni, 200));
        const std::optional<TKopruZarfi> zarf = KopruZarfiOku(komutMetni);
        if (!zarf)
            return;
        QString satir = QStringLiteral("[OT137d-URLscheme] cmd=") + L(zarf->Cmd) +
                        QStringLiteral(" params=") + L(zarf->Params, 200);
        if (!zarf->Cb.isEmpty())
            satir += QStringLiteral(" _cb=") + L(zarf->Cb);
        TMatrixLogger::Info(satir);

        const auto& tablo = KomutTablosu();
        const auto it = tablo.find(KomutAdiKucuk(zarf->Cmd));
        if (it == tablo.end()) {
            TMatrixLogger::Info(QStringLiteral("[OT137d-URLscheme] Bilinmeyen cmd: ") + L(zarf->Cmd));
            return;
        }
        // Every handler's failure ends here, as its row says (by default the dispatcher's own line).
        const TKomut komut{zarf->Cmd, zarf->Params, zarf->Cb, ASender, TCevapAdresi::Simdiki(wb)};
        THataKurali kural = it->second.Hata;
        if (kural.Etiket.isEmpty() && !kural.Cevap)
            kural.Etiket = QStringLiteral("[OT137d-URLscheme] hata: ");
        Korumali(komut, kural, [&] { it->second.Is(*this, komut); });
    });
}

bool TKopruDagitici::KopruKaynagiKabul(QObject* ASender, const QString& AKaynak, const QString& ANe) {
    auto* wb = qobject_cast<TTMSFNCWebBrowser*>(ASender);
    QString kaynak = AKaynak;
    if (kaynak.isEmpty() && wb)
        kaynak = wb->GetURL();
    // A data: document counts only when this view's program loaded it itself.
    const TKopruKaynagi k = KopruKaynagiDegerlendir(
        kaynak, [wb](const QString& AVeriUrl) { return wb && wb->KendiBelgesiMi(AVeriUrl); });
    if (!k.Kabul) {
        // A foreign page can send these by the thousand: one line a second per source and view, the rest
        // summarised.
        const QString kaynakGorunum =
            L(k.Koken) + QStringLiteral(" gorunum=") + (wb ? wb->objectName() : QStringLiteral("(yok)"));
        TMatrixLogger::TekrarliUyari(
            QStringLiteral("[OT137s-KOPRU-KAYNAK] reddedildi (ekosistem disi kaynak): ") + kaynakGorunum,
            QStringLiteral("[OT137s-KOPRU-KAYNAK] ") + L(ANe, 80) +
                QStringLiteral(" reddedildi (ekosistem disi kaynak): ") + kaynakGorunum);
    }
    return k.Kabul;
}

// Any text other than the two names, the empty one included, means tab 0. ASekme is written even
// when that tab has no view and the result is null.
TTMSFNCWebBrowser* TKopruDagitici::HedefGorunum(const QString& AHedef, int* ASekme) const {
    int sekme = 0;
    if (AHedef.compare(QLatin1String("nuvras"), Qt::CaseInsensitive) == 0)
        sekme = 2;
    else if (AHedef.compare(QLatin1String("nuvram"), Qt::CaseInsensitive) == 0)
        sekme = 1;
    if (ASekme)
        *ASekme = sekme;
    return FPencere.SekmeGorunumu(sekme);
}

void TKopruDagitici::BelgeSorusuKur(TNuvraMNativeBridge& AKopru, TTMSFNCWebBrowser* AWb) {
    // The object answers secrets only to the view's current main-frame document, checked at call time.
    AKopru.BelgeSorusuAyarla(
        [wb = QPointer<TTMSFNCWebBrowser>(AWb)] { return wb && GizliBilgiAlabilir(wb->GetURL()); });
    // Its later replies (a chosen file) carry the user's data: to that view's calling document alone.
    AKopru.CevapYoluSorusuAyarla(
        [wb = QPointer<TTMSFNCWebBrowser>(AWb)] { return CevapYolu(TCevapAdresi::Simdiki(wb), true); });
}

// ---- web messages ----

void TKopruDagitici::WebMesajBagla(TTMSFNCWebBrowser* AWb) {
    try {
        // A missing view is thrown into this function's own catch, so it ends as a warning line
        // and the caller sees no exception.
        if (!AWb)
            throw std::runtime_error("web gorunumu yok");
        // Both hooks capture this object by raw pointer, so the view must not raise these events
        // once the dispatcher has been destroyed.
        AWb->OnWebMessageReceived = [this](TTMSFNCWebBrowser& ASender,
                                           TTMSFNCWebBrowserWebMessageReceivedParams& AParams) {
            WebMesaji(&ASender, AParams);
        };
        // The bridge object answers, tokens included, only to the documents commands are taken from; the
        // answer goes back to the calling frame alone.
        AWb->OnKopruNesnesiCagrisi = [this](TTMSFNCWebBrowser& ASender, TKopruNesnesiCagrisiParams& AParams) {
            // Decided anew on each call from the calling frame. The object and member names are
            // joined, as in "Nesne.Uye", only to name the call in the log line of a refusal.
            AParams.Izin = KopruKaynagiKabul(&ASender, AParams.KaynakCerceve,
                                             AParams.Nesne + QLatin1Char('.') + AParams.Uye +
                                                 QStringLiteral(" cagrisi"));
        };
        TMatrixLogger::Info(QStringLiteral("[OT647-KOPRU-PM] OnWebMessageReceived baglandi: ") +
                            AWb->objectName());
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT647-KOPRU-PM] bagla hata: ") + Mesaj(e));
    }
}

void TKopruDagitici::WebMesaji(QObject* ASender, TTMSFNCWebBrowserWebMessageReceivedParams& AParams) {
    HataSatiriyla(QStringLiteral("[OT647-KOPRU-PM] komut isleme hata: "), [&] {
        const std::optional<QString> metin = WebMesajiKomutMetni(AParams.WebMessageAsJSON);
        if (!metin)
            return;
        // The posting frame is preferred to the message's Source. The same value is passed on
        // below, so the second check in OnceGezinme judges the same source and not the view's top
        // document.
        const QString kaynak = !AParams.KaynakCerceve.isEmpty() ? AParams.KaynakCerceve : AParams.Source;
        if (!KopruKaynagiKabul(ASender, kaynak))
            return;
        TMatrixLogger::Info(QStringLiteral("[OT647-KOPRU-PM] postMessage cmd alindi: ") + L(*metin, 200));
        KomutIsleKaynakli(ASender, *metin, kaynak);
    });
}

void TKopruDagitici::KomutIsle(QObject* ASender, const QString& AJson) {
    // The empty source makes KopruKaynagiKabul look up the sender's current document.
    KomutIsleKaynakli(ASender, AJson, QString());
}

void TKopruDagitici::KomutIsleKaynakli(QObject* ASender, const QString& AJson, const QString& AKaynak) {
    HataSatiriyla(QStringLiteral("[OT647-KOPRU-PM] komut isleme hata: "), [&] {
        // These parameters stand in for a real navigation. OnceGezinme sets Cancel on them, but no
        // view is navigating here, so the result is dropped.
        TTMSFNCCustomWebBrowserBeforeNavigateParams p;
        p.URL = KopruKomutUrl(AJson);
        p.Cancel = false;
        p.KaynakCerceve = AKaynak;
        OnceGezinme(ASender, p);
    });
}

// ---- the reply channel ----

void TKopruDagitici::KomutCevapla(const TKomut& AKomut, const QString& AJson) {
    if (!AKomut.Cb.isEmpty())
        CevapGonder(AKomut.Adres, AKomut.Cb, AJson, false);
}

void TKopruDagitici::GizliCevapla(const TKomut& AKomut, const QString& AJson) {
    if (!AKomut.Cb.isEmpty())
        CevapGonder(AKomut.Adres, AKomut.Cb, AJson, true);
}

// ---- commands with a body of their own ----

void TKopruDagitici::WebviewNavigate(const QString& AHedef) {
    TMatrixLogger::Info(QStringLiteral("[OT285.3l-URLscheme] -> webview_navigate url=") + LU(AHedef));
    // Standard exceptions are caught here, so they do not reach Korumali and the command's row
    // makes no error reply from them.
    try {
        const std::optional<QString> hedef = WebviewNavigateHedefi(AHedef, YerlesikAyarlar().SohbetKokeni);
        if (!hedef) {
            TMatrixLogger::Warning(
                QStringLiteral("[OT285.3l] webview_navigate reddedildi (yalniz http/https adresi): ") +
                UrlLogFormu(AHedef).left(200));
            return;
        }
        // The target always loads in tab 1, whichever view sent the command; without a view there,
        // nothing happens.
        if (TTMSFNCWebBrowser* wb = FPencere.SekmeGorunumu(1))
            wb->Navigate(*hedef);
    } catch (const std::exception& e) {
        TMatrixLogger::Error(QStringLiteral("[OT285.3l] webview_navigate hata: ") + Mesaj(e));
    }
}

} // namespace nuvra
