/*
 * Edits content files by holding each one both as key-ordered JSON and as a game record. The
 * record's own methods compute the new values, and a tool copies those values back into the JSON,
 * which is the part that gets written. Each editing tool therefore runs Open, then a change to the
 * record, then a copy by matching index, then Save. The parse tool stands apart, as it takes plain
 * text and prints the result. Failures leave through Fail, which throws out of the running
 * callback, so nothing after the failing step happens.
 */
#include "app/AuthorCommand.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/ContentFile.h"
#include "game/data/LevelData.h"
#include "game/data/SuperHeroesData.h"
#include "game/data/SuperHeroesShopData.h"
#include "platform/content/ContentLibrary.h"

namespace {

namespace fs = std::filesystem;
using ContentFile::OrderedJson;

// A content file read for editing: its text, its JSON (key order kept) and its record.
template <class T>
struct Edit {
  fs::path path;
  std::string text;
  // The only part that Save writes. Keys the record does not know survive a rewrite because they
  // stay here.
  OrderedJson json;
  // Working copy for the game's own methods; a change here is lost unless it is copied into the
  // JSON.
  T record;
};

// Errors go to stderr so that stdout holds results alone. The exception carries exit code 1 to the
// command-line parser.
[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "capeline author: %s\n", message.c_str());
  throw CLI::RuntimeError(1);
}

// Reads a file whose JSON must hold `key` (what makes it a file of this kind).
template <class T>
Edit<T> Open(const fs::path& path, const char* key, const char* what) {
  // The text is parsed twice, once for the ordered JSON and once for the record, so both describe
  // the same bytes and their array indices match. The tools rely on that when they copy values
  // back by index.
  Edit<T> edit{path, {}, {}, {}};
  std::string error;
  if (!ContentFile::ReadTextFile(path, edit.text, error)) Fail(error);
  if (!ContentFile::ParseJson(edit.text, edit.json, error)) Fail(path.string() + ": " + error);
  if (!ContentFile::ReadRecord(path, edit.text, edit.record, error)) Fail(error);
  if (!edit.json.contains(key)) Fail(path.string() + ": " + key + ": expected " + what);
  return edit;
}

template <class T>
void Save(const Edit<T>& edit) {
  std::string error;
  if (!ContentFile::WriteTextFile(edit.path, ContentFile::FormatContent(edit.json), error)) Fail(error);
}

// Returns the member as an object, replacing it with an empty one when it is missing or of another
// kind. Use the reference at once: ordered JSON keeps members in a vector, so adding a key to the
// parent can move them.
OrderedJson& Member(OrderedJson& object, const char* key) {
  if (!object.contains(key) || !object[key].is_object()) object[key] = OrderedJson::object();
  return object[key];
}

void Parse(const fs::path& path) {
  std::string text;
  std::string error;
  if (!ContentFile::ReadTextFile(path, text, error)) Fail(error);
  LevelData data;
  // The whole file stands in for the level text field, so SetAll parses it just as it does for a
  // level data file.
  data.levelsData = text;
  data.SetAll();
  std::string out;
  for (PlatformType type : data.level.platforms) out += std::string(EnumName(type)) + "\n";
  out += "checkForSpell:\n" + data.checkForSpell;
  std::fwrite(out.data(), 1, out.size(), stdout);
}

// Every level data file of the level lists, in name order.
std::vector<fs::path> ShippedLevelFiles() {
  std::vector<fs::path> files;
  std::error_code ec;
  fs::path root = Platform::ContentLibrary::DefaultRoot() / "levels";
  // The error code form does not throw; a failed step ends the loop and is reported after it, so a
  // partly read folder is never taken for the full list.
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
  if (ec) Fail(root.string() + ": " + ec.message());
  // Directory order is unspecified, and sorting keeps the output the same from run to run.
  std::sort(files.begin(), files.end());
  return files;
}

