// The cost of the diagnostics' hook scanner, switched on, in a process that has the program's libraries
// loaded (Qt, Qt WebEngine and the rest): the CPU one scan takes, and the CPU the scanner thread spends
// over a minute on its real schedule (a scan every 2 s at first), the main thread asleep meanwhile.
#include "app/u_nuvra_tani.h"
#include "platform/Tani.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <sys/resource.h>
#include <thread>

namespace {

double SurecCpuMs() {
    rusage r{};
    ::getrusage(RUSAGE_SELF, &r);
    return (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e3 + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e3;
}

void Kur() {
    static QTemporaryDir klasor(QDir::tempPath() + "/nuvra-tani-olcum-XXXXXX");
    static const bool kuruldu = [] {
        QFile ac(klasor.filePath("nuvra_tani.ac"));
        (void)ac.open(QIODevice::WriteOnly);
        nuvra::TTaniAyarlari ayar;
        ayar.ProgramDosyasi = klasor.filePath("Nuvra");
        ayar.SurumIsareti = klasor.filePath("yok");
        nuvra::TaniKur(ayar);
        return nuvra::platform::tani::KuruluMu();
    }();
    (void)kuruldu;
}

// One minute of the scanner on its real schedule: 29 scans 2 s apart fall into it.
void BM_TarayiciBirDakika(benchmark::State& AState) {
    for (auto _ : AState) {
        const double bas = SurecCpuMs();
        Kur();
        std::this_thread::sleep_for(std::chrono::seconds(60));
        AState.counters["cpu_ms_dakika"] = SurecCpuMs() - bas;
    }
}
BENCHMARK(BM_TarayiciBirDakika)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// One scan once every module is known: the check that no hook was written over.
void BM_KancaTaramasi(benchmark::State& AState) {
    Kur();
    for (auto _ : AState)
        benchmark::DoNotOptimize(nuvra::platform::tani::KancaTaramasi());
}
BENCHMARK(BM_KancaTaramasi)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
