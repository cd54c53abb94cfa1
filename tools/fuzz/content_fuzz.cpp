// Fuzz target: the shipped content with one file changed, loaded through the real loaders (the
// content library with every game component registered, then the game's data assets, as the
// commands load it). The input picks a shipped JSON file and a few changes to it: any node
// replaced by a number (any bit pattern, or one of the edges that broke content before), a
// text, null, a truth value, an empty or deeply nested array, or removed; or raw bytes written
// over the file's text. Besides the sanitizers' checks, it holds the loaders to their promise:
// bad content is an error that names the file it is in, and nothing escapes as an exception.
// A changed prefab that still loads is then built into a scene and run for a few frames.
#include <fuzzer/FuzzedDataProvider.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "game/GameComponents.h"
#include "game/GameScene.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/Json.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;
using Platform::Json;

struct Shipped {
  fs::path root;                 // a private copy of content/, changed one file at a time
  std::vector<fs::path> files;   // relative, sorted
  std::vector<std::string> texts;
};
Shipped shipped;

void Require(bool holds, const std::string& what) {
  if (holds) return;
  std::fprintf(stderr, "content_fuzz: broken promise: %s\n", what.c_str());
  std::abort();
}

// Every node of a JSON tree, parents before children.
void Nodes(Json& j, std::vector<Json*>& out) {
  out.push_back(&j);
  if (j.is_structured())
    for (auto& child : j) Nodes(child, out);
}

double Edge(FuzzedDataProvider& in) {
  static const double edges[] = {3e38, -3e38, 1e300, -1e300, 1e6, 1e6 + 1, -1, 0, -0.0, 1e-45,
                                 2147483647.0, 2147483648.0, -2147483649.0, 9.3e18, 1.8446744073709552e19};
  return edges[in.ConsumeIntegralInRange<std::size_t>(0, std::size(edges) - 1)];
}

Json Replacement(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 9)) {
    case 0: {
      double x = in.ConsumeFloatingPoint<double>();
      return std::isfinite(x) ? Json(x) : Json(0);
    }
    case 1: return Edge(in);
    case 2: return in.ConsumeIntegral<long long>();
    case 3: return in.ConsumeIntegral<unsigned long long>();
    case 4: return in.ConsumeRandomLengthString(64);
    case 5: return nullptr;
    case 6: return in.ConsumeBool();
    case 7: return in.ConsumeBool() ? Json::array() : Json::object();
    case 8: {
      Json deep = Json::array();
      int depth = in.ConsumeIntegralInRange(1, 100);
      for (int i = 0; i < depth; ++i) deep = Json::array({deep});
      return deep;
    }
    default: return in.ConsumeIntegralInRange(-2, 100);
  }
}

// The changed text of `text`.
std::string Mutate(const std::string& text, FuzzedDataProvider& in) {
  if (in.ConsumeIntegralInRange(0, 7) == 0) {  // raw bytes over the text
    std::string out = text;
    std::size_t at = in.ConsumeIntegralInRange<std::size_t>(0, out.size());
    std::string bytes = in.ConsumeRandomLengthString(32);
    out.replace(at, std::min(bytes.size(), out.size() - at), bytes);
    return out;
  }
  Json j = Json::parse(text);
  int changes = in.ConsumeIntegralInRange(1, 4);
  for (int c = 0; c < changes && in.remaining_bytes() > 0; ++c) {
    std::vector<Json*> nodes;
    Nodes(j, nodes);
    std::size_t pick = in.ConsumeIntegralInRange<std::size_t>(0, nodes.size() - 1);
    Json* node = nodes[pick];
    if (pick > 0 && in.ConsumeIntegralInRange(0, 5) == 0) {
      // Remove it from its parent.
      for (Json* parent : nodes) {
        if (!parent->is_structured()) continue;
        bool removed = false;
        for (auto it = parent->begin(); it != parent->end(); ++it)
          if (&*it == node) {
            parent->erase(it);
            removed = true;
            break;
          }
        if (removed) break;
      }
    } else {
      *node = Replacement(in);
    }
  }
  // Replacement texts may hold bytes that are not UTF-8; they reach the file as U+FFFD.
  return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Platform::Log::SetSink([](const Platform::LogLine&) {});  // bad content logs a great deal
  RegisterGameComponents();
  fs::path source = CAPELINE_CONTENT_DIR;
  shipped.root = fs::temp_directory_path() / ("capeline-content-fuzz-" + std::to_string(::getpid()));
  fs::remove_all(shipped.root);
  fs::copy(source, shipped.root, fs::copy_options::recursive);
  for (const auto& entry : fs::recursive_directory_iterator(shipped.root))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      shipped.files.push_back(fs::relative(entry.path(), shipped.root));
  std::sort(shipped.files.begin(), shipped.files.end());
  for (const fs::path& file : shipped.files) {
    std::ifstream in(shipped.root / file, std::ios::binary);
    shipped.texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::atexit([] { fs::remove_all(shipped.root); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  std::size_t index = in.ConsumeIntegralInRange<std::size_t>(0, shipped.files.size() - 1);
  const fs::path path = shipped.root / shipped.files[index];
  std::string text = Mutate(shipped.texts[index], in);
  WriteFile(path, text);

  try {
    Platform::ContentLibrary library;
    std::vector<Platform::ContentError> errors = library.Load(shipped.root);
    if (errors.empty()) errors = CheckGameContent(library);
    for (const auto& e : errors) {
      std::string message = library.Describe(e);
      Require(message.rfind(shipped.root.string() + "/", 0) == 0, "the error names its file: " + message);
    }
    bool isPrefab = *shipped.files[index].begin() == "prefabs";
    if (errors.empty() && isPrefab) {
      Platform::MemoryPreferenceStore store;
      Platform::PreferenceStore::SetCurrent(&store);
      {
        Platform::Engine engine;
        if (const Platform::Prefab* prefab = library.GetPrefab(shipped.files[index].stem().string())) prefab->Instantiate();
        for (int frame = 0; frame < 3; ++frame) engine.Frame(1.0f / 60, 1.0f / 60);
      }
      Platform::PreferenceStore::SetCurrent(nullptr);
    }
  } catch (const std::exception& e) {
    Require(false, std::string("no exception escapes the loaders: ") + e.what());
  }
  WriteFile(path, shipped.texts[index]);
  return 0;
}
