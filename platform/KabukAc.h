#pragma once
// Handing a URL to the desktop: the user's default browser for web links (xdg-open here). Tests replace
// the opener so that nothing leaves the test.
//
// Thread rules: main thread.

#include <QUrl>

#include <functional>

namespace nuvra::platform {

// Opens the URL with the desktop's handler; false when the desktop refused it.
bool UrlAc(const QUrl& AUrl);

// Replaces the opener (an empty function restores the desktop's); returns the previous one.
using TUrlAcici = std::function<bool(const QUrl&)>;
TUrlAcici UrlAciciAyarla(TUrlAcici AAcici);

} // namespace nuvra::platform
