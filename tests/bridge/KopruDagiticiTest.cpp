// The bridge command dispatcher against a fake window and three views over the fake engine: the navigation
// rules, the command table's replies, the source rule, the reply channel and what reaches the log. Time is
// virtual.

#include "bridge/KopruDagitici.h"

#include "app/YerlesikAyarlar.h"
#include "base/Utf8.h"
#include "bridge/FormKodlama.h"
#include "bridge/KopruCevaplari.h"
#include "bridge/KopruNesnesi.h"
#include "bridge/KopruZarfi.h"
#include "fixtures/GeciciKlasor.h"
#include "fixtures/GeciciLog.h"
#include "fixtures/KullaniciKlasorleri.h"
#include "fixtures/QtUygulamasi.h"
#include "fixtures/QtYazdir.h"
#include "fixtures/SahteKopruPenceresi.h"
#include "fixtures/SahteMotor.h"
#include "fixtures/SanalZaman.h"
#include "fixtures/TestAyarlari.h"
#include "platform/DosyaSecici.h"
#include "platform/KabukAc.h"
#include "session/uMatrixGlobal.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace nuvra::test {
namespace {

// SetUp loads these pages into views 1 and 2, so a command sent from either view without a named
// frame comes from an ecosystem page.
const QString kSohbet = u"https://t.nuvra.localhost/panel/chat.html"_s;
const QString kSosyal = u"https://s.nuvra.localhost/x/xnuvras/web/panel/"_s;

class KopruDagitici : public ::testing::Test {
protected:
    // The handlers are attached before the first load, and the desktop functions are replaced
    // last, once the views stand. A test therefore starts with views 1 and 2 on ecosystem pages,
    // view 0 without a page of its own, and an empty call record.
    void SetUp() override {
        QtUygulamasi::Hazirla();
        // The session record is shared by the whole process. It is reset here and again in
        // TearDown, so a token that one test stores cannot be seen by the next.
        MatrixGlobal() = TMatrixGlobal();
        // The ecosystem of these tests is the local one's domain.
        FAyarlar.emplace(FEv.Yol(), TTestAyarlari::EvSunucusu(u"m.nuvra.localhost"_s));
        FKapsam.Servis().InitializeIleHazir = true;
        FKapsam.Servis().Yanitlayici = [](const QString&) -> std::optional<QString> { return u"null"_s; };
        // The views as the window wires them: every navigation and message passes the dispatcher.
        const char* const adlar[] = {"wb_nuvra", "wb_nuvram", "wb_nuvras"};
        // The index is the tab number used throughout: 0 home, 1 messaging, 2 social. The object
        // name is what the recorded calls and the log lines show for a view.
        for (int i = 0; i < 3; ++i) {
            FGorunum[i] = std::make_unique<TTMSFNCWebBrowser>();
            FGorunum[i]->setObjectName(QString::fromLatin1(adlar[i]));
            FGorunum[i]->Initialize();
            FGorunum[i]->OnBeforeNavigate = [this](TTMSFNCWebBrowser& ASender,
                                                   TTMSFNCCustomWebBrowserBeforeNavigateParams& AP) {
                FDagitici.OnceGezinme(&ASender, AP);
            };
            FDagitici.WebMesajBagla(FGorunum[i].get());
            FPencere.Gorunumler[i] = FGorunum[i].get();
        }
        Wb(1)->Navigate(kSohbet);
        Wb(2)->Navigate(kSosyal);
        // Whatever the two loads recorded is dropped, so tests can compare the full call list with
        // their own expectations.
        FPencere.Cagrilar.clear();
        // Nothing leaves the test for the desktop.
        FOncekiAcici = platform::UrlAciciAyarla([this](const QUrl& AUrl) {
            // Kept so that a test can tell an address handed to the user's browser from one that
            // loads in the view.
            FAcilanlar << AUrl.toString();
            return true;
        });
        FOncekiSecici = platform::DosyaSeciciAyarla([this](const QString&, const QString&) {
            ++FDiyalogSayisi;
            return QString(); // the user cancels
        });
    }
    // The functions installed in SetUp capture this fixture. Left in place, they would be called
    // on a destroyed object by whatever opens an address or a file dialog next.
    void TearDown() override {
        platform::UrlAciciAyarla(FOncekiAcici);
        platform::DosyaSeciciAyarla(FOncekiSecici);
        MatrixGlobal() = TMatrixGlobal();
    }

    TTMSFNCWebBrowser* Wb(int ASekme) const { return FGorunum[ASekme].get(); }
    // The pointer is dereferenced unchecked, so the view must already run on the fake engine.
    static TSahteMotor& M(TTMSFNCWebBrowser* AWb) { return *SahteMotoru(*AWb); }

