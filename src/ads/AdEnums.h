/*
 * Gives the ad code its choices of network, ad type and banner handling, each enum with explicit
 * numbers and None at 0, so a zero-initialised value means that nothing is chosen.
 */
#pragma once
#include "platform/ads_sdk/AdFormats.h"

namespace TamberAdScripts {

enum class AdNetworks { None = 0, Admob = 1, Video = 2 };
enum class AdTypes { None = 0, Banner = 1, Interstitial = 2, InterstitialSplash = 3, Rewarded = 4 };
enum class BannerTypes {
    None = 0,
    Adaptive = 1,
    Smart = 2,
    Standard = 3,
    Large = 4,
    IabMediumRectangle = 5,
    IabFullSize = 6,
    IabLeaderboard = 7,
};
enum class BannerActions { None = 0, Show = 1, Hide = 2, Destroy = 3 };
enum class BannerPositions { None = 0, Top = 1, Bottom = 2, TopLeft = 3, TopRight = 4, BottomLeft = 5, BottomRight = 6, Center = 7 };

// The result of a rewarded ad: Failed 0, Skipped 1, Finished 2.
using ShowResult = eng::ShowResult;

}  // namespace TamberAdScripts
