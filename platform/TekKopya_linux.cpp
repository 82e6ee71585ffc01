/*
 * Decides at start-up whether this process hands its arguments to a running copy, becomes the copy
 * that listens, or just runs without either role. TekKopyaDene tries to connect first and binds
 * only when nobody listens; a bind lost to another copy leads to one more connect. The listening
 * descriptor it returns belongs in a TTekKopyaSunucusu, whose thread takes one connection at a
 * time, reads a line, calls the request handler and writes a line back. Both sides share the same
 * line reader and writer, and a single steady-clock deadline covers a whole exchange rather than
 * each system call.
 */
#include "platform/Klasorler.h"
#include "platform/TekKopya.h"
#include "platform/YerelSoket_linux.h"

#include <QByteArray>
#include <QUrl>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace nuvra::platform {

namespace {

// One request line: the marker, then each argument percent-encoded, separated by blanks. Answer: one line.
const QByteArray kIstekBasi = "NUVRA-TEK-KOPYA/1";
// Checked before each read of up to 4096 bytes, so the buffer can reach 65536 + 4096 = 69632 bytes
// before a line without an end is given up.
constexpr std::size_t kSatirSiniri = 64 * 1024;

// Reads errno, so it must run before any call that could change it; callers that clean up first
// put the saved value back.
QString Hata(const char* AIs) {
    return QString::fromLatin1(AIs) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

// A folder of the user's that only the user can enter (lstat: a link is not followed).
bool OzelKlasorMu(const QByteArray& AYol, QString& ANeden) {
    // ANeden is written only on failure. The order matters: the file type is settled before owner
    // and mode, because a link has an owner and mode of its own that say nothing about its target.
    struct stat st {};
    if (::lstat(AYol.constData(), &st) != 0) {
        ANeden = Hata("lstat");
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        ANeden = QStringLiteral("klasor degil");
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        ANeden = QStringLiteral("baska kullanicinin");
        return false;
    }
    // Any permission bit for group or others refuses the folder: 0700 & 077 is 0 and passes, 0750
    // & 077 is 050 and fails, with "750" in the reason.
    if ((st.st_mode & 077) != 0) {
        ANeden = QStringLiteral("baskalarina acik (") + QString::number(st.st_mode & 0777, 8) + ')';
        return false;
    }
    return true;
}

using Saat = std::chrono::steady_clock;

// With 0.3 ms left this gives 1, as a 0 would make poll return at once and the callers give up
// early. Past the deadline it gives 0, never a negative number, which poll would take as waiting
// forever.
int KalanMs(Saat::time_point ASon) {
    // Rounded up: a wait never ends before its bound.
    const auto kalan = std::chrono::ceil<std::chrono::milliseconds>(ASon - Saat::now()).count();
    return kalan > 0 ? static_cast<int>(kalan) : 0;
}

// Waits for AOlay on AFd until ASon; false on time-out or error.
bool Bekle(int AFd, short AOlay, Saat::time_point ASon) {
    for (;;) {
        pollfd p{AFd, AOlay, 0};
        const int n = ::poll(&p, 1, KalanMs(ASon));
        // Also true when poll reports only a hang-up or an error; the recv or send that follows
        // then finds out which.
        if (n > 0)
            return true;
        // A signal restarts the wait with the time that is left, so repeated signals cannot
        // stretch the deadline.
        if (n == 0 || errno != EINTR)
            return false;
    }
}

// Reads up to the first line end (or until the peer closes); false on time-out, error or an overlong line.
bool SatirOku(int AFd, Saat::time_point ASon, QByteArray& ASatir) {
    ASatir.clear();
    char tampon[4096];
    for (;;) {
        const int son = ASatir.indexOf('\n');
        if (son >= 0) {
            // Bytes after the line end are dropped: a connection carries one line in each
            // direction.
            ASatir.truncate(son);
            return true;
        }
        if (static_cast<std::size_t>(ASatir.size()) > kSatirSiniri || !Bekle(AFd, POLLIN, ASon))
            return false;
        const ssize_t n = ::recv(AFd, tampon, sizeof tampon, 0);
        if (n == 0)
            return !ASatir.isEmpty();
        // The sockets are non-blocking, so a read may find nothing even after poll; that goes back
        // to the wait and is not a broken connection.
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return false;
        }
        ASatir.append(tampon, static_cast<int>(n));
    }
}

// Sends in as many pieces as the socket buffer takes, with yazilan marking where the next one
// starts. MSG_NOSIGNAL turns a peer that has closed into an error return; without it SIGPIPE would
// by default end the process.
bool HepsiniYaz(int AFd, const QByteArray& AVeri, Saat::time_point ASon) {
    qsizetype yazilan = 0;
    while (yazilan < AVeri.size()) {
        if (!Bekle(AFd, POLLOUT, ASon))
            return false;
        const ssize_t n = ::send(AFd, AVeri.constData() + yazilan,
                                 static_cast<std::size_t>(AVeri.size() - yazilan), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return false;
        }
        yazilan += n;
    }
    return true;
}

// Encoding keeps blanks and line ends inside an argument apart from the separators: "a b" and "x"
// become "NUVRA-TEK-KOPYA/1 a%20b x" and a line end. An empty argument leaves two blanks in a row,
// which the split in IstekAyristir turns back into an empty argument.
QByteArray IstekSatiri(const QStringList& AArgumanlar) {
    QByteArray satir = kIstekBasi;
    for (const QString& a : AArgumanlar)
        satir += ' ' + QUrl::toPercentEncoding(a);
    return satir + '\n';
}

// The reverse of IstekSatiri. The marker must match exactly, and AArgumanlar is left untouched
// when it does not.
bool IstekAyristir(const QByteArray& ASatir, QStringList& AArgumanlar) {
    const QList<QByteArray> parcalar = ASatir.split(' ');
    if (parcalar.isEmpty() || parcalar.front() != kIstekBasi)
        return false;
    AArgumanlar.clear();
    for (qsizetype i = 1; i < parcalar.size(); ++i)
        AArgumanlar << QString::fromUtf8(QByteArray::fromPercentEncoding(parcalar[i]));
    return true;
}

// Binds and listens on AAdres with mode 0600 (the umask narrows the file as it is made; chmod makes sure).
int Dinle(const sockaddr_un& AAdres, QString& ANeden) {
    // Returns the listening descriptor, or -1 with ANeden filled and nothing left open.
    // TekKopyaDene looks at errno after a -1 to tell a taken path from other failures.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        ANeden = Hata("socket");
        return -1;
    }
    // The umask belongs to the whole process, so it is changed for the bind alone and put back on
    // success and failure alike.
    const mode_t eski = ::umask(077);
    const int bag = ::bind(fd, reinterpret_cast<const sockaddr*>(&AAdres), sizeof AAdres);
    const int baglamaHatasi = errno;
    ::umask(eski);
    if (bag != 0) {
        errno = baglamaHatasi;
        ANeden = Hata("bind");
        ::close(fd);
        return -1;
    }
    ::chmod(AAdres.sun_path, 0600);
    if (::listen(fd, 16) != 0) {
        ANeden = Hata("listen");
        ::unlink(AAdres.sun_path);
        ::close(fd);
        return -1;
    }
    return fd;
}

