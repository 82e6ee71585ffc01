#pragma once
// The socket-staleness restart. A page that reports its live connection silent while the home server
// answers a fresh request gets the only cure trusted for that: a new copy of the program, started once this
// one has ended, and the normal end of this one. The cooldown is kept on file, so a new copy cannot restart
// in a loop. The check runs on a worker of the time seam, which holds only copies and the shared state.

#include "health/SoketTazeleme.h"

#include <functional>
#include <memory>

namespace nuvra {

class TSoketTazeleyici {
public:
    // The start of a new copy: returns its process id, <= 0 when it did not start; ANeden goes to the new
    // copy's log.
    using TYenidenBaslatici = std::function<long(const QString& AProgram, const QString& ANeden)>;

    // AImzaSn: the page's figure of how long its connection has been silent, in seconds.
    void SoketCurumesiTazele(const QString& AImzaSn);
    bool Suruyor() const { return FSoketTazele->FSoketTazeleAktif.load() != 0; }

    // Empty: the platform's own (a delayed restart; the application's quit).
    void YenidenBaslaticiAyarla(TYenidenBaslatici AIs) { FYenidenBaslatici = std::move(AIs); }
    void SonlandiriciAyarla(std::function<void()> AIs) { FSonlandirici = std::move(AIs); }

private:
    std::shared_ptr<TSoketTazeleDurumu> FSoketTazele = std::make_shared<TSoketTazeleDurumu>();
    // Copied into the worker, which never reaches the object.
    TYenidenBaslatici FYenidenBaslatici;
    std::function<void()> FSonlandirici;
};

} // namespace nuvra
