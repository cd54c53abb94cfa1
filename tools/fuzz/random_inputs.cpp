// Runs a fuzz target without libFuzzer: random inputs from a seeded generator, one after
// another, until the time is up. Unguided, but the content target reads its input as a list of
// structured changes, so random bytes already make meaningful changes; `make test` runs it this
// way on the build's own compiler and sanitizers, and tools/fuzz/run.sh runs the same target
// under libFuzzer for longer, guided runs.
//
//   content_fuzz_random SECONDS SEED INPUT_FILE
//
// Each input is written to INPUT_FILE before it runs: after a crash the file holds the input
// that caused it, to hand to the libFuzzer build (`content_fuzz INPUT_FILE`).
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s SECONDS SEED INPUT_FILE\n", argv[0]);
    return 2;
  }
  double seconds = std::strtod(argv[1], nullptr);
  std::mt19937_64 random(std::strtoull(argv[2], nullptr, 10));
  const std::string inputFile = argv[3];
  LLVMFuzzerInitialize(&argc, &argv);

  std::uniform_int_distribution<std::size_t> length(8, 512);
  std::uniform_int_distribution<int> byte(0, 255);
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  long runs = 0;
  std::vector<std::uint8_t> input;
  while (std::chrono::steady_clock::now() < end) {
    input.resize(length(random));
    for (auto& b : input) b = static_cast<std::uint8_t>(byte(random));
    std::ofstream(inputFile, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
    LLVMFuzzerTestOneInput(input.data(), input.size());
    ++runs;
  }
  std::printf("%ld random inputs in %.0f s\n", runs, seconds);
  return 0;
}
