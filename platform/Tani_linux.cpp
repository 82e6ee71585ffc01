#include "platform/Tani.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <ctime>
#include <cxxabi.h>
#include <dlfcn.h>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <mutex>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <thread>
#include <ucontext.h>
#include <unistd.h>
#include <vector>

namespace nuvra::platform::tani {

// Called by the throw hook (TaniFirlatma_linux.cpp) for every C++ throw once the diagnostics are on.
void FirlatmaYaz(void* ANesne, const std::type_info* ATur, void* AYer, void* AYigin);

namespace {

constexpr std::size_t kEnBuyukLog = 524288;
constexpr int kYiginKelimesi = 12;
constexpr int kIzCercevesi = 24;
constexpr int kTasmaCercevesi = 12;
constexpr std::size_t kAltYiginBoyu = 64 * 1024;

// Fixed for the life of the process once Kur has run: the fault path reads them without a lock.
char gLogYolu[4096];
char gProgramAdi[256];
std::atomic<bool> gKurulu{false};
std::atomic<long> gUtcFarki{0}; // seconds east of UTC, refreshed by the scanner
std::uintptr_t gAnaTaban = 0;   // load address of the main program
pid_t gAnaTid = 0;
std::uintptr_t gAnaYiginTaban = 0; // highest address of the main thread's stack
std::uintptr_t gAnaYiginSinir = 0; // lowest

// Re-entry guard of the writers: a fault while writing a line of this thread writes nothing more.
thread_local bool tYaziyor = false;
// Where this thread threw last: the unhandled-exception line names it.
thread_local void* tSonFirlatma = nullptr;

// Text built in a buffer on the stack: the fault paths must not touch the heap.
class TSatir {
public:
    void Ekle(const char* AMetin) { Ekle(AMetin, std::strlen(AMetin)); }
    void Ekle(const char* AMetin, std::size_t AUzunluk) {
        const std::size_t n = std::min(AUzunluk, sizeof FVeri - 2 - FUzunluk);
        std::memcpy(FVeri + FUzunluk, AMetin, n);
        FUzunluk += n;
    }
    void Ekle(std::string_view AMetin) { Ekle(AMetin.data(), AMetin.size()); }
    // AHane upper-case hex digits with leading zeros, or without them when AHane is 0.
    void Onaltilik(std::uint64_t ADeger, int AHane = 16) {
        char b[16];
        int n = 0;
        do {
            b[n++] = "0123456789ABCDEF"[ADeger & 15];
            ADeger >>= 4;
        } while ((AHane == 0 && ADeger != 0) || (AHane != 0 && n < AHane));
        while (n > 0)
            Ekle(&b[--n], 1);
    }
    void Ondalik(long long ADeger) {
        char b[24];
        int n = 0;
        unsigned long long d = ADeger < 0 ? 0ULL - static_cast<unsigned long long>(ADeger) : ADeger;
        do {
            b[n++] = static_cast<char>('0' + d % 10);
            d /= 10;
        } while (d != 0);
        if (ADeger < 0)
            Ekle("-", 1);
        while (n > 0)
            Ekle(&b[--n], 1);
    }
    void SatirSonu() {
        FVeri[FUzunluk++] = '\r';
        FVeri[FUzunluk++] = '\n';
    }
    const char* Veri() const { return FVeri; }
    std::size_t Uzunluk() const { return FUzunluk; }

private:
    char FVeri[6144];
    std::size_t FUzunluk = 0;
};

// Local time "hh:nn:ss.zzz" and two spaces, from the offset noted outside the fault path.
void ZamanEkle(TSatir& ASatir) {
    timespec an{};
    ::clock_gettime(CLOCK_REALTIME, &an);
    const long gunici = ((an.tv_sec + gUtcFarki.load(std::memory_order_relaxed)) % 86400 + 86400) % 86400;
    const long ms = an.tv_nsec / 1000000;
    const char metin[] = {static_cast<char>('0' + gunici / 36000),
                          static_cast<char>('0' + gunici / 3600 % 10),
                          ':',
                          static_cast<char>('0' + gunici / 600 % 6),
                          static_cast<char>('0' + gunici / 60 % 10),
                          ':',
                          static_cast<char>('0' + gunici % 60 / 10),
                          static_cast<char>('0' + gunici % 10),
                          '.',
                          static_cast<char>('0' + ms / 100),
                          static_cast<char>('0' + ms / 10 % 10),
                          static_cast<char>('0' + ms % 10),
                          ' ',
                          ' '};
    ASatir.Ekle(metin, sizeof metin);
}

void UtcFarkiniNotEt() {
    const std::time_t simdi = std::time(nullptr);
    std::tm yerel{};
    if (::localtime_r(&simdi, &yerel))
        gUtcFarki.store(yerel.tm_gmtoff, std::memory_order_relaxed);
}

// Opens, empties past the size limit, writes in one call, closes. No heap, async-signal-safe.
void DosyayaYaz(const char* AVeri, std::size_t AUzunluk) {
    if (!gLogYolu[0])
        return;
    const int eskiHata = errno;
    const int fd = ::open(gLogYolu, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd >= 0) {
        struct stat bilgi {};
        if (::fstat(fd, &bilgi) == 0 && static_cast<std::size_t>(bilgi.st_size) > kEnBuyukLog)
            (void)::ftruncate(fd, 0);
        (void)::write(fd, AVeri, AUzunluk);
        ::close(fd);
    }
    errno = eskiHata;
}

void ZamanliYaz(TSatir& AGovde) {
    TSatir satir;
    ZamanEkle(satir);
    satir.Ekle(AGovde.Veri(), AGovde.Uzunluk());
    satir.SatirSonu();
    DosyayaYaz(satir.Veri(), satir.Uzunluk());
}

const char* DosyaAdi(const char* AYol) {
    const char* egik = std::strrchr(AYol, '/');
    return egik ? egik + 1 : AYol;
}

// The address as 16 hex digits; inside a loaded module also "=" + its file name + "+" + the offset.
void AdresEkle(TSatir& ASatir, std::uintptr_t AAdres) {
    ASatir.Onaltilik(AAdres);
    if (AAdres == 0)
        return;
    Dl_info bilgi{};
    if (::dladdr(reinterpret_cast<void*>(AAdres), &bilgi) == 0 || !bilgi.dli_fbase)
        return;
    const auto taban = reinterpret_cast<std::uintptr_t>(bilgi.dli_fbase);
    const char* ad = (taban == gAnaTaban || !bilgi.dli_fname || !*bilgi.dli_fname)
                         ? gProgramAdi
                         : DosyaAdi(bilgi.dli_fname);
    ASatir.Ekle("=");
    ASatir.Ekle(ad);
    ASatir.Ekle("+");
    ASatir.Onaltilik(AAdres - taban, 0);
}

// Reads one word without faulting on an unmapped page: the kernel copies it or says it cannot.
bool KelimeOku(std::uintptr_t AAdres, std::uint64_t& ADeger) {
    iovec yerel{&ADeger, sizeof ADeger};
    iovec uzak{reinterpret_cast<void*>(AAdres), sizeof ADeger};
    return ::process_vm_readv(::getpid(), &yerel, 1, &uzak, 1, 0) == static_cast<ssize_t>(sizeof ADeger);
}

void YiginEkle(TSatir& ASatir, std::uintptr_t AYigin) {
    for (int i = 0; i < kYiginKelimesi; ++i) {
        std::uint64_t kelime = 0;
        if (!KelimeOku(AYigin + i * 8, kelime))
            continue;
        ASatir.Ekle(" [");
        ASatir.Onaltilik(static_cast<std::uint64_t>(i * 8), 0);
        ASatir.Ekle("]=");
        AdresEkle(ASatir, kelime);
    }
}

// The calling thread's stack from the frame at AIlk on (the faulting instruction, the hook's caller), so
// that the diagnostics' own frames stay out; from the top when that frame is not found.
void IzEkle(TSatir& ASatir, std::uintptr_t AIlk) {
    void* cerceveler[kIzCercevesi + 8];
    const int n = ::backtrace(cerceveler, kIzCercevesi + 8);
    int bas = 0;
    for (int i = 0; AIlk != 0 && i < n; ++i)
        if (reinterpret_cast<std::uintptr_t>(cerceveler[i]) == AIlk) {
            bas = i;
            break;
        }
    for (int i = bas; i < n && i < bas + kIzCercevesi; ++i) {
        ASatir.Ekle(" <");
        AdresEkle(ASatir, reinterpret_cast<std::uintptr_t>(cerceveler[i]));
    }
}

// Fault signals ------------------------------------------------------------------------------------------

constexpr int kSinyaller[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
struct sigaction gEskiEylem[NSIG];

const char* SinyalAdi(int ASinyal) {
    switch (ASinyal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGILL:
        return "SIGILL";
    case SIGFPE:
        return "SIGFPE";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "?";
    }
}

// The fault's code in the program's exception numbering, so lines read alike on every platform.
std::uint32_t SinyalKodu(int ASinyal, int AAltKod) {
    switch (ASinyal) {
    case SIGILL:
        return AAltKod == ILL_PRVOPC || AAltKod == ILL_PRVREG ? 0xC0000096u : 0xC000001Du;
    case SIGFPE:
        return AAltKod == FPE_INTDIV ? 0xC0000094u : AAltKod == FPE_INTOVF ? 0xC0000095u : 0xC0000090u;
    case SIGABRT:
        return 0xC0000409u;
    default:
        return 0xC0000005u;
    }
}

void BaglamdanAl(void* ABaglam, std::uintptr_t& ARip, std::uintptr_t& ARsp) {
    ARip = ARsp = 0;
    if (!ABaglam)
        return;
    const auto* bag = static_cast<const ucontext_t*>(ABaglam);
#if defined(__x86_64__)
    ARip = static_cast<std::uintptr_t>(bag->uc_mcontext.gregs[REG_RIP]);
    ARsp = static_cast<std::uintptr_t>(bag->uc_mcontext.gregs[REG_RSP]);
#elif defined(__aarch64__)
    ARip = static_cast<std::uintptr_t>(bag->uc_mcontext.pc);
    ARsp = static_cast<std::uintptr_t>(bag->uc_mcontext.sp);
#endif
}

// A segmentation fault just beside the stack pointer, or in the guard area under the main thread's stack.
bool YiginTasmasiMi(int ASinyal, std::uintptr_t AErisim, std::uintptr_t ARsp) {
    if (ASinyal != SIGSEGV || ARsp == 0)
        return false;
    if (AErisim + 65536 >= ARsp && AErisim < ARsp + 65536)
        return true;
    return gAnaYiginSinir != 0 && AErisim < gAnaYiginSinir && AErisim + 1024 * 1024 >= gAnaYiginSinir;
}

// The stack-overflow line: no time stamp, plain hex numbers, frame addresses only; the least stack of all.
void TasmaYaz(std::uintptr_t ARip, std::uintptr_t ARsp) {
    TSatir satir;
    satir.Ekle("VEH C00000FD YIGIN TASMASI tid=");
    const auto tid = static_cast<pid_t>(::syscall(SYS_gettid));
    satir.Onaltilik(static_cast<std::uint64_t>(tid));
    if (tid == gAnaTid && gAnaYiginTaban != 0) {
        satir.Ekle(" yiginTaban=");
        satir.Onaltilik(gAnaYiginTaban);
        satir.Ekle(" yiginSinir=");
        satir.Onaltilik(gAnaYiginSinir);
    }
    satir.Ekle(" rip=");
    satir.Onaltilik(ARip);
    satir.Ekle(" rsp=");
    satir.Onaltilik(ARsp);
    satir.Ekle(" izler:");
    void* cerceveler[kTasmaCercevesi];
    const int n = ::backtrace(cerceveler, kTasmaCercevesi);
    for (int i = 0; i < n; ++i) {
        satir.Ekle(" ");
        satir.Onaltilik(reinterpret_cast<std::uintptr_t>(cerceveler[i]));
    }
    satir.SatirSonu();
    DosyayaYaz(satir.Veri(), satir.Uzunluk());
}

void SinyalIsleyici(int ASinyal, siginfo_t* ABilgi, void* ABaglam);

bool IsleyiciBizimMi(const struct sigaction& AEylem) {
    return (AEylem.sa_flags & SA_SIGINFO) && AEylem.sa_sigaction == &SinyalIsleyici;
}

void SinyalIsleyici(int ASinyal, siginfo_t* ABilgi, void* ABaglam) {
    const int eskiHata = errno;
    const int altKod = ABilgi ? ABilgi->si_code : SI_USER;
    if (!tYaziyor) {
        tYaziyor = true;
        std::uintptr_t rip = 0, rsp = 0;
        BaglamdanAl(ABaglam, rip, rsp);
        const bool bellekHatasi = ASinyal == SIGSEGV || ASinyal == SIGBUS;
        const std::uintptr_t erisim =
            bellekHatasi && ABilgi ? reinterpret_cast<std::uintptr_t>(ABilgi->si_addr) : 0;
        const std::uint32_t kod = SinyalKodu(ASinyal, altKod);
        if (YiginTasmasiMi(ASinyal, erisim, rsp)) {
            TasmaYaz(rip, rsp);
        } else {
            TSatir satir;
            satir.Ekle("VEH kod=");
            satir.Onaltilik(kod, 8);
            satir.Ekle(" sinyal=");
            satir.Ekle(SinyalAdi(ASinyal));
            satir.Ekle(" adres=");
            AdresEkle(satir, rip);
            if (bellekHatasi) {
                satir.Ekle(" erisim=");
                AdresEkle(satir, erisim);
            }
            if (ABaglam) {
                satir.Ekle(" rip=");
                AdresEkle(satir, rip);
                satir.Ekle(" yigin:");
                YiginEkle(satir, rsp);
            }
            satir.Ekle(" izler:");
            IzEkle(satir, rip);
            ZamanliYaz(satir);
        }
        const struct sigaction& eski = gEskiEylem[ASinyal];
        const bool zincir = (eski.sa_flags & SA_SIGINFO)
                                ? eski.sa_sigaction != nullptr
                                : eski.sa_handler != SIG_DFL && eski.sa_handler != SIG_IGN;
        if (!zincir) {
            TSatir satir;
            satir.Ekle("UNHANDLED kod=");
            satir.Onaltilik(kod, 8);
            satir.Ekle(" adres=");
            AdresEkle(satir, rip);
            satir.Ekle(" izler:");
            IzEkle(satir, rip);
            ZamanliYaz(satir);
        }
        tYaziyor = false;
    }
    // Then as the handler before ours would have it: a handler of someone else's runs; otherwise the
    // default action, so core dumps and exit statuses stay true. A fault repeats by itself when the
    // faulting instruction runs again; a sent signal is raised once more and comes after the return.
    const struct sigaction eski = gEskiEylem[ASinyal];
    if ((eski.sa_flags & SA_SIGINFO) && eski.sa_sigaction) {
        errno = eskiHata;
        eski.sa_sigaction(ASinyal, ABilgi, ABaglam);
        return;
    }
    if (!(eski.sa_flags & SA_SIGINFO) && eski.sa_handler != SIG_DFL && eski.sa_handler != SIG_IGN) {
        errno = eskiHata;
        eski.sa_handler(ASinyal);
        return;
    }
    struct sigaction varsayilan {};
    varsayilan.sa_handler = SIG_DFL;
    sigemptyset(&varsayilan.sa_mask);
    ::sigaction(ASinyal, &varsayilan, nullptr);
    if (altKod <= 0 || ASinyal == SIGABRT)
        ::raise(ASinyal);
    errno = eskiHata;
}

void AltYiginKur() {
    void* alan = ::mmap(nullptr, kAltYiginBoyu, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (alan == MAP_FAILED)
        return;
    stack_t yigin{};
    yigin.ss_sp = alan;
    yigin.ss_size = kAltYiginBoyu;
    if (::sigaltstack(&yigin, nullptr) != 0)
        ::munmap(alan, kAltYiginBoyu);
}

void SinyalleriKur() {
    AltYiginKur();
    for (int s : kSinyaller) {
        struct sigaction eylem {};
        eylem.sa_sigaction = &SinyalIsleyici;
        eylem.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&eylem.sa_mask);
        ::sigaction(s, &eylem, &gEskiEylem[s]);
    }
}

void AnaYiginiNotEt() {
    gAnaTid = static_cast<pid_t>(::syscall(SYS_gettid));
    pthread_attr_t nitelik;
    if (::pthread_getattr_np(::pthread_self(), &nitelik) != 0)
        return;
    void* alt = nullptr;
    std::size_t boy = 0;
    if (::pthread_attr_getstack(&nitelik, &alt, &boy) == 0 && alt) {
        gAnaYiginSinir = reinterpret_cast<std::uintptr_t>(alt);
        gAnaYiginTaban = gAnaYiginSinir + boy;
    }
    ::pthread_attr_destroy(&nitelik);
}

// Terminate -----------------------------------------------------------------------------------------------

std::terminate_handler gEskiSonlandirma = nullptr;

void SonlandirmaIsleyici() {
    if (!tYaziyor) {
        tYaziyor = true;
        TSatir satir;
        if (std::current_exception()) {
            satir.Ekle("UNHANDLED kod=0EEDFADE adres=");
            AdresEkle(satir, reinterpret_cast<std::uintptr_t>(tSonFirlatma));
            if (const std::type_info* tur = abi::__cxa_current_exception_type()) {
                satir.Ekle(" tur=");
                satir.Ekle(tur->name());
            }
        } else {
            satir.Ekle("UNHANDLED std::terminate istisnasiz");
        }
        satir.Ekle(" izler:");
        IzEkle(satir, 0);
        ZamanliYaz(satir);
        tYaziyor = false;
    }
    if (gEskiSonlandirma)
        gEskiSonlandirma();
    std::abort();
}

// Exit hooks -----------------------------------------------------------------------------------------------

using TExit = void (*)(int);
using TAbort = void (*)();
using TKill = int (*)(pid_t, int);

enum TCikis { cExit, c_Exit, c_ExitBuyuk, cQuickExit, cAbort, cKill, cCikisSayisi };
constexpr const char* kCikisAdlari[cCikisSayisi] = {"exit", "_exit", "_Exit", "quick_exit", "abort", "kill"};
void* gGercek[cCikisSayisi] = {};

void CikisYaz(const char* ABas, long long AKod, const char* AAd, void* ACagiran) {
    if (tYaziyor)
        return;
    tYaziyor = true;
    TSatir satir;
    satir.Ekle(ABas);
    satir.Ondalik(AKod);
    satir.Ekle(" (");
    satir.Ekle(AAd);
    satir.Ekle(") izler:");
    IzEkle(satir, reinterpret_cast<std::uintptr_t>(ACagiran));
    ZamanliYaz(satir);
    tYaziyor = false;
}

[[noreturn]] void GercekCikis(TCikis ANe, int AKod) {
    if (auto f = reinterpret_cast<TExit>(gGercek[ANe]))
        f(AKod);
    ::_exit(AKod);
}

[[noreturn]] void KancaExit(int AKod) {
    CikisYaz("EXITPROCESS kod=", AKod, "exit", __builtin_return_address(0));
    GercekCikis(cExit, AKod);
}
[[noreturn]] void Kanca_exit(int AKod) {
    CikisYaz("EXITPROCESS kod=", AKod, "_exit", __builtin_return_address(0));
    GercekCikis(c_Exit, AKod);
}
[[noreturn]] void Kanca_Exit(int AKod) {
    CikisYaz("EXITPROCESS kod=", AKod, "_Exit", __builtin_return_address(0));
    GercekCikis(c_ExitBuyuk, AKod);
}
[[noreturn]] void KancaQuickExit(int AKod) {
    CikisYaz("EXITPROCESS kod=", AKod, "quick_exit", __builtin_return_address(0));
    GercekCikis(cQuickExit, AKod);
}
[[noreturn]] void KancaAbort() {
    CikisYaz("TERMINATEPROCESS(kendi) kod=", SIGABRT, "abort", __builtin_return_address(0));
    if (auto f = reinterpret_cast<TAbort>(gGercek[cAbort]))
        f();
    ::_exit(128 + SIGABRT);
}

// Whether the signal, delivered now, ends the process: its action is the default one and that ends it, or
// it is one of ours that ends it after writing.
bool SinyalBitirir(int ASinyal) {
    if (ASinyal == SIGKILL)
        return true;
    struct sigaction mevcut {};
    if (::sigaction(ASinyal, nullptr, &mevcut) != 0)
        return false;
    if (IsleyiciBizimMi(mevcut))
        return true;
    if ((mevcut.sa_flags & SA_SIGINFO) || mevcut.sa_handler != SIG_DFL)
        return false;
    switch (ASinyal) {
    case SIGCHLD:
    case SIGCONT:
    case SIGURG:
    case SIGWINCH:
    case SIGSTOP:
    case SIGTSTP:
    case SIGTTIN:
    case SIGTTOU:
        return false;
    default:
        return true;
    }
}

bool KendisiMi(pid_t AHedef) {
    return AHedef == ::getpid() || AHedef == 0 || AHedef == -1 || AHedef == -::getpgrp();
}

int KancaKill(pid_t AHedef, int ASinyal) {
    if (ASinyal > 0 && ASinyal < NSIG && KendisiMi(AHedef) && SinyalBitirir(ASinyal))
        CikisYaz("TERMINATEPROCESS(kendi) kod=", ASinyal, "kill", __builtin_return_address(0));
    if (auto f = reinterpret_cast<TKill>(gGercek[cKill]))
        return f(AHedef, ASinyal);
    return static_cast<int>(::syscall(SYS_kill, AHedef, ASinyal));
}

void* const kKancalar[cCikisSayisi] = {
    reinterpret_cast<void*>(&KancaExit),  reinterpret_cast<void*>(&Kanca_exit),
    reinterpret_cast<void*>(&Kanca_Exit), reinterpret_cast<void*>(&KancaQuickExit),
    reinterpret_cast<void*>(&KancaAbort), reinterpret_cast<void*>(&KancaKill)};

// GOT scan -------------------------------------------------------------------------------------------------

struct TYuva {
    void** Adres;
    int Ne;
};

struct TModul {
    std::uintptr_t Taban;
    std::string Ad;
    std::vector<TYuva> Yuvalar;
    bool Goruldu; // present in the current scan
};

struct TKancaTarayici {
    std::mutex Kilit;
    std::condition_variable Uyandir;
    bool Dur = false;
    std::thread Iplik;
    TTaniKurulumu Kurulum;
    std::vector<TModul> Moduller; // touched only by the scan that holds Mesgul
};

std::atomic<bool> gMesgul{false};
TKancaTarayici* gTarayici = nullptr; // never freed: the scanner may still run while the process ends

// Writes one pointer in a slot whose page may be read-only (relocations made read-only after loading).
void YuvayaYaz(const dl_phdr_info* AModul, void** AYuva, void* ADeger) {
    const auto adres = reinterpret_cast<std::uintptr_t>(AYuva);
    const std::uintptr_t sayfa = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t sayfaAdresi = adres & ~(sayfa - 1);
    void* sayfaBasi = reinterpret_cast<void*>(sayfaAdresi);
    // The slot's page as the loader left it: read-only inside the relocation-read-only area (whose last,
    // partial page the loader leaves writable), else as its segment says.
    bool relro = false, saltOkunur = false;
    int koruma = PROT_READ | PROT_WRITE;
    for (int i = 0; i < AModul->dlpi_phnum; ++i) {
        const ElfW(Phdr)& b = AModul->dlpi_phdr[i];
        const std::uintptr_t bas = AModul->dlpi_addr + b.p_vaddr;
        if (b.p_type == PT_GNU_RELRO && sayfaAdresi >= (bas & ~(sayfa - 1)) &&
            sayfaAdresi < ((bas + b.p_memsz) & ~(sayfa - 1)))
            relro = true;
        if (b.p_type == PT_LOAD && adres >= bas && adres < bas + b.p_memsz) {
            koruma = ((b.p_flags & PF_R) ? PROT_READ : 0) | ((b.p_flags & PF_W) ? PROT_WRITE : 0) |
                     ((b.p_flags & PF_X) ? PROT_EXEC : 0);
            saltOkunur = !(b.p_flags & PF_W);
        }
    }
    if (relro) {
        saltOkunur = true;
        koruma = PROT_READ;
    }
    if (saltOkunur && ::mprotect(sayfaBasi, sayfa, PROT_READ | PROT_WRITE) != 0)
        return;
    __atomic_store_n(AYuva, ADeger, __ATOMIC_RELEASE);
    if (saltOkunur)
        ::mprotect(sayfaBasi, sayfa, koruma);
}

int CikisAdi(const char* AAd) {
    for (int i = 0; i < cCikisSayisi; ++i)
        if (std::strcmp(AAd, kCikisAdlari[i]) == 0)
            return i;
    return -1;
}

// The relocated slots of the exit functions in one module: its PLT relocations and its other function
// pointers (GLOB_DAT: address taken, or called without the PLT).
std::vector<TYuva> CikisYuvalari(const dl_phdr_info* AModul) {
    std::vector<TYuva> yuvalar;
    const ElfW(Dyn)* dinamik = nullptr;
    for (int i = 0; i < AModul->dlpi_phnum; ++i)
        if (AModul->dlpi_phdr[i].p_type == PT_DYNAMIC)
            dinamik = reinterpret_cast<const ElfW(Dyn)*>(AModul->dlpi_addr + AModul->dlpi_phdr[i].p_vaddr);
    if (!dinamik)
        return yuvalar;
    const std::uintptr_t taban = AModul->dlpi_addr;
    // The loader adjusts most of these entries to addresses in place; untouched ones are offsets.
    auto adres = [taban](ElfW(Addr) AD) { return AD < taban ? AD + taban : AD; };
    const ElfW(Sym)* semboller = nullptr;
    const char* adlar = nullptr;
    std::uintptr_t pltRel = 0, rela = 0;
    std::size_t pltBoy = 0, relaBoy = 0;
    bool pltRela = true;
    for (const ElfW(Dyn)* d = dinamik; d->d_tag != DT_NULL; ++d) {
        switch (d->d_tag) {
        case DT_SYMTAB:
            semboller = reinterpret_cast<const ElfW(Sym)*>(adres(d->d_un.d_ptr));
            break;
        case DT_STRTAB:
            adlar = reinterpret_cast<const char*>(adres(d->d_un.d_ptr));
            break;
        case DT_JMPREL:
            pltRel = adres(d->d_un.d_ptr);
            break;
        case DT_PLTRELSZ:
            pltBoy = d->d_un.d_val;
            break;
        case DT_PLTREL:
            pltRela = d->d_un.d_val == DT_RELA;
            break;
        case DT_RELA:
            rela = adres(d->d_un.d_ptr);
            break;
        case DT_RELASZ:
            relaBoy = d->d_un.d_val;
            break;
        default:
            break;
        }
    }
    if (!semboller || !adlar || !pltRela)
        return yuvalar;
    auto gez = [&](std::uintptr_t ABas, std::size_t ABoy) {
        if (!ABas)
            return;
        const auto* r = reinterpret_cast<const ElfW(Rela)*>(ABas);
        for (std::size_t i = 0; i < ABoy / sizeof(ElfW(Rela)); ++i) {
            const auto tur = ELF64_R_TYPE(r[i].r_info);
#if defined(__x86_64__)
            if (tur != R_X86_64_JUMP_SLOT && tur != R_X86_64_GLOB_DAT)
                continue;
#elif defined(__aarch64__)
            if (tur != R_AARCH64_JUMP_SLOT && tur != R_AARCH64_GLOB_DAT)
                continue;
#endif
            const ElfW(Sym)& s = semboller[ELF64_R_SYM(r[i].r_info)];
            if (s.st_name == 0 || s.st_shndx != SHN_UNDEF)
                continue;
            const int ne = CikisAdi(adlar + s.st_name);
            if (ne >= 0)
                yuvalar.push_back({reinterpret_cast<void**>(taban + r[i].r_offset), ne});
        }
    };
    gez(pltRel, pltBoy);
    gez(rela, relaBoy);
    return yuvalar;
}

bool AtlanacakMi(const dl_phdr_info* AModul) {
    const char* ad = AModul->dlpi_name ? AModul->dlpi_name : "";
    return std::strncmp(DosyaAdi(ad), "linux-vdso", 10) == 0 ||
           std::strncmp(DosyaAdi(ad), "linux-gate", 10) == 0;
}

void ModulSatiri(const TModul& AModul, int ASayi) {
    TSatir satir;
    satir.Ekle("modul: ");
    satir.Ekle(AModul.Ad);
    satir.Ekle(" taban=");
    satir.Onaltilik(AModul.Taban);
    satir.Ekle(" (cikis kancasi ");
    satir.Ondalik(ASayi);
    satir.Ekle(" ithalat)");
    ZamanliYaz(satir);
}

void BozulmaSatiri(const TModul& AModul, const TYuva& AYuva, void* ADeger) {
    TSatir satir;
    satir.Ekle("cikis kancasi bozulmus: ");
    satir.Ekle(AModul.Ad);
    satir.Ekle(" ");
    satir.Ekle(kCikisAdlari[AYuva.Ne]);
    satir.Ekle(" yuva=");
    AdresEkle(satir, reinterpret_cast<std::uintptr_t>(AYuva.Adres));
    satir.Ekle(" deger=");
    AdresEkle(satir, reinterpret_cast<std::uintptr_t>(ADeger));
    satir.Ekle(" (yeniden kuruldu)");
    ZamanliYaz(satir);
}

int ModulIsle(dl_phdr_info* AModul, std::size_t, void* AVeri) {
    auto* t = static_cast<TKancaTarayici*>(AVeri);
    if (AtlanacakMi(AModul))
        return 0;
    const std::string ad =
        (AModul->dlpi_name && *AModul->dlpi_name) ? DosyaAdi(AModul->dlpi_name) : t->Kurulum.ProgramAdi;
    auto bilinen = std::find_if(t->Moduller.begin(), t->Moduller.end(),
                                [&](const TModul& m) { return m.Taban == AModul->dlpi_addr && m.Ad == ad; });
    if (bilinen != t->Moduller.end()) {
        bilinen->Goruldu = true;
        for (const TYuva& y : bilinen->Yuvalar) {
            void* deger = __atomic_load_n(y.Adres, __ATOMIC_ACQUIRE);
            if (deger != kKancalar[y.Ne]) {
                BozulmaSatiri(*bilinen, y, deger);
                YuvayaYaz(AModul, y.Adres, kKancalar[y.Ne]);
            }
        }
        return 0;
    }
    TModul yeni{AModul->dlpi_addr, ad, CikisYuvalari(AModul), true};
    for (const TYuva& y : yeni.Yuvalar)
        YuvayaYaz(AModul, y.Adres, kKancalar[y.Ne]);
    ModulSatiri(yeni, static_cast<int>(yeni.Yuvalar.size()));
    t->Moduller.push_back(std::move(yeni));
    return 0;
}

bool TaramaYap(TKancaTarayici& ATarayici) {
    bool bos = false;
    if (!gMesgul.compare_exchange_strong(bos, true))
        return false;
    try {
        for (TModul& m : ATarayici.Moduller)
            m.Goruldu = false;
        ::dl_iterate_phdr(&ModulIsle, &ATarayici);
        // A module unloaded since: its slots are gone, and another module may come at its address.
        std::erase_if(ATarayici.Moduller, [](const TModul& m) { return !m.Goruldu; });
    } catch (...) {
    }
    gMesgul.store(false);
    return true;
}

void TarayiciDongusu(TKancaTarayici* ATarayici) {
    AltYiginKur();
    std::unique_lock kilit(ATarayici->Kilit);
    // The scan at installation was the first; each later one follows its pause.
    for (std::uint32_t sayi = 1;; ++sayi) {
        const std::uint32_t ms = sayi <= ATarayici->Kurulum.IlkTaramaSayisi
                                     ? ATarayici->Kurulum.IlkAralikMs
                                     : ATarayici->Kurulum.SonrakiAralikMs;
        if (ATarayici->Uyandir.wait_for(kilit, std::chrono::milliseconds(ms),
                                        [ATarayici] { return ATarayici->Dur; }))
            return;
        kilit.unlock();
        UtcFarkiniNotEt();
        TaramaYap(*ATarayici);
        kilit.lock();
    }
}

void Kopyala(char* AHedef, std::size_t ABoy, const std::string& AKaynak) {
    const std::size_t n = std::min(ABoy - 1, AKaynak.size());
    std::memcpy(AHedef, AKaynak.data(), n);
    AHedef[n] = 0;
}

int AnaTabanBul(dl_phdr_info* AModul, std::size_t, void*) {
    gAnaTaban = AModul->dlpi_addr;
    return 1; // the main program comes first
}

} // namespace

void FirlatmaYaz(void* ANesne, const std::type_info* ATur, void* AYer, void* AYigin) {
    tSonFirlatma = AYer;
    if (!gKurulu.load(std::memory_order_acquire) || tYaziyor)
        return;
    tYaziyor = true;
    TSatir satir;
    satir.Ekle("VEH kod=0EEDFADE adres=");
    AdresEkle(satir, reinterpret_cast<std::uintptr_t>(AYer));
    satir.Ekle(" nesne=");
    AdresEkle(satir, reinterpret_cast<std::uintptr_t>(ANesne));
    if (ATur) {
        satir.Ekle(" tur=");
        satir.Ekle(ATur->name());
    }
    satir.Ekle(" rip=");
    AdresEkle(satir, reinterpret_cast<std::uintptr_t>(AYer));
    satir.Ekle(" yigin:");
    YiginEkle(satir, reinterpret_cast<std::uintptr_t>(AYigin));
    ZamanliYaz(satir);
    tYaziyor = false;
}

bool Kur(const TTaniKurulumu& AKurulum, std::string& AHata) {
    static std::once_flag bir;
    bool sonuc = true;
    std::call_once(bir, [&] {
        UtcFarkiniNotEt();
        Kopyala(gLogYolu, sizeof gLogYolu, AKurulum.LogDosyasi);
        Kopyala(gProgramAdi, sizeof gProgramAdi, AKurulum.ProgramAdi);
        ::dl_iterate_phdr(&AnaTabanBul, nullptr);
        AnaYiginiNotEt();
        // The unwinder is loaded on the first trace; in a fault handler that would be too late.
        void* isinma[2];
        ::backtrace(isinma, 2);
        gKurulu.store(true, std::memory_order_release);
        SatirYaz("--- nuvra_tani basladi: " + AKurulum.ProgramYolu);
        SinyalleriKur();
        gEskiSonlandirma = std::set_terminate(&SonlandirmaIsleyici);
        try {
            for (int i = 0; i < cCikisSayisi; ++i)
                gGercek[i] = ::dlsym(RTLD_DEFAULT, kCikisAdlari[i]);
            auto* t = new TKancaTarayici();
            t->Kurulum = AKurulum;
            gTarayici = t;
            TaramaYap(*t);
            t->Iplik = std::thread(&TarayiciDongusu, t);
        } catch (const std::exception& e) {
            AHata = e.what();
            sonuc = false;
        }
    });
    return sonuc;
}

bool KuruluMu() {
    return gKurulu.load(std::memory_order_acquire);
}

void SatirYaz(std::string_view AMesaj) {
    if (!KuruluMu())
        return;
    TSatir satir;
    satir.Ekle(AMesaj);
    ZamanliYaz(satir);
}

bool KancaTaramasi() {
    return gTarayici && TaramaYap(*gTarayici);
}

void Bitir() {
    TKancaTarayici* t = gTarayici;
    if (!t)
        return;
    {
        std::lock_guard kilit(t->Kilit);
        if (t->Dur)
            return;
        t->Dur = true;
    }
    t->Uyandir.notify_all();
    if (t->Iplik.joinable() && t->Iplik.get_id() != std::this_thread::get_id())
        t->Iplik.join();
}

} // namespace nuvra::platform::tani
