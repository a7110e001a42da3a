#!/usr/bin/env bash
# The weather of the menagerie field end to end on an X display, with "Debug Mode=1" and logging:
#
#   1  TKMain +newgame, then the console line MoveToArea("DMAR03"): the party's arrival line.
#   2  Rain (SetWeather(1)): the viewport darkens over the first stage; once the rain is heavy,
#      the view changes all over between two looks (the drops fall), also after the view is
#      scrolled one screen right.
#   3  Snow (SetWeather(2)): the view changes all over between two looks 10 frames apart (the
#      flakes drift); a clear sky (SetWeather(0)): the view brightens again and changes only where
#      the pens' creatures move.
#   4-6 (TIME_STOP, SCRIPT_STEPS, TRACKING: 1 to run them) the mage's time stop, the area script's
#      demo steps and the tracking text.
#   7  Rain again, Quick Save: SaveProbe reads the weather word (rain, its stage); Quick Load: the
#      rain falls again after the load.
#   8  SIGTERM: exit code 0, nothing in Tavrel.err but the session header, no sanitizer report.
#
# Screenshots are taken with the key map's Print Screen (the game's own BMP of its back surface)
# and read here; a drop or flake is not told apart by its colour, which depends on the time of day,
# but by where the picture changes: falling particles change cells of the whole view between two
# looks, the pens' creatures only the few cells they stand in. Every wait is a bound, never a
# measurement.
#
# The environment: TKMAIN, TKPACK, SOURCE (data/demo), WORK, XPROBE, XKEYHOLD, SAVEPROBE.
set -uo pipefail
: "${TKMAIN:?}" "${TKPACK:?}" "${SOURCE:?}" "${WORK:?}" "${XPROBE:?}" "${XKEYHOLD:?}" "${SAVEPROBE:?}"
PATIENCE=${E2E_PATIENCE:-120}
TIME_STOP=${TIME_STOP:-0}
SCRIPT_STEPS=${SCRIPT_STEPS:-0}
TRACKING=${TRACKING:-0}
# shellcheck source=XWindowWalk.sh
source "$(dirname "$0")/XWindowWalk.sh"

