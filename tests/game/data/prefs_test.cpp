/*
 * Exercises the saved player settings through Prefs, comparing what its getters and setters do
 * with what lies in the key-value store. Two tables describe the integer and boolean properties,
 * and the general tests loop over them, so a property is covered once it has a row. Hero levels
 * and skin records are comma-separated lists under single keys; they have to be created first, and
 * damaged ones read as -1 until the next write repairs them. The fixture's store and log are used
 * by the tests to plant values and to count error lines. The last tests compare all keys with each
 * other and check the fixed name tables.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "game/data/Prefs.h"
#include "support/PrefsFixture.h"

namespace {

using AddOns::Prefs;
using Platform::LogLevel;

// Adds nothing of its own; it gives these tests their suite name, while the store and the log come
// from the shared fixture.
struct PrefsTest : Tests::PrefsFixture {};

// Describes one integer property. Plain function pointers are enough because the Prefs accessors
// need no object. freshValue is what the getter returns while nothing is stored.
struct IntProperty {
  const char* name;
  std::string_view key;
  int (*get)();
  void (*set)(int);
  int freshValue;
};

// The boolean counterpart. The store holds such a property as an integer, 1 for true and 0 for
// false.
struct BoolProperty {
  const char* name;
  std::string_view key;
  bool (*get)();
  void (*set)(bool);
  bool freshValue;
};

// Name and key are separate columns because they can differ: UserCash is stored under "Cash", and
// ABTest_Ads_Introduction under "ABTest_Ads_Interval". A new row also raises the key total in
// EveryKeyIsUsedOnce.
const IntProperty kIntProperties[] = {
    {"UserCash", "Cash", Prefs::UserCash, Prefs::SetUserCash, 0},
    {"UserLev", "Level", Prefs::UserLev, Prefs::SetUserLev, 1},
    {"CurrentLevelIndexPlaying", "CurrentLevelIndexPlaying", Prefs::CurrentLevelIndexPlaying,
     Prefs::SetCurrentLevelIndexPlaying, 1},
    {"PreviousLevelIndexCompleted", "PreviousLevelIndexCompleted", Prefs::PreviousLevelIndexCompleted,
     Prefs::SetPreviousLevelIndexCompleted, 0},
    {"PlayerCountryIndex", "PlayerCountryIndex", Prefs::PlayerCountryIndex, Prefs::SetPlayerCountryIndex, -1},
    {"InterCallCount", "InterCallCount", Prefs::InterCallCount, Prefs::SetInterCallCount, 0},
    {"AB_InterstitialAdGap", "AB_InterstitialAdGap", Prefs::AB_InterstitialAdGap, Prefs::SetAB_InterstitialAdGap, 25},
    {"AB_InterstitialAdAfterLevelCount", "AB_InterstitialAdAfterLevelCount", Prefs::AB_InterstitialAdAfterLevelCount,
     Prefs::SetAB_InterstitialAdAfterLevelCount, 1},
    {"ABTest_Ads_Introduction", "ABTest_Ads_Interval", Prefs::ABTest_Ads_Introduction,
     Prefs::SetABTest_Ads_Introduction, 1},
    {"ABTest_Faster_Unlock_Progression", "ABTest_Faster_Unlock_Progression", Prefs::ABTest_Faster_Unlock_Progression,
     Prefs::SetABTest_Faster_Unlock_Progression, 0},
    {"HI_UserCash", "HI_UserCash", Prefs::HI_UserCash, Prefs::SetHI_UserCash, 0},
    {"AB_InterstitialAdIntroLev", "AB_InterstitialAdIntroLev", Prefs::AB_InterstitialAdIntroLev,
     Prefs::SetAB_InterstitialAdIntroLev, 1},
    {"PreviousLevelPlayed", "PreviousLevelPlayed", Prefs::PreviousLevelPlayed, Prefs::SetPreviousLevelPlayed, 1},
    {"TutorialNode", "TutorialNode", Prefs::TutorialNode, Prefs::SetTutorialNode, 0},
    {"ArcadeIdlePlayedCount", "ArcadeIdlePlayedCount", Prefs::ArcadeIdlePlayedCount, Prefs::SetArcadeIdlePlayedCount,
     0},
    {"InstallDay", "InstallDay", Prefs::InstallDay, Prefs::SetInstallDay, 0},
    {"InterShownCount", "InterShownCount", Prefs::InterShownCount, Prefs::SetInterShownCount, 0},
};

// The three toggles for sound, music and haptics start on, and the ABTest flags start off. A new
// row changes the key total here too.
const BoolProperty kBoolProperties[] = {
    {"SoundsToggle", "SoundToggle", Prefs::SoundsToggle, Prefs::SetSoundsToggle, true},
    {"MusicToggle", "MusicToggle", Prefs::MusicToggle, Prefs::SetMusicToggle, true},
    {"HapticsToggle", "HapticsToggle", Prefs::HapticsToggle, Prefs::SetHapticsToggle, true},
    {"ABTest_AudioAds", "ABTest_AudioAds", Prefs::ABTest_AudioAds, Prefs::SetABTest_AudioAds, false},
    {"ABTest_Start_With_Flash", "ABTest_StartWithFlash", Prefs::ABTest_Start_With_Flash,
     Prefs::SetABTest_Start_With_Flash, false},
    {"ABTest_Short_Levels", "ABTest_Short_Levels", Prefs::ABTest_Short_Levels, Prefs::SetABTest_Short_Levels, false},
    {"ABTest_ShowNoInternetPanel", "ABTest_ShowNoInternetPanel", Prefs::ABTest_ShowNoInternetPanel,
     Prefs::SetABTest_ShowNoInternetPanel, false},
    {"ABTest_ShowConversionIndicator", "ABTest_ShowConversionIndicator", Prefs::ABTest_ShowConversionIndicator,
     Prefs::SetABTest_ShowConversionIndicator, false},
    {"ABTest_AI_Difficulty", "ABTest_AI_Difficulty", Prefs::ABTest_AI_Difficulty, Prefs::SetABTest_AI_Difficulty,
     false},
    {"ABTest_LevelFail_Forgiving", "ABTest_LevelFail_Forgiving", Prefs::ABTest_LevelFail_Forgiving,
     Prefs::SetABTest_LevelFail_Forgiving, false},
    {"ABTest_Level_Design_Direction", "ABTest_Level_Design_Direction", Prefs::ABTest_Level_Design_Direction,
     Prefs::SetABTest_Level_Design_Direction, false},
    {"ABTest_ShowHI_Button", "ABTest_ShowHI_Button", Prefs::ABTest_ShowHI_Button, Prefs::SetABTest_ShowHI_Button,
     false},
};

// Nothing is stored yet, so each value comes from a getter's own default. CurrentLevelIndexPlaying
// gives 1 because it falls back to the level, which itself defaults to 1.
TEST_F(PrefsTest, FreshInstallReadsEveryDefault) {
  for (const IntProperty& p : kIntProperties) EXPECT_EQ(p.get(), p.freshValue) << p.name;
  for (const BoolProperty& p : kBoolProperties) EXPECT_EQ(p.get(), p.freshValue) << p.name;
  // The name is a string and so has no row in the tables; its default is this single character.
  EXPECT_EQ(Prefs::PlayerName(), "你");
}

// Each setter writes its own key (three keys differ from the property names) and the
// getter reads it back; nothing is cached.
TEST_F(PrefsTest, EachPropertyLivesUnderItsKey) {
  for (const IntProperty& p : kIntProperties) {
    // 37 lies above the highest floor of any setter, 25, so it has to be stored unchanged for each
    // property.
    p.set(37);
    EXPECT_TRUE(store.HasKey(p.key)) << p.name;
    // -99 is the fallback for a missing key. No setter here writes it, so a value stored under
    // another key would show.
    EXPECT_EQ(store.GetInt(p.key, -99), 37) << p.name;
    // Writes past the setter; a getter that remembered 37 would fail the next check.
    store.SetInt(p.key, 41);
    EXPECT_EQ(p.get(), 41) << p.name;
  }
  for (const BoolProperty& p : kBoolProperties) {
    // Writes the opposite of the default, so the value read back cannot be the default in
    // disguise. A toggle that starts on must be stored as 0.
    p.set(!p.freshValue);
    EXPECT_EQ(store.GetInt(p.key, -99), p.freshValue ? 0 : 1) << p.name;
    EXPECT_EQ(p.get(), !p.freshValue) << p.name;
    // True must be stored as exactly 1, since the getters accept no other number as true.
    p.set(true);
    EXPECT_EQ(store.GetInt(p.key, -99), 1) << p.name;
  }
  Prefs::SetPlayerName("zara");
  EXPECT_EQ(store.GetString("PlayerName"), "zara");
}

// Differs from the C++ rule that a nonzero number is true: 2, -1 and 100 all read as false. This
// also holds for the toggles that default to true, since the default applies only to a missing
// key.
TEST_F(PrefsTest, BooleansReadTrueOnlyForExactlyOne) {
  for (int stored : {2, -1, 0, 100}) {
    for (const BoolProperty& p : kBoolProperties) {
      store.SetInt(p.key, stored);
      EXPECT_FALSE(p.get()) << p.name << " holding " << stored;
    }
  }
}

// The setters raise a low value to the floor and leave higher ones alone: an ad gap of 10 becomes
// 25, while 30 stays 30. The user level has no floor, so -3 is kept.
TEST_F(PrefsTest, FlooredSettersRaiseSmallValues) {
  struct Case { void (*set)(int); int (*get)(); int written; int stored; };
  const Case cases[] = {
      {Prefs::SetUserCash, Prefs::UserCash, -40, 0},
      {Prefs::SetUserCash, Prefs::UserCash, 5, 5},
      {Prefs::SetHI_UserCash, Prefs::HI_UserCash, -1, 0},
      {Prefs::SetAB_InterstitialAdGap, Prefs::AB_InterstitialAdGap, 10, 25},
      {Prefs::SetAB_InterstitialAdGap, Prefs::AB_InterstitialAdGap, 30, 30},
      {Prefs::SetAB_InterstitialAdIntroLev, Prefs::AB_InterstitialAdIntroLev, 0, 1},
      {Prefs::SetAB_InterstitialAdAfterLevelCount, Prefs::AB_InterstitialAdAfterLevelCount, -7, 1},
      {Prefs::SetAB_InterstitialAdAfterLevelCount, Prefs::AB_InterstitialAdAfterLevelCount, 3, 3},
      {Prefs::SetUserLev, Prefs::UserLev, -3, -3},  // no floor
  };
  // The rows share one store, but each writes its own property before reading it, so their order
  // does not matter.
  for (const Case& c : cases) {
    c.set(c.written);
    EXPECT_EQ(c.get(), c.stored) << "wrote " << c.written;
  }
}

// While it has no value of its own, the current level index reads the level, here 12. Once 4 is
// written the two are separate, and raising the level to 13 no longer changes it.
TEST_F(PrefsTest, CurrentLevelFollowsLevelUntilWritten) {
  store.SetInt("Level", 12);
  EXPECT_EQ(Prefs::CurrentLevelIndexPlaying(), 12);
  Prefs::SetCurrentLevelIndexPlaying(4);
  Prefs::SetUserLev(13);
  EXPECT_EQ(Prefs::CurrentLevelIndexPlaying(), 4);
}

// Plain properties need no setup after an erase, as their getters supply the defaults. The hero
// level list and skin records have no key until the create functions run again.
TEST_F(PrefsTest, EraseAllRestoresDefaultsAndCompoundValuesAreCreatedAgain) {
  Prefs::SetUserCash(900);
  Prefs::SetSoundsToggle(false);
  // Creates the list before a level is set in it, so there is stored progress for the erase to
  // remove.
  Prefs::CreateHeroLevelListIfMissing();
  Prefs::SetHeroLevel(SuperHeroType::Flash, 3);
  Prefs::CreateMissingSkinRecords();
  // Erases the store directly, without telling Prefs; the checks below therefore also show that no
  // old value is remembered.
  store.DeleteAll();
  EXPECT_EQ(Prefs::UserCash(), 0);
  EXPECT_TRUE(Prefs::SoundsToggle());
  // The reads just above must not bring the list back; only the create call or a write does.
  EXPECT_FALSE(store.HasKey("HERO_LEVEL"));
  Prefs::CreateHeroLevelListIfMissing();
  Prefs::CreateMissingSkinRecords();
  // Fourteen entries, one per form, all -1: the level 3 given to Flash is gone.
  EXPECT_EQ(store.GetString("HERO_LEVEL"), "-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1");
  EXPECT_EQ(store.GetString("Spiderman"), "2,-1,-1,-1,-1,-1");
}

// The limit is nine characters, not nine bytes. Twelve Chinese characters are cut to nine, which
// take 27 bytes in UTF-8, and in "ab😀cdefghij" the emoji counts as one, so the text ends after h.
TEST_F(PrefsTest, PlayerNameIsCutToNineCharactersNeverInsideOne) {
  struct Case { std::string written; std::string stored; };
  const Case cases[] = {
      {"ninechars", "ninechars"},
      {"tencharsxx", "tencharsx"},
      {"你好你好你好你好你好你好", "你好你好你好你好你"},  // 3-byte characters count once
      {"ab😀cdefghij", "ab😀cdefgh"},                 // a 4-byte character counts once
      {"", ""},
  };
  for (const Case& c : cases) {
    // The empty name is stored as written and reads back empty; the default name applies only
    // while no name is stored.
    Prefs::SetPlayerName(c.written);
    EXPECT_EQ(Prefs::PlayerName(), c.stored);
  }
}

// Checks the exact texts, as they are the stored format. A skin record has six entries; for a shop
// hero the first starts at 2 and the rest at -1, and for other forms all six start at -1.
TEST_F(PrefsTest, CompoundValuesAreCreatedWithTheirFixedTexts) {
  EXPECT_EQ(Prefs::NewHeroLevelList(), "-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1");
  for (SuperHeroType type : EnumTraits<SuperHeroType>::values) {
    // Numbers 1 to 6, both ends included, so Hulk (6) is in and Superman (7) is out.
    bool shopHero = static_cast<int>(type) >= 1 && static_cast<int>(type) <= 6;
    EXPECT_EQ(Prefs::NewSkinRecord(type), shopHero ? "2,-1,-1,-1,-1,-1" : "-1,-1,-1,-1,-1,-1") << EnumName(type);
  }
  // Creation never overwrites an existing value.
  store.SetString("HERO_LEVEL", "-1,0,3,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1");
  // Planted before the create calls, as one record that exists among others that are missing.
  store.SetString("Hulk", "1,2,-1,-1,-1,-1");
  Prefs::CreateHeroLevelListIfMissing();
  Prefs::CreateMissingSkinRecords();
  // The third entry of the planted list belongs to Ironman, whose number is 2, so the 3 must have
  // survived the create call.
  EXPECT_EQ(Prefs::HeroLevel(SuperHeroType::Ironman), 3);
  EXPECT_EQ(store.GetString("Hulk"), "1,2,-1,-1,-1,-1");
  // Each record is looked up on its own: the one for Hulk is left alone while those for Antman and
  // Boy are filled in.
  EXPECT_EQ(store.GetString("Antman"), "-1,-1,-1,-1,-1,-1");
  EXPECT_EQ(store.GetString("Boy"), "-1,-1,-1,-1,-1,-1");
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// A missing or malformed hero level list never fails a reader: unreadable entries read as
// locked, one error line says what is stored, and the next writer stores a sound list that
// keeps every readable entry.
TEST_F(PrefsTest, MalformedHeroLevelListReadsLockedAndIsRepairedOnWrite) {
  // stored is optional to keep an absent key apart from a key that holds an empty text; both must
  // read as locked.
  struct Case {
    const char* what;
    std::optional<std::string> stored;
    int flashLevel;          // read of entry 4
    std::string afterWrite;  // after SetHeroLevel(Hulk, 2)
  };
  // Follow "too short": only entries 0 to 2 exist, so entry 4 reads -1, and the write keeps
  // -1,0,4, pads the rest with -1 and puts 2 at entry 6. In "too long" the fifteenth entry, 9, is
  // dropped. Stray spaces and a plus sign still give readable numbers, yet the list counts as
  // malformed and is logged.
  const Case cases[] = {
      {"missing", std::nullopt, -1, "-1,-1,-1,-1,-1,-1,2,-1,-1,-1,-1,-1,-1,-1"},
      {"empty", "", -1, "-1,-1,-1,-1,-1,-1,2,-1,-1,-1,-1,-1,-1,-1"},
      {"too short", "-1,0,4", -1, "-1,0,4,-1,-1,-1,2,-1,-1,-1,-1,-1,-1,-1"},
      {"not a number", "-1,0,0,0,x,0,0,-1,0,0,0,0,0,5", -1, "-1,0,0,0,-1,0,2,-1,0,0,0,0,0,5"},
      {"too long", "-1,0,0,0,7,0,0,-1,0,0,0,0,0,5,9", 7, "-1,0,0,0,7,0,2,-1,0,0,0,0,0,5"},
      {"stray spaces and signs", " -1, +0,0,0, 8 ,0,0,-1,0,0,0,0,0,5,", 8, "-1,0,0,0,8,0,2,-1,0,0,0,0,0,5"},
  };
  for (const Case& c : cases) {
    // Erasing first makes the "missing" row real and keeps the list repaired in the previous row
    // out of this one.
    store.DeleteAll();
    if (c.stored) store.SetString("HERO_LEVEL", *c.stored);
    // Cleared for each row, so the count below covers a single read.
    log.Clear();
    EXPECT_EQ(Prefs::HeroLevel(SuperHeroType::Flash), c.flashLevel) << c.what;
    // Counted before the write, so that whatever SetHeroLevel logs about the same damaged list is
    // not included.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << c.what;
    EXPECT_TRUE(log.Contains("HERO_LEVEL")) << c.what;
    // Changes entry 6 only but stores all fourteen entries, which is what repairs the list.
    Prefs::SetHeroLevel(SuperHeroType::Hulk, 2);
    EXPECT_EQ(store.GetString("HERO_LEVEL"), c.afterWrite) << c.what;
    // Starts the count afresh to show that the repaired list is read without an error.
    log.Clear();
    EXPECT_EQ(Prefs::HeroLevel(SuperHeroType::Hulk), 2) << c.what;
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << c.what;
  }
}

// The counterpart to the damaged lists: a full list of fourteen numbers gives no log line of any
// level, not just no errors.
TEST_F(PrefsTest, WellFormedHeroLevelListReadsWithoutLog) {
  store.SetString("HERO_LEVEL", "-1,0,1,2,3,4,5,-1,6,7,8,9,10,0");
  Prefs::HeroLevelList levels = Prefs::HeroLevels();
  EXPECT_EQ(levels[6], 5);
  EXPECT_EQ(levels[12], 10);
  // 14 is one past the last form. It reads as locked without being logged, because the stored list
  // is not at fault.
  EXPECT_EQ(Prefs::HeroLevel(static_cast<SuperHeroType>(14)), -1);  // not a form
  EXPECT_EQ(log.lines().size(), 0u);
}

// In "1,2,zz" the first two entries are readable, the third is not and three are missing, so the
// last four all become -1. The whole problem gives one error line.
TEST_F(PrefsTest, MalformedSkinRecordReadsNotOwnedAndIsRepairedOnWrite) {
  store.SetString("Batman", "1,2,zz");
  Prefs::SkinRecord record = Prefs::SkinRecordOf(SuperHeroType::Batman);
  EXPECT_EQ(record, (Prefs::SkinRecord{1, 2, -1, -1, -1, -1}));
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains("Batman"));
  // Changes the repaired copy and writes it back whole; the store then holds six entries again,
  // with the readable 1 and 2 kept.
  record[3] = 1;
  Prefs::SetSkinRecord(SuperHeroType::Batman, record);
  EXPECT_EQ(store.GetString("Batman"), "1,2,-1,1,-1,-1");

  // Cleared so that the next count is for the absent record alone. Reading it gives six times -1
  // plus an error, which is why CreateMissingSkinRecords should run before records are read.
  log.Clear();
  EXPECT_EQ(Prefs::SkinRecordOf(SuperHeroType::Iceman), (Prefs::SkinRecord{-1, -1, -1, -1, -1, -1}));
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);  // missing
}

// One key, one meaning: no property, compound value or other subsystem's key shares a key.
TEST(PrefsKeys, EveryKeyIsUsedOnce) {
  using K = Prefs::Keys;
  // Lists the keys that have no row in the two property tables; the tables and the skin records
  // are added below.
  std::vector<std::string_view> keys = {K::PlayerName, K::HeroLevel, K::SessionCount, K::TotalPlayTime,
                                        K::UserTransactionCountSoFar, K::InstallSource,
                                        K::FirstTime_KV_EventsTrackerRun, K::ShowAppOpenAfterwards, K::IsNotEuorup,
                                        K::AlwaysInitializeAdmob, K::ABTest_Ads_Interval_conducted,
                                        K::ABTest_Ads_Introduction_conducted, K::ABTest_AudioAds_conducted,
                                        K::ABTest_Short_Levels_conducted, K::ABTest_Faster_Progression_conducted,
                                        K::ABTest_ShowNoInternetPanel_conducted,
                                        K::ABTest_InterAds_AfterLevel_Count_conducted,
                                        K::ABTest_ShowConversionIndicator_conducted, K::ABTest_AI_Difficulty_conducted,
                                        K::ABTest_LevelFail_Forgiving_conducted, K::ABTest_Start_With_Flash_conducted,
                                        K::FireLvlCompleted, K::FireInterAd, K::FireVideoAd};
  for (const IntProperty& p : kIntProperties) keys.push_back(p.key);
  for (const BoolProperty& p : kBoolProperties) keys.push_back(p.key);
  // A skin record is stored under a key of its own for each form, such as "Hulk", so a property
  // key equal to one of these would overwrite the record.
  for (SuperHeroType type : EnumTraits<SuperHeroType>::values) keys.push_back(Prefs::SkinRecordKey(type));
  // Sorting puts equal keys side by side, so looking at neighbours is enough to find a duplicate.
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
  // The 30 are 17 integer and 12 boolean properties plus the player name; with 1, 22 and 14 the
  // total is 67. A new key has to be added to the list or a table and to this sum.
  EXPECT_EQ(keys.size(), 30u + 1u + 22u + 14u);  // properties, hero levels, other owners, skin records
}

// Pins sizes, both ends and some unusual entries. Spellings such as "northen cyprus" and
// "uzbekistn" are expected as they stand, so tidying the tables fails this test.
TEST(PrefsTables, NameTablesHoldEveryEntryAsListed) {
  EXPECT_EQ(Prefs::countryNames.size(), 263u);
  EXPECT_EQ(Prefs::countryNames.front(), "abkhazia");
  EXPECT_EQ(Prefs::countryNames[29], "bhutan 1");
  EXPECT_EQ(Prefs::countryNames.back(), "zimbabwe");
  for (std::string_view odd : {"hong-kong", "northen cyprus", "uzbekistn", "nato", "european union"})
    EXPECT_NE(std::find(Prefs::countryNames.begin(), Prefs::countryNames.end(), odd), Prefs::countryNames.end())
        << odd;

  EXPECT_EQ(Prefs::RandomPlayerNames.size(), 109u);
  EXPECT_EQ(Prefs::RandomPlayerNames.front(), "zephyr");
  EXPECT_EQ(Prefs::RandomPlayerNames.back(), "jareth");
  // times is signed because std::count returns a signed number, which avoids a mixed comparison.
  struct Repeat { std::string_view name; long times; };
  // Repeated names are part of the table and must not be merged. Whole entries are compared, so
  // "zephyr" counts once although other names begin with it.
  for (Repeat r : {Repeat{"zephyrus", 3}, {"zephyra", 2}, {"zephyrine", 2}, {"maelis", 2}, {"leocadia", 2},
                   {"fiora", 2}, {"zephyr", 1}})
    EXPECT_EQ(std::count(Prefs::RandomPlayerNames.begin(), Prefs::RandomPlayerNames.end(), r.name), r.times)
        << r.name;
}

}  // namespace
