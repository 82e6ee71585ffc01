// The main window's side of the bridge command protocol: the dispatcher every navigation of the three views
// passes, the web-message intake, the reply channel and the command table.
//
// Page text reaches the log only through the bridge's log forms (bridge/KopruLogGizleme.h): credentials
// masked, control characters escaped.

#include "app/EkosistemHostlari.h"
#include "app/uMatrixLogger.h"
#include "app/YerlesikAyarlar.h"
#include "bridge/JsonDeger.h"
#include "bridge/KlavyeDurumu.h"
#include "bridge/KopruCevaplari.h"
#include "bridge/KopruLogGizleme.h"
#include "bridge/KopruZarfi.h"
#include "bridge/uNuvraMNativeBridge.h"
#include "session/EvSunucusu.h"
#include "session/uPellanOturum.h"
#include "shell/FmxKontroller.h"
#include "shell/FormKorumasi.h"
#include "shell/KopruGuvenligi.h"
#include "shell/SayfaSiniflari.h"
#include "shell/u_nuvra_webform.h"
#include "shell/UrlLogFormu.h"

#include <exception>

namespace nuvra {

// One command as the dispatcher read it; lives while its handler runs (closures that reply later copy
// what they need).
struct Tf_nuvra_webform::TKopruKomutu {
    QString Cmd;    // the name as the page wrote it
    QString Params; // plain value text of the envelope's params
    QString Cb;     // callback id; empty: the command never replies
    QObject* Gonderen = nullptr;
};

namespace {

using nlohmann::ordered_json;

const QString kUlastiBetigi = QStringLiteral("try{window._nuvraKopruUlasti=true;}catch(e){}");

QString EvetHayir(bool A) {
    return A ? QStringLiteral("True") : QStringLiteral("False");
}

// Runs AIs; an exception hands its message to AHata.
template <typename FIs, typename FHata> void Dene(FIs&& AIs, FHata&& AHata) {
    try {
        AIs();
    } catch (const std::exception& e) {
        AHata(HataMesaji(e));
    } catch (...) {
        AHata(QStringLiteral("bilinmeyen hata"));
    }
}

// The parameter object of a command, when params is the JSON text of one.
std::optional<ordered_json> ParamObjesi(const QString& AParams) {
    std::optional<ordered_json> j = JsonCozumle(AParams);
    if (!j || !j->is_object())
        return std::nullopt;
    return j;
}

// A member's plain value text; "" without an object.
QString Uye(const std::optional<ordered_json>& AObje, const char* AAd) {
    return AObje ? DuzDeger(*AObje, AAd) : QString();
}

// `video` counts only as the JSON literal true.
bool JsonDogru(const std::optional<ordered_json>& AObje, const char* AAd) {
    if (!AObje)
        return false;
    const auto it = AObje->find(AAd);
    return it != AObje->end() && it->is_boolean() && it->get<bool>();
}

int TamSayiVeya(const QString& AMetin, int AVarsayilan) {
    bool tamam = false;
    const int n = AMetin.toInt(&tamam);
    return tamam ? n : AVarsayilan;
}

// Page text in a log line: credentials masked, cut, control characters escaped.
QString L(const QString& AMetin, qsizetype AEnFazla = -1) {
    return KopruLogMetni(AMetin, AEnFazla);
}
QString LU(const QString& AUrl, qsizetype AEnFazla = -1) {
    return KopruUrlLogMetni(AUrl, AEnFazla);
}

} // namespace

// ---- the dispatcher ----

void Tf_nuvra_webform::wb_nuvrasBeforeNavigate(QObject* Sender,
                                               TTMSFNCCustomWebBrowserBeforeNavigateParams& AParams) {
    wb_nuvramBeforeNavigate(Sender, AParams);
}

void Tf_nuvra_webform::wb_nuvraBeforeNavigate(QObject* Sender,
                                              TTMSFNCCustomWebBrowserBeforeNavigateParams& AParams) {
    wb_nuvramBeforeNavigate(Sender, AParams);
}

void Tf_nuvra_webform::wb_nuvramBeforeNavigate(QObject* Sender,
                                               TTMSFNCCustomWebBrowserBeforeNavigateParams& AParams) {
    try {
        const QString url = AParams.URL;
        auto* wb = qobject_cast<TTMSFNCWebBrowser*>(Sender);
        const bool kopru = KopruKomutBaslangici(url).has_value();

        // Foreign hosts open in the user's browser and never load here. A bridge URL is never handed outside,
        // whatever its host: its text is a command, possibly with credentials.
        if (!kopru && DisLinkMi(url)) {
            AParams.Cancel = true;
            TMatrixLogger::Info(QStringLiteral("[OT329b-EKO] BeforeNavigate -> dis Chrome ac: ") +
                                LU(url, 200));
            Dene([&] { DisLinkAc(url); },
                 [](const QString& AM) {
                     TMatrixLogger::Error(QStringLiteral("[OT329b-EKO] disLinkAc hata: ") + AM);
                 });
            return;
        }

        // Ordinary web navigation that will load here: remember it, and keep the view off remote pages
        // while offline. Cancelled navigations (external links, bridge URLs) are neither the tab's last URL
        // nor watched, so no recovery path ever sends the view to them.
        if (!kopru && url.startsWith(QLatin1String("http"), Qt::CaseInsensitive) &&
            !url.contains(QLatin1String("/__qz/"), Qt::CaseInsensitive) &&
            !url.contains(QLatin1String("qzbridge"), Qt::CaseInsensitive)) {
            const int sekme = GorunumSekmesi(Sender);
            SonUrlAyarla(sekme, url);
            FOfflineEkranlari.OfflineAktifAyarla(sekme, false);
            if (wb) {
                if (!KimlikUrlMi(url)) {
                    bool cevrimici = true;
                    Sessiz([&] { cevrimici = InternetVarMi(); });
                    if (!cevrimici) {
                        AParams.Cancel = true;
                        TMatrixLogger::Warning(
                            QStringLiteral("[OT395k] Internet YOK -> navigate IPTAL + offline ekran. url=") +
                            UrlLogFormu(url));
                        Sessiz([&] { OfflineEkranGoster(wb, url, false); });
                        return;
                    }
                    Sessiz([&] { OfflineWatchdogBaslat(wb, url); });
                } else {
                    Sessiz([&] { SunucuUlasimKontrolAsync(wb, url); });
                }
            }
        }

        if (!kopru) {
            Sessiz([&] { GezinmeBildir(Sender, url); });
            return;
        }

        // A bridge URL: the view never navigates to it.
        AParams.Cancel = true;
        if (!KopruKaynagiKabul(Sender, AParams.KaynakCerceve))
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

        const auto& tablo = KopruKomutTablosu();
        const auto it = tablo.find(KomutAdiKucuk(zarf->Cmd));
        if (it == tablo.end()) {
            TMatrixLogger::Info(QStringLiteral("[OT137d-URLscheme] Bilinmeyen cmd: ") + L(zarf->Cmd));
            return;
        }
        const TKopruKomutu komut{zarf->Cmd, zarf->Params, zarf->Cb, Sender};
        it->second(*this, komut);
    } catch (const std::exception& e) {
        TMatrixLogger::Error(QStringLiteral("[OT137d-URLscheme] hata: ") + HataMesaji(e));
    } catch (...) {
        TMatrixLogger::Error(QStringLiteral("[OT137d-URLscheme] hata: bilinmeyen hata"));
    }
}

bool Tf_nuvra_webform::KopruKaynagiKabul(QObject* ASender, const QString& AKaynak, const QString& ANe) {
    auto* wb = qobject_cast<TTMSFNCWebBrowser*>(ASender);
    QString kaynak = AKaynak;
    if (kaynak.isEmpty() && wb)
        kaynak = wb->GetURL();
    // A data: document counts only when this view's program loaded it itself.
    const TKopruKaynagi k = KopruKaynagiDegerlendir(
        kaynak, [wb](const QString& AVeriUrl) { return wb && wb->KendiBelgesiMi(AVeriUrl); });
    if (!k.Kabul)
        TMatrixLogger::Warning(QStringLiteral("[OT137s-KOPRU-KAYNAK] ") + L(ANe, 80) +
                               QStringLiteral(" reddedildi (ekosistem disi kaynak): ") + L(k.Koken) +
                               QStringLiteral(" gorunum=") +
                               (wb ? wb->objectName() : QStringLiteral("(yok)")));
    return k.Kabul;
}

int Tf_nuvra_webform::GorunumSekmesi(QObject* ASender) const {
    if (ASender && ASender == wb_nuvram)
        return 1;
    if (ASender && ASender == wb_nuvras)
        return 2;
    return 0;
}

TTMSFNCWebBrowser* Tf_nuvra_webform::HedefGorunum(const QString& AHedef, int* ASekme) const {
    int sekme = 0;
    if (AHedef.compare(QLatin1String("nuvras"), Qt::CaseInsensitive) == 0)
        sekme = 2;
    else if (AHedef.compare(QLatin1String("nuvram"), Qt::CaseInsensitive) == 0)
        sekme = 1;
    if (ASekme)
        *ASekme = sekme;
    return sekme == 1 ? wb_nuvram : sekme == 2 ? wb_nuvras : wb_nuvra;
}

// ---- web messages ----

void Tf_nuvra_webform::WebKopruMesajBagla(TTMSFNCWebBrowser* AWb) {
    try {
        if (!AWb)
            throw std::runtime_error("web gorunumu yok");
        AWb->OnWebMessageReceived = [this](TTMSFNCWebBrowser& ASender,
                                           TTMSFNCWebBrowserWebMessageReceivedParams& AParams) {
            WebKopruMesaji(&ASender, AParams);
        };
        // The bridge object answers, tokens included, only to the documents commands are taken from; the
        // answer goes back to the calling frame alone.
        AWb->OnKopruNesnesiCagrisi = [this](TTMSFNCWebBrowser& ASender, TKopruNesnesiCagrisiParams& AParams) {
            AParams.Izin = KopruKaynagiKabul(&ASender, AParams.KaynakCerceve,
                                             AParams.Nesne + QLatin1Char('.') + AParams.Uye +
                                                 QStringLiteral(" cagrisi"));
        };
        TMatrixLogger::Info(QStringLiteral("[OT647-KOPRU-PM] OnWebMessageReceived baglandi: ") +
                            AWb->objectName());
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT647-KOPRU-PM] bagla hata: ") + HataMesaji(e));
    }
}

