#!/usr/bin/env bash
# Installs the build into a temporary prefix and races from there, in another folder and
# without CAPELINE_CONTENT: the installed game reads its own content (a broken installed file
# must be the one it reports), the menu entry and the icons are in place, and uninstalling
# from the list of installed files leaves nothing behind. With XVFB_RUN (xvfb-run's path) set,
# also opens the installed game's window and reads its title, class and icon.
# Usage: [XVFB_RUN=xvfb-run] install_test.sh CMAKE BUILD_DIR SOURCE_DIR
set -euo pipefail

# Inside the X server: start the window, wait for its icon, print what the desktop reads off it.
if [ "${1:-}" = --window ]; then
  "$2" play --fresh --seed 1 >/dev/null 2>&1 &
  game=$!
  id=
  for _ in $(seq 300); do
    id=$(xwininfo -root -tree | awk '/"Capeline"/ {print $1; exit}')
    if [ -n "$id" ] && xprop -id "$id" _NET_WM_ICON | grep -q 'Icon ('; then break; fi
    sleep 0.1
  done
  if [ -n "$id" ]; then xprop -id "$id" WM_NAME WM_CLASS; xprop -id "$id" _NET_WM_ICON | head -1; fi
  kill "$game"
  exit 0
fi

self=$(realpath "$0") cmake=$1 build=$(cd "$2" && pwd) source=$(cd "$3" && pwd)
tmp=$(mktemp -d)
manifest=$build/install_manifest.txt
# cmake --install rewrites the build's list of installed files: keep the list of a real install.
if [ -f "$manifest" ]; then cp "$manifest" "$tmp/kept-manifest"; fi
finish() {
  if [ -f "$tmp/kept-manifest" ]; then cp "$tmp/kept-manifest" "$manifest"; else rm -f "$manifest"; fi
  rm -rf "$tmp"
}
trap finish EXIT
fail() { echo "install test: $*" >&2; exit 1; }

prefix=$tmp/prefix
"$cmake" --install "$build" --prefix "$prefix" >/dev/null
cp "$manifest" "$tmp/manifest"

for file in bin/capeline share/capeline/content/heroes.json share/capeline/content/icons/capeline-64.png \
            share/applications/capeline.desktop share/icons/hicolor/scalable/apps/capeline.svg \
            share/icons/hicolor/{48x48,64x64,128x128,256x256}/apps/capeline.png; do
  [ -s "$prefix/$file" ] || fail "$file was not installed"
done
desktop=$prefix/share/applications/capeline.desktop
grep -qx 'Exec=capeline play' "$desktop" || fail "the menu entry does not start the window"
grep -qx 'Icon=capeline' "$desktop" || fail "the menu entry does not name the icon"
if command -v desktop-file-validate >/dev/null; then
  problems=$(desktop-file-validate "$desktop" 2>&1) || fail "the menu entry is malformed: $problems"
fi

mkdir "$tmp/elsewhere" "$tmp/home"
cd "$tmp/elsewhere"
installed() { env -u CAPELINE_CONTENT HOME="$tmp/home" TMPDIR="$tmp" "$@"; }
race() { installed "$prefix/bin/capeline" race --fresh --quiet --seed 1 2>&1; }
out=$(race) || fail "the installed game did not race: $out"
grep -Eq '^  result +finished' <<<"$out" || fail "the race from the install did not finish: $out"

if [ -n "${XVFB_RUN:-}" ]; then
  window=$(installed SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \
           "$XVFB_RUN" -a -n 3500 -s "-screen 0 1280x1024x24" bash "$self" --window "$prefix/bin/capeline")
  grep -qF 'WM_NAME(STRING) = "Capeline"' <<<"$window" || fail "the installed game's window is not titled Capeline: $window"
  grep -qF 'WM_CLASS(STRING) = "capeline"' <<<"$window" || fail "the window's class is not the menu entry's: $window"
  grep -qF 'Icon (64 x 64)' <<<"$window" || fail "the installed game's window has no 64x64 icon: $window"
fi

broken=$prefix/share/capeline/content/heroes.json
echo '{' > "$broken"
if out=$(race); then fail "a race on broken installed content went through: $out"; fi
grep -qF "$broken" <<<"$out" || fail "the installed game did not read its installed content: $out"

bash "$source/scripts/uninstall.sh" "$tmp/manifest" >/dev/null
left=$(find "$prefix" -type f)
[ -z "$left" ] || fail "uninstall left files: $left"
[ ! -e "$prefix/share/capeline" ] || fail "uninstall left share/capeline"
echo "install test: installed, raced from $prefix and uninstalled"
