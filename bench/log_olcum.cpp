// The cost of one log line (format, open, lock, append, close) beside the floor of a bare open, write and
// close of the same bytes on the same file, from one thread and from eight at once.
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

// The log file, made once for every thread of both measurements: the floor appends to the same file.
const QByteArray& LogHazirla() {
    static const QByteArray yol = [] {
        QDir().mkpath(Klasor().filePath("logs"));
        TMatrixLogger::YenidenBaslat();
        TMatrixLogger::KonumAyarla(Klasor().filePath("logs"), Klasor().filePath("Nuvra"));
        TMatrixLogger::Info(QStringLiteral("olcum basliyor"));
        return TMatrixLogger::LogDosyasi().toLocal8Bit();
    }();
    return yol;
}

void BM_LogSatiri(benchmark::State& AState) {
    LogHazirla();
    for (auto _ : AState)
        TMatrixLogger::Info(kMesaj);
    AState.SetItemsProcessed(AState.iterations());
}

void BM_CiplakAcYazKapat(benchmark::State& AState) {
    const QByteArray& yol = LogHazirla();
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
