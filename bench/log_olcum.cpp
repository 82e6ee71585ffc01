// The cost of one log line (format, open, append, close) beside the floor of a bare open, write and
// close of the same bytes, from one thread and from eight at once.
#include "app/uMatrixLogger.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

using namespace nuvra;

namespace {

QTemporaryDir& Klasor() {
    static QTemporaryDir k(QDir::tempPath() + "/nuvra-bench-XXXXXX");
    return k;
}

const QString kMesaj = QStringLiteral(
    "[OT644-OLCUM] sunucu yoklamasi tamam: https://m.nuvra.localhost:8443/_matrix/client/versions");

QByteArray AyniBaytlar() {
    TMatrixLogEntry e{QDateTime::currentDateTime(), TMatrixLogLevel::mllInfo, kMesaj};
    return MatrixLogSatiri(e).toUtf8() + "\r\n";
}

void LogHazirla() {
    static bool hazir = false;
    if (hazir)
        return;
    hazir = true;
    QDir().mkpath(Klasor().filePath("logs"));
    TMatrixLogger::YenidenBaslat();
    TMatrixLogger::KonumAyarla(Klasor().filePath("logs"), Klasor().filePath("Nuvra"));
    TMatrixLogger::Info(QStringLiteral("olcum basliyor"));
}

void BM_LogSatiri(benchmark::State& AState) {
    if (AState.thread_index() == 0)
        LogHazirla();
    for (auto _ : AState)
        TMatrixLogger::Info(kMesaj);
    AState.SetItemsProcessed(AState.iterations());
}

void BM_CiplakAcYazKapat(benchmark::State& AState) {
    const QByteArray yol = Klasor().filePath("ciplak.log").toLocal8Bit();
    const QByteArray satir = AyniBaytlar();
    for (auto _ : AState) {
        const int fd = ::open(yol.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        benchmark::DoNotOptimize(::write(fd, satir.constData(), static_cast<size_t>(satir.size())));
        ::close(fd);
    }
    AState.SetItemsProcessed(AState.iterations());
}

} // namespace

BENCHMARK(BM_LogSatiri)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(BM_CiplakAcYazKapat)->Threads(1)->Threads(8)->UseRealTime();

BENCHMARK_MAIN();
