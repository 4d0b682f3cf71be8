/*
 * Offers the product's identity, store links and ad ids as compile-time constants. Identity, links
 * and live ids are aliases of ProductSettings, so a change there reaches users of this class on
 * the next build. The zone names and the AdMob test ids are written out here instead.
 */
#pragma once
#include "data/ProductSettings.h"

// Product identity, store links and the ad ids the ad manager uses.
class ProductInfo {
public:
    static constexpr const char* CompanyName = ProductSettings::CompanyName;
    static constexpr const char* ProductName = ProductSettings::ProductName;
    static constexpr const char* PackageName = ProductSettings::PackageName;
    static constexpr const char* Version = ProductSettings::Version;
    // An int here, while ProductData takes the same number from a separate text constant, so both
    // constants must change together.
    static constexpr int BundleVersionCode = ProductSettings::BundleVersionCode;
    static constexpr const char* LinkRateUs = ProductSettings::LinkRateUs;
    static constexpr const char* LinkMoreGames = ProductSettings::LinkMoreGames;
    static constexpr const char* LinkPrivacyPolicy = ProductSettings::LinkPrivacyPolicy;

    // Live ids.
    static constexpr const char* AdmobAppId = ProductSettings::AdmobAppId;
    static constexpr const char* AdmobBannerId = ProductSettings::AdmobBannerId;
    static constexpr const char* AdmobInterstitialId = ProductSettings::AdmobInterstitialId;
    static constexpr const char* AdmobInterstitialSplashId = ProductSettings::AdmobInterstitialSplashId;
    static constexpr const char* AdmobRewardedVideoId = ProductSettings::AdmobRewardedVideoId;
    static constexpr const char* VideoAppId = ProductSettings::VideoAppId;
    // The live and test zones have the same name, so only the game id tells the two sets apart.
    static constexpr const char* VideoRewardedZone = "rewardedVideo";

    // AdMob's published test ids.
    static constexpr const char* TestAdmobAppId = "ca-app-pub-3940256099942544~3347511713";
    // Unit ids join their two numbers with a slash, the app id with a tilde.
    static constexpr const char* TestAdmobBannerId = "ca-app-pub-3940256099942544/6300978111";
    static constexpr const char* TestAdmobInterstitialId = "ca-app-pub-3940256099942544/1033173712";
    static constexpr const char* TestAdmobRewardedVideoId = "ca-app-pub-3940256099942544/5224354917";
    static constexpr const char* TestVideoAppId = ProductSettings::TestVideoAppId;
    static constexpr const char* TestVideoRewardedZone = "rewardedVideo";
};
