#include "health/OfflineEkranlari.h"

#include "app/uMatrixLogger.h"
#include "app/YerlesikAyarlar.h"
#include "base/HataKorumasi.h"
#include "base/TekUcus.h"
#include "base/UrlLogFormu.h"
#include "bridge/KopruLogGizleme.h"
#include "health/HataSayfasiBetikleri.h"
#include "health/OfflineSayfasi.h"
#include "health/UrlYoklama.h"
#include "platform/Zaman.h"

#include <QPointer>

#include <exception>

namespace nuvra {

namespace {

// The watchdog's log texts spell out 25 seconds, so they have to change together with this value.
constexpr std::uint32_t kWatchdogMs = 25000;
constexpr std::uint64_t kYenidenGosterimSn = 10;
constexpr std::uint32_t kRetryAraligiMs = 2000;

QString EvetHayir(bool A) {
    return A ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

// An empty address counts as an own page too, and trimming and lower-casing come first, so "
// ABOUT:blank" is recognised as well.
bool HataEkraniUrluMu(const QString& AUrl) {
    const QString u = AUrl.trimmed().toLower();
    return u.isEmpty() || u.startsWith(QLatin1String("data:")) || u.startsWith(QLatin1String("about:")) ||
           u.startsWith(QLatin1String("edge:"));
}

TOfflineEkranlari::TOfflineEkranlari(IOfflinePenceresi& APencere) : FPencere(APencere) {}

TOfflineEkranlari::~TOfflineEkranlari() {
    *FCanli = false;
}

// ---- the offline page ----

void TOfflineEkranlari::OfflineEkranGoster(TTMSFNCWebBrowser* AWb, const QString& ASonUrl,
                                           bool AGuvenlikHatasi) {
    if (!AWb)
        return;
    const int tab = GorunumunSekmesi(FPencere, AWb);
    // A failing page may ask again and again (error event, error text, watchdog, the page's own retry):
    // one show per 10 s, so that the view is not reloaded in a loop.
    const std::uint64_t simdi = platform::Zaman().Tick64();
    // A reference, so that the stamp written below lands in the tab's own slot and one tab's
    // failure does not hold back another's page.
    std::uint64_t& son = FOfflineSonGosterim[tab];
    // Zero means that no show is on record. The division drops the fraction: 9999 ms gives 9 and
    // is skipped, 10000 ms gives 10 and is shown.
    if (son != 0 && simdi >= son && (simdi - son) / 1000 < kYenidenGosterimSn) {
        TMatrixLogger::Info(QStringLiteral("[OT650-DONGU] offline ekran GERI-CEKILME: ") +
                            QString::number(kYenidenGosterimSn) +
                            QStringLiteral(" sn icinde tekrar basim atlandi (wb=") + QString::number(tab) +
                            QLatin1Char(')'));
        return;
    }
    // A clock reading of 0 is stored as 1, because 0 would read as "no show yet" and lift the
    // limit.
    son = simdi != 0 ? simdi : 1; // stamped before the load, so that a failed load counts as well

    const TOfflineMetni metin = OfflineMetni(AGuvenlikHatasi, FPencere.NetDurumu()->FNetSonDurum.load());
    const QString anahtar = OfflineSekmeAnahtari(tab);
    const QString host = OfflineDonusHostu(ASonUrl, YerlesikAyarlar().SohbetKokeni);
    try {
        AWb->LoadHTML(OfflineSayfasiHtml(metin, anahtar, host));
        AWb->setVisible(true);
        // Set only once the load call and the showing have returned without throwing. The recovery
        // poll works from this flag, so a tab whose load threw is not newly marked for it.
        FOfflineAktif[tab] = true;
        TMatrixLogger::Info(QStringLiteral("[OT394s-OFFLINE] Offline ekran gosterildi (") + anahtar +
                            QStringLiteral("), sonUrl=") + UrlLogFormu(ASonUrl));
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT394s-OFFLINE] LoadHTML hata: ") + HataMetni(e));
    } catch (...) {
        TMatrixLogger::Warning(QStringLiteral("[OT394s-OFFLINE] LoadHTML hata: bilinmeyen hata"));
    }
}

// ---- the offline watchdog ----

void TOfflineEkranlari::OfflineWatchdogBaslat(TTMSFNCWebBrowser* AWb, const QString& ASonUrl) {
    if (!AWb)
        return;
    const int tab = GorunumunSekmesi(FPencere, AWb);
    const std::int64_t nonce = ++FWdNonce[tab];
    auto canli = FCanli;
    auto net = FPencere.NetDurumu();
    const QPointer<TTMSFNCWebBrowser> wb(AWb);
    platform::Zaman().Gecikmeli(kWatchdogMs, [this, canli, net, wb, url = ASonUrl, tab, nonce] {
        if (!*canli || FWdNonce[tab] != nonce)
            return; // the page completed, or a newer watchdog took over
        try {
            // The cached state answers at once; only the identity probe needs a worker.
            bool netVar = false;
            try {
                netVar = FPencere.BaglantiVarMi();
            } catch (...) {
                netVar = false;
            }
            if (!netVar) {
                OfflineWatchdogKarar(tab, nonce, wb, url, false, true);
                return;
            }
            platform::Zaman().Isci([this, canli, net, wb, url, tab, nonce] {
                // Patient: a slow identity server that answers is not a missing one.
                const bool srvVar = UrlSabirlaCanliMi(KimlikYoklamaUrl(), 2500);
                net->FSrvSonDurum.store(srvVar ? 1 : 2);
                platform::Zaman().AnaKuyruk([this, canli, wb, url, tab, nonce, srvVar] {
                    if (*canli)
                        OfflineWatchdogKarar(tab, nonce, wb, url, true, srvVar);
                });
            });
        } catch (const std::exception& e) {
            TMatrixLogger::Warning(QStringLiteral("[OT395j2-WD] watchdog hata: ") + HataMetni(e));
        }
    });
}

void TOfflineEkranlari::OfflineWatchdogKarar(int ATab, std::int64_t ANonce, TTMSFNCWebBrowser* AWb,
                                             const QString& AUrl, bool ANetVar, bool ASrvVar) {
    try {
        // Compared again because the probe took time of its own: the page may have completed, or a
        // newer watchdog may have started, since the timer fired.
        if (FWdNonce[ATab] != ANonce || !AWb)
            return;
        // Both must be reachable to leave a slow page loading; internet without the identity
        // server still leads to the offline page.
        if (ANetVar && ASrvVar) {
            TMatrixLogger::Info(
                QStringLiteral(
                    "[OT395j2-WD] 25sn doldu ama INTERNET+SUNUCU VAR -> yavas sayfa, offline GOSTERILMEDI "
                    "(kesme yok). url=") +
                UrlLogFormu(AUrl));
            return;
        }
        TMatrixLogger::Warning(QStringLiteral("[OT395j2-WD] 25sn + ") + EvetHayir(ANetVar) +
                               QStringLiteral("/net ") + EvetHayir(ASrvVar) +
                               QStringLiteral("/srv -> offline ekran. url=") + UrlLogFormu(AUrl));
        FPencere.OfflineEkranGoster(AWb, AUrl, false);
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT395j2-WD] watchdog hata: ") + HataMetni(e));
    }
}

// ---- the recovery poll ----

void TOfflineEkranlari::OfflineKurtarmaYokla() {
    try {
        if (!FOfflineAktif[0] && !FOfflineAktif[1] && !FOfflineAktif[2])
            return;
        if (!TekUcusAl(FKurtarma->FOfflineKurtarAktif))
            return;
        auto tutucu = TekUcusTutucusu(FKurtarma, FKurtarma->FOfflineKurtarAktif);
        auto canli = FCanli;
        // The built-in server, not the signed-in user's: it answers for the whole ecosystem.
        const QString url = MatrixSurumUrl(YerlesikAyarlar().EvSunucusu);
        platform::Zaman().Isci([this, tutucu, canli, url] {
            if (UrlSabirlaCanliMi(url, 4000)) {
                platform::Zaman().AnaKuyruk([this, canli] {
                    if (*canli)
                        OfflineKurtarmaUygula();
                });
            }
        });
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT644b-OFFLINE-KURTAR] hata: ") + HataMetni(e));
    }
}

