#pragma once
#include <functional>
#include <string>

#include "platform/ads_sdk/AdFormats.h"

namespace eng {

// The video network: ads by placement, each show ending in a ShowResult.
// An empty placement is the network's default one.
class VideoAdNetwork {
public:
    virtual ~VideoAdNetwork() = default;
    using ResultCallback = std::function<void(ShowResult)>;

    virtual void initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool isInitialized() const = 0;
    virtual bool isReady(const std::string& placement = "") const = 0;
    // Shows the placement's ad when ready; the result (if a callback is
    // given) arrives when the viewer leaves it.
    virtual void show(const std::string& placement = "", ResultCallback onResult = {}) = 0;
};

}  // namespace eng
