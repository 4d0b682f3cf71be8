#pragma once
#include <memory>
#include <string>

#include "platform/ads_sdk/BannerAdNetwork.h"

namespace eng {

class AdService;

// The banner-and-full-screen network served locally: the game's own
// promotions as full-screen cards (AdCard) and as a banner strip drawn at
// the requested size and position. Fill, latency and failures follow the ad
// service's options; each load draws its fill and its promotion from the ad
// generator.
class LocalBannerNetwork : public BannerAdNetwork {
public:
    explicit LocalBannerNetwork(AdService& service) : service_(service) {}

    void initialize(const std::string& appId) override;
    bool isInitialized() const { return initialized_; }
    const std::string& appId() const { return appId_; }

    std::unique_ptr<FullScreenAd> createInterstitial(const std::string& unitId) override;
    std::unique_ptr<FullScreenAd> createRewarded(const std::string& unitId) override;
    std::unique_ptr<BannerView> createBanner(const std::string& unitId, AdSize size, AdPosition position) override;

    // The banner strip's root object.
    static constexpr const char* bannerObjectName = "AdBanner";
    // Reward paid by a rewarded card watched to its end.
    static constexpr double rewardAmount = 1;
    static constexpr const char* rewardType = "coins";

private:
    AdService& service_;
    bool initialized_ = false;
    std::string appId_;
};

}  // namespace eng
