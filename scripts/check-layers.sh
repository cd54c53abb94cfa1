#!/usr/bin/env bash
# Fails on an include that breaks the layering: game/ sees the engine only through platform/
# (no Bullet, SQLite, SDL, OpenGL, ImGui, curl, JSON or command-line library header); platform/ knows nothing of the layers
# above it; sim/ stands beside game/ and does not include it.
#   scripts/check-layers.sh [SRC_DIR]   (default: src)
set -euo pipefail
src=${1:-$(dirname "$0")/../src}
status=0

# FOLDER PATTERN WHAT: every include line under FOLDER that matches PATTERN is a fault.
forbid() {
  local folder=$1 pattern=$2 what=$3 found
  [ -d "$src/$folder" ] || return 0
  if found=$(grep -rnE --include='*.h' --include='*.cpp' "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($pattern)" "$src/$folder"); then
    echo "$found" | sed "s|^|layers: $what: |"
    status=1
  fi
}

forbid game 'btBullet|Bullet(Collision|Dynamics)/|LinearMath/|sqlite3|SDL|curl/|GL/|GLES|imgui|nlohmann/|CLI/' "game/ includes a library header"
forbid platform 'game/|sim/|app/|frontend/' "platform/ includes a layer above it"
forbid sim 'game/' "sim/ includes game/"
exit $status
