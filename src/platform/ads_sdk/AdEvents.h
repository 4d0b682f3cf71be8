#pragma once
#include <functional>
#include <string>

namespace eng {

// The notifications one ad object raises. Each slot may be empty. They are
// never called from inside the ad's own operations: the ad service queues
// them and delivers them at its point of the frame (see AdService).
struct AdEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opening;
    std::function<void()> closed;
    std::function<void()> leftApplication;
    std::function<void(const std::string& message)> failedToShow;
    std::function<void(double amount, const std::string& type)> earnedReward;
};

}  // namespace eng
