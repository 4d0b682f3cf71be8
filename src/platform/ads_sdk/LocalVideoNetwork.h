#pragma once
#include <memory>
#include <string>

#include "platform/ads_sdk/VideoAdNetwork.h"

namespace eng {

class AdCard;
class AdService;

// The video network served locally. After initialising it keeps one video
// loading or ready, shared by every placement; a show plays it as a rewarded
// card (countdown and skip) and loads the next one. A load that finds no
// fill tries again after the latency. Fill, latency and failures follow the
// ad service's options.
class LocalVideoNetwork : public VideoAdNetwork {
public:
    explicit LocalVideoNetwork(AdService& service);
    ~LocalVideoNetwork() override;

    void initialize(const std::string& gameId, bool testMode) override;
    bool isInitialized() const override { return initialized_; }
    bool isReady(const std::string& placement = "") const override;
    void show(const std::string& placement = "", ResultCallback onResult = {}) override;

    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }

private:
    void load();
    void report(ResultCallback cb, ShowResult result);

    AdService& service_;
    bool initialized_ = false;
    bool ready_ = false;
    bool showing_ = false;
    std::string gameId_;
    bool testMode_ = false;
    std::unique_ptr<AdCard> card_;
    std::shared_ptr<char> life_ = std::make_shared<char>();
};

}  // namespace eng