void TOfflineEkranlari::OfflineKurtarmaUygula() {
    for (int i = 0; i < 3; ++i) {
        TTMSFNCWebBrowser* wb = FPencere.SekmeGorunumu(i);
        const QString url = FPencere.SekmeSonUrl(i);
        // A marked tab without a view or a web address keeps its mark. With tabs 0 and 2 marked
        // and an empty address for 2, only 0 navigates, and 2 is looked at again after the next
        // successful probe.
        if (!FOfflineAktif[i] || !wb || !url.startsWith(QLatin1String("http"), Qt::CaseInsensitive))
            continue;
        // Lowered before the navigation, so the next poll does not send the tab off a second time
        // while it is loading; a new failure marks it again when the offline page is shown.
        FOfflineAktif[i] = false;
        TMatrixLogger::Warning(QStringLiteral("[OT644b-OFFLINE-KURTAR] webview#") + QString::number(i) +
                               QStringLiteral(" sunucu geri geldi -> NATIVE navigate: ") +
                               UrlLogFormu(url).left(70));
        Sessiz([&] { wb->Navigate(url); });
    }
}

// ---- checks after a completed load ----

void TOfflineEkranlari::SayfaSonrasiKontroller(int ATab, TTMSFNCWebBrowser* AWb, const QString& AUrl) {
    const QString anahtar = OfflineSekmeAnahtari(ATab);
    // The program's own pages (splash, offline page) are not examined, and do not end the suppression.
    if (HataEkraniUrluMu(AUrl)) {
        TMatrixLogger::Info(
            QStringLiteral("[OT650-DONGU] NavComp kendi hata ekranimiz (data:) -> hata-tespit ATLANDI (") +
            anahtar + QLatin1Char(')'));
        return;
    }
    // A real page has loaded: the next failure may show the offline page at once.
    FOfflineSonGosterim[ATab] = 0;
    // The social tab's error test is part of its fused error-and-blank check, run by its completion
    // handler once per start.
    if (ATab != 2)
        SunucuHataKontrol(AWb, anahtar);
    // Probes the tab's recorded last address, not the address of the completed load; anything but
    // https is turned away inside the check.
    Korumali(QStringLiteral("[OT641-GUVENLIK] hata: "),
             [&] { GuvenlikKontrolAsync(AWb, FPencere.SekmeSonUrl(ATab)); });
    // The extra reachability probe is for the home tab alone, and only on sign-in and splash
    // addresses. The lower-cased copy serves the matching; the probe gets the address as it came.
    if (ATab == 0) {
        const QString kucuk = AUrl.toLower();
        if (kucuk.contains(QLatin1String("//kim.")) || kucuk.contains(QLatin1String("/oauth/")) ||
            kucuk.contains(QLatin1String("splash")))
            Korumali(QStringLiteral("[OT531n] hata: "),
                     [&] { FPencere.SunucuUlasimKontrolAsync(AWb, AUrl); });
    }
}