// KimseYok lets the caller take the path over; Hata does not, since a copy may still be listening
// there.
enum class TBaglanti { Baglandi, KimseYok, Hata };

// AFd is an open descriptor owned by the caller only with Baglandi; with the other results it is
// -1.
TBaglanti Baglan(const sockaddr_un& AAdres, Saat::time_point ASon, int& AFd, QString& ANeden) {
    AFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (AFd < 0) {
        ANeden = Hata("socket");
        return TBaglanti::Hata;
    }
    if (::connect(AFd, reinterpret_cast<const sockaddr*>(&AAdres), sizeof AAdres) == 0)
        return TBaglanti::Baglandi;
    const int e = errno;
    // ENOENT means there is no socket file, ECONNREFUSED that the file is there but no process
    // listens on it.
    if (e == ENOENT || e == ECONNREFUSED) {
        ::close(AFd);
        AFd = -1;
        return TBaglanti::KimseYok;
    }
    if (e == EINPROGRESS || e == EAGAIN) {
        // A full backlog: the running copy is busy. Its answer may still come in time.
        if (Bekle(AFd, POLLOUT, ASon)) {
            int hata = 0;
            socklen_t uzunluk = sizeof hata;
            ::getsockopt(AFd, SOL_SOCKET, SO_ERROR, &hata, &uzunluk);
            if (hata == 0)
                return TBaglanti::Baglandi;
            if (hata == ECONNREFUSED) {
                ::close(AFd);
                AFd = -1;
                return TBaglanti::KimseYok;
            }
            errno = hata;
        } else {
            errno = ETIMEDOUT;
        }
    } else {
        errno = e;
    }
    // The branches above have set errno for this text; a wait that failed shows up as ETIMEDOUT.
    ANeden = Hata("connect");
    ::close(AFd);
    AFd = -1;
    return TBaglanti::Hata;
}

} // namespace

