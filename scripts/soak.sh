#!/usr/bin/env bash
# A long simulated session of idle play, with taps on the customer and
# purchases every simulated hour, headless. Memory (RSS) is read after one
# simulated hour of warm-up and at the end; the run fails when it grew by more
# than 1 MB.
#
#   scripts/soak.sh [HOURS] [GAME] [CONTENT]     defaults: 48, build/anvilheart, content/
set -euo pipefail
cd "$(dirname "$0")/.."
hours=${1:-48}
game=${2:-build/anvilheart}
content=${3:-content}
limit_kb=1024
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
coproc GAME { exec "$game" --headless --quiet --seed 5 --store "$dir/prefs.sqlite" --content "$content" --script -; }
pid=$GAME_PID

# Sends lines, then waits until the game has run them all.
run() {
    printf '%s\n' "$@" "get Time.frameCount" >&"${GAME[1]}"
    local line
    while IFS= read -r line <&"${GAME[0]}"; do
        case $line in *'"get":"Time.frameCount"'*) return 0 ;; esac
    done
    echo "soak: the game ended early" >&2
    exit 1
}
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status"; }

hour() {
    local lines=()
    for _ in 1 2 3 4 5 6 7 8; do lines+=("tap /Interface/CustomerTapArea" "wait 0.4"); done
    for row in 0 1 2 3; do lines+=("tap PanelItem#$row.buyButton"); done
    lines+=("wait 3590")
    run "${lines[@]}"
}

hour
start=$(rss_kb)
started=$SECONDS
for ((h = 1; h < hours; h++)); do hour; done
end=$(rss_kb)
run "get MoneyHandler.moneyCount"
exec {GAME[1]}>&-
wait "$pid"

growth=$((end - start))
echo "soak: $hours simulated hours in $((SECONDS - started)) s; RSS after warm-up ${start} kB, at the end ${end} kB, growth ${growth} kB"
if ((growth > limit_kb)); then
    echo "soak: memory grew by more than ${limit_kb} kB" >&2
    exit 1
fi