void TOfflineEkranlari::SunucuHataKontrol(TTMSFNCWebBrowser* AWb, const QString& AHedef) {
    if (!AWb)
        return;
    try {
        // Nothing is read back from the script: on a match the page itself navigates to the
        // command address. The origin passed here is used only when the page has none.
        AWb->ExecuteJavaScript(SunucuHataBetigi(AHedef, AnaWebKokeni(YerlesikAyarlar().EvSunucusu)));
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT515] SunucuHataKontrol(") + AHedef +
                               QStringLiteral(") hata: ") + HataMetni(e));
    }
}

void TOfflineEkranlari::SosyalBosSayfaKontrolu() {
    TTMSFNCWebBrowser* wb = FPencere.SekmeGorunumu(2);
    if (!wb)
        return;
    try {
        wb->ExecuteJavaScript(SosyalHataVeBosBetigi(SosyalWebKokeni(YerlesikAyarlar().EvSunucusu)));
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT394g] bos-body reload guard hata: ") + HataMetni(e));
    }
}

void TOfflineEkranlari::SunucuUlasimKontrolAsync(TTMSFNCWebBrowser* AWb, const QString& AUrl) {
    if (!AWb || !AUrl.startsWith(QLatin1String("http"), Qt::CaseInsensitive))
        return;
    auto canli = FCanli;
    const QPointer<TTMSFNCWebBrowser> wb(AWb);
    const QString url = AUrl;
    platform::Zaman().Isci([this, canli, wb, url] {
        // Only a server that does not take the connection, the handshake or the request in time is
        // unreachable; one that takes its time to answer is slow, and the page is left to arrive.
        if (UrlSabirlaCanliMi(url, 3500))
            return;
        platform::Zaman().AnaKuyruk([this, canli, wb, url] {
            if (!*canli || !wb)
                return;
            Korumali(QStringLiteral("[OT531n] hata: "), [&] {
                TMatrixLogger::Warning(
                    QStringLiteral("[OT531n] kim.* hedef sunucu ULASILAMIYOR -> offline ekran. url=") +
                    UrlLogFormu(url));
                FPencere.OfflineEkranGoster(wb, url, false);
            });
        });
    });
}

