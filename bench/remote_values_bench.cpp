// Reading a remote-values file of as many keys as one may hold, and the same count of keys
// rejected when a file holds one more (the limit is found as the keys are read).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "sim/OfflineAnalytics.h"

namespace {

std::filesystem::path RemoteFile(std::size_t keys) {
  auto path = std::filesystem::temp_directory_path() / ("capeline-remote-bench-" + std::to_string(keys) + ".json");
  std::ofstream out(path, std::ios::trunc);
  out << "{";
  for (std::size_t i = 0; i < keys; ++i) out << (i ? ",\"" : "\"") << "experimentKey" << i << "\": \"" << i << "\"";
  out << "}";
  return path;
}

void BM_ReadRemoteValues(benchmark::State& state) {
  auto path = RemoteFile(static_cast<std::size_t>(state.range(0)));
  std::string error;
  for (auto _ : state) benchmark::DoNotOptimize(Sim::ReadRemoteValues(path, error));
  std::filesystem::remove(path);
}

}  // namespace

BENCHMARK(BM_ReadRemoteValues)->Arg(Sim::kMaxRemoteValues)->Arg(20000)->Unit(benchmark::kMillisecond);
