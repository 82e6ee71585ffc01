#pragma once
// The local page a web view shows after its render process has crashed or hung: the app is being refreshed,
// and the last page reopens by itself after 2.5 s. In a crash loop (ADongu) the page does not reopen on its
// own and waits for its button, which breaks a crash-reload-crash cycle.
//
// A pure function that never throws (apart from running out of memory).

#include <QString>

namespace nuvra {

// The page's milliseconds until it reopens AHedef by itself, and the step of its progress bar.
inline constexpr int kRenderKurtarmaBeklemeMs = 2500;
inline constexpr int kRenderKurtarmaAdimMs = 250;

// The whole HTML document. AHedef is embedded as a JavaScript string literal that nothing in it can end.
QString RenderKurtarmaSayfasi(const QString& AHedef, bool ADongu);

} // namespace nuvra
