#pragma once
// The desktop pipe bridge: lines of UTF-8 text between the pages and a local program (the shell) that
// connects to the pipe socket (platform/MasaustuBoru.h). Lines from the shell wait, at most 200, until a page
// collects them (masaustu_kopru_al); a page's line waits, at most 200, until the worker writes it
// (masaustu_kopru_yaz). A full queue drops its oldest line. The shell's lines are relayed, never interpreted.
//
// Wire: each line ends with a line feed. Received: a carriage return before the line feed and a byte-order
// mark at the start of a line are removed, empty lines dropped, a line of more than 4096 bytes discarded
// whole, however the reads fall (what follows a discarded part up to the next line feed goes with it). Sent:
// carriage returns and line feeds inside a line become spaces, at most 4096 characters.
//
// One object per process while the main window lives: MasaustuKopru() reaches it.
//
// Thread rules: Yaz, GelenleriAlJson, Bagli, Baslat and Durdur on the main thread (the command dispatcher,
// the window); the worker calls the IBoruSahibi side on its own thread. FKilit guards the queues and the
// flag, and is never held during socket I/O or while a line is logged.

#include "platform/MasaustuBoru.h"

#include <QByteArray>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace nuvra {

inline constexpr std::size_t kMasaustuKuyrukSiniri = 200;
inline constexpr qsizetype kMasaustuSatirSiniri = 4096;

class TMasaustuKopru : private platform::IBoruSahibi {
public:
    // ASoketYolu empty: the pipe socket in the user's runtime folder. AKimlik empty: the kernel's word on a
    // peer. Does not start the worker.
    explicit TMasaustuKopru(QString ASoketYolu = {}, platform::TEsKimligiKaynagi AKimlik = {});
    // Durdur(); leaves MasaustuKopru() empty when it was this object.
    ~TMasaustuKopru() override;
    TMasaustuKopru(const TMasaustuKopru&) = delete;
    TMasaustuKopru& operator=(const TMasaustuKopru&) = delete;

    // The main window's start: when no object is registered, makes one, registers it and starts it (a
    // failure logged, the object kept). nullptr when one was already registered.
    static std::unique_ptr<TMasaustuKopru> PencereIcinBaslat();

    // Starts the worker when none runs; false and the reason when it cannot start.
    bool Baslat(QString* ANeden = nullptr);
    // Ends the worker (also one waiting or serving a peer) and waits for it.
    void Durdur();

    // Whether a queued line reached the socket whole (true) or was lost: dropped from a full queue, a write
    // that failed, the shell gone, the bridge stopped. Called once, on the main thread, through the time
    // seam.
    using TYazimSonucu = std::function<void(bool AIletildi)>;
    // Queues ASatir for the shell; false (nothing queued, ASonuc never called) while no shell is connected.
    bool Yaz(QString ASatir, TYazimSonucu ASonuc = {});
    // Takes every received line: {"ok":true,"bagli":<bool>,"satirlar":[...]} (ASCII, \u escapes).
    QString GelenleriAlJson();
    bool Bagli() const;

    const QString& SoketYolu() const { return FSoketYolu; }

private:
    void BoruKurulamadi(int AKod, const QString& ANeden) override;
    void BoruHazir(const QString& AYol) override;
    void KabukBaglandi() override;
    void KabukKoptu() override;
    void KabukReddedildi(const std::optional<platform::TEsKimligi>& AEs) override;
    void KabulHatasi(int AKod) override;
    void KabukSessiz() override;
    void BaytlarGeldi(const char* AVeri, std::size_t AUzunluk) override;
    std::vector<QByteArray> GidenleriAl() override;
    void GidenlerYazildi(std::size_t AYazilan) override;
    void GelenEkle(const QString& ASatir);
    // Bytes of one received line, its line feed gone.
    void SatirGeldi(const QByteArray& AHam);
    void SatirAtildi();

    struct TGiden {
        QByteArray Veri; // UTF-8 with the line feed
        TYazimSonucu Sonuc;
    };
    // Under FKilit: empties the outgoing queue, returning the results its lines are owed.
    std::vector<TYazimSonucu> GidenleriBirak();
    static void Bildir(std::vector<TYazimSonucu> ASonuclar, bool AIletildi);

    std::unique_ptr<platform::TBoruIs> FIs;
    mutable std::mutex FKilit;
    std::deque<QString> FGelen;
    std::deque<TGiden> FGiden;
    bool FBagli = false;
    // Worker thread only: received bytes not yet ended by a line feed; whether they continue a line already
    // discarded as too long; the results owed for the lines being written.
    QByteArray FBirikim;
    bool FAtiliyor = false;
    std::vector<TYazimSonucu> FYaziliyor;
    QString FSoketYolu;
    platform::TEsKimligiKaynagi FKimlik;
};

// The registered desktop pipe bridge, nullptr while there is none.
TMasaustuKopru* MasaustuKopru();

} // namespace nuvra
