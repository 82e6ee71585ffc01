#include "platform/BildirimMerkezi.h"

#include <stdexcept>

namespace nuvra::platform {

namespace {

// Placeholder until the D-Bus centre lands: refuses every notification.
class TBildirimMerkeziYok final : public IBildirimMerkezi {
public:
    void Sun(const TYerelBildirim&) override { throw std::runtime_error("bildirim merkezi yok"); }
};

} // namespace

std::unique_ptr<IBildirimMerkezi> BildirimMerkeziOlustur() {
    return std::make_unique<TBildirimMerkeziYok>();
}

} // namespace nuvra::platform
