#pragma once
#include "data/ProductSettings.h"

// Product identity, store links and ad ids (older set; see ProductInfo).
class ProductData {
public:
    static constexpr const char* ProductName = ProductSettings::ProductName;
    static constexpr const char* PackageName = ProductSettings::PackageName;
    static constexpr const char* Version = ProductSettings::Version;
    static constexpr const char* BundleVersionCode = ProductSettings::BundleVersionCodeText;
    static constexpr const char* LinkMoreGames = ProductSettings::LinkMoreGames;
    static constexpr const char* LinkRateUs = ProductSettings::LinkRateUs;
    static constexpr const char* LinkPrivacyPolicy = ProductSettings::LinkPrivacyPolicy;
    // AdMob unit ids.
    static constexpr const char* AdmobBannerId = ProductSettings::AdmobBannerId;
    static constexpr const char* InterstitialId = ProductSettings::AdmobInterstitialId;
    // Game id of the second ad network.
    static constexpr const char* VideoId = ProductSettings::VideoAppId;

private:
    static constexpr const char* CompanyName = ProductSettings::CompanyName;
};
