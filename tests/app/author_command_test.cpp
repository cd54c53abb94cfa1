// `capeline author`, run as the built binary on files in a scratch folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using OrderedJson = nlohmann::ordered_json;

// What one run of the program left behind; exitCode is -1 when it did not exit normally, for
// example when a signal ended it.
struct Result {
  int exitCode;
  std::string out;
  std::string err;
};

// Reads in binary, so that \r and a missing last newline survive the exact comparisons. A file
// that cannot be opened reads as an empty text.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Gives each test a scratch folder of its own, runs the built program through the shell, and keeps
// its two output streams as files in that folder.
struct AuthorTest : ::testing::Test {
  AuthorTest() {
    // The process id and the test name keep tests that run at the same time apart.
    dir = fs::temp_directory_path() /
          ("capeline-author-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier process with the same id may have left.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~AuthorTest() override { fs::remove_all(dir); }

  fs::path Write(const std::string& name, const std::string& text) {
    // The temporary stream is closed at the end of this statement, so the text is on disk before a
    // program is started on it.
    std::ofstream(dir / name, std::ios::binary) << text;
    return dir / name;
  }
  // Runs capeline with `args` (already quoted where needed) and an environment prefix.
  Result Run(const std::string& args, const std::string& env = "") {
    // Builds "<env> '<binary>' <args> >'<dir>/out' 2>'<dir>/err'". Both output files are
    // overwritten by each run, so no test input may be called "out" or "err".
    std::string command = env;
    command.append(" ").append(Quote(CAPELINE_BINARY)).append(" ").append(args);
    command.append(" >").append(Quote(dir / "out")).append(" 2>").append(Quote(dir / "err"));
    int status = std::system(command.c_str());
    // The status from std::system is encoded; the exit code may be taken out of it only after a
    // normal exit.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(dir / "out"), Slurp(dir / "err")};
  }
  // Single quotes for the shell (the scratch paths hold none).
  static std::string Quote(const fs::path& p) {
    std::string quoted(1, '\'');
    quoted.append(p.string()).push_back('\'');
    return quoted;
  }

  fs::path dir;
};

TEST_F(AuthorTest, ParsePrintsPlatformsThenTheSpellReportAsStored) {
  struct Case { std::string text; std::string out; };
  // In the third text, Train matches once its blanks and \r are trimmed, smallroad is corrected
  // and reported, 5 is taken as a kind number without a report, and 81 lies just past the last
  // number, 80, so it gives None and is reported. A final newline opens one more, empty line,
  // which counts as None and adds an empty line to the report; the empty text is one such line.
  const Case cases[] = {
      {"SmallRoad", "SmallRoad\ncheckForSpell:\n"},
      {"SmallRoad\n", "SmallRoad\nNone\ncheckForSpell:\n\n"},
      {" Train \r\nsmallroad\n5\n81", "Train\nSmallRoad\nTankRoad\nNone\ncheckForSpell:\nsmallroad\n81\n"},
      {"", "None\ncheckForSpell:\n\n"},
  };
  for (const Case& c : cases) {
    fs::path file = Write("course.txt", c.text);
    Result r = Run("author parse " + Quote(file));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(Slurp(file), c.text);  // nothing is written
  }
}

TEST_F(AuthorTest, BadInputIsReportedWithTheFileAndAFailingExit) {
  // The length is given because the text holds a zero byte, at which a plain literal would end:
  // ten characters with the newline, then the two control bytes, make 12.
  fs::path binary = Write("course.bin", std::string("SmallRoad\n\0\x01", 12));
  // The byte e9 opens a longer UTF-8 sequence that never comes. It follows three plain letters,
  // hence offset 3 in the expected message.
  fs::path latin1 = Write("latin1.txt", "Caf\xe9");
  fs::path malformed = Write("level.json", "{\"levelsData\": \"SmallRoad\",");
  // Well-formed JSON of the wrong shape. It serves three commands below, each of which must name
  // the field that it misses or cannot use.
  fs::path wrongKind = Write("kind.json", R"({"levelsData": "SmallRoad", "level": {"levelNo": "one"}})");
  fs::path noText = Write("notext.json", R"({"level": {}})");
  fs::create_directories(dir / "folder");
  struct Case { std::string args; std::string mentions; };
  // Each row pairs a command with a piece of the error text it must print, which names the file or
  // the field at fault.
  const Case cases[] = {
      {"author parse " + Quote(dir / "missing.txt"), "missing.txt: no such file"},
      {"author parse " + Quote(dir / "folder"), "not a regular file"},
      {"author parse " + Quote(binary), "course.bin: not a text file"},
      {"author parse " + Quote(latin1), "latin1.txt: not a text file (invalid UTF-8 at offset 3)"},
      {"author levels " + Quote(malformed), "level.json: malformed JSON"},
      {"author levels " + Quote(wrongKind), "level.levelNo: expected an integer"},
      {"author levels " + Quote(noText), "notext.json: levelsData: expected the level text"},
      {"author levels " + Quote(binary), "not a text file"},
      {"author speeds " + Quote(malformed), "malformed JSON"},
      {"author prices " + Quote(dir / "missing.json"), "no such file"},
      {"author number " + Quote(wrongKind), "kind.json: levels: expected the list of levels"},
      {"author speeds " + Quote(wrongKind), "superHeroes: expected the list of hero forms"},
  };
  for (const Case& c : cases) {
    Result r = Run(c.args);
    EXPECT_NE(r.exitCode, 0) << c.args;
    EXPECT_NE(r.err.find(c.mentions), std::string::npos) << c.args << "\n" << r.err;
    // A refused input must leave standard output empty, so that a failure cannot be taken for a
    // result.
    EXPECT_EQ(r.out, "") << c.args;
  }
  // The refused files keep their exact text, and a missing one is not created.
  EXPECT_EQ(Slurp(malformed), "{\"levelsData\": \"SmallRoad\",");
  EXPECT_EQ(Slurp(wrongKind), R"({"levelsData": "SmallRoad", "level": {"levelNo": "one"}})");
  EXPECT_FALSE(fs::exists(dir / "missing.json"));
}

TEST_F(AuthorTest, LevelsWritesPlatformsAndReportKeepingEverythingElse) {
  // In this raw string \n and \r are JSON escapes, so levelsData holds six lines. The numbers in
  // the expected messages count those lines from 1, not the lines of the file.
  fs::path file = Write("level7.json", R"({
  "note": "kept",
  "level": {"levelNo": 7, "superHeroes": ["Boy", "Spiderman"], "platforms": ["Train"]},
  "levelsData": "SmallRoad\nsmallroad\nBuilding_Set_A\n  77\n99\nTrian\r"
})");
  Result r = Run("author levels " + Quote(file));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find(file.string() + ":2: \"smallroad\" -> SmallRoad"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(file.string() + ":5: \"99\" -> None"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(file.string() + ":6: \"Trian\\r\" -> Train"), std::string::npos) << r.out;
  // An ordered parse is needed for the key-order check below: plain nlohmann::json sorts its keys,
  // and checkForSpell would then come first.
  OrderedJson j = OrderedJson::parse(Slurp(file));
  EXPECT_EQ(j["level"]["platforms"], OrderedJson::parse(
      R"(["SmallRoad", "SmallRoad", "Building_Set_A", "Wood_Rubble_On_Fire", "None", "Train"])"));
  EXPECT_EQ(j["checkForSpell"], "smallroad\n99\nTrian\r\n");
  EXPECT_EQ(j["note"], "kept");
  EXPECT_EQ(j["level"]["levelNo"], 7);
  EXPECT_EQ(j.begin().key(), "note");  // key order survives
  // A second run on the tool's own output must not change a single byte.
  std::string once = Slurp(file);
  ASSERT_EQ(Run("author levels " + Quote(file)).exitCode, 0);
  EXPECT_EQ(Slurp(file), once);
}

TEST_F(AuthorTest, LevelsChangesNoFileWhenOneIsBad) {
  const std::string goodText = R"({"levelsData": "smallroad"})";
  fs::path good = Write("good.json", goodText);
  fs::path bad = Write("bad.json", "[1, 2");
  // The good file is named first, so a tool that wrote each file as it went would already have
  // changed it on meeting the bad one.
  Result r = Run("author levels " + Quote(good) + " " + Quote(bad));
  EXPECT_NE(r.exitCode, 0);
  EXPECT_EQ(Slurp(good), goodText);
  EXPECT_EQ(Slurp(bad), "[1, 2");
  // Nothing may be left beside the input either.
  EXPECT_FALSE(fs::exists(dir / "good.json.capeline-new"));
}

TEST_F(AuthorTest, SpeedsFillsEveryTableInKindOrderAndIsStable) {
  // Boy lists three entries but only two kinds, as Train appears twice. Of 81 kinds that leaves 79
  // to add, and one repeated entry to drop. Spiderman has no stats at all and must still end up
  // with a full table.
  fs::path file = Write("heroes.json", R"({"superHeroes": [
    {"superHeroType": "Boy", "superHeroStats": [{"mass": 60, "platformBasedSpeeds": [
      {"platformType": "Train", "speed": 15}, {"platformType": "SmallRoad", "speed": 20.8},
      {"platformType": "Train", "speed": 3}]}]},
    {"superHeroType": "Spiderman"}]})");
  Result r = Run("author speeds " + Quote(file));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("Boy: speed table rebuilt in kind order, 79 kinds added with speed 0, 1 repeated entries dropped"),
            std::string::npos) << r.out;
  EXPECT_NE(r.out.find("warning:"), std::string::npos);  // two forms, not fourteen
  OrderedJson j = OrderedJson::parse(Slurp(file));
  for (int form = 0; form < 2; ++form) {
    const OrderedJson& table = j["superHeroes"][form]["superHeroStats"][0]["platformBasedSpeeds"];
    // Must stop the test on failure, because indexing a const JSON array past its end is
    // undefined.
    ASSERT_EQ(table.size(), 81u);
    EXPECT_EQ(table[34]["platformType"], "None");
    EXPECT_EQ(table[80]["platformType"], "PoliceBarriersWire");
  }
  const OrderedJson& boy = j["superHeroes"][0]["superHeroStats"][0];
  EXPECT_EQ(boy["mass"], 60);
  // The first of the two Train entries wins: 15 stays and 3 is dropped.
  EXPECT_EQ(boy["platformBasedSpeeds"][8]["speed"], 15);
  // Compares the written text, which would show a speed that had picked up extra digits on the way
  // through a narrower type.
  EXPECT_EQ(boy["platformBasedSpeeds"][0]["speed"].dump(), "20.8");
  EXPECT_EQ(boy["platformBasedSpeeds"][1]["speed"], 0);
  std::string once = Slurp(file);
  r = Run("author speeds " + Quote(file));
  EXPECT_NE(r.out.find("already has one entry per kind"), std::string::npos);
  EXPECT_EQ(Slurp(file), once);
}

