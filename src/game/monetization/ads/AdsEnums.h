// The advertising vocabulary: ad formats, the two ad networks, the receivers of paid-impression
// revenue and the banner widths. Ad format names travel to the analytics services as text, and
// the format's position indexes the events tracker's per-format counters, so names and numbers
// never change.
#pragma once

#include "platform/core/EnumTraits.h"

namespace KorvaneMonetization::AdsManagement {

// clang-format off
#define CAPELINE_AD_TYPES(X, T)                                                          \
  X(T, Banner, 0) X(T, Mrec, 1) X(T, Interstitial, 2) X(T, Rewarded, 3) X(T, AppOpen, 4) \
  X(T, NativeAd, 5) X(T, Audio, 6) X(T, CollapsableBanner, 7) X(T, Undefined, 8)
// clang-format on
CAPELINE_ENUM(AdType, CAPELINE_AD_TYPES)

// The network that serves a format.
// clang-format off
#define CAPELINE_AD_SDK_TYPES(X, T) \
  X(T, Applovin, 0) X(T, Admob, 1)
// clang-format on
CAPELINE_ENUM(AdSdkType, CAPELINE_AD_SDK_TYPES)

// Receivers of ad revenue, used as a bit set.
// clang-format off
#define CAPELINE_PAID_EVENTS_SDKS(X, T)           \
  X(T, None, 0) X(T, Firebase, 1) X(T, Adjust, 4)
// clang-format on
CAPELINE_ENUM(PaidEventsSDKs, CAPELINE_PAID_EVENTS_SDKS)

// clang-format off
#define CAPELINE_BANNER_WIDTHS(X, T) \
  X(T, Full, 0) X(T, Half, 1)
// clang-format on
CAPELINE_ENUM(BannerWidth, CAPELINE_BANNER_WIDTHS)

inline constexpr int kAdTypeCount = static_cast<int>(EnumTraits<AdType>::values.size());

}  // namespace KorvaneMonetization::AdsManagement
