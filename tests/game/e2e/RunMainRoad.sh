#!/usr/bin/env bash
# The single-player road end to end on an X display, as a player walks it with "Debug Mode=1":
#
#   first start   the one-time notice, the base campaign and the reminder's never-show button;
#                 Single Player, New Game and the eight steps of character generation (an elf
#                 female fighter named by typing), Accept; the key map's Quick Save (save A);
#                 Ctrl+Space and the console line StartStore("DMSTORE"): the potion row, Buy,
#                 Done; a click on DMAR01's top edge (the party walks there, the world map opens);
#                 DMAR02 hovered (its tooltip) and clicked (the auto-save, the journey, DMAR02);
#                 the side bar's Options, Save, the new-save row, the name typed, Done (save B);
#                 SIGTERM.
#   second start  Single Player, Load, save B's row, Load: the status line of the loaded game.
#
# SaveProbe reads the saves through the game's own readers: B is in DMAR02, shown on its world
# map, with one potion more than A, gold lower than A's by the store's price of a potion for this
# party and a game time at least the journey's 36,000 ticks after A's; B's TAVREL.SAV holds
# DMAR01; the auto-save shows DMAR01 on its world map. After the load the status line names
# DMAR02, the party and B's gold. Both runs end with exit code 0, nothing in Tavrel.err but the
# session header, no sanitizer report.
#
# Control positions come from the demo's layout recipes (data/demo/chu): the screens centre their
# 640 x 480 layouts in the window, the world screen keeps its side bar at the window's left edge.
# Every step waits for what it does to show (a log line, the window's picture changing or
# settling, a file); each wait is a bound, never a measurement.
#
# The environment: TKMAIN, TKPACK, SOURCE (data/demo), WORK, XPROBE, XKEYHOLD, SAVEPROBE.
set -uo pipefail
: "${TKMAIN:?}" "${TKPACK:?}" "${SOURCE:?}" "${WORK:?}" "${XPROBE:?}" "${XKEYHOLD:?}" "${SAVEPROBE:?}"
PATIENCE=${E2E_PATIENCE:-120}
NAME=Wrenna
SAVE_NAME=Quarry
# shellcheck source=XWindowWalk.sh
source "$(dirname "$0")/XWindowWalk.sh"

# The bottom 42 rows of the 800 x 600 window, where the console line takes the action bar's place.
bottom_box() { echo "0 $((HEIGHT - 42)) $WIDTH $HEIGHT"; }
bottom() {
  local sHash
  sHash=$("$XPROBE" --title "$TITLE" hash $(bottom_box)) || fail "the window could not be grabbed"
  echo "${sHash#hash }"
}
# Ctrl+Space, sent again while the bottom rows stay as they were (a key the game did not take).
console_key() {
  local sBefore nTry
  sBefore=$(bottom)
  for ((nTry = 0; nTry < 5; nTry++)); do
    "$XPROBE" --title "$TITLE" move 400 300 keydown Ctrl key space keyup Ctrl changed "$sBefore" 5 $(bottom_box) \
      >/dev/null 2>&1 && return 0
  done
  fail "the game did not take Ctrl+Space ($1)"
}
# The lines of SaveProbe for save folder NAME, in WORK/NAME.txt.
probe() {
  "$SAVEPROBE" "$RUN/save/$1" >"$WORK/$1.txt" || fail "SaveProbe could not read $1"
  echo "---- $1"
  cat "$WORK/$1.txt"
}
value() { awk -v key="$1" '$1 == key { print $2; exit }' "$WORK/$2.txt"; }
potions() { awk '$1 == "slot" && $4 == "DMPOTN" { n += $5 } END { print n + 0 }' "$WORK/$1.txt"; }
area_flags() { awk -v area="$1" '$1 == "worldmap" && $2 == area { print $4; exit }' "$WORK/$2.txt"; }