void Tf_nuvra_webform::WebKopruMesaji(QObject* Sender, TTMSFNCWebBrowserWebMessageReceivedParams& AParams) {
    try {
        const std::optional<QString> metin = WebMesajiKomutMetni(AParams.WebMessageAsJSON);
        if (!metin)
            return;
        const QString kaynak = !AParams.KaynakCerceve.isEmpty() ? AParams.KaynakCerceve : AParams.Source;
        if (!KopruKaynagiKabul(Sender, kaynak))
            return;
        TMatrixLogger::Info(QStringLiteral("[OT647-KOPRU-PM] postMessage cmd alindi: ") + L(*metin, 200));
        KopruKomutIsleKaynakli(Sender, *metin, kaynak);
    } catch (const std::exception& e) {
        TMatrixLogger::Error(QStringLiteral("[OT647-KOPRU-PM] komut isleme hata: ") + HataMesaji(e));
    } catch (...) {
        TMatrixLogger::Error(QStringLiteral("[OT647-KOPRU-PM] komut isleme hata: bilinmeyen hata"));
    }
}

void Tf_nuvra_webform::KopruKomutIsle(QObject* ASender, const QString& AJson) {
    KopruKomutIsleKaynakli(ASender, AJson, QString());
}

void Tf_nuvra_webform::KopruKomutIsleKaynakli(QObject* ASender, const QString& AJson,
                                              const QString& AKaynak) {
    try {
        TTMSFNCCustomWebBrowserBeforeNavigateParams p;
        p.URL = KopruKomutUrl(AJson);
        p.Cancel = false;
        p.KaynakCerceve = AKaynak;
        wb_nuvramBeforeNavigate(ASender, p);
    } catch (const std::exception& e) {
        TMatrixLogger::Error(QStringLiteral("[OT647-KOPRU-PM] komut isleme hata: ") + HataMesaji(e));
    } catch (...) {
        TMatrixLogger::Error(QStringLiteral("[OT647-KOPRU-PM] komut isleme hata: bilinmeyen hata"));
    }
}

