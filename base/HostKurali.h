#pragma once
// The one rule for a host given in settings or by a page: a plain host name with an optional port up to
// 65535 ("m.nuvra.localhost:8443"): letters, digits and inner "-" in dot-separated labels, nothing else.
// Anything that could carry a scheme, a user part, a path or a second host ("m.a@b", "m.a\b", "m.a b") is
// false, so a page-supplied value never sends a token to another host.

#include <QString>

namespace nuvra {

bool GecerliHost(const QString& AHost);

} // namespace nuvra