void TOfflineEkranlari::GuvenlikKontrolAsync(TTMSFNCWebBrowser* AWb, const QString& AUrl) {
    if (!AWb || !AUrl.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return;
    auto canli = FCanli;
    const QPointer<TTMSFNCWebBrowser> wb(AWb);
    const QString url = AUrl;
    platform::Zaman().Isci([this, canli, wb, url] {
        // Without internet nothing can be said about the page's security.
        if (!UrlCanliMi(Yoklama204Birincil(), 2500))
            return;
        const TYoklamaSonucu sonuc = UrlSabirlaYokla(url, 4000);
        if (sonuc == TYoklamaSonucu::ysCanli)
            return;
        // Only a failed handshake or certificate earns the certificate text; a server that refuses, times
        // out or answers nothing is down, and the user gets the offline page for it.
        const bool tls = sonuc == TYoklamaSonucu::ysTls;
        platform::Zaman().AnaKuyruk([this, canli, wb, url, tls] {
            if (!*canli || !wb)
                return;
            Korumali(QStringLiteral("[OT641-GUVENLIK] hata: "), [&] {
                if (tls) {
                    TMatrixLogger::Warning(
                        QStringLiteral(
                            "[OT641-GUVENLIK] HTTPS hedef guvenli ulasilamiyor (cert/SSL olasi) -> "
                            "guvenlik ekrani. url=") +
                        UrlLogFormu(url));
                } else {
                    TMatrixLogger::Warning(QStringLiteral("[OT641-GUVENLIK] HTTPS hedef ulasilamiyor (TLS "
                                                          "disi hata) -> offline ekran. url=") +
                                           UrlLogFormu(url));
                }
                FPencere.OfflineEkranGoster(wb, url, tls);
            });
        });
    });
}

// ---- the engine's error event ----

void TOfflineEkranlari::WebBrowserOnError(QObject* ASender, const TTMSFNCWebBrowserError& AError) {
    try {
        auto* wb = qobject_cast<TTMSFNCWebBrowser*>(ASender);
        if (!wb)
            return;
        // The address comes from the tab's record, since the error's own fields are used here only
        // for the log and the certificate test.
        const QString url = FPencere.SekmeSonUrl(GorunumunSekmesi(FPencere, wb));
        TMatrixLogger::Warning(QStringLiteral("[OT394s-OFFLINE] WebBrowser OnError: ") +
                               KopruLogMetni(AError.Message) + QStringLiteral(" (tip=") +
                               KopruLogMetni(AError.Type) + QStringLiteral(") url=") + UrlLogFormu(url));
        // The engine names a certificate failure itself: showing the offline variant first would hold the
        // security check's verdict back for the 10 s re-show window.
        FPencere.OfflineEkranGoster(wb, url, AError.Type == QLatin1String("CertificateErrorDomain"));
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT394s-OFFLINE] OnError handler hata: ") + HataMetni(e));
    } catch (...) {
        TMatrixLogger::Warning(QStringLiteral("[OT394s-OFFLINE] OnError handler hata: bilinmeyen hata"));
    }
}

