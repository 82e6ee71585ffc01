#pragma once
// Shared by the two halves of the diagnostics: Tani_linux.cpp (the line writer, address texts, the fault
// signals, the terminate handler, the installation) and TaniKancalari_linux.cpp (the exit hooks in the
// modules' global offset tables and their scanner). Nothing here touches the heap: the fault paths use it.

#include "platform/Tani.h"

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace nuvra::platform::tani {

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

// Re-entry guard of the writers: a fault while writing a line of this thread writes nothing more.
extern thread_local bool tYaziyor;

// Notes the local time's offset from UTC (outside the fault path: it reads the zone files).
void UtcFarkiniNotEt();
// The line with its time stamp and line end, in one write.
void ZamanliYaz(TSatir& AGovde);
// Raw bytes appended to the log (the stack-overflow line has no time stamp).
void DosyayaYaz(const char* AVeri, std::size_t AUzunluk);
const char* DosyaAdi(const char* AYol);
// The address as 16 hex digits; inside a loaded module also "=" + its file name + "+" + the offset.
void AdresEkle(TSatir& ASatir, std::uintptr_t AAdres);
// The first 12 readable words at AYigin: " [offset]=" + address text.
void YiginEkle(TSatir& ASatir, std::uintptr_t AYigin);
// The calling thread's stack: " <" + address text per frame, from the frame at AIlk on.
void IzEkle(TSatir& ASatir, std::uintptr_t AIlk);
// An alternate signal stack for the calling thread, so that its stack overflow is written too.
void AltYiginKur();
bool SinyalIsleyicimizMi(const struct sigaction& AEylem);

// The exit hooks: the real functions, one scan now, and the scanner thread.
bool CikisKancalariniKur(const TTaniKurulumu& AKurulum, std::string& AHata);

} // namespace nuvra::platform::tani
