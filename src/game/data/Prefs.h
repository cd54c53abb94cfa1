// Prefs: every persisted value of the player, read and written straight through the
// preference store (Platform::PreferenceStore::Current()).
//
// Each value is a static property: a getter named after the property and a setter with
// "Set" in front (UserCash() / SetUserCash(int)). Nothing is cached: every getter reads the
// store and every setter writes it at once. Booleans are stored as 1 or 0 and read true only
// when the stored integer is exactly 1. A few setters raise the value to a floor.
//
// The compound values live here too, so that every reader and writer handles them alike:
// the hero level list "HERO_LEVEL" (one entry per SuperHeroType: -1 locked, 0 to 10 the
// upgrade level) and the per-form skin records (six entries under the form's name: -1 not
// owned, 1 owned, 2 owned and worn). Reading a missing or malformed list never fails: an
// unreadable entry reads as -1 and one error line is logged; the next write stores a
// well-formed list that keeps every readable entry.
//
// Also here: the country names matched against the player's location and the display names
// given to computer racers.
#pragma once

#include <array>
#include <limits>
#include <string>
#include <string_view>

#include "game/data/Enums.h"

namespace AddOns {

class Prefs {
 public:
  // The store keys. Three differ from their property's name: SoundsToggle, ABTest_Ads_Introduction
  // and ABTest_Start_With_Flash.
  struct Keys {
    static constexpr std::string_view UserCash = "Cash";
    static constexpr std::string_view UserLev = "Level";
    static constexpr std::string_view CurrentLevelIndexPlaying = "CurrentLevelIndexPlaying";
    static constexpr std::string_view PreviousLevelIndexCompleted = "PreviousLevelIndexCompleted";
    static constexpr std::string_view SoundsToggle = "SoundToggle";
    static constexpr std::string_view MusicToggle = "MusicToggle";
    static constexpr std::string_view HapticsToggle = "HapticsToggle";
    static constexpr std::string_view PlayerName = "PlayerName";
    static constexpr std::string_view PlayerCountryIndex = "PlayerCountryIndex";
    static constexpr std::string_view InterCallCount = "InterCallCount";
    static constexpr std::string_view AB_InterstitialAdGap = "AB_InterstitialAdGap";
    static constexpr std::string_view AB_InterstitialAdAfterLevelCount = "AB_InterstitialAdAfterLevelCount";
    static constexpr std::string_view ABTest_Ads_Introduction = "ABTest_Ads_Interval";
    static constexpr std::string_view ABTest_AudioAds = "ABTest_AudioAds";
    static constexpr std::string_view ABTest_Start_With_Flash = "ABTest_StartWithFlash";
    static constexpr std::string_view ABTest_Short_Levels = "ABTest_Short_Levels";
    static constexpr std::string_view ABTest_Faster_Unlock_Progression = "ABTest_Faster_Unlock_Progression";
    static constexpr std::string_view ABTest_ShowNoInternetPanel = "ABTest_ShowNoInternetPanel";
    static constexpr std::string_view ABTest_ShowConversionIndicator = "ABTest_ShowConversionIndicator";
    static constexpr std::string_view ABTest_AI_Difficulty = "ABTest_AI_Difficulty";
    static constexpr std::string_view ABTest_LevelFail_Forgiving = "ABTest_LevelFail_Forgiving";
    static constexpr std::string_view HI_UserCash = "HI_UserCash";
    static constexpr std::string_view AB_InterstitialAdIntroLev = "AB_InterstitialAdIntroLev";
    static constexpr std::string_view PreviousLevelPlayed = "PreviousLevelPlayed";
    static constexpr std::string_view TutorialNode = "TutorialNode";
    static constexpr std::string_view ArcadeIdlePlayedCount = "ArcadeIdlePlayedCount";
    static constexpr std::string_view InstallDay = "InstallDay";
    static constexpr std::string_view InterShownCount = "InterShownCount";
    static constexpr std::string_view ABTest_Level_Design_Direction = "ABTest_Level_Design_Direction";
    static constexpr std::string_view ABTest_ShowHI_Button = "ABTest_ShowHI_Button";
    static constexpr std::string_view HeroLevel = "HERO_LEVEL";
    // (The skin records use each form's name as their key: SkinRecordKey.)