    // Raises OnBeforeNavigate as the engine would; returns Cancel.
    static bool Gezin(TTMSFNCWebBrowser* AWb, const QString& AUrl, const QString& AKaynak = {}) {
        TTMSFNCCustomWebBrowserBeforeNavigateParams p;
        p.URL = AUrl;
        p.KaynakCerceve = AKaynak;
        AWb->DoBeforeNavigate(p);
        return p.Cancel;
    }
    static bool Komut(TTMSFNCWebBrowser* AWb, const QString& AZarf, const QString& AKaynak = {}) {
        return Gezin(AWb, u"qzbridge://"_s + FormKodla(AZarf), AKaynak);
    }
    static void Mesaj(TTMSFNCWebBrowser* AWb, const QString& AJson, const QString& AKaynak = {}) {
        TTMSFNCWebBrowserWebMessageReceivedParams p;
        p.Source = AWb->GetURL();
        p.WebMessageAsJSON = AJson;
        p.KaynakCerceve = AKaynak;
        AWb->DoWebMessageReceived(p);
    }
    static QString Zarf(const QString& ACmd, const QString& AParams, const QString& ACb) {
        nlohmann::ordered_json j;
        j["cmd"] = Utf8(ACmd);
        if (!AParams.isNull())
            j["params"] = Utf8(AParams);
        if (!ACb.isEmpty())
            j["_cb"] = Utf8(ACb);
        return Utf8Metin(j.dump());
    }
    // The reply scripts each view has run, and all of them read back as "JSCevapGonder <cb> <json>".
    static QStringList GorunumCevaplari(TTMSFNCWebBrowser* AWb) {
        return M(AWb).ScriptMetinleri().filter(u"window.qzCevap("_s);
    }
    std::array<QStringList, 3> HepsininCevaplari() const {
        return {GorunumCevaplari(Wb(1)), GorunumCevaplari(Wb(2)), GorunumCevaplari(Wb(0))};
    }
    QStringList KanalCevaplari() const {
        QStringList l;
        for (const QStringList& g : HepsininCevaplari())
            for (const QString& betik : g) {
                // The script passes its two values as JSON string literals: read them back as an array.
                const qsizetype bas = betik.indexOf(u"window.qzCevap("_s) + 15;
                const qsizetype son = betik.lastIndexOf(u"); } catch"_s);
                const auto j = nlohmann::json::parse(Utf8(u'[' + betik.mid(bas, son - bas) + u']'));
                l << u"JSCevapGonder "_s + Utf8Metin(j.at(0).get<std::string>()) + u' ' +
                         Utf8Metin(j.at(1).get<std::string>());
            }
        return l;
    }
    int Say(const QString& AParca) const {
        int n = 0;
        for (const QString& s : FLog.Satirlar())
            n += s.contains(AParca) ? 1 : 0;
        return n;
    }