TEST_F(AuthorTest, PricesAndNumberSetTheirFieldsOnly) {
  // Seven stats against six set prices: the first six are overwritten or filled in, so 5 becomes
  // 0, and the seventh keeps its 77. The form with an empty list must not make the command fail.
  fs::path shop = Write("shop.json", R"({"superHeroesShops": [
    {"superHeroType": "Hulk", "superHeroShopStats": [{"price": 5, "skinSprite": "a"}, {}, {}, {}, {}, {}, {"price": 77}]},
    {"superHeroType": "Boy", "superHeroShopStats": []}]})");
  Result r = Run("author prices " + Quote(shop));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  OrderedJson s = OrderedJson::parse(Slurp(shop));
  std::vector<int> prices;
  // A stat that still has no price shows up as -1 instead of throwing.
  for (auto& stat : s["superHeroesShops"][0]["superHeroShopStats"]) prices.push_back(stat.value("price", -1));
  EXPECT_EQ(prices, (std::vector<int>{0, 1600, 1600, 3200, 3200, 6900, 77}));
  EXPECT_EQ(s["superHeroesShops"][0]["superHeroShopStats"][0]["skinSprite"], "a");

  // Numbers follow the position in the list, counted from 1: the existing 9 becomes 1, and the two
  // entries without a number get 2 and 3.
  fs::path list = Write("levels.json", R"({"levels": [{"levelNo": 9}, {}, {"platforms": ["Train"]}]})");
  r = Run("author number " + Quote(list));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  OrderedJson l = OrderedJson::parse(Slurp(list));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(l["levels"][i]["levelNo"], i + 1);
  EXPECT_EQ(l["levels"][2]["platforms"][0], "Train");
}

