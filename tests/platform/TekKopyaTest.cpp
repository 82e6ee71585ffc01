// The single-instance socket for real: a copy that serves, a second start that hands over, a socket file
// left by a copy that died, a copy that does not answer, a peer of another user, and the runtime folder.

#include "platform/TekKopya.h"

#include "fixtures/AltSurec.h"
#include "fixtures/GeciciKlasor.h"
#include "fixtures/OrtamKoru.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using nuvra::platform::TekKopyaDene;
using nuvra::platform::TTekKopyaDenemesi;
using nuvra::platform::TTekKopyaSunucusu;
using S = TTekKopyaDenemesi::TSonuc;

namespace nuvra::test {
namespace {

mode_t Kip(const QString& AYol) {
    struct stat st {};
    return ::lstat(AYol.toLocal8Bit().constData(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

// A socket bound at AYol by hand: listening or not, never accepting.
int ElleBagla(const QString& AYol, bool ADinle) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    const QByteArray y = AYol.toLocal8Bit();
    std::memcpy(a.sun_path, y.constData(), static_cast<std::size_t>(y.size()));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || (ADinle && ::listen(fd, 4) != 0)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

class TekKopya : public ::testing::Test {
protected:
    // The serving copy records each request it gets and the lines it logs.
    std::unique_ptr<TTekKopyaSunucusu> Sun(const TTekKopyaDenemesi& ADeneme) {
        auto s = std::make_unique<TTekKopyaSunucusu>(ADeneme.DinlemeFd, FSoket);
        s->Baslat(
            [this](const QStringList& AArgumanlar) {
                std::lock_guard<std::mutex> k(FKilit);
                FIstekler << AArgumanlar.join(u'|');
                return u"TAMAM pid=77"_s;
            },
            [this](const QString& ASatir) {
                std::lock_guard<std::mutex> k(FKilit);
                FLog << ASatir;
            });
        return s;
    }
    QStringList Istekler() {
        std::lock_guard<std::mutex> k(FKilit);
        return FIstekler;
    }
    QStringList Log() {
        std::lock_guard<std::mutex> k(FKilit);
        return FLog;
    }

    TGeciciKlasor FKlasor;
    QString FSoket = FKlasor.Yol(u"nuvra-tek-kopya"_s);
    std::mutex FKilit;
    QStringList FIstekler;
    QStringList FLog;
};

TEST_F(TekKopya, TheFirstCopyServesAndASecondStartHandsItsArgumentsOver) {
    const TTekKopyaDenemesi ilk = TekKopyaDene(FSoket, {});
    ASSERT_EQ(ilk.Sonuc, S::Sahip) << ilk.Neden.toStdString();
    EXPECT_TRUE(ilk.Neden.isEmpty());
    EXPECT_EQ(Kip(FSoket), 0600u);
    EXPECT_TRUE(::fcntl(ilk.DinlemeFd, F_GETFD) & FD_CLOEXEC);
    auto sunucu = Sun(ilk);

    // Arguments with blanks, line ends, non-ASCII letters and an empty one arrive as they were.
    const QStringList argumanlar = {u"--mesaj"_s, u"matrix:r/genel oda"_s, u"satır\nsonu"_s, QString()};
    const TTekKopyaDenemesi ikinci = TekKopyaDene(FSoket, argumanlar);
    ASSERT_EQ(ikinci.Sonuc, S::Devredildi) << ikinci.Neden.toStdString();
    EXPECT_EQ(ikinci.Cevap, u"TAMAM pid=77"_s);
    EXPECT_EQ(ikinci.DinlemeFd, -1);
    EXPECT_EQ(Istekler(), QStringList{argumanlar.join(u'|')});
    EXPECT_EQ(TekKopyaDene(FSoket, {}).Sonuc, S::Devredildi);
    EXPECT_EQ(Istekler().size(), 2);

    // A copy that stops serving (a restart) leaves no running copy behind: the next start is the one.
    sunucu->Durdur();
    EXPECT_FALSE(QFileInfo::exists(FSoket));
    const TTekKopyaDenemesi sonraki = TekKopyaDene(FSoket, {});
    ASSERT_EQ(sonraki.Sonuc, S::Sahip) << sonraki.Neden.toStdString();
    ::close(sonraki.DinlemeFd);
}

TEST_F(TekKopya, ASocketFileOfACopyThatDiedIsRemovedAndTakenOver) {
    const int eski = ElleBagla(FSoket, true);
    ASSERT_GE(eski, 0);
    ::close(eski); // the file stays, nobody listens
    ASSERT_TRUE(QFileInfo::exists(FSoket));
    const TTekKopyaDenemesi d = TekKopyaDene(FSoket, {u"x"_s});
    ASSERT_EQ(d.Sonuc, S::Sahip) << d.Neden.toStdString();
    EXPECT_EQ(d.Neden, u"bayat soket dosyasi kaldirildi: "_s + FSoket);
    auto sunucu = Sun(d);
    EXPECT_EQ(TekKopyaDene(FSoket, {u"y"_s}).Sonuc, S::Devredildi);
}

TEST_F(TekKopya, ACopyThatDoesNotAnswerInTimeIsNotWaitedForFurther) {
    const int sessiz = ElleBagla(FSoket, true); // listens, never accepts or answers
    ASSERT_GE(sessiz, 0);
    const auto bas = std::chrono::steady_clock::now();
    const TTekKopyaDenemesi d = TekKopyaDene(FSoket, {}, 300);
    const auto sure = std::chrono::steady_clock::now() - bas;
    EXPECT_EQ(d.Sonuc, S::Calis);
    EXPECT_EQ(d.Neden, u"calisan kopya 300 ms icinde yanit vermedi"_s);
    EXPECT_GE(sure, 300ms);
    EXPECT_EQ(d.DinlemeFd, -1);
    // Its socket is left alone.
    EXPECT_TRUE(QFileInfo::exists(FSoket));
    ::close(sessiz);
}

TEST_F(TekKopya, SomethingElseAtTheSocketPathIsNeitherRemovedNorUsed) {
    FKlasor.Yaz(u"nuvra-tek-kopya"_s, "dosya");
    const TTekKopyaDenemesi d = TekKopyaDene(FSoket, {});
    EXPECT_EQ(d.Sonuc, S::Calis);
    EXPECT_TRUE(d.Neden.startsWith(u"soket yolunda soket olmayan bir dosya var"_s)) << d.Neden.toStdString();
    EXPECT_EQ(DosyaOku(FSoket), QByteArray("dosya"));
}

TEST_F(TekKopya, APeerOfAnotherUserIsRefused) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    const TTekKopyaDenemesi d = TekKopyaDene(FSoket, {});
    ASSERT_EQ(d.Sonuc, S::Sahip);
    auto sunucu = Sun(d);
    // The folder and the socket are opened up here only so that the other user can reach the check at all.
    ::chmod(FKlasor.Yol().toLocal8Bit().constData(), 0755);
    ::chmod(FSoket.toLocal8Bit().constData(), 0666);
    const pid_t p = ::fork();
    if (p == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        const TTekKopyaDenemesi baska = TekKopyaDene(FSoket, {u"--mesaj"_s}, 2000);
        ::_exit(baska.Sonuc == S::Devredildi ? 1 : 0);
    }
    int durum = 0;
    ASSERT_EQ(::waitpid(p, &durum, 0), p);
    ASSERT_TRUE(WIFEXITED(durum));
    EXPECT_EQ(WEXITSTATUS(durum), 0) << "the other user's request was answered";
    EXPECT_TRUE(Istekler().isEmpty());
    ASSERT_TRUE(KosulBekle([&] { return !Log().isEmpty(); }, 5s));
    EXPECT_TRUE(Log()[0].startsWith(u"baska kullanicinin baglantisi reddedildi (uid=65534"_s))
        << Log()[0].toStdString();
}

TEST(KullaniciCalismaKlasoru, OnlyAFolderOfTheUsersOwnThatNobodyElseCanEnter) {
    TOrtamKoru koru{"XDG_RUNTIME_DIR", "TMPDIR"};
    TGeciciKlasor k;
    qputenv("TMPDIR", k.Yol().toUtf8());
    const QString yedek = k.Yol(u"nuvra-"_s + QString::number(::geteuid()));

    QDir().mkpath(k.Yol(u"ozel"_s));
    ::chmod(k.Yol(u"ozel"_s).toLocal8Bit().constData(), 0700);
    qputenv("XDG_RUNTIME_DIR", k.Yol(u"ozel"_s).toUtf8());
    QString neden;
    EXPECT_EQ(platform::KullaniciCalismaKlasoru(&neden), k.Yol(u"ozel"_s));
    EXPECT_TRUE(neden.isEmpty());

    // Open to others, a link, missing: the 0700 folder under the temporary folder instead, made once.
    QDir().mkpath(k.Yol(u"acik"_s));
    ::chmod(k.Yol(u"acik"_s).toLocal8Bit().constData(), 0755);
    ASSERT_EQ(
        ::symlink(k.Yol(u"ozel"_s).toLocal8Bit().constData(), k.Yol(u"bag"_s).toLocal8Bit().constData()), 0);
    for (const QString& calisma : {k.Yol(u"acik"_s), k.Yol(u"bag"_s), k.Yol(u"yok"_s), QString()}) {
        if (calisma.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", calisma.toUtf8());
        EXPECT_EQ(platform::KullaniciCalismaKlasoru(&neden), yedek) << calisma.toStdString();
        EXPECT_EQ(neden.isEmpty(), calisma.isEmpty()) << neden.toStdString();
        EXPECT_EQ(Kip(yedek), 0700u);
    }

    // A fallback folder that others can enter is not used at all.
    ::chmod(yedek.toLocal8Bit().constData(), 0777);
    EXPECT_EQ(platform::KullaniciCalismaKlasoru(&neden), QString());
    EXPECT_TRUE(neden.contains(u"baskalarina acik (777)"_s)) << neden.toStdString();
}

} // namespace
} // namespace nuvra::test
