#pragma once
// The badges of the navigation bar: a small red counter in the corner of each tab's label, set by the
// pages through the bridge (rozet_yaz). The counts of the messaging and social tabs are kept but not shown
// while nobody is signed in. The sum of the shown counts is the program's unread count: the window puts it
// in its title and, where the desktop has a system tray, in the tray icon (shell/OkunmamisSimgesi.h).
//
// Thread rules: RozetGoster from any thread (it stores the count and queues the drawing through the time
// seam); everything else on the main thread.

#include <QString>

#include <array>
#include <atomic>
#include <functional>
#include <memory>

namespace nuvra {

class INavBarPenceresi;
class TFmxDikdortgen;
class TFmxEtiket;
class TNavBar;

// ---- the rules, free of widgets ----
// The tab of a source name (any case): "nuvra" 0, "mesaj" 1, "sosyal" 2; -1 for anything else.
int RozetSekmesi(const QString& AKaynak);
// The count as shown: empty for 0 or less, the number for 1 to 99, "99+" from 100 on.
QString RozetMetni(int ASayi);
// The badge's width: the measured text width + 8 (6 per character + 8 when it could not be measured),
// at least 15.
int RozetGenisligi(const QString& AMetin, double AOlculen);
// Where a badge of AGenislik goes in its region: just past the end of the centred label text (overlapping
// it by 3), left of the middle of a visible hamburger, inside the region.
struct TRozetYeri {
    double EtiketSol = 0, EtiketGenislik = 0, MetinGenisligi = 0;
    bool HamburgerGorunur = false;
    double HamburgerSol = 0, HamburgerGenislik = 0;
    double BolgeGenisligi = 0;
};
double RozetX(const TRozetYeri& AYer, int AGenislik);

class TRozetler {
public:
    TRozetler(TNavBar& ABar, INavBarPenceresi& APencere);
    ~TRozetler();
    TRozetler(const TRozetler&) = delete;
    TRozetler& operator=(const TRozetler&) = delete;

    // Any thread: stores the count of the tab AKaynak names and queues the redraw.
    void RozetGoster(const QString& AKaynak, int ASayi);
    void RozetKur();
    void RozetGorunurlukTazele();
    void RozetKonumla();

    int Sayi(int ATab) const { return ATab >= 0 && ATab < 3 ? FSayi[ATab].load() : 0; }
    // The sum of the counts shown now (after the last redraw).
    int Toplam() const { return FToplam; }
    // Called on the main thread after a redraw changed the sum.
    std::function<void(int AToplam)> ToplamDegisti;

    // The controls, per tab (nullptr until built).
    std::array<TFmxDikdortgen*, 3> FRozetKutu{};
    std::array<TFmxEtiket*, 3> FRozetYazi{};

private:
    TNavBar& FBar;
    INavBarPenceresi& FPencere;
    std::array<std::atomic<int>, 3> FSayi{};
    int FToplam = 0;
    // Lowered on destruction so that a redraw queued by another thread does nothing afterwards.
    std::shared_ptr<bool> FCanli = std::make_shared<bool>(true);
};

} // namespace nuvra
