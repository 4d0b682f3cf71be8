#pragma once
#include <vector>

#include "ads/AdEnums.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/ui/EventList.h"
#include "platform/ui/PointerHandler.h"

namespace TamberAdScripts {

// An ad trigger on an interface object: when the object is clicked, becomes
// active or becomes inactive (ActionType), after ActionDelay seconds or at
// once, it invokes EventFunctions, arms the manager's scene change for an
// interstitial when asked, and shows, hides or destroys a banner or shows an
// interstitial or rewarded ad. The trigger that most recently became active
// with reward lists configured receives the rewarded results.
class AdHandler : public eng::Component, public eng::PointerHandler {
public:
    enum class ActionTypes { None = 0, Click = 1, WhenEnabled = 2, WhenDisabled = 3 };

    std::vector<AdNetworks> IncludedAdNetworks;
    AdTypes AdType = AdTypes::None;
    BannerActions BannerAction = BannerActions::Show;
    BannerTypes BannerType = BannerTypes::Adaptive;
    BannerPositions BannerPosition = BannerPositions::Top;
    ActionTypes ActionType = ActionTypes::Click;
    float ActionDelay = 0;
    bool LoadSceneAfterAdDisplay = false;
    int TargetSceneId = 1;
    float AdReloadDelay = 5;
    int Attempts = 3;
    eng::EventList<> EventFunctions;
    eng::EventList<> RewardPassCallback;
    eng::EventList<> RewardFailCallback;
    eng::EventList<> RewardSkipCallback;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onPointerClick(const eng::PointerEventData&) override;

private:
    void PerformAction();
    eng::Routine DelayedAction();
    void Action();
    void RewardCallbackHandler(ShowResult result);
};

}  // namespace TamberAdScripts
