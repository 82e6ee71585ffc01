#pragma once
// The documents a view's program loaded itself (LoadHTML: the splash, offline, recovery and error pages),
// so that a data: document in that view can be told from one that a page, a popup or a redirect made.
// The view keeps a digest of the last few texts; a data: URL matches when its decoded content is one of
// them byte for byte. Pure; no QApplication needed.

#include <QByteArray>
#include <QString>

#include <deque>
#include <optional>

namespace nuvra {

// The content of a data: URL (percent-decoded, or base64 with ";base64"), without a fragment; nullopt for
// anything that is not a data: URL.
std::optional<QByteArray> VeriUrlIcerigi(const QString& AUrl);

class TKendiBelgeleri {
public:
    static constexpr std::size_t kSinir = 4;

    void Ekle(const QString& AHtml);
    bool Icerir(const QString& AVeriUrl) const;

private:
    std::deque<QByteArray> FOzetler; // SHA-256 of the UTF-8 text, newest last
};

} // namespace nuvra
