#pragma once
#include "platform/ads_sdk/AdCard.h"
#include "platform/ads_sdk/LocalBannerNetwork.h"

// Root objects the local networks draw.
inline const char* const kAdCardName = eng::AdCard::objectName;
inline const char* const kBannerName = eng::LocalBannerNetwork::bannerObjectName;