    TGeciciKlasor FEv;
    TKullaniciKlasorleri FKullanici;
    TGeciciLog FLog;
    SanalZamanKapsami FSaat;
    TSahteServisKapsami FKapsam;
    std::optional<TTestAyarlari> FAyarlar;
    TSahteKopruPenceresi FPencere;
    // The order of these members matters. The dispatcher holds the window it is given, so the
    // window is declared first. The views come after the dispatcher and are destroyed before it,
    // because their handlers call into it.
    TKopruDagitici FDagitici{FPencere};
    std::array<std::unique_ptr<TTMSFNCWebBrowser>, 3> FGorunum; // home, messaging, social
    platform::TUrlAcici FOncekiAcici;
    platform::TDosyaSecici FOncekiSecici;
    int FDiyalogSayisi = 0;
    QStringList FAcilanlar;
};

TEST_F(KopruDagitici, NavigationRulesForOrdinaryUrls) {
    const QString oauth = u"https://t.nuvra.localhost/oauth/authorize?client_id=x"_s;
    const QString cevrimdisi = kSohbet + u"?token=gizli"_s;
    const QString yabanci = u"https://dis.localhost/x?token=gizli"_s;
    // The host here is dis.localhost; what precedes the @ is user-info, however much it looks like
    // an ecosystem host.
    const QString kullanicili = u"https://t.nuvra.localhost@dis.localhost/y"_s;
    // This name begins with an ecosystem host and has an identity path, but its domain is
    // dis.localhost. A test by prefix or substring would let it in.
    const QString benzer = u"https://kim.nuvra.localhost.dis.localhost/oauth/authorize"_s;
    // Iptal is the expected Cancel. Cagrilar is the whole list of window calls in order, so an
    // extra call fails a row just as a missing one does. A foreign address is cancelled with an
    // empty list: it goes to the browser without the window being told.
    struct {
        int Sekme;
        QString Url;
        bool Cevrimici;
        bool Iptal;
        QStringList Cagrilar;
    } const durumlar[] = {
        {1, u"about:blank"_s, true, false, {u"gezinme wb_nuvram about:blank"_s}},
        {0, oauth, true, false, {u"ulasim wb_nuvra "_s + oauth, u"gezinme wb_nuvra "_s + oauth}},
        // An identity page is never refused for being offline: only its server is checked.
        {0, oauth, false, false, {u"ulasim wb_nuvra "_s + oauth, u"gezinme wb_nuvra "_s + oauth}},
        {2, kSosyal, true, false, {u"bekci wb_nuvras "_s + kSosyal, u"gezinme wb_nuvras "_s + kSosyal}},
        {1, cevrimdisi, false, true, {u"offline wb_nuvram "_s + cevrimdisi}},
        // Foreign hosts go to the user's browser: no watchdog, not the tab's last URL.
        {1, yabanci, true, true, {}},
        {1, kullanicili, true, true, {}},
        {0, benzer, true, true, {}},
        {1, u"mailto:a@dis.localhost"_s, true, false, {u"gezinme wb_nuvram mailto:a@dis.localhost"_s}},
    };
    for (const auto& d : durumlar) {
        // Raised before each row, so that a navigation that stays in the tab has a flag to clear
        // and one sent outside can be seen to leave it alone.
        FPencere.OfflineAktif.at(d.Sekme) = true;
        FPencere.Cevrimici = d.Cevrimici;
        FPencere.Cagrilar.clear();
        EXPECT_EQ(Gezin(Wb(d.Sekme), d.Url), d.Iptal) << Utf8(d.Url);
        EXPECT_EQ(FPencere.Cagrilar, d.Cagrilar) << Utf8(d.Url);
        // A navigation that loads here is the tab's last URL; one sent to the user's browser is not.
        if (d.Url.startsWith(u"http"_s) && !FAcilanlar.contains(d.Url)) {
            // This covers the chat page cancelled for being offline as well. Its address must
            // still be remembered, because the offline screen is shown for the tab's last URL.
            EXPECT_EQ(Utf8(FPencere.SonUrller.at(d.Sekme)), Utf8(d.Url));
            EXPECT_FALSE(FPencere.OfflineAktif.at(d.Sekme)) << Utf8(d.Url);
        } else if (d.Url.startsWith(u"http"_s)) {
            // The tab keeps showing what it showed before, so neither its address nor its offline
            // state may change.
            EXPECT_NE(Utf8(FPencere.SonUrller.at(d.Sekme)), Utf8(d.Url));
            EXPECT_TRUE(FPencere.OfflineAktif.at(d.Sekme)) << Utf8(d.Url);
        }
    }
    EXPECT_EQ(Say(u"[OT395k] Internet YOK -> navigate IPTAL + offline ekran. url="_s + kSohbet), 1);
    EXPECT_EQ(Say(u"[OT329b-EKO] BeforeNavigate -> dis Chrome ac: https://dis.localhost/x?token=***"_s), 1);
    EXPECT_EQ(Say(u"[OT329b-EKO] BeforeNavigate -> dis Chrome ac: "_s + kullanicili), 1);
    // Two rows carried this token, one stopped offline and one sent to the browser. The window was
    // given the offline address in full, so the masking has to happen where the log line is made.
    EXPECT_EQ(Say(u"gizli"_s), 0);
    EXPECT_EQ(Say(u"[OT137j-URLscheme]"_s), 0) << "ordinary navigations are no commands";
}

TEST_F(KopruDagitici, CommandRepliesWithAndWithoutTheBridgeObject) {
    namespace C = KopruCevap;
    struct TDurum {
        QString Cmd;
        QString Params;
        std::optional<QString> Cevap;
        bool Gizli = false; // the reply may carry a secret: to the sending view only
    };
    const TDurum kopruYok[] = {
        {u"voip_yerel_cagri"_s, {}, C::Olmadi},
        {u"VOIP_TOKEN_AL"_s, {}, C::VoipToken},
        {u"rtc_tani"_s, {}, C::RtcTani},
        {u"voip_bekleyen_cagri"_s, {}, C::Olmadi},
        {u"voip_tani"_s, u"tani metni"_s, C::Tamam},
        {u"fcm_token_al"_s, {}, C::FcmKopruNesnesiYok, true},
        {u"izin_durumlari"_s, {}, C::IzinKopruNesnesiYok},
        {u"cache_oda_listesi"_s, {}, C::KopruNesnesiYok},
        {u"cagri_gecmisi"_s, {}, C::BosDizi},
        {u"konum_al"_s, {}, C::KopruNesnesiYok},
        {u"dosya_sec"_s, {}, C::KopruNesnesiYok},
        {u"foto_cek"_s, {}, C::KopruNesnesiYok},
        {u"paylasim_dosya_oku"_s, u"/tmp/a"_s, C::KopruNesnesiYok},
        {u"masaustu_kopru_al"_s, {}, C::MasaustuKopruYok},
        {u"masaustu_kopru_yaz"_s, u"satir"_s, C::MasaustuBagliDegil},
        {u"yerel_bildirim"_s, uR"({"oda":"!a"})"_s, C::Olmadi},
        {u"dosya_paylas_b64"_s, uR"({"b64":"QQ=="})"_s, uR"({"ok":false,"hata":"YOK"})"_s},
        {u"klavye_kapat"_s, {}, C::Tamam},
        {u"bildirim_one_gel"_s, u"!oda"_s, C::Tamam},
        {u"profil_durum_guncelle"_s, uR"({"login":true})"_s, C::Tamam},
        {u"rozet_yaz"_s, uR"({"kaynak":"nuvram","sayi":"x"})"_s, C::Tamam},
        {u"geri_bos"_s, {}, std::nullopt},
        {u"splash_kapat"_s, {}, std::nullopt},
        {u"bilinmeyen_komut"_s, {}, std::nullopt},
    };
    TNuvraMNativeBridge kopru;
    const TDurum kopruVar[] = {
        {u"fcm_token_al"_s, {}, C::FcmTokenBos, true},
        {u"cache_oda_listesi"_s, {}, u"{}"_s, true},
        {u"cache_timeline"_s, uR"({"room_id":"!r","limit":"x"})"_s, u"[]"_s, true},
        {u"cache_members"_s, uR"({"room_id":"!r"})"_s, u"{}"_s, true},
        {u"cagri_gecmisi"_s, uR"({"limit":5})"_s, u"[]"_s, true},
        {u"cache_avatar_path"_s, u"mxc://a/b"_s, C::Olmadi, true},
        {u"cache_since_token"_s, {}, C::Olmadi, true},
        {u"acilis_intent_oku"_s, {}, C::Olmadi, true},
        {u"paylasilan_intent_oku"_s, {}, uR"({"ok":false,"bekliyor":false})"_s, true},
        {u"konum_al"_s, {}, uR"({"ok":false,"hata":"sadece android"})"_s},
        {u"izin_durumlari"_s,
         {},
         uR"({"kamera":1,"mikrofon":1,"konum":1,"depolama":1,"bildirim":1,"kontak":1,"accessibility":1,)"
         uR"("ekran_kayit":1,"pil":1,"bildirim_dinleyici":1})"_s},
    };
    // Every reply, secret or not, goes straight into the sending messaging view (index 0) alone.
    auto calistir = [&](const TDurum& ADurum, bool ACbIle) {
        const auto once = HepsininCevaplari();
        const QString cb = ACbIle ? u"cb-"_s + ADurum.Cmd : QString();
        EXPECT_TRUE(Komut(Wb(1), Zarf(ADurum.Cmd, ADurum.Params, cb))) << Utf8(ADurum.Cmd);
        const auto sonra = HepsininCevaplari();
        for (int i = 0; i < 3; ++i) {
            const QStringList yeni = sonra[i].mid(once[i].size());
            if (ACbIle && ADurum.Cevap && i == 0)
                EXPECT_EQ(yeni, QStringList{BelgeyeKopruCevapBetigi(u"https://t.nuvra.localhost"_s, cb,
                                                                    *ADurum.Cevap)})
                    << Utf8(ADurum.Cmd) << " " << i;
            else
                EXPECT_TRUE(yeni.isEmpty()) << Utf8(ADurum.Cmd) << " " << i;
        }
    };
    for (const TDurum& d : kopruYok)
        calistir(d, true);
    for (const TDurum& d : kopruYok)
        calistir(d, false);
    FPencere.Kopru = &kopru;
    for (const TDurum& d : kopruVar)
        calistir(d, true);
    FPencere.Kopru = nullptr;

    // Only the call with a callback id writes to the pipe; the badge count that is not a number is 0.
    EXPECT_EQ(FPencere.Bul(u"yaz "_s), QStringList{u"yaz satir"_s});
    EXPECT_EQ(FPencere.Bul(u"rozet "_s), (QStringList{u"rozet nuvram 0"_s, u"rozet nuvram 0"_s}));
    EXPECT_EQ(Say(u"[OT710-JS] tani metni"_s), 2);
    EXPECT_EQ(Say(u"[OT137d-URLscheme] Bilinmeyen cmd: bilinmeyen_komut"_s), 2);
    // A badge without a parameter object never reaches the window.
    Komut(Wb(1), Zarf(u"rozet_yaz"_s, {}, u"r0"_s));
    EXPECT_EQ(FPencere.Bul(u"rozet "_s).size(), 2);
    EXPECT_EQ(Say(u"[OT658-ROZET] params JSON degil: "_s), 1);
    // bildirim_one_gel brings the messaging tab forward.
    EXPECT_EQ(FPencere.Bul(u"TabGec"_s).first(), u"TabGec 1"_s);
    EXPECT_EQ(FPencere.Bul(u"PencereyiOneGetir"_s).size(), 2);

    // izin_iste answers the permission states after its pause, and only to the document that asked.
    const auto once = HepsininCevaplari();
    const int kanal = KanalCevaplari().size();
    Komut(Wb(1), Zarf(u"izin_iste"_s, u"kamera"_s, u"i1"_s));
    FSaat->Ilerlet(2999);
    EXPECT_EQ(HepsininCevaplari(), once);
    FSaat->Ilerlet(1);
    EXPECT_EQ(KanalCevaplari().mid(kanal), QStringList{u"JSCevapGonder i1 "_s + C::IzinKopruNesnesiYok});
    Komut(Wb(1), Zarf(u"izin_iste"_s, u"kamera"_s, u"i2"_s));
    Wb(1)->Navigate(kSohbet + u"?sonraki"_s);
    FSaat->Ilerlet(3000);
    EXPECT_EQ(KanalCevaplari().size(), kanal + 1) << "the view has navigated since it asked";
    EXPECT_EQ(Say(u"[OT156-CB] cevap gonderilmedi (gonderen belge artik gosterilmiyor): cb=i2"_s), 1);

    // With a shell connected, a line written to the pipe is answered by what became of it, not before.
    FPencere.PipeBagli = true;
    for (const bool iletildi : {true, false}) {
        const int oncekiCevap = KanalCevaplari().size();
        FPencere.YazimSonucu = {};
        Komut(Wb(1), Zarf(u"masaustu_kopru_yaz"_s, u"s"_s, u"p1"_s));
        ASSERT_TRUE(FPencere.YazimSonucu);
        EXPECT_EQ(KanalCevaplari().size(), oncekiCevap) << "no reply while the line only waits";
        FPencere.YazimSonucu(iletildi);
        EXPECT_EQ(
            KanalCevaplari().mid(oncekiCevap),
            QStringList{u"JSCevapGonder p1 "_s + (iletildi ? C::MasaustuBagli : C::MasaustuIletilemedi)});
    }
}

// A failing handler ends as its row says: its own line and its error reply, once; a row without a rule
// leaves the dispatcher's line. The window's seams throw here.
TEST_F(KopruDagitici, AFailingHandlerLogsItsLineAndRepliesItsError) {
    // Firlat names the window call that is to throw, with the text "sahte hata". The reply that
    // follows is not always a refusal: bildirim_one_gel still answers Tamam, while klavye_kapat
    // puts the exception's text behind its own prefix, giving "klavyeKapat: sahte hata".
    struct {
        QString Zarf;
        QString Firlat;
        QString Satir;
        std::optional<QString> Cevap;
    } const durumlar[] = {
        {Zarf(u"yerel_bildirim"_s, u"{}"_s, u"b1"_s), u"bildirim"_s,
         u"[OT942-BILDIRIM] yerel_bildirim hata: sahte hata"_s, KopruCevap::Olmadi},
        {Zarf(u"klavye_kapat"_s, {}, u"k1"_s), u"KlavyeKapat"_s,
         u"[OT290-URLscheme] klavye_kapat hata: sahte hata"_s,
         KopruCevap::Hata(u"sahte hata"_s, u"klavyeKapat: "_s)},
        {Zarf(u"rozet_yaz"_s, uR"({"sayi":2})"_s, u"r1"_s), u"rozet"_s,
         u"[OT658-ROZET] cmd hata: sahte hata"_s, KopruCevap::Olmadi},
        {Zarf(u"bildirim_one_gel"_s, {}, u"o1"_s), u"TabGec"_s,
         u"[OT941b-URLscheme] bildirim_one_gel hata: sahte hata"_s, KopruCevap::Tamam},
        {Zarf(u"klavye_durum_degisti"_s, uR"({"acik":true,"klavye":300})"_s, u"d1"_s), u"KlavyeAcildi"_s,
         u"[OT316_KALICI-URLscheme] klavye_durum_degisti hata: sahte hata"_s,
         KopruCevap::Hata(u"sahte hata"_s)},
        {Zarf(u"nuvram_goster"_s, u"{}"_s, u"g1"_s), u"nuvram_goster"_s,
         u"[OT290.10-URLscheme] nuvram_goster hata: sahte hata"_s, std::nullopt},
        {Zarf(u"offline_retry"_s, u"nuvram"_s, u"x1"_s), u"retry"_s, u"[OT137d-URLscheme] hata: sahte hata"_s,
         std::nullopt},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(Utf8(d.Zarf));
        FPencere.Firlat = d.Firlat;
        // Both the log and the replies grow from row to row, so the state before the command is
        // kept and only the increase is judged.
        const int satirlar = Say(d.Satir);
        const QStringList once = KanalCevaplari();
        Komut(Wb(1), d.Zarf);
        // Cleared at once, so that the fault touches this one command and nothing in the next row.
        FPencere.Firlat.clear();
        EXPECT_EQ(Say(d.Satir), satirlar + 1);
        const QStringList yeni = KanalCevaplari().mid(once.size());
        if (d.Cevap) {
            EXPECT_EQ(yeni.size(), 1) << Utf8(yeni.join(u'|'));
        }
        // The size check above does not end the test when it fails, and first() may not be called
        // on an empty list, hence the second look.
        if (d.Cevap && !yeni.isEmpty()) {
            // A channel entry ends with the id, a space and the reply, so comparing the end is
            // enough and the id need not be known here.
            EXPECT_TRUE(yeni.first().endsWith(u' ' + *d.Cevap)) << Utf8(yeni.first());
        }
        if (!d.Cevap) {
            EXPECT_TRUE(yeni.isEmpty());
        }
    }
}

// A reply reaches the view that asked and no other, only while that view still shows the document that
// asked, and only when that document is one commands are taken from (a secret: one of the ecosystem).
TEST_F(KopruDagitici, ARepliesReachOnlyTheAskingDocument) {
    EXPECT_FALSE(CevapGonder(TCevapAdresi::Simdiki(Wb(1)), u""_s, u"{}"_s, false));
    EXPECT_FALSE(CevapGonder(TCevapAdresi::Simdiki(Wb(1)), u"c1"_s, u""_s, false));
    EXPECT_EQ(Say(u"[OT156-CB] JSCevapGonder atlandi - cb_id veya json bos"_s), 2);

    const QString ozel = u"{\"ok\":true,\"ad\":\"\u00e7\"}"_s;
    struct {
        const char* Ne;
        std::function<void()> Arada; // what happens in the view between the command and its reply
        bool Gizli;
        bool Gider;
        QString Satir;
    } const durumlar[] = {
        {"ayni belge", [] {}, false, true, u"[OT156-CB] JSCevapGonder cb=c json_len=20 (yalniz wb_nuvram)"_s},
        {"ayni belge, gizli", [] {}, true, true, u"(yalniz wb_nuvram)"_s},
        {"baska sayfaya gitti", [this] { Wb(1)->Navigate(u"https://dis.localhost/"_s); }, false, false,
         u"cevap gonderilmedi (gonderen belge artik gosterilmiyor): cb=c kaynak=- gorunum=wb_nuvram"_s},
        {"ayni adrese yeniden", [this] { Wb(1)->Reload(); }, true, false,
         u"gonderen belge artik gosterilmiyor"_s},
        {"kendi sayfasini yukledi", [this] { Wb(1)->LoadHTML(u"<p>x</p>"_s); }, false, false,
         u"gonderen belge artik gosterilmiyor"_s},
        {"render sureci bitti",
         [this] {
             TTMSFNCWebBrowserProcessFailedParams p;
             p.ProcessFailedKind = TTMSFNCWebBrowserProcessFailedKind::pfkRenderProcessExited;
             Wb(1)->DoProcessFailed(p);
         },
         false, false, u"gonderen belge artik gosterilmiyor"_s},
        {"gezinme kabul edildi",
         [this] {
             TTMSFNCCustomWebBrowserBeforeNavigateParams p;
             p.URL = kSosyal;
             Wb(1)->DoBeforeNavigate(p);
         },
         false, false, u"gonderen belge artik gosterilmiyor"_s},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.Ne);
        Wb(1)->Navigate(kSohbet);
        const TCevapAdresi adres = TCevapAdresi::Simdiki(Wb(1));
        d.Arada();
        const auto once = HepsininCevaplari();
        const int satir = Say(d.Satir);
        EXPECT_EQ(CevapGonder(adres, u"c"_s, ozel, d.Gizli), d.Gider);
        const auto sonra = HepsininCevaplari();
        EXPECT_EQ(sonra[0].mid(once[0].size()),
                  d.Gider ? QStringList{BelgeyeKopruCevapBetigi(u"https://t.nuvra.localhost"_s, u"c"_s, ozel)}
                          : QStringList{});
        EXPECT_EQ(sonra[1], once[1]);
        EXPECT_EQ(sonra[2], once[2]);
        EXPECT_EQ(Say(d.Satir), satir + 1);
    }

