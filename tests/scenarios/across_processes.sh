#!/usr/bin/env bash
# Plays, quits and starts the game again on the same store file: what was
# bought and earned must still be there.
set -euo pipefail
game=$1
content=$2
store=$(mktemp -d)/prefs.sqlite
trap 'rm -rf "$(dirname "$store")"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

"$game" --headless --quiet --seed 3 --store "$store" --content "$content" --script - <<'SCRIPT'
store set FTUESystem0isTraining int 1
restart
wait 4
tap PanelItem#0.buyButton
expect PanelItem#0.buysCount == 1
set MoneyHandler.moneyCount 5000000000
call MoneyHandler SaveData
SCRIPT

"$game" --headless --quiet --seed 4 --store "$store" --content "$content" --script - <<'SCRIPT'
frames 1
expect PanelItem#0.buysCount == 1
expect PanelItem#0.currentState == 2
expect MoneyHandler.moneyCount == 5000000000
expect MoneyHandler.moneyPerSecond == 20
SCRIPT
