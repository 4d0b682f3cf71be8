#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ads_sdk/AdFormats.h"
#include "platform/ads_sdk/AdOptions.h"
#include "platform/core/Random.h"

namespace eng {

class Engine;
class BannerAdNetwork;
class VideoAdNetwork;

// The two ad networks and the queue through which their notifications reach
// the game. SDK calls (load, show, a tap on a card) never call back into the
// caller: they post their notifications here, and update() delivers them on
// the main thread in frame step 1, after the interface presses. Ads keep
// real time: update() advances by the unscaled frame time, so loads and
// cards go on while the game is paused.
//
// The local networks are used unless others are set. They create nothing
// and draw no random number until the game asks them for an ad.
class AdService {
public:
    explicit AdService(Engine& engine);
    ~AdService();
    AdService(const AdService&) = delete;
    AdService& operator=(const AdService&) = delete;

    // Also reseeds the ad generator.
    void setOptions(const AdOptions& options);
    const AdOptions& options() const { return options_; }
    Random& random() { return random_; }

    // What the local networks promote; a card shows the first one when none is set.
    void setPromotions(std::vector<AdPromotion> promotions) { promotions_ = std::move(promotions); }
    const std::vector<AdPromotion>& promotions() const { return promotions_; }
    // One promotion drawn from the ad generator.
    AdPromotion pickPromotion();

    BannerAdNetwork& bannerNetwork();
    VideoAdNetwork& videoNetwork();
    void setBannerNetwork(std::unique_ptr<BannerAdNetwork> network);
    void setVideoNetwork(std::unique_ptr<VideoAdNetwork> network);

    // Runs `fn` in the ad step once `delaySeconds` of real time have passed
    // (0: the next ad step), unless `owner` has gone by then. Due entries run
    // in the order they fall due, equal times in the order posted; entries
    // posted while notifications are being delivered wait for the next step.
    void post(double delaySeconds, std::function<void()> fn, std::weak_ptr<void> owner);
    // Called every ad step with the real seconds since the last one, before
    // the notifications are delivered (the cards' clocks).
    void addTicker(std::weak_ptr<std::function<void(double)>> ticker);

    // The ad step.
    void update(double unscaledSeconds);
    // Nothing waits to be delivered.
    bool idle() const { return pending_.empty(); }
    // Real time the ad step has counted, in seconds.
    double now() const;

    Engine& engine() { return engine_; }

private:
    struct Pending {
        std::int64_t due;
        std::uint64_t order;
        std::function<void()> fn;
        std::weak_ptr<void> owner;
    };

    Engine& engine_;
    AdOptions options_;
    Random random_;
    std::vector<AdPromotion> promotions_;
    std::unique_ptr<BannerAdNetwork> banner_;
    std::unique_ptr<VideoAdNetwork> video_;
    std::vector<Pending> pending_;
    std::vector<std::weak_ptr<std::function<void(double)>>> tickers_;
    std::int64_t ticks_ = 0;
    std::uint64_t nextOrder_ = 0;
};

}  // namespace eng
