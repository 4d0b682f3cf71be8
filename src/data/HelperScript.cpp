/*
 * Defines the class-wide values and hands the registry a function that puts each one back to its
 * start value.
 */
#include "data/HelperScript.h"

#include "platform/core/ClassStateRegistry.h"

double HelperScript::score = 0;
int HelperScript::deathCount = 0;
int HelperScript::deathCountAdColony = 0;
std::string HelperScript::levelName;
bool HelperScript::startupAdShown = false;
bool HelperScript::startAppBannerVisibility = false;
bool HelperScript::moreGamesVisibility = false;
bool HelperScript::isAdMobBannerVisible = false;

namespace {
// The bool exists only so that add runs during static initialization. A new static needs a line in
// ResetStatics too.
[[maybe_unused]] const bool kResetRegistered = eng::ClassStateRegistry::add("HelperScript", &HelperScript::ResetStatics);
}  // namespace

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