// ---- the offline page's retry ----

void TOfflineEkranlari::OfflineRetry(const QString& AHedef) {
    try {
        const std::uint32_t simdi = platform::Zaman().Tick32();
        // A call at 51999 after one accepted at 50000 is dropped, one at 52000 passes. A dropped
        // call does not move the stamp, so repeated clicks cannot push the next accepted retry
        // further away.
        if (simdi - FSonOfflineRetryTick < kRetryAraligiMs)
            return; // the button and the page's timer may fire together
        FSonOfflineRetryTick = simdi;
        // Read for the log line only. It starts as true, so a failed reading is logged as online
        // and does not stop the retry.
        bool cevrimici = true;
        Sessiz([&] { cevrimici = FPencere.BaglantiVarMiOnbellekten(); });
        TMatrixLogger::Info(QStringLiteral("[OT487-OFFLINE] offline_retry cmd, hedef=") +
                            KopruLogMetni(AHedef) + QStringLiteral(" (net cache=") + EvetHayir(cevrimici) +
                            QStringLiteral(", kosulsuz Navigate)"));
        // Unconditionally: the navigation passes the gate, which shows the offline page again while the
        // internet is still down.
        const auto git = [this](int ATab) {
            // The view is used without a null test, so every caller has to check it first: tabs 1
            // and 2 through hazir, tab 0 right at its call.
            TTMSFNCWebBrowser* wb = FPencere.SekmeGorunumu(ATab);
            const QString url = FPencere.SekmeSonUrl(ATab);
            wb->Navigate(url);
            // Armed again with the same address, so that a retry which hangs without an error
            // event is noticed too.
            FPencere.OfflineWatchdogBaslat(wb, url);
        };
        const auto hazir = [this](int ATab) {
            return FPencere.SekmeGorunumu(ATab) && !FPencere.SekmeSonUrl(ATab).isEmpty();
        };
        // An unknown key, or a social or messaging tab without a view or an address, falls through
        // to the home tab.
        const QString hedef = AHedef.trimmed();
        if (hedef == QLatin1String("nuvras") && hazir(2)) {
            git(2);
        } else if (hedef == QLatin1String("nuvram") && hazir(1)) {
            git(1);
        } else if (!FPencere.SekmeSonUrl(0).isEmpty()) {
            // A home address without a view ends here with no navigation; the return to the start
            // page below is reserved for an empty address.
            if (FPencere.SekmeGorunumu(0))
                git(0);
        } else {
            TMatrixLogger::Warning(QStringLiteral(
                "[OT572i] offline_retry: FSonUrlNuvra BOS - NuvraBaslangicUrlAyarla fallback"));
            FPencere.EvBaslangicinaDon();
        }
        TMatrixLogger::Info(QStringLiteral("[OT487-OFFLINE] son URL Navigate denendi (UI blok YOK)"));
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT487-OFFLINE] offline_retry hata: ") + HataMetni(e));
    }
}

} // namespace nuvra
