# Shared by the end-to-end walks on an X display (RunCharGen.sh, RunMainRoad.sh, RunPlayerRoad.sh
# and others), sourced after the caller has set TKMAIN, TKPACK, SOURCE, WORK, XPROBE and PATIENCE:
# the run folder made from the demo set, TKMain started and stopped, the window's controls found
# from the demo's layout recipes and clicked, the character-generation walk, the save screen's new
# save and a later start's load.
#
# Control positions come from the demo's layout recipes (data/demo/chu), placed as the screens
# place their 640 x 480 layouts: centred in the window. Every wait is a bound, never a measurement.

TITLE="Tavrelgard II - Embervale - Ashcrown"
PID=
RUN=$WORK/run
NSTART=0

fail() {
  echo "FAIL: $*" >&2
  [ -n "$PID" ] && kill -KILL "$PID" 2>/dev/null
  for f in "$RUN"/stderr*.txt "$RUN/Tavrel.log" "$RUN/Tavrel.err"; do
    [ -s "$f" ] && { echo "---- $f" >&2; tail -n 40 "$f" >&2; }
  done
  exit 1
}
trap '[ -n "$PID" ] && kill -KILL "$PID" 2>/dev/null' EXIT

# TRUE once FILE matches the extended regular expression, within SECONDS.
wait_for() {
  local sFile=$1 sPattern=$2 nTenths=$(($3 * 10))
  for ((i = 0; i < nTenths; i++)); do
    [ -f "$sFile" ] && grep -Eq -- "$sPattern" "$sFile" && return 0
    sleep 0.1
  done
  return 1
}

