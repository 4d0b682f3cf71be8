#pragma once
#include <string>

#include "platform/core/Component.h"

// Class-wide counters and flags; its hooks do nothing. Only deathCount is used:
// the player car counts crashes and each main menu sets it back to 0.
class HelperScript : public eng::Component {
public:
    inline static double score = 0;
    inline static int deathCount = 0;
    inline static int deathCountAdColony = 0;
    inline static std::string levelName;
    inline static bool startupAdShown = false;
    inline static bool startAppBannerVisibility = false;
    inline static bool moreGamesVisibility = false;
    inline static bool isAdMobBannerVisible = false;

    static void ResetStatics();
};
