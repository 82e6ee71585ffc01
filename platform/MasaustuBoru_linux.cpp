#include "platform/MasaustuBoru.h"
#include "platform/TekKopya.h"
#include "platform/YerelSoket_linux.h"
#include "platform/Zaman.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace nuvra::platform {

// The descriptor is non-blocking, so Sifirla returns at once when nothing is set. A failed eventfd
// leaves Fd at -1, which Baslat checks.
struct TBoruIs::TOlay {
    int Fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    TOlay() = default;
    TOlay(const TOlay&) = delete;
    TOlay& operator=(const TOlay&) = delete;
    ~TOlay() {
        if (Fd >= 0)
            ::close(Fd);
    }
    // An eventfd takes 8-byte values and adds them up: three calls make the counter 3, and a
    // single read brings it back to 0, so several signals may cause one wake-up.
    void Kur() const {
        const std::uint64_t bir = 1;
        [[maybe_unused]] const ssize_t n = ::write(Fd, &bir, sizeof bir);
    }
    // Manual reset: the event stays set until it is read.
    void Sifirla() const {
        std::uint64_t deger = 0;
        [[maybe_unused]] const ssize_t n = ::read(Fd, &deger, sizeof deger);
    }
};

namespace {

QString Hata(const char* AIs, int AKod) {
    return QString::fromLatin1(AIs) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(AKod));
}

// Hang-up and error count as readable, so that the next recv or accept meets the condition. If
// they were ignored, poll would return at once again and again.
int Okunan(pollfd& AP) {
    return AP.revents & (POLLIN | POLLHUP | POLLERR);
}

// What the peer has not read yet of what was sent to it (the kernel's send queue of the socket).
int OkunmamisGiden(int AFd) {
    int n = 0;
    return ::ioctl(AFd, SIOCOUTQ, &n) == 0 ? n : 0;
}

// Whether the peer has neither sent nor read for too long while lines wait for it. Worker thread only.
class TSessizlikOlcer {
public:
    explicit TSessizlikOlcer(int AFd) : FFd(AFd), FSonEtkinlik(Zaman().Tick64()) {}
    void Geldi() { FSonEtkinlik = Zaman().Tick64(); }
    // Around a write: what the peer read since the last look counts as its activity.
    void YazmadanOnce() { Bak(); }
    void YazdiktanSonra() { FOnceki = OkunmamisGiden(FFd); }
    // How long until the peer counts as silent; 0 when it does now, nullopt when nothing waits for it.
    std::optional<std::uint32_t> Kalan() {
        if (Bak() == 0)
            return std::nullopt;
        const std::uint64_t gecen = Zaman().Tick64() - FSonEtkinlik;
        return gecen >= kBoruSessizSiniriMs ? 0u : static_cast<std::uint32_t>(kBoruSessizSiniriMs - gecen);
    }

private:
    int Bak() {
        const int n = OkunmamisGiden(FFd);
        if (n < FOnceki || n == 0)
            FSonEtkinlik = Zaman().Tick64();
        FOnceki = n;
        return n;
    }
    const int FFd;
    std::uint64_t FSonEtkinlik;
    int FOnceki = 0;
};

} // namespace

QString MasaustuBoruYolu(QString* ANeden) {
    const QString klasor = KullaniciCalismaKlasoru(ANeden);
    return klasor.isEmpty() ? QString() : klasor + QLatin1Char('/') + QLatin1String(kMasaustuBoruAdi);
}

std::optional<TEsKimligi> SoketEsKimligi(int AFd) {
    ucred kimlik{};
    if (!SoketEsiOku(AFd, kimlik))
        return std::nullopt;
    return TEsKimligi{kimlik.uid, kimlik.pid};
}

