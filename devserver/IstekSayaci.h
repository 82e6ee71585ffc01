#pragma once
// Counts the requests each host of the ecosystem receives, by path and method (HEAD and GET apart), so a
// benchmark or a test can tell how often the program probed each endpoint. A request is counted when it
// arrives, also when its host is stopped and it gets no answer.
//
// Thread rules: any thread; one lock.

#include "Host.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

namespace nuvra::devserver {

class TIstekSayaci {
public:
    // Distinct host, path and method triples kept at most; requests beyond that (a client walking
    // random paths) are counted under the path kTasanYol, so the table stays small.
    static constexpr std::size_t kEnCokAnahtar = 4096;
    static constexpr const char* kTasanYol = "(diger)";

    // APath: the request's path without its query.
    void Say(THost AHost, const std::string& AYontem, const std::string& AYol);
    std::int64_t Sayi(THost AHost, const std::string& AYontem, const std::string& AYol) const;
    // {"<host name>": {"<path>": {"<method>": n, ...}, ...}, ...}; hosts without requests are left out.
    nlohmann::ordered_json Json() const;
    void Sifirla();

private:
    mutable std::mutex FKilit;
    std::map<std::tuple<THost, std::string, std::string>, std::int64_t> FSayilar; // host, path, method
};

} // namespace nuvra::devserver
