#pragma once
#include <memory>
#include <string>

#include "platform/ads_sdk/AdEvents.h"
#include "platform/ads_sdk/AdFormats.h"

namespace eng {

// A full-screen ad (interstitial or rewarded) of the banner-and-full-screen
// network. Interstitials raise loaded, failedToLoad, opening, closed and
// leftApplication; rewarded ads also failedToShow and earnedReward, the
// reward before the close.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;
    AdEvents events;

    // Starts loading (an empty request); the outcome arrives as loaded or failedToLoad.
    virtual void load() = 0;
    virtual bool isLoaded() const = 0;
    // Shows a loaded ad; a shown ad is used up (load a new object afterwards).
    virtual void show() = 0;
    // Drops the ad and any pending notification of it.
    virtual void destroy() = 0;
};

// A banner strip. Once loaded it appears by itself at its position.
class BannerView {
public:
    virtual ~BannerView() = default;
    AdEvents events;

    virtual void load() = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void destroy() = 0;
    virtual void setPosition(AdPosition position) = 0;
    // Size on the screen in pixels (0 before it has loaded).
    virtual float heightInPixels() const = 0;
    virtual float widthInPixels() const = 0;
};

// The network that serves banners, interstitials and rewarded ads.
class BannerAdNetwork {
public:
    virtual ~BannerAdNetwork() = default;

    virtual void initialize(const std::string& appId) = 0;
    virtual std::unique_ptr<FullScreenAd> createInterstitial(const std::string& unitId) = 0;
    virtual std::unique_ptr<FullScreenAd> createRewarded(const std::string& unitId) = 0;
    virtual std::unique_ptr<BannerView> createBanner(const std::string& unitId, AdSize size, AdPosition position) = 0;
};

}  // namespace eng
