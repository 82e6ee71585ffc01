#pragma once
// Worker threads kept for reuse by the blocking jobs of the time seam (network probes): a job runs on an
// idle worker when there is one and on a new worker otherwise, so no job ever waits for another (a probe
// that hangs until its time-out delays nothing), while the steady trickle of probes no longer starts and
// ends a thread each. At most AEnFazlaBosta workers stay idle; one more ends when its job is done.
//
// Thread rules: any thread. The process-wide pool is never destroyed (its workers are detached and may
// outlive the static destructors).

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace nuvra::platform {

class TIsciHavuzu {
public:
    explicit TIsciHavuzu(std::size_t AEnFazlaBosta) : FEnFazlaBosta(AEnFazlaBosta) {}
    // Waits until the jobs running have ended and the idle workers are gone.
    ~TIsciHavuzu();
    TIsciHavuzu(const TIsciHavuzu&) = delete;
    TIsciHavuzu& operator=(const TIsciHavuzu&) = delete;

    static TIsciHavuzu& Ortak();

    // Runs AIs on a worker. AIs must not throw (the caller wraps it). Throws std::system_error when no
    // new thread can be started.
    void Calistir(std::function<void()> AIs);

    // Workers alive now, busy or idle; idle ones.
    std::size_t Iplikler() const;
    std::size_t Bostakiler() const;

private:
    void Dongu();

    const std::size_t FEnFazlaBosta;
    mutable std::mutex FKilit;
    std::condition_variable FIsVar;
    std::condition_variable FIplikBitti;
    bool FBitiyor = false;
    std::deque<std::function<void()>> FIsler;
    std::size_t FIplik = 0;
    std::size_t FBosta = 0; // waiting for a job and not yet handed one
};

} // namespace nuvra::platform