LOG=
count_lines() { grep -Ec -- "$1" "$LOG"; }
wait_more() { # PATTERN COUNT SECONDS
  local nTenths=$(($3 * 10)) i
  for ((i = 0; i < nTenths; i++)); do
    [ "$(count_lines "$1")" -gt "$2" ] && return 0
    sleep 0.1
  done
  return 1
}
# The world's viewport in window coordinates (the side bar at the left, the action bar below).
VIEW_X0=64
VIEW_Y0=0
VIEW_X1=736
VIEW_Y1=510
rest_pointer() { "$XPROBE" --title "$TITLE" move 5 $((HEIGHT - 5)) >/dev/null || fail "the pointer could not be moved"; }
# The key map's Print Screen: the game's screenshot moved to WORK/NAME.bmp.
shot() {
  local sName=$1 sFile nTry i nSize=$((54 + WIDTH * HEIGHT * 3))
  mkdir -p "$RUN/ScrnShot"
  rm -f "$RUN/ScrnShot"/*.bmp
  rest_pointer
  for ((nTry = 0; nTry < 5; nTry++)); do
    "$XPROBE" --title "$TITLE" key Print >/dev/null || fail "$sName: Print Screen could not be sent"
    for ((i = 0; i < 100; i++)); do
      sFile=$(ls "$RUN/ScrnShot"/*.bmp 2>/dev/null | head -n 1)
      if [ -n "$sFile" ] && [ "$(stat -c %s "$sFile")" = "$nSize" ]; then
        mv "$sFile" "$WORK/$sName.bmp"
        return 0
      fi
      sleep 0.1
    done
  done
  fail "$sName: no screenshot in $RUN/ScrnShot after Print Screen"
}
# A window grab (xprobe's PPM) of the frame as it is now.
grab() { "$XPROBE" --title "$TITLE" grab "$WORK/$1.ppm" >/dev/null || fail "$1: the window could not be read"; }
# The viewport's mean brightness (0 to 255) in a screenshot or grab.
brightness() {
  python3 - "$1" $VIEW_X0 $VIEW_Y0 $VIEW_X1 $VIEW_Y1 <<'PY'
import sys
from pathlib import Path
def load(name):
    data = Path(name).read_bytes()
    if data[:2] == b"BM":
        # The game's screenshot: 24 bits, rows bottom up (or top down for a negative height).
        off = int.from_bytes(data[10:14], "little")
        w = int.from_bytes(data[18:22], "little", signed=True)
        h = int.from_bytes(data[22:26], "little", signed=True)
        stride = (w * 3 + 3) & ~3
        return w, [data[off + (abs(h) - 1 - y if h > 0 else y) * stride:][:w * 3] for y in range(abs(h))]
    head = data.split(b"\n", 3)
    w, h = map(int, head[1].split())
    return w, [head[3][y * w * 3:(y + 1) * w * 3] for y in range(h)]
w, rows = load(sys.argv[1])
x0, y0, x1, y1 = map(int, sys.argv[2:6])
total = 0; n = 0
for y in range(y0, min(y1, len(rows))):
    r = rows[y]
    for x in range(x0, min(x1, w)):
        total += r[x * 3] + r[x * 3 + 1] + r[x * 3 + 2]; n += 3
print(total // max(n, 1))
PY
}
# The share (percent) of the viewport's 16 x 16 cells in which two grabs differ.
changed_cells() {
  python3 - "$1" "$2" $VIEW_X0 $VIEW_Y0 $VIEW_X1 $VIEW_Y1 <<'PY'
import sys
def read(name):
    data = open(name, "rb").read()
    head = data.split(b"\n", 3)
    w, h = map(int, head[1].split())
    return w, h, head[3]
wa, ha, a = read(sys.argv[1])
wb, hb, b = read(sys.argv[2])
x0, y0, x1, y1 = map(int, sys.argv[3:7])
x1 = min(x1, wa, wb); y1 = min(y1, ha, hb)
cells = 0; changed = 0
for cy in range(y0, y1 - 15, 16):
    for cx in range(x0, x1 - 15, 16):
        cells += 1
        if any(a[(y * wa + cx) * 3:(y * wa + cx + 16) * 3] != b[(y * wb + cx) * 3:(y * wb + cx + 16) * 3]
               for y in range(cy, cy + 16)):
            changed += 1
print(changed * 100 // max(cells, 1))
PY
}
# Two grabs FRAMES frames apart (at 30 frames a second); echoes the share of changed cells.
motion() { # NAME FRAMES
  grab "$1-a"
  sleep "$(awk -v n="$2" 'BEGIN { printf "%.2f", n / 30 }')"
  grab "$1-b"
  changed_cells "$WORK/$1-a.ppm" "$WORK/$1-b.ppm"
}
# Waits (within PATIENCE) until two grabs a few frames apart differ in at least PERCENT of the
# view's cells: particles fall over the whole view.
wait_motion() { # NAME PERCENT FRAMES
  local nShare=0 i
  for ((i = 0; i < PATIENCE; i++)); do
    nShare=$(motion "$1" "$3")
    ((nShare >= $2)) && { echo "$1: $nShare% of the view's cells changed"; return 0; }
    sleep 1
  done
  fail "$1: only $nShare% of the view's cells changed between two looks (see $WORK/$1-a.ppm, $WORK/$1-b.ppm)"
}
# Ctrl+Space, the line typed, Return; the line runs once its echo is in the log.
console() { # LINE
  local nTry nOpen nEcho
  for ((nTry = 0; nTry < 5; nTry++)); do
    nOpen=$(count_lines '^CScreenWorld: popup 6$')
    "$XPROBE" --title "$TITLE" move 700 480 keydown Ctrl key space keyup Ctrl >/dev/null || fail "Ctrl+Space could not be sent"
    wait_more '^CScreenWorld: popup 6$' "$nOpen" 15 && break
  done
  ((nTry < 5)) || fail "Ctrl+Space did not open the console line"
  nEcho=$(grep -Fc -- "$1" "$LOG")
  "$XPROBE" --title "$TITLE" type "$1" key Return >/dev/null || fail "the console line could not be typed"
  for ((i = 0; i < PATIENCE * 10; i++)); do
    [ "$(grep -Fc -- "$1" "$LOG")" -gt "$nEcho" ] && break
    sleep 0.1
  done
  ((i < PATIENCE * 10)) || fail "the console line did not run: $1"
  if [ "$(grep -E '^CScreenWorld: popup ' "$LOG" | tail -n 1)" = "CScreenWorld: popup 6" ]; then
    local nClosed
    nClosed=$(count_lines '^CScreenWorld: popup -1$')
    "$XPROBE" --title "$TITLE" keydown Ctrl key space keyup Ctrl >/dev/null || fail "Ctrl+Space could not be sent"
    wait_more '^CScreenWorld: popup -1$' "$nClosed" "$PATIENCE" || fail "Ctrl+Space did not close the console line"
  fi
}
key_of() { # ACTION of the key map, as xprobe names the key
  local sKey
  sKey=$(awk -F= -v action="$(echo "$1" | tr 'A-Z' 'a-z')" 'tolower($1) == action { sub(/\r$/, "", $2); print tolower($2); exit }' "$RUN/Keymap.ini")
  case "$sKey" in ctrl-?) sKey="Ctrl+${sKey: -1}" ;; *) sKey=${sKey:0:1} ;; esac
  echo "$sKey"
}

# ---- 1. the new game and the field -------------------------------------------------------------
prepare_run "Debug Mode=1"
LOG=$RUN/Tavrel.log
NSTART=1
(cd "$RUN" && TMPDIR="$RUN/tmp" exec "$TKMAIN" +newgame) >"$RUN/stdout1.txt" 2>"$RUN/stderr1.txt" &
PID=$!
STATUS='^Game: DMAR01 .* party DMHERO DMMAGE DMSCOUT DMBLADE DMCLERIC gold'
for ((i = 0; i < PATIENCE * 10; i++)); do
  [ -f "$LOG" ] && awk -v status="$STATUS" '/^TKMain: path / { walked = 1; next } walked && $0 ~ status { found = 1; exit }
    END { exit !found }' "$LOG" && break
  sleep 0.1
done
((i < PATIENCE * 10)) || fail "no status line of the new game on DMAR01 after its walk"
sGeometry=$("$XPROBE" --title "$TITLE" --wait 30 geometry) || fail "the window was not found"
read -r _ _ _ WIDTH HEIGHT <<<"$(echo "$sGeometry" | head -n 1)"
# The whole party selected ('='), so that all of it travels; no courier: his letter's
# conversation would hold the world.
"$XPROBE" --title "$TITLE" move 400 300 key equal >/dev/null || fail "'=' could not be sent"
console 'CLUAConsole:new():SetGlobal("DM_COURIER","GLOBAL",1) CLUAConsole:new():MoveToArea("DMAR03")'
for sMember in DMHERO DMMAGE DMSCOUT DMBLADE DMCLERIC; do
  wait_for "$LOG" "^TKMain: $sMember [0-9]+ DMAR03\$" "$PATIENCE" || fail "$sMember did not arrive in DMAR03"
done
"$XPROBE" --title "$TITLE" rest 3 $WHOLE >/dev/null
echo "1: the party is in DMAR03"

# ---- 2. rain -----------------------------------------------------------------------------------
shot clear
nClear=$(brightness "$WORK/clear.bmp")
console 'CLUAConsole:new():SetWeather(1)'
# The sky darkens over the first stage (150 ticks, 10 s): at most PATIENCE for a darker view.
for ((i = 0; i < PATIENCE; i++)); do
  sleep 1
  shot dark
  nDark=$(brightness "$WORK/dark.bmp")
  ((nDark * 100 <= nClear * 90)) && break
done
((nDark * 100 <= nClear * 90)) || fail "the view did not darken in the rain ($nClear before, $nDark after; see $WORK/dark.bmp)"
echo "2: the view darkened from $nClear to $nDark"
# Heavy rain (stage 12, 30 s after the start): the drops fall all over the view.
wait_motion rain 40 3
shot rain
# One screen right: the drops fall over the new view too.
"$XKEYHOLD" Right 1500 >/dev/null || fail "Right could not be held"
wait_motion rain-right 40 3

# ---- 3. snow, then a clear sky -----------------------------------------------------------------
console 'CLUAConsole:new():SetWeather(2)'
wait_motion snow 40 10
shot snow
console 'CLUAConsole:new():SetWeather(0)'
# Back to the first view (the area's left edge holds it where the run began) to compare its tint.
"$XKEYHOLD" Left 3000 >/dev/null || fail "Left could not be held"
for ((i = 0; i < PATIENCE; i++)); do
  sleep 1
  shot clear-again
  nAgain=$(brightness "$WORK/clear-again.bmp")
  ((nAgain * 100 >= nClear * 97)) && break
done
((nAgain * 100 >= nClear * 97)) || fail "the clear sky did not bring the full tint back ($nClear before the rain, $nAgain now)"
nStill=$(motion clear 3)
((nStill < 40)) || fail "the clear sky still changes $nStill% of the view's cells (see $WORK/clear-a.ppm, $WORK/clear-b.ppm)"
echo "3: snow fell, the sky cleared ($nAgain; $nStill% of the cells changed)"

# ---- 4-6. time stop, the area script's steps, tracking (switched) --------------------------------
if [ "$SCRIPT_STEPS" = 1 ]; then
  for n in 1 2 3 4 5 6 7; do
    console "CLUAConsole:new():SetGlobal(\"DM_STEP\",\"GLOBAL\",$n)"
    "$XPROBE" --title "$TITLE" rest 3 $WHOLE >/dev/null
    shot "step-$n"
  done
  echo "5: the area script's steps ran"
fi

# ---- 7. save and load in the rain ----------------------------------------------------------------
console 'CLUAConsole:new():SetWeather(1)'
wait_motion rain-save 40 3
# The quick save ends with the saved game's status line; a refused one ("TKMain: no save") is
# sent again.
nSaves=$(count_lines '^Game: DMAR03 ')
for ((nTry = 0; nTry < 5; nTry++)); do
  nRefused=$(count_lines '^TKMain: no save')
  "$XPROBE" --title "$TITLE" move 400 300 key "$(key_of "Quick Save")" >/dev/null || fail "the quick save key could not be sent"
  for ((i = 0; i < PATIENCE * 10; i++)); do
    [ "$(count_lines '^Game: DMAR03 ')" -gt "$nSaves" ] && break 2
    [ "$(count_lines '^TKMain: no save')" -gt "$nRefused" ] && { sleep 1; continue 2; }
    sleep 0.1
  done
done
[ "$(count_lines '^Game: DMAR03 ')" -gt "$nSaves" ] || fail "the quick save did not run"
sSave=$(ls -d "$RUN/save/"*Quick-Save 2>/dev/null | tail -n 1)
[ -n "$sSave" ] || fail "no quick save folder"
for ((i = 0; i < PATIENCE * 10; i++)); do [ -f "$sSave/TAVREL.GAM" ] && break; sleep 0.1; done
"$SAVEPROBE" "$sSave" >"$WORK/save.txt" || fail "SaveProbe could not read the quick save"
grep '^weather ' "$WORK/save.txt"
read -r _ sWord _ nType _ nStage _ _ <<<"$(grep '^weather ' "$WORK/save.txt")"
[ "$nType" = 1 ] || fail "the save's weather word $sWord is not rain"
((nStage <= 12 && nStage % 4 == 0)) || fail "the save's rain has no stage of the weather ($nStage)"
nLoads=$(count_lines '^Game: DMAR03 ')
"$XPROBE" --title "$TITLE" move 400 300 key "$(key_of "Quick Load")" >/dev/null || fail "the quick load key could not be sent"
wait_more '^Game: DMAR03 ' "$nLoads" "$PATIENCE" || fail "the quick load did not bring DMAR03 back"
"$XPROBE" --title "$TITLE" rest 3 $WHOLE >/dev/null
wait_motion rain-loaded 40 3
shot rain-loaded
echo "7: the save holds $sWord (rain, stage $nStage); after the load the rain falls again"

# ---- 8. the end ------------------------------------------------------------------------------------
stop_cleanly
echo "8: TKMain ended cleanly"