// ---- the reply channel ----

void Tf_nuvra_webform::JSCevapGonder(const QString& ACbId, const QString& AJson) {
    try {
        if (ACbId.isEmpty() || AJson.isEmpty()) {
            TMatrixLogger::Warning(QStringLiteral("[OT156-CB] JSCevapGonder atlandi - cb_id veya json bos"));
            return;
        }
        const QString betik = KopruCevapBetigi(ACbId, AJson);
        TMatrixLogger::Info(QStringLiteral("[OT156-CB] JSCevapGonder cb=") + L(ACbId) +
                            QStringLiteral(" json_len=") + QString::number(AJson.length()));
        JsCalistir(betik);
    } catch (const std::exception& e) {
        TMatrixLogger::Error(QStringLiteral("[OT156-CB] JSCevapGonder hata: ") + HataMesaji(e));
    } catch (...) {
        TMatrixLogger::Error(QStringLiteral("[OT156-CB] JSCevapGonder hata: bilinmeyen hata"));
    }
}

void Tf_nuvra_webform::KomutCevapla(const TKopruKomutu& AKomut, const QString& AJson) {
    if (!AKomut.Cb.isEmpty())
        JSCevapGonder(AKomut.Cb, AJson);
}

void Tf_nuvra_webform::GizliCevapla(const TKopruKomutu& AKomut, const QString& AJson) {
    if (AKomut.Cb.isEmpty())
        return;
    try {
        if (AJson.isEmpty()) {
            TMatrixLogger::Warning(QStringLiteral("[OT156-CB] JSCevapGonder atlandi - cb_id veya json bos"));
            return;
        }
        // A secret goes to the sending view only, and only while it shows a document of the ecosystem.
        auto* wb = qobject_cast<TTMSFNCWebBrowser*>(AKomut.Gonderen);
        const QString belge = wb ? wb->GetURL() : QString();
        if (!wb || !GizliBilgiAlabilir(belge)) {
            TMatrixLogger::Warning(
                QStringLiteral("[OT156-CB] gizli cevap gonderilmedi (gorunum ekosistem sayfasi "
                               "gostermiyor): cb=") +
                L(AKomut.Cb) + QStringLiteral(" kaynak=") + L(KopruKaynagiDegerlendir(belge).Koken));
            return;
        }
        TMatrixLogger::Info(QStringLiteral("[OT156-CB] JSCevapGonder cb=") + L(AKomut.Cb) +
                            QStringLiteral(" json_len=") + QString::number(AJson.length()) +
                            QStringLiteral(" (yalniz ") + wb->objectName() + QLatin1Char(')'));
        wb->ExecuteJavaScript(KopruCevapBetigi(AKomut.Cb, AJson));
    } catch (const std::exception& e) {
        TMatrixLogger::Error(QStringLiteral("[OT156-CB] JSCevapGonder hata: ") + HataMesaji(e));
    } catch (...) {
        TMatrixLogger::Error(QStringLiteral("[OT156-CB] JSCevapGonder hata: bilinmeyen hata"));
    }
}

// ---- window operations the bridge object reaches through its interface ----

void Tf_nuvra_webform::ProfilDurumUygula(const QString& AHarf, bool ALogin) {
    Korumali(QStringLiteral("[OT437b-PROFIL-DURUM] UI hata: "), [&] {
        lblProfilHarf->SetMetin(AHarf);
        profilFoto->SetCizgi(ALogin ? 0xFFC8102E : 0xFF555555, 1.5);
    });
}

// ---- commands with a body of their own ----

