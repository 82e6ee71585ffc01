// A small program linked with the diagnostics, started by the diagnostics tests as a child: it installs
// them for a program file in the test's folder and then does one thing that must show in the log.
//
//   tani_cocuk <program file> <case> [library]
#include "app/u_nuvra_tani.h"
#include "platform/Tani.h"

#include <QFile>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <exception>
#include <link.h>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using TCik = void (*)(int);

// Deeper than any stack limit (the bound only keeps the compiler from calling it endless); the frame's
// array keeps it from turning into a loop.
volatile int gSinir = 1 << 30;
int Derin(int ASeviye) {
    volatile char yer[1024];
    yer[0] = static_cast<char>(ASeviye);
    if (ASeviye >= gSinir)
        return 0;
    return Derin(ASeviye + 1) + yer[0];
}

TCik KitapliktanCikis(const char* AKitaplik) {
    void* k = ::dlopen(AKitaplik, RTLD_NOW | RTLD_LOCAL);
    if (!k) {
        std::fprintf(stderr, "dlopen: %s\n", ::dlerror());
        std::_Exit(90);
    }
    return reinterpret_cast<TCik>(::dlsym(k, "tani_deneme_cik"));
}

// The library's PLT slot of exit, found here on its own from the library's dynamic section.
void** CikisYuvasi(void* AKitaplik) {
    link_map* harita = nullptr;
    if (::dlinfo(AKitaplik, RTLD_DI_LINKMAP, &harita) != 0 || !harita)
        return nullptr;
    const ElfW(Sym)* semboller = nullptr;
    const char* adlar = nullptr;
    const ElfW(Rela)* rel = nullptr;
    std::size_t boy = 0;
    auto adres = [harita](ElfW(Addr) AD) { return AD < harita->l_addr ? AD + harita->l_addr : AD; };
    for (const ElfW(Dyn)* d = harita->l_ld; d->d_tag != DT_NULL; ++d) {
        if (d->d_tag == DT_SYMTAB)
            semboller = reinterpret_cast<const ElfW(Sym)*>(adres(d->d_un.d_ptr));
        else if (d->d_tag == DT_STRTAB)
            adlar = reinterpret_cast<const char*>(adres(d->d_un.d_ptr));
        else if (d->d_tag == DT_JMPREL)
            rel = reinterpret_cast<const ElfW(Rela)*>(adres(d->d_un.d_ptr));
        else if (d->d_tag == DT_PLTRELSZ)
            boy = d->d_un.d_val;
    }
    for (std::size_t i = 0; rel && semboller && adlar && i < boy / sizeof(ElfW(Rela)); ++i)
        if (std::strcmp(adlar + semboller[ELF64_R_SYM(rel[i].r_info)].st_name, "exit") == 0)
            return reinterpret_cast<void**>(harita->l_addr + rel[i].r_offset);
    return nullptr;
}

bool LogdaVar(const QString& ALog, const char* AParca) {
    QFile f(ALog);
    return f.open(QIODevice::ReadOnly) && f.readAll().contains(AParca);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return 91;
    // Children that die by a signal leave no core file in the test's folder.
    const rlimit sifir{0, 0};
    ::setrlimit(RLIMIT_CORE, &sifir);
    const std::string durum = argv[2];
    nuvra::TTaniAyarlari ayar;
    ayar.ProgramDosyasi = QString::fromLocal8Bit(argv[1]);
    ayar.SurumIsareti = QString::fromLocal8Bit(argv[1]) + ".yok"; // never the machine's own marker
    // Scans are driven by the cases themselves unless the scanner's own schedule is under test.
    ayar.IlkTaramaSayisi = 0;
    ayar.SonrakiAralikMs = 3600 * 1000;
    if (durum == "tarayici") {
        ayar.IlkTaramaSayisi = 1000;
        ayar.IlkAralikMs = 20;
    }
    nuvra::TaniKur(ayar);
    const QString log = QString::fromLocal8Bit(argv[1]).section('/', 0, -2) + "/nuvra_tani.log";

    if (durum == "segv") {
        volatile int* bos = nullptr;
        *bos = 7;
        return 92;
    }
    if (durum == "tasma")
        return Derin(0);
    if (durum == "abort")
        std::abort();
    if (durum == "istisna") {
        try {
            throw std::runtime_error("deneme");
        } catch (const std::exception&) {
        }
        nuvra::TaniYaz(QStringLiteral("istisna yakalandi"));
        return 0;
    }
    if (durum == "yakalanmayan")
        throw std::logic_error("kimse tutmaz");
    if (durum == "cikis" || durum == "kapali") {
        const TCik cik = KitapliktanCikis(argv[3]);
        if (durum == "kapali") {
            // Switched off: no handler of ours, no terminate handler, and the library's exit goes straight.
            struct sigaction eylem {};
            ::sigaction(SIGSEGV, nullptr, &eylem);
            if (eylem.sa_handler != SIG_DFL || nuvra::platform::tani::KuruluMu())
                return 93;
            try {
                throw std::runtime_error("kapali");
            } catch (const std::exception&) {
            }
            nuvra::TaniYaz(QStringLiteral("yazilmamali"));
        } else if (!nuvra::platform::tani::KancaTaramasi()) {
            return 94;
        }
        cik(3);
        return 95;
    }
    if (durum == "bozma") {
        // Another piece of code puts the real exit back into the library's slot: the next scan says so and
        // hooks it again, so the exit that follows is still written.
        void* kitaplik = ::dlopen(argv[3], RTLD_NOW | RTLD_LOCAL);
        if (!kitaplik || !nuvra::platform::tani::KancaTaramasi())
            return 94;
        void** yuva = CikisYuvasi(kitaplik);
        void* gercek = ::dlsym(RTLD_DEFAULT, "exit");
        if (!yuva || *yuva == gercek)
            return 99;
        const auto sayfa = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
        void* sayfaBasi = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(yuva) & ~(sayfa - 1));
        ::mprotect(sayfaBasi, sayfa, PROT_READ | PROT_WRITE);
        *yuva = gercek;
        if (!nuvra::platform::tani::KancaTaramasi())
            return 94;
        reinterpret_cast<TCik>(::dlsym(kitaplik, "tani_deneme_cik"))(3);
        return 95;
    }
    if (durum == "tarayici") {
        const TCik cik = KitapliktanCikis(argv[3]);
        const auto son = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!LogdaVar(log, "modul: libtani_cikis_deneme.so")) {
            if (std::chrono::steady_clock::now() > son)
                return 96;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        cik(3);
        return 95;
    }
    if (durum == "kill_baska") {
        // Another process: passed through without a line.
        const pid_t baska = ::fork();
        if (baska == 0) {
            ::pause();
            ::_exit(0);
        }
        if (baska < 0 || ::kill(baska, SIGKILL) != 0)
            return 94;
        ::waitpid(baska, nullptr, 0);
        return 0;
    }
    if (durum == "kill_kendi") {
        ::kill(::getpid(), SIGTERM);
        return 95;
    }
    if (durum == "bitis") {
        // The scanner is in its hour-long pause: stopping it must not wait for that.
        const auto bas = std::chrono::steady_clock::now();
        nuvra::TaniBitir();
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - bas)
                .count();
        return ms < 10000 ? 0 : 97;
    }
    return 98;
}
