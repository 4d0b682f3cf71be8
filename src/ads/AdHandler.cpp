/*
 * Runs one configured ad action when its object is enabled, disabled or clicked, according to
 * ActionType. The trigger goes through PerformAction, which waits if a delay is set, to Action,
 * which passes the request to the shared AdsManager. A rewarded ad's result comes back through the
 * manager's DelRewardPlayer, set in onEnable, to RewardCallbackHandler, which invokes the callback
 * for that outcome.
 */
#include "ads/AdHandler.h"

#include "ads/AdsManager.h"
#include "platform/engine/Engine.h"

namespace TamberAdScripts {

void AdHandler::onCreate() {
    if (!enabled()) return;
    // A manager already in the scene is left alone; the networks are initialised from here only
    // when none is found.
    if (engine().findObjectOfType<AdsManager>()) return;
    if (AdsManager* manager = AdsManager::Instance()) manager->FncInitializeAdNetworks();
}

void AdHandler::onEnable() {
    const bool rewards =
        RewardPassCallback.configured() || RewardFailCallback.configured() || RewardSkipCallback.configured();
    // The manager is fetched only if this handler expects a reward result or offers a rewarded ad;
    // otherwise it stays null and both uses below are skipped.
    AdsManager* manager = rewards || AdType == AdTypes::Rewarded ? AdsManager::Instance() : nullptr;
    if (manager && rewards) {
        eng::Ref<AdHandler> self(this);
        // The assignment replaces the previous receiver, so the handler enabled last with a reward
        // callback gets the results. The reference is checked at call time, and a result for a
        // handler that is gone is dropped.
        manager->DelRewardPlayer = [self](ShowResult result) {
            if (AdHandler* h = self.get()) h->RewardCallbackHandler(result);
        };
    }
    // Comes after the registration above, so that an ad shown at once already has its receiver.
    if (ActionType == ActionTypes::WhenEnabled) PerformAction();
    // A button offering a rewarded ad hides itself while none is ready.
    if (AdType == AdTypes::Rewarded && manager)
        gameObject().setActive(manager->FncCheckRewardedAvailable(IncludedAdNetworks));
}

void AdHandler::onDisable() {
    if (ActionType == ActionTypes::WhenDisabled) PerformAction();
}

void AdHandler::onPointerClick(const eng::PointerEventData&) {
    if (ActionType == ActionTypes::Click) PerformAction();
}

void AdHandler::PerformAction() {
    if (ActionDelay > 0)
        startRoutine(DelayedAction());
    else
        Action();
}

eng::Routine AdHandler::DelayedAction() {
    co_await eng::wait(ActionDelay);
    Action();
}

void AdHandler::Action() {
    // The event functions run even when the ad type is None or there is no manager.
    if (EventFunctions.configured()) EventFunctions.invoke();
    if (AdType == AdTypes::None) return;
    AdsManager* manager = AdsManager::Instance();
    if (!manager) return;
    // The scene to load is handed over before the ad is requested, so the manager knows it by the
    // time the ad ends.
    if ((AdType == AdTypes::Interstitial || AdType == AdTypes::InterstitialSplash) && LoadSceneAfterAdDisplay)
        manager->FncLoadSceneAfterAd(TargetSceneId, AdReloadDelay, Attempts);
    switch (AdType) {
        case AdTypes::Banner:
            switch (BannerAction) {
                case BannerActions::Destroy: manager->FncDestroyBanner(); break;
                case BannerActions::Hide: manager->FncHideBanner(); break;
                case BannerActions::Show: manager->FncShowBanner(IncludedAdNetworks, BannerType, BannerPosition); break;
                case BannerActions::None: break;
            }
            break;
        case AdTypes::Interstitial: manager->FncShowInterstitial(IncludedAdNetworks); break;
        case AdTypes::InterstitialSplash: manager->FncShowInterstitialSplash(IncludedAdNetworks); break;
        case AdTypes::Rewarded: manager->FncShowRewarded(IncludedAdNetworks); break;
        case AdTypes::None: break;
    }
}

void AdHandler::RewardCallbackHandler(ShowResult result) {
    // A handler disabled while the ad was showing ignores the result, with no log line and no
    // callback.
    if (!enabled()) return;
    switch (result) {
        case ShowResult::Finished:
            engine().log().info("The ad was successfully shown.");
            RewardPassCallback.invoke();
            break;
        case ShowResult::Skipped:
            engine().log().info("The ad was skipped before reaching the end.");
            RewardSkipCallback.invoke();
            break;
        case ShowResult::Failed:
            engine().log().error("The ad failed to be shown.");
            RewardFailCallback.invoke();
            break;
    }
}

}  // namespace TamberAdScripts
