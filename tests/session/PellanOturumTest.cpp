// Sign-in tokens handed over and read back by the pages: the commands pellan_token_yaz / pellan_token_oku
// and the bridge methods pellanTokenYaz, pellanTokenOku, authBilgiYaz and cikis. Tokens live in the
// session holder; no token value may ever reach the log.

#include "session/PellanOturum.h"

#include "app/YerlesikAyarlar.h"
#include "fixtures/KopruOrtami.h"
#include "fixtures/QtUygulamasi.h"

namespace nuvra::test {
namespace {

class PellanOturum : public KopruOrtami {
protected:
    void TearDown() override {
        // Token values used by the tests: none may appear in any log line.
        for (const QString& s : Satirlar())
            for (const char* gizli : {"gizli-erisim", "gizli-yenileme", "gizli-matrix"})
                EXPECT_FALSE(s.contains(QLatin1String(gizli))) << s.toStdString();
        KopruOrtami::TearDown();
    }
    TMatrixGlobal& G() { return MatrixGlobal(); }
};

TEST_F(PellanOturum, TokenCommandStoresTokensKeepsAMissingRefreshTokenAndQueuesTheLoginState) {
    EXPECT_EQ(PellanTokenYazKomutu(R"({"token":"gizli-erisim-1","refresh_token":"gizli-yenileme-1"})"),
              R"({"ok":true})");
    EXPECT_EQ(G().PellanAccessToken, "gizli-erisim-1");
    EXPECT_EQ(G().PellanRefreshToken, "gizli-yenileme-1");
    // The login state is applied after the page's call has returned, on the main thread.
    EXPECT_TRUE(FPencere.Cagrilar.isEmpty());
    FSaat->KuyruguCalistir();
    EXPECT_EQ(FPencere.Cagrilar, QStringList{"LoginDurumuUygula"});

    EXPECT_EQ(PellanTokenYazKomutu(R"({"token":"gizli-erisim-22"})"), R"({"ok":true})");
    EXPECT_EQ(G().PellanAccessToken, "gizli-erisim-22");
    EXPECT_EQ(G().PellanRefreshToken, "gizli-yenileme-1");
    FSaat->KuyruguCalistir();
    EXPECT_EQ(FPencere.Bul("LoginDurumuUygula").size(), 2);

    EXPECT_TRUE(SatirVar("INFO", "[OT310-FAZ1-PELLAN-TOKEN] yaz cmd"));
    EXPECT_TRUE(SatirVar("WARN", "[OT654e-KOPRU] pellan_token_yaz ALINDI (paramLen=61)"));
    EXPECT_TRUE(SatirVar("INFO", "[OT310-FAZ1-PELLAN-TOKEN] OK token_len=14"));
    EXPECT_TRUE(SatirVar("INFO", "[OT310-FAZ1-PELLAN-TOKEN] OK token_len=15"));

    // An empty token is the page signing out: both tokens go, no login state is applied, and the ended
    // session's tokens are never taken back.
    EXPECT_EQ(PellanTokenYazKomutu(R"({"refresh_token":"gizli-yenileme-2"})"), R"({"ok":true})");
    EXPECT_TRUE(G().PellanAccessToken.isEmpty());
    EXPECT_TRUE(G().PellanRefreshToken.isEmpty());
    EXPECT_TRUE(SatirVar("INFO", "[OT647-CIKIS] oturum kapatildi (yol=pellan_token_yaz-bos)"));
    FSaat->KuyruguCalistir();
    EXPECT_EQ(FPencere.Bul("LoginDurumuUygula").size(), 2);
    for (const char* geri : {R"({"token":"gizli-erisim-22"})",
                             R"({"token":"gizli-erisim-yeni","refresh_token":"gizli-yenileme-1"})"}) {
        EXPECT_EQ(PellanTokenYazKomutu(QString::fromUtf8(geri)), R"({"ok":false,"hata":"oturum kapatildi"})")
            << geri;
        EXPECT_FALSE(G().LoginVarMi()) << geri;
    }
    EXPECT_EQ(Say("kapatilmis oturumun tokeni geri geldi -> reddedildi"), 2);
    EXPECT_EQ(PellanTokenYazKomutu(R"({"token":"gizli-erisim-33"})"), R"({"ok":true})");
    EXPECT_EQ(G().PellanAccessToken, "gizli-erisim-33");
}

TEST_F(PellanOturum, TokenCommandRefusesParamsThatAreNotAnObject) {
    G().PellanAccessToken = QStringLiteral("gizli-erisim-eski");
    for (const char* params : {"", "gizli-erisim-x", "[1,2]", "\"{}\""}) {
        EXPECT_EQ(PellanTokenYazKomutu(QString::fromUtf8(params)),
                  R"({"ok":false,"hata":"params parse fail"})")
            << params;
    }
    EXPECT_EQ(G().PellanAccessToken, "gizli-erisim-eski");
    FSaat->KuyruguCalistir();
    EXPECT_TRUE(FPencere.Cagrilar.isEmpty());
    EXPECT_EQ(Say("[OT310-FAZ1-PELLAN-TOKEN] yaz cmd"), 4);
}

TEST_F(PellanOturum, HomeServerHintOnlyFillsAnUnsetOrDefaultHomeServer) {
    const QString varsayilan = YerlesikAyarlar().EvSunucusu;
    struct TDurum {
        QString Onceki;
        QString Ipucu;
        QString Sonra;
        QString Log; // the hint line, empty when none
    } durumlar[] = {
        {"", "M.Ornek.Nuvrabiz.com ", "m.ornek.nuvrabiz.com", "(eski=)"},
        {varsayilan, " m.ORNEK.nuvrabiz.com:8443", "m.ornek.nuvrabiz.com:8443",
         "(eski=" + varsayilan.toLower() + ")"},
        {"HTTPS://" + varsayilan.toUpper() + "/_matrix", "m.ornek.nuvrabiz.com", "m.ornek.nuvrabiz.com",
         "(eski=" + varsayilan.toLower() + ")"},
        {"m.baska.nuvrabiz.com", "m.ornek.nuvrabiz.com", "m.baska.nuvrabiz.com", ""},
        {"https://m.baska.nuvrabiz.com", "m.ornek.nuvrabiz.com", "https://m.baska.nuvrabiz.com", ""},
        {"", "ornek.nuvrabiz.com", "", ""},
        {"", "  ", "", ""},
        {"", "m.ornek.nuvrabiz.com@kotu.nuvrabiz.com", "", ""},
        {"", "m.ornek.nuvrabiz.com/yol", "", ""},
        {"m.ornek.nuvrabiz.com", "M.ORNEK.NUVRABIZ.COM", "m.ornek.nuvrabiz.com", ""},
    };
    for (const TDurum& d : durumlar) {
        G().HomeServer = d.Onceki;
        const int onceki = Say("[OT470-HS-HINT]");
        const QString params = QStringLiteral(R"({"token":"gizli-erisim-3","homeserver":)") +
                               QStringLiteral("\"") + d.Ipucu + QStringLiteral("\"}");
        EXPECT_EQ(PellanTokenYazKomutu(params), R"({"ok":true})");
        EXPECT_EQ(G().HomeServer, d.Sonra) << d.Onceki.toStdString() << " / " << d.Ipucu.toStdString();
        if (d.Log.isEmpty()) {
            EXPECT_EQ(Say("[OT470-HS-HINT]"), onceki) << d.Ipucu.toStdString();
        } else {
            EXPECT_TRUE(SatirVar("INFO", "[OT470-HS-HINT] pellan_token_yaz homeserver=" + d.Sonra +
                                             " -> HomeServer set " + d.Log))
                << d.Ipucu.toStdString();
        }
    }
    // A hint of a host outside the ecosystem is never taken, and says so.
    for (const QString& yabanci :
         {QStringLiteral("m.kim.example.org"), QStringLiteral("m.nuvrabiz.com.evil.test")}) {
        G().HomeServer.clear();
        EXPECT_EQ(PellanTokenYazKomutu(QStringLiteral(R"({"token":"gizli-erisim-4","homeserver":")") +
                                       yabanci + QStringLiteral("\"}")),
                  R"({"ok":true})");
        EXPECT_TRUE(G().HomeServer.isEmpty()) << yabanci.toStdString();
        EXPECT_TRUE(SatirVar("WARN", "[OT470-HS-HINT] ekosistem disi homeserver alinmadi: " + yabanci));
    }
}

// The methods that give or change tokens and account data answer only while the calling document may have
// them; the others do not ask.
TEST_F(PellanOturum, SecretMethodsAnswerOnlyADocumentThatMayHaveSecrets) {
    QtUygulamasi::Hazirla(); // the question is asked on the application's main thread
    G().PellanAccessToken = QStringLiteral("gizli-erisim-9");
    G().AccessToken = QStringLiteral("gizli-matrix-9");
    G().UserId = QStringLiteral("@ali:nuvrabiz.com");
    bool guvenilir = false;
    int sorulan = 0;
    FKopru.BelgeSorusuAyarla([&] {
        ++sorulan;
        return guvenilir;
    });
    EXPECT_EQ(FKopru.pellanTokenOku(), QString());
    EXPECT_EQ(FKopru.tokenAl(), QString());
    EXPECT_EQ(FKopru.userIdAl(), QString());
    EXPECT_EQ(FKopru.homeServerAl(), QString());
    EXPECT_EQ(FKopru.ayarlariOku(), QStringLiteral("{\"ayarlar\":[]}"));
    FKopru.pellanTokenYaz(QStringLiteral(R"({"token":"gizli-erisim-yabanci"})"));
    FKopru.authBilgiYaz(QStringLiteral("gizli-matrix-yabanci"), QStringLiteral("@x:y"),
                        QStringLiteral("m.y.z"));
    EXPECT_EQ(G().PellanAccessToken, QStringLiteral("gizli-erisim-9"));
    EXPECT_EQ(G().AccessToken, QStringLiteral("gizli-matrix-9"));
    EXPECT_EQ(sorulan, 7);
    EXPECT_TRUE(SatirVar("WARN", "[JS-NATIVE] pellanTokenOku reddedildi (cagiran belge ekosistem disi)"));
    EXPECT_EQ(Say("reddedildi (cagiran belge ekosistem disi)"), 7);
    EXPECT_EQ(FKopru.apkVersiyon(), QStringLiteral("1.2.49"));
    EXPECT_EQ(sorulan, 7);

    guvenilir = true;
    EXPECT_TRUE(FKopru.pellanTokenOku().contains(QStringLiteral("gizli-erisim-9")));
    EXPECT_EQ(FKopru.tokenAl(), QStringLiteral("gizli-matrix-9"));
    EXPECT_EQ(FKopru.userIdAl(), QStringLiteral("@ali:nuvrabiz.com"));
}

TEST_F(PellanOturum, LoginStateFailureIsLoggedWithItsTag) {
    FPencere.Firlat = QStringLiteral("LoginDurumuUygula");
    PellanTokenYazKomutu(R"({"token":"gizli-erisim-4"})");
    FKopru.pellanTokenYaz(QStringLiteral("gizli-erisim-5"));
    FSaat->KuyruguCalistir();
    EXPECT_TRUE(SatirVar("ERROR", "[OT437b-SSO-ARKA] navigate hata: sahte hata"));
    EXPECT_TRUE(SatirVar("ERROR", "[OT353-TODO8-YAZ] arka plan navigate hata: sahte hata"));
}

TEST_F(PellanOturum, QueuedLoginStateDoesNothingWhenTheWindowIsGone) {
    auto pencere = std::make_unique<TSahteKopruPenceresi>();
    PellanTokenYazKomutu(R"({"token":"gizli-erisim-6"})");
    pencere.reset();
    EXPECT_EQ(FSaat->KuyruguCalistir(), 1u);
    EXPECT_EQ(AnaPencere(), nullptr);
    AnaPencereAyarla(&FPencere);
}

TEST_F(PellanOturum, TokenMethodTakesJsonOrBareTextAndAlwaysAssignsBoth) {
    G().PellanRefreshToken = QStringLiteral("gizli-yenileme-eski");
    FKopru.pellanTokenYaz(QStringLiteral("gizli-erisim-duz"));
    EXPECT_EQ(G().PellanAccessToken, "gizli-erisim-duz");
    EXPECT_TRUE(G().PellanRefreshToken.isEmpty());
    EXPECT_TRUE(SatirVar("INFO", "[OT353-TODO8-YAZ] pellanTokenYaz cagrildi, len=16"));
    EXPECT_TRUE(SatirVar("INFO", "[OT353-TODO8-YAZ] OK token_len=16 refresh_len=0"));

    FKopru.pellanTokenYaz(
        R"({"token":"gizli-erisim-7","refresh_token":"gizli-yenileme-7","homeserver":"m.x.localhost"})");
    EXPECT_EQ(G().PellanAccessToken, "gizli-erisim-7");
    EXPECT_EQ(G().PellanRefreshToken, "gizli-yenileme-7");
    EXPECT_TRUE(G().HomeServer.isEmpty()); // the method takes no home-server hint
    EXPECT_TRUE(SatirVar("INFO", "[OT353-TODO8-YAZ] OK token_len=14 refresh_len=16"));
    FSaat->KuyruguCalistir();
    EXPECT_EQ(FPencere.Bul("LoginDurumuUygula").size(), 2);

    FKopru.pellanTokenYaz(R"({"refresh_token":"gizli-yenileme-8"})");
    EXPECT_TRUE(G().PellanAccessToken.isEmpty());
    EXPECT_TRUE(G().PellanRefreshToken.isEmpty());
    EXPECT_TRUE(SatirVar("INFO", "[OT647-CIKIS] oturum kapatildi (yol=pellan_token_yaz-bos)"));
    FSaat->KuyruguCalistir();
    EXPECT_EQ(FPencere.Bul("LoginDurumuUygula").size(), 2);
    FKopru.pellanTokenYaz(QStringLiteral("gizli-erisim-7"));
    EXPECT_FALSE(G().LoginVarMi()) << "the ended session's token is refused";
}

TEST_F(PellanOturum, ReadingRepliesInMemberOrderAndLogsOnlyTheLength) {
    EXPECT_EQ(PellanTokenOkuKomutu(), R"({"ok":false,"token":"","refresh_token":""})");
    G().PellanAccessToken = QStringLiteral("gizli-erisim-\"9\"");
    G().PellanRefreshToken = QStringLiteral("gizli-yenileme-9");
    EXPECT_EQ(PellanTokenOkuKomutu(),
              R"({"ok":true,"token":"gizli-erisim-\"9\"","refresh_token":"gizli-yenileme-9"})");
    EXPECT_EQ(Say("[OT353-TODO8-PELLAN-TOKEN] oku cmd"), 2);
    EXPECT_TRUE(SatirVar("INFO", "[OT353-TODO8-PELLAN-TOKEN] OK token_len=0"));
    EXPECT_TRUE(SatirVar("INFO", "[OT353-TODO8-PELLAN-TOKEN] OK token_len=16"));

