#!/usr/bin/env bash
# Removes what `cmake --install` put in place, from the list of files it wrote, then the game's
# data folders it leaves empty (share/capeline) and the list itself. The list names the files
# without DESTDIR: give the install's DESTDIR again to remove a staged install.
# Usage: [DESTDIR=DIR] scripts/uninstall.sh [install_manifest.txt]   (default: the release build's)
set -euo pipefail
manifest=${1:-build/release/install_manifest.txt}
if [ ! -f "$manifest" ]; then
  echo "uninstall: $manifest is missing: nothing was installed from this build (make install writes it)" >&2
  exit 1
fi
removed=0
root=${DESTDIR:-}
while IFS= read -r file || [ -n "$file" ]; do  # the list ends without a newline
  file=$root$file
  if [ -e "$file" ] || [ -L "$file" ]; then
    rm -f -- "$file"
    removed=$((removed + 1))
  fi
done < "$manifest"
grep '/capeline/content/' "$manifest" | sed 's|/content/.*||' | sort -u | while IFS= read -r data; do
  data=$root$data
  if [ -d "$data" ]; then find "$data" -depth -type d -empty -delete; fi
done
rm -f -- "$manifest"
echo "uninstall: removed $removed files listed in $manifest"
