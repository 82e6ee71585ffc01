/*
 * Turns a URL path into a file's bytes and Content-Type in stages: the path text is screened, its
 * segments are joined below the canonical root, and the result is resolved again and compared with
 * that root before anything is read. Each refusal gives the same empty result, so a caller cannot
 * tell a missing file from a rejected path.
 */
#include "StatikDosya.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace nuvra::devserver {

std::string IcerikTuru(const std::filesystem::path& ADosya) {
    const std::string uzanti = ADosya.extension().string();
    if (uzanti == ".html")
        return "text/html; charset=utf-8";
    if (uzanti == ".js")
        return "text/javascript; charset=utf-8";
    if (uzanti == ".css")
        return "text/css; charset=utf-8";
    if (uzanti == ".json")
        return "application/json; charset=utf-8";
    if (uzanti == ".svg")
        return "image/svg+xml";
    if (uzanti == ".png")
        return "image/png";
    if (uzanti == ".ico")
        return "image/x-icon";
    if (uzanti == ".txt")
        return "text/plain; charset=utf-8";
    return "application/octet-stream";
}

std::optional<TStatikDosya> StatikDosyaBul(const std::filesystem::path& AKok, const std::string& AYol) {
    if (AYol.empty() || AYol.front() != '/' || AYol.find('\0') != std::string::npos ||
        AYol.find('\\') != std::string::npos)
        return std::nullopt;
    std::error_code hata;
    // The root's own links are resolved too, so that the comparison at the end sets two canonical
    // paths side by side.
    const std::filesystem::path kok = std::filesystem::canonical(AKok, hata);
    if (hata)
        return std::nullopt;
    std::filesystem::path aday = kok;
    std::istringstream parcalar(AYol);
    for (std::string parca; std::getline(parcalar, parca, '/');) {
        // The leading "/" yields an empty first part; "/a//./b" adds just "a" and "b".
        if (parca.empty() || parca == ".")
            continue;
        if (parca == "..")
            return std::nullopt;
        aday /= parca;
    }
    if (std::filesystem::is_directory(aday, hata))
        aday /= "index.html";
    const std::filesystem::path gercek = std::filesystem::canonical(aday, hata);
    if (hata || !std::filesystem::is_regular_file(gercek, hata))
        return std::nullopt;
    // A symbolic link may not lead out of the tree.
    const auto [k, g] = std::mismatch(kok.begin(), kok.end(), gercek.begin(), gercek.end());
    // Compared by whole path components: with root "/srv/www", "/srv/www2/x" stops at "www" and is
    // refused.
    if (k != kok.end())
        return std::nullopt;
    std::ifstream f(gercek, std::ios::binary);
    if (!f)
        return std::nullopt;
    std::ostringstream icerik;
    icerik << f.rdbuf();
    return TStatikDosya{icerik.str(), IcerikTuru(gercek)};
}

} // namespace nuvra::devserver
