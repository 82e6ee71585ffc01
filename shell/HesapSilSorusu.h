#pragma once
// The one question before the account is deleted: a dark box over the window in the program's colours,
// in Turkish, with "Evet" and "Hayır" ("Hayır" is the default and Escape answers it). Asynchronous: the call
// returns at once; the answer comes to AYanit on the main thread, once, however the box is closed.
//
// Thread rules: main thread only.

#include <functional>

class QWidget;

namespace nuvra {

inline constexpr char kHesapSilSorusuAdi[] = "HesapSilSorusu";

void HesapSilSor(QWidget* AUst, std::function<void(bool AEvet)> AYanit);

} // namespace nuvra