// The shipped data is already what the tools produce, and the tools find it through
// CAPELINE_CONTENT on a machine with nothing else set up.
TEST_F(AuthorTest, ShippedContentIsAlreadyInAuthoredForm) {
  fs::create_directories(dir / "content");
  fs::create_directories(dir / "home");
  // The tools write in place, so they work on copies and the shipped files serve only for
  // comparison.
  for (const char* name : {"heroes.json", "shop.json"})
    fs::copy_file(fs::path(CAPELINE_CONTENT_DIR) / name, dir / "content" / name);
  // env -i empties the inherited environment, which leaves the content folder and an empty home as
  // the only settings the program gets.
  std::string env = "env -i HOME='" + (dir / "home").string() + "' CAPELINE_CONTENT='" + (dir / "content").string() + "'";
  for (const char* tool : {"speeds", "prices"}) {
    Result r = Run(std::string("author ") + tool, env);
    EXPECT_EQ(r.exitCode, 0) << tool << ": " << r.err;
    EXPECT_EQ(r.out.find("warning"), std::string::npos) << r.out;
  }
  // Byte-for-byte equality also catches a mere change of layout or number format.
  for (const char* name : {"heroes.json", "shop.json"})
    EXPECT_EQ(Slurp(dir / "content" / name), Slurp(fs::path(CAPELINE_CONTENT_DIR) / name)) << name;
}

