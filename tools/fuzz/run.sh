#!/usr/bin/env bash
# Builds a fuzz target with clang's libFuzzer (with ASan and UBSan) and runs it for a bounded
# time. Targets: events (the events converters), ab_tester (the experiment pass).
#
#   tools/fuzz/run.sh [BUILD_DIR] [SECONDS] [TARGET]     (defaults: build/fuzz, 5, events)
#
# The corpus grows in BUILD_DIR/TARGET/corpus from run to run; a crashing input is saved in
# BUILD_DIR/TARGET/artifacts. Exits 77 (ctest: skipped) when clang or libFuzzer is not
# installed.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-$root/build/fuzz}
seconds=${2:-5}
target=${3:-events}
cxx=${CLANGXX:-clang++}

if ! command -v "$cxx" >/dev/null 2>&1; then
  echo "fuzz: $cxx not found; run skipped"
  exit 77
fi
mkdir -p "$out"

flags=(-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -Wall -Wextra -Wpedantic -Werror -I"$root/src")

# libFuzzer comes with a separate package; without it clang cannot link any fuzz target.
probe="$out/probe.cpp"
printf '#include <cstddef>\n#include <cstdint>\nextern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }\n' >"$probe"
if ! "$cxx" "${flags[@]}" "$probe" -o "$out/probe" >/dev/null 2>&1; then
  echo "fuzz: $cxx cannot build libFuzzer targets (is libclang-rt-14-dev installed?); run skipped"
  exit 77
fi

case "$target" in
  events)
    sources=(
      "$root/src/game/monetization/events/EventText.cpp"
      "$root/src/game/monetization/events/KV_ExtensionsText.cpp"
    ) ;;
  ab_tester)
    sources=(
      "$root/src/game/monetization/events/ExperimentPass.cpp"
      "$root/src/game/data/Prefs.cpp"
      "$root/src/game/data/Text.cpp"
      "$root/src/platform/prefs/PreferenceStore.cpp"
      "$root/src/platform/prefs/MemoryPreferenceStore.cpp"
      "$root/src/platform/core/Log.cpp"
    ) ;;
  *) echo "fuzz: unknown target $target"; exit 2 ;;
esac
sources=("$root/tools/fuzz/${target}_fuzz.cpp" "${sources[@]}")
work="$out/$target"
mkdir -p "$work/corpus" "$work/artifacts"
binary="$work/${target}_fuzz"
# Rebuild only when a source or header it may use changed.
if [ ! -x "$binary" ] || [ -n "$(find "$root/src" "$root/tools/fuzz" -newer "$binary" \( -name '*.cpp' -o -name '*.h' \) -print -quit)" ]; then
  "$cxx" "${flags[@]}" "${sources[@]}" -o "$binary"
fi

"$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$work/artifacts/" "$work/corpus"