    // The document that asked is still shown but commands are not taken from it: a foreign page, or a
    // local page for a secret.
    Wb(1)->Navigate(u"https://dis.localhost/"_s);
    EXPECT_FALSE(CevapGonder(TCevapAdresi::Simdiki(Wb(1)), u"d1"_s, ozel, false));
    Wb(1)->LoadHTML(u"<p>kendi</p>"_s);
    Wb(1)->SetURL(u"data:text/html;charset=UTF-8,%3Cp%3Ekendi%3C%2Fp%3E"_s); // as a real engine shows it
    EXPECT_TRUE(CevapGonder(TCevapAdresi::Simdiki(Wb(1)), u"d2"_s, ozel, false));
    EXPECT_FALSE(CevapGonder(TCevapAdresi::Simdiki(Wb(1)), u"d3"_s, ozel, true));
    EXPECT_EQ(KanalCevaplari().filter(u"JSCevapGonder d"_s), QStringList{u"JSCevapGonder d2 "_s + ozel});
    EXPECT_FALSE(CevapGonder(TCevapAdresi::Simdiki(nullptr), u"d4"_s, ozel, false));
}

TEST_F(KopruDagitici, KeyboardStateReachesTheWindow) {
    Komut(Wb(1), Zarf(u"klavye_durum_degisti"_s, uR"({"acik":true,"klavye":300,"dpr":1.5})"_s, u"k1"_s));
    // ih is absent from the parameters and is logged as 0; a missing number does not reject the
    // command.
    EXPECT_EQ(Say(u"[OT316_KALICI-URLscheme] acik=True kbCss=300 ih=0 dpr=1.5"_s), 1);
    EXPECT_EQ(FPencere.Bul(u"Klavye"_s), QStringList{u"KlavyeAcildi 450"_s}); // CSS pixels times dpr
    EXPECT_EQ(KanalCevaplari().last(), u"JSCevapGonder k1 "_s + KopruCevap::Tamam);

    // The text "0" counts as closed, although it is a string that is not empty. Without an id
    // there is no reply, but the state still reaches the window.
    Komut(Wb(1), Zarf(u"klavye_durum_degisti"_s, uR"({"acik":"0"})"_s, {}));
    EXPECT_EQ(FPencere.Bul(u"Klavye"_s).last(), u"KlavyeKapandi"_s);

    // Parameters that are no JSON object: nothing at all, not even a reply.
    const int cevaplar = KanalCevaplari().size();
    Komut(Wb(1), Zarf(u"klavye_durum_degisti"_s, u"acik"_s, u"k2"_s));
    EXPECT_EQ(KanalCevaplari().size(), cevaplar);
    // The two lines belong to the two valid commands above; the rejected one stops before its
    // state is logged.
    EXPECT_EQ(Say(u"[OT316_KALICI-URLscheme] acik="_s), 2);
}

