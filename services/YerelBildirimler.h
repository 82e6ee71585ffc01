#pragma once
// The local message notifications: a system notification for a new message unless the user is already
// looking at that conversation, one notification name per chat room, and a click that brings the window
// forward on the messaging tab with the room open. The notification centre is created on first use and is
// shared with the other notifications of the program (the server monitor's).
//
// Thread rules: main thread, apart from the centre's click, which may come from any thread and is queued to
// the main thread through the time seam.

#include "platform/BildirimMerkezi.h"
#include "services/YerelBildirim.h"

#include <functional>
#include <memory>

namespace nuvra {

// What the notifications need of the window.
class IYerelBildirimPenceresi {
public:
    virtual ~IYerelBildirimPenceresi() = default;
    virtual int AktifTab() const = 0; // 0 home, 1 messaging, 2 social
    // The window is the foreground window and not minimised.
    virtual bool YerelBildirimPencereOnde() const = 0;
    virtual void TabGec(int AHedef) = 0;
    // Shown again when minimised, raised and activated.
    virtual void BildirimIcinOneGetir() = 0;
    // Asks the messaging page to open the room (AKaynak: where the request came from).
    virtual void BildirimOdasiniAc(const QString& AOda, const QString& AKaynak) = 0;
    // A room id as the log may show it (masked, cut to AEnFazla characters).
    virtual QString BildirimLogMetni(const QString& AMetin, qsizetype AEnFazla) const = 0;
};

enum class TYerelBildirimSonucu {
    Gosterildi,
    Atlandi, // the user is looking at this conversation right now
    Olmadi,  // no room, no JSON, or the centre showed nothing
};

class TYerelBildirimler {
public:
    using TMerkezYapici = std::function<std::unique_ptr<platform::IBildirimMerkezi>()>;
    // AMerkezYapici: makes the centre on first use; empty: the platform's.
    explicit TYerelBildirimler(IYerelBildirimPenceresi& APencere, TMerkezYapici AMerkezYapici = {});
    ~TYerelBildirimler();
    TYerelBildirimler(const TYerelBildirimler&) = delete;
    TYerelBildirimler& operator=(const TYerelBildirimler&) = delete;

    // The centre, created on first use with Tiklandi as its click handler.
    platform::IBildirimMerkezi& Merkez();
    // A centre to use in place of the one made on first use (it gets the click handler unless it has one).
    void MerkezAyarla(std::unique_ptr<platform::IBildirimMerkezi> AMerkez);

    // The page's yerel_bildirim command with its parameter text. Throws std::invalid_argument when AParamJson
    // is a JSON value but no object (the command logs it).
    TYerelBildirimSonucu MesajBildirimiGoster(const QString& AParamJson);
    // The click handler: queues the room's opening to the main thread. Names of other notifications are not
    // rooms and do nothing.
    void Tiklandi(const QString& AAd);
    void OdayaGit(const QString& AOda, const QString& AKaynak);

    // The rooms that have had a notification, or nullptr before the first.
    const TYerelBildirimOdalari* Odalar() const { return FOdalar.get(); }

private:
    IYerelBildirimPenceresi& FPencere;
    TMerkezYapici FMerkezYapici;
    std::unique_ptr<platform::IBildirimMerkezi> FMerkez;
    std::unique_ptr<TYerelBildirimOdalari> FOdalar; // created on first use
    // Lowered on destruction so that clicks queued before it do nothing afterwards.
    std::shared_ptr<bool> FCanli = std::make_shared<bool>(true);
};

} // namespace nuvra
