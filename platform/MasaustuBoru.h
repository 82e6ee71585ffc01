#pragma once
// The desktop pipe's socket: a Unix domain socket of the user's (mode 0600) that one local program, the
// shell, connects to. TBoruIs serves it on a thread of its own, one peer at a time; the bytes it reads and
// the lines it writes belong to its owner (IBoruSahibi), which keeps the queues and the wire rules.
//
// First copy wins: while another process answers on the socket this copy cannot serve it; it tells its owner
// and tries again every 10 s on the time seam. A socket file nobody answers on (a copy that died) is
// replaced. A peer whose credentials are not the user's own is refused.
//
// Thread rules: Baslat, GidenVar and Durdur from any thread but the worker's; the owner's methods run on the
// worker thread. Nothing throws.

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace nuvra::platform {

inline constexpr const char* kMasaustuBoruAdi = "NuvraM_Komut";
// The waits after a failure to serve the socket and after a failed accept.
inline constexpr std::uint32_t kBoruYenidenDeneMs = 10000;
inline constexpr std::uint32_t kBoruKabulHatasiMs = 2000;
// A write that cannot go on for this long ends the connection.
inline constexpr int kBoruYazmaSiniriMs = 5000;
// A peer that neither sends nor reads for this long while lines written to it wait unread is let go, so that
// a silent client cannot hold the only place for good.
inline constexpr std::uint32_t kBoruSessizSiniriMs = 60000;
inline constexpr std::size_t kBoruOkumaBoyu = 4096;
// The error code reported when another running copy answers on the socket: the code the pipe's log line
// explains ("5 = ad baska surecte").
inline constexpr int kBoruBaskaSurecte = 5;

// "<user's runtime folder>/NuvraM_Komut"; empty when the runtime folder cannot be used (ANeden says why).
QString MasaustuBoruYolu(QString* ANeden = nullptr);

// Who is at the other end of a connection.
struct TEsKimligi {
    uid_t Uid = 0;
    pid_t Pid = 0;
};
// Reads the peer of a connected socket; nullopt when it cannot be read. The default asks the kernel
// (SO_PEERCRED).
using TEsKimligiKaynagi = std::function<std::optional<TEsKimligi>(int AFd)>;
std::optional<TEsKimligi> SoketEsKimligi(int AFd);

class IBoruSahibi {
public:
    virtual ~IBoruSahibi() = default;
    // The socket could not be served; the worker waits kBoruYenidenDeneMs and tries again.
    virtual void BoruKurulamadi(int AKod, const QString& ANeden) = 0;
    virtual void BoruHazir(const QString& AYol) = 0;
    virtual void KabukBaglandi() = 0;
    virtual void KabukKoptu() = 0;
    virtual void KabukReddedildi(const std::optional<TEsKimligi>& AEs) = 0;
    virtual void KabulHatasi(int AKod) = 0;
    // A peer silent for kBoruSessizSiniriMs while lines waited for it; the connection ends next.
    virtual void KabukSessiz() = 0;
    virtual void BaytlarGeldi(const char* AVeri, std::size_t AUzunluk) = 0;
    // Takes the lines waiting for the peer, each with its line feed. GidenlerYazildi follows every call: the
    // first AYazilan of those lines were handed to the socket whole, the others are lost.
    virtual std::vector<QByteArray> GidenleriAl() = 0;
    virtual void GidenlerYazildi(std::size_t AYazilan) = 0;
};

class TBoruIs {
public:
    TBoruIs(IBoruSahibi& ASahip, QString ASoketYolu, TEsKimligiKaynagi AKimlik = {});
    // Durdur().
    ~TBoruIs();
    TBoruIs(const TBoruIs&) = delete;
    TBoruIs& operator=(const TBoruIs&) = delete;

    // Starts the worker; false (ANeden says why) when its events cannot be made. Once.
    bool Baslat(QString* ANeden = nullptr);
    // Wakes the worker to write the owner's queued lines.
    void GidenVar();
    // Ends the worker at once, also in a wait or with a peer connected, and removes the socket file while
    // it is still this copy's. Idempotent.
    void Durdur();

private:
    struct TOlay; // an eventfd shared with the time seam's retry step
    void Calis();
    // Binds the socket; -1 and the code when another copy serves it or it cannot be made.
    int Kur(int& AKod, QString& ANeden);
    // Serves one connected peer until it goes or the worker stops; false when stopping.
    bool Hizmet(int AFd, int ADinleme);
    bool Yaz(int AFd, const QByteArray& AVeri);
    // Waits for the stop event or the retry AMs later on the time seam; false when stopping.
    bool Bekle(std::uint32_t AMs);
    // Sets AOlay AMs from now on the time seam.
    static void Uyandir(const std::shared_ptr<TOlay>& AOlay, std::uint32_t AMs);

    IBoruSahibi& FSahip;
    const QString FSoketYolu;
    TEsKimligiKaynagi FKimlik;
    std::shared_ptr<TOlay> FDur;
    std::shared_ptr<TOlay> FGiden;
    std::shared_ptr<TOlay> FYeniden;
    std::shared_ptr<TOlay> FSessiz; // time to judge whether the peer has been silent too long
    unsigned long FSoketInode = 0;  // the socket file as this copy made it
    int FKilitFd = -1;              // worker thread: the lock that makes this copy the one serving
    std::thread FIplik;
    std::atomic<bool> FDurdu{false};
};

} // namespace nuvra::platform