# ---- first start: a new character, the quick save, the store, the journey, the save -----------
prepare_run "Debug Mode=1"
start
# The first run's notice, the base campaign with its reminder, Single Player and New Game; the
# eight steps (an elf female fighter, the name typed); Accept.
new_character "$NAME"
STATUS='Game: DMAR01 .* party DMRECRUIT gold'
wait_for "$RUN/Tavrel.log" "$STATUS" "$PATIENCE" || fail "no status line of the new game on DMAR01"

# Save A: the character walks out of the enemies' sight, then the key map's Quick Save; the save
# is over once the status line follows "SaveGame". The game refuses a quick save while the area
# it has just shown settles or while he sees an enemy ("TKMain: no save"): the key is then sent
# again.
leave_enemies_sight
nRefused=$(grep -c '^TKMain: no save' "$RUN/Tavrel.log")
"$XPROBE" --title "$TITLE" move 400 300 key "$(quick_save_key)" >/dev/null || fail "the quick save key could not be sent"
bSaved=0
for ((i = 0; i < PATIENCE * 10; i++)); do
  if awk -v status="$STATUS" '/^SaveGame/ { saved = 1 } saved && $0 ~ status { found = 1 } END { exit !found }' \
    "$RUN/Tavrel.log"; then
    bSaved=1
    break
  fi
  if [ "$(grep -c '^TKMain: no save' "$RUN/Tavrel.log")" -gt "$nRefused" ]; then
    nRefused=$(grep -c '^TKMain: no save' "$RUN/Tavrel.log")
    sleep 0.5
    "$XPROBE" --title "$TITLE" move 400 300 key "$(quick_save_key)" >/dev/null || fail "the quick save key could not be sent"
  fi
  sleep 0.1
done
[ "$bSaved" = 1 ] || fail "no status line after the quick save"
A=000000001-Quick-Save
probe "$A"

# The store from the console line: the potion row (the third of the store's list), Buy, Done.
console_key "opening the console line"
"$XPROBE" --title "$TITLE" type 'CLUAConsole:new():StartStore("DMSTORE")' >/dev/null || fail "the console line could not be typed"
"$XPROBE" --title "$TITLE" key Return >/dev/null || fail "Enter could not be sent"
wait_for "$RUN/Tavrel.log" 'CScreenStore: activated' "$PATIENCE" || fail "the store did not open"
settle "the store's first picture"
click GUISTORE 2 7
click GUISTORE 2 2
settle "the store after Buy"
click GUISTORE 3 0
# The console line closes itself once its line has run ("popup -1" before the store's line); it is
# closed by its key only while it is still open: the key on a closed line opens it again, and the
# keys and clicks below would go to it.
if [ "$(grep -E '^CScreenWorld: popup ' "$RUN/Tavrel.log" | tail -n 1)" = "CScreenWorld: popup 6" ]; then
  console_key "closing the console line"
fi

# The view is moved up to the area's top border (the Up key held, again while the edge's click
# does not open the world map), and the pointer rests on the travel region along DMAR01's top
# edge, which leads north to DMAR02: the click sends the party there and the world map opens.
bMap=0
for ((nTry = 0; nTry < 5; nTry++)); do
  "$XKEYHOLD" Up 1500 >/dev/null || fail "Up could not be held"
  pointer_to 301 12 "DMAR01's top edge"
  "$XPROBE" --title "$TITLE" button 1 down button 1 up >/dev/null || fail "the click could not be sent"
  if wait_for "$RUN/Tavrel.log" 'CScreenWorldMap: activated' 30; then
    bMap=1
    break
  fi
