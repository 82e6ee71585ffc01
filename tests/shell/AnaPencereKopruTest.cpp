// The bridge command protocol of the main window over fake engines: the navigation rules, the command
// table's replies, the source rule, the reply channel and what reaches the log. Time is virtual.

#include "base/Utf8.h"
#include "app/YerlesikAyarlar.h"
#include "bridge/FormKodlama.h"
#include "bridge/KopruCevaplari.h"
#include "bridge/KopruZarfi.h"
#include "bridge/KopruNesnesi.h"
#include "fixtures/TestAyarlari.h"
#include "platform/DosyaSecici.h"
#include "platform/KabukAc.h"
#include "shell/KopruTestPenceresi.h"
#include "shell/SahteMotorluPencere.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace nuvra::test {
namespace {

const QString kSohbet = u"https://t.nuvra.localhost/panel/chat.html"_s;
const QString kSosyal = u"https://s.nuvra.localhost/x/xnuvras/web/panel/"_s;

class AnaPencereKopru : public SahteMotorluPencere {
    std::optional<TTestAyarlari> FAyarlar;

protected:
    void SetUp() override {
        SahteMotorluPencere::SetUp();
        // The ecosystem of these tests is the local one's domain.
        FAyarlar.emplace(FEv.Yol(), TTestAyarlari::EvSunucusu(u"m.nuvra.localhost"_s));
        // Nothing leaves the test for the desktop.
        FOncekiAcici = platform::UrlAciciAyarla([this](const QUrl& AUrl) {
            FAcilanlar << AUrl.toString();
            return true;
        });
        FOncekiSecici = platform::DosyaSeciciAyarla([this](const QString&, const QString&) {
            ++FDiyalogSayisi;
            return QString(); // the user cancels
        });
    }
    void TearDown() override {
        F.reset();
        FAyarlar.reset();
        platform::UrlAciciAyarla(FOncekiAcici);
        platform::DosyaSeciciAyarla(FOncekiSecici);
        SahteMotorluPencere::TearDown();
    }

    // A started window whose first content has loaded, the messaging and social views on pages of the
    // ecosystem (the home view still shows its local page).
    TGozlenenPencere& Pencere() {
        F = Baslat<TGozlenenPencere>();
        M(F->wb_nuvram).GezinmeTamam(u"data:text/html,splash"_s);
        F->wb_nuvram->Navigate(kSohbet);
        F->wb_nuvras->Navigate(kSosyal);
        F->Cagrilar.clear();
        return *F;
    }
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
    // The replies each view has received so far, in order.
    static QStringList Cevaplar(TTMSFNCWebBrowser* AWb) {
        return M(AWb).ScriptMetinleri().filter(u"window.qzCevap("_s);
    }
    std::array<QStringList, 3> HepsininCevaplari() const {
        return {Cevaplar(F->wb_nuvram), Cevaplar(F->wb_nuvras), Cevaplar(F->wb_nuvra)};
    }
    int Say(const QString& AParca) const {
        int n = 0;
        for (const QString& s : FLog.Satirlar())
            n += s.contains(AParca) ? 1 : 0;
        return n;
    }

