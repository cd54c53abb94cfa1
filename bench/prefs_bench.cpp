// Cost of one preference write and read on the file store: what the game's thread pays for a
// write (the value in memory, the write handed to the store's writer thread), a write waited
// for until it is committed, and a read.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/prefs/SqlitePreferenceStore.h"

namespace {

class BenchStore {
 public:
  BenchStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "capeline-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) folder_ = pattern;
    std::string error;
    store_ = Platform::SqlitePreferenceStore::Open(folder_ / "prefs.sqlite", error);
  }
  ~BenchStore() {
    store_.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  BenchStore(const BenchStore&) = delete;
  BenchStore& operator=(const BenchStore&) = delete;
  Platform::SqlitePreferenceStore* get() { return store_.get(); }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<Platform::SqlitePreferenceStore> store_;
};

void BM_PrefsSetInt(benchmark::State& state) {
  BenchStore store;
  if (!store.get()) {
    state.SkipWithError("cannot open a store");
    return;
  }
  int value = 0;
  for (auto _ : state) store.get()->SetInt("Cash", ++value);
}
BENCHMARK(BM_PrefsSetInt);

void BM_PrefsSetIntCommitted(benchmark::State& state) {
  BenchStore store;
  if (!store.get()) {
    state.SkipWithError("cannot open a store");
    return;
  }
  int value = 0;
  for (auto _ : state) {
    store.get()->SetInt("Cash", ++value);
    store.get()->Flush();
  }
}
BENCHMARK(BM_PrefsSetIntCommitted);

void BM_PrefsGetInt(benchmark::State& state) {
  BenchStore store;
  if (!store.get()) {
    state.SkipWithError("cannot open a store");
    return;
  }
  store.get()->SetInt("Cash", 150);
  for (auto _ : state) benchmark::DoNotOptimize(store.get()->GetInt("Cash"));
}
BENCHMARK(BM_PrefsGetInt);

}  // namespace
