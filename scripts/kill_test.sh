#!/usr/bin/env bash
# Kills the game at random moments while it plays on one store file, then
# checks after each kill that the file passes SQLite's integrity check, that
# the game starts from it without moving it aside, that no bought level was
# lost and how much income the kill cost.
#
#   scripts/kill_test.sh [KILLS] [GAME] [CONTENT]     defaults: 40, build/anvilheart, content/
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-40}
game=${2:-build/anvilheart}
content=${3:-content}
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
store=$dir/prefs.sqlite

# Plays for much longer than any kill waits: taps, purchases and, every half
# second of game time, the money and the first row's levels.
play=$dir/play.scenario
{
    for ((i = 0; i < 20000; i++)); do
        echo "wait 0.5"
        echo "get MoneyHandler.moneyCount"
        echo "get PanelItem#0.buysCount"
        if ((i % 7 == 0)); then echo "tap /Interface/CustomerTapArea"; fi
        if ((i % 5 == 0)); then echo "tap PanelItem#0.buyButton"; fi
    done
} >"$play"
read_back=$dir/read.scenario
printf '%s\n' "frames 1" "get MoneyHandler.moneyCount" "get PanelItem#0.buysCount" "get MoneyHandler.moneyPerSecond" "log" >"$read_back"

value_of() { { grep "\"get\":\"$1\"" || true; } | tail -n 1 | sed 's/.*"value":\([-0-9]*\).*/\1/'; }

# A player past the tutorial: an unfinished one wipes the progress at every start.
printf '%s\n' "store set FTUESystem0isTraining int 1" "frames 1" |
    "$game" --headless --quiet --store "$store" --content "$content" --script - >/dev/null

corrupt=0 failed=0 levels_lost=0 worst_tenths=0
for ((k = 1; k <= kills; k++)); do
    "$game" --headless --quiet --seed "$k" --store "$store" --content "$content" --script "$play" >"$dir/out" 2>&1 &
    pid=$!
    # Between 0.3 s and 1.5 s after the start, well inside the play.
    sleep "$(((RANDOM % 13) / 10 + 0)).$((RANDOM % 10))$((RANDOM % 10))"
    sleep 0.3
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true

    money_before=$(value_of MoneyHandler.moneyCount <"$dir/out")
    levels_before=$(value_of PanelItem#0.buysCount <"$dir/out")
    if [ -e "$store" ] && [ "$(sqlite3 "file:$store?mode=ro" 'PRAGMA integrity_check')" != ok ]; then
        corrupt=$((corrupt + 1))
        echo "kill $k: the store fails the integrity check" >&2
    fi
    if ! "$game" --headless --quiet --seed 1 --store "$store" --content "$content" --script "$read_back" >"$dir/back" 2>&1 ||
        grep -q "could not be read" "$dir/back"; then
        failed=$((failed + 1))
        echo "kill $k: the game did not start cleanly from the store:" >&2
        cat "$dir/back" >&2
        continue
    fi
    money_after=$(value_of MoneyHandler.moneyCount <"$dir/back")
    levels_after=$(value_of PanelItem#0.buysCount <"$dir/back")
    rate=$(value_of MoneyHandler.moneyPerSecond <"$dir/back")
    if [ -n "$levels_before" ] && ((levels_after < levels_before)); then
        levels_lost=$((levels_lost + levels_before - levels_after))
        echo "kill $k: levels $levels_before before the kill, $levels_after after" >&2
    fi
    if [ -n "$money_before" ] && ((money_after < money_before && rate > 0)); then
        # Tenths of a second of income at the stored rate (added on each 0.5 s
        # beat, so twice the rate a second), rounded up.
        tenths=$(((5 * (money_before - money_after) + rate - 1) / rate))
        if ((tenths > worst_tenths)); then worst_tenths=$tenths; fi
    fi
done
if ls "$dir" | grep -q corrupt-; then
    echo "kill test: a store was moved aside" >&2
    failed=$((failed + 1))
fi

echo "kill test: $kills kills; $corrupt corrupt stores, $failed failed starts, $levels_lost levels lost, at most $((worst_tenths / 10)).$((worst_tenths % 10)) s of income lost"
((corrupt == 0 && failed == 0 && levels_lost == 0)) || exit 1
