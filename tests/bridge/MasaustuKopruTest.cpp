// The desktop pipe bridge over its real socket, with a real client socket in the test: lines both ways and
// the wire rules, the queue limits, the first-copy rule with its retry on virtual time, a stale socket file,
// a peer of another user (through a fake credential source) and stopping with a peer connected.

#include "base/Utf8.h"
#include "bridge/u_nuvram_masaustu_kopru.h"
#include "fixtures/BoruIstemcisi.h"
#include "fixtures/GeciciKlasor.h"
#include "fixtures/GeciciLog.h"
#include "fixtures/QtUygulamasi.h"
#include "fixtures/QtYazdir.h"
#include "fixtures/SanalZaman.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace nuvra::test {
namespace {

using Saat = std::chrono::steady_clock;

bool Bekle(const std::function<bool()>& AKosul, std::chrono::milliseconds ASinir = std::chrono::seconds(20)) {
    const Saat::time_point son = Saat::now() + ASinir;
    while (!AKosul()) {
        if (Saat::now() > son)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class MasaustuKopru : public ::testing::Test {
protected:
    void SetUp() override { QtUygulamasi::Hazirla(); }

    QString Yol() const { return FKlasor.Yol(u"NuvraM_Komut"_s); }
    int Say(const QString& AParca) const {
        int n = 0;
        for (const QString& s : FLog.Satirlar())
            n += s.contains(AParca) ? 1 : 0;
        return n;
    }
    bool LogBekle(const QString& AParca, int AAdet = 1) {
        return Bekle([&] { return Say(AParca) >= AAdet; });
    }
    // Connects a client once AKopru serves.
    std::unique_ptr<TBoruIstemcisi> Bagla(TMasaustuKopru& AKopru) {
        std::unique_ptr<TBoruIstemcisi> istemci;
        EXPECT_TRUE(Bekle([&] {
            istemci = std::make_unique<TBoruIstemcisi>(AKopru.SoketYolu());
            return istemci->Bagli;
        }));
        EXPECT_TRUE(Bekle([&] { return AKopru.Bagli(); }));
        return istemci;
    }
    static QJsonObject Gelenler(TMasaustuKopru& AKopru) {
        return QJsonDocument::fromJson(AKopru.GelenleriAlJson().toUtf8()).object();
    }
    // Collects until AAdet lines have come (a bound) and returns them all.
    static QStringList Topla(TMasaustuKopru& AKopru, int AAdet) {
        QStringList hepsi;
        Bekle([&] {
            for (const QJsonValue& v : Gelenler(AKopru).value(u"satirlar"_s).toArray())
                hepsi << v.toString();
            return hepsi.size() >= AAdet;
        });
        return hepsi;
    }

    TGeciciLog FLog;
    TGeciciKlasor FKlasor; // a private (0700) folder, as the user's runtime folder is
};

TEST_F(MasaustuKopru, LinesBothWaysWithTheWireRules) {
    TMasaustuKopru kopru(Yol());
    EXPECT_FALSE(kopru.Yaz(u"kimse yok"_s)) << "no peer: nothing is queued";
    EXPECT_EQ(Utf8(kopru.GelenleriAlJson()), R"({"ok":true,"bagli":false,"satirlar":[]})");
    ASSERT_TRUE(kopru.Baslat());
    ASSERT_TRUE(LogBekle(u"[OT814-KOPRU] boru hazir, kabuk bekleniyor: "_s + Yol()));
    struct stat st {};
    ASSERT_EQ(::lstat(Yol().toLocal8Bit().constData(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    auto istemci = Bagla(kopru);
    ASSERT_TRUE(LogBekle(u"[OT814-KOPRU] kabuk BAGLANDI"_s));

    // Byte-order mark and CR LF removed, empty lines (also a bare CR) dropped; the part without its line
    // feed waits for it.
    ASSERT_TRUE(istemci->Gonder("\xEF\xBB\xBF"
                                "abc\r\n\n\r\n\xC3\xA7"
                                "ay\nyar"));
    EXPECT_EQ(Topla(kopru, 2), (QStringList{u"abc"_s, u"çay"_s}));
    ASSERT_TRUE(LogBekle(u"[OT814-KOPRU] kabuk -> çay"_s));
    EXPECT_EQ(Gelenler(kopru).value(u"satirlar"_s).toArray().size(), 0) << "yar waits for its line feed";
    ASSERT_TRUE(istemci->Gonder("im\n"));
    EXPECT_EQ(Topla(kopru, 1), QStringList{u"yarim"_s});
    // The reply in ASCII with \u escapes, members in order.
    ASSERT_TRUE(istemci->Gonder("\xC3\xBC \"t\"\n"));
    ASSERT_TRUE(LogBekle(u"[OT814-KOPRU] kabuk -> ü \"t\""_s));
    EXPECT_EQ(Utf8(kopru.GelenleriAlJson()), R"({"ok":true,"bagli":true,"satirlar":["\u00fc \"t\""]})");

    // Out: a line break becomes a space, a long line is cut to 4096 characters.
    ASSERT_TRUE(kopru.Yaz(u"bir\r\niki ü"_s));
    EXPECT_EQ(istemci->Satir(), std::optional<QByteArray>("bir  iki \xC3\xBC"));
    EXPECT_EQ(Say(u"[OT814-KOPRU] EXE -> bir  iki ü"_s), 1);
    ASSERT_TRUE(kopru.Yaz(QString(5000, u'x')));
    EXPECT_EQ(istemci->Satir(), std::optional<QByteArray>(QByteArray(4096, 'x')));

    // The shell goes: lines it sent stay for the page, lines for it are refused.
    ASSERT_TRUE(istemci->Gonder("son\n"));
    ASSERT_TRUE(LogBekle(u"[OT814-KOPRU] kabuk -> son"_s));
    istemci->Kapat();
    ASSERT_TRUE(LogBekle(u"[OT814-KOPRU] kabuk KOPTU - boru yeniden kuruluyor"_s));
    EXPECT_TRUE(Bekle([&] { return !kopru.Bagli(); }));
    EXPECT_FALSE(kopru.Yaz(u"gec"_s));
    EXPECT_EQ(Utf8(kopru.GelenleriAlJson()), R"({"ok":true,"bagli":false,"satirlar":["son"]})");

    // And a new one is served.
    ASSERT_TRUE(LogBekle(u"[OT814-KOPRU] boru hazir"_s, 2));
    auto ikinci = Bagla(kopru);
    ASSERT_TRUE(kopru.Yaz(u"tekrar"_s));
    EXPECT_EQ(ikinci->Satir(), std::optional<QByteArray>("tekrar"));
}

TEST_F(MasaustuKopru, QueuesKeepTheNewest200) {
    TMasaustuKopru kopru(Yol());
    ASSERT_TRUE(kopru.Baslat());
    auto istemci = Bagla(kopru);
    QByteArray blok;
    for (int i = 1; i <= 201; ++i)
        blok += "satir " + QByteArray::number(i) + '\n';
    ASSERT_TRUE(istemci->Gonder(blok));
    ASSERT_TRUE(LogBekle(u"[OT814-KOPRU] kabuk -> satir 201"_s));
    const QJsonArray satirlar = Gelenler(kopru).value(u"satirlar"_s).toArray();
    ASSERT_EQ(satirlar.size(), 200);
    EXPECT_EQ(satirlar.first().toString(), u"satir 2"_s);
    EXPECT_EQ(satirlar.last().toString(), u"satir 201"_s);
    EXPECT_EQ(Say(u"[OT814-KOPRU] gelen kuyrugu dolu (200) - panel cekmiyor mu? en eski atildi"_s), 1);

    // More than 4096 bytes without a line feed are discarded up to the line feed; the next line is whole.
    ASSERT_TRUE(istemci->Gonder(QByteArray(5000, 'y')));
    ASSERT_TRUE(LogBekle(u"[OT814-KOPRU] satir 4096 bayti asti - atildi"_s));
    ASSERT_TRUE(istemci->Gonder("yine atilan\nsonra\n"));
    EXPECT_EQ(Topla(kopru, 1), QStringList{u"sonra"_s});
}

TEST_F(MasaustuKopru, OutgoingQueueKeepsTheNewest200WhileTheWorkerIsBusy) {
    // A shell that reads nothing: the socket's buffers fill, the worker waits in its write and the queue
    // behind it keeps only the newest lines. Each line's result tells the truth: as many were reported
    // handed over as the shell got, the others reported lost.
    TMasaustuKopru kopru(Yol());
    ASSERT_TRUE(kopru.Baslat());
    auto istemci = Bagla(kopru);
    const QString uzun(4000, u'z');
    int iletildi = 0;
    int kayip = 0;
    for (int i = 0; i < 2000; ++i)
        ASSERT_TRUE(kopru.Yaz(uzun + QString::number(i), [&](bool A) { ++(A ? iletildi : kayip); }));
    const QByteArray sonuncu = (uzun + u"1999"_s).toUtf8();
    std::optional<QByteArray> satir;
    int adet = 0;
    while ((satir = istemci->Satir()) && *satir != sonuncu)
        ++adet;
    EXPECT_EQ(satir, std::optional<QByteArray>(sonuncu));
    EXPECT_LT(adet, 2000) << "the oldest lines were dropped";
    EXPECT_GE(adet, 200);
    ASSERT_TRUE(QtUygulamasi::Bekle([&] { return iletildi + kayip == 2000; }));
    EXPECT_EQ(iletildi, adet + 1);
}

// However the reads fall, a line over 4096 bytes never arrives, nor any part of it: the tail after the cut
// (a crafted command here) goes with it, up to its line feed.
TEST_F(MasaustuKopru, AnOverlongLineIsDroppedWholeHoweverTheReadsFall) {
    SanalZamanKapsami saat;
    TMasaustuKopru kopru(Yol());
    ASSERT_TRUE(kopru.Baslat());
    auto istemci = Bagla(kopru);
    const QByteArray kuyruk = R"({"komut":"hesabi_sil"})";
    const QByteArray tam(4096, 'x');
    struct TDurum {
        QList<QByteArray> Parcalar;
        QStringList Beklenen;
        int Atilan;
    };
    const TDurum durumlar[] = {
        {{QByteArray(5000, 'y') + kuyruk + "\nsonra\n"}, {u"sonra"_s}, 1},
        {{QByteArray(4500, 'y'), kuyruk, "\nsonra\n"}, {u"sonra"_s}, 1},
        {{QByteArray(4000, 'y'), QByteArray(4000, 'y') + "\n", "sonra\n"}, {u"sonra"_s}, 1}, // 8000 bytes
        {{tam + "x\n", "sonra\n"}, {u"sonra"_s}, 1},
        {{tam + "\r", "\nsonra\n"}, {QString::fromLatin1(tam), u"sonra"_s}, 0},
    };
    int atilan = 0;
    for (const TDurum& d : durumlar) {
        for (const QByteArray& p : d.Parcalar) {
            ASSERT_TRUE(istemci->Gonder(p));
            // Each part is read before the next is sent.
            ASSERT_TRUE(Bekle([&] { return istemci->Okunmamis() == 0; }));
        }
        EXPECT_EQ(Topla(kopru, static_cast<int>(d.Beklenen.size())), d.Beklenen);
        atilan += d.Atilan;
        EXPECT_EQ(Say(u"[OT814-KOPRU] satir 4096 bayti asti - atildi"_s), atilan);
        // A second apart, so that each discard has a line of its own.
        saat->Ilerlet(1000);
    }
    EXPECT_EQ(Say(u"hesabi_sil"_s), 0);

    // A flood of them: the first line, then one summary a second.
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(istemci->Gonder(QByteArray(4100, 'q') + '\n'));
    ASSERT_TRUE(istemci->Gonder("bitti\n"));
    EXPECT_EQ(Topla(kopru, 1), QStringList{u"bitti"_s});
    EXPECT_EQ(Say(u"[OT814-KOPRU] satir 4096 bayti asti - atildi"_s), atilan + 1);
    saat->Ilerlet(1000);
    EXPECT_EQ(Say(u"[OT814-KOPRU] satir 4096 bayti asti - atildi ... 49 kez daha"_s), 1);
}

// A shell that neither reads nor writes while lines wait for it is let go after 60 s (virtual time) and the
// next one is served; one that reads, or one nobody writes to, keeps its place.
TEST_F(MasaustuKopru, ASilentShellWithLinesWaitingIsClosedAfter60Seconds) {
    SanalZamanKapsami saat;
    TMasaustuKopru kopru(Yol());
    ASSERT_TRUE(kopru.Baslat());
    const QString kapatildi =
        u"[OT814-KOPRU] kabuk 60 sn okumadi ve yazmadi, satirlar bekliyor - baglanti kapatildi"_s;

    auto okuyan = Bagla(kopru);
    saat->Ilerlet(120000);
    ASSERT_TRUE(kopru.Yaz(u"oku"_s));
    EXPECT_EQ(okuyan->Satir(), std::optional<QByteArray>("oku"));
    saat->Ilerlet(120000);
    // Two round trips: the worker has judged the shell by then.
    for (const char* ping : {"ping1\n", "ping2\n"}) {
        ASSERT_TRUE(okuyan->Gonder(ping));
        ASSERT_EQ(Topla(kopru, 1).size(), 1);
    }
    EXPECT_EQ(Say(kapatildi), 0);
    EXPECT_TRUE(kopru.Bagli());
    okuyan.reset();
    ASSERT_TRUE(LogBekle(u"kabuk KOPTU"_s));

    auto sessiz = Bagla(kopru);
    ASSERT_TRUE(kopru.Yaz(u"bekliyor"_s));
    ASSERT_TRUE(Bekle([&] { return saat->BekleyenOlaySayisi() == 1; }));
    saat->Ilerlet(59999);
    EXPECT_EQ(saat->BekleyenOlaySayisi(), 1u);
    EXPECT_EQ(Say(kapatildi), 0);
    saat->Ilerlet(1);
    ASSERT_TRUE(LogBekle(kapatildi));
    EXPECT_TRUE(sessiz->KapandiMi());
    EXPECT_EQ(Say(kapatildi), 1);

    auto sonraki = Bagla(kopru);
    ASSERT_TRUE(kopru.Yaz(u"sira sende"_s));
    EXPECT_EQ(sonraki->Satir(), std::optional<QByteArray>("sira sende"));
}

TEST_F(MasaustuKopru, SecondCopyRetriesEvery10SecondsAndTakesOverWhenTheFirstEnds) {
    SanalZamanKapsami saat;
    auto birinci = std::make_unique<TMasaustuKopru>(Yol());
    ASSERT_TRUE(birinci->Baslat());
    ASSERT_TRUE(LogBekle(u"[OT814-KOPRU] boru hazir"_s));

    TMasaustuKopru ikinci(Yol());
    ASSERT_TRUE(ikinci.Baslat());
    const QString hata = u"[OT814-KOPRU] CreateNamedPipe hata 5 (5 = ad baska surecte - ikinci Nuvra.exe?)"_s;
    ASSERT_TRUE(LogBekle(hata));
    for (int tur = 2; tur <= 4; ++tur) {
        // The retry waits on the time seam: 9999 ms later nothing happens, at 10000 the next attempt fails.
        ASSERT_TRUE(Bekle([&] { return saat->BekleyenOlaySayisi() == 1; }));
        saat->Ilerlet(9999);
        EXPECT_EQ(Say(hata), tur - 1);
        saat->Ilerlet(1);
        ASSERT_TRUE(LogBekle(hata, tur));
    }
    // The attempts never reached the first copy as a shell; it keeps serving.
    EXPECT_EQ(Say(u"kabuk BAGLANDI"_s), 0);
    auto istemci = Bagla(*birinci);
    ASSERT_TRUE(birinci->Yaz(u"birinci"_s));
    EXPECT_EQ(istemci->Satir(), std::optional<QByteArray>("birinci"));
    EXPECT_FALSE(ikinci.Bagli());

    // The first copy ends (its socket file goes with it); the next attempt of the second one serves.
    birinci.reset();
    EXPECT_TRUE(istemci->KapandiMi());
    // The retry, and perhaps the first copy's look at whether its shell read the line it was sent.
    ASSERT_TRUE(Bekle([&] { return saat->BekleyenOlaySayisi() >= 1; }));
    saat->Ilerlet(10000);
    ASSERT_TRUE(LogBekle(u"[OT814-KOPRU] boru hazir"_s, 2));
    auto yeni = Bagla(ikinci);
    ASSERT_TRUE(yeni->Gonder("ikinci\n"));
    EXPECT_EQ(Topla(ikinci, 1), QStringList{u"ikinci"_s});
}

TEST_F(MasaustuKopru, StaleSocketFileIsReplacedAnotherFileIsNot) {
    {
        // A socket file nobody listens on, as a copy that died leaves it.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un adres{};
        adres.sun_family = AF_UNIX;
        const QByteArray yol = Yol().toLocal8Bit();
        std::memcpy(adres.sun_path, yol.constData(), static_cast<std::size_t>(yol.size()));
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&adres), sizeof adres), 0);
        ::close(fd);
    }
    {
        TMasaustuKopru kopru(Yol());
        ASSERT_TRUE(kopru.Baslat());
        auto istemci = Bagla(kopru);
        ASSERT_TRUE(kopru.Yaz(u"tazelendi"_s));
        EXPECT_EQ(istemci->Satir(), std::optional<QByteArray>("tazelendi"));
    }
    EXPECT_FALSE(QFileInfo::exists(Yol())) << "the socket file goes when the bridge stops";

    const int hazir = Say(u"boru hazir"_s);
    SanalZamanKapsami saat;
    FKlasor.Yaz(u"NuvraM_Komut"_s, "bir dosya");
    TMasaustuKopru kopru(Yol());
    ASSERT_TRUE(kopru.Baslat());
    ASSERT_TRUE(LogBekle(u"[OT814-KOPRU] CreateNamedPipe hata "_s));
    EXPECT_EQ(Say(u"boru hazir"_s), hazir) << "a file that is not a socket is never served on";
    QFile dosya(Yol());
    ASSERT_TRUE(dosya.open(QIODevice::ReadOnly));
    EXPECT_EQ(dosya.readAll(), "bir dosya");
}

TEST_F(MasaustuKopru, PeerOfAnotherUserIsRefused) {
    std::atomic<int> kimlik{0}; // 0: another user, 1: unreadable, 2: the user
    TMasaustuKopru kopru(Yol(), [&](int AFd) -> std::optional<platform::TEsKimligi> {
        const std::optional<platform::TEsKimligi> gercek = platform::SoketEsKimligi(AFd);
        EXPECT_TRUE(gercek && gercek->Uid == ::geteuid() && gercek->Pid == ::getpid());
        if (kimlik == 1)
            return std::nullopt;
        return platform::TEsKimligi{kimlik == 0 ? ::geteuid() + 1 : ::geteuid(), ::getpid()};
    });
    ASSERT_TRUE(kopru.Baslat());
    ASSERT_TRUE(LogBekle(u"boru hazir"_s));
    for (int k : {0, 1}) {
        kimlik = k;
        TBoruIstemcisi yabanci(Yol());
        ASSERT_TRUE(yabanci.Bagli);
        EXPECT_TRUE(yabanci.KapandiMi()) << k;
        EXPECT_FALSE(kopru.Bagli());
    }
    EXPECT_EQ(Say(u"[OT814-KOPRU] baska kullanicinin kabugu reddedildi (uid="_s +
                  QString::number(::geteuid() + 1) + u" pid="_s + QString::number(::getpid()) + u')'),
              1);
    EXPECT_EQ(Say(u"[OT814-KOPRU] baska kullanicinin kabugu reddedildi (uid=? pid=?)"_s), 1);
    EXPECT_EQ(Say(u"kabuk BAGLANDI"_s), 0);
    kimlik = 2;
    auto istemci = Bagla(kopru);
    ASSERT_TRUE(kopru.Yaz(u"hos geldin"_s));
    EXPECT_EQ(istemci->Satir(), std::optional<QByteArray>("hos geldin"));
}

TEST_F(MasaustuKopru, StopWithAPeerConnectedEndsTheWorkerAtOnce) {
    TMasaustuKopru kopru(Yol());
    ASSERT_TRUE(kopru.Baslat());
    auto istemci = Bagla(kopru);
    // A second shell is let go while the first is served.
    TBoruIstemcisi fazla(Yol());
    EXPECT_TRUE(fazla.KapandiMi());
    EXPECT_TRUE(kopru.Bagli());

    const Saat::time_point bas = Saat::now();
    kopru.Durdur();
    EXPECT_LT(Saat::now() - bas, std::chrono::seconds(5));
    EXPECT_FALSE(kopru.Bagli());
    EXPECT_TRUE(istemci->KapandiMi());
    EXPECT_FALSE(QFileInfo::exists(Yol()));
    EXPECT_FALSE(kopru.Yaz(u"durdu"_s));

    // Started again, it serves again.
    ASSERT_TRUE(kopru.Baslat());
    auto yeni = Bagla(kopru);
    ASSERT_TRUE(kopru.Yaz(u"yine"_s));
    EXPECT_EQ(yeni->Satir(), std::optional<QByteArray>("yine"));
}

} // namespace
} // namespace nuvra::test
