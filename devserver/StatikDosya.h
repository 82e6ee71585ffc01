#pragma once
// Static files of the stand-in pages, looked up below one root folder.

#include <filesystem>
#include <optional>
#include <string>

namespace nuvra::devserver {

struct TStatikDosya {
    std::string Icerik;
    std::string Tur; // Content-Type
};

// AYol: the decoded URL path ("/panel/chat.html"). A folder gives its index.html. Nothing when the file
// does not exist, is not a regular file, or would lie outside AKok (dot-dot segments, links out of the
// tree).
std::optional<TStatikDosya> StatikDosyaBul(const std::filesystem::path& AKok, const std::string& AYol);

// The Content-Type for a file name's extension; "application/octet-stream" for unknown ones.
std::string IcerikTuru(const std::filesystem::path& ADosya);

} // namespace nuvra::devserver