void Levels(std::vector<fs::path> paths) {
  if (paths.empty()) paths = ShippedLevelFiles();
  // Everything is read and checked before anything is written.
  std::vector<Edit<LevelData>> edits;
  for (const fs::path& path : paths) edits.push_back(Open<LevelData>(path, "levelsData", "the level text"));
  for (Edit<LevelData>& edit : edits) {
    // Parsed separately to get the list of guesses for the report; the platforms that are written
    // come from SetAll on the next line.
    ParsedLevelText parsed = LevelData::ParseLevelText(edit.record.levelsData);
    edit.record.SetAll();
    OrderedJson platforms = OrderedJson::array();
    for (PlatformType type : edit.record.level.platforms) platforms.push_back(EnumName(type));
    Member(edit.json, "level")["platforms"] = platforms;
    edit.json["checkForSpell"] = edit.record.checkForSpell;
    // The line is shown as a JSON string, so spaces, tabs and carriage returns are visible.
    for (const LevelTextGuess& guess : parsed.guesses)
      std::printf("%s:%d: %s -> %s\n", edit.path.string().c_str(), guess.line,
                  OrderedJson(guess.text).dump(-1, ' ', false, OrderedJson::error_handler_t::replace).c_str(),
                  std::string(EnumName(guess.replacement)).c_str());
    std::printf("%s: %zu platforms, %zu guessed\n", edit.path.string().c_str(), edit.record.level.platforms.size(),
                parsed.guesses.size());
  }
  // Saving waits until every file has been opened and parsed, because Fail in the loops above
  // would otherwise leave some files rewritten and others not.
  for (const Edit<LevelData>& edit : edits) Save(edit);
}

void Speeds(const fs::path& path) {
  Edit<SuperHeroesData> edit = Open<SuperHeroesData>(path, "superHeroes", "the list of hero forms");
  OrderedJson& heroes = edit.json["superHeroes"];
  bool changed = false;
  for (std::size_t i = 0; i < edit.record.superHeroes.size(); ++i) {
    SuperHeroStruct& hero = edit.record.superHeroes[i];
    // A copy, because the next call changes the table in place. A hero without stats counts as
    // having an empty table.
    std::vector<PlatformBasedSpeed> before =
        hero.superHeroStats.empty() ? std::vector<PlatformBasedSpeed>{} : hero.superHeroStats[0].platformBasedSpeeds;
    hero.PopulateMissingEnumValues();
    // Relies on the call above having created a first stats entry for a hero that had none.
    const std::vector<PlatformBasedSpeed>& after = hero.superHeroStats[0].platformBasedSpeeds;
    if (before == after) continue;
    changed = true;
    std::size_t added = 0;
    for (PlatformType type : EnumTraits<PlatformType>::values) {
      bool present = false;
      for (const PlatformBasedSpeed& entry : before) present = present || entry.platformType == type;
      if (!present) ++added;
    }
    // Entries kept from before are those in the new table minus the added ones. With 4 old entries
    // covering 3 kinds and a new table of 5, 2 were added, 3 kept and 4 - 3 = 1 dropped. A table
    // that was merely out of order gives 0 and 0.
    std::size_t dropped = before.size() - (after.size() - added);
    OrderedJson table = OrderedJson::array();
    for (const PlatformBasedSpeed& entry : after)
      table.push_back({{"platformType", EnumName(entry.platformType)}, {"speed", ContentFile::JsonNumber(entry.speed)}});
    OrderedJson& stats = heroes[i]["superHeroStats"];
    // The record may have gained its first stats entry just now, so the JSON may still lack one to
    // write into.
    if (!stats.is_array() || stats.empty()) stats = OrderedJson::array({OrderedJson::object()});
    // Replaces this one key of the first stats entry; its other keys and any later entries stay as
    // they were.
    stats[0]["platformBasedSpeeds"] = table;
    std::printf("%s: %s: speed table rebuilt in kind order, %zu kinds added with speed 0, %zu repeated entries dropped\n",
                path.string().c_str(), std::string(EnumName(hero.superHeroType)).c_str(), added, dropped);
  }
  if (!changed) std::printf("%s: every speed table already has one entry per kind, in order\n", path.string().c_str());
  // Problems in the filled record are only warnings, so the file is still saved and can be
  // corrected by hand.
  for (const Platform::ContentError& problem : edit.record.Validate(path.string()))
    std::printf("warning: %s\n", problem.Message().c_str());
  // Runs even when no table changed, so the file may still be put into the content layout.
  Save(edit);
}

