#!/usr/bin/env bash
# Formats C++ lines by .clang-format, only the lines that changed, so untouched code keeps its
# history.
#   scripts/format.sh [BASE]          formats, in the working tree, the lines changed since BASE
#                                     (default HEAD: what you have not committed yet)
#   scripts/format.sh --check [BASE]  prints what would change in the lines HEAD changed since BASE
#                                     (default HEAD~1: the last commit) and fails if anything would
set -euo pipefail
cd "$(dirname "$0")/.."

extensions=cpp,h
if [ "${1:-}" = "--check" ]; then
  base="${2:-HEAD~1}"
  if ! git rev-parse --verify -q "$base^{commit}" >/dev/null; then
    echo "format: no commit $base to compare with (a shallow clone?); nothing checked"
    exit 0
  fi
  out="$(git clang-format --extensions "$extensions" --diff "$base" HEAD)"
  case "$out" in
    ""|"no modified files to format"|"clang-format did not modify any files") echo "format: clean since $base"; exit 0 ;;
  esac
  printf '%s\n' "$out"
  echo "format: the lines above are not formatted; run scripts/format.sh $base (or make format BASE=$base)" >&2
  exit 1
fi
git clang-format --force --extensions "$extensions" "${1:-HEAD}"