done
[ "$bMap" = 1 ] || fail "the world map did not open after the clicks on DMAR01's top edge"
settle "the world map's first picture"
# DMAR02's icon: its place on the world map (the demo's world-map recipe) within the map control.
read -r nMapX nMapY <<<"$(world_map_icon DMAR02)"
# Hovered: the tooltip with the hours of the journey changes the picture. The game has then read
# the pointer on the icon, where it stays for the click.
act move "$nMapX" "$nMapY"
nSaves=$(grep -c '^SaveGame' "$RUN/Tavrel.log")
"$XPROBE" --title "$TITLE" button 1 down button 1 up >/dev/null || fail "the click on DMAR02"
wait_more_lines "$RUN/Tavrel.log" '^SaveGame' "$nSaves" "$PATIENCE" || fail "no auto-save after the click on DMAR02"
wait_for "$RUN/Tavrel.log" 'CScreenWorldMap::EnterArea' "$PATIENCE" || fail "the party did not enter DMAR02"

# Save B: the side bar's Options (sent again while the world screen is not back yet), Save, the
# new-save row (after the auto-save's and the quick save's rows), the name typed, Done.
read -r nOptX nOptY <<<"$(side_bar 7)"
bOptions=0
for ((nTry = 0; nTry < 5; nTry++)); do
  pointer_to "$nOptX" "$nOptY" "the side bar's Options"
  "$XPROBE" --title "$TITLE" button 1 down button 1 up >/dev/null || fail "the click on Options"
  if wait_for "$RUN/Tavrel.log" 'CScreenOptions: activated' 20; then
    bOptions=1
    break
  fi
done
[ "$bOptions" = 1 ] || fail "the side bar's Options did not open the options screen"
settle "the options screen"
click GUIOPT 2 6
wait_for "$RUN/Tavrel.log" 'CScreenSave: activated' "$PATIENCE" || fail "the save screen did not open"
save_as 28 "$SAVE_NAME"
B=000000007-$SAVE_NAME
[ -f "$RUN/save/$B/TAVREL.GAM" ] || fail "no save folder $B: $(ls "$RUN/save")"
stop_cleanly

probe "$B"
AUTO=000000000-Auto-Save
probe "$AUTO"
[ "$(value area "$B")" = DMAR02 ] || fail "save B is not in DMAR02"
(($(area_flags DMAR02 "$B") & 1)) || fail "save B's world map does not show DMAR02"
(($(area_flags DMAR01 "$AUTO") & 1)) || fail "the auto-save's world map does not show DMAR01"
[ "$(potions "$B")" -eq $(($(potions "$A") + 1)) ] || fail "save B has $(potions "$B") potions, save A $(potions "$A")"
nPrice=$(awk '$1 == "price" && $2 == "DMSTORE" && $3 == "DMPOTN" { print $4 }' "$WORK/$B.txt")
[ -n "$nPrice" ] && [ "$nPrice" -gt 0 ] || fail "no price of a potion for save B's party"
[ "$(value gold "$B")" -eq $(($(value gold "$A") - nPrice)) ] \
  || fail "save B's gold $(value gold "$B") is not save A's $(value gold "$A") less the potion's $nPrice"
[ "$(value time "$B")" -ge $(($(value time "$A") + 36000)) ] \
  || fail "save B's time $(value time "$B") is not 36,000 ticks after save A's $(value time "$A")"
grep -aq DMAR01 "$RUN/save/$B/TAVREL.SAV" || fail "save B's TAVREL.SAV does not hold DMAR01"

# ---- second start: the load screen brings save B back ----------------------------------------
# Save B, the highest number, is the first row.
load_newest
wait_for "$RUN/Tavrel.log" '^Game: ' "$PATIENCE" || fail "no status line of the loaded game"
sStatus=$(grep -E '^Game: ' "$RUN/Tavrel.log" | tail -n 1)
echo "$sStatus"
grep -Eq "^Game: DMAR02 .* party DMRECRUIT gold $(value gold "$B") reputation " <<<"$sStatus" \
  || fail "the loaded game's status \"$sStatus\" is not save B's (DMAR02, DMRECRUIT, gold $(value gold "$B"))"
stop_cleanly
echo "PASS"