    platform::TUrlAcici FOncekiAcici;
    platform::TDosyaSecici FOncekiSecici;
    int FDiyalogSayisi = 0;
    QStringList FAcilanlar;
    std::unique_ptr<TGozlenenPencere> F;
};

TEST_F(AnaPencereKopru, NavigationRulesForOrdinaryUrls) {
    TGozlenenPencere& f = Pencere();
    const QString oauth = u"https://t.nuvra.localhost/oauth/authorize?client_id=x"_s;
    const QString cevrimdisi = kSohbet + u"?token=gizli"_s;
    const QString yabanci = u"https://dis.localhost/x?token=gizli"_s;
    const QString kullanicili = u"https://t.nuvra.localhost@dis.localhost/y"_s;
    const QString benzer = u"https://kim.nuvra.localhost.dis.localhost/oauth/authorize"_s;
    struct {
        TTMSFNCWebBrowser* Wb;
        QString Url;
        bool Cevrimici;
        bool Iptal;
        QStringList Cagrilar;
    } const durumlar[] = {
        {f.wb_nuvram, u"about:blank"_s, true, false, {u"gezinme wb_nuvram about:blank"_s}},
        {f.wb_nuvra, oauth, true, false, {u"ulasim wb_nuvra "_s + oauth, u"gezinme wb_nuvra "_s + oauth}},
        // An identity page is never refused for being offline: only its server is checked.
        {f.wb_nuvra, oauth, false, false, {u"ulasim wb_nuvra "_s + oauth, u"gezinme wb_nuvra "_s + oauth}},
        {f.wb_nuvras,
         kSosyal,
         true,
         false,
         {u"bekci wb_nuvras "_s + kSosyal, u"gezinme wb_nuvras "_s + kSosyal}},
        {f.wb_nuvram, cevrimdisi, false, true, {u"offline wb_nuvram "_s + cevrimdisi}},
        // Foreign hosts go to the user's browser: no watchdog, not the tab's last URL.
        {f.wb_nuvram, yabanci, true, true, {}},
        {f.wb_nuvram, kullanicili, true, true, {}},
        {f.wb_nuvra, benzer, true, true, {}},
        {f.wb_nuvram,
         u"mailto:a@dis.localhost"_s,
         true,
         false,
         {u"gezinme wb_nuvram mailto:a@dis.localhost"_s}},
    };
    for (const auto& d : durumlar) {
        const int sekme = d.Wb == f.wb_nuvram ? 1 : d.Wb == f.wb_nuvras ? 2 : 0;
        TKopruTestErisimi::OfflineAktifAyarla(f, sekme);
        f.Cevrimici = d.Cevrimici;
        f.Cagrilar.clear();
        EXPECT_EQ(Gezin(d.Wb, d.Url), d.Iptal) << Utf8(d.Url);
        EXPECT_EQ(f.Cagrilar, d.Cagrilar) << Utf8(d.Url);
        // A navigation that loads here is the tab's last URL; one sent to the user's browser is not.
        if (d.Url.startsWith(u"http"_s) && !FAcilanlar.contains(d.Url)) {
            EXPECT_EQ(Utf8(TKopruTestErisimi::SonUrl(f, sekme)), Utf8(d.Url));
            EXPECT_FALSE(TKopruTestErisimi::OfflineAktif(f, sekme)) << Utf8(d.Url);
        } else if (d.Url.startsWith(u"http"_s)) {
            EXPECT_NE(Utf8(TKopruTestErisimi::SonUrl(f, sekme)), Utf8(d.Url));
            EXPECT_TRUE(TKopruTestErisimi::OfflineAktif(f, sekme)) << Utf8(d.Url);
        }
    }
    EXPECT_EQ(Say(u"[OT395k] Internet YOK -> navigate IPTAL + offline ekran. url="_s + kSohbet), 1);
    EXPECT_EQ(Say(u"[OT329b-EKO] BeforeNavigate -> dis Chrome ac: https://dis.localhost/x?token=***"_s), 1);
    EXPECT_EQ(Say(u"[OT329b-EKO] BeforeNavigate -> dis Chrome ac: "_s + kullanicili), 1);
    EXPECT_EQ(Say(u"gizli"_s), 0);
    EXPECT_EQ(Say(u"[OT137j-URLscheme]"_s), 0) << "ordinary navigations are no commands";
}

TEST_F(AnaPencereKopru, CommandRepliesWithAndWithoutTheBridgeObjectReachAllThreeViews) {
    TGozlenenPencere& f = Pencere();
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
    auto calistir = [&](const TDurum& ADurum, bool ACbIle) {
        const auto once = HepsininCevaplari();
        const QString cb = ACbIle ? u"cb-"_s + ADurum.Cmd : QString();
        EXPECT_TRUE(Komut(f.wb_nuvram, Zarf(ADurum.Cmd, ADurum.Params, cb))) << Utf8(ADurum.Cmd);
        const auto sonra = HepsininCevaplari();
        for (int i = 0; i < 3; ++i) {
            const QStringList yeni = sonra[i].mid(once[i].size());
            if (ACbIle && ADurum.Cevap && (!ADurum.Gizli || i == 0))
                EXPECT_EQ(yeni, QStringList{KopruCevapBetigi(cb, *ADurum.Cevap)})
                    << Utf8(ADurum.Cmd) << " " << i;
            else
                EXPECT_TRUE(yeni.isEmpty()) << Utf8(ADurum.Cmd) << " " << i;
        }
    };
    TKopruTestErisimi::KopruNesnesiVer(f, nullptr); // the window's own object is set aside
    for (const TDurum& d : kopruYok)
        calistir(d, true);
    for (const TDurum& d : kopruYok)
        calistir(d, false);
    TKopruTestErisimi::KopruNesnesiVer(f, &kopru);
    for (const TDurum& d : kopruVar)
        calistir(d, true);
    TKopruTestErisimi::KopruNesnesiVer(f, nullptr);

    // Only the call with a callback id writes to the pipe; the badge count that is not a number is 0.
    EXPECT_EQ(f.Cagrilar.filter(u"yaz "_s), QStringList{u"yaz satir"_s});
    EXPECT_EQ(f.Cagrilar.filter(u"rozet "_s), (QStringList{u"rozet nuvram 0"_s, u"rozet nuvram 0"_s}));
    EXPECT_EQ(Say(u"[OT710-JS] tani metni"_s), 2);
    EXPECT_EQ(Say(u"[OT137d-URLscheme] Bilinmeyen cmd: bilinmeyen_komut"_s), 2);

    // izin_iste answers the permission states after its pause.
    const auto once = HepsininCevaplari();
    Komut(f.wb_nuvram, Zarf(u"izin_iste"_s, u"kamera"_s, u"i1"_s));
    FSaat->Ilerlet(2999);
    EXPECT_EQ(HepsininCevaplari(), once);
    FSaat->Ilerlet(1);
    EXPECT_EQ(Cevaplar(f.wb_nuvras).mid(once[1].size()),
              QStringList{KopruCevapBetigi(u"i1"_s, C::IzinKopruNesnesiYok)});
}

TEST_F(AnaPencereKopru, ReplyChannelWaitsForTheFirstLoadAndServesMessagingSocialHome) {
    F = std::make_unique<TGozlenenPencere>();
    F->show();
    FSaat->Ilerlet(50);
    QStringList sira;
    for (TTMSFNCWebBrowser* wb : {F->wb_nuvra, F->wb_nuvram, F->wb_nuvras})
        M(wb).Yanitlayici = [&sira, ad = wb->objectName()](const QString& AS) -> std::optional<QString> {
            if (AS.contains(u"window.qzCevap("_s))
                sira << ad;
            return u"null"_s;
        };
    F->JSCevapGonder(u"c0"_s, KopruCevap::Tamam);
    EXPECT_TRUE(sira.isEmpty()) << "nothing runs before the first load";

    M(F->wb_nuvram).GezinmeTamam(u"data:text/html,splash"_s);
    F->JSCevapGonder(u""_s, u"{}"_s);
    F->JSCevapGonder(u"c1"_s, u""_s);
    EXPECT_TRUE(sira.isEmpty());
    EXPECT_EQ(Say(u"[OT156-CB] JSCevapGonder atlandi - cb_id veya json bos"_s), 2);

    F->JSCevapGonder(u"c2"_s, u"{\"ok\":true,\"ad\":\"\u00e7\"}"_s);
    EXPECT_EQ(sira, (QStringList{u"wb_nuvram"_s, u"wb_nuvras"_s, u"wb_nuvra"_s}));
    EXPECT_EQ(
        Utf8(Cevaplar(F->wb_nuvra).last()),
        R"(try { if(typeof window.qzCevap==='function') window.qzCevap("c2", "{\"ok\":true,\"ad\":\"\u00e7\"}"); })"
        R"( catch(e){ console.error('[qzCevap]', e); })");
    EXPECT_EQ(Say(u"[OT156-CB] JSCevapGonder cb=c2 json_len=20"_s), 1);
}

