#!/usr/bin/env bash
# Plays one dungeon run in the game's window on a virtual display, the way a
# player past the tutorial does it with the mouse: the Dungeon button, "Enter
# Dungeon", then clicks on the lower screen four times a second until the
# reward panel shows. Saves the window at the start of the run (start.png), in
# the first fight (fight.png) and at the reward panel (reward.png).
#
#   scripts/window_run.sh [OUT_DIR] [GAME]     default build/window-run, build/anvilheart
#
# Needs Xvfb, xdotool, xwd and netpbm (scripts/setup.sh installs them).
set -euo pipefail

out=${1:-build/window-run}
game=${2:-build/anvilheart}
for tool in Xvfb xdotool xwd xwdtopnm pnmtopng; do
  command -v "$tool" >/dev/null || { echo "window_run: $tool is missing; run scripts/setup.sh" >&2; exit 2; }
done
mkdir -p "$out"
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The window is 540 x 960: the canvas's 720 x 1280 at three quarters.
width=540 height=960
scale() { awk -v v="$1" 'BEGIN { printf "%d", v * 0.75 }'; }

store=$work/prefs.sqlite
printf 'store set FTUESystem0isTraining int 1\n' |
  "$game" --headless --script - --store "$store" --quiet --no-analytics >/dev/null

Xvfb -displayfd 3 -screen 0 ${width}x${height}x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")

SDL_AUDIODRIVER=dummy "$game" --store "$store" --seed 1 --no-analytics --width $width --height $height 2>"$work/log" &
pids+=($!)
window=$(xdotool search --sync --name '^Anvilheart$' | head -1)

click() {  # canvas x, y
  xdotool mousemove --window "$window" "$(scale "$1")" "$(scale "$2")" click 1
}
shot() {
  xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$out/$1"
  echo "window_run: $out/$1"
}

sleep 3
click 300 1222   # the Dungeon button of the bottom bar
sleep 1.5
click 360 504    # Enter Dungeon
sleep 3.4
shot start.png

# The lower screen until the panel opens; a lost run logs the stopped
# regeneration, a won one the stored level.
taps=0
while ! grep -q -e "Save Dungeon Data" -e "Stop Regeneration Because Died" "$work/log"; do
  click 360 760
  sleep 0.25
  taps=$((taps + 1))
  if [ $taps -eq 16 ]; then sleep 0.05; shot fight.png; fi
  if [ $taps -gt 1200 ]; then echo "window_run: no reward panel after 5 minutes" >&2; exit 1; fi
done
sleep 1.5  # the stars come in
shot reward.png
click 360 954    # Collect
sleep 1
grep -q "Start Cool Down" "$work/log" || { echo "window_run: Collect did not start the cool-down" >&2; exit 1; }
echo "window_run: $taps clicks; $(grep -c 'Save Dungeon Data' "$work/log" || true) won run(s)"
