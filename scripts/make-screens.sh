#!/usr/bin/env bash
# Makes the README's pictures of the main screens (docs/screens/*.png) with the screenshot form
# of `capeline play`, each on a store of its own whose progress selects the level shown.
# Needs the release build and xvfb-run.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=./build/release/src/app/capeline
out=docs/screens
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# NAME LEVEL_INDEX SECONDS [PRESS ...]: a picture after SECONDS on that level, 540x960 unless
# WIDTH and HEIGHT say otherwise.
shot() {
  local name=$1 level=$2 seconds=$3
  shift 3
  local prefs="$work/$name.db" presses=()
  "$bin" prefs --prefs "$prefs" set CurrentLevelIndexPlaying "$level" >/dev/null
  "$bin" prefs --prefs "$prefs" set PreviousLevelIndexCompleted -- "$((level - 1))" >/dev/null
  for p in "$@"; do presses+=(--press "$p"); done
  SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" "$bin" play --width "${WIDTH:-540}" --height "${HEIGHT:-960}" --seed 7 \
    --prefs "$prefs" --screenshot "$out/$name.png" --frames "$((seconds * 60))" "${presses[@]}" >/dev/null 2>&1
  echo "$out/$name.png"
}

# The splash is over after 6.65 s.
shot splash 4 2
shot menu 4 8
shot race 4 13 ui/mainPanel/playButton@7.5 "ui/gameplayPanel/button[1]@9.5"
# Level 1 with Spiderman from its first building: the walls between the camera and the racer
# are drawn faint.
shot race-building 1 25 ui/mainPanel/playButton@7.5 "ui/gameplayPanel/button[1]@10.2"
# Five offered forms: the wide row of hero buttons.
shot race-five-forms 20 14 ui/mainPanel/playButton@7.5
# The same race through to its finish: the progression panel fills the next form's picture.
shot progression 1 39 ui/mainPanel/playButton@7.5 "ui/gameplayPanel/button[1]@10.2"
shot level-complete 0 15 ui/mainPanel/playButton@7.5
shot shop 4 9 ui/mainPanel/shopButton@7.5
# The shop's stage with Batman previewing skin 4: another model, in its cape set.
shot shop-hero 4 10 ui/mainPanel/shopButton@7.5 "ui/shopPanel/heroTab[4]@8" "ui/shopPanel/skinButton[4]@8.5"
# A flyer: Ironman in the air before a building on level 10 (the wide row of hero buttons).
shot race-flyer 10 16 ui/mainPanel/playButton@7.5 "ui/testingGameplayPanel/button[1]@10"
# A landscape window: the rows along its edges, the width used (the cards either side of the
# hero, the wide row of hero buttons, the shop's stage beside its skin buttons).
WIDTH=1280 HEIGHT=720 shot menu-landscape 4 8
WIDTH=1280 HEIGHT=720 shot race-landscape 20 14 ui/mainPanel/playButton@7.5
WIDTH=1280 HEIGHT=720 shot shop-landscape 4 10 ui/mainPanel/shopButton@7.5 "ui/shopPanel/heroTab[4]@8" "ui/shopPanel/skinButton[4]@8.5"

# In a race on level 1: the diagnostics overlay (F3) with the colliders and casts of --dev
# (F4) in the portrait window, the overlay alone in a landscape one.
dev_shot() {
  local name=$1 width=$2 height=$3
  shift 3
  SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1920x1200x24" "$bin" play --width "$width" --height "$height" \
    --seed 7 --fresh --dev --screenshot "$out/$name.png" --frames 600 --press ui/mainPanel/playButton@3.5 \
    --key F3@4 "$@" >/dev/null 2>&1
  echo "$out/$name.png"
}
dev_shot diagnostics 540 960 --key F4@4
dev_shot diagnostics-landscape 1280 720
