#!/usr/bin/env bash
# Kills a race at every write the preference store makes to its files and checks what the store
# holds after.
#
#   store_kill_test.sh CAPELINE STRACE
#
# The store's writer thread commits by writing frames to the log (-wal) and copies the log into
# the file at checkpoints. Killing the game at its N-th write to those two files (N = 1, 2, ...
# until a run gets through), on whichever thread makes it, stops it just before each step of
# each commit and checkpoint of one race; what a killed game leaves can only change at such a
# write (a sync matters only when the machine loses power). After every kill the store must
# open sound, each value must be the race's before or after (or part-way, for a count that
# goes up more than once in a race), and the writes that belong together must be all before or
# all after: the level's result (Level, PreviousLevelIndexCompleted) and the session counters.
set -euo pipefail

capeline=$1
strace=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

race() { "$capeline" race --prefs "$1/prefs.sqlite" --seed 3 --player best --quiet "${@:2}" >/dev/null 2>&1; }
list() { "$capeline" prefs --prefs "$1/prefs.sqlite" list; }

# A player part-way through the short list, then the same race played to the end.
mkdir "$work/base" "$work/whole"
race "$work/base" --level 2 --list short
list "$work/base" >"$work/before"
cp "$work/base/prefs.sqlite" "$work/whole/"
race "$work/whole"
list "$work/whole" >"$work/after"
if cmp -s "$work/before" "$work/after"; then
  echo "the race changed nothing in the store" >&2
  exit 1
fi

# Prints what is wrong with a killed run's listing ($1), or nothing.
check() {
  awk -v got="$1" '
    function value(line) { return substr(line, index(line, " = ") + 3) }
    function key(line) { return substr(line, 1, index(line, " = ") - 1) }
    # A count the race advances more than once (InterCallCount: at the start of each level) may
    # stop part-way.
    function between(x, a, b) { return x ~ /^-?[0-9]+$/ && a ~ /^-?[0-9]+$/ && b ~ /^-?[0-9]+$/ && a + 0 <= x + 0 && x + 0 <= b + 0 }
    FILENAME != got && FNR == 1 { side++ }
    FILENAME != got { v[side, key($0)] = value($0); keys[key($0)] = 1; next }
    { k = key($0); seen[k] = 1; g[k] = value($0)
      if (!(k in keys)) print "a key neither before nor after: " $0
      else if (g[k] != v[1, k] && g[k] != v[2, k] && !between(g[k], v[1, k], v[2, k]))
        print "neither before nor after: " $0 " (before " v[1, k] ", after " v[2, k] ")" }
    END {
      for (k in keys) if (!(k in seen) && (1, k) in v && (2, k) in v) print "lost: " k
      split("Level PreviousLevelIndexCompleted|SessionCount TotalPlayTime UserTransactionCountSoFar", groups, "|")
      for (i in groups) {
        n = split(groups[i], members, " "); asBefore = 0; asAfter = 0
        for (j = 1; j <= n; j++) { m = members[j]; if (g[m] == v[1, m]) asBefore++; if (g[m] == v[2, m]) asAfter++ }
        if (asBefore < n && asAfter < n) {
          line = "a mix of before and after:"
          for (j = 1; j <= n; j++) line = line " " members[j] "=" g[members[j]]
          print line
        }
      }
    }' "$work/before" "$work/after" "$1"
}

failures=0
kills=0
for ((n = 1; ; n++)); do
  rm -rf "$work/run" && mkdir "$work/run"
  cp "$work/base/prefs.sqlite" "$work/run/"
  status=0
  # The leak checker of a sanitizer build cannot run under ptrace; the shell's "Killed" is noise.
  {
    ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 "$strace" -f -o /dev/null -e trace=pwrite64 \
      -P "$work/run/prefs.sqlite" -P "$work/run/prefs.sqlite-wal" -e "inject=pwrite64:signal=SIGKILL:when=$n" \
      "$capeline" race --prefs "$work/run/prefs.sqlite" --seed 3 --player best --quiet >/dev/null 2>&1
  } 2>/dev/null || status=$?
  if ! list "$work/run" >"$work/got" 2>"$work/error"; then
    echo "kill at write $n: the store does not open: $(cat "$work/error")" >&2
    failures=$((failures + 1))
    continue
  fi
  problems=$(check "$work/got")
  if [ -n "$problems" ]; then
    echo "kill at write $n:" >&2
    echo "$problems" | sed 's/^/  /' >&2
    failures=$((failures + 1))
  fi
  if [ "$status" -ne 137 ]; then
    [ "$status" -eq 0 ] || { echo "the run past the last write exited $status" >&2; exit 1; }
    cmp -s "$work/got" "$work/after" || { echo "the run past the last write stored another result" >&2; exit 1; }
    break
  fi
  kills=$((kills + 1))
done

echo "store kill test: $kills kills, $failures with a store that was not before or after"
[ "$kills" -gt 5 ] || { echo "too few writes to be a race" >&2; exit 1; }
[ "$failures" -eq 0 ]
