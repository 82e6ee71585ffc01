#pragma once
// One running copy per user. The first copy listens on a local socket in the user's private runtime folder;
// a second start hands its arguments to it over that socket and ends, before it has opened a log, a profile
// or a window of its own. The running copy raises its window for every such request.
//
// Thread rules: KullaniciCalismaKlasoru and TekKopyaDene may run before the Qt application object exists (the
// entry calls them first). TTekKopyaSunucusu serves on a thread of its own; see its methods. Nothing throws.

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <thread>

namespace nuvra::platform {

// The user's private runtime folder: $XDG_RUNTIME_DIR when it is a folder of the user's that only the user
// can enter; otherwise "nuvra-<uid>" in the temporary folder, made with mode 0700 when missing. A folder
// that is a link, belongs to someone else or is open to others is not used: the result is then empty and
// ANeden (when given) says why.
QString KullaniciCalismaKlasoru(QString* ANeden = nullptr);

// The socket of the running copy and the file that names its process id, in the runtime folder.
inline constexpr const char* kTekKopyaSoketAdi = "nuvra-tek-kopya";
inline constexpr const char* kTekKopyaPidAdi = "nuvra-tek-kopya.pid";

// How long a second start waits for the running copy's answer.
inline constexpr int kTekKopyaCevapMs = 2000;

struct TTekKopyaDenemesi {
    enum class TSonuc {
        Devredildi, // the running copy took the arguments: end now
        Sahip,      // this copy is the one: DinlemeFd listens on the socket
        Calis       // run without handing off and without serving; Neden says why
    };
    TSonuc Sonuc = TSonuc::Calis;
    QString Cevap;      // Devredildi: the running copy's answer line
    QString Neden;      // Calis, and Sahip after a stale socket was removed: for the log
    int DinlemeFd = -1; // Sahip: the listening socket (close-on-exec, mode 0600)
};

// Connects to ASoketYolu and hands AArgumanlar over, waiting at most AMs for the answer. Without a running
// copy (no socket file, or one that nobody listens on: a stale file, which is removed) this copy binds the
// socket itself. A copy that does not answer in time is not waited for further.
TTekKopyaDenemesi TekKopyaDene(const QString& ASoketYolu, const QStringList& AArgumanlar,
                               int AMs = kTekKopyaCevapMs);

// The running copy's side: accepts requests from processes of the same user (checked on every connection
// by the peer's credentials) and answers each with one line.
class TTekKopyaSunucusu {
public:
    // AIstek runs on the serving thread with the arguments of one request and returns the answer line.
    // ALog runs on that thread too, with one line for each refused or broken connection.
    using TIstek = std::function<QString(const QStringList& AArgumanlar)>;
    using TLog = std::function<void(const QString& ASatir)>;

    // Takes over ADinlemeFd, the socket bound at ASoketYolu.
    TTekKopyaSunucusu(int ADinlemeFd, QString ASoketYolu);
    // Durdur().
    ~TTekKopyaSunucusu();
    TTekKopyaSunucusu(const TTekKopyaSunucusu&) = delete;
    TTekKopyaSunucusu& operator=(const TTekKopyaSunucusu&) = delete;

    // Starts the serving thread. Any thread; once.
    void Baslat(TIstek AIstek, TLog ALog);
    // Stops serving: the thread ends, the socket is closed and its file removed while it is still this
    // copy's. Afterwards a new start finds no running copy. Any thread but the serving one; idempotent.
    void Durdur();

    const QString& SoketYolu() const { return FSoketYolu; }

private:
    void Hizmet(TIstek AIstek, TLog ALog);

    int FDinlemeFd = -1;
    int FUyandirma[2] = {-1, -1}; // a pipe whose write end ends the serving thread's wait
    QString FSoketYolu;
    unsigned long FSoketInode = 0; // the socket file as this copy made it
    std::thread FIplik;
    std::atomic<bool> FDurdu{false};
};

} // namespace nuvra::platform