TEST_F(KopruDagitici, BackWithoutHistoryAndWebviewNavigate) {
    // From the messaging tab the first geri_bos leads to tab 0. The second finds tab 0 already
    // showing and calls GeriMinimize instead. The log names the tab as it was before the decision.
    FPencere.Sekme = 1;
    Mesaj(Wb(1), Zarf(u"geri_bos"_s, {}, {}));
    EXPECT_EQ(FPencere.Sekme, 0);
    Mesaj(Wb(1), Zarf(u"geri_bos"_s, {}, {}));
    EXPECT_EQ(FPencere.Bul(u"GeriMinimize"_s).size(), 1);
    EXPECT_EQ(Say(u"[OT509-GERI] web geri_bos -> native karar (tab=1)"_s), 1);
    EXPECT_EQ(Say(u"[OT509-GERI] web geri_bos -> native karar (tab=0)"_s), 1);

    const QString koken = YerlesikAyarlar().SohbetKokeni;
    struct {
        QString Params;
        std::optional<QString> Gidilen;
    } const durumlar[] = {
        {u"/panel/chat.html?x=1"_s, koken + u"/panel/chat.html?x=1"_s},
        {u"https://s.nuvra.localhost/a"_s, u"https://s.nuvra.localhost/a"_s},
        {u"javascript:alert(1)"_s, std::nullopt},
        {u"file:///etc/passwd"_s, std::nullopt},
        {u"@dis.localhost/x"_s, std::nullopt},
    };
    // Each round ends by loading the chat page again, so the next command comes from the same
    // ecosystem page. That load lies before the next snapshot and is not counted as a result.
    for (const auto& d : durumlar) {
        const QStringList once = M(Wb(1)).Gezinmeler();
        Komut(Wb(1), Zarf(u"webview_navigate"_s, d.Params, {}));
        const QStringList yeni = M(Wb(1)).Gezinmeler().mid(once.size());
        EXPECT_EQ(yeni, d.Gidilen ? QStringList{*d.Gidilen} : QStringList()) << Utf8(d.Params);
        // Always the messaging view, whoever sent it.
        Wb(1)->Navigate(kSohbet);
    }
    // One line for each of the three rows without a target.
    EXPECT_EQ(Say(u"[OT285.3l] webview_navigate reddedildi"_s), 3);
}

