#!/usr/bin/env bash
# The save tools across processes: export, lose everything, import (after a
# yes) and find it all back; damaged text refused with the save unchanged;
# backups listed and restored; earnings while away survive a kill while
# their panel shows, and are paid once.
set -euo pipefail
game=$1
content=$2
dir=$(mktemp -d)
store=$dir/prefs.sqlite
trap 'rm -rf "$dir"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
run() { "$game" --headless --quiet --seed 3 --store "$store" --content "$content" --script -; }
fail() { echo "FAILED: $*" >&2; exit 1; }

run <<'SCRIPT'
store set FTUESystem0isTraining int 1
restart
wait 4
tap PanelItem#0.buyButton
set MoneyHandler.moneyCount 5000000000
call MoneyHandler SaveData
call SettingsManager SetMusicVolume 30
SCRIPT
"$game" --store "$store" --export "$dir/save.txt" | grep -q "Money 5B" || fail "export summary"
[ "$(wc -l < "$dir/save.txt")" -eq 1 ] || fail "export is one line"
dump() { sqlite3 "$store" "SELECT key, kind, value FROM preferences WHERE key != 'PreferenceStoreCommitTime' ORDER BY key"; }
dump > "$dir/before.txt"

run <<'SCRIPT'
store delete-all
SCRIPT
dump > "$dir/emptied.txt"
# Refused texts change nothing.
sed 's/\(.\{40\}\)./\1#/' "$dir/save.txt" > "$dir/changed.txt"
head -c 60 "$dir/save.txt" > "$dir/cut.txt"
sed 's/^ANVIL1/ANVIL9/' "$dir/save.txt" > "$dir/version.txt"
for bad in changed cut version; do
  if echo y | "$game" --store "$store" --import "$dir/$bad.txt" 2> "$dir/err.txt" > /dev/null; then fail "$bad accepted"; fi
  grep -q "Nothing was changed" "$dir/err.txt" || fail "$bad: no message"
done
dump | diff "$dir/emptied.txt" - > /dev/null || fail "a refused import changed the save"
# No means no.
if echo n | "$game" --store "$store" --import "$dir/save.txt" > /dev/null; then fail "import without a yes"; fi
echo y | "$game" --store "$store" --import "$dir/save.txt" | grep -q "Imported" || fail "import"
dump > "$dir/after.txt"
diff "$dir/before.txt" "$dir/after.txt" || fail "imported store differs key by key"

# The emptied save was kept as a backup before the import; restoring the newest brings it back.
"$game" --store "$store" --restore-backup | grep -q "^1\. " || fail "backups listed"
"$game" --store "$store" --restore-backup 1 | grep -q "Restored" || fail "restore"
"$game" --store "$store" --restore-backup 99 2> /dev/null && fail "a missing backup restored"
echo y | "$game" --store "$store" --import "$dir/save.txt" > /dev/null

# Ten minutes away, then killed while the panel shows.
sqlite3 "$store" "UPDATE preferences SET value = CAST(CAST(value AS INTEGER) - 600 AS TEXT) WHERE key = 'PreferenceStoreCommitTime'"
# The game reads its script as it comes: after a few frames it waits for the
# next line, with nothing left to write, and is killed there.
coproc GAME { exec "$game" --headless --quiet --seed 3 --store "$store" --content "$content" --script -; }
pid=$GAME_PID  # bash unsets GAME_PID once the game has ended
echo "frames 5" >&"${GAME[1]}"
echo "store get AwayEarningsHandlerPending" >&"${GAME[1]}"
read -r -t 60 pending <&"${GAME[0]}" || fail "the game did not answer"
kill -9 "$pid"
wait "$pid" 2> /dev/null || true
# 40 a second for 600 s; a loaded machine may take a few more seconds to get here.
owed=$(sed -n 's/.*"value":"\([0-9]*\)".*/\1/p' <<< "$pending")
[ -n "$owed" ] && [ "$owed" -ge 24000 ] && [ "$owed" -le 24400 ] || fail "ten minutes away owed $pending"
run <<SCRIPT
frames 1
expect AwayEarningsHandler.pendingAmount == $owed
expect /Interface/AwayEarningsPanel.activeSelf == true
set MoneyHandler.moneyCount 0
tap /Interface/AwayEarningsPanel/Box/TakeButton
expect MoneyHandler.moneyCount == $owed
SCRIPT
run <<'SCRIPT'
frames 1
expect AwayEarningsHandler.pendingAmount == 0
expect /Interface/AwayEarningsPanel.activeSelf == false
SCRIPT
