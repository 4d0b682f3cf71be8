#include "data/HelperScript.h"

void HelperScript::ResetStatics() {
    score = 0;
    deathCount = 0;
    deathCountAdColony = 0;
    levelName.clear();
    startupAdShown = false;
    startAppBannerVisibility = false;
    moreGamesVisibility = false;
    isAdMobBannerVisible = false;
}
