#!/usr/bin/env bash
# Making a character end to end on an X display: the start screen's Single Player and New Game
# open the generation screen for party slot 0; the eight steps make an elf female fighter named by typing; Accept enters the
# world; the side bar's Inventory button opens the inventory, where the potion of backpack slot 18
# is dragged to slot 22, then pressed and dropped on the helmet slot (refused: the status line)
# and goes back; Escape returns to the world and the key map's Quick Save writes the save folder.
# SaveProbe then reads the save through the game's own readers: one party member with the typed
# name and the base creature's script name, gold within the fighter's starting-gold bounds, the
# potion in slot 22 and the sword in slot 19. No assertion in Tavrel.err, no sanitizer report.
#
# Every step waits for what it does to show (the window's picture changes, a log line); the waits
# are bounds, never measurements (XWindowWalk.sh holds what both window walks share).
#
# The environment: TKMAIN, TKPACK, SOURCE (data/demo), WORK, XPROBE, SAVEPROBE.
set -uo pipefail
: "${TKMAIN:?}" "${TKPACK:?}" "${SOURCE:?}" "${WORK:?}" "${XPROBE:?}" "${SAVEPROBE:?}"
PATIENCE=${E2E_PATIENCE:-120}
# shellcheck source=XWindowWalk.sh
source "$(dirname "$0")/XWindowWalk.sh"

prepare_run
start

# The first run's notice, the old road with its reminder, then Single Player and New Game: the
# generation screen for party slot 0; the eight steps (the name typed) and Accept: into the world.
NAME=Wrenna
new_character "$NAME"
wait_for "$RUN/Tavrel.log" 'Game: DMAR01 .* party DMRECRUIT' "$PATIENCE" || true
# The side bar's Inventory button (control 3 of the left panel of the world screen's layout).
read -r nX nY <<<"$(python3 - "$SOURCE/chu/GUIW.json" <<'PY'
import json, sys
p = next(p for p in json.load(open(sys.argv[1]))["panels"] if p["id"] == 0)
c = next(c for c in p["controls"] if c["id"] == 3)
print(p["x"] + c["x"] + c["width"] // 2, p["y"] + c["y"] + c["height"] // 2)
PY
)"
act move "$nX" "$nY" button 1 down button 1 up
# The potion: dragged from backpack slot 18 (control 30) to slot 22 (control 34).
read -r x30 y30 <<<"$(centre GUIINV 2 30)"
read -r x34 y34 <<<"$(centre GUIINV 2 34)"
read -r x13 y13 <<<"$(centre GUIINV 2 13)"
# The game polls the buttons once a frame: a press and a release sent together would both be seen
# where the pointer ends, so the press (the item leaves its slot) and the move with the release
# (the item lands) are two steps, each waiting for its picture.
act move "$x30" "$y30" button 1 down
act move "$x34" "$y34" button 1 up
# Pressed again and dropped on the helmet slot: refused (the status line), it goes back to slot 22.
act move "$x34" "$y34" button 1 down
act move "$x13" "$y13" button 1 up
# Escape: back to the world; the character walks out of the enemies' sight; the key map's Quick
# Save. The game refuses a quick save while the area it has just shown settles or while he sees
# an enemy ("TKMain: no save"): the key is then sent again, within PATIENCE.
act key Escape
leave_enemies_sight
nEnd=$((SECONDS + PATIENCE))
while ((SECONDS < nEnd)); do
  nRefused=$(grep -c '^TKMain: no save' "$RUN/Tavrel.log")
  "$XPROBE" --title "$TITLE" key "$(quick_save_key)" >/dev/null || fail "the quick save key could not be sent"
  for ((i = 0; i < PATIENCE * 10; i++)); do
    grep -q '^SaveGame' "$RUN/Tavrel.log" && break 2
    [ "$(grep -c '^TKMain: no save' "$RUN/Tavrel.log")" -gt "$nRefused" ] && break
    sleep 0.1
  done
  sleep 0.5
done
wait_for "$RUN/Tavrel.log" '^SaveGame' "$PATIENCE" || fail "no SaveGame line after the quick save key"
wait_for "$RUN/Tavrel.log" 'Game: DMAR01 .* party DMRECRUIT gold' "$PATIENCE" || fail "no status line after the save"

SAVE=$RUN/save/000000001-Quick-Save
"$SAVEPROBE" "$SAVE" >"$WORK/probe.txt" || fail "SaveProbe could not read $SAVE"
cat "$WORK/probe.txt"
grep -qx 'party 1' "$WORK/probe.txt" || fail "the party is not the one new member"
grep -qx "member 0 name \"$NAME\" script DMRECRUIT" "$WORK/probe.txt" || fail "no member named $NAME with script DMRECRUIT"
nGold=$(awk '$1 == "gold" { print $2 }' "$WORK/probe.txt")
# A fighter's starting gold: 5 rolls of a 6-sided die, times 10 ("StrtGold").
[ "${nGold:-0}" -ge 50 ] && [ "${nGold:-0}" -le 300 ] || fail "party gold $nGold is outside the fighter's 50 to 300"
grep -Eq '^slot 0 22 DMPOTN ' "$WORK/probe.txt" || fail "the potion is not in slot 22"
grep -Eq '^slot 0 19 DMSWORD ' "$WORK/probe.txt" || fail "the sword is not in slot 19"
grep -Eq '^slot 0 18 ' "$WORK/probe.txt" && fail "slot 18 is not empty"

stop_cleanly
echo "PASS"
