/*
 * Logs what ends the process by pointing the exit functions' slots in the loaded modules at hooks,
 * which write a line with the caller's stack and then call the real function. Setup looks up the
 * real functions, runs a first scan and starts a thread that repeats it on a schedule. A scan
 * walks the loaded modules, hooks new ones, restores changed slots and forgets modules that are
 * gone. The busy flag admits one scan at a time to the module list, while the mutex covers the
 * stop flag and the thread's sleep.
 */
#include "platform/TaniIc.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <dlfcn.h>
#include <link.h>
#include <mutex>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace nuvra::platform::tani {

namespace {

// Exit hooks -----------------------------------------------------------------------------------------------

using TExit = void (*)(int);
using TAbort = void (*)();
using TKill = int (*)(pid_t, int);

// The values index kCikisAdlari, gGercek and kKancalar, so the order here must match the names and
// the hooks; cCikisSayisi gives the arrays their size.
enum TCikis { cExit, c_Exit, c_ExitBuyuk, cQuickExit, cAbort, cKill, cCikisSayisi };
constexpr const char* kCikisAdlari[cCikisSayisi] = {"exit", "_exit", "_Exit", "quick_exit", "abort", "kill"};
// Filled before the first slot is written, so a hook can reach the real function as soon as it is
// in place. An entry stays null when the lookup finds nothing, and the hooks then use their
// fallbacks.
void* gGercek[cCikisSayisi] = {};

void CikisYaz(const char* ABas, long long AKod, const char* AAd, void* ACagiran) {
    // A hook entered while this thread is already writing a line stays silent, but its real call
    // still follows.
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
    // The fallback after the call also keeps the noreturn promise if the real function was not
    // found.
    if (auto f = reinterpret_cast<TExit>(gGercek[ANe]))
        f(AKod);
    ::_exit(AKod);
}

[[noreturn]] void KancaExit(int AKod) {
    // The return address is taken in the hook itself; taken inside CikisYaz it would name the hook
    // instead of the code that asked for the exit.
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
    // abort has no exit code, so the line carries the signal number. The fallback exits with 128 +
    // 6 = 134, the value a shell shows for a process ended by SIGABRT.
    CikisYaz("TERMINATEPROCESS(kendi) kod=", SIGABRT, "abort", __builtin_return_address(0));
    if (auto f = reinterpret_cast<TAbort>(gGercek[cAbort]))
        f();
    ::_exit(128 + SIGABRT);
}

// Whether the signal, delivered now, ends the process: its action is the default one and that ends it, or
// it is one of ours that ends it after writing.
bool SinyalBitirir(int ASinyal) {
    // SIGKILL can be neither caught nor ignored, so its action need not be asked.
    if (ASinyal == SIGKILL)
        return true;
    struct sigaction mevcut {};
    if (::sigaction(ASinyal, nullptr, &mevcut) != 0)
        return false;
    if (SinyalIsleyicimizMi(mevcut))
        return true;
    // With SA_SIGINFO the handler sits in the other member of the union, so sa_handler must not be
    // judged alone. An ignored signal, or one with a foreign handler, counts as not ending the
    // process.
    if ((mevcut.sa_flags & SA_SIGINFO) || mevcut.sa_handler != SIG_DFL)
        return false;
    // The default action of these is to be ignored, or to stop or continue the process.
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
    // For kill, 0 means the caller's process group and a negative number the group with that id:
    // in group 500, both 0 and -500 reach this process.
    return AHedef == ::getpid() || AHedef == 0 || AHedef == -1 || AHedef == -::getpgrp();
}

int KancaKill(pid_t AHedef, int ASinyal) {
    // The line has to come before the real call, which may not return. Signal 0 only probes
    // whether the target exists, so it is passed on unlogged.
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
    // Points into the module's own memory, so it may be used only while that module is loaded.
    void** Adres;
    int Ne;
};

struct TModul {
    std::uintptr_t Taban;
    std::string Ad;
    std::vector<TYuva> Yuvalar;
    bool Goruldu; // present in the current scan
};

// A hook found written over, noted during the module walk and written after it.
struct TBozulma {
    std::string Modul;
    int Ne;
    void** Yuva;
    void* Deger;
};

struct TKancaTarayici {
    // Guards Dur and the scanner's sleep, not the lists below.
    std::mutex Kilit;
    std::condition_variable Uyandir;
    bool Dur = false;
    std::thread Iplik;
    TTaniKurulumu Kurulum;
    std::vector<TModul> Moduller; // touched only by the scan that holds Mesgul
    std::vector<TBozulma> Bozulmalar;
};

std::atomic<bool> gMesgul{false};
TKancaTarayici* gTarayici = nullptr; // never freed: the scanner may still run while the process ends

// Writes one pointer in a slot whose page may be read-only (relocations made read-only after loading).
void YuvayaYaz(const dl_phdr_info* AModul, void** AYuva, void* ADeger) {
    const auto adres = reinterpret_cast<std::uintptr_t>(AYuva);
    const std::uintptr_t sayfa = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    // Rounds down to the page start, since mprotect works on whole pages: with 4096-byte pages, a
    // slot at 0x5018 gives 0x5000.
    const std::uintptr_t sayfaAdresi = adres & ~(sayfa - 1);
    void* sayfaBasi = reinterpret_cast<void*>(sayfaAdresi);
    // The slot's page as the loader left it: read-only inside the relocation-read-only area (whose last,
    // partial page the loader leaves writable), else as its segment says.
    bool relro = false, saltOkunur = false;
    int koruma = PROT_READ | PROT_WRITE;
    for (int i = 0; i < AModul->dlpi_phnum; ++i) {
        const ElfW(Phdr)& b = AModul->dlpi_phdr[i];
        const std::uintptr_t bas = AModul->dlpi_addr + b.p_vaddr;
        // Both ends are rounded down. An area from 0x3DB0 to 0x5200 covers the pages 0x3000 and
        // 0x4000, while 0x5000 counts as writable.
        if (b.p_type == PT_GNU_RELRO && sayfaAdresi >= (bas & ~(sayfa - 1)) &&
            sayfaAdresi < ((bas + b.p_memsz) & ~(sayfa - 1)))
            relro = true;
        if (b.p_type == PT_LOAD && adres >= bas && adres < bas + b.p_memsz) {
            koruma = ((b.p_flags & PF_R) ? PROT_READ : 0) | ((b.p_flags & PF_W) ? PROT_WRITE : 0) |
                     ((b.p_flags & PF_X) ? PROT_EXEC : 0);
            saltOkunur = !(b.p_flags & PF_W);
        }
    }
    // This overrides the segment's flags, which still say writable for pages the loader has since
    // protected.
    if (relro) {
        saltOkunur = true;
        koruma = PROT_READ;
    }
    // If the page cannot be made writable, the slot is left alone, as storing into it would fault.
    if (saltOkunur && ::mprotect(sayfaBasi, sayfa, PROT_READ | PROT_WRITE) != 0)
        return;
    // Other threads may be calling through this slot, so the pointer is replaced in one atomic
    // store and they see either the old or the new target.
    __atomic_store_n(AYuva, ADeger, __ATOMIC_RELEASE);
    if (saltOkunur)
        ::mprotect(sayfaBasi, sayfa, koruma);
}

int CikisAdi(const char* AAd) {
    for (int i = 0; i < cCikisSayisi; ++i)
        if (std::strcmp(AAd, kCikisAdlari[i]) == 0)
            return i;
    // Tells the caller that the symbol is not one of the hooked functions.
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
    // The names can be resolved only with both tables. The walk below reads entries with an
    // addend, so a module whose PLT relocations use the shorter REL form yields no slots.
    if (!semboller || !adlar || !pltRela)
        return yuvalar;
    // The table size is in bytes and an entry takes 24, so a size of 96 means four entries. A
    // table the module lacks has the start 0 and is skipped.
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
            // Only imports are wanted: a symbol the module defines itself is left alone, even when
            // it has one of the names.
            if (s.st_name == 0 || s.st_shndx != SHN_UNDEF)
                continue;
            const int ne = CikisAdi(adlar + s.st_name);
            // The relocation offset is relative to the load base: base 0x7F0000000000 and offset
            // 0x4018 give the slot at 0x7F0000004018.
            if (ne >= 0)
                yuvalar.push_back({reinterpret_cast<void**>(taban + r[i].r_offset), ne});
        }
    };
    gez(pltRel, pltBoy);
    gez(rela, relaBoy);
    return yuvalar;
}