set_option() { # KEY VALUE FILE: under [Program Options], replaced where it stands or added
  awk -v key="$1" -v value="$2" '
    function flush() { if (inSection && !done) { print key "=" value; done = 1 } }
    /^\[/ { if (inSection) { flush() } inSection = (tolower($0) ~ /^\[program options\]/); print; next }
    inSection && tolower($0) ~ "^" tolower(key) "[ \t]*=" { if (!done) { print key "=" value; done = 1 } next }
    { print }
    END { if (inSection) { flush() } else if (!done) { print "[Program Options]"; print key "=" value } }
  ' "$3" >"$3.new" && mv "$3.new" "$3"
}

# The demo set built into WORK/set (or copied from DEMOSET, the set tkpack built once for all the
# runs) and copied to RUN, with its own TMPDIR (the one-instance lock) and the run's ini keys; any
# further "KEY=VALUE" pairs given are set as well.
prepare_run() {
  rm -rf "$WORK" && mkdir -p "$WORK"
  if [ -n "${DEMOSET:-}" ]; then
    [ -f "$DEMOSET/Tavrel.ini" ] || { echo "DEMOSET $DEMOSET holds no demo set" >&2; exit 1; }
    cp -R "$DEMOSET" "$WORK/set" || exit 1
  else
    "$TKPACK" "$SOURCE" "$WORK/set" >"$WORK/tkpack.txt" 2>&1 || { cat "$WORK/tkpack.txt" >&2; exit 1; }
  fi
  cp -R "$WORK/set" "$RUN"
  mkdir -p "$RUN/tmp"
  local sPair
  for sPair in "Over Confirm Everything=0" "Logging On=1" "Full Screen=0" "Screen Position X=0" \
    "Screen Position Y=0" "Demo Archery=0" "$@"; do
    set_option "${sPair%%=*}" "${sPair#*=}" "$RUN/Tavrel.ini"
  done
  export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
}

# Starts TKMain in RUN (its output in stdoutN.txt and stderrN.txt for the Nth start), waits for the
# start screen and notes the window's size: WIDTH, HEIGHT and the layouts' offsets DX, DY.
start() {
  NSTART=$((NSTART + 1))
  rm -f "$RUN/Tavrel.log"
  (cd "$RUN" && TMPDIR="$RUN/tmp" exec "$TKMAIN") >"$RUN/stdout$NSTART.txt" 2>"$RUN/stderr$NSTART.txt" &
  PID=$!
  wait_for "$RUN/Tavrel.log" 'CScreenStart: popup 7' "$PATIENCE" || fail "start $NSTART: the start screen did not come up"
  local sGeometry
  sGeometry=$("$XPROBE" --title "$TITLE" --wait 30 geometry move 10 10) || fail "start $NSTART: the window was not found"
  read -r _ _ _ WIDTH HEIGHT <<<"$(echo "$sGeometry" | head -n 1)"
  DX=$(((WIDTH - 640) / 2))
  DY=$(((HEIGHT - 480) / 2))
  # The first screen drawn whole before the first click (at most 5 s: it may be animated).
  "$XPROBE" --title "$TITLE" rest 5 $WHOLE >/dev/null || fail "start $NSTART: the window could not be read"
}

# SIGTERM ends the run with exit code 0, no sanitizer report and nothing in Tavrel.err but the
# session header.
stop_cleanly() {
  kill -TERM "$PID" 2>/dev/null || fail "TKMain had already ended"
  for ((i = 0; i < PATIENCE * 10; i++)); do kill -0 "$PID" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$PID" 2>/dev/null && fail "TKMain did not end within $PATIENCE s of SIGTERM"
  wait "$PID"
  local nExit=$?
  PID=
  [ "$nExit" -eq 0 ] || fail "TKMain ended with exit code $nExit"
  grep -Eq 'Sanitizer|runtime error:' "$RUN/stderr$NSTART.txt" && fail "a sanitizer report"
  if [ -f "$RUN/Tavrel.err" ] && grep -Ev '^$|^-+Start Logging Session-+$' "$RUN/Tavrel.err" | grep -q .; then
    fail "Tavrel.err holds more than the session header"
  fi
}

# The centre of control CONTROL of panel PANEL in layout recipe CHU, in window coordinates. The
# layout's centres are read once a run (WORK/centres-CHU.txt: panel, control, x, y in the layout).
centre() {
  local sCentres=$WORK/centres-$1.txt
  if [ ! -s "$sCentres" ]; then
    python3 - "$SOURCE/chu/$1.json" >"$sCentres.new" <<'PY' || return 1
import json, sys
for p in json.load(open(sys.argv[1]))["panels"]:
    for c in p["controls"]:
        print(p["id"], c["id"], p["x"] + c["x"] + c["width"] // 2, p["y"] + c["y"] + c["height"] // 2)
PY
    mv "$sCentres.new" "$sCentres"
  fi
  awk -v panel="$2" -v control="$3" -v dx="$DX" -v dy="$DY" \
    '$1 == panel && $2 == control { print dx + $3, dy + $4; found = 1; exit } END { exit !found }' "$sCentres"
}
# The whole window as a box of xprobe's looks.
WHOLE="0 0 100000 100000"
# The window's picture, as a checksum.
picture() {
  local sHash
  sHash=$("$XPROBE" --title "$TITLE" hash $WHOLE) || fail "the window could not be read"
  echo "${sHash#hash }"
}
# Runs the xprobe commands given, then waits until the window's picture differs from before (the
# probe looks before the commands and then every 50 ms, within PATIENCE), and then until the game
# has drawn what the step made it draw: two looks in a row agree (at most 2 s: on a screen with
# animation the looks never agree).
act() {
  "$XPROBE" --title "$TITLE" hash $WHOLE "$@" changed - "$PATIENCE" $WHOLE rest 2 $WHOLE >/dev/null \
    || fail "the window did not change after: $*"
}
# The pointer brought onto a point before a press (pointer_to).
# shellcheck source=XPointer.sh
source "$(dirname "${BASH_SOURCE[0]}")/XPointer.sh"
# The new character (the party's one member, at the first start place: area 420, 380, window
# 400, 255) selected by a click on him and taken out of the enemies' sight (walk_out_of_sight),
# where the game lets him save.
leave_enemies_sight() {
  pointer_to 400 240 "the new character"
  "$XPROBE" --title "$TITLE" button 1 down button 1 up >/dev/null || fail "the click on the new character could not be sent"
  walk_out_of_sight
}
# A click on control CONTROL of panel PANEL of layout recipe CHU: the pointer brought there first
# (pointer_to), then the press and the release, then act's waits for the picture against the one
# from before the pointer moved (the pointer drawn on the control, a hover or the click's own
# change).
click() { # CHU PANEL CONTROL
  local xy sBefore
  xy=$(centre "$1" "$2" "$3") || fail "no control $3 on panel $2 of $1"
  sBefore=$(picture)
  pointer_to $xy "$1 $2 $3"
  "$XPROBE" --title "$TITLE" button 1 down button 1 up changed "$sBefore" "$PATIENCE" $WHOLE rest 2 $WHOLE >/dev/null \
    || fail "the window did not change after the click on $1 $2 $3"
}

# The skills step's level-up popup (panel 3 of the record screen's layout): the proficiency points
# spent (the plus buttons 1, 3, ... 13 of the seven rows in turn, twice: each row takes stars up to
# its maximum, a press without a point left changes nothing); with "skills" (a thief) also the
# skill points: the first skill's plus (17) held down, the press repeating, until Done shows that
# every point is spent; then Done, back to generation.
spend_level_up_points() { # [skills]
  local nPlus nX nY
  for _ in 1 2; do
    for nPlus in 1 3 5 7 9 11 13; do click GUIREC 3 "$nPlus"; done
  done
  if [ "${1:-}" = skills ]; then
    read -r nX nY <<<"$(centre GUIREC 3 0)" || fail "no Done on panel 3 of GUIREC"
    local aDone=($((nX - 30)) $((nY - 8)) $((nX + 30)) $((nY + 8)))
    pointer_to $(centre GUIREC 3 17) "the first skill's plus"
    "$XPROBE" --title "$TITLE" hash "${aDone[@]}" button 1 down changed - "$PATIENCE" "${aDone[@]}" button 1 up \
      >/dev/null || fail "Done of the level-up popup did not show every skill point spent"
  fi
  click GUIREC 3 0
}

# From the first run's start screen to the world with one new character named NAME: the one-time
# notice, the base campaign with its reminder's never-show button, Single Player and New Game; the
# eight steps make an elf female fighter; Accept.
new_character() {
  click START 8 2
  click START 7 2
  click START 9 2
  click START 0 0
  click START 0 0
  # Gender: female (2 → button 3), Done, then the portrait panel's Done.
  click GUICG 0 0; click GUICG 1 3; click GUICG 1 0; click GUICG 11 0
  # Race: elf (button 3). Class: fighter (button 2), which opens the kit popup with its first row
  # (no kit) selected; the kit popup's Done (7) closes the class popup too. Alignment: button 2.
  click GUICG 0 1; click GUICG 8 3; click GUICG 8 0
  click GUICG 0 2; click GUICG 2 2; click GUICG 22 7
  click GUICG 0 3; click GUICG 3 2; click GUICG 3 0
  # Abilities; skills: the record screen's level-up popup, its points spent, Done; appearance
  # (colours, then the sound set).
  click GUICG 0 4; click GUICG 4 0
  click GUICG 0 5; spend_level_up_points
  click GUICG 0 6; click GUICG 13 0; click GUICG 19 0
  # Name: typed into the name field, then Done; Accept.
  click GUICG 0 7; click GUICG 5 2; act type "$1"; click GUICG 5 0
  click GUICG 0 8
}

# The key map's Quick Save as xprobe names it ("Ctrl+Q" or "Q").
quick_save_key() {
  local sKey
  sKey=$(awk -F= 'tolower($1) == "quick save" { sub(/\r$/, "", $2); print tolower($2); exit }' "$RUN/Keymap.ini")
  case "$sKey" in ctrl-?) sKey="Ctrl+${sKey: -1}" ;; *) sKey=${sKey:0:1} ;; esac
  echo "$sKey"
}