TBoruIs::TBoruIs(IBoruSahibi& ASahip, QString ASoketYolu, TEsKimligiKaynagi AKimlik)
    : FSahip(ASahip), FSoketYolu(std::move(ASoketYolu)),
      FKimlik(AKimlik ? std::move(AKimlik) : TEsKimligiKaynagi(SoketEsKimligi)),
      FDur(std::make_shared<TOlay>()), FGiden(std::make_shared<TOlay>()), FYeniden(std::make_shared<TOlay>()),
      FSessiz(std::make_shared<TOlay>()) {}

TBoruIs::~TBoruIs() {
    Durdur();
}

bool TBoruIs::Baslat(QString* ANeden) {
    if (FIplik.joinable() || FDurdu.load())
        return false;
    if (FDur->Fd < 0 || FGiden->Fd < 0 || FYeniden->Fd < 0 || FSessiz->Fd < 0) {
        if (ANeden)
            *ANeden = Hata("eventfd", errno);
        return false;
    }
    try {
        FIplik = std::thread([this] { Calis(); });
    } catch (const std::exception& e) {
        if (ANeden)
            *ANeden = QString::fromLocal8Bit(e.what());
        return false;
    }
    return true;
}

void TBoruIs::GidenVar() {
    FGiden->Kur();
}

void TBoruIs::Durdur() {
    // The first caller does the work and later ones, the destructor included, return here. The
    // flag is set before the event, so a worker woken by the event already finds it true.
    if (FDurdu.exchange(true))
        return;
    FDur->Kur();
    if (FIplik.joinable())
        FIplik.join();
}

void TBoruIs::Uyandir(const std::shared_ptr<TOlay>& AOlay, std::uint32_t AMs) {
    Zaman().Gecikmeli(AMs, [olay = std::weak_ptr<TOlay>(AOlay)] {
        if (auto o = olay.lock())
            o->Kur();
    });
}

bool TBoruIs::Bekle(std::uint32_t AMs) {
    FYeniden->Sifirla();
    Uyandir(FYeniden, AMs);
    for (;;) {
        pollfd p[2] = {{FDur->Fd, POLLIN, 0}, {FYeniden->Fd, POLLIN, 0}};
        const int n = ::poll(p, 2, -1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || (p[0].revents & POLLIN))
            return false;
        if (p[1].revents & POLLIN) {
            FYeniden->Sifirla();
            return true;
        }
    }
}

