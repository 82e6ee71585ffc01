#pragma once
// A single-flight flag: at most one piece of work of a kind runs at a time. TekUcusAl takes the flag when
// it is free; the holder gives it back when the last copy of it goes (after the work ran, whatever way it
// left, or when the work never ran because its thread could not start). The holder is shared so that it
// can travel into a worker's closure, and it keeps the flag's owner alive for as long as it lives.
//
// Thread rules: any thread.

#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>

namespace nuvra {

using TTekUcusBayragi = std::atomic<std::int32_t>;

class TTekUcusTutucu {
public:
    explicit TTekUcusTutucu(std::shared_ptr<TTekUcusBayragi> ABayrak) : FBayrak(std::move(ABayrak)) {}
    TTekUcusTutucu(const TTekUcusTutucu&) = delete;
    TTekUcusTutucu& operator=(const TTekUcusTutucu&) = delete;
    ~TTekUcusTutucu() { FBayrak->store(0); }

private:
    std::shared_ptr<TTekUcusBayragi> FBayrak;
};

// Takes the flag (0 -> 1): true when it was free.
inline bool TekUcusAl(TTekUcusBayragi& ABayrak) {
    std::int32_t bos = 0;
    return ABayrak.compare_exchange_strong(bos, 1);
}

// The holder of a flag already taken (by TekUcusAl, or taken over from a hung holder); ABayrak is a member
// of *ASahip.
template <typename T>
std::shared_ptr<TTekUcusTutucu> TekUcusTutucusu(const std::shared_ptr<T>& ASahip, TTekUcusBayragi& ABayrak) {
    return std::make_shared<TTekUcusTutucu>(std::shared_ptr<TTekUcusBayragi>(ASahip, &ABayrak));
}

} // namespace nuvra