void Prices(const fs::path& path) {
  Edit<SuperHeroesShopData> edit = Open<SuperHeroesShopData>(path, "superHeroesShops", "the list of shop entries");
  edit.record.PopulatePrices();
  std::size_t skins = 0;
  for (std::size_t i = 0; i < edit.record.superHeroesShops.size(); ++i) {
    const auto& stats = edit.record.superHeroesShops[i].superHeroShopStats;
    // Stops at the shorter of the skin list and the price list. Skins beyond the default prices
    // keep their JSON as it is and are not counted.
    for (std::size_t skin = 0; skin < stats.size() && skin < std::size(SuperHeroesShopData::kSkinPrices); ++skin) {
      edit.json["superHeroesShops"][i]["superHeroShopStats"][skin]["price"] = stats[skin].price;
      ++skins;
    }
  }
  std::printf("%s: default prices on %zu skins\n", path.string().c_str(), skins);
  Save(edit);
}

void Number(const fs::path& path) {
  Edit<LevelsData> edit = Open<LevelsData>(path, "levels", "the list of levels");
  edit.record.AssignLevelNumber();
  // Only levelNo is copied back, entry by entry, so the order of the list and the other fields
  // stay untouched.
  for (std::size_t i = 0; i < edit.record.levels.size(); ++i)
    edit.json["levels"][i]["levelNo"] = edit.record.levels[i].levelNo;
  std::printf("%s: %zu levels numbered from 1\n", path.string().c_str(), edit.record.levels.size());
  Save(edit);
}

}  // namespace

void AddAuthorCommand(CLI::App& app) {
  CLI::App* author = app.add_subcommand("author", "Authoring tools for the game's data files");
  // Exactly one tool must be named; `author` alone is a usage error.
  author->require_subcommand(1);
  // The parsed arguments live as long as the callbacks that read them.
  struct Arguments {
    fs::path parseFile;
    std::vector<fs::path> levelFiles;
    fs::path heroesFile = Platform::ContentLibrary::DefaultRoot() / "heroes.json";
    fs::path shopFile = Platform::ContentLibrary::DefaultRoot() / "shop.json";
    // Has no default, unlike the hero and shop files, so its option is required.
    fs::path levelListFile;
  };
  auto args = std::make_shared<Arguments>();

  auto* parse = author->add_subcommand("parse", "Show the platforms a plain-text course parses into (writes nothing)");
  parse->add_option("FILE", args->parseFile, "Level text, one platform name per line")->required();
  parse->callback([args] { Parse(args->parseFile); });

  auto* levels = author->add_subcommand("levels", "Parse the level text of level data files into their platforms");
  // Not required: an empty list is what makes Levels fall back to the shipped files.
  levels->add_option("FILES", args->levelFiles, "Level data files (JSON); every file under content/levels by default");
  levels->callback([args] { Levels(args->levelFiles); });

  auto* speeds = author->add_subcommand("speeds", "Give every speed table one entry per platform kind, in order");
  speeds->add_option("FILE", args->heroesFile, "Hero data file")->capture_default_str();
  speeds->callback([args] { Speeds(args->heroesFile); });

  auto* prices = author->add_subcommand("prices", "Set the default skin prices in the shop data");
  prices->add_option("FILE", args->shopFile, "Shop data file")->capture_default_str();
  prices->callback([args] { Prices(args->shopFile); });

  auto* number = author->add_subcommand("number", "Number the levels of a level list from 1");
  number->add_option("FILE", args->levelListFile, "Level list file (JSON)")->required();
  number->callback([args] { Number(args->levelListFile); });
}
