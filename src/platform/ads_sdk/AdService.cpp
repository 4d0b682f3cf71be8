/*
 * Counts real time in whole ticks and runs delayed calls against that count. Each update() with
 * work waiting advances the clock, calls the tickers, takes out the entries that have fallen due,
 * sorts them and runs those whose owner still exists. Options, promotions and the generator are
 * shared by both networks, and a local network is created when one is asked for and none is set.
 */
#include "platform/ads_sdk/AdService.h"

#include <algorithm>
#include <cmath>

#include "platform/ads_sdk/LocalBannerNetwork.h"
#include "platform/ads_sdk/LocalVideoNetwork.h"

namespace eng {

namespace {
// The engine clock's resolution: 1/60 s is exactly 10000 ticks.
constexpr double ticksPerSecond = 600000.0;
// Zero, negative and NaN give 0, and the cap keeps huge delays within 64 bits. A latency of 1 s
// becomes 600000 ticks.
std::int64_t toTicks(double seconds) {
    if (!(seconds > 0)) return 0;
    return static_cast<std::int64_t>(std::llround(std::min(seconds, 1e9) * ticksPerSecond));
}
}  // namespace

AdService::AdService(Engine& engine) : engine_(engine), random_(options_.seed) {}

AdService::~AdService() = default;

void AdService::setOptions(const AdOptions& options) {
    options_ = options;
    random_.setSeed(options.seed);
}

AdPromotion AdService::pickPromotion() {
    if (promotions_.empty()) return AdPromotion{"OVERTAKE", "Hit the highway", ""};
    return promotions_[static_cast<std::size_t>(random_.range(0, static_cast<int>(promotions_.size())))];
}

BannerAdNetwork& AdService::bannerNetwork() {
    if (!banner_) banner_ = std::make_unique<LocalBannerNetwork>(*this);
    return *banner_;
}

VideoAdNetwork& AdService::videoNetwork() {
    if (!video_) video_ = std::make_unique<LocalVideoNetwork>(*this);
    return *video_;
}

void AdService::setBannerNetwork(std::unique_ptr<BannerAdNetwork> network) { banner_ = std::move(network); }
void AdService::setVideoNetwork(std::unique_ptr<VideoAdNetwork> network) { video_ = std::move(network); }

void AdService::post(double delaySeconds, std::function<void()> fn, std::weak_ptr<void> owner) {
    pending_.push_back(Pending{ticks_ + toTicks(delaySeconds), nextOrder_++, std::move(fn), std::move(owner)});
}

void AdService::addTicker(std::weak_ptr<std::function<void(double)>> ticker) { tickers_.push_back(std::move(ticker)); }

double AdService::now() const { return static_cast<double>(ticks_) / ticksPerSecond; }

void AdService::update(double unscaledSeconds) {
    // The clock stands still while there is nothing to run; delays are counted from ticks_ at
    // posting, so they are unaffected.
    if (pending_.empty() && tickers_.empty()) return;
    ticks_ += toTicks(unscaledSeconds);
    const std::uint64_t postedBefore = nextOrder_;

    // The cards' clocks first: a countdown that ends now posts its notification for this step.
    if (!tickers_.empty()) {
        tickers_.erase(std::remove_if(tickers_.begin(), tickers_.end(),
                                      [](const auto& t) { return t.expired(); }),
                       tickers_.end());
        // Iterates over a copy because a ticker may lead to addTicker(), which could reallocate
        // the list.
        const auto tickers = tickers_;
        for (const auto& weak : tickers)
            if (auto t = weak.lock()) (*t)(unscaledSeconds);
    }

    // Due entries leave pending_ before any of them runs, so a call may post again without
    // disturbing this loop; even with no delay its entry waits for the next update().
    std::vector<Pending> due;
    const std::uint64_t limit = std::max(postedBefore, nextOrder_);
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->due <= ticks_ && it->order < limit) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    // Checked right before each call, since an earlier one may have destroyed the owner.
    for (Pending& p : due)
        if (!p.owner.expired()) p.fn();
}

}  // namespace eng
