// The events tracker's vocabulary: where ads are asked for, what can be bought and earned and
// how it is paid for, onboarding steps, level, ad and offer statuses, and the analytics
// services that receive events. Their names (and, where a report sends one, their numbers)
// are the wire vocabulary of the analytics dashboards, so names, numbers and order never change.
#pragma once

#include "platform/core/EnumTraits.h"

namespace KorvaneMonetization::EventsTracking {

// Where an ad was asked for.
// clang-format off
#define CAPELINE_AD_CALL_LOCATIONS(X, T)                                                      \
  X(T, None, 0) X(T, Auto, 1) X(T, Banner, 2) X(T, LoadingScreen, 3) X(T, AppUnpause, 4)      \
  X(T, LevelEnd, 5) X(T, PowerUpPurchase, 6) X(T, UnlockSuperHero, 7) X(T, EarlySuperHero, 8) \
  X(T, SuperHeroUpgrade, 9) X(T, SupermanPowerUp, 10) X(T, LevelFailed, 11)                   \
  X(T, CashMultiplier, 12) X(T, LevelCompleted, 13) X(T, FreeCash, 14)
// clang-format on
CAPELINE_ENUM(AdCallLocation, CAPELINE_AD_CALL_LOCATIONS)

// What can be offered or bought; only the names reach the services.
// clang-format off
#define CAPELINE_PURCHASABLE_GAME_ITEM_TYPES(X, T)                                               \
  X(T, Undefined, 0) X(T, SuperHeroUpgrade, 1) X(T, SuperHeroUnlock, 2) X(T, SupermanPowerUp, 3) \
  X(T, CashMultiplier, 4) X(T, SkinPurchase, 5) X(T, FreeCash, 6)
// clang-format on
CAPELINE_ENUM(PurchasableGameItemType, CAPELINE_PURCHASABLE_GAME_ITEM_TYPES)

// clang-format off
#define CAPELINE_GAME_EARNING_SOURCES(X, T)                                        \
  X(T, None, 0) X(T, LevelCompletion, 1) X(T, CashMultiplier, 2) X(T, FreeCash, 3)
// clang-format on
CAPELINE_ENUM(GameEarningSource, CAPELINE_GAME_EARNING_SOURCES)

// clang-format off
#define CAPELINE_PURCHASABLE_GAME_ITEM_CATEGORIES(X, T) \
  X(T, SuperHero, 0) X(T, SuperHeroSkin, 1)
// clang-format on
CAPELINE_ENUM(PurchasableGameItemCategory, CAPELINE_PURCHASABLE_GAME_ITEM_CATEGORIES)

// How an item or a currency change was paid for; the number is sent as "currencySpentID".
// clang-format off
#define CAPELINE_GAME_ITEM_PURCHASE_SOURCES(X, T)    \
  X(T, RewardedAd, 0) X(T, Cash, 1) X(T, Default, 2)
// clang-format on
CAPELINE_ENUM(GameItemPurchaseSources, CAPELINE_GAME_ITEM_PURCHASE_SOURCES)

// Onboarding steps; the number is sent as "stepID", the name as "stepName".
// clang-format off
#define CAPELINE_TUTORIAL_STEP_TYPES(X, T)                                                       \
  X(T, None, 0) X(T, levelStart, 1) X(T, completion25, 2) X(T, completion50, 3)                  \
  X(T, completion75, 4) X(T, levelComplete, 5) X(T, progressionPanelShown, 6)                    \
  X(T, adRewardedShownEarlyHero, 7) X(T, adInterstitialShown, 8) X(T, progressionPanelClosed, 9) \
  X(T, levelCompletePanelShown, 10) X(T, adRewardedShownMultiplier, 11)                          \
  X(T, levelCompletePanelClosed, 12)
// clang-format on
CAPELINE_ENUM(TutorialStepType, CAPELINE_TUTORIAL_STEP_TYPES)

// clang-format off
#define CAPELINE_LEVEL_PROG_STATUS_TYPES(X, T)                             \
  X(T, Start, 0) X(T, Win, 1) X(T, Failed, 2) X(T, Quit, 3) X(T, Retry, 4)
// clang-format on
CAPELINE_ENUM(LevelProgStatusType, CAPELINE_LEVEL_PROG_STATUS_TYPES)

// clang-format off
#define CAPELINE_ADS_IMPRESSION_STATUS_TYPES(X, T)                            \
  X(T, Load, 0) X(T, Show, 1) X(T, Click, 2) X(T, Close, 3) X(T, Complete, 4)
// clang-format on
CAPELINE_ENUM(AdsImpressionStatusType, CAPELINE_ADS_IMPRESSION_STATUS_TYPES)

// clang-format off
#define CAPELINE_INTERACTION_STATUS_TYPES(X, T)      \
  X(T, Shown, 0) X(T, Clicked, 1) X(T, Completed, 2)
// clang-format on
CAPELINE_ENUM(InteractionStatusType, CAPELINE_INTERACTION_STATUS_TYPES)

// The services that receive events, used as a bit set: 3 sends to both.
// clang-format off
#define CAPELINE_SDK_TYPES(X, T)                           \
  X(T, None, 0) X(T, ByteBrew, 1) X(T, GoogleAnalytics, 2)
// clang-format on
CAPELINE_ENUM(SDKType, CAPELINE_SDK_TYPES)

inline constexpr int kPurchasableGameItemTypeCount =
    static_cast<int>(EnumTraits<PurchasableGameItemType>::values.size());

}  // namespace KorvaneMonetization::EventsTracking
