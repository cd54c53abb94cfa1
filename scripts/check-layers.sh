#!/usr/bin/env bash
# Fails on an include that breaks the layering: game/ sees the engine only through platform/
# (no Bullet, SQLite, SDL, OpenGL, ImGui, curl, JSON or command-line library header); platform/ knows nothing of the layers
# above it; sim/ stands beside game/ and does not include it. Headers also keep the content reader
# and the command-line library out of the files that include them.
#   scripts/check-layers.sh [SRC_DIR]   (default: src)
set -euo pipefail
src=${1:-$(dirname "$0")/../src}
status=0

# FOLDER PATTERN WHAT [KINDS]: every include line under FOLDER (in its .h and .cpp files, or
# only .h when KINDS is "headers") that matches PATTERN is a fault.
forbid() {
  local folder=$1 pattern=$2 what=$3 kinds=${4:-all} found
  local files=(--include='*.h' --include='*.cpp')
  [ "$kinds" = headers ] && files=(--include='*.h')
  [ -d "$src/$folder" ] || return 0
  if found=$(grep -rnE "${files[@]}" "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($pattern)" "$src/$folder"); then
    echo "$found" | sed "s|^|layers: $what: |"
    status=1
  fi
}

forbid game 'btBullet|Bullet(Collision|Dynamics)/|LinearMath/|sqlite3|SDL|curl/|GL/|GLES|imgui|nlohmann/|CLI/' "game/ includes a library header"
forbid platform 'game/|sim/|app/|frontend/' "platform/ includes a layer above it"
forbid sim 'game/' "sim/ includes game/"

# Heavy headers stay in the source files that use them: outside the content loader, headers
# forward-declare FieldReader (Reflect is defined in the .cpp); only source files that build a
# command line include CLI11.
for folder in game sim app frontend $(cd "$src" && ls -d platform/*/ | grep -v '^platform/content/'); do
  forbid "${folder%/}" 'platform/content/FieldReader.h' "a header includes FieldReader.h (forward-declare it)" headers
done
forbid app 'CLI/' "a header includes CLI11 (forward-declare what it names)" headers
exit $status
