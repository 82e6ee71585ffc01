#include "platform/OzelDosya.h"
#include "platform/Tani.h"
#include "platform/TaniIc.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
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
#include <ucontext.h>
#include <unistd.h>

namespace nuvra::platform::tani {

// Called by the throw hook (TaniFirlatma_linux.cpp) for every C++ throw once the diagnostics are on.
void FirlatmaYaz(void* ANesne, const std::type_info* ATur, void* AYer, void* AYigin);

thread_local bool tYaziyor = false;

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

// Where this thread threw last: the unhandled-exception line names it.
thread_local void* tSonFirlatma = nullptr;

} // namespace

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
    // Private: 0600, never through a link, never a file of another user.
    const int fd = OzelDosyaAc(gLogYolu);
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
        ASatir.Onaltilik(static_cast<std::uint64_t>(i) * 8, 0);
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

namespace {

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

bool SinyalIsleyicimizMi(const struct sigaction& AEylem) {
    return (AEylem.sa_flags & SA_SIGINFO) && AEylem.sa_sigaction == &SinyalIsleyici;
}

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
        sonuc = CikisKancalariniKur(AKurulum, AHata);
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

} // namespace nuvra::platform::tani