int TBoruIs::Kur(int& AKod, QString& ANeden) {
    sockaddr_un adres{};
    if (!UnixSoketAdresiYap(FSoketYolu, adres)) {
        AKod = ENAMETOOLONG;
        ANeden = QStringLiteral("soket yolu kullanilamiyor: ") + FSoketYolu;
        return -1;
    }
    // The copy that holds the lock beside the socket is the one that serves it. A lock, not a trial
    // connection: a trial would reach the serving copy as a shell. The kernel lets go of it when a copy dies.
    if (FKilitFd < 0) {
        const QByteArray kilitYolu = FSoketYolu.toLocal8Bit() + ".kilit";
        const int kilit = ::open(kilitYolu.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (kilit < 0) {
            AKod = errno;
            ANeden = Hata("open", AKod);
            return -1;
        }
        if (::flock(kilit, LOCK_EX | LOCK_NB) != 0) {
            // A lock held elsewhere is reported as 5, the code for another running copy; other
            // errors keep their own number.
            AKod = errno == EWOULDBLOCK ? kBoruBaskaSurecte : errno;
            ANeden = QStringLiteral("baska bir kopya sunuyor: ") + FSoketYolu;
            ::close(kilit);
            return -1;
        }
        // The lock is kept when a later step fails, so the next attempt skips this part and other
        // copies stay out meanwhile.
        FKilitFd = kilit;
    }
    struct stat st {};
    if (::lstat(adres.sun_path, &st) == 0) {
        if (!S_ISSOCK(st.st_mode)) {
            AKod = EEXIST;
            ANeden = QStringLiteral("soket yolunda soket olmayan bir dosya var: ") + FSoketYolu;
            return -1;
        }
        // With the lock in hand, a socket file is one a copy that died left behind.
        ::unlink(adres.sun_path);
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        AKod = errno;
        ANeden = Hata("socket", AKod);
        return -1;
    }
    // The umask narrows the file as it is made, so that it is never open to others; chmod makes sure.
    const mode_t eski = ::umask(077);
    // bind is what creates the socket file. The umask belongs to the whole process, so it is put
    // back right after this call.
    const int bag = ::bind(fd, reinterpret_cast<const sockaddr*>(&adres), sizeof adres);
    const int bagHatasi = errno;
    ::umask(eski);
    if (bag != 0) {
        AKod = bagHatasi;
        ANeden = Hata("bind", bagHatasi);
        ::close(fd);
        return -1;
    }
    ::chmod(adres.sun_path, 0600);
    if (::listen(fd, 1) != 0) {
        AKod = errno;
        ANeden = Hata("listen", AKod);
        ::unlink(adres.sun_path);
        ::close(fd);
        return -1;
    }
    // Kept so that Calis can recognise its own file when it ends.
    if (::lstat(adres.sun_path, &st) == 0)
        FSoketInode = st.st_ino;
    return fd;
}

void TBoruIs::Calis() {
    int dinleme = -1;
    for (;;) {
        int kod = 0;
        QString neden;
        dinleme = Kur(kod, neden);
        if (dinleme >= 0)
            break;
        FSahip.BoruKurulamadi(kod, neden);
        // A stop during the wait can find the lock already held, when Kur failed after taking it.
        if (!Bekle(kBoruYenidenDeneMs)) {
            if (FKilitFd >= 0)
                ::close(FKilitFd);
            FKilitFd = -1;
            return;
        }
    }
    bool devam = true;
    while (devam) {
        // Reported again each time a peer has gone and the socket is free for the next one.
        FSahip.BoruHazir(FSoketYolu);
        int baglanti = -1;
        while (baglanti < 0 && devam) {
            pollfd p[2] = {{FDur->Fd, POLLIN, 0}, {dinleme, POLLIN, 0}};
            const int n = ::poll(p, 2, -1);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 || (p[0].revents & POLLIN)) {
                devam = false;
                break;
            }
            if (!Okunan(p[1]))
                continue;
            baglanti = ::accept4(dinleme, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (baglanti < 0) {
                // The peer may have gone between poll and accept. The listening socket is
                // non-blocking, so this shows as an error and not as a hang.
                if (errno == EINTR || errno == EAGAIN || errno == ECONNABORTED)
                    continue;
                FSahip.KabulHatasi(errno);
                // After an error such as too many open files the connection is still pending and
                // poll would report it at once; the pause keeps the loop from spinning.
                devam = Bekle(kBoruKabulHatasiMs);
                continue;
            }
            const std::optional<TEsKimligi> es = FKimlik(baglanti);
            // An unreadable identity is refused like a foreign one, before a byte is read. The
            // inner loop then goes on waiting.
            if (!es || es->Uid != ::geteuid()) {
                FSahip.KabukReddedildi(es);
                ::close(baglanti);
                baglanti = -1;
            }
        }
        if (baglanti < 0)
            break;
        FSahip.KabukBaglandi();
        // The result is acted on only after KabukKoptu below, so each KabukBaglandi has its
        // counterpart even when stopping.
        devam = Hizmet(baglanti, dinleme);
        ::shutdown(baglanti, SHUT_RDWR);
        ::close(baglanti);
        FSahip.KabukKoptu();
    }
    // The file is removed only while it is the one this copy made: a copy that followed may own the path.
    struct stat st {};
    // The file goes before the lock is released, so a copy waiting for the lock cannot put its own
    // socket there in between.
    const QByteArray yol = FSoketYolu.toLocal8Bit();
    if (::lstat(yol.constData(), &st) == 0 && st.st_ino == FSoketInode)
        ::unlink(yol.constData());
    ::close(dinleme);
    ::close(FKilitFd);
    FKilitFd = -1;
}

bool TBoruIs::Hizmet(int AFd, int ADinleme) {
    char tampon[kBoruOkumaBoyu];
    TSessizlikOlcer sessizlik(AFd);
    // At most one judgement waits on the time seam; one left from an earlier peer only wakes the loop early.
    bool denetimBekliyor = false;
    const auto denetle = [&]() {
        const std::optional<std::uint32_t> kalan = sessizlik.Kalan();
        if (kalan && *kalan == 0)
            return false;
        if (kalan && !denetimBekliyor) {
            Uyandir(FSessiz, *kalan);
            denetimBekliyor = true;
        }
        return true;
    };
    for (;;) {
        pollfd p[5] = {{FDur->Fd, POLLIN, 0},
                       {AFd, POLLIN, 0},
                       {FGiden->Fd, POLLIN, 0},
                       {ADinleme, POLLIN, 0},
                       {FSessiz->Fd, POLLIN, 0}};
        const int n = ::poll(p, 5, -1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || (p[0].revents & POLLIN))
            return false;
        if (Okunan(p[1])) {
            const ssize_t okunan = ::recv(AFd, tampon, sizeof tampon, 0);
            if (okunan == 0 || (okunan < 0 && errno != EINTR && errno != EAGAIN))
                return !FDurdu.load();
            if (okunan > 0) {
                sessizlik.Geldi();
                FSahip.BaytlarGeldi(tampon, static_cast<std::size_t>(okunan));
            }
        }
        if (p[2].revents & POLLIN) {
            // Reset before taking, so that a line queued meanwhile wakes the next round.
            FGiden->Sifirla();
            const std::vector<QByteArray> satirlar = FSahip.GidenleriAl();
            sessizlik.YazmadanOnce();
            std::size_t yazilan = 0;
            while (yazilan < satirlar.size() && Yaz(AFd, satirlar[yazilan]))
                ++yazilan;
            sessizlik.YazdiktanSonra();
            FSahip.GidenlerYazildi(yazilan);
            if (yazilan < satirlar.size())
                return !FDurdu.load();
            denetle();
        }
        if (p[4].revents & POLLIN) {
            FSessiz->Sifirla();
            denetimBekliyor = false;
            if (!denetle()) {
                FSahip.KabukSessiz();
                return !FDurdu.load();
            }
        }
        if (Okunan(p[3])) {
            // One peer at a time: a second one is let go at once.
            const int fazla = ::accept4(ADinleme, nullptr, nullptr, SOCK_CLOEXEC);
            if (fazla >= 0)
                ::close(fazla);
        }
    }
}

bool TBoruIs::Yaz(int AFd, const QByteArray& AVeri) {
    qsizetype yazilan = 0;
    while (yazilan < AVeri.size()) {
        const ssize_t n = ::send(AFd, AVeri.constData() + yazilan,
                                 static_cast<std::size_t>(AVeri.size() - yazilan), MSG_NOSIGNAL);
        if (n >= 0) {
            // send may take only a part: of 10000 bytes it accepts 6000, and the next call starts
            // at 6000 with the remaining 4000. MSG_NOSIGNAL turns a closed peer into an error
            // instead of a SIGPIPE that would end the process.
            yazilan += n;
            continue;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN)
            return false;
        // The peer reads slowly: wait for room, the stop event or the bound.
        pollfd p[2] = {{FDur->Fd, POLLIN, 0}, {AFd, POLLOUT, 0}};
        // The limit covers one wait and not the whole text, so a slow peer that keeps making room
        // is not cut off. A result of 0 is the timeout.
        const int hazir = ::poll(p, 2, kBoruYazmaSiniriMs);
        if (hazir <= 0 && !(hazir < 0 && errno == EINTR))
            return false;
        // False here means stopping, not a lost peer; Hizmet tells the two apart by FDurdu.
        if (p[0].revents & POLLIN)
            return false;
    }
    return true;
}

} // namespace nuvra::platform
