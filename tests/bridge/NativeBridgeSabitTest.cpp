// The bridge object's surface: the published methods in their order, and the phone methods that answer
// with fixed values on the desktop (each with exactly the log lines it writes).

#include "base/Surum.h"
#include "fixtures/KopruOrtami.h"
#include "platform/KabukAc.h"

#include <QMetaMethod>

#include <functional>

namespace nuvra::test {
namespace {

// Puts a recording URL opener in place for the length of a test, so a bridge call that tries to
// open a link shows up in FAcilan instead of starting another program. The bridge, the window
// double, the clock and the log come from KopruOrtami.
class NativeBridgeSabit : public KopruOrtami {
protected:
    // The base fixture is set up first. UrlAciciAyarla hands back an opener while installing the
    // new one, and that value is kept so TearDown can put it back.
    void SetUp() override {
        KopruOrtami::SetUp();
        // The lambda captures this and writes to FAcilan, so it must not stay installed after the
        // fixture object is gone. TearDown replaces it in time.
        FOncekiAcici = platform::UrlAciciAyarla([this](const QUrl& AUrl) {
            FAcilan << AUrl.toString();
            return true;
        });
    }
    // Undoes SetUp in reverse order: the opener goes back first, then the base is torn down.
    // FOncekiAcici is moved from here and holds nothing to rely on afterwards.
    void TearDown() override {
        platform::UrlAciciAyarla(std::move(FOncekiAcici));
        KopruOrtami::TearDown();
    }
    platform::TUrlAcici FOncekiAcici;
    QStringList FAcilan;
};

QString Yok(const char* AYontem) {
    return QStringLiteral("WARN - [TODO-MSW] TNuvraMNativeBridge.") + QLatin1String(AYontem) +
           QStringLiteral(": Windows EXE icin yazilmamis");
}
// Adds the level prefix that lines from Satirlar() carry, so an expected text can be compared with
// a whole log line.
QString Bilgi(const QString& AMetin) {
    return QStringLiteral("INFO - ") + AMetin;
}

// Compares the complete list, so adding, removing, renaming or moving a published method fails
// until the list is changed with it. activityConfigYazTokenli, which the next test calls from C++,
// is not listed: publishing it to the page would fail here. A default argument on a published
// method would also fail, because Qt's meta-object then holds a second entry with the same name.
TEST_F(NativeBridgeSabit, PublishesTheWholeSurfaceInDeclarationOrder) {
    // The order is that of the meta-object, which follows the declarations in the class, so a new
    // name belongs at the matching place and not simply at the end.
    const QStringList beklenen = {"versiyon",
                                  "platform",
                                  "log",
                                  "bildirim",
                                  "cikis",
                                  "tokenAl",
                                  "userIdAl",
                                  "homeServerAl",
                                  "cagriBaslat",
                                  "cagriBaslatRoomda",
                                  "cagriCevapla",
                                  "cagriKapat",
                                  "cagriGeliyorJar",
                                  "paylas",
                                  "titret",
                                  "geriDon",
                                  "disLinkAc",
                                  "haricitarayiciAc",
                                  "paylasilanIntentOku",
                                  "paylasilanIntentTemizle",
                                  "paylasimDosyaOku",
                                  "cacheOdaListesi",
                                  "cacheTimeline",
                                  "cacheMembers",
                                  "cagriGecmisi",
                                  "cevapsizCagriSayisi",
                                  "cacheAvatarPath",
                                  "cacheSinceToken",
                                  "syncTetikle",
                                  "acilisIntentOku",
                                  "authBilgiYaz",
                                  "izinKontrol",
                                  "izinIste",
                                  "tumIzinleriIste",
                                  "pilOptimizasyonAyariAc",
                                  "foregroundServisAc",
                                  "foregroundServisKapat",
                                  "fcmTokenAl",
                                  "bildirimAyarKaydet",
                                  "bildirimAyarOku",
                                  "temaBildir",
                                  "temaOku",
                                  "ayarlariOku",
                                  "ayarYaz",
                                  "ayarlariCokluYaz",
                                  "izinDurumlariJSON",
                                  "konumAl",
                                  "activityConfigYaz",
                                  "unknownSourceAyarAc",
                                  "apkIndirVeKur",
                                  "playStoreAc",
                                  "apkVersiyon",
                                  "apkGuncellemeKontrol",
                                  "apkProgressHandler",
                                  "dosyaSec",
                                  "fotoCek",
                                  "NuvramGoster",
                                  "NuvrasGoster",
                                  "NuvraGoster",
                                  "pellanTokenYaz",
                                  "pellanTokenOku",
                                  "profilDurumGuncelle",
                                  "dosyaIndirmeyeKaydet",
                                  "dosyaPaylas",
                                  "dosyaPaylasB64",
                                  "uygulamaGuncelleKontrol",
                                  "izinPaneli",
                                  "hesapYedekAl",
                                  "yedekYukleSec"};
    const QMetaObject& mo = TNuvraMNativeBridge::staticMetaObject;
    QStringList yayinlanan;
    // Starting at methodOffset() skips what the class inherits. From 0 the list would begin with
    // QObject's own entries, such as destroyed and deleteLater.
    for (int i = mo.methodOffset(); i < mo.methodCount(); ++i) {
        const QMetaMethod m = mo.method(i);
        // Signals and slots have other method types, so only public invokable methods enter the
        // list. The condition governs the append alone; the parameter check after it runs for each
        // method the class itself adds, signals and slots included.
        if (m.methodType() == QMetaMethod::Method && m.access() == QMetaMethod::Public)
            yayinlanan << QString::fromLatin1(m.name());
        // Only strings, integers and booleans cross to the page.
        for (int p = 0; p < m.parameterCount(); ++p)
            EXPECT_TRUE(m.parameterType(p) == QMetaType::QString || m.parameterType(p) == QMetaType::Int ||
                        m.parameterType(p) == QMetaType::Bool)
                << m.methodSignature().toStdString();
    }
    EXPECT_EQ(yayinlanan, beklenen);
}

TEST_F(NativeBridgeSabit, FixedAnswersAndTheirLogLines) {
    using K = TNuvraMNativeBridge;
    const QString oda40 = QStringLiteral("!oda0123456789abcdefghijklmnopqrstuvwxyz");
    const QString uzun = QString(101, QLatin1Char('x'));
    struct TDurum {
        const char* Ad;
        std::function<QString(K&)> Cagri;
        QString Sonuc;
        QStringList Satirlar;
    } durumlar[] = {
        {"versiyon", [](K& k) { return k.versiyon(); }, nuvra::kProgramSurumu, {}},
        {"apkVersiyon", [](K& k) { return k.apkVersiyon(); }, nuvra::kProgramSurumu, {}},
        {"platform", [](K& k) { return k.platform(); }, "desktop", {Yok("platform")}},
        {"log",
         [](K& k) {
             k.log("merhaba");
             return QString();
         },
         "",
         {Bilgi("[JS-NATIVE] merhaba")}},
        {"bildirim",
         [](K& k) {
             k.bildirim("b");
             return QString();
         },
         "",
         {Bilgi("[JS-NATIVE] Bildirim: b")}},
        {"cagriBaslat",
         [](K& k) {
             k.cagriBaslat("@u", true);
             return QString();
         },
         "",
         {Bilgi("[JS-NATIVE-OT137] cagriBaslat (legacy stub): @u video=True")}},
        {"cagriBaslatRoomda",
         [&](K& k) {
             k.cagriBaslatRoomda(oda40, "@p", false);
             return QString();
         },
         "",
         {Bilgi("[JS-NATIVE-OT160] cagriBaslatRoomda room=" + oda40.left(30) + " peer=@p video=False"),
          Yok("cagriBaslatRoomda")}},
        {"cagriBaslatRoomda bos",
         [](K& k) {
             k.cagriBaslatRoomda("!r", "  ", true);
             return QString();
         },
         "",
         {Bilgi("[JS-NATIVE-OT160] cagriBaslatRoomda room=!r peer=   video=True"),
          QStringLiteral("ERROR - \u274C\u274C\u274C\u274C\u274C\u274C \u274C\u274C\u274C "
                         "[JS-NATIVE-OT160] cagriBaslatRoomda: ARoomId veya APeerUid BOS - skip")}},
        {"cagriCevapla",
         [](K& k) {
             k.cagriCevapla("c1");
             return QString();
         },
         "",
         {Bilgi("[JS-NATIVE-OT150] cagriCevapla: c1"), Yok("cagriCevapla")}},
        {"cagriKapat",
         [](K& k) {
             k.cagriKapat("c1");
             return QString();
         },
         "",
         {Bilgi("[JS-NATIVE-OT150] cagriKapat: c1"), Yok("cagriKapat")}},
        {"cagriGeliyorJar",
         [&](K& k) {
             k.cagriGeliyorJar(oda40, "c2", "sdp", "@s", "p", true);
             return QString();
         },
         "",
         {Bilgi("[JS-NATIVE-OT160-INC] cagriGeliyorJar room=" + oda40.left(30) +
                " callId=c2 sender=@s sdpLen=3"),
          Yok("cagriGeliyorJar")}},
        {"cagriGeliyorJar bos",
         [](K& k) {
             k.cagriGeliyorJar("!r", "c2", " ", "@s", "p", false);
             return QString();
         },
         "",
         {Bilgi("[JS-NATIVE-OT160-INC] cagriGeliyorJar room=!r callId=c2 sender=@s sdpLen=1"),
          QStringLiteral("ERROR - \u274C\u274C\u274C\u274C\u274C\u274C \u274C\u274C\u274C "
                         "[JS-NATIVE-OT160-INC] ARoomId/ACallId/AOfferSdp BOS - skip")}},
        {"paylas",
         [](K& k) {
             k.paylas("metin", "https://x.localhost");
             return QString();
         },
         "",
         {Bilgi("[JS-NATIVE] Paylas: metin"),
          Bilgi("[OT694n2-WIN] paylas: Windows'ta yerel paylasim yok, sayfa metni panoya kendisi kopyalar")}},
        {"titret",
         [](K& k) {
             k.titret(250);
             return QString();
         },
         "",
         {Bilgi("[JS-NATIVE] Titret ms=250")}},
        {"geriDon",
         [](K& k) {
             k.geriDon();
             return QString();
         },
         "",
         {Bilgi("[JS-NATIVE] Geri don")}},
        {"paylasilanIntentOku",
         [](K& k) { return k.paylasilanIntentOku(); },
         R"({"ok":false,"bekliyor":false})",
         {Yok("paylasilanIntentOku")}},
        {"paylasilanIntentTemizle",
         [](K& k) {
             k.paylasilanIntentTemizle();
             return QString();
         },
         "",
         {Yok("paylasilanIntentTemizle")}},
        {"paylasimDosyaOku",
         [](K& k) {
             k.paylasimDosyaOku("/a", "cb");
             return QString();
         },
         "",
         {Yok("paylasimDosyaOku")}},
        {"cacheOdaListesi", [](K& k) { return k.cacheOdaListesi(); }, "{}", {Yok("cacheOdaListesi")}},
        {"cacheTimeline", [](K& k) { return k.cacheTimeline("!r", 5); }, "[]", {Yok("cacheTimeline")}},
        {"cacheMembers", [](K& k) { return k.cacheMembers("!r"); }, "{}", {}},
        {"cagriGecmisi", [](K& k) { return k.cagriGecmisi(5); }, "[]", {Yok("cagriGecmisi")}},
        {"cevapsizCagriSayisi",
         [](K& k) { return QString::number(k.cevapsizCagriSayisi()); },
         "0",
         {Yok("cevapsizCagriSayisi")}},
        {"cacheAvatarPath", [](K& k) { return k.cacheAvatarPath("mxc://a"); }, "", {Yok("cacheAvatarPath")}},
        {"cacheSinceToken", [](K& k) { return k.cacheSinceToken(); }, "", {Yok("cacheSinceToken")}},
        {"syncTetikle",
         [](K& k) {
             k.syncTetikle();
             return QString();
         },
         "",
         {Yok("syncTetikle")}},
        {"acilisIntentOku", [](K& k) { return k.acilisIntentOku(); }, "", {Yok("acilisIntentOku")}},
        {"izinKontrol",
         [](K& k) { return k.izinKontrol("kamera") ? QStringLiteral("true") : QStringLiteral("false"); },
         "false",
         {Bilgi("[JS-NATIVE] izinKontrol: kamera"), Yok("izinKontrol")}},
        {"izinIste",
         [](K& k) {
             k.izinIste("konum");
             return QString();
         },
         "",
         {Bilgi("[JS-NATIVE] izinIste: konum"), Yok("izinIste")}},
        {"tumIzinleriIste",
         [](K& k) {
             k.tumIzinleriIste();
             return QString();
         },
         "",
         {Bilgi("[JS-NATIVE] tumIzinleriIste"), Yok("tumIzinleriIste")}},
        {"pilOptimizasyonAyariAc",
         [](K& k) {
             k.pilOptimizasyonAyariAc();
             return QString();
         },
         "",
         {Bilgi("[JS-NATIVE] pilOptimizasyonAyariAc"), Yok("pilOptimizasyonAyariAc")}},
        {"foregroundServisAc",
         [](K& k) {
             k.foregroundServisAc();
             return QString();
         },
         "",
         {Bilgi("[JS-NATIVE] foregroundServisAc"), Yok("foregroundServisAc")}},
        {"foregroundServisKapat",
         [](K& k) {
             k.foregroundServisKapat();
             return QString();
         },
         "",
         {Bilgi("[JS-NATIVE] foregroundServisKapat"), Yok("foregroundServisKapat")}},
        {"fcmTokenAl", [](K& k) { return k.fcmTokenAl(); }, "", {Yok("fcmTokenAl")}},
        {"bildirimAyarKaydet",
         [&](K& k) {
             k.bildirimAyarKaydet(uzun);
             return QString();
         },
         "",
         {Bilgi("[JS-NATIVE] bildirimAyarKaydet: " + uzun.left(100))}},
        {"bildirimAyarOku",
         [](K& k) { return k.bildirimAyarOku(); },
         R"({"sound":true,"vibration":true,"led":true})",
         {}},
        {"konumAl",
         [](K& k) { return k.konumAl(); },
         R"({"ok":false,"hata":"sadece android"})",
         {Yok("konumAl")}},
        {"activityConfigYaz",
         [](K& k) {
             k.activityConfigYaz("https://b.localhost", "@u", "Ad", "CIHAZ0123456789");
             return QString();
         },
         "",
         {Bilgi("[JS-NATIVE-OT157] activityConfigYaz: beyin=https://b.localhost user=@u name=Ad "
                "dev=CIHAZ0123456 hs= "
                "token_uzunluk=0"),
          Yok("activityConfigYaz")}},
        {"activityConfigYazTokenli",
         [](K& k) {
             k.activityConfigYazTokenli("b", "@u", "Ad", "D1", "m.h.localhost", "gizli");
             return QString();
         },
         "",
         {Bilgi("[JS-NATIVE-OT157] activityConfigYaz: beyin=b user=@u name=Ad dev=D1 hs=m.h.localhost "
                "token_uzunluk=5"),
          Yok("activityConfigYaz")}},
        {"unknownSourceAyarAc",
         [](K& k) {
             k.unknownSourceAyarAc("xiaomi");
             return QString();
         },
         "",
         {Bilgi("[JS-NATIVE-OT151] unknownSourceAyarAc: brand=xiaomi"), Yok("unknownSourceAyarAc")}},
        {"apkIndirVeKur",
         [](K& k) {
             k.apkIndirVeKur("https://u.localhost/a.apk");
             return QString();
         },
         "",
         {Bilgi("[JS-NATIVE-OT151] apkIndirVeKur: https://u.localhost/a.apk"), Yok("apkIndirVeKur")}},
        {"playStoreAc",
         [](K& k) {
             k.playStoreAc();
             return QString();
         },
         "",
         {Bilgi("[OT501] playStoreAc cagrildi (Play Protect yardim)"),
          "WARN - [TODO-MSW] TNuvraMNativeBridge.playStoreAc: Windows EXE icin gerekmez"}},
        {"dosyaPaylasB64",
         [](K& k) { return k.dosyaPaylasB64("QUJD", "image/png", "a.png"); },
         "YOK",
         {Bilgi("[OT428-P3] dosyaPaylasB64 sonuc=YOK mime=image/png")}},
        {"apkGuncellemeKontrol",
         [](K& k) {
             k.apkGuncellemeKontrol();
             return QString();
         },
         "",
         {Bilgi("[JS-NATIVE] apkGuncellemeKontrol: kullanici tetikledi")}},
        {"uygulamaGuncelleKontrol",
         [](K& k) {
             k.uygulamaGuncelleKontrol();
             return QString();
         },
         "",
         {Bilgi("[OT389t-BRIDGE] uygulamaGuncelleKontrol cagrildi")}},
        {"izinPaneli",
         [](K& k) {
             k.izinPaneli();
             return QString();
         },
         "",
         {Bilgi("[OT389t-BRIDGE] izinPaneli cagrildi"),
          Bilgi("[OT389t-BRIDGE] Win64 izin paneli - placeholder")}},
        {"hesapYedekAl",
         [](K& k) {
             k.hesapYedekAl();
             return QString();
         },
         "",
         {Bilgi("[OT389t-BRIDGE] hesapYedekAl cagrildi")}},
        {"yedekYukleSec",
         [](K& k) {
             k.yedekYukleSec();
             return QString();
         },
         "",
         {Bilgi("[OT389t-BRIDGE] yedekYukleSec cagrildi")}},
        {"haricitarayiciAc",
         [](K& k) {
             k.haricitarayiciAc("mailto:a@b.localhost");
             return QString();
         },
         "",
         // Not a web link: refused, and the user is told (a toast).
         {Bilgi("[OT329] haricitarayiciAc alias -> disLinkAc"),
          Bilgi("[OT285.3b] disLinkAc: mailto:a@b.localhost"),
          QStringLiteral("WARN - [OT285.3b] disLinkAc reddedildi (yalniz http/https acilir)")}},
    };
    for (const TDurum& d : durumlar) {
        const qsizetype once = Satirlar().size();
        EXPECT_EQ(d.Cagri(FKopru), d.Sonuc) << d.Ad;
        EXPECT_EQ(Satirlar().mid(once), d.Satirlar) << d.Ad;
    }
    // None of them touches the window or leaves the program.
    FSaat->KuyruguCalistir();
    EXPECT_TRUE(FPencere.Cagrilar.isEmpty());
    EXPECT_TRUE(FAcilan.isEmpty());
}

// Each of the ten permissions is reported as 1, although izinKontrol answers false for "kamera" in
// the table above.
TEST_F(NativeBridgeSabit, PermissionStatesReportEveryPermissionInOrder) {
    // The reply is compared as text, so key order and the absence of blanks count too. The
    // compiler joins the two literals without adding anything between them.
    const QString beklenen = R"({"kamera":1,"mikrofon":1,"konum":1,"depolama":1,"bildirim":1,"kontak":1,)"
                             R"("accessibility":1,"ekran_kayit":1,"pil":1,"bildirim_dinleyici":1})";
    EXPECT_EQ(FKopru.izinDurumlariJSON(), beklenen);
    const QStringList s = Satirlar();
    // Ten warnings and one closing info line. ASSERT stops the test here on another count, because
    // the indexes below, up to 10, would otherwise run past the end.
    ASSERT_EQ(s.size(), 11);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(s[i], Yok("izinDurumlariJSON"));
    // The reply is logged last and in full, without a length limit.
    EXPECT_EQ(s[10], Bilgi("[JS-NATIVE] izinDurumlariJSON: " + beklenen));
}

// The answer travels through the main window under the callback id, so both are needed. With
// either one absent, the method logs a line and sends nothing.
TEST_F(NativeBridgeSabit, PhotoCaptureRepliesOnlyWithWindowAndCallbackId) {
    FKopru.fotoCek(QStringLiteral("cb7"));
    // The queue has not been run, so the reply must be sent during the call itself. The record
    // holds the window method, the callback id and the JSON, separated by blanks.
    EXPECT_EQ(FPencere.Cagrilar,
              QStringList{R"(JSCevapGonder cb7 {"ok":false,"hata":"foto_cek sadece Android"})"});
    EXPECT_EQ(Satirlar(), QStringList{Yok("fotoCek")});

    // First skipped case: the window is there but the id is empty. The second, below, has an id
    // but no window.
    FKopru.fotoCek(QString());
    AnaPencereAyarla(nullptr);
    FKopru.fotoCek(QStringLiteral("cb8"));
    // The window is put back so that what follows finds the same state as before.
    AnaPencereAyarla(&FPencere);
    // Still the one reply for cb7; neither skipped call added another.
    EXPECT_EQ(FPencere.Cagrilar.size(), 1);
    EXPECT_EQ(Say("[JS-NATIVE-OT156] fotoCek - webform veya cb yok"), 2);
}

} // namespace
} // namespace nuvra::test
