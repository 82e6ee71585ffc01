// The desktop pipe from a shell's side: a line sent to the pipe, collected from the received queue as a
// page collects it, written back through the outgoing queue and read again. Beside it, in the same run, a
// bare Unix-socket echo (one thread reading and writing back) as the floor. Round trip: one line at a time;
// throughput: 100 lines each way per round. At the end the ratio of each pair.
#include "app/uMatrixLogger.h"
#include "bridge/u_nuvram_masaustu_kopru.h"

#include <QByteArray>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace nuvra;

namespace {

// One temporary folder holds the logs, the echo's socket and the bridge's path; QTemporaryDir
// removes it when the static is destroyed at exit.
QTemporaryDir& Klasor() {
    static QTemporaryDir k(QDir::tempPath() + "/nuvra-bench-XXXXXX");
    return k;
}

// Runs its body once however many bridges are built, since the library may call a benchmark
// function several times while it settles on an iteration count.
void LogHazirla() {
    static bool hazir = false;
    if (hazir)
        return;
    hazir = true;
    QDir().mkpath(Klasor().filePath("logs"));
    TMatrixLogger::YenidenBaslat();
    TMatrixLogger::KonumAyarla(Klasor().filePath("logs"), Klasor().filePath("Nuvra"));
}

sockaddr_un Adres(const QString& AYol) {
    sockaddr_un adres{};
    adres.sun_family = AF_UNIX;
    const QByteArray yol = AYol.toLocal8Bit();
    std::memcpy(adres.sun_path, yol.constData(), static_cast<std::size_t>(yol.size()));
    return adres;
}

// Retries because the server may not be listening yet: up to 2000 tries with 1 ms between them, so
// a little over 2 s before it gives up with -1. The caller owns the descriptor returned.
int Baglan(const QString& AYol) {
    const sockaddr_un adres = Adres(AYol);
    for (int deneme = 0; deneme < 2000; ++deneme) {
        // A new socket for each try: after a failed connect POSIX leaves the state of the old one
        // unspecified.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&adres), sizeof adres) == 0)
            return fd;
        ::close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return -1;
}

// send may take only part of the data, so the loop goes on after the bytes already taken.
// MSG_NOSIGNAL turns a closed peer into a false result instead of a SIGPIPE that would end the
// process.
bool HepsiniGonder(int AFd, const QByteArray& AVeri) {
    qsizetype gonderilen = 0;
    while (gonderilen < AVeri.size()) {
        const ssize_t n = ::send(AFd, AVeri.constData() + gonderilen,
                                 static_cast<std::size_t>(AVeri.size() - gonderilen), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        gonderilen += n;
    }
    return true;
}

// Reads until AAdet line feeds have come.
bool SatirlariOku(int AFd, int AAdet, QByteArray& ABirikim) {
    char tampon[65536];
    for (;;) {
        const int var = static_cast<int>(ABirikim.count('\n'));
        if (var >= AAdet) {
            // Cuts just after the AAdet-th line feed and keeps what follows for the next call.
            // With AAdet 2 and "a\nb\nc", kes goes from -1 to 1 to 3, four bytes are removed and
            // "c" stays.
            qsizetype kes = -1;
            for (int i = 0; i < AAdet; ++i)
                kes = ABirikim.indexOf('\n', kes + 1);
            ABirikim.remove(0, kes + 1);
            return true;
        }
        const ssize_t n = ::recv(AFd, tampon, sizeof tampon, 0);
        if (n <= 0)
            return false;
        ABirikim.append(tampon, n);
    }
}

// A line with a one-digit number is 46 bytes and one with two digits 47, so 100 lines make 10 * 46
// + 90 * 47 = 4690 bytes, more than the echo thread's 4096-byte buffer takes in one read.
QByteArray Satirlar(int AAdet) {
    QByteArray blok;
    for (int i = 0; i < AAdet; ++i)
        blok += "kabuk satiri " + QByteArray::number(i) + " {\"olay\":\"yeni_mesaj\",\"oda\":42}\n";
    return blok;
}

// The floor: an echo server on a socket of the same kind, one thread.
class TCiplakYanki {
public:
    TCiplakYanki() : FYol(Klasor().filePath("yanki")) {
        ::unlink(FYol.toLocal8Bit().constData());
        FDinleme = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_un adres = Adres(FYol);
        ::bind(FDinleme, reinterpret_cast<const sockaddr*>(&adres), sizeof adres);
        ::listen(FDinleme, 1);
        FIplik = std::thread([this] {
            const int fd = ::accept4(FDinleme, nullptr, nullptr, SOCK_CLOEXEC);
            char tampon[4096];
            for (;;) {
                const ssize_t n = ::recv(fd, tampon, sizeof tampon, 0);
                // fromRawData wraps the buffer without copying it; that holds because the send is
                // over before the next recv overwrites the bytes.
                if (n <= 0 || !HepsiniGonder(fd, QByteArray::fromRawData(tampon, n)))
                    break;
            }
            ::close(fd);
        });
        FIstemci = Baglan(FYol);
    }
    // The order matters: the shutdown makes the thread's recv return 0, which ends its loop and
    // lets join return. The listening socket is closed after the join because the thread uses it.
    ~TCiplakYanki() {
        ::shutdown(FIstemci, SHUT_RDWR);
        ::close(FIstemci);
        FIplik.join();
        ::close(FDinleme);
        ::unlink(FYol.toLocal8Bit().constData());
    }
    int Istemci() const { return FIstemci; }

private:
    QString FYol;
    int FDinleme = -1;
    int FIstemci = -1;
    std::thread FIplik;
};

// The pipe bridge with a shell connected; the benchmark thread plays the page (main thread).
class TKopruYankisi {
public:
    TKopruYankisi() : FKopru(Klasor().filePath("NuvraM_Komut")) {
        LogHazirla();
        FKopru.Baslat();
        FIstemci = Baglan(FKopru.SoketYolu());
        // connect can succeed while the connection still waits in the listen queue, so the
        // constructor holds until the bridge itself reports the shell. This wait stays outside the
        // timed loop.
        while (!FKopru.Bagli())
            std::this_thread::yield();
    }
    ~TKopruYankisi() {
        ::close(FIstemci);
        FKopru.Durdur();
    }
    int Istemci() const { return FIstemci; }
    // Collects until AAdet lines have come and writes each back; as a page polling masaustu_kopru_al and
    // answering with masaustu_kopru_yaz.
    void GeriYaz(int AAdet) {
        int gelen = 0;
        // One call may bring none, some or all of the lines, so they are counted over as many
        // calls as it takes. An empty answer yields instead of sleeping, as a sleep would add its
        // own delay to the measured time.
        while (gelen < AAdet) {
            const QJsonArray satirlar = QJsonDocument::fromJson(FKopru.GelenleriAlJson().toUtf8())
                                            .object()
                                            .value(QLatin1String("satirlar"))
                                            .toArray();
            if (satirlar.isEmpty())
                std::this_thread::yield();
            for (const QJsonValue& satir : satirlar) {
                FKopru.Yaz(satir.toString());
                ++gelen;
            }
        }
    }

private:
    TMasaustuKopru FKopru;
    int FIstemci = -1;
};

void BM_CiplakYankiGidisDonus(benchmark::State& AState) {
    TCiplakYanki yanki;
    const QByteArray satir = Satirlar(1);
    QByteArray birikim;
    for (auto _ : AState) {
        HepsiniGonder(yanki.Istemci(), satir);
        SatirlariOku(yanki.Istemci(), 1, birikim);
    }
    AState.SetItemsProcessed(AState.iterations());
}

void BM_KopruGidisDonus(benchmark::State& AState) {
    TKopruYankisi kopru;
    const QByteArray satir = Satirlar(1);
    QByteArray birikim;
    for (auto _ : AState) {
        HepsiniGonder(kopru.Istemci(), satir);
        kopru.GeriYaz(1);
        SatirlariOku(kopru.Istemci(), 1, birikim);
    }
    AState.SetItemsProcessed(AState.iterations());
}

// A whole block is sent before any reply is read, so it has to fit in the socket buffers: with a
// much larger count the echo thread could block in send while the benchmark thread blocks in its
// own.
constexpr int kAkisSatiri = 100;

void BM_CiplakYankiAkis(benchmark::State& AState) {
    TCiplakYanki yanki;
    const QByteArray blok = Satirlar(kAkisSatiri);
    QByteArray birikim;
    for (auto _ : AState) {
        HepsiniGonder(yanki.Istemci(), blok);
        SatirlariOku(yanki.Istemci(), kAkisSatiri, birikim);
    }
    AState.SetItemsProcessed(AState.iterations() * kAkisSatiri);
}

void BM_KopruAkis(benchmark::State& AState) {
    TKopruYankisi kopru;
    const QByteArray blok = Satirlar(kAkisSatiri);
    QByteArray birikim;
    for (auto _ : AState) {
        HepsiniGonder(kopru.Istemci(), blok);
        kopru.GeriYaz(kAkisSatiri);
        SatirlariOku(kopru.Istemci(), kAkisSatiri, birikim);
    }
    AState.SetItemsProcessed(AState.iterations() * kAkisSatiri);
}

// The console output, and the time per iteration of every run for the ratios.
class TOranliRapor : public benchmark::ConsoleReporter {
public:
    // Aggregates such as a mean are left out of FSure, and a repeated run overwrites the earlier
    // time under its name.
    void ReportRuns(const std::vector<Run>& ARuns) override {
        ConsoleReporter::ReportRuns(ARuns);
        for (const Run& r : ARuns)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                FSure[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    void Oranlar() const {
        // The "/real_time" ending comes from UseRealTime at the registration; the names have to
        // match exactly or the pair is not found.
        const std::pair<const char*, const char*> ciftler[] = {
            {"BM_KopruGidisDonus/real_time", "BM_CiplakYankiGidisDonus/real_time"},
            {"BM_KopruAkis/real_time", "BM_CiplakYankiAkis/real_time"}};
        for (const auto& [kopru, ciplak] : ciftler) {
            const auto k = FSure.find(kopru);
            const auto c = FSure.find(ciplak);
            // A pair with one half filtered out on the command line prints nothing. Both times are
            // in the same unit, so 30000 over 10000 prints as 3.00.
            if (k != FSure.end() && c != FSure.end() && c->second > 0)
                std::printf("oran %s / %s = %.2f\n", kopru, ciplak, k->second / c->second);
        }
    }

private:
    std::map<std::string, double> FSure;
};

} // namespace

BENCHMARK(BM_CiplakYankiGidisDonus)->UseRealTime();
BENCHMARK(BM_KopruGidisDonus)->UseRealTime();
BENCHMARK(BM_CiplakYankiAkis)->UseRealTime();
BENCHMARK(BM_KopruAkis)->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    TOranliRapor rapor;
    benchmark::RunSpecifiedBenchmarks(&rapor);
    rapor.Oranlar();
    benchmark::Shutdown();
    return 0;
}
