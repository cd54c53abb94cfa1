// The game's shared vocabulary: hero forms, segment categories, segment kinds, animation tags
// and skin rarities. The numbers are part of the data format: hero data, shop data, level
// text and the saved hero level list store or index by them, so they never change.
#pragma once

#include "platform/core/EnumTraits.h"

// Hero forms. Boy is the plain starting form, Superman the timed power; both always count
// as available.
// clang-format off
#define CAPELINE_SUPER_HERO_TYPES(X, T)                                                            \
  X(T, Boy, 0) X(T, Spiderman, 1) X(T, Ironman, 2) X(T, Aquaman, 3) X(T, Flash, 4) X(T, Batman, 5) \
  X(T, Hulk, 6) X(T, Superman, 7) X(T, Wolverine, 8) X(T, Iceman, 9) X(T, CaptainAmerica, 10)      \
  X(T, GreenLantern, 11) X(T, Tornadoman, 12) X(T, Antman, 13)
// clang-format on
CAPELINE_ENUM(SuperHeroType, CAPELINE_SUPER_HERO_TYPES)

// The locomotion category of a segment (a platform's platformCategory).
// clang-format off
#define CAPELINE_BEHAVIOR_TYPES(X, T)                                                               \
  X(T, None, 0) X(T, Running, 1) X(T, Crawling, 2) X(T, Swimming, 3) X(T, Edge, 4) X(T, Landing, 5) \
  X(T, Flying, 6) X(T, LadderClimbing, 7) X(T, AllStop, 8) X(T, HulkSmash, 9)
// clang-format on
CAPELINE_ENUM(BehaviorType, CAPELINE_BEHAVIOR_TYPES)

// The kind of a course segment. None (34) is the value for no platform.
// clang-format off
#define CAPELINE_PLATFORM_TYPES(X, T)                                                               \
  X(T, SmallRoad, 0) X(T, MediumRoad, 1) X(T, LongRoad, 2) X(T, SlopeRoad, 3) X(T, Container, 4)    \
  X(T, TankRoad, 5) X(T, EnemyDrone, 6) X(T, BrokenBridge, 7) X(T, Train, 8) X(T, Pool_Building, 9) \
  X(T, L_Pool_Building, 10) X(T, L_Building_Set_A, 11) X(T, Building_Set_A, 12)                     \
  X(T, T_Building_Set_A, 13) X(T, L_T_Building_Set_A, 14) X(T, L_Building_Set_B, 15)                \
  X(T, Building_Set_B, 16) X(T, T_Building_Set_B, 17) X(T, L_T_Building_Set_B, 18)                  \
  X(T, Building_Set_C, 19) X(T, L_Building_Set_C, 20) X(T, T_Building_Set_C, 21)                    \
  X(T, L_T_Building_Set_C, 22) X(T, L_Building_Set_D, 23) X(T, Building_Set_D, 24)                  \
  X(T, T_Building_Set_B_HVAC, 25) X(T, L_T_Pool_Building, 26) X(T, T_Pool_Building, 27)             \
  X(T, FinishPoint, 28) X(T, EnemyShortRoad, 29) X(T, SmallCrackedRoad1, 30)                        \
  X(T, SmallCrackedRoad2, 31) X(T, SmallCrackedRoad3, 32) X(T, SmallRoadWithGutter1, 33)            \
  X(T, None, 34) X(T, SmallRoadWithBridge, 35) X(T, CraterWithPlanks, 36) X(T, RiverWithRubble, 37) \
  X(T, Stairs, 38) X(T, UnevenGroundWithPlanks, 39) X(T, VillainGate, 40)                           \
  X(T, DestroyedShipCrater, 41) X(T, BuildingDamagedFromSide, 42) X(T, IceBeamMachine, 43)          \
  X(T, QuickSand, 44) X(T, BuildingWithEnemyBarriers, 45) X(T, FaultyRoad, 46)                      \
  X(T, T_Building_Set_D, 47) X(T, L_T_Building_Set_D, 48) X(T, L_Building_Set_E, 49)                \
  X(T, Building_Set_E, 50) X(T, T_Building_Set_E, 51) X(T, L_T_Building_Set_E, 52)                  \
  X(T, Crashed_Cars, 53) X(T, Crashed_Cars_Fire, 54) X(T, Building_Set_E_HVAC, 55)                  \
  X(T, L_Building_Set_D_1_HVAC, 56) X(T, Building_Set_C_VG, 57) X(T, Building_Set_D_1_HVAC, 58)     \
  X(T, Road_Blockers, 59) X(T, Ground_Trail_Crater, 60) X(T, L_Building_Set_E_HVAC, 61)             \
  X(T, BombCrater, 62) X(T, Sloped_Building_Set_B, 63) X(T, T_Building_Set_C_HVAC, 64)              \
  X(T, T_Building_Set_E_HVAC, 65) X(T, B_Building_Set_E, 66) X(T, B_T_Building_Set_E, 67)           \
  X(T, BrokenBridgeCrater, 68) X(T, DownhillSlope, 69) X(T, E_Building_Set_B, 70)                   \
  X(T, E_Building_Set_D, 71) X(T, E_Building_Set_E, 72) X(T, E_T_Building_Set_A, 73)                \
  X(T, E_T_Building_Set_C, 74) X(T, E_T_Building_Set_E, 75) X(T, Steel_Gates, 76)                   \
  X(T, Wood_Rubble_On_Fire, 77) X(T, Concrete_Wall, 78) X(T, Wooden_Boxes, 79)                      \
  X(T, PoliceBarriersWire, 80)
// clang-format on
CAPELINE_ENUM(PlatformType, CAPELINE_PLATFORM_TYPES)

// Tags carried by animation-state handlers.
// clang-format off
#define CAPELINE_ANIMATION_STATES(X, T)                                                   \
  X(T, None, 0) X(T, BatmanGlide, 1) X(T, SuperHeroSwimming, 2) X(T, SuperHeroFalling, 3)
// clang-format on
CAPELINE_ENUM(AnimationStates, CAPELINE_ANIMATION_STATES)

// Rarity of a shop skin.
// clang-format off
#define CAPELINE_SUPER_HERO_SKIN_TYPES(X, T)  \
  X(T, Common, 0) X(T, Rare, 1) X(T, Epic, 2)
// clang-format on
CAPELINE_ENUM(SuperHeroSkinType, CAPELINE_SUPER_HERO_SKIN_TYPES)

// Number of hero forms (entries of the hero data and of the saved hero level list).
inline constexpr int kSuperHeroCount = static_cast<int>(EnumTraits<SuperHeroType>::values.size());
// Number of segment kinds (entries of every speed table).
inline constexpr int kPlatformTypeCount = static_cast<int>(EnumTraits<PlatformType>::values.size());
static_assert(kSuperHeroCount == 14 && kPlatformTypeCount == 81);
