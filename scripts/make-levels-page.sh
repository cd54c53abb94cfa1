#!/usr/bin/env bash
# Rewrites docs/levels.md from `capeline validate` on every list: the hand-written part above the
# marker line stays, the summary and the tables below it are written anew.
# Usage: scripts/make-levels-page.sh [path to capeline]   (default: the release build)
set -euo pipefail
cd "$(dirname "$0")/.."
capeline=${1:-build/release/src/app/capeline}
page=docs/levels.md
marker='<!-- Below this line: written by scripts/make-levels-page.sh -->'

tables=$(mktemp)
trap 'rm -f "$tables"' EXIT
# validate exits 1 when a level fails; the page shows that, so the status is not an error here.
"$capeline" validate > "$tables" || true
if ! grep -q 'levels pass$' "$tables"; then
  echo "make-levels-page: capeline validate printed no tables" >&2
  exit 1
fi
summary=$(grep -E '^[a-z0-9]+: [0-9]+ of [0-9]+ levels pass$' "$tables" | sed 's/ levels pass$//' | paste -sd ';' - | sed 's/;/; /g')

{
  # the page up to the marker (the whole page and then the marker when it has none)
  awk -v m="$marker" '{ print } $0 == m { found = 1; exit } END { if (!found) print m }' "$page"
  echo
  echo "Levels that pass every check, per list: ${summary}."
  cat "$tables"
} > "$page.new"
mv "$page.new" "$page"
