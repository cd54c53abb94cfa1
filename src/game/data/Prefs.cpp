/*
 * Gives typed access to the saved settings and progress, with each call going straight to the
 * current PreferenceStore and nothing cached here. Scalars are stored as integers or strings with
 * a default for an absent key, and several setters clamp before writing. Hero levels and skin
 * records are fixed-length integer lists kept as comma-joined text, which ReadList and WriteList
 * convert. The two Create functions should run before those lists are read, since reading an
 * absent list logs an error and yields -1 throughout.
 */
#include "game/data/Prefs.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "platform/prefs/PreferenceStore.h"

namespace AddOns {

namespace {

// Fetched anew on each access, so replacing the current store takes effect at once.
Platform::PreferenceStore& Store() { return Platform::PreferenceStore::Current(); }

int GetInt(std::string_view key, int defaultValue) { return Store().GetInt(key, defaultValue); }
void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
// Only a stored 1 reads as true; any other number, such as 2, is false even where the default is
// true.
bool GetBool(std::string_view key, bool defaultValue) { return Store().GetInt(key, defaultValue ? 1 : 0) == 1; }
void SetBool(std::string_view key, bool value) { Store().SetInt(key, value ? 1 : 0); }

// Writes no spaces and no trailing comma, so {2, -1, -1} becomes "2,-1,-1", the form ReadList
// splits.
std::string JoinList(const int* entries, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    if (i) text += ',';
    text += std::to_string(entries[i]);
  }
  return text;
}

// Reads a stored list of N integers joined with ",". Entries that are missing or not
// integers read as -1, and one error line names the key and what it holds.
template <std::size_t N>
std::array<int, N> ReadList(std::string_view key) {
  std::array<int, N> entries;
  // Filled before parsing, so entries the text never reaches stay -1. A piece that fails to parse
  // also relies on this, provided TryParseInt32 leaves its output alone on failure.
  entries.fill(-1);
  if (!Store().HasKey(key)) {
    Platform::Log::Error("Prefs: \"" + std::string(key) + "\" is missing; every entry reads as -1");
    return entries;
  }
  std::string text = Store().GetString(key);
  // A view into text, which must therefore stay alive and unchanged until the loop ends.
  std::string_view rest = text;
  std::size_t count = 0;
  bool wellFormed = true;
  while (true) {
    std::size_t comma = rest.find(',');
    std::string_view piece = rest.substr(0, comma);
    // Pieces beyond N are counted but not stored, so an overlong list keeps its first N values and
    // is still reported. With N = 3, "2,x" ends with count 2 and wellFormed false, and reads as 2,
    // -1, -1.
    if (count < N) {
      if (!Text::TryParseInt32(piece, entries[count])) wellFormed = false;
    }
    ++count;
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  if (!wellFormed || count != N) {
    // Caps the quoted value so that a damaged, very long entry cannot flood the log.
    constexpr std::size_t kShown = 120;
    std::string shown(Text::FirstCharacters(text, kShown));
    if (shown.size() < text.size()) shown += "...";
    Platform::Log::Error("Prefs: \"" + std::string(key) + "\" holds \"" + shown + "\", not " + std::to_string(N) +
                         " integers joined with \",\"; unreadable entries read as -1");
  }
  return entries;
}

template <std::size_t N>
void WriteList(std::string_view key, const std::array<int, N>& entries) {
  Store().SetString(key, JoinList(entries.data(), N));
}

int IndexOf(SuperHeroType type) { return EnumTraits<SuperHeroType>::IndexOf(type); }

}  // namespace

int Prefs::UserCash() { return GetInt(Keys::UserCash, 0); }
// A balance that would go negative is stored as 0, so overspending 50 from 30 leaves 0 rather than
// -20. The getter does not clamp.
void Prefs::SetUserCash(int value) { SetInt(Keys::UserCash, std::max(value, 0)); }
int Prefs::UserLev() { return GetInt(Keys::UserLev, 1); }
void Prefs::SetUserLev(int value) { SetInt(Keys::UserLev, value); }
// Follows UserLev until a value of its own is written; with neither key stored it returns 1.
int Prefs::CurrentLevelIndexPlaying() { return GetInt(Keys::CurrentLevelIndexPlaying, UserLev()); }
void Prefs::SetCurrentLevelIndexPlaying(int value) { SetInt(Keys::CurrentLevelIndexPlaying, value); }
int Prefs::PreviousLevelIndexCompleted() { return GetInt(Keys::PreviousLevelIndexCompleted, 0); }
void Prefs::SetPreviousLevelIndexCompleted(int value) { SetInt(Keys::PreviousLevelIndexCompleted, value); }
bool Prefs::SoundsToggle() { return GetBool(Keys::SoundsToggle, true); }
void Prefs::SetSoundsToggle(bool value) { SetBool(Keys::SoundsToggle, value); }
bool Prefs::MusicToggle() { return GetBool(Keys::MusicToggle, true); }
void Prefs::SetMusicToggle(bool value) { SetBool(Keys::MusicToggle, value); }
bool Prefs::HapticsToggle() { return GetBool(Keys::HapticsToggle, true); }
void Prefs::SetHapticsToggle(bool value) { SetBool(Keys::HapticsToggle, value); }
std::string Prefs::PlayerName() { return Store().GetString(Keys::PlayerName, "你"); }
// The cut happens on writing only, so PlayerName returns whatever the store holds.
void Prefs::SetPlayerName(std::string_view value) { Store().SetString(Keys::PlayerName, CutPlayerName(value)); }
int Prefs::PlayerCountryIndex() { return GetInt(Keys::PlayerCountryIndex, -1); }
void Prefs::SetPlayerCountryIndex(int value) { SetInt(Keys::PlayerCountryIndex, value); }
int Prefs::InterCallCount() { return GetInt(Keys::InterCallCount, 0); }
void Prefs::SetInterCallCount(int value) { SetInt(Keys::InterCallCount, value); }

int Prefs::AB_InterstitialAdGap() { return GetInt(Keys::AB_InterstitialAdGap, 25); }
// The floor equals the getter's default: a value of 10 is stored as 25, while 40 is kept.
void Prefs::SetAB_InterstitialAdGap(int value) { SetInt(Keys::AB_InterstitialAdGap, std::max(value, 25)); }
int Prefs::AB_InterstitialAdAfterLevelCount() { return GetInt(Keys::AB_InterstitialAdAfterLevelCount, 1); }
void Prefs::SetAB_InterstitialAdAfterLevelCount(int value) {
  SetInt(Keys::AB_InterstitialAdAfterLevelCount, std::max(value, 1));
}
int Prefs::ABTest_Ads_Introduction() { return GetInt(Keys::ABTest_Ads_Introduction, 1); }
void Prefs::SetABTest_Ads_Introduction(int value) { SetInt(Keys::ABTest_Ads_Introduction, value); }
bool Prefs::ABTest_AudioAds() { return GetBool(Keys::ABTest_AudioAds, false); }
void Prefs::SetABTest_AudioAds(bool value) { SetBool(Keys::ABTest_AudioAds, value); }
bool Prefs::ABTest_Start_With_Flash() { return GetBool(Keys::ABTest_Start_With_Flash, false); }
void Prefs::SetABTest_Start_With_Flash(bool value) { SetBool(Keys::ABTest_Start_With_Flash, value); }
bool Prefs::ABTest_Short_Levels() { return GetBool(Keys::ABTest_Short_Levels, false); }
void Prefs::SetABTest_Short_Levels(bool value) { SetBool(Keys::ABTest_Short_Levels, value); }
int Prefs::ABTest_Faster_Unlock_Progression() { return GetInt(Keys::ABTest_Faster_Unlock_Progression, 0); }
void Prefs::SetABTest_Faster_Unlock_Progression(int value) { SetInt(Keys::ABTest_Faster_Unlock_Progression, value); }
bool Prefs::ABTest_ShowNoInternetPanel() { return GetBool(Keys::ABTest_ShowNoInternetPanel, false); }
void Prefs::SetABTest_ShowNoInternetPanel(bool value) { SetBool(Keys::ABTest_ShowNoInternetPanel, value); }
bool Prefs::ABTest_ShowConversionIndicator() { return GetBool(Keys::ABTest_ShowConversionIndicator, false); }
void Prefs::SetABTest_ShowConversionIndicator(bool value) { SetBool(Keys::ABTest_ShowConversionIndicator, value); }
bool Prefs::ABTest_AI_Difficulty() { return GetBool(Keys::ABTest_AI_Difficulty, false); }
void Prefs::SetABTest_AI_Difficulty(bool value) { SetBool(Keys::ABTest_AI_Difficulty, value); }
bool Prefs::ABTest_LevelFail_Forgiving() { return GetBool(Keys::ABTest_LevelFail_Forgiving, false); }
void Prefs::SetABTest_LevelFail_Forgiving(bool value) { SetBool(Keys::ABTest_LevelFail_Forgiving, value); }

int Prefs::HI_UserCash() { return GetInt(Keys::HI_UserCash, 0); }
// A second balance under its own key, with the same floor of zero as UserCash.
void Prefs::SetHI_UserCash(int value) { SetInt(Keys::HI_UserCash, std::max(value, 0)); }
int Prefs::AB_InterstitialAdIntroLev() { return GetInt(Keys::AB_InterstitialAdIntroLev, 1); }
void Prefs::SetAB_InterstitialAdIntroLev(int value) { SetInt(Keys::AB_InterstitialAdIntroLev, std::max(value, 1)); }
int Prefs::PreviousLevelPlayed() { return GetInt(Keys::PreviousLevelPlayed, 1); }
void Prefs::SetPreviousLevelPlayed(int value) { SetInt(Keys::PreviousLevelPlayed, value); }
int Prefs::TutorialNode() { return GetInt(Keys::TutorialNode, 0); }
void Prefs::SetTutorialNode(int value) { SetInt(Keys::TutorialNode, value); }
int Prefs::ArcadeIdlePlayedCount() { return GetInt(Keys::ArcadeIdlePlayedCount, 0); }
void Prefs::SetArcadeIdlePlayedCount(int value) { SetInt(Keys::ArcadeIdlePlayedCount, value); }
int Prefs::InstallDay() { return GetInt(Keys::InstallDay, 0); }
void Prefs::SetInstallDay(int value) { SetInt(Keys::InstallDay, value); }
int Prefs::InterShownCount() { return GetInt(Keys::InterShownCount, 0); }
void Prefs::SetInterShownCount(int value) { SetInt(Keys::InterShownCount, value); }
bool Prefs::ABTest_Level_Design_Direction() { return GetBool(Keys::ABTest_Level_Design_Direction, false); }
void Prefs::SetABTest_Level_Design_Direction(bool value) { SetBool(Keys::ABTest_Level_Design_Direction, value); }
bool Prefs::ABTest_ShowHI_Button() { return GetBool(Keys::ABTest_ShowHI_Button, false); }
void Prefs::SetABTest_ShowHI_Button(bool value) { SetBool(Keys::ABTest_ShowHI_Button, value); }

// SetPlayerName stores exactly this result, so a caller can use it to learn what a name will
// become.
std::string Prefs::CutPlayerName(std::string_view name) {
  return std::string(Text::FirstCharacters(name, PlayerNameMaxLength));
}

std::string Prefs::NewHeroLevelList() {
  HeroLevelList levels;
  levels.fill(-1);
  return JoinList(levels.data(), levels.size());
}

// Writes only when the key is absent, so repeated calls never reset earned levels.
void Prefs::CreateHeroLevelListIfMissing() {
  if (!Store().HasKey(Keys::HeroLevel)) Store().SetString(Keys::HeroLevel, NewHeroLevelList());
}

Prefs::HeroLevelList Prefs::HeroLevels() { return ReadList<kSuperHeroCount>(Keys::HeroLevel); }

// A value outside the enum has no index and returns -1 without reading the store. Otherwise the
// whole list is parsed on each call, so use HeroLevels when several levels are needed.
int Prefs::HeroLevel(SuperHeroType type) {
  int index = IndexOf(type);
  return index < 0 ? -1 : HeroLevels()[static_cast<std::size_t>(index)];
}

void Prefs::SetHeroLevels(const HeroLevelList& levels) { WriteList(Keys::HeroLevel, levels); }

void Prefs::SetHeroLevel(SuperHeroType type, int level) {
  int index = IndexOf(type);
  if (index < 0) return;
  // The heroes share one stored string, so changing one level means reading and rewriting them
  // all. Any entry that was unreadable is thereby saved as -1, and an absent list is created in
  // full.
  HeroLevelList levels = HeroLevels();
  levels[static_cast<std::size_t>(index)] = level;
  SetHeroLevels(levels);
}

// The enumerator's name is itself the storage key, so renaming a hero form would leave its saved
// record behind under the old name.
std::string_view Prefs::SkinRecordKey(SuperHeroType type) { return EnumName(type); }

std::string Prefs::NewSkinRecord(SuperHeroType type) {
  // The range depends on the enum's numbering: Spiderman (1) to Hulk (6) qualify, while Boy (0)
  // and Superman (7) onwards do not. A qualifying hero starts with 2 in the first slot and -1 in
  // the rest; the others start with -1 in every slot.
  bool shopHero = type >= SuperHeroType::Spiderman && type <= SuperHeroType::Hulk;
  SkinRecord record;
  record.fill(-1);
  if (shopHero) record[0] = 2;
  return JoinList(record.data(), record.size());
}

void Prefs::CreateMissingSkinRecords() {
  // Each form is checked separately, so a form added later gets its record while existing ones are
  // kept.
  for (SuperHeroType type : EnumTraits<SuperHeroType>::values)
    if (!Store().HasKey(SkinRecordKey(type))) Store().SetString(SkinRecordKey(type), NewSkinRecord(type));
}

Prefs::SkinRecord Prefs::SkinRecordOf(SuperHeroType type) {
  // A type without a name has no key to read, so it yields a blank record and skips the error
  // ReadList would log.
  if (SkinRecordKey(type).empty()) {
    SkinRecord none;
    none.fill(-1);
    return none;
  }
  return ReadList<SkinSlotCount>(SkinRecordKey(type));
}

void Prefs::SetSkinRecord(SuperHeroType type, const SkinRecord& record) {
  // Writing for a type without a name does nothing, which matches the blank record SkinRecordOf
  // returns for it.
  if (!SkinRecordKey(type).empty()) WriteList(SkinRecordKey(type), record);
}

}  // namespace AddOns
