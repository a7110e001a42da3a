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
# Control positions come from the demo's layout recipes (data/demo/chu), placed as the screens
# place their 640 x 480 layouts: centred in the window. Every step waits for what it does to show
# (the window's picture changes, a log line); the waits are bounds, never measurements.
#
# The environment: TKMAIN, TKPACK, SOURCE (data/demo), WORK, XPROBE, SAVEPROBE.
set -uo pipefail
: "${TKMAIN:?}" "${TKPACK:?}" "${SOURCE:?}" "${WORK:?}" "${XPROBE:?}" "${SAVEPROBE:?}"
PATIENCE=${E2E_PATIENCE:-120}
TITLE="Tavrelgard II - Embervale - Ashcrown"
PID=
RUN=$WORK/run
fail() {
  echo "FAIL: $*" >&2
  [ -n "$PID" ] && kill -KILL "$PID" 2>/dev/null
  for f in "$RUN"/stderr.txt "$RUN/Tavrel.log" "$RUN/Tavrel.err"; do
    [ -s "$f" ] && { echo "---- $f" >&2; tail -n 40 "$f" >&2; }
  done
  exit 1
}
trap '[ -n "$PID" ] && kill -KILL "$PID" 2>/dev/null' EXIT
wait_for() {
  local sFile=$1 sPattern=$2 nTenths=$(($3 * 10))
  for ((i = 0; i < nTenths; i++)); do
    [ -f "$sFile" ] && grep -Eq -- "$sPattern" "$sFile" && return 0
    sleep 0.1
  done
  return 1
}

rm -rf "$WORK" && mkdir -p "$WORK"
"$TKPACK" "$SOURCE" "$WORK/set" >"$WORK/tkpack.txt" 2>&1 || { cat "$WORK/tkpack.txt" >&2; exit 1; }
cp -R "$WORK/set" "$RUN"
mkdir -p "$RUN/tmp"
set_option() { # KEY VALUE FILE: under [Program Options], replaced where it stands or added
  awk -v key="$1" -v value="$2" '
    function flush() { if (inSection && !done) { print key "=" value; done = 1 } }
    /^\[/ { if (inSection) { flush() } inSection = (tolower($0) ~ /^\[program options\]/); print; next }
    inSection && tolower($0) ~ "^" tolower(key) "[ \t]*=" { if (!done) { print key "=" value; done = 1 } next }
    { print }
    END { if (inSection) { flush() } else if (!done) { print "[Program Options]"; print key "=" value } }
  ' "$3" >"$3.new" && mv "$3.new" "$3"
}
for sPair in "Over Confirm Everything=0" "Logging On=1" "Full Screen=0" "Screen Position X=0" \
  "Screen Position Y=0" "Demo Archery=0"; do
  set_option "${sPair%%=*}" "${sPair#*=}" "$RUN/Tavrel.ini"
done
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
(cd "$RUN" && TMPDIR="$RUN/tmp" exec "$TKMAIN") >"$RUN/stdout.txt" 2>"$RUN/stderr.txt" &
PID=$!
wait_for "$RUN/Tavrel.log" 'CScreenStart: popup 7' "$PATIENCE" || fail "the start screen did not come up"
GEOMETRY=$("$XPROBE" --title "$TITLE" --wait 30 geometry move 10 10) || fail "the window was not found"
read -r _ _ _ WIDTH HEIGHT <<<"$(echo "$GEOMETRY" | head -n 1)"
DX=$(((WIDTH - 640) / 2))
DY=$(((HEIGHT - 480) / 2))

# The centre of control CONTROL of panel PANEL in layout recipe CHU, in window coordinates.
centre() {
  python3 - "$SOURCE/chu/$1.json" "$2" "$3" "$DX" "$DY" <<'PY'
import json, sys
panels = json.load(open(sys.argv[1]))["panels"]
p = next(p for p in panels if p["id"] == int(sys.argv[2]))
c = next(c for c in p["controls"] if c["id"] == int(sys.argv[3]))
print(int(sys.argv[4]) + p["x"] + c["x"] + c["width"] // 2, int(sys.argv[5]) + p["y"] + c["y"] + c["height"] // 2)
PY
}
# The window's picture, as a checksum.
picture() {
  "$XPROBE" --title "$TITLE" grab "$WORK/shot.ppm" >/dev/null || fail "the window could not be grabbed"
  md5sum <"$WORK/shot.ppm"
}
# Runs the xprobe commands given, then waits until the window's picture differs from before.
act() {
  local sBefore
  sBefore=$(picture)
  "$XPROBE" --title "$TITLE" "$@" >/dev/null || fail "xprobe $*"
  for ((i = 0; i < PATIENCE * 10; i++)); do
    [ "$(picture)" != "$sBefore" ] && return 0
    sleep 0.1
  done
  fail "the window did not change after: $*"
}
click() { # CHU PANEL CONTROL
  local xy
  xy=$(centre "$1" "$2" "$3") || fail "no control $3 on panel $2 of $1"
  act move $xy button 1 down button 1 up
}

# The first run's notice, the old road with its reminder, then Single Player and New Game: the
# generation screen for party slot 0.
click START 8 2
click START 7 2
click START 9 2
click START 0 0
click START 0 0
# The eight steps. Gender: female (2 → button 3), Done, then the portrait panel's Done.
click GUICG 0 0; click GUICG 1 3; click GUICG 1 0; click GUICG 11 0
# Race: elf (button 3). Class: fighter (button 2). Alignment: button 2.
click GUICG 0 1; click GUICG 8 3; click GUICG 8 0
click GUICG 0 2; click GUICG 2 2; click GUICG 2 0
click GUICG 0 3; click GUICG 3 2; click GUICG 3 0
# Abilities, skills (the proficiencies of a fighter), appearance (colours, then the sound set).
click GUICG 0 4; click GUICG 4 0
click GUICG 0 5; click GUICG 9 0
click GUICG 0 6; click GUICG 13 0; click GUICG 19 0
# Name: typed into the name field, then Done.
NAME=Wrenna
click GUICG 0 7; click GUICG 5 2; act type "$NAME"; click GUICG 5 0
# Accept: into the world.
click GUICG 0 8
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
# Escape: back to the world; the key map's Quick Save.
act key Escape
sQuickSave=$(awk -F= 'tolower($1) == "quick save" { sub(/\r$/, "", $2); print tolower($2); exit }' "$RUN/Keymap.ini")
case "$sQuickSave" in ctrl-?) sQuickSave="Ctrl+${sQuickSave: -1}" ;; *) sQuickSave=${sQuickSave:0:1} ;; esac
"$XPROBE" --title "$TITLE" key "$sQuickSave" >/dev/null || fail "the quick save key could not be sent"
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

kill -TERM "$PID"
for ((i = 0; i < PATIENCE * 10; i++)); do kill -0 "$PID" 2>/dev/null || break; sleep 0.1; done
wait "$PID"; nExit=$?
PID=
[ "$nExit" -eq 0 ] || fail "TKMain ended with exit code $nExit"
grep -Eq 'Sanitizer|runtime error:' "$RUN/stderr.txt" && fail "a sanitizer report"
if [ -f "$RUN/Tavrel.err" ] && grep -Ev '^$|^-+Start Logging Session-+$' "$RUN/Tavrel.err" | grep -q .; then
  fail "Tavrel.err holds more than the session header"
fi
echo "PASS"