// ANeden can be filled even on success: it then tells why XDG_RUNTIME_DIR was passed over for the
// fallback. When XDG_RUNTIME_DIR itself is used, ANeden is not written.
QString KullaniciCalismaKlasoru(QString* ANeden) {
    QString neden;
    const QString calisma = Ortam("XDG_RUNTIME_DIR");
    if (!calisma.isEmpty()) {
        if (OzelKlasorMu(calisma.toLocal8Bit(), neden))
            return calisma;
        neden =
            QStringLiteral("XDG_RUNTIME_DIR=") + calisma + QStringLiteral(" kullanilmadi (") + neden + ')';
    }
    const QString gecici = GeciciKlasor();
    const QString yedek = gecici + QStringLiteral("/nuvra-") + QString::number(::geteuid());
    const QByteArray yerel = yedek.toLocal8Bit();
    // An existing folder is no error here, but anyone may have made that name in a shared
    // temporary folder, so OzelKlasorMu below still has to accept it.
    if (::mkdir(yerel.constData(), 0700) != 0 && errno != EEXIST) {
        if (ANeden)
            *ANeden =
                (neden.isEmpty() ? QString() : neden + QStringLiteral("; ")) + yedek + ": " + Hata("mkdir");
        return {};
    }
    QString yedekNeden;
    if (!OzelKlasorMu(yerel, yedekNeden)) {
        if (ANeden)
            *ANeden = (neden.isEmpty() ? QString() : neden + QStringLiteral("; ")) + yedek +
                      QStringLiteral(" ") + yedekNeden;
        return {};
    }
    if (ANeden)
        *ANeden = neden;
    return yedek;
}

// The result starts as Calis, so an early return that sets only Neden lets the program run without
// serving. Exceptions end the same way.
TTekKopyaDenemesi TekKopyaDene(const QString& ASoketYolu, const QStringList& AArgumanlar, int AMs) {
    using S = TTekKopyaDenemesi::TSonuc;
    TTekKopyaDenemesi d;
    try {
        sockaddr_un adres{};
        if (!UnixSoketAdresiYap(ASoketYolu, adres)) {
            d.Neden = QStringLiteral("soket yolu kullanilamiyor: ") + ASoketYolu;
            return d;
        }
        // One deadline for both rounds: a second connect gets only what the first left over.
        const Saat::time_point son = Saat::now() + std::chrono::milliseconds(AMs);
        // Two rounds: a copy that binds between our connect and our bind is asked once more.
        for (int tur = 0; tur < 2; ++tur) {
            int fd = -1;
            QString neden;
            const TBaglanti b = Baglan(adres, son, fd, neden);
            if (b == TBaglanti::Baglandi) {
                QByteArray cevap;
                const bool tamam = HepsiniYaz(fd, IstekSatiri(AArgumanlar), son) && SatirOku(fd, son, cevap);
                ::close(fd);
                // An empty answer counts as none. The serving side never sends one, as it puts
                // TAMAM in its place.
                if (tamam && !cevap.trimmed().isEmpty()) {
                    d.Sonuc = S::Devredildi;
                    d.Cevap = QString::fromUtf8(cevap.trimmed());
                    return d;
                }
                // The socket is not taken over here, because something accepted the connection and
                // still holds the path.
                d.Neden = QStringLiteral("calisan kopya ") + QString::number(AMs) +
                          QStringLiteral(" ms icinde yanit vermedi");
                return d;
            }
            if (b == TBaglanti::Hata) {
                d.Neden = QStringLiteral("calisan kopyaya baglanilamadi: ") + neden;
                return d;
            }
            // Nobody listens: a file left behind by a copy that died is removed, then this copy binds.
            struct stat st {};
            // lstat looks at the entry itself, so a link at this path counts as a foreign file.
            // Only a socket is removed; anything else stays and the program runs without serving.
            const bool bayat = ::lstat(adres.sun_path, &st) == 0;
            if (bayat && S_ISSOCK(st.st_mode))
                ::unlink(adres.sun_path);
            else if (bayat) {
                d.Neden = QStringLiteral("soket yolunda soket olmayan bir dosya var: ") + ASoketYolu;
                return d;
            }
            const int dinleme = Dinle(adres, neden);
            if (dinleme >= 0) {
                d.Sonuc = S::Sahip;
                d.DinlemeFd = dinleme;
                if (bayat)
                    d.Neden = QStringLiteral("bayat soket dosyasi kaldirildi: ") + ASoketYolu;
                return d;
            }
            // Only a path taken in the meantime is worth another round, in which the connect
            // should find its new owner.
            if (errno != EADDRINUSE) {
                d.Neden = QStringLiteral("soket acilamadi: ") + neden;
                return d;
            }
        }
        d.Neden = QStringLiteral("soket baska bir kopya tarafindan alindi, yanit yok");
    } catch (...) {
        d.Sonuc = S::Calis;
        d.Neden = QStringLiteral("beklenmeyen hata");
    }
    return d;
}

