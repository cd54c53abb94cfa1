#!/usr/bin/env bash
# Installs every Debian package the build, the tests and CI use. Idempotent: does nothing
# when everything is already present; uses sudo only when not root.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  clang libclang-rt-14-dev            # fuzz targets (libFuzzer)
  clang-format                         # make format, and CI's check of the last commit
  libbullet-dev                        # physics
  libsqlite3-dev                       # preference store
  nlohmann-json3-dev                   # JSON content and answers
  libcurl4-openssl-dev                 # HTTP client
  libcpp-httplib-dev                   # local HTTP server in tests
  libgtest-dev libgmock-dev            # tests
  libbenchmark-dev                     # benchmarks
  libcli11-dev                         # command line
  libfmt-dev                           # text formatting (g++ 12 has no <format>)
  iso-codes                            # region code to English name
  libsdl2-dev libgl-dev libimgui-dev   # desktop window: SDL2, OpenGL 3.3, Dear ImGui
  zlib1g-dev libpng-dev                # screenshots as PNG; libpng reads the window icon (and screenshots in tests)
  librsvg2-dev                         # the UI's sprites drawn from their SVGs (content/sprites)
  fonts-wqy-microhei                   # UI font with the CJK captions
  librsvg2-bin                         # the icon's PNG sizes from its SVG (scripts/make-icons.sh)
  xvfb xauth libgl1-mesa-dri           # window tests and benches without a display
  strace                               # the store kill test stops the game at each commit
  xdotool libx11-dev                   # window tests through real X input
  x11-utils                            # the install test reads the window's title and icon (xprop)
  desktop-file-utils                   # the install test checks the menu entry
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
