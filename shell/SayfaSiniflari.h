#pragma once
// Classification of the URLs the views show. Pure functions; no QApplication needed.

#include <QString>

namespace nuvra {

// An identity (Pellan) page: the identity host, or an authorization or discovery flow on any host.
bool KimlikUrlMi(const QString& AUrl);

} // namespace nuvra
