#pragma once
#include <cstdint>

namespace eng {

// How the local ad networks behave. Everything they decide by chance comes
// from the ad service's own generator, seeded with `seed`, so a run repeats
// exactly and never draws from the game's generator.
struct AdOptions {
    // Chance (0 to 1) that a load is served.
    float fill = 1;
    // Seconds of real time from a load to its outcome.
    double latency = 1;
    // Every load fails (with an error, not for lack of fill).
    bool failLoad = false;
    // Every show of a loaded ad fails.
    bool failShow = false;
    std::uint32_t seed = 1;
    // Seconds before a full-screen card offers its close button.
    double closeDelay = 3;
    // Seconds a rewarded card must be watched to earn its reward.
    double rewardSeconds = 10;
};

}  // namespace eng