// The kernel maps this object into the process itself. Comparing ten characters lets the version
// suffix vary, as in "linux-vdso.so.1".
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

void BozulmaSatiri(const TBozulma& ABozulma) {
    TSatir satir;
    satir.Ekle("cikis kancasi bozulmus: ");
    satir.Ekle(ABozulma.Modul);
    satir.Ekle(" ");
    satir.Ekle(kCikisAdlari[ABozulma.Ne]);
    satir.Ekle(" yuva=");
    AdresEkle(satir, reinterpret_cast<std::uintptr_t>(ABozulma.Yuva));
    satir.Ekle(" deger=");
    AdresEkle(satir, reinterpret_cast<std::uintptr_t>(ABozulma.Deger));
    satir.Ekle(" (yeniden kuruldu)");
    ZamanliYaz(satir);
}

// Callback of dl_iterate_phdr, with the scanner passed through AVeri. Each path returns 0, because
// any other value would end the walk before the remaining modules.
int ModulIsle(dl_phdr_info* AModul, std::size_t, void* AVeri) {
    auto* t = static_cast<TKancaTarayici*>(AVeri);
    if (AtlanacakMi(AModul))
        return 0;
    // The loader reports the main program with an empty name, so the configured one stands in for
    // it.
    const std::string ad =
        (AModul->dlpi_name && *AModul->dlpi_name) ? DosyaAdi(AModul->dlpi_name) : t->Kurulum.ProgramAdi;
    // Base and name must both match, so a different file loaded at a reused address is treated as
    // new and gets its own slots.
    auto bilinen = std::find_if(t->Moduller.begin(), t->Moduller.end(),
                                [&](const TModul& m) { return m.Taban == AModul->dlpi_addr && m.Ad == ad; });
    if (bilinen != t->Moduller.end()) {
        bilinen->Goruldu = true;
        for (const TYuva& y : bilinen->Yuvalar) {
            void* deger = __atomic_load_n(y.Adres, __ATOMIC_ACQUIRE);
            if (deger != kKancalar[y.Ne]) {
                // Written after the walk: the address texts ask the loader, whose lock order the walk's
                // own lock must not cross (a dlopen on another thread holds them the other way round).
                t->Bozulmalar.push_back({bilinen->Ad, y.Ne, y.Adres, deger});
                // The repair is made during the walk, while the program headers it needs are at
                // hand; only the log line waits.
                YuvayaYaz(AModul, y.Adres, kKancalar[y.Ne]);
            }
        }
        return 0;
    }
    TModul yeni{AModul->dlpi_addr, ad, CikisYuvalari(AModul), true};
    for (const TYuva& y : yeni.Yuvalar)
        YuvayaYaz(AModul, y.Adres, kKancalar[y.Ne]);
    // Logged before the move below, which leaves yeni without its name and slots. A module with no
    // matching imports gets a line too, with the count 0, and is remembered so that later scans do
    // not parse it again.
    ModulSatiri(yeni, static_cast<int>(yeni.Yuvalar.size()));
    t->Moduller.push_back(std::move(yeni));
    return 0;
}