void Tf_nuvra_webform::WebviewNavigate(const QString& AHedef) {
    TMatrixLogger::Info(QStringLiteral("[OT285.3l-URLscheme] -> webview_navigate url=") + LU(AHedef));
    try {
        const std::optional<QString> hedef = WebviewNavigateHedefi(AHedef, YerlesikAyarlar().SohbetKokeni);
        if (!hedef) {
            TMatrixLogger::Warning(
                QStringLiteral("[OT285.3l] webview_navigate reddedildi (yalniz http/https adresi): ") +
                UrlLogFormu(AHedef).left(200));
            return;
        }
        if (wb_nuvram)
            wb_nuvram->Navigate(*hedef);
    } catch (const std::exception& e) {
        TMatrixLogger::Error(QStringLiteral("[OT285.3l] webview_navigate hata: ") + HataMesaji(e));
    }
}

// ---- the command table ----

const std::map<QString, Tf_nuvra_webform::TKomutIsleyici>& Tf_nuvra_webform::KopruKomutTablosu() {
    using W = Tf_nuvra_webform;
    using K = TKopruKomutu;
    namespace C = KopruCevap;

    // The message-cache queries answer only a command with a callback id: AKopruYok without the bridge
    // object, else what ACevap makes of the object's answer, or an error reply with AHataOneki.
    static const auto CacheSorgusu = [](W& w, const K& k, const QString& AKopruYok, const QString& AHataOneki,
                                        const auto& ACevap) {
        if (k.Cb.isEmpty())
            return;
        if (!w.FNativeBridge) {
            w.KomutCevapla(k, AKopruYok);
            return;
        }
        QString cevap;
        Dene([&] { cevap = ACevap(*w.FNativeBridge); }, [&](const QString& AM) { cevap = C::Hata(AM, AHataOneki); });
        w.GizliCevapla(k, cevap);
    };

    // Tab-showing commands: the page's parameter goes to the window's operation, which embeds it
    // re-serialised, never as code.
    static const TKomutIsleyici nuvraGoster = [](W& w, const K& k) {
        Dene([&] { w.nuvra_goster(k.Params); },
             [](const QString& AM) {
                 TMatrixLogger::Error(QStringLiteral("[OT352-URLscheme] nuvra_goster hata: ") + AM);
             });
    };
    static const TKomutIsleyici nuvramGoster = [](W& w, const K& k) {
        Dene([&] { w.nuvram_goster(k.Params); },
             [](const QString& AM) {
                 TMatrixLogger::Error(QStringLiteral("[OT290.10-URLscheme] nuvram_goster hata: ") + AM);
             });
    };
    static const TKomutIsleyici nuvrasGoster = [](W& w, const K& k) {
        Dene([&] { w.nuvras_goster(k.Params); },
             [](const QString& AM) {
                 TMatrixLogger::Error(QStringLiteral("[OT290.10-URLscheme] nuvras_goster hata: ") + AM);
             });
    };

    static const std::map<QString, TKomutIsleyici> tablo = {
        // ---- navigation, screens and tabs
        {QStringLiteral("splash_kapat"),
         [](W&, const K&) {
             TMatrixLogger::Info(
                 QStringLiteral("[OT285.9h-URLscheme] -> splash_kapat NO-OP (HTML JS halleder)"));
         }},
        {QStringLiteral("offline_retry"), [](W& w, const K& k) { w.OfflineRetry(k.Params); }},
        {QStringLiteral("soket_tazele"), [](W& w, const K& k) { w.SoketCurumesiTazele(k.Params); }},
        {QStringLiteral("offline_goster"),
         [](W& w, const K& k) {
             TMatrixLogger::Info(
                 QStringLiteral("[OT515-OFFLINE] offline_goster cmd (hata sayfasi tespit), hedef=") +
                 L(k.Params));
             int sekme = 0;
             if (TTMSFNCWebBrowser* wb = w.HedefGorunum(k.Params, &sekme))
                 w.OfflineEkranGoster(wb,
                                      sekme == 1   ? w.FSonUrlNuvram
                                      : sekme == 2 ? w.FSonUrlNuvras
                                                   : w.FSonUrlNuvra,
                                      false);
         }},
        {QStringLiteral("paylasim_acildi"),
         [](W&, const K&) { TMatrixLogger::Info(QStringLiteral("[OT137d-URLscheme] -> paylasim_acildi")); }},
        {QStringLiteral("dosya_paylas_b64"),
         [](W& w, const K& k) {
             QString cevap;
             Dene(
                 [&] {
                     const auto o = ParamObjesi(k.Params);
                     const QString b64 = Uye(o, "b64");
                     QString mime = Uye(o, "mime");
                     if (mime.isEmpty())
                         mime = QStringLiteral("image/jpeg");
                     QString ad = Uye(o, "ad");
                     if (ad.isEmpty())
                         ad = QStringLiteral("paylasim");
                     QString sonuc = QStringLiteral("YOK");
                     if (!b64.isEmpty() && w.FNativeBridge)
                         sonuc = w.FNativeBridge->dosyaPaylasB64(b64, mime, ad);
                     cevap = C::PaylasimSonucu(sonuc);
                 },
                 [&](const QString& AM) {
                     TMatrixLogger::Error(QStringLiteral("[OT427g-URLscheme] dosya_paylas_b64 hata: ") + AM);
                     cevap = C::Hata(AM);
                 });
             w.KomutCevapla(k, cevap);
         }},
        {QStringLiteral("nuvrasgoster"), nuvrasGoster},
        {QStringLiteral("nuvras_goster"), nuvrasGoster},
        {QStringLiteral("nuvramgoster"), nuvramGoster},
        {QStringLiteral("nuvram_goster"), nuvramGoster},
        {QStringLiteral("yerel_bildirim"),
         [](W& w, const K& k) {
             QString cevap = C::Olmadi;
             Dene([&] { cevap = w.YerelMesajBildirimiGoster(k.Params); },
                  [&](const QString& AM) {
                      TMatrixLogger::Error(QStringLiteral("[OT942-BILDIRIM] yerel_bildirim hata: ") + AM);
                      cevap = C::Olmadi;
                  });
             w.KomutCevapla(k, cevap);
         }},
        {QStringLiteral("bildirim_one_gel"),
         [](W& w, const K& k) {
             TMatrixLogger::Info(QStringLiteral("[OT941b-URLscheme] -> bildirim_one_gel oda=") +
                                 L(k.Params, 40));
             Dene(
                 [&] {
                     if (w.FAktifTab != 1)
                         w.TabGec(1);
                     if (w.isMinimized())
                         w.showNormal();
                     w.raise();
                     w.activateWindow();
                 },
                 [](const QString& AM) {
                     TMatrixLogger::Error(QStringLiteral("[OT941b-URLscheme] bildirim_one_gel hata: ") + AM);
                 });
             w.KomutCevapla(k, C::Tamam);
         }},
        {QStringLiteral("nuvragoster"), nuvraGoster},
        {QStringLiteral("nuvra_goster"), nuvraGoster},
        {QStringLiteral("geri_bos"),
         [](W& w, const K&) {
             TMatrixLogger::Info(QStringLiteral("[OT509-GERI] web geri_bos -> native karar (tab=") +
                                 QString::number(w.FAktifTab) + QStringLiteral(")"));
             if (w.FAktifTab != 0)
                 w.TabGec(0);
             else
                 w.GeriMinimize();
         }},
        {QStringLiteral("webview_navigate"), [](W& w, const K& k) { w.WebviewNavigate(k.Params); }},
        {QStringLiteral("klavye_kapat"),
         [](W& w, const K& k) {
             const QString etiket = k.Params.isEmpty() ? QStringLiteral("js") : L(k.Params);
             TMatrixLogger::Info(QStringLiteral("[OT290-URLscheme] -> klavye_kapat kaynak=") + etiket);
             QString cevap = C::Tamam;
             Dene([&] { w.KlavyeKapatGuvenli(etiket); },
                  [&](const QString& AM) {
                      TMatrixLogger::Warning(QStringLiteral("[OT290-URLscheme] klavye_kapat hata: ") + AM);
                      cevap = C::Hata(AM, QStringLiteral("klavyeKapat: "));
                  });
             w.KomutCevapla(k, cevap);
         }},
        {QStringLiteral("klavye_durum_degisti"),
         [](W& w, const K& k) {
             const std::optional<TKlavyeDurumu> d = KlavyeDurumuOku(k.Params);
             if (!d)
                 return;
             QString cevap = C::Tamam;
             Dene(
                 [&] {
                     TMatrixLogger::Info(KlavyeDurumuLogSatiri(*d));
                     if (d->Acik)
                         w.FormVirtualKeyboardShown(true, QRect(0, 0, 0, d->Yukseklik));
                     else
                         w.FormVirtualKeyboardHidden(false, QRect(0, 0, 0, 0));
                 },
                 [&](const QString& AM) {
                     TMatrixLogger::Warning(
                         QStringLiteral("[OT316_KALICI-URLscheme] klavye_durum_degisti hata: ") + AM);
                     cevap = C::Hata(AM);
                 });
             w.KomutCevapla(k, cevap);
         }},
        {QStringLiteral("rozet_yaz"),
         [](W& w, const K& k) {
             const auto o = ParamObjesi(k.Params);
             if (!o) {
                 TMatrixLogger::Warning(QStringLiteral("[OT658-ROZET] params JSON degil: ") +
                                        L(k.Params, 80));
                 w.KomutCevapla(k, C::Tamam);
                 return;
             }
             QString cevap = C::Tamam;
             Dene([&] { w.RozetGoster(Uye(o, "kaynak"), TamSayiVeya(Uye(o, "sayi"), 0)); },
                  [&](const QString& AM) {
                      TMatrixLogger::Error(QStringLiteral("[OT658-ROZET] cmd hata: ") + AM);
                      cevap = C::Olmadi;
                  });
             w.KomutCevapla(k, cevap);
         }},

        // ---- session and profile
        {QStringLiteral("pellan_token_yaz"),
         [](W& w, const K& k) {
             QString cevap;
             Dene([&] { cevap = PellanTokenYazKomutu(k.Params); },
                  [&](const QString& AM) { cevap = C::Hata(AM); });
             w.KomutCevapla(k, cevap);
         }},
        {QStringLiteral("pellan_token_oku"),
         [](W& w, const K& k) {
             QString cevap;
             Dene([&] { cevap = PellanTokenOkuKomutu(); }, [&](const QString& AM) { cevap = C::Hata(AM); });
             w.GizliCevapla(k, cevap);
         }},
        {QStringLiteral("auth_bilgi_yaz"),
         [](W& w, const K& k) {
             const auto o = ParamObjesi(k.Params);
             const QString token = Uye(o, "token");
             const QString kullanici = Uye(o, "user_id");
             const QString hs = Uye(o, "homeserver");
             TMatrixLogger::Info(QStringLiteral("[OT285.7e-URLscheme] -> auth_bilgi_yaz user=") +
                                 L(kullanici) + QStringLiteral(" hs=") + L(hs) +
                                 QStringLiteral(" token_len=") + QString::number(token.length()));
             // Only a home server of the ecosystem is taken; the dispatcher has already checked the sender,
             // so the session is written directly (the bridge object answers to its own view's document).
             QString guvenliHs = hs;
             if (!hs.isEmpty() &&
                 !EkosistemUrlsiMi(QStringLiteral("https://") + EvSunucusuHostKismi(hs) + QLatin1Char('/'))) {
                 TMatrixLogger::Warning(QStringLiteral("[OT285.7e-URLscheme] auth_bilgi_yaz: ekosistem disi "
                                                       "homeserver alinmadi: ") +
                                        L(hs));
                 guvenliHs.clear();
             }
             if (w.FNativeBridge)
                 AuthBilgiYaz(token, kullanici, guvenliHs);
         }},
        {QStringLiteral("profil_durum_guncelle"),
         [](W& w, const K& k) {
             TMatrixLogger::Info(QStringLiteral("[OT437b-PROFIL-DURUM] cmd params=") + L(k.Params, 100));
             QString cevap = C::Tamam;
             Dene(
                 [&] {
                     if (w.FNativeBridge)
                         w.FNativeBridge->profilDurumGuncelle(k.Params);
                 },
                 [&](const QString& AM) {
                     TMatrixLogger::Error(QStringLiteral("[OT437b-PROFIL-DURUM] hata: ") + AM);
                     cevap = C::Olmadi;
                 });
             w.KomutCevapla(k, cevap);
         }},

        // ---- local notifications and the desktop pipe
        {QStringLiteral("masaustu_kopru_al"),
         [](W& w, const K& k) {
             if (k.Cb.isEmpty())
                 return;
             const std::optional<QString> gelenler = w.MasaustuKopruGelenler();
             if (gelenler)
                 w.GizliCevapla(k, *gelenler);
             else
                 w.KomutCevapla(k, C::MasaustuKopruYok);
         }},
        {QStringLiteral("masaustu_kopru_yaz"),
         [](W& w, const K& k) {
             if (k.Cb.isEmpty())
                 return;
             w.KomutCevapla(k, w.MasaustuKopruYaz(k.Params) ? C::MasaustuBagli : C::MasaustuBagliDegil);
         }},

        // ---- files, sharing and links
        {QStringLiteral("dosya_sec"),
         [](W& w, const K& k) {
             TMatrixLogger::Info(QStringLiteral("[OT156-URLscheme] -> dosya_sec cb=") + L(k.Cb));
             if (w.FNativeBridge)
                 w.FNativeBridge->dosyaSec(k.Cb);
             else
                 w.KomutCevapla(k, C::KopruNesnesiYok);
         }},
        {QStringLiteral("foto_cek"),
         [](W& w, const K& k) {
             if (w.FNativeBridge)
                 w.FNativeBridge->fotoCek(k.Cb);
             else
                 w.KomutCevapla(k, C::KopruNesnesiYok);
         }},
        {QStringLiteral("dis_link_ac"),
         [](W& w, const K& k) {
             TMatrixLogger::Info(QStringLiteral("[OT285.3b-URLscheme] -> disLinkAc url=") +
                                 LU(k.Params, 200));
             if (w.FNativeBridge)
                 w.FNativeBridge->disLinkAc(k.Params);
         }},
        {QStringLiteral("paylas"),
         [](W& w, const K& k) {
             const auto o = ParamObjesi(k.Params);
             const QString metin = Uye(o, "metin");
             const QString url = o ? Uye(o, "url") : k.Params;
             TMatrixLogger::Info(QStringLiteral("[OT695c-URLscheme] -> paylas metin=") + L(metin, 60) +
                                 QStringLiteral(" url=") + LU(url, 120));
             if (w.FNativeBridge)
                 w.FNativeBridge->paylas(metin, url);
         }},
        {QStringLiteral("paylasilan_intent_oku"),
         [](W& w, const K& k) {
             if (k.Cb.isEmpty())
                 return;
             if (!w.FNativeBridge) {
                 w.KomutCevapla(k, C::KopruNesnesiYok);
                 return;
             }
             QString cevap;
             Dene([&] { cevap = w.FNativeBridge->paylasilanIntentOku(); },
                  [&](const QString& AM) { cevap = C::Hata(AM); });
             w.GizliCevapla(k, cevap);
         }},
        {QStringLiteral("paylasilan_intent_temizle"),
         [](W& w, const K&) {
             if (w.FNativeBridge)
                 w.FNativeBridge->paylasilanIntentTemizle();
         }},
        {QStringLiteral("paylasim_dosya_oku"),
         [](W& w, const K& k) {
             if (k.Cb.isEmpty())
                 return;
             if (w.FNativeBridge)
                 w.FNativeBridge->paylasimDosyaOku(k.Params, k.Cb);
             else
                 w.KomutCevapla(k, C::KopruNesnesiYok);
         }},

        // ---- messaging cache and calls (fixed answers on the desktop)
        {QStringLiteral("cagri_baslat_roomda"),
         [](W& w, const K& k) {
             const auto o = ParamObjesi(k.Params);
             if (!o)
                 return;
             const QString oda = Uye(o, "room_id");
             const QString es = Uye(o, "peer_uid");
             const bool video = JsonDogru(o, "video");
             TMatrixLogger::Info(QStringLiteral("[OT137d-URLscheme] -> cagriBaslatRoomda(") + L(oda) +
                                 QStringLiteral(", ") + L(es) + QStringLiteral(", video=") +
                                 EvetHayir(video) + QStringLiteral(")"));
             if (w.FNativeBridge)
                 w.FNativeBridge->cagriBaslatRoomda(oda, es, video);
             else
                 TMatrixLogger::Error(QStringLiteral("[OT137d-URLscheme] FNativeBridge nil!"));
         }},
        {QStringLiteral("cagri_geliyor_jar"),
         [](W& w, const K& k) {
             const auto o = ParamObjesi(k.Params);
             if (!o)
                 return;
             const QString cagri = Uye(o, "call_id");
             const QString gonderen = Uye(o, "sender_uid");
             const QString teklif = Uye(o, "offer_sdp");
             TMatrixLogger::Info(QStringLiteral("[OT137d-URLscheme] -> cagriGeliyorJar(call=") + L(cagri) +
                                 QStringLiteral(" sender=") + L(gonderen) + QStringLiteral(" sdpLen=") +
                                 QString::number(teklif.length()) + QStringLiteral(")"));
             if (w.FNativeBridge)
                 w.FNativeBridge->cagriGeliyorJar(Uye(o, "room_id"), cagri, teklif, gonderen,
                                                  Uye(o, "party_id"), JsonDogru(o, "video"));
             else
                 TMatrixLogger::Error(
                     QStringLiteral("[OT137d-URLscheme] FNativeBridge nil! (cagri_geliyor_jar)"));
         }},
        {QStringLiteral("cagri_baslat"),
         [](W& w, const K& k) {
             const auto o = ParamObjesi(k.Params);
             if (o && w.FNativeBridge)
                 w.FNativeBridge->cagriBaslat(Uye(o, "uid"), JsonDogru(o, "video"));
         }},
        {QStringLiteral("apk_guncelle"),
         [](W& w, const K&) {
             TMatrixLogger::Info(
                 QStringLiteral("[OT137d-URLscheme] -> apkGuncellemeKontrol (kullanici tetikledi)"));
             if (w.FNativeBridge)
                 w.FNativeBridge->apkGuncellemeKontrol();
         }},
        {QStringLiteral("apk_indir_ve_kur"),
         [](W& w, const K& k) {
             if (w.FNativeBridge)
                 w.FNativeBridge->apkIndirVeKur(k.Params);
         }},
        {QStringLiteral("unknown_source_ayar_ac"),
         [](W& w, const K& k) {
             if (w.FNativeBridge)
                 w.FNativeBridge->unknownSourceAyarAc(k.Params);
         }},
        {QStringLiteral("izin_iste"),
         [](W& w, const K& k) {
             TMatrixLogger::Info(QStringLiteral("[OT137d-URLscheme] -> izinIste tip=") + L(k.Params) +
                                 QStringLiteral(" cb=") + L(k.Cb));
             if (w.FNativeBridge)
                 w.FNativeBridge->izinIste(k.Params);
             if (k.Cb.isEmpty())
                 return;
             // The phone asks the user meanwhile; the page hears the states after the same pause.
             platform::Zaman().Gecikmeli(3000, [pencere = &w, cb = k.Cb, canli = w.FCanli] {
                 if (!*canli)
                     return;
                 QString cevap = C::IzinKopruNesnesiYok;
                 Dene(
                     [&] {
                         if (pencere->FNativeBridge)
                             cevap = pencere->FNativeBridge->izinDurumlariJSON();
                     },
                     [&](const QString& AM) {
                         cevap = C::SadeHata(AM, QStringLiteral("izin_durumlari exception: "));
                     });
                 pencere->JSCevapGonder(cb, cevap);
             });
         }},
        {QStringLiteral("activity_config_yaz"),
         [](W& w, const K& k) {
             const auto o = ParamObjesi(k.Params);
             const QString beyin = Uye(o, "beyin_url");
             const QString kullanici = Uye(o, "user_id");
             const QString cihaz = Uye(o, "device_id");
             const QString hs = Uye(o, "matrix_homeserver");
             const QString token = Uye(o, "matrix_token");
             TMatrixLogger::Info(QStringLiteral("[OT157-URLscheme] -> activityConfigYaz beyin=") + LU(beyin) +
                                 QStringLiteral(" user=") + L(kullanici) + QStringLiteral(" dev=") +
                                 L(cihaz) + QStringLiteral(" hs=") + L(hs) + QStringLiteral(" token_len=") +
                                 QString::number(token.length()));
             if (w.FNativeBridge)
                 w.FNativeBridge->activityConfigYazTokenli(beyin, kullanici, Uye(o, "display_name"), cihaz,
                                                           hs, token);
         }},
        {QStringLiteral("konum_al"),
         [](W& w, const K& k) {
             if (!w.FNativeBridge) {
                 w.KomutCevapla(k, C::KopruNesnesiYok);
                 return;
             }
             QString cevap;
             Dene([&] { cevap = w.FNativeBridge->konumAl(); },
                  [&](const QString& AM) { cevap = C::Hata(AM, QStringLiteral("konumAl exception: ")); });
             w.KomutCevapla(k, cevap);
         }},
        {QStringLiteral("izin_durumlari"),
         [](W& w, const K& k) {
             if (k.Cb.isEmpty())
                 return;
             QString cevap = C::IzinKopruNesnesiYok;
             Dene(
                 [&] {
                     if (w.FNativeBridge)
                         cevap = w.FNativeBridge->izinDurumlariJSON();
                 },
                 [&](const QString& AM) {
                     cevap = C::SadeHata(AM, QStringLiteral("izin_durumlari exception: "));
                 });
             w.KomutCevapla(k, cevap);
         }},
        {QStringLiteral("fcm_token_al"),
         [](W& w, const K& k) {
             if (k.Cb.isEmpty())
                 return;
             QString cevap = C::FcmKopruNesnesiYok;
             Dene(
                 [&] {
                     if (!w.FNativeBridge)
                         return;
                     const QString t = w.FNativeBridge->fcmTokenAl();
                     cevap = t.isEmpty() ? C::FcmTokenBos : C::Deger("token", t);
                 },
                 [&](const QString& AM) { cevap = C::Hata(AM, QStringLiteral("fcmTokenAl exception: ")); });
             w.GizliCevapla(k, cevap);
         }},
        {QStringLiteral("voip_token_al"), [](W& w, const K& k) { w.KomutCevapla(k, C::VoipToken); }},
        {QStringLiteral("voip_yerel_cagri"), [](W& w, const K& k) { w.KomutCevapla(k, C::Olmadi); }},
        {QStringLiteral("rtc_tani"), [](W& w, const K& k) { w.KomutCevapla(k, C::RtcTani); }},
        {QStringLiteral("voip_bekleyen_cagri"), [](W& w, const K& k) { w.KomutCevapla(k, C::Olmadi); }},
        {QStringLiteral("voip_tani"),
         [](W& w, const K& k) {
             TMatrixLogger::Warning(QStringLiteral("[OT710-JS] ") + L(k.Params, 400));
             w.KomutCevapla(k, C::Tamam);
         }},
        {QStringLiteral("sync_tetikle"),
         [](W& w, const K&) {
             if (w.FNativeBridge)
                 w.FNativeBridge->syncTetikle();
         }},
        {QStringLiteral("cache_oda_listesi"),
         [](W& w, const K& k) {
             CacheSorgusu(w, k, C::KopruNesnesiYok, QStringLiteral("cacheOdaListesi: "), [](TNuvraMNativeBridge& b) {
                 const QString r = b.cacheOdaListesi();
                 return r.isEmpty() ? C::CacheBos : r;
             });
         }},
        {QStringLiteral("cache_timeline"),
         [](W& w, const K& k) {
             CacheSorgusu(w, k, C::KopruNesnesiYok, QStringLiteral("cacheTimeline: "), [&](TNuvraMNativeBridge& b) {
                 const auto o = ParamObjesi(k.Params);
                 const QString r = b.cacheTimeline(Uye(o, "room_id"), TamSayiVeya(Uye(o, "limit"), 50));
                 return r.isEmpty() ? C::TimelineBos : r;
             });
         }},
        {QStringLiteral("cache_members"),
         [](W& w, const K& k) {
             CacheSorgusu(w, k, C::KopruNesnesiYok, QStringLiteral("cacheMembers: "), [&](TNuvraMNativeBridge& b) {
                 const QString r = b.cacheMembers(Uye(ParamObjesi(k.Params), "room_id"));
                 return r.isEmpty() ? C::MembersBos : r;
             });
         }},
        {QStringLiteral("cagri_gecmisi"),
         [](W& w, const K& k) {
             CacheSorgusu(w, k, C::BosDizi, QStringLiteral("cagriGecmisi: "), [&](TNuvraMNativeBridge& b) {
                 const QString r = b.cagriGecmisi(TamSayiVeya(Uye(ParamObjesi(k.Params), "limit"), 100));
                 return r.isEmpty() ? C::BosDizi : r;
             });
         }},
        {QStringLiteral("cache_avatar_path"),
         [](W& w, const K& k) {
             CacheSorgusu(w, k, C::KopruNesnesiYok, QStringLiteral("cacheAvatarPath: "), [&](TNuvraMNativeBridge& b) {
                 const QString p = b.cacheAvatarPath(k.Params);
                 return p.isEmpty() ? C::Olmadi : C::Deger("path", p);
             });
         }},
        {QStringLiteral("cache_since_token"),
         [](W& w, const K& k) {
             CacheSorgusu(w, k, C::KopruNesnesiYok, QStringLiteral("cacheSinceToken: "), [](TNuvraMNativeBridge& b) {
                 const QString s = b.cacheSinceToken();
                 return s.isEmpty() ? C::Olmadi : C::Deger("since", s);
             });
         }},
        {QStringLiteral("acilis_intent_oku"),
         [](W& w, const K& k) {
             CacheSorgusu(w, k, C::KopruNesnesiYok, QStringLiteral("acilisIntentOku: "), [](TNuvraMNativeBridge& b) {
                 const QString r = b.acilisIntentOku();
                 return r.isEmpty() ? C::Olmadi : r;
             });
         }},
    };
    return tablo;
}

} // namespace nuvra