    // Keys that other subsystems read and write directly, listed here so that no two of them
    // use one key for different things. Their meaning belongs to their owners.
    static constexpr std::string_view SessionCount = "SessionCount";
    static constexpr std::string_view TotalPlayTime = "TotalPlayTime";
    static constexpr std::string_view UserTransactionCountSoFar = "UserTransactionCountSoFar";
    static constexpr std::string_view InstallSource = "InstallSource";
    static constexpr std::string_view FirstTime_KV_EventsTrackerRun = "FirstTime_KV_EventsTrackerRun";
    static constexpr std::string_view ShowAppOpenAfterwards = "ShowAppOpenAfterwards";
    static constexpr std::string_view IsNotEuorup = "IsNotEuorup";
    static constexpr std::string_view AlwaysInitializeAdmob = "AlwaysInitializeAdmob";
    static constexpr std::string_view ABTest_Ads_Interval_conducted = "ABTest_Ads_Interval_conducted";
    static constexpr std::string_view ABTest_Ads_Introduction_conducted = "ABTest_Ads_Introduction_conducted";
    static constexpr std::string_view ABTest_AudioAds_conducted = "ABTest_AudioAds_conducted";
    static constexpr std::string_view ABTest_Short_Levels_conducted = "ABTest_Short_Levels_conducted";
    static constexpr std::string_view ABTest_Faster_Progression_conducted = "ABTest_Faster_Progression_conducted";
    static constexpr std::string_view ABTest_ShowNoInternetPanel_conducted = "ABTest_ShowNoInternetPanel_conducted";
    static constexpr std::string_view ABTest_InterAds_AfterLevel_Count_conducted =
        "ABTest_InterAds_AfterLevel_Count_conducted";
    static constexpr std::string_view ABTest_ShowConversionIndicator_conducted =
        "ABTest_ShowConversionIndicator_conducted";
    static constexpr std::string_view ABTest_AI_Difficulty_conducted = "ABTest_AI_Difficulty_conducted";
    static constexpr std::string_view ABTest_LevelFail_Forgiving_conducted = "ABTest_LevelFail_Forgiving_conducted";
    static constexpr std::string_view ABTest_Start_With_Flash_conducted = "ABTest_Start_With_Flash_conducted";
    static constexpr std::string_view FireLvlCompleted = "FireLvlCompleted";
    static constexpr std::string_view FireInterAd = "FireInterAd";
    static constexpr std::string_view FireVideoAd = "FireVideoAd";
  };

  // Progress and settings.
  static int UserCash();  // default 0; stored at least 0
  static void SetUserCash(int value);
  static int UserLev();  // default 1
  static void SetUserLev(int value);
  static int CurrentLevelIndexPlaying();  // default: the current UserLev
  static void SetCurrentLevelIndexPlaying(int value);
  static int PreviousLevelIndexCompleted();  // default 0
  static void SetPreviousLevelIndexCompleted(int value);
  static bool SoundsToggle();  // default on
  static void SetSoundsToggle(bool value);
  static bool MusicToggle();  // default on
  static void SetMusicToggle(bool value);
  static bool HapticsToggle();  // default on
  static void SetHapticsToggle(bool value);
  static std::string PlayerName();  // default "你"
  // Stores the name cut to its first PlayerNameMaxLength characters.
  static void SetPlayerName(std::string_view value);
  static int PlayerCountryIndex();  // default -1
  static void SetPlayerCountryIndex(int value);
  static int InterCallCount();  // default 0
  static void SetInterCallCount(int value);