TEST_F(KopruDagitici, OfflineScreenCommandNamesItsTab) {
    // Indexed by tab number. The offline command carries only a tab's name, and the address it
    // passes on is looked up here.
    FPencere.SonUrller = {u"https://kim.nuvra.localhost/a"_s, kSohbet, kSosyal};
    Komut(Wb(1), Zarf(u"offline_goster"_s, u"NUVRAS"_s, {}));
    Komut(Wb(1), Zarf(u"offline_goster"_s, u"nuvram"_s, {}));
    Komut(Wb(1), Zarf(u"offline_goster"_s, u"baska"_s, {}));
    Komut(Wb(1), Zarf(u"soket_tazele"_s, u"75"_s, {}));
    Komut(Wb(1), Zarf(u"offline_retry"_s, u"nuvras"_s, {}));
    // NUVRAS in capitals finds tab 2, and the unknown name baska falls back to the home tab
    // instead of being ignored. The list is exact, so the order of the five calls counts too.
    EXPECT_EQ(
        FPencere.Cagrilar,
        (QStringList{u"offline wb_nuvras "_s + kSosyal, u"offline wb_nuvram "_s + kSohbet,
                     u"offline wb_nuvra https://kim.nuvra.localhost/a"_s, u"soket 75"_s, u"retry nuvras"_s}));
}

