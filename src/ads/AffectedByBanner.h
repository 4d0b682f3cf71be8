#pragma once
#include <optional>

#include "ads/AdEnums.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Animator.h"

namespace TamberAdScripts {

// A panel that moves out of a banner's way: while its object is active it
// listens to the manager's banner notifications and plays "TopBannerShow",
// "TopBannerHide", "BottomBannerShow" or "BottomBannerHide" on its animator.
class AffectedByBanner : public eng::Component {
public:
    eng::Ref<eng::Animator> myAnimator;

    void onEnable() override;
    void onDisable() override;

    void FncTopBannerIsShown();
    void FncTopBannerIsHidden();
    void FncBottomBannerIsShown();
    void FncBottomBannerIsHidden();

private:
    void ShowBanner(BannerPositions bannerPos, bool isBannerOn);
    void play(const char* state);

    std::optional<std::size_t> listener_;
};

}  // namespace TamberAdScripts
