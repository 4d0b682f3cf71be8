/*
 * Selects ad networks for banner, interstitial and rewarded requests and passes the outcomes to
 * listeners through one shared manager. onCreate claims the shared instance and its persistent
 * parent; onStart then initializes the networks, starts the first AdMob loads and fills the retry
 * budgets. A full-screen show call walks the network list, stores the first ready network's action
 * in a delegate and runs a copy of it. AdMob outcomes return through event handlers that reload or
 * retry, video results through a callback. A scene change must be armed before the interstitial
 * call that is to release it.
 */
#include "ads/AdsManager.h"

#include <cmath>
#include <cstdio>

#include "data/ProductInfo.h"
#include "platform/ads_sdk/AdService.h"
#include "platform/ads_sdk/BannerAdNetwork.h"
#include "platform/ads_sdk/VideoAdNetwork.h"
#include "platform/core/ClassStateRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/system/AppServices.h"
#include "shell/TamberAdScripts/SceneLoader.h"

namespace TamberAdScripts {

// These are static so that they outlast a single manager object: instance is what Instance() hands
// out, isApplicationQuitting blocks making a new one, and isInitialized keeps a second manager
// from setting up the networks again.
eng::Ref<AdsManager> AdsManager::instance;
bool AdsManager::isApplicationQuitting = false;
bool AdsManager::isInitialized = false;

namespace {
// The initializer matters for its side effect, registering ResetStatics under the class name.
// Nothing reads the constant itself, hence maybe_unused.
[[maybe_unused]] const bool kResetRegistered =
    eng::ClassStateRegistry::add("TamberAdScripts::AdsManager", &AdsManager::ResetStatics);

const std::vector<AdNetworks> kNoNetworks;

// A figure as the log shows it: whole numbers without a fraction.
std::string figure(double v) {
    // The buffer fits the longest whole number printed, 15 digits and a sign. So 50 gives "50" and
    // 2.5 gives "2.5", while larger, infinite and NaN values take the %g branch, where 1e15
    // becomes "1e+15".
    char buf[32];
    if (std::floor(v) == v && std::fabs(v) < 1e15)
        std::snprintf(buf, sizeof buf, "%.0f", v);
    else
        std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// None is sized like Adaptive, so a banner requested without a type still gets a size. The return
// after the switch covers a value outside the enumerators.
eng::AdSize sizeOf(BannerTypes type) {
    switch (type) {
        case BannerTypes::None:
        case BannerTypes::Adaptive: return eng::AdSize::adaptiveFullWidth();
        case BannerTypes::Smart: return eng::AdSize::smart();
        case BannerTypes::Standard: return eng::AdSize::fixed(320, 50);
        case BannerTypes::Large: return eng::AdSize::fixed(320, 100);
        case BannerTypes::IabMediumRectangle: return eng::AdSize::fixed(300, 250);
        case BannerTypes::IabFullSize: return eng::AdSize::fixed(468, 60);
        case BannerTypes::IabLeaderboard: return eng::AdSize::fixed(728, 90);
    }
    return eng::AdSize::adaptiveFullWidth();
}
}  // namespace

AdsManager::AdsManager() = default;
AdsManager::~AdsManager() = default;

// The three statics must be cleared together: a leftover isInitialized would make the next manager
// skip its parenting and network setup, and a leftover isApplicationQuitting would stop Instance()
// from creating one.
void AdsManager::ResetStatics() {
    instance.reset();
    isApplicationQuitting = false;
    isInitialized = false;
}

void AdsManager::log(const std::string& line) { engine().log().info(line); }
void AdsManager::logError(const std::string& line) { engine().log().error(line); }

// Callers must test for null, which comes back when there is no engine, when the template yields
// no manager, or when one would have to be made during quitting. An existing manager is still
// returned while quitting.
AdsManager* AdsManager::Instance() {
    if (instance) return instance.get();
    if (isApplicationQuitting) return nullptr;
    eng::Engine* engine = eng::Engine::current();
    if (!engine) return nullptr;
    eng::GameObject* made = engine->instantiate("AdsManager");
    if (!made) return nullptr;
    // onCreate can set instance during instantiate, but it returns early for a disabled component,
    // so the new object is searched as a fallback.
    if (!instance) instance = made->getComponentInChildren<AdsManager>(true);
    if (!instance) engine->log().error("Template \"AdsManager\" has no ad manager");
    return instance.get();
}

// ---------------------------------------------------------------- lifetime

void AdsManager::onCreate() {
    if (!enabled()) return;
    // The first manager wins; a later one leaves the shared instance alone.
    if (!instance) instance = this;
    if (isInitialized) return;
    eng::Engine& e = engine();
    // Looking the holder up before creating it puts managers made before initialization under the
    // same parent, where a second child reveals a duplicate.
    eng::GameObject* holder = e.find("AdsManagerHolder");
    if (!holder) holder = &e.createObject("AdsManagerHolder");
    gameObject().setParent(holder);
    log("Parent is " + holder->name());
    e.dontDestroyOnLoad(*holder);
    if (holder->children().size() >= 2) e.destroy(*holder->children()[1]);  // a duplicate manager
}

// RetryRequest counts these copies down while ClsAdmob keeps the configured numbers, which are
// needed to work out the attempt number for the log.
void AdsManager::onStart() {
    InitializeAdNetworks();
    // The budgets last for the whole application run.
    admobBannerRequestAttemts = ClsAdmob.AdmobBannerRequestAttemts;
    admobInterstitialRequestAttemts = ClsAdmob.AdmobInterstitialRequestAttemts;
    admobInterstitialSplashRequestAttemts = ClsAdmob.AdmobInterstitialSplashRequestAttemts;
    admobRewardRequestAttemts = ClsAdmob.AdmobRewardRequestAttemts;
}

// From here on Instance() creates no manager, so objects torn down during shutdown cannot bring a
// new one to life.
void AdsManager::onQuit() { isApplicationQuitting = true; }

void AdsManager::FncInitializeAdNetworks() { InitializeAdNetworks(); }

// Both onStart and FncInitializeAdNetworks lead here, and whichever comes first does the work. The
// flag is set before the loop, so a nested call returns at once.
void AdsManager::InitializeAdNetworks() {
    if (isInitialized) return;
    isInitialized = true;
    for (AdNetworks network : IncludedAdNetworks) {
        if (network == AdNetworks::Admob) {
            // Test ids have to be in place before initialize and the first requests read them.
            // Both interstitial kinds share one test unit.
            if (ClsAdmob.IsTest) {
                ClsAdmob.AppId = ProductInfo::TestAdmobAppId;
                ClsAdmob.BannerId = ProductInfo::TestAdmobBannerId;
                ClsAdmob.InterstitialId = ProductInfo::TestAdmobInterstitialId;
                ClsAdmob.InterstitialSplashId = ProductInfo::TestAdmobInterstitialId;
                ClsAdmob.RewardedVideoId = ProductInfo::TestAdmobRewardedVideoId;
            }
            admob().initialize(ClsAdmob.AppId);
            RequestAdmobInterstitial();
            RequestAdmobInterstitialSplash();
            CreateAndLoadAdmobRewardedAd();
        } else if (network == AdNetworks::Video) {
            if (ClsVideo.IsTest) {
                // A configured app id is kept in test mode and replaced just when empty, whereas
                // the rewarded placement is replaced either way.
                if (ClsVideo.AppId.empty()) ClsVideo.AppId = ProductInfo::TestVideoAppId;
                ClsVideo.RewardedZone = ProductInfo::TestVideoRewardedZone;
            }
            video().initialize(ClsVideo.AppId, ClsVideo.IsTest);
        }
    }
}

// Ad unit ids are read when an ad is created, so a call after initialization affects later ads,
// while the app ids have already been handed over. The rewarded placement of the video network is
// left as configured.
void AdsManager::FncGetAdIdsFromProductInfo() {
    ClsAdmob.AppId = ProductInfo::AdmobAppId;
    ClsAdmob.BannerId = ProductInfo::AdmobBannerId;
    ClsAdmob.InterstitialId = ProductInfo::AdmobInterstitialId;
    ClsAdmob.InterstitialSplashId = ProductInfo::AdmobInterstitialSplashId;
    ClsAdmob.RewardedVideoId = ProductInfo::AdmobRewardedVideoId;
    ClsVideo.AppId = ProductInfo::VideoAppId;
}

// An empty request list means the manager's own networks. The result refers to the argument or to
// the member, so it must not be kept beyond the argument's lifetime.
const std::vector<AdNetworks>& AdsManager::networksFor(const std::vector<AdNetworks>& ads) const {
    return ads.empty() ? IncludedAdNetworks : ads;
}

eng::BannerAdNetwork& AdsManager::admob() { return engine().ads().bannerNetwork(); }
eng::VideoAdNetwork& AdsManager::video() { return engine().ads().videoNetwork(); }

// Initialization is tested first, so readiness is not queried on a network that was never started.
bool AdsManager::videoReady(const std::string& placement) {
    eng::VideoAdNetwork& v = video();
    return v.isInitialized() && v.isReady(placement);
}

void AdsManager::reward(ShowResult result) {
    // A copy: the listener may assign another one while it runs.
    auto listener = DelRewardPlayer;
    if (listener) listener(result);
}

// ---------------------------------------------------------------- requests

void AdsManager::RequestAdmobInterstitial() {
    // One interstitial is held at a time, so the old one is released before its replacement is
    // made. Handlers are attached before load() so that a quick outcome is not missed.
    if (admobInterstitial) admobInterstitial->destroy();
    admobInterstitial = admob().createInterstitial(ClsAdmob.InterstitialId);
    eng::AdEvents& ev = admobInterstitial->events;
    ev.loaded = [this] { log("HandleInterstitialLoaded event received"); };
    ev.failedToLoad = [this](const std::string& message) {
        log("HandleInterstitialFailedToLoad event received with message: " + message);
        // Going through a routine makes the new request wait for the recall delay instead of
        // following the failure at once.
        startRoutine(RetryRequest(AdTypes::Interstitial));
    };
    ev.opening = [this] { log("HandleInterstitialOpened event received"); };
    // An interstitial can be shown once, so closing it starts loading the next one. This path does
    // not draw on the retry budget.
    ev.closed = [this] {
        log("HandleInterstitialClosed event received");
        RequestAdmobInterstitial();
    };
    ev.leftApplication = [this] { log("HandleInterstitialLeftApplication event received"); };
    admobInterstitial->load();
}

// Follows the same cycle as RequestAdmobInterstitial but with its own ad unit, object and budget,
// so failures of one kind do not use up the other's attempts.
void AdsManager::RequestAdmobInterstitialSplash() {
    if (admobInterstitialSplash) admobInterstitialSplash->destroy();
    admobInterstitialSplash = admob().createInterstitial(ClsAdmob.InterstitialSplashId);
    eng::AdEvents& ev = admobInterstitialSplash->events;
    ev.loaded = [this] { log("HandleInterstitialSplashLoaded event received"); };
    ev.failedToLoad = [this](const std::string& message) {
        log("HandleInterstitialSplashFailedToLoad event received with message: " + message);
        startRoutine(RetryRequest(AdTypes::InterstitialSplash));
    };
    ev.opening = [this] { log("HandleInterstitialSplashOpened event received"); };
    ev.closed = [this] {
        log("HandleInterstitialSplashClosed event received");
        RequestAdmobInterstitialSplash();
    };
    ev.leftApplication = [this] { log("HandleInterstitialSplashLeftApplication event received"); };
    admobInterstitialSplash->load();
}

void AdsManager::CreateAndLoadAdmobRewardedAd() {
    admobRewardedAd = admob().createRewarded(ClsAdmob.RewardedVideoId);
    eng::AdEvents& ev = admobRewardedAd->events;
    ev.loaded = [this] { log("HandleRewardedAdLoaded event received"); };
    ev.failedToLoad = [this](const std::string& message) {
        log("HandleRewardedAdFailedToLoad event received with message: " + message);
        // Background load failures reach the reward listener too. After an earned reward the flag
        // mutes them until FncShowRewarded clears it.
        if (!isRewardedAdFinished) reward(ShowResult::Failed);
        startRoutine(RetryRequest(AdTypes::Rewarded));
    };
    ev.opening = [this] { log("HandleRewardedAdOpening event received"); };
    ev.failedToShow = [this](const std::string& message) {
        log("HandleRewardedAdFailedToShow event received with message: " + message);
    };
    // Setting the flag here keeps the closed handler from adding Skipped after Finished. If the
    // user closes the ad early, no reward event comes, the flag stays false and the listener gets
    // Skipped.
    ev.earnedReward = [this](double amount, const std::string& type) {
        log("HandleRewardedAdRewarded event received for " + figure(amount) + " " + type);
        isRewardedAdFinished = true;
        reward(ShowResult::Finished);
    };
    ev.closed = [this] {
        log("HandleRewardedAdClosed event received");
        CreateAndLoadAdmobRewardedAd();
        if (!isRewardedAdFinished) reward(ShowResult::Skipped);
    };
    admobRewardedAd->load();
}

// The view takes its size from bannerType and its place from admobBannerPosition at creation, so
// FncShowBanner stores both before the request runs.
void AdsManager::RequestAdmobBanner() {
    if (admobBannerView) admobBannerView->destroy();
    admobBannerView = admob().createBanner(ClsAdmob.BannerId, sizeOf(bannerType), admobBannerPosition);
    eng::AdEvents& ev = admobBannerView->events;
    // For a new view, listeners are told when the ad has loaded, not when it is requested, so a
    // pending request does not announce a banner.
    ev.loaded = [this] {
        log("HandleAdLoaded event received");
        log("Ad Height: " + figure(admobBannerView->heightInPixels()) +
            ", width: " + figure(admobBannerView->widthInPixels()));
        tellBannerListeners(true);
    };
    ev.failedToLoad = [this](const std::string& message) {
        log("HandleFailedToReceiveAd event received with message: " + message);
        tellBannerListeners(false);
        startRoutine(RetryRequest(AdTypes::Banner));
    };
    ev.opening = [this] { log("HandleAdOpened event received"); };
    ev.closed = [this] {
        log("HandleAdClosed event received");
        tellBannerListeners(false);
    };
    ev.leftApplication = [this] { log("HandleAdLeftApplication event received"); };
    admobBannerView->load();
}

// The kind is passed by value because a coroutine keeps its own copy of such a parameter across
// the wait; a reference could dangle by then.
eng::Routine AdsManager::RetryRequest(AdTypes kind) {
    // This points at the member counter, so the decrement after the wait changes the shared budget
    // and not a local copy.
    int* left = nullptr;
    float delay = 0;
    int configured = 0;
    const char* what = "";
    switch (kind) {
        case AdTypes::Banner:
            left = &admobBannerRequestAttemts;
            delay = ClsAdmob.AdmobBannerRequestRecallDelay;
            configured = ClsAdmob.AdmobBannerRequestAttemts;
            what = "Request Admob Banner Attempt: ";
            break;
        case AdTypes::Interstitial:
            left = &admobInterstitialRequestAttemts;
            delay = ClsAdmob.AdmobInterstitialRequestRecallDelay;
            configured = ClsAdmob.AdmobInterstitialRequestAttemts;
            what = "Request Admob Interstitial Attempt: ";
            break;
        case AdTypes::InterstitialSplash:
            left = &admobInterstitialSplashRequestAttemts;
            delay = ClsAdmob.AdmobInterstitialSplashRequestRecallDelay;
            configured = ClsAdmob.AdmobInterstitialSplashRequestAttemts;
            what = "Request Admob Interstitial Splash Attempt: ";
            break;
        case AdTypes::Rewarded:
            left = &admobRewardRequestAttemts;
            delay = ClsAdmob.AdmobRewardRequestRecallDelay;
            configured = ClsAdmob.AdmobRewardRequestAttemts;
            what = "Request Admob Rewarded Attempt: ";
            break;
        case AdTypes::None: co_return;
    }
    // A spent budget ends the automatic retries of this kind. The test comes before the wait, so
    // no routine lingers for nothing.
    if (*left <= 0) co_return;
    co_await eng::wait(delay);
    switch (kind) {
        case AdTypes::Banner: RequestAdmobBanner(); break;
        case AdTypes::Interstitial: RequestAdmobInterstitial(); break;
        case AdTypes::InterstitialSplash: RequestAdmobInterstitialSplash(); break;
        case AdTypes::Rewarded: CreateAndLoadAdmobRewardedAd(); break;
        case AdTypes::None: break;
    }
    // With 3 configured and 3 left, the first retry leaves 2 and logs attempt 3 - 2 = 1; the third
    // leaves 0 and logs attempt 3.
    --*left;
    log(what + std::to_string(configured - *left));
}

// ---------------------------------------------------------------- banners

void AdsManager::setBannerPosition(BannerPositions position) {
    bannerPosition = position;
    // Positions 1 to 7 map to the SDK's 0 to 6, so 1 becomes 0 and 7 becomes 6. Other values leave
    // the SDK position as it was, although bannerPosition has already changed.
    const int p = static_cast<int>(position);
    if (p >= 1 && p <= 7) admobBannerPosition = static_cast<eng::AdPosition>(p - 1);
}

void AdsManager::tellBannerListeners(bool shown) { DelBannerAffectedPanels.invoke(bannerPosition, shown); }

void AdsManager::FncShowBanner(const std::vector<AdNetworks>& ads, BannerTypes _bannerType,
                               BannerPositions _bannerPosition) {
    // A new request is needed when no banner has been set up or when the type differs, since a
    // view's size is chosen at creation. Otherwise the existing view is shown again and moved,
    // without another load.
    if (!delegateShowBanner || _bannerType != bannerType) {
        bannerType = _bannerType;
        setBannerPosition(_bannerPosition);
        FncRequestBanner(ads);
        return;
    }
    setBannerPosition(_bannerPosition);
    if (admobBannerView) {
        admobBannerView->show();
        admobBannerView->setPosition(admobBannerPosition);
        tellBannerListeners(true);
    }
    adNetworksToRecallAd = ads;
}

void AdsManager::FncRequestBanner(const std::vector<AdNetworks>& ads) {
    for (AdNetworks network : networksFor(ads)) {
        if (network == AdNetworks::Admob) {
            delegateShowBanner = [this] { RequestAdmobBanner(); };
            break;
        }
        // The video network serves no banners.
    }
    if (delegateShowBanner) {
        // Running a copy keeps the callable alive even if the member is cleared or reassigned
        // during the call.
        auto run = delegateShowBanner;
        run();
    }
}

// The view and delegate are kept, so a later FncShowBanner of the same type can reuse the banner.
// Without a banner, listeners are not notified.
void AdsManager::FncHideBanner() {
    if (!delegateShowBanner || !admobBannerView) return;
    admobBannerView->hide();
    tellBannerListeners(false);
}

// Clearing the delegate as well as the view sends the next FncShowBanner down the full request
// path, even for the same type.
void AdsManager::FncDestroyBanner() {
    if (!delegateShowBanner || !admobBannerView) return;
    delegateShowBanner = nullptr;
    admobBannerView->destroy();
    admobBannerView.reset();
    tellBannerListeners(false);
}

// ---------------------------------------------------------------- interstitials

void AdsManager::FncShowInterstitial(const std::vector<AdNetworks>& ads) {
    delegateShowInterstitial = nullptr;
    // A copy is used because LoadSceneAfterAd clears adNetworksToRecallAd during the loop, and the
    // list is needed again at the end.
    const std::vector<AdNetworks> list = networksFor(ads);
    for (AdNetworks network : list) {
        if (network == AdNetworks::Admob && admobInterstitial && admobInterstitial->isLoaded()) {
            delegateShowInterstitial = [this] { ShowAdmobInterstitial(); };
            log("delegateShowInterstitial == ShowAdmobInterstitial");
        } else if (network == AdNetworks::Video && videoReady("")) {
            delegateShowInterstitial = [this] { ShowVideoInterstitial(); };
            log("delegateShowInterstitial == ShowVideoInterstitial");
        } else {
            // A network that is not ready passes the turn to the next one, so list order is
            // priority order.
            log("Ads not loaded.");
            continue;
        }
        // The scene change starts before the ad, which shows over the loading scene.
        LoadSceneAfterAd();
        break;
    }
    if (!delegateShowInterstitial) {
        log("delegateShowInterstitial == null");
        // Retries serve a waiting scene change; with none armed, a request that finds no ready ad
        // simply ends.
        if (loadSceneAfterAdDisplay) startRoutine(DelayTryToShowAdAgain(AdTypes::Interstitial));
    } else {
        auto run = delegateShowInterstitial;
        run();
    }
    // The delayed retry reads this list after its wait. It holds the resolved networks, so an
    // empty request is stored as the manager's own list.
    adNetworksToRecallAd = list;
}

// Works like FncShowInterstitial with the splash ad and its own delegate; for the video network
// both use the same interstitial call.
void AdsManager::FncShowInterstitialSplash(const std::vector<AdNetworks>& ads) {
    delegateShowInterstitialSplash = nullptr;
    const std::vector<AdNetworks> list = networksFor(ads);
    for (AdNetworks network : list) {
        if (network == AdNetworks::Admob && admobInterstitialSplash && admobInterstitialSplash->isLoaded()) {
            delegateShowInterstitialSplash = [this] { ShowAdmobInterstitialSplash(); };
            log("delegateShowInterstitialSplash == ShowAdmobInterstitialSplash");
        } else if (network == AdNetworks::Video && videoReady("")) {
            delegateShowInterstitialSplash = [this] { ShowVideoInterstitial(); };
            log("delegateShowInterstitialSplash == ShowVideoInterstitial");
        } else {
            log("Ads not loaded.");
            continue;
        }
        LoadSceneAfterAd();
        break;
    }
    if (!delegateShowInterstitialSplash) {
        log("delegateShowInterstitialSplash == null");
        if (loadSceneAfterAdDisplay) startRoutine(DelayTryToShowAdAgain(AdTypes::InterstitialSplash));
    } else {
        auto run = delegateShowInterstitialSplash;
        run();
    }
    adNetworksToRecallAd = list;
}

void AdsManager::ShowAdmobInterstitial() {
    // Readiness is tested again because the scene change runs between choosing the ad and showing
    // it.
    if (admobInterstitial && admobInterstitial->isLoaded())
        admobInterstitial->show();
    else
        log("Interstitial is not ready yet.");
}

void AdsManager::ShowAdmobInterstitialSplash() {
    if (admobInterstitialSplash && admobInterstitialSplash->isLoaded())
        admobInterstitialSplash->show();
    else
        log("Interstitial Splash is not ready yet.");
}

void AdsManager::ShowVideoInterstitial() {
    if (!videoReady("")) {
        log("Video Interstitial not loaded");
        return;
    }
    video().show();
    log("Show Video Interstitial");
}

// ---------------------------------------------------------------- deferred scene change

void AdsManager::FncLoadSceneAfterAd(int _sceneId, float _adReloadDelay, int _attempts) {
    // This just records the request. The flag stays set until LoadSceneAfterAd uses it, so the
    // call must come before the interstitial call it belongs to.
    loadSceneAfterAdDisplay = true;
    sceneId = _sceneId;
    adReloadDelay = _adReloadDelay;
    attempts = _attempts;
}

void AdsManager::LoadSceneAfterAd() {
    if (!loadSceneAfterAdDisplay) return;
    if (SceneLoader* loader = SceneLoader::Instance()) loader->FncLoadScene(sceneId);
    // Clearing the flag makes the scene change happen once per arming; a retry still waiting sees
    // it and stops.
    loadSceneAfterAdDisplay = false;
    attempts = 0;
    adNetworksToRecallAd.clear();
}

eng::Routine AdsManager::DelayTryToShowAdAgain(AdTypes adType) {
    // With 3 attempts and a 5 second delay, the first try and three retries can fail, after 15
    // seconds of waiting; attempts is then 0 and the scene loads without an ad. Without a network
    // connection it loads at once.
    if (engine().app().networkReachable() && attempts > 0) {
        co_await eng::wait(adReloadDelay);
        --attempts;
        // The scene may have been released by another call during the wait, and showing an ad now
        // would be too late.
        if (!loadSceneAfterAdDisplay) co_return;
        // The show calls overwrite or clear the member list, so they are given a copy.
        const std::vector<AdNetworks> list = adNetworksToRecallAd;
        switch (adType) {
            case AdTypes::Banner: FncShowBanner(list, BannerTypes::Adaptive, BannerPositions::Top); break;
            case AdTypes::Interstitial: FncShowInterstitial(list); break;
            case AdTypes::InterstitialSplash: FncShowInterstitialSplash(list); break;
            case AdTypes::Rewarded: FncShowRewarded(list); break;
            case AdTypes::None: break;
        }
    } else {
        LoadSceneAfterAd();
    }
}

// ---------------------------------------------------------------- rewarded

void AdsManager::FncShowRewarded(const std::vector<AdNetworks>& ads) {
    // A new request: an earlier reward no longer hides this ad's skip or failure.
    isRewardedAdFinished = false;
    delegateShowRewarded = nullptr;
    const std::vector<AdNetworks> list = networksFor(ads);
    for (AdNetworks network : list) {
        // The first ready network is taken. If none is, nothing is shown and the reward listener
        // is not called from here.
        if (network == AdNetworks::Admob && admobRewardedAd && admobRewardedAd->isLoaded()) {
            delegateShowRewarded = [this] { ShowAdmobRewardedAd(); };
            log("delegateShowRewarded == ShowAdmobRewardedAd");
            break;
        }
        if (network == AdNetworks::Video && videoReady(ClsVideo.RewardedZone)) {
            delegateShowRewarded = [this] { ShowVideoRewarded(); };
            log("delegateShowRewarded == ShowVideoRewarded");
            break;
        }
    }
    if (delegateShowRewarded) {
        auto run = delegateShowRewarded;
        run();
    }
    adNetworksToRecallAd = list;
}

// Applies the same readiness tests as FncShowRewarded without changing state, so a caller can
// check before offering a reward. The answer holds for the moment of the call.
bool AdsManager::FncCheckRewardedAvailable(const std::vector<AdNetworks>& ads) {
    for (AdNetworks network : networksFor(ads)) {
        if (network == AdNetworks::Admob && admobRewardedAd && admobRewardedAd->isLoaded()) return true;
        if (network == AdNetworks::Video && videoReady(ClsVideo.RewardedZone)) return true;
    }
    return false;
}

// The outcome does not come back from this call but through the handlers attached in
// CreateAndLoadAdmobRewardedAd.
void AdsManager::ShowAdmobRewardedAd() {
    if (admobRewardedAd && admobRewardedAd->isLoaded())
        admobRewardedAd->show();
    else
        log("Reward based video ad is not ready yet");
}

void AdsManager::ShowVideoRewarded() {
    if (!videoReady(ClsVideo.RewardedZone)) return;
    // The callback can arrive much later, so it holds a Ref and tests it instead of relying on a
    // raw this pointer.
    eng::Ref<AdsManager> self(this);
    video().show(ClsVideo.RewardedZone, [self](ShowResult r) {
        if (AdsManager* m = self.get()) m->VideoAdCallbackHandleShowResult(r);
    });
}

// Lets the caller name the placement, where ShowVideoRewarded takes it from ClsVideo; the result
// takes the same route to the reward listener.
void AdsManager::ShowVideoAd(const std::string& zone) {
    if (!videoReady(zone)) return;
    eng::Ref<AdsManager> self(this);
    video().show(zone, [self](ShowResult r) {
        if (AdsManager* m = self.get()) m->VideoAdCallbackHandleShowResult(r);
    });
}

void AdsManager::ShowRewardedAd() { ShowVideoAd("rewardedVideo"); }

// Video results go straight to the listener, without consulting isRewardedAdFinished, which the
// AdMob handlers use.
void AdsManager::VideoAdCallbackHandleShowResult(ShowResult result) {
    reward(result);
    switch (result) {
        case ShowResult::Failed: logError("The ad failed to be shown."); break;
        case ShowResult::Skipped: log("The ad was skipped before reaching the end."); break;
        case ShowResult::Finished: log("The ad was successfully shown."); break;
    }
}

}  // namespace TamberAdScripts
