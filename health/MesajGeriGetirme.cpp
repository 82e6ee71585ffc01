/*
 * Turns each look at the page into one action; progress lives in the caller's record, and both
 * final answers clear it, so later looks give Yok until a new start.
 */
#include "health/MesajGeriGetirme.h"

namespace nuvra {

void MesajGeriGetirmeBaslat(TMesajGeriGetirme& AD, std::uint64_t ASimdi) {
    AD = TMesajGeriGetirme{};
    AD.Izleniyor = true;
    AD.DonusTick = ASimdi;
}

TMesajGeriEylemi MesajGeriGetirmeKarari(TMesajGeriGetirme& AD, std::uint64_t ASimdi, std::int64_t ADamgaYasMs,
                                        bool ASunucuCevapVerdi) {
    if (!AD.Izleniyor)
        return TMesajGeriEylemi::Yok;
    // An age of -1 fails this test and so counts as stale.
    if (ADamgaYasMs >= 0 && ADamgaYasMs <= kMesajBayatMs) {
        AD = TMesajGeriGetirme{};
        return TMesajGeriEylemi::Geldi;
    }
    // A server that does not answer at all is the monitor's and the offline screens' business.
    if (!ASunucuCevapVerdi || ASimdi < AD.DonusTick)
        return TMesajGeriEylemi::Yok;
    const std::uint64_t son = AD.SonDenemeTick != 0 ? AD.SonDenemeTick : AD.DonusTick;
    if (ASimdi - son < kMesajDenemeAraMs)
        return TMesajGeriEylemi::Yok;
    // With a stale stamp and an answering server, a return at 0 gives reloads at 60000 to 300000
    // and the offline screen at 360000.
    if (AD.Deneme >= kMesajDenemeSiniri) {
        AD = TMesajGeriGetirme{};
        return TMesajGeriEylemi::OfflineEkran;
    }
    ++AD.Deneme;
    AD.SonDenemeTick = ASimdi != 0 ? ASimdi : 1;
    return TMesajGeriEylemi::Yenile;
}

} // namespace nuvra