TEST_F(AnaPencereKopru, KeyboardStateReachesTheWindowHandlers) {
    TGozlenenPencere& f = Pencere();
    Komut(f.wb_nuvram,
          Zarf(u"klavye_durum_degisti"_s, uR"({"acik":true,"klavye":300,"dpr":1.5})"_s, u"k1"_s));
    EXPECT_EQ(Say(u"[OT316_KALICI-URLscheme] acik=True kbCss=300 ih=0 dpr=1.5"_s), 1);
    EXPECT_EQ(Say(u"[OT316_KALICI-KLAVYE-AC] FMX Bounds.Height(ham): 450"_s), 1);
    EXPECT_EQ(Cevaplar(f.wb_nuvram).last(), KopruCevapBetigi(u"k1"_s, KopruCevap::Tamam));

    Komut(f.wb_nuvram, Zarf(u"klavye_durum_degisti"_s, uR"({"acik":"0"})"_s, {}));
    EXPECT_EQ(Say(u"[OT316_KALICI-KLAVYE-KAP] Klavye gizlendi"_s), 1);

    // Parameters that are no JSON object: nothing at all, not even a reply.
    const int cevaplar = Cevaplar(f.wb_nuvram).size();
    Komut(f.wb_nuvram, Zarf(u"klavye_durum_degisti"_s, u"acik"_s, u"k2"_s));
    EXPECT_EQ(Cevaplar(f.wb_nuvram).size(), cevaplar);
    EXPECT_EQ(Say(u"[OT316_KALICI-URLscheme] acik="_s), 2);
}

