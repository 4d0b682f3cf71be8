#pragma once
#include <string>

#include "platform/core/Component.h"

// Class-wide counters and flags; its hooks do nothing. Only deathCount is used:
// the player car counts crashes and each main menu sets it back to 0.
class HelperScript : public eng::Component {
public:
    // Start values: 0, false and "".
    static double score;
    static int deathCount;
    static int deathCountAdColony;
    static std::string levelName;
    static bool startupAdShown;
    static bool startAppBannerVisibility;
    static bool moreGamesVisibility;
    static bool isAdMobBannerVisible;

    static void ResetStatics();
};