TEST_F(KopruDagitici, CommandsFromForeignFramesAreDroppedWithOneLine) {
    const QString zarf = Zarf(u"voip_yerel_cagri"_s, {}, u"c1"_s);
    const auto once = HepsininCevaplari();

    // A foreign sub-frame, by bridge URL (both forms) and by message; an opaque frame.
    EXPECT_TRUE(Komut(Wb(1), zarf, u"http://dis.localhost:1234"_s));
    EXPECT_TRUE(
        Gezin(Wb(1), u"https://dis.localhost/__qz/?p="_s + FormKodla(zarf), u"https://dis.localhost"_s));
    Mesaj(Wb(1), zarf, u"http://dis.localhost:1234"_s);
    Mesaj(Wb(1), zarf, u"null"_s);
    // A view whose own document is foreign.
    Wb(2)->Navigate(u"https://dis.localhost/sayfa?token=gizli"_s);
    EXPECT_TRUE(Komut(Wb(2), zarf));
    EXPECT_EQ(HepsininCevaplari(), once);
    EXPECT_TRUE(FAcilanlar.isEmpty()) << "a bridge URL is never handed to the browser";
    // Two from one source and view in the same second: the first line, and a second later the summary.
    EXPECT_EQ(
        Say(u"[OT137s-KOPRU-KAYNAK] komut reddedildi (ekosistem disi kaynak): http://dis.localhost:1234 "
            u"gorunum=wb_nuvram"_s),
        1);
    EXPECT_EQ(Say(u"[OT137s-KOPRU-KAYNAK] komut reddedildi (ekosistem disi kaynak): https://dis.localhost "
                  u"gorunum=wb_nuvram"_s),
              1);
    EXPECT_EQ(Say(u"komut reddedildi (ekosistem disi kaynak): null gorunum=wb_nuvram"_s), 1);
    EXPECT_EQ(Say(u"komut reddedildi (ekosistem disi kaynak): https://dis.localhost gorunum=wb_nuvras"_s), 1);
    EXPECT_EQ(Say(u"[OT137j-URLscheme]"_s) + Say(u"[OT647-KOPRU-PM] postMessage"_s), 0);
    EXPECT_EQ(Say(u"gizli"_s), 0);
    FSaat->Ilerlet(1000);
    EXPECT_EQ(Say(u"[OT137s-KOPRU-KAYNAK] reddedildi (ekosistem disi kaynak): http://dis.localhost:1234 "
                  u"gorunum=wb_nuvram ... 1 kez daha"_s),
              1);

    // A data: document the program did not load into that view: a popup's or another view's.
    Wb(1)->LoadHTML(u"<p>kendi</p>"_s);
    EXPECT_TRUE(Komut(Wb(0), zarf, u"data:text/html;charset=UTF-8,%3Cp%3Ekendi%3C%2Fp%3E"_s));
    EXPECT_TRUE(Komut(Wb(0), zarf, u"data:text/html,%3Cscript%3Ex%3C%2Fscript%3E"_s));
    EXPECT_EQ(
        Say(u"komut reddedildi (ekosistem disi kaynak): data: (programin sayfasi degil) gorunum=wb_nuvra"_s),
        1);
    FSaat->Ilerlet(1000);
    EXPECT_EQ(
        Say(u"reddedildi (ekosistem disi kaynak): data: (programin sayfasi degil) gorunum=wb_nuvra ... 1 "
            u"kez daha"_s),
        1);
    // A look-alike of an ecosystem host.
    EXPECT_TRUE(Komut(Wb(1), zarf, u"https://kim.nuvra.localhost.dis.localhost"_s));
    EXPECT_EQ(HepsininCevaplari(), once);

    // An ecosystem sub-frame, the view's own page and the program's own page in that view are heard.
    Komut(Wb(1), zarf, u"https://s.nuvra.localhost:9"_s);
    Mesaj(Wb(1), zarf);
    Komut(Wb(1), zarf, u"data:text/html;charset=UTF-8,%3Cp%3Ekendi%3C%2Fp%3E"_s);
    EXPECT_EQ(GorunumCevaplari(Wb(1)).size() - once[0].size(), 3);
}

