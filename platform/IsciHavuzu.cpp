#include "platform/IsciHavuzu.h"

#include <thread>

namespace nuvra::platform {

TIsciHavuzu& TIsciHavuzu::Ortak() {
    // Four idle workers cover the probes of one tick (the watchdogs start at most three at once).
    static TIsciHavuzu* havuz = new TIsciHavuzu(4);
    return *havuz;
}

TIsciHavuzu::~TIsciHavuzu() {
    std::unique_lock kilit(FKilit);
    FBitiyor = true;
    FIsVar.notify_all();
    FIplikBitti.wait(kilit, [this] { return FIplik == 0; });
}

void TIsciHavuzu::Calistir(std::function<void()> AIs) {
    std::unique_lock kilit(FKilit);
    FIsler.push_back(std::move(AIs));
    if (FBosta > 0) {
        --FBosta; // this job is that worker's: a second job right after finds no idle worker counted
        kilit.unlock();
        FIsVar.notify_one();
        return;
    }
    ++FIplik;
    try {
        std::thread([this] { Dongu(); }).detach();
    } catch (...) {
        --FIplik;
        FIsler.pop_back();
        throw;
    }
}

std::size_t TIsciHavuzu::Iplikler() const {
    std::lock_guard kilit(FKilit);
    return FIplik;
}

std::size_t TIsciHavuzu::Bostakiler() const {
    std::lock_guard kilit(FKilit);
    return FBosta;
}

void TIsciHavuzu::Dongu() {
    std::unique_lock kilit(FKilit);
    for (;;) {
        // A new worker and a woken one each take one job; the count of idle workers was lowered for it.
        FIsVar.wait(kilit, [this] { return !FIsler.empty() || FBitiyor; });
        if (FIsler.empty()) {
            --FIplik;
            FIplikBitti.notify_all();
            return;
        }
        std::function<void()> is = std::move(FIsler.front());
        FIsler.pop_front();
        kilit.unlock();
        is();
        is = nullptr; // what the job holds goes before the worker waits again
        kilit.lock();
        if (FBosta >= FEnFazlaBosta || FBitiyor) {
            --FIplik;
            FIplikBitti.notify_all();
            return;
        }
        ++FBosta;
    }
}

} // namespace nuvra::platform
