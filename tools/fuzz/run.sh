#!/usr/bin/env bash
# Builds a fuzz target with clang's libFuzzer (with ASan and UBSan) and runs it for a bounded
# time. Targets: events (the events converters), ab_tester (the experiment pass), content (the
# shipped content, changed, through the content loaders: the whole engine and game layers).
#
#   tools/fuzz/run.sh [BUILD_DIR] [SECONDS] [TARGET]     (defaults: build/fuzz, 5, events)
#
# The content target compiles each source to its own object (FUZZ_JOBS at a time, default 4,
# with the common headers precompiled) and recompiles only what changed; a changed header
# recompiles them all.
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
      "$root/src/platform/core/Text.cpp"
      "$root/src/platform/prefs/PreferenceStore.cpp"
      "$root/src/platform/prefs/MemoryPreferenceStore.cpp"
      "$root/src/platform/core/Log.cpp"
    ) ;;
  content)
    mapfile -t sources < <(find "$root/src/platform" "$root/src/game" -name '*.cpp' | sort)
    # -fsanitize=function trips an assembler fault of clang 14 on some coroutine code.
    flags+=(-fno-sanitize=function -isystem /usr/include/bullet "-DCAPELINE_CONTENT_DIR=\"$root/content\"" "-DCAPELINE_INSTALLED_CONTENT=\"../share/capeline/content\"" '-DCAPELINE_VERSION="fuzz"')
    libraries=(-lBulletDynamics -lBulletCollision -lLinearMath -lsqlite3 -lcurl -lfmt) ;;
  *) echo "fuzz: unknown target $target"; exit 2 ;;
esac
sources=("$root/tools/fuzz/${target}_fuzz.cpp" "${sources[@]}")
work="$out/$target"
mkdir -p "$work/corpus" "$work/artifacts"
binary="$work/${target}_fuzz"
if [ "$target" = content ]; then
  # One object per source, built side by side; a header newer than the binary rebuilds all.
  objects="$work/objects"
  mkdir -p "$objects"
  if [ -x "$binary" ] && [ -n "$(find "$root/src" "$root/tools/fuzz" -newer "$binary" -name '*.h' -print -quit)" ]; then
    rm -f "$objects"/*.o
  fi
  compile=()
  linked=()
  for source in "${sources[@]}"; do
    object="$objects/$(echo "${source#"$root"/}" | tr / _).o"
    linked+=("$object")
    if [ ! -f "$object" ] || [ "$source" -nt "$object" ]; then compile+=("$source"); fi
  done
  if [ ${#compile[@]} -gt 0 ] || [ ! -x "$binary" ]; then
    printf '%s\n' "${flags[@]/-fsanitize=fuzzer,/-fsanitize=fuzzer-no-link,}" >"$work/flags"
    # The standard and JSON headers most sources include, parsed once (a quarter of the time).
    printf '#include <%s>\n' algorithm cmath functional map memory optional string string_view vector \
      nlohmann/json.hpp >"$objects/common.h"
    mapfile -t objectFlags <"$work/flags"
    "$cxx" "${objectFlags[@]}" -x c++-header "$objects/common.h" -o "$objects/common.h.pch"
    printf '%s\n' -include-pch "$objects/common.h.pch" >>"$work/flags"
    printf '%s\0' "${compile[@]}" | xargs -0 -r -I{} -P "${FUZZ_JOBS:-4}" bash -c \
      'mapfile -t f <"$2"; o="$4/$(echo "${1#"$5"/}" | tr / _).o"; "$3" "${f[@]}" -c "$1" -o "$o.tmp" && mv "$o.tmp" "$o"' \
      _ {} "$work/flags" "$cxx" "$objects" "$root"
    "$cxx" "${flags[@]}" "${linked[@]}" "${libraries[@]}" -o "$binary"
  fi
# Rebuild only when a source or header it may use changed.
elif [ ! -x "$binary" ] || [ -n "$(find "$root/src" "$root/tools/fuzz" -newer "$binary" \( -name '*.cpp' -o -name '*.h' \) -print -quit)" ]; then
  "$cxx" "${flags[@]}" "${sources[@]}" -o "$binary"
fi

"$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$work/artifacts/" "$work/corpus"