TEST_F(AnaPencereKopru, BackWithoutHistoryAndWebviewNavigate) {
    TGozlenenPencere& f = Pencere();
    f.TabGec(1);
    Mesaj(f.wb_nuvram, Zarf(u"geri_bos"_s, {}, {}));
    EXPECT_EQ(f.AktifTab(), 0);
    Mesaj(f.wb_nuvram, Zarf(u"geri_bos"_s, {}, {}));
    EXPECT_EQ(f.AktifTab(), 0);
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
    for (const auto& d : durumlar) {
        const QStringList once = M(f.wb_nuvram).Gezinmeler();
        Komut(f.wb_nuvram, Zarf(u"webview_navigate"_s, d.Params, {}));
        const QStringList yeni = M(f.wb_nuvram).Gezinmeler().mid(once.size());
        EXPECT_EQ(yeni, d.Gidilen ? QStringList{*d.Gidilen} : QStringList()) << Utf8(d.Params);
    }
    EXPECT_EQ(Say(u"[OT285.3l] webview_navigate reddedildi"_s), 3);
}

TEST_F(AnaPencereKopru, CommandsFromForeignFramesAreDroppedWithOneLine) {
    TGozlenenPencere& f = Pencere();
    const QString zarf = Zarf(u"voip_yerel_cagri"_s, {}, u"c1"_s);
    const auto once = HepsininCevaplari();

    // A foreign sub-frame, by bridge URL (both forms) and by message; an opaque frame.
    EXPECT_TRUE(Komut(f.wb_nuvram, zarf, u"http://dis.localhost:1234"_s));
    EXPECT_TRUE(Gezin(f.wb_nuvram, u"https://dis.localhost/__qz/?p="_s + FormKodla(zarf),
                      u"https://dis.localhost"_s));
    Mesaj(f.wb_nuvram, zarf, u"http://dis.localhost:1234"_s);
    Mesaj(f.wb_nuvram, zarf, u"null"_s);
    // A view whose own document is foreign.
    f.wb_nuvras->Navigate(u"https://dis.localhost/sayfa?token=gizli"_s);
    EXPECT_TRUE(Komut(f.wb_nuvras, zarf));
    EXPECT_EQ(HepsininCevaplari(), once);
    EXPECT_TRUE(FAcilanlar.isEmpty()) << "a bridge URL is never handed to the browser";
    EXPECT_EQ(
        Say(u"[OT137s-KOPRU-KAYNAK] komut reddedildi (ekosistem disi kaynak): http://dis.localhost:1234 "
            u"gorunum=wb_nuvram"_s),
        2);
    EXPECT_EQ(Say(u"[OT137s-KOPRU-KAYNAK] komut reddedildi (ekosistem disi kaynak): https://dis.localhost "
                  u"gorunum=wb_nuvram"_s),
              1);
    EXPECT_EQ(Say(u"komut reddedildi (ekosistem disi kaynak): null gorunum=wb_nuvram"_s), 1);
    EXPECT_EQ(Say(u"komut reddedildi (ekosistem disi kaynak): https://dis.localhost gorunum=wb_nuvras"_s), 1);
    EXPECT_EQ(Say(u"[OT137j-URLscheme]"_s) + Say(u"[OT647-KOPRU-PM] postMessage"_s), 0);
    EXPECT_EQ(Say(u"gizli"_s), 0);

    // A data: document the program did not load into that view: a popup's or another view's.
    f.wb_nuvram->LoadHTML(u"<p>kendi</p>"_s);
    EXPECT_TRUE(Komut(f.wb_nuvra, zarf, u"data:text/html;charset=UTF-8,%3Cp%3Ekendi%3C%2Fp%3E"_s));
    EXPECT_TRUE(Komut(f.wb_nuvra, zarf, u"data:text/html,%3Cscript%3Ex%3C%2Fscript%3E"_s));
    EXPECT_EQ(
        Say(u"komut reddedildi (ekosistem disi kaynak): data: (programin sayfasi degil) gorunum=wb_nuvra"_s),
        2);
    // A look-alike of an ecosystem host.
    EXPECT_TRUE(Komut(f.wb_nuvram, zarf, u"https://kim.nuvra.localhost.dis.localhost"_s));
    EXPECT_EQ(HepsininCevaplari(), once);

    // An ecosystem sub-frame, the view's own page and the program's own page in that view are heard.
    Komut(f.wb_nuvram, zarf, u"https://s.nuvra.localhost:9"_s);
    Mesaj(f.wb_nuvram, zarf);
    Komut(f.wb_nuvram, zarf, u"data:text/html;charset=UTF-8,%3Cp%3Ekendi%3C%2Fp%3E"_s);
    EXPECT_EQ(Cevaplar(f.wb_nuvram).mid(once[0].size()).size(), 3);
}

