#pragma once
// The masking rule for text that may carry credentials, for the layers below the one that defines it (the
// exception policy's log lines and crash files). The bridge's log forms install the rule when the program is
// loaded; until then (a test that links only a lower layer) text passes unchanged.
//
// Thread rules: any thread; the rule is set once, while the program is loaded.

#include <QString>

namespace nuvra::gizleme {

using TGizleyici = QString (*)(const QString& AMetin);

void GizleyiciKur(TGizleyici AGizleyici);
QString Gizle(const QString& AMetin);

} // namespace nuvra::gizleme