// The bridge object's calls pass the same rule in every view: a document of a foreign host is refused
// with one line, the ecosystem's pages and the program's own local page of that view are let through, a
// data: page the view did not load is refused.
TEST_F(KopruDagitici, BridgeObjectCallsPassTheCommandSourceRule) {
    // Returns whether the call may go on. The view is asked directly, without a command envelope,
    // so the source rule is tested here apart from the command table.
    const auto cagri = [](TTMSFNCWebBrowser* AWb, const QString& AUye, const QString& AKaynak) {
        TKopruNesnesiCagrisiParams p;
        p.Nesne = u"qzNative"_s;
        p.Uye = AUye;
        p.KaynakCerceve = AKaynak;
        return AWb->DoKopruNesnesiCagrisi(p);
    };
    for (int i = 0; i < 3; ++i) {
        TTMSFNCWebBrowser* wb = Wb(i);
        SCOPED_TRACE(Utf8(wb->objectName()));
        EXPECT_FALSE(cagri(wb, u"pellanTokenOku"_s, u"https://dis.localhost/sayfa?token=gizli"_s));
        EXPECT_EQ(
            Say(u"[OT137s-KOPRU-KAYNAK] qzNative.pellanTokenOku cagrisi reddedildi (ekosistem disi kaynak): "
                u"https://dis.localhost gorunum="_s +
                wb->objectName()),
            1);
        EXPECT_TRUE(cagri(wb, u"pellanTokenOku"_s,
                          u"https://kim.nuvra.localhost/x/x2kimlik/web/panel/nuvra_anasayfa.html"_s));
        // The first address below is the percent-encoded form of exactly this HTML and is
        // accepted. The second differs in one word, so being a data: page is not enough; the
        // content must be what this view loaded.
        wb->LoadHTML(u"<p>kendi</p>"_s);
        EXPECT_TRUE(cagri(wb, u"versiyon"_s, u"data:text/html;charset=UTF-8,%3Cp%3Ekendi%3C%2Fp%3E"_s));
        EXPECT_FALSE(cagri(wb, u"versiyon"_s, u"data:text/html;charset=UTF-8,%3Cp%3Ebaska%3C%2Fp%3E"_s));
    }
    // Two refusals, the foreign host and the unknown page, in each of the three views.
    EXPECT_EQ(Say(u"reddedildi"_s), 6);
    EXPECT_EQ(Say(u"gizli"_s), 0);
}

// A secret reply reaches only a sending view that shows an ecosystem page.
TEST_F(KopruDagitici, SecretRepliesGoOnlyToAnEcosystemPageOfTheSender) {
    MatrixGlobal().PellanAccessToken = u"gizli-erisim"_s;
    // An ecosystem sub-frame asks while the view shows a local page.
    Wb(1)->Navigate(u"data:text/html,splash"_s);
    Komut(Wb(1), Zarf(u"pellan_token_oku"_s, {}, u"p1"_s), u"https://s.nuvra.localhost"_s);
    EXPECT_TRUE(GorunumCevaplari(Wb(1)).isEmpty());
    EXPECT_EQ(
        Say(u"[OT156-CB] gizli cevap gonderilmedi (gorunum ekosistem sayfasi gostermiyor): cb=p1 kaynak=data:"_s),
        1);
    Wb(1)->Navigate(kSohbet);
    Komut(Wb(1), Zarf(u"pellan_token_oku"_s, {}, u"p2"_s));
    ASSERT_EQ(GorunumCevaplari(Wb(1)).size(), 1);
    EXPECT_TRUE(GorunumCevaplari(Wb(1)).first().contains(u"gizli-erisim"_s));
    EXPECT_TRUE(GorunumCevaplari(Wb(0)).isEmpty());
    EXPECT_TRUE(GorunumCevaplari(Wb(2)).isEmpty());
    EXPECT_EQ(Say(u"(yalniz wb_nuvram)"_s), 1);
    EXPECT_EQ(Say(u"gizli-erisim"_s), 0);
}

// Credentials come in as a posted object, as a posted string, and through both ways of building a
// bridge URL. The secret values share one marker word, so a single search over the log covers them
// all.
TEST_F(KopruDagitici, CredentialsNeverReachTheLog) {
    TNuvraMNativeBridge kopru;
    FPencere.Kopru = &kopru;
    Mesaj(
        Wb(1),
        Zarf(
            u"pellan_token_yaz"_s,
            uR"({"token":"sirdeger-1a2b3c4d5e6f7a8b9c0d1e2f3a4b5c6d7e8f9a0b1c2d3e4f5a6b7c8d9e0f1a2b3c4d5e6f7a8b9c0d1e2f3a4b5c6d7e8f9a0b1c2d3e4f5a6b7c8d9e0f1a2b3c4d5e6f7a8b9c0d1e2f3a4b5c6d7e8f9a0b1c2d3e4f5a6b7c8d9e0f","refresh_token":"sirdeger-r","homeserver":"m.nuvra.localhost"})"_s,
            u"p1"_s));
    // As a string posted by the page, in the envelope's own JSON text.
    Mesaj(Wb(1), Utf8Metin(nlohmann::json(Utf8(Zarf(u"auth_bilgi_yaz"_s,
                                                    uR"({"token":"sirdeger-a","user_id":"@u:m"})"_s, {})))
                               .dump()));
    Komut(Wb(1), Zarf(u"activity_config_yaz"_s,
                      uR"({"beyin_url":"https://b.localhost/beyin","matrix_token":"sirdeger-m"})"_s, {}));
    Gezin(Wb(1), KopruKomutUrl(Zarf(u"voip_tani"_s, uR"({"refresh_token":"sirdeger-v"})"_s, {})));
    FPencere.Kopru = nullptr;

    for (const QString& s : FLog.Satirlar())
        EXPECT_FALSE(s.contains(u"sirdeger"_s)) << Utf8(s);
    // Only two of the four commands were posted as messages; the others came as navigations.
    EXPECT_EQ(Say(u"[OT647-KOPRU-PM] postMessage cmd alindi: "_s), 2);
    // Masking works on the values: the keys and the harmless homeserver stay readable, so the line
    // remains useful for diagnosis.
    EXPECT_EQ(Say(uR"(params={"token":"***","refresh_token":"***","homeserver":"m.nuvra.localhost"})"_s), 1);
    // The length is logged in place of the token: sirdeger-a has 10 characters. The homeserver was
    // not sent and is left blank.
    EXPECT_EQ(Say(u"[OT285.7e-URLscheme] -> auth_bilgi_yaz user=@u:m hs= token_len=10"_s), 1);
    EXPECT_EQ(
        Say(u"[OT157-URLscheme] -> activityConfigYaz beyin=https://b.localhost/beyin user= dev= hs= token_len=10"_s),
        1);
}

} // namespace
} // namespace nuvra::test