// The inode is noted now so that Durdur can later tell this copy's socket file from one made
// afterwards at the same path.
TTekKopyaSunucusu::TTekKopyaSunucusu(int ADinlemeFd, QString ASoketYolu)
    : FDinlemeFd(ADinlemeFd), FSoketYolu(std::move(ASoketYolu)) {
    struct stat st {};
    if (::lstat(FSoketYolu.toLocal8Bit().constData(), &st) == 0)
        FSoketInode = st.st_ino;
    // Without the pipe the serving thread could not be woken from its unlimited wait, so Baslat
    // refuses to start when these stay -1.
    if (::pipe2(FUyandirma, O_CLOEXEC | O_NONBLOCK) != 0) {
        FUyandirma[0] = FUyandirma[1] = -1;
    }
}

TTekKopyaSunucusu::~TTekKopyaSunucusu() {
    Durdur();
}

void TTekKopyaSunucusu::Baslat(TIstek AIstek, TLog ALog) {
    if (FIplik.joinable() || FDurdu.load() || FDinlemeFd < 0 || FUyandirma[0] < 0)
        return;
    FIplik =
        std::thread([this, AIstek = std::move(AIstek), ALog = std::move(ALog)] { Hizmet(AIstek, ALog); });
}

// The order is fixed: flag, wake-up byte, join, and only then closing. A descriptor closed while
// the thread still polls it could be reused by an unrelated file. The join waits for a request in
// progress, including the time its handler takes.
void TTekKopyaSunucusu::Durdur() {
    if (FDurdu.exchange(true))
        return;
    if (FUyandirma[1] >= 0) {
        const char c = 1;
        [[maybe_unused]] const ssize_t n = ::write(FUyandirma[1], &c, 1);
    }
    if (FIplik.joinable())
        FIplik.join();
    if (FDinlemeFd >= 0) {
        // The file is removed only while it is the one this copy made: a copy that followed may own the path.
        struct stat st {};
        const QByteArray yol = FSoketYolu.toLocal8Bit();
        if (::lstat(yol.constData(), &st) == 0 && st.st_ino == FSoketInode)
            ::unlink(yol.constData());
        ::close(FDinlemeFd);
        FDinlemeFd = -1;
    }
    for (int& fd : FUyandirma) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

// Requests are served one after another, so the next one waits until the handler returns.
void TTekKopyaSunucusu::Hizmet(TIstek AIstek, TLog ALog) {
    // An exception leaving the thread function would end the process through std::terminate, so
    // those of the log callback stop here.
    auto log = [&](const QString& ASatir) {
        try {
            if (ALog)
                ALog(ASatir);
        } catch (...) {
        }
    };
    for (;;) {
        pollfd p[2] = {{FDinlemeFd, POLLIN, 0}, {FUyandirma[0], POLLIN, 0}};
        const int n = ::poll(p, 2, -1);
        if (n < 0 && errno == EINTR)
            continue;
        // Stopping is checked before accept, so a connection that arrives together with the
        // wake-up byte is not served.
        if (n < 0 || (p[1].revents & POLLIN) || FDurdu.load())
            return;
        if (!(p[0].revents & POLLIN))
            continue;
        const int fd = ::accept4(FDinlemeFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            continue;
        try {
            ucred kimlik{};
            // The user is checked before a single byte is read. The refusing branches close fd
            // themselves, since continue skips the close at the end of the loop.
            if (!SoketEsiOku(fd, kimlik) || kimlik.uid != ::geteuid()) {
                log(QStringLiteral("baska kullanicinin baglantisi reddedildi (uid=") +
                    QString::number(kimlik.uid) + QStringLiteral(" pid=") + QString::number(kimlik.pid) +
                    ')');
                ::close(fd);
                continue;
            }
            // Keeps a silent client from holding up the thread for longer than 2000 ms. The
            // handler's time counts too: if it uses up the rest, the answer goes out only if the
            // socket takes it at once.
            const Saat::time_point son = Saat::now() + std::chrono::milliseconds(kTekKopyaCevapMs);
            QByteArray satir;
            QStringList argumanlar;
            if (!SatirOku(fd, son, satir) || !IstekAyristir(satir, argumanlar)) {
                log(QStringLiteral("okunamayan istek (pid=") + QString::number(kimlik.pid) + ')');
                ::close(fd);
                continue;
            }
            QString cevap = AIstek ? AIstek(argumanlar) : QString();
            // The other side reads up to the first line end, so one inside the answer would cut it
            // short.
            cevap.replace('\n', ' ');
            if (cevap.trimmed().isEmpty())
                cevap = QStringLiteral("TAMAM");
            HepsiniYaz(fd, cevap.toUtf8() + '\n', son);
        } catch (...) {
            log(QStringLiteral("istek islenemedi"));
        }
        ::close(fd);
    }
}

} // namespace nuvra::platform
