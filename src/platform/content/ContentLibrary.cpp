#include "platform/content/ContentLibrary.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>

#include "platform/content/Json.h"

namespace Platform {

namespace fs = std::filesystem;

namespace {

// How deep arrays and objects may nest in a content file. Shipped content needs about a dozen
// levels; the limit keeps the recursive parts of reading and copying JSON off deep stacks.
constexpr int kMaxJsonDepth = 64;
// Threads that read and parse the files of a load (the calling one among them).
constexpr unsigned kParseThreads = 4;

// Whether `text` nests arrays and objects deeper than kMaxJsonDepth (brackets inside strings
// do not count). Checked before parsing, so that no deep tree is ever built.
bool NestsTooDeep(std::string_view text) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

}  // namespace

ContentLibrary::ContentLibrary() = default;
ContentLibrary::~ContentLibrary() = default;

fs::path ContentLibrary::DefaultRoot() {
  if (const char* env = std::getenv("CAPELINE_CONTENT"); env && *env) return env;
  // An installed game keeps its content beside its executable's folder, so a copied or moved
  // prefix still finds it; a binary in the build tree has none there and reads the sources'.
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    fs::path installed = (exe.parent_path() / CAPELINE_INSTALLED_CONTENT).lexically_normal();
    if (fs::is_directory(installed, ec)) return installed;
  }
  return CAPELINE_CONTENT_DIR;
}

Json ContentLibrary::ReadJsonFile(const fs::path& path, std::vector<ContentError>& errors) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    errors.push_back({path.string(), "", "a readable file"});
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  if (NestsTooDeep(text.view())) {
    errors.push_back({path.string(), "", "arrays and objects nested at most " + std::to_string(kMaxJsonDepth) + " deep"});
    return nullptr;
  }
  Json j = Json::parse(text.str(), nullptr, false);
  if (j.is_discarded()) {
    errors.push_back({path.string(), "", "well-formed JSON"});
    return nullptr;
  }
  return j;
}

std::vector<ContentError> ContentLibrary::Load(const fs::path& root) {
  std::vector<ContentError> errors;
  root_ = root;
  derived_.clear();
  ++generation_;
  files_.clear();
  std::error_code ec;
  if (!fs::is_directory(root, ec)) {
    errors.push_back({root.string(), "", "a content folder"});
    return errors;
  }
  std::vector<fs::path> files;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
  std::sort(files.begin(), files.end());  // a stable order: the same errors every run

  // Files are read and parsed on a few threads (the bulk of a load's time), then taken in order.
  std::vector<Json> parsed(files.size());
  std::vector<std::vector<ContentError>> fileErrors(files.size());
  std::atomic<std::size_t> next{0};
  auto parse = [&] {
    for (std::size_t i; (i = next++) < files.size();) parsed[i] = ReadJsonFile(files[i], fileErrors[i]);
  };
  std::vector<std::thread> helpers;
  unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kParseThreads);
  try {
    for (unsigned t = 1; t < threads; ++t) helpers.emplace_back(parse);
  } catch (const std::system_error&) {
    // No more threads to be had: the ones started and this one parse it all.
  }
  parse();
  for (std::thread& helper : helpers) helper.join();

  for (std::size_t i = 0; i < files.size(); ++i) {
    const fs::path& file = files[i];
    errors.insert(errors.end(), fileErrors[i].begin(), fileErrors[i].end());
    Json j = std::move(parsed[i]);
    if (j.is_null()) continue;
    fs::path rel = file.lexically_relative(root);  // no path look-ups: the walk names files under root
    bool isPrefab = !rel.empty() && *rel.begin() == "prefabs";
    std::string name = isPrefab ? file.stem().string() : rel.replace_extension().generic_string();
    files_.emplace(name, file);
    if (isPrefab) {
      if (prefabs_.count(name)) errors.push_back({file.string(), "", "a prefab name used once (\"" + name + "\" repeats)"});
      else prefabs_[name] = std::make_unique<Prefab>(name, std::move(j), this);
    } else {
      assets_[name] = std::move(j);
    }
  }
  // Prefabs may nest each other, so they are checked once all are known.
  for (auto& [name, prefab] : prefabs_)
    for (auto& e : prefab->Validate()) errors.push_back(e);
  if (!errors.empty()) {
    assets_.clear();
    prefabs_.clear();
  }
  return errors;
}

fs::path ContentLibrary::FileOf(std::string_view name) const {
  auto it = files_.find(name);
  return it == files_.end() ? fs::path() : it->second;
}

std::string ContentLibrary::Describe(const ContentError& error) const {
  fs::path file = FileOf(error.asset);
  if (file.empty()) return error.Message();
  ContentError named = error;
  named.asset = file.string();
  return named.Message();
}

const Json* ContentLibrary::Asset(std::string_view name) const {
  auto it = assets_.find(name);
  return it == assets_.end() ? nullptr : &it->second;
}

const Prefab* ContentLibrary::GetPrefab(std::string_view name) const {
  auto it = prefabs_.find(name);
  return it == prefabs_.end() ? nullptr : it->second.get();
}

const Prefab& ContentLibrary::AddPrefab(Prefab prefab) {
  std::string name = prefab.name();
  ++generation_;
  auto& slot = prefabs_[name];
  slot = std::make_unique<Prefab>(std::move(prefab));
  return *slot;
}

void ContentLibrary::AddAsset(std::string name, Json json) {
  assets_[std::move(name)] = std::move(json);
  derived_.clear();
  ++generation_;
}

}  // namespace Platform
