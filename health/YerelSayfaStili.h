#pragma once
// The look the program's own local pages share (the offline page, the recovery page): the document head and
// the dark, centred box with its logo, icon, title, text and red button. Pure.

#include <QString>

namespace nuvra {

// "<!DOCTYPE html>...<style>" and the shared rules, up to and including the red button's; the caller adds
// its own rules, then "</style>". AAciklamaAltBoslukPx: the bottom margin of the text under the title.
QString YerelSayfaBasi(int AAciklamaAltBoslukPx);

} // namespace nuvra
