/*
 * Plays the part of a video ad network on top of the ad service's posted tasks. initialize starts
 * the first load, a filled load sets ready_, and show uses it up, puts a card on screen and loads
 * again once the card ends. Results leave through report, which hands them to the service instead
 * of calling back directly.
 */
#include "platform/ads_sdk/LocalVideoNetwork.h"

#include "platform/ads_sdk/AdCard.h"
#include "platform/ads_sdk/AdService.h"

namespace eng {

LocalVideoNetwork::LocalVideoNetwork(AdService& service) : service_(service) {}

LocalVideoNetwork::~LocalVideoNetwork() = default;

void LocalVideoNetwork::initialize(const std::string& gameId, bool testMode) {
    if (initialized_) return;
    initialized_ = true;
    gameId_ = gameId;
    testMode_ = testMode;
    load();
}

bool LocalVideoNetwork::isReady(const std::string&) const { return initialized_ && ready_ && !showing_; }

void LocalVideoNetwork::load() {
    const AdOptions& o = service_.options();
    const float roll = service_.random().value();
    // With fill at 0.8 a roll of 0.5 fills and a roll of 0.8 does not; fill of 1 or more ignores
    // the roll.
    const bool filled = !o.failLoad && (o.fill >= 1 || roll < o.fill);
    service_.post(o.latency, [this, filled] {
        if (filled)
            ready_ = true;
        else
            load();  // the network keeps trying
    }, life_);
}

void LocalVideoNetwork::report(ResultCallback cb, ShowResult result) {
    if (cb) service_.post(0, [cb, result] { cb(result); }, life_);
}

void LocalVideoNetwork::show(const std::string&, ResultCallback onResult) {
    if (!isReady()) {
        report(onResult, ShowResult::Failed);
        return;
    }
    ready_ = false;
    if (service_.options().failShow) {
        report(onResult, ShowResult::Failed);
        load();
        return;
    }
    showing_ = true;
    auto watched = std::make_shared<bool>(false);
    AdCard::Callbacks cb;
    cb.watched = [watched] { *watched = true; };
    cb.skipped = [this, onResult] {
        showing_ = false;
        report(onResult, ShowResult::Skipped);
        load();
    };
    cb.closed = [this, onResult, watched] {
        showing_ = false;
        report(onResult, *watched ? ShowResult::Finished : ShowResult::Skipped);
        load();
    };
    // An ended card stays in card_ until the next show replaces it, so its own callbacks do not
    // destroy it.
    card_ = std::make_unique<AdCard>(service_, AdCard::Kind::Rewarded, service_.pickPromotion(), std::move(cb));
}

}  // namespace eng
