#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdEnums.h"
#include "platform/ads_sdk/AdFormats.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/ui/EventList.h"

namespace eng {
class BannerAdNetwork;
class BannerView;
class FullScreenAd;
class VideoAdNetwork;
}  // namespace eng

namespace TamberAdScripts {

// AdMob settings; the ids are the app id and ad unit ids.
struct ClassAdmob {
    bool IsTest = false;
    std::string AppId;
    std::string BannerId;
    float AdmobBannerRequestRecallDelay = 5;
    int AdmobBannerRequestAttemts = 3;
    std::string InterstitialId;
    float AdmobInterstitialRequestRecallDelay = 5;
    int AdmobInterstitialRequestAttemts = 3;
    std::string InterstitialSplashId;
    float AdmobInterstitialSplashRequestRecallDelay = 5;
    int AdmobInterstitialSplashRequestAttemts = 3;
    std::string RewardedVideoId;
    float AdmobRewardRequestRecallDelay = 5;
    int AdmobRewardRequestAttemts = 3;
};

// Settings of the video network: its game id and the rewarded placement.
struct ClassVideo {
    bool IsTest = false;
    std::string AppId;
    std::string RewardedZone = "rewardedVideo";
};

// The one ad manager of the application, kept under "AdsManagerHolder"
// across scene loads. It keeps one ad of each full-screen kind loading in the
// background, retries failed AdMob loads within budgets that are never
// refilled, shows banners, interstitials and rewarded ads from the first
// listed network that has one, can hold a scene change for an interstitial,
// and tells the one reward listener and every banner listener what happened.
// Nothing but the ad triggers and the banner-aware panels calls it.
class AdsManager : public eng::Component {
public:
    using Delegate = std::function<void()>;

    static eng::Ref<AdsManager> instance;
    static bool isApplicationQuitting;
    static bool isInitialized;

    std::vector<AdNetworks> IncludedAdNetworks;
    ClassAdmob ClsAdmob;
    ClassVideo ClsVideo;
    bool isRewardedAdFinished = false;
    BannerTypes bannerType = BannerTypes::None;
    BannerPositions bannerPosition = BannerPositions::None;
    eng::AdPosition admobBannerPosition = eng::AdPosition::Top;
    std::unique_ptr<eng::BannerView> admobBannerView;
    std::unique_ptr<eng::FullScreenAd> admobInterstitial;
    std::unique_ptr<eng::FullScreenAd> admobInterstitialSplash;
    std::unique_ptr<eng::FullScreenAd> admobRewardedAd;
    int admobBannerRequestAttemts = 0;
    int admobInterstitialRequestAttemts = 0;
    int admobInterstitialSplashRequestAttemts = 0;
    int admobRewardRequestAttemts = 0;
    bool loadSceneAfterAdDisplay = false;
    int sceneId = 0;
    float adReloadDelay = 0;
    int attempts = 0;
    std::vector<AdNetworks> adNetworksToRecallAd;
    Delegate delegateShowBanner;
    Delegate delegateShowInterstitial;
    Delegate delegateShowInterstitialSplash;
    Delegate delegateShowRewarded;
    // The one reward listener: assigned, never added to.
    std::function<void(ShowResult)> DelRewardPlayer;
    // Banner listeners: (position, shown).
    eng::EventList<BannerPositions, bool> DelBannerAffectedPanels;

    AdsManager();
    ~AdsManager() override;

    // The manager; made from the template "AdsManager" when there is none
    // (none once the application is quitting).
    static AdsManager* Instance();

    void onCreate() override;
    void onStart() override;
    void onQuit() override;

    void FncInitializeAdNetworks();
    void FncShowBanner(const std::vector<AdNetworks>& ads, BannerTypes _bannerType, BannerPositions _bannerPosition);
    void FncHideBanner();
    void FncDestroyBanner();
    void FncShowInterstitial(const std::vector<AdNetworks>& ads);
    void FncShowInterstitialSplash(const std::vector<AdNetworks>& ads);
    void FncShowRewarded(const std::vector<AdNetworks>& ads);
    bool FncCheckRewardedAvailable(const std::vector<AdNetworks>& ads);
    void FncLoadSceneAfterAd(int _sceneId, float _adReloadDelay, int _attempts);
    BannerPositions GetBannerPosition() const { return bannerPosition; }
    void FncGetAdIdsFromProductInfo();
    void ShowVideoAd(const std::string& zone);
    void ShowRewardedAd();

    static void ResetStatics();

private:
    void InitializeAdNetworks();
    const std::vector<AdNetworks>& networksFor(const std::vector<AdNetworks>& ads) const;
    eng::BannerAdNetwork& admob();
    eng::VideoAdNetwork& video();
    bool videoReady(const std::string& placement);

    void RequestAdmobInterstitial();
    void RequestAdmobInterstitialSplash();
    void CreateAndLoadAdmobRewardedAd();
    void RequestAdmobBanner();
    void FncRequestBanner(const std::vector<AdNetworks>& ads);
    void setBannerPosition(BannerPositions position);
    void tellBannerListeners(bool shown);
    void reward(ShowResult result);

    void ShowAdmobInterstitial();
    void ShowAdmobInterstitialSplash();
    void ShowVideoInterstitial();
    void ShowAdmobRewardedAd();
    void ShowVideoRewarded();
    void VideoAdCallbackHandleShowResult(ShowResult result);

    void LoadSceneAfterAd();
    eng::Routine DelayTryToShowAdAgain(AdTypes adType);
    // One delayed re-request of a kind after a failed load.
    eng::Routine RetryRequest(AdTypes kind);

    void log(const std::string& line);
    void logError(const std::string& line);
};

}  // namespace TamberAdScripts