// Without file names `author levels` takes every level data file of the level lists: the
// shipped ones are already parsed, and an edited level text is parsed in place.
TEST_F(AuthorTest, LevelsWithoutFilesParsesEveryLevelList) {
  fs::create_directories(dir / "home");
  fs::create_directories(dir / "content");
  fs::copy(fs::path(CAPELINE_CONTENT_DIR) / "levels", dir / "content" / "levels", fs::copy_options::recursive);
  std::string env = "env -i HOME='" + (dir / "home").string() + "' CAPELINE_CONTENT='" + (dir / "content").string() + "'";
  // Adding the truth value counts regular files and passes over folders.
  std::size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(dir / "content" / "levels")) files += entry.is_regular_file();
  Result r = Run("author levels", env);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::size_t reports = 0;
  // Counts the reports that say nothing was guessed. Equality with the number of files shows that
  // each file was visited and that none needed a correction.
  for (std::size_t at = r.out.find(", 0 guessed"); at != std::string::npos; at = r.out.find(", 0 guessed", at + 1)) ++reports;
  EXPECT_EQ(reports, files);
  fs::path shipped = fs::path(CAPELINE_CONTENT_DIR) / "levels" / "main" / "005.json";
  EXPECT_EQ(Slurp(dir / "content" / "levels" / "main" / "005.json"), Slurp(shipped));

  fs::path edited = dir / "content" / "levels" / "short" / "003.json";
  std::string text = Slurp(edited);
  auto at = text.find("\"levelsData\": \"");
  ASSERT_NE(at, std::string::npos);
  // The searched text, from the key to the opening quote of the value, is 15 characters long, so
  // the search starts at the first character of the level text.
  auto end = text.find('"', at + 15);  // the closing quote of the text
  // The replaced stretch includes the closing quote, which the new text brings along. The doubled
  // backslashes write JSON \n escapes, giving three lines of which the middle one needs
  // correcting.
  text.replace(at, end - at + 1, "\"levelsData\": \"LongRoad\\nsmallroad\\nFinishPoint\"");
  std::ofstream(edited, std::ios::binary) << text;
  r = Run("author levels", env);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("smallroad\" -> SmallRoad"), std::string::npos) << r.out;
  std::string after = Slurp(edited);
  // Searching the raw text, not parsed JSON, also checks that the list is written on one line.
  EXPECT_NE(after.find("\"platforms\": [\"LongRoad\", \"SmallRoad\", \"FinishPoint\"]"), std::string::npos) << after;
}

}  // namespace
