#!/usr/bin/env bash
# Counts the disk syncs of a race on a store file, by thread: the game's own thread must make
# none (the store's writer thread makes them), and the writer must be seen making some, or the
# count proves nothing.
#
#   store_sync_test.sh CAPELINE STRACE
set -euo pipefail

capeline=$1
strace=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A store that exists already, as a player's does, then the race.
"$capeline" prefs --prefs "$work/prefs.sqlite" set SoundToggle 1
ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 "$strace" -f -o "$work/syncs" \
  -e trace=execve,fsync,fdatasync,sync_file_range,msync,syncfs,sync \
  "$capeline" race --prefs "$work/prefs.sqlite" --seed 1 --quiet >/dev/null 2>&1

# The game's thread is the one that made the execve.
read -r game main other < <(awk '
  !game && /execve\(/ { game = $1 }
  /^[0-9]+ +(fsync|fdatasync|sync_file_range|msync|syncfs|sync)\(/ { if ($1 == game) main++; else other++ }
  END { print game, main + 0, other + 0 }' "$work/syncs")
echo "store sync test: the game's thread $game made $main syncs, other threads $other"
if [ "$main" -ne 0 ]; then
  grep -E "^$game +[a-z_]*sync" "$work/syncs" >&2
  exit 1
fi
[ "$other" -gt 0 ] || { echo "no thread synced the store: the trace saw nothing" >&2; exit 1; }