bool TaramaYap(TKancaTarayici& ATarayici) {
    bool bos = false;
    // A second caller gives up instead of waiting, so the lists have one user at a time.
    if (!gMesgul.compare_exchange_strong(bos, true))
        return false;
    try {
        // The walk sets the mark again on each module it meets; those still unmarked afterwards
        // are dropped.
        for (TModul& m : ATarayici.Moduller)
            m.Goruldu = false;
        ::dl_iterate_phdr(&ModulIsle, &ATarayici);
        // A module unloaded since: its slots are gone, and another module may come at its address.
        std::erase_if(ATarayici.Moduller, [](const TModul& m) { return !m.Goruldu; });
        for (const TBozulma& b : ATarayici.Bozulmalar)
            BozulmaSatiri(b);
        ATarayici.Bozulmalar.clear();
    } catch (...) {
        // A failed scan, for example on lack of memory, drops its pending lines so that the next
        // one does not write them, and the busy flag is still released below.
        ATarayici.Bozulmalar.clear();
    }
    gMesgul.store(false);
    return true;
}

void TarayiciDongusu(TKancaTarayici* ATarayici) {
    AltYiginKur();
    std::unique_lock kilit(ATarayici->Kilit);
    // The scan at installation was the first; each later one follows its pause.
    for (std::uint32_t sayi = 1;; ++sayi) {
        // With the default values, 29 pauses of 2 seconds cover about the first minute, and from
        // the 30th on the pause is 60 seconds. Scan time comes on top, since each pause starts
        // after the previous scan.
        const std::uint32_t ms = sayi <= ATarayici->Kurulum.IlkTaramaSayisi
                                     ? ATarayici->Kurulum.IlkAralikMs
                                     : ATarayici->Kurulum.SonrakiAralikMs;
        // The condition is tested before sleeping as well, so a stop request made before the
        // thread gets here is not lost.
        if (ATarayici->Uyandir.wait_for(kilit, std::chrono::milliseconds(ms),
                                        [ATarayici] { return ATarayici->Dur; }))
            return;
        // The scan runs without the lock, so Bitir can set the stop flag meanwhile; the thread
        // sees it at the next wait.
        kilit.unlock();
        UtcFarkiniNotEt();
        TaramaYap(*ATarayici);
        kilit.lock();
    }
}

} // namespace

bool CikisKancalariniKur(const TTaniKurulumu& AKurulum, std::string& AHata) {
    try {
        // This must precede the first scan, because the hooks call through gGercek once the slots
        // point at them.
        for (int i = 0; i < cCikisSayisi; ++i)
            gGercek[i] = ::dlsym(RTLD_DEFAULT, kCikisAdlari[i]);
        auto* t = new TKancaTarayici();
        t->Kurulum = AKurulum;
        // Set before the thread is started, so if starting it throws, the hooks already placed
        // stay and KancaTaramasi can still scan.
        gTarayici = t;
        TaramaYap(*t);
        t->Iplik = std::thread(&TarayiciDongusu, t);
        return true;
    } catch (const std::exception& e) {
        AHata = e.what();
        return false;
    }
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
        // A later caller returns at once, without waiting for the join that the first one
        // performs.
        if (t->Dur)
            return;
        t->Dur = true;
    }
    t->Uyandir.notify_all();
    // The scanner thread cannot join itself, so a call made on it only sets the flag. The scanner
    // object stays allocated, and scans on request still work afterwards.
    if (t->Iplik.joinable() && t->Iplik.get_id() != std::this_thread::get_id())
        t->Iplik.join();
}

} // namespace nuvra::platform::tani