    EXPECT_EQ(FKopru.pellanTokenOku(), "gizli-erisim-\"9\"");
    EXPECT_TRUE(SatirVar("INFO", "[OT353-TODO8-OKU] pellanTokenOku cagrildi, token_len=16"));
}

TEST_F(PellanOturum, HomeServerCredentialsReplaceOnlyWhatIsGiven) {
    FKopru.authBilgiYaz(QStringLiteral("gizli-matrix-1"),
                        QStringLiteral("@kullanici-adi-uzun-bir-ad:m.ornek.localhost"),
                        QStringLiteral("m.ornek.localhost"));
    EXPECT_EQ(G().AccessToken, "gizli-matrix-1");
    EXPECT_EQ(G().UserId, "@kullanici-adi-uzun-bir-ad:m.ornek.localhost");
    EXPECT_EQ(G().HomeServer, "m.ornek.localhost");
    EXPECT_TRUE(SatirVar("INFO", "[OT330c-authBilgi] MatrixGlobal SET: user=@kullanici-adi-uzun-bir-ad:m.o "
                                 "hs=m.ornek.localhost tokenLen=14"));
    EXPECT_TRUE(SatirVar("WARN", "[TODO-MSW] TNuvraMNativeBridge.authBilgiYaz: Windows EXE icin yazilmamis"));

    FKopru.authBilgiYaz(QString(), QString(), QStringLiteral("m.baska.localhost"));
    EXPECT_EQ(G().AccessToken, "gizli-matrix-1");
    EXPECT_EQ(G().UserId, "@kullanici-adi-uzun-bir-ad:m.ornek.localhost");
    EXPECT_EQ(FKopru.tokenAl(), "gizli-matrix-1");
    EXPECT_EQ(FKopru.userIdAl(), "@kullanici-adi-uzun-bir-ad:m.ornek.localhost");
    EXPECT_EQ(FKopru.homeServerAl(), "m.baska.localhost");
}

TEST_F(PellanOturum, SignOutClearsTheTokensAndKeepsUserAndHomeServer) {
    G().AccessToken = QStringLiteral("gizli-matrix-2");
    G().UserId = QStringLiteral("@u:m.ornek.localhost");
    G().HomeServer = QStringLiteral("m.ornek.localhost");
    G().PellanAccessToken = QStringLiteral("gizli-erisim-10");
    G().PellanRefreshToken = QStringLiteral("gizli-yenileme-10");
    FKopru.cikis();
    EXPECT_TRUE(G().AccessToken.isEmpty());
    EXPECT_TRUE(G().PellanAccessToken.isEmpty());
    EXPECT_TRUE(G().PellanRefreshToken.isEmpty());
    EXPECT_FALSE(G().LoginVarMi());
    EXPECT_EQ(G().UserId, "@u:m.ornek.localhost");
    EXPECT_EQ(G().HomeServer, "m.ornek.localhost");
    EXPECT_EQ(Satirlar(), QStringList({"INFO - [JS-NATIVE] Cikis istegi",
                                       "INFO - [OT647-CIKIS-MASAUSTU] prefs auth anahtarlari SILINDI",
                                       "INFO - [OT647-CIKIS] oturum kapatildi (yol=kopru-cikis)"}));
    // Sign-out does not navigate.
    FSaat->KuyruguCalistir();
    EXPECT_TRUE(FPencere.Cagrilar.isEmpty());
}

} // namespace
} // namespace nuvra::test