// The bridge object's calls pass the same rule in every view: a document of a foreign host is refused
// with one line, the ecosystem's pages and the program's own local page of that view are let through, a
// data: page the view did not load is refused.
TEST_F(AnaPencereKopru, BridgeObjectCallsPassTheCommandSourceRule) {
    TGozlenenPencere& f = Pencere();
    const auto cagri = [](TTMSFNCWebBrowser* AWb, const QString& AUye, const QString& AKaynak) {
        TKopruNesnesiCagrisiParams p;
        p.Nesne = u"qzNative"_s;
        p.Uye = AUye;
        p.KaynakCerceve = AKaynak;
        return AWb->DoKopruNesnesiCagrisi(p);
    };
    for (TTMSFNCWebBrowser* wb : {f.wb_nuvra, f.wb_nuvram, f.wb_nuvras}) {
        SCOPED_TRACE(Utf8(wb->objectName()));
        EXPECT_FALSE(cagri(wb, u"pellanTokenOku"_s, u"https://dis.localhost/sayfa?token=gizli"_s));
        EXPECT_EQ(
            Say(u"[OT137s-KOPRU-KAYNAK] qzNative.pellanTokenOku cagrisi reddedildi (ekosistem disi kaynak): "
                u"https://dis.localhost gorunum="_s +
                wb->objectName()),
            1);
        EXPECT_TRUE(cagri(wb, u"pellanTokenOku"_s,
                          u"https://kim.nuvra.localhost/x/x2kimlik/web/panel/nuvra_anasayfa.html"_s));
        wb->LoadHTML(u"<p>kendi</p>"_s);
        EXPECT_TRUE(cagri(wb, u"versiyon"_s, u"data:text/html;charset=UTF-8,%3Cp%3Ekendi%3C%2Fp%3E"_s));
        EXPECT_FALSE(cagri(wb, u"versiyon"_s, u"data:text/html;charset=UTF-8,%3Cp%3Ebaska%3C%2Fp%3E"_s));
    }
    EXPECT_EQ(Say(u"reddedildi"_s), 6);
    EXPECT_EQ(Say(u"gizli"_s), 0);
}

