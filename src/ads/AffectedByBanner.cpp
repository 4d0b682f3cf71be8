/*
 * Subscribes a panel to the manager's banner notifications while it is enabled and turns each
 * position and visibility into an animation state. onEnable stores the subscription handle that
 * onDisable needs to remove it.
 */
#include "ads/AffectedByBanner.h"

#include "ads/AdsManager.h"

namespace TamberAdScripts {

void AffectedByBanner::onEnable() {
    AdsManager* manager = AdsManager::Instance();
    if (!manager) return;
    eng::Ref<AffectedByBanner> self(this);
    // The Ref is tested on each notification, so the listener does not rely on a raw pointer to
    // the panel.
    listener_ = manager->DelBannerAffectedPanels.add([self](BannerPositions pos, bool on) {
        if (AffectedByBanner* a = self.get()) a->ShowBanner(pos, on);
    });
    // The last requested position, loaded or not.
    if (manager->bannerPosition == BannerPositions::Top)
        play("TopBannerShow");
    else if (manager->bannerPosition == BannerPositions::Bottom)
        play("BottomBannerShow");
}

void AffectedByBanner::onDisable() {
    // Reading instance directly avoids Instance(), which could create a manager just to
    // unsubscribe from it.
    if (listener_)
        if (AdsManager* manager = AdsManager::instance.get()) manager->DelBannerAffectedPanels.remove(*listener_);
    listener_.reset();
}

void AffectedByBanner::FncTopBannerIsShown() { play("TopBannerShow"); }
void AffectedByBanner::FncTopBannerIsHidden() { play("TopBannerHide"); }
void AffectedByBanner::FncBottomBannerIsShown() { play("BottomBannerShow"); }
void AffectedByBanner::FncBottomBannerIsHidden() { play("BottomBannerHide"); }

// Corners follow their edge, so TopRight with false plays "TopBannerHide"; None and Center play
// nothing.
void AffectedByBanner::ShowBanner(BannerPositions bannerPos, bool isBannerOn) {
    switch (bannerPos) {
        case BannerPositions::Top:
        case BannerPositions::TopLeft:
        case BannerPositions::TopRight: play(isBannerOn ? "TopBannerShow" : "TopBannerHide"); break;
        case BannerPositions::Bottom:
        case BannerPositions::BottomLeft:
        case BannerPositions::BottomRight: play(isBannerOn ? "BottomBannerShow" : "BottomBannerHide"); break;
        case BannerPositions::None:
        case BannerPositions::Center: break;
    }
}

void AffectedByBanner::play(const char* state) {
    if (eng::Animator* a = myAnimator.get()) a->play(state);
}

}  // namespace TamberAdScripts