# TRUE once FILE has more than COUNT lines matching the extended regular expression, within SECONDS.
wait_more_lines() {
  local sFile=$1 sPattern=$2 nCount=$3 nTenths=$(($4 * 10))
  for ((i = 0; i < nTenths; i++)); do
    [ "$(grep -Ec -- "$sPattern" "$sFile" 2>/dev/null)" -gt "$nCount" ] && return 0
    sleep 0.1
  done
  return 1
}
# Waits until two looks at the window in a row show the same picture (a screen without animation
# has drawn what it shows); WHAT names the screen for the failure.
settle() {
  "$XPROBE" --title "$TITLE" settle "$PATIENCE" $WHOLE >/dev/null || fail "the window did not settle: $1"
}
# The centre of the world screen's side-bar button CONTROL (its layout keeps the bar at the
# window's left edge): "X Y".
side_bar() {
  python3 - "$SOURCE/chu/GUIW.json" "$1" <<'PY'
import json, sys
p = next(p for p in json.load(open(sys.argv[1]))["panels"] if p["id"] == 0)
c = next(c for c in p["controls"] if c["id"] == int(sys.argv[2]))
print(p["x"] + c["x"] + c["width"] // 2, p["y"] + c["y"] + c["height"] // 2)
PY
}
# The window point of area AREA's icon on the world map: its place in the demo's world-map recipe
# within the map control of GUIWMAP: "X Y".
world_map_icon() {
  python3 - "$SOURCE/records/worldmap.json" "$SOURCE/chu/GUIWMAP.json" "$DX" "$DY" "$1" <<'PY'
import json, sys
area = next(a for a in json.load(open(sys.argv[1]))["maps"][0]["areas"] if a["area"] == sys.argv[5])
p = next(p for p in json.load(open(sys.argv[2]))["panels"] if p["id"] == 0)
c = next(c for c in p["controls"] if c["id"] == 4)
print(int(sys.argv[3]) + p["x"] + c["x"] + area["x"], int(sys.argv[4]) + p["y"] + c["y"] + area["y"])
PY
}
# On the save screen: row ROW of the list clicked, NAME typed, Done; returns once the log holds a
# new "SaveGame" line.
save_as() { # ROW NAME
  settle "the save screen"
  click GUISAVE 0 "$1"
  act type "$2"
  local nSaves
  nSaves=$(grep -c '^SaveGame' "$RUN/Tavrel.log")
  click GUISAVE 1 7
  wait_more_lines "$RUN/Tavrel.log" '^SaveGame' "$nSaves" "$PATIENCE" || fail "no SaveGame after the save screen's Done"
}
# A later start that loads the newest save: TKMain started, the base campaign with its reminder,
# Single Player, Load Game, the first row (the highest number), Load; returns once the log holds
# "LoadGame".
load_newest() {
  start
  click START 7 2
  wait_for "$RUN/Tavrel.log" 'CScreenStart: popup 9' "$PATIENCE" || fail "the reminder did not open"
  click START 9 2
  click START 0 0
  click START 0 1
  wait_for "$RUN/Tavrel.log" 'CScreenLoad: activated' "$PATIENCE" || fail "the load screen did not open"
  settle "the load screen"
  click GUILOAD 0 26
  wait_for "$RUN/Tavrel.log" '^LoadGame' "$PATIENCE" || fail "no LoadGame after the load screen's Load"
}