  // Experiment assignments.
  static int AB_InterstitialAdGap();  // default 25; stored at least 25
  static void SetAB_InterstitialAdGap(int value);
  static int AB_InterstitialAdAfterLevelCount();  // default 1; stored at least 1
  static void SetAB_InterstitialAdAfterLevelCount(int value);
  static int ABTest_Ads_Introduction();  // default 1
  static void SetABTest_Ads_Introduction(int value);
  static bool ABTest_AudioAds();
  static void SetABTest_AudioAds(bool value);
  static bool ABTest_Start_With_Flash();
  static void SetABTest_Start_With_Flash(bool value);
  static bool ABTest_Short_Levels();
  static void SetABTest_Short_Levels(bool value);
  static int ABTest_Faster_Unlock_Progression();  // default 0
  static void SetABTest_Faster_Unlock_Progression(int value);
  static bool ABTest_ShowNoInternetPanel();
  static void SetABTest_ShowNoInternetPanel(bool value);
  static bool ABTest_ShowConversionIndicator();
  static void SetABTest_ShowConversionIndicator(bool value);
  static bool ABTest_AI_Difficulty();
  static void SetABTest_AI_Difficulty(bool value);
  static bool ABTest_LevelFail_Forgiving();
  static void SetABTest_LevelFail_Forgiving(bool value);

  // Declared accessors that no screen uses at present.
  static int HI_UserCash();  // default 0; stored at least 0
  static void SetHI_UserCash(int value);
  static int AB_InterstitialAdIntroLev();  // default 1; stored at least 1
  static void SetAB_InterstitialAdIntroLev(int value);
  static int PreviousLevelPlayed();  // default 1
  static void SetPreviousLevelPlayed(int value);
  static int TutorialNode();
  static void SetTutorialNode(int value);
  static int ArcadeIdlePlayedCount();
  static void SetArcadeIdlePlayedCount(int value);
  static int InstallDay();
  static void SetInstallDay(int value);
  static int InterShownCount();
  static void SetInterShownCount(int value);
  static bool ABTest_Level_Design_Direction();
  static void SetABTest_Level_Design_Direction(bool value);
  static bool ABTest_ShowHI_Button();
  static void SetABTest_ShowHI_Button(bool value);

  // Player names are at most this many characters (Unicode code points).
  static constexpr std::size_t PlayerNameMaxLength = 9;
  // `name` cut to its first PlayerNameMaxLength characters, never inside a UTF-8 sequence.
  static std::string CutPlayerName(std::string_view name);

  // The hero level list, one entry per SuperHeroType value.
  using HeroLevelList = std::array<int, kSuperHeroCount>;
  // The text a missing list is created with: every entry "-1".
  static std::string NewHeroLevelList();
  // Creates the list with every entry -1 when the key is missing.
  static void CreateHeroLevelListIfMissing();
  static HeroLevelList HeroLevels();
  // The stored entry of `type`; -1 when it cannot be read (or `type` is not a form).
  static int HeroLevel(SuperHeroType type);
  static void SetHeroLevels(const HeroLevelList& levels);
  // Writes one entry, keeping every other readable entry.
  static void SetHeroLevel(SuperHeroType type, int level);

  // The skin record of one form: six slots.
  static constexpr int SkinSlotCount = 6;
  using SkinRecord = std::array<int, SkinSlotCount>;
  // The record's key: the form's name ("Spiderman").
  static std::string_view SkinRecordKey(SuperHeroType type);
  // The text a missing record is created with: slot 0 owned and worn for Spiderman to Hulk,
  // nothing owned for the other forms.
  static std::string NewSkinRecord(SuperHeroType type);
  // Creates the record of every form whose key is missing.
  static void CreateMissingSkinRecords();
  static SkinRecord SkinRecordOf(SuperHeroType type);
  static void SetSkinRecord(SuperHeroType type, const SkinRecord& record);

  // Lower-case names of countries, regions and a few organisations, matched exactly.
  static const std::array<std::string_view, 263> countryNames;
  // Display names for computer racers; repeated names are entries of their own.
  static const std::array<std::string_view, 109> RandomPlayerNames;
};

// value + amount, held at the ends of int instead of wrapping round: a stored count or cash
// near INT_MAX stays there rather than turning negative.
constexpr int SaturatingAdd(int value, int amount) {
  int sum = 0;
  if (__builtin_add_overflow(value, amount, &sum)) return amount > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
  return sum;
}

}  // namespace AddOns
