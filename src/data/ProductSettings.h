#pragma once

// The build's product settings: identity, store links, live ad ids and the
// second ad network's game ids. They belong to whoever ships the product; the
// values here are placeholders, and this is the only place that holds them.
namespace ProductSettings {

inline constexpr const char* CompanyName = "Overtake Studio";
inline constexpr const char* ProductName = "Overtake";
inline constexpr const char* PackageName = "com.example.overtake";
#ifdef OVERTAKE_VERSION
inline constexpr const char* Version = OVERTAKE_VERSION;
#else
inline constexpr const char* Version = "0.1.0";
#endif
inline constexpr int BundleVersionCode = 1;
inline constexpr const char* BundleVersionCodeText = "1";

inline constexpr const char* LinkMoreGames = "https://play.google.com/store/apps/dev?id=0000000000000000000";
inline constexpr const char* LinkRateUs = "https://play.google.com/store/apps/details?id=com.example.overtake";
inline constexpr const char* LinkPrivacyPolicy = "https://example.com/overtake/privacy";

// Live AdMob app and unit ids.
inline constexpr const char* AdmobAppId = "ca-app-pub-0000000000000000~0000000000";
inline constexpr const char* AdmobBannerId = "ca-app-pub-0000000000000000/0000000001";
inline constexpr const char* AdmobInterstitialId = "ca-app-pub-0000000000000000/0000000002";
inline constexpr const char* AdmobInterstitialSplashId = "ca-app-pub-0000000000000000/0000000003";
inline constexpr const char* AdmobRewardedVideoId = "ca-app-pub-0000000000000000/0000000004";

// The second ad network: live and test game ids.
inline constexpr const char* VideoAppId = "0000000";
inline constexpr const char* TestVideoAppId = "1111111";

}  // namespace ProductSettings
