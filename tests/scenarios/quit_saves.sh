#!/usr/bin/env bash
# Quitting keeps what the periodic saves had not written yet: headless at the
# end of a script, and in the window when the process is told to stop.
set -euo pipefail
game=$1
content=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# Quit at 2.3 s: four income beats, and a row opened, before the first 3 s save.
"$game" --headless --quiet --seed 3 --store "$scratch/headless.sqlite" --content "$content" --script - <<'SCRIPT'
store set FTUESystem0isTraining int 1
restart
wait 2.25
call CraftPanelItemsManager OpenNewBlueprint
expect PanelItem#1.currentState == 2
SCRIPT
"$game" --headless --quiet --seed 4 --store "$scratch/headless.sqlite" --content "$content" --script - <<'SCRIPT'
expect MoneyHandler.moneyCount == 80
expect PanelItem#1.currentState == 2
SCRIPT

# A stored row state that is no state loads as the nearest one; only a save
# writes that back, and the window is stopped long before the first periodic
# one. (The headless runs save theirs on quitting too.)
store="$scratch/window.sqlite"
"$game" --headless --quiet --store "$store" --content "$content" --script - <<'SCRIPT'
store set FTUESystem0isTraining int 1
restart
set PanelItem#0.currentState 7
SCRIPT
# A non-interactive shell starts background jobs with SIGINT ignored; with job
# control they get it as from a terminal.
set -m
for signal in TERM INT; do
  "$game" --store "$store" --content "$content" 2>"$scratch/log" &
  pid=$!
  for _ in $(seq 600); do
    grep -q '^Window ' "$scratch/log" 2>/dev/null && break
    kill -0 "$pid" 2>/dev/null || { cat "$scratch/log"; echo "the game ended before its window opened"; exit 1; }
    sleep 0.1
  done
  kill -"$signal" "$pid"
  for _ in $(seq 600); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid"; echo "SIG$signal did not end the game"; exit 1; fi
  status=0
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || { cat "$scratch/log"; echo "SIG$signal ended the game with status $status"; exit 1; }
  out=$("$game" --headless --quiet --store "$store" --content "$content" --script - <<'SCRIPT'
store get PanelItem0State
set PanelItem#0.currentState 7
SCRIPT
)
  echo "$out" | grep -q '"value":3' || { echo "after SIG$signal the store holds: $out"; exit 1; }
done

# The window's size, place and full-screen state are kept for the next start.
out=$("$game" --headless --quiet --store "$store" --content "$content" --script - <<'SCRIPT'
store get WindowWidth
store get WindowFullscreen
SCRIPT
)
echo "$out" | grep -q '"kind":"int","store":"WindowWidth"' || { echo "no window size kept: $out"; exit 1; }
echo "$out" | grep -q '"kind":"int","store":"WindowFullscreen","value":0' || { echo "no full-screen state kept: $out"; exit 1; }