TEST_F(AnaPencereKopru, CredentialsNeverReachTheLog) {
    TGozlenenPencere& f = Pencere();
    TNuvraMNativeBridge kopru;
    TKopruTestErisimi::KopruNesnesiVer(f, &kopru);
    Mesaj(
        f.wb_nuvram,
        Zarf(
            u"pellan_token_yaz"_s,
            uR"({"token":"sirdeger-1a2b3c4d5e6f7a8b9c0d1e2f3a4b5c6d7e8f9a0b1c2d3e4f5a6b7c8d9e0f1a2b3c4d5e6f7a8b9c0d1e2f3a4b5c6d7e8f9a0b1c2d3e4f5a6b7c8d9e0f1a2b3c4d5e6f7a8b9c0d1e2f3a4b5c6d7e8f9a0b1c2d3e4f5a6b7c8d9e0f","refresh_token":"sirdeger-r","homeserver":"m.nuvra.localhost"})"_s,
            u"p1"_s));
    // As a string posted by the page, in the envelope's own JSON text.
    Mesaj(f.wb_nuvram,
          Utf8Metin(nlohmann::json(
                        Utf8(Zarf(u"auth_bilgi_yaz"_s, uR"({"token":"sirdeger-a","user_id":"@u:m"})"_s, {})))
                        .dump()));
    Komut(f.wb_nuvram,
          Zarf(u"activity_config_yaz"_s,
               uR"({"beyin_url":"https://b.localhost/beyin","matrix_token":"sirdeger-m"})"_s, {}));
    Gezin(f.wb_nuvram, KopruKomutUrl(Zarf(u"voip_tani"_s, uR"({"refresh_token":"sirdeger-v"})"_s, {})));
    TKopruTestErisimi::KopruNesnesiVer(f, nullptr);

    for (const QString& s : FLog.Satirlar())
        EXPECT_FALSE(s.contains(u"sirdeger"_s)) << Utf8(s);
    EXPECT_EQ(Say(u"[OT647-KOPRU-PM] postMessage cmd alindi: "_s), 2);
    EXPECT_EQ(Say(uR"(params={"token":"***","refresh_token":"***","homeserver":"m.nuvra.localhost"})"_s), 1);
    EXPECT_EQ(Say(u"[OT285.7e-URLscheme] -> auth_bilgi_yaz user=@u:m hs= token_len=10"_s), 1);
    EXPECT_EQ(
        Say(u"[OT157-URLscheme] -> activityConfigYaz beyin=https://b.localhost/beyin user= dev= hs= token_len=10"_s),
        1);
}

} // namespace
} // namespace nuvra::test
