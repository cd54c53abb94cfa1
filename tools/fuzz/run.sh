#!/usr/bin/env bash
# Builds the events fuzz target with clang's libFuzzer (with ASan and UBSan) and runs it for a
# bounded time.
#
#   tools/fuzz/run.sh [BUILD_DIR] [SECONDS]     (defaults: build/fuzz, 5)
#
# The corpus grows in BUILD_DIR/corpus from run to run; a crashing input is saved in
# BUILD_DIR/artifacts. Exits 77 (ctest: skipped) when clang or libFuzzer is not installed.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-$root/build/fuzz}
seconds=${2:-5}
cxx=${CLANGXX:-clang++}

if ! command -v "$cxx" >/dev/null 2>&1; then
  echo "fuzz: $cxx not found; run skipped"
  exit 77
fi
mkdir -p "$out/corpus" "$out/artifacts"

flags=(-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -Wall -Wextra -Wpedantic -Werror -I"$root/src")

# libFuzzer comes with a separate package; without it clang cannot link any fuzz target.
probe="$out/probe.cpp"
printf '#include <cstddef>\n#include <cstdint>\nextern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }\n' >"$probe"
if ! "$cxx" "${flags[@]}" "$probe" -o "$out/probe" >/dev/null 2>&1; then
  echo "fuzz: $cxx cannot build libFuzzer targets (is libclang-rt-14-dev installed?); run skipped"
  exit 77
fi

sources=(
  "$root/tools/fuzz/events_fuzz.cpp"
  "$root/src/game/monetization/events/EventText.cpp"
  "$root/src/game/monetization/events/KV_ExtensionsText.cpp"
)
binary="$out/events_fuzz"
# Rebuild only when a source or header it may use changed.
if [ ! -x "$binary" ] || [ -n "$(find "$root/src" "$root/tools/fuzz" -newer "$binary" \( -name '*.cpp' -o -name '*.h' \) -print -quit)" ]; then
  "$cxx" "${flags[@]}" "${sources[@]}" -o "$binary"
fi

"$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$out/artifacts/" "$out/corpus"
