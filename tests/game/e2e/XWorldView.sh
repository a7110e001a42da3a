# Shared by the end-to-end runs on the world screen of a "+newgame" game (RunPeriphery1.sh,
# RunPeriphery2.sh), sourced after XWindowWalk.sh: the log's lines counted and awaited, the key
# map's Print Screen and window grabs, the viewport's brightness and changed cells, the console
# line, the key map's keys and the new game's start. Every wait is a bound, never a measurement.

LOG=
# This folder, where ShotRows.py (the pictures' pixel rows, for the readers below) stands.
E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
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
  PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$E2E_DIR" python3 - "$1" $VIEW_X0 $VIEW_Y0 $VIEW_X1 $VIEW_Y1 <<'PY'
import sys
from ShotRows import load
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

# TKMain started with "+newgame" in RUN (prepared by prepare_run); returns once the log holds the
# status line of the new game on DMAR01 after the party's walk, with WIDTH and HEIGHT the window's.
start_new_game() {
  LOG=$RUN/Tavrel.log
  NSTART=1
  (cd "$RUN" && TMPDIR="$RUN/tmp" exec "$TKMAIN" +newgame) >"$RUN/stdout1.txt" 2>"$RUN/stderr1.txt" &
  PID=$!
  local sStatus='^Game: DMAR01 .* party DMHERO DMMAGE DMSCOUT DMBLADE DMCLERIC gold' sGeometry i
  for ((i = 0; i < PATIENCE * 10; i++)); do
    [ -f "$LOG" ] && awk -v status="$sStatus" '/^TKMain: path / { walked = 1; next } walked && $0 ~ status { found = 1; exit }
      END { exit !found }' "$LOG" && break
    sleep 0.1
  done
  ((i < PATIENCE * 10)) || fail "no status line of the new game on DMAR01 after its walk"
  sGeometry=$("$XPROBE" --title "$TITLE" --wait 30 geometry) || fail "the window was not found"
  read -r _ _ _ WIDTH HEIGHT <<<"$(echo "$sGeometry" | head -n 1)"
}
# KEY=VALUE under [Game Options] of FILE (the options the game screens keep), replaced where it
# stands or added.
set_game_option() { # KEY VALUE FILE
  awk -v key="$1" -v value="$2" '
    function flush() { if (inSection && !done) { print key "=" value; done = 1 } }
    /^\[/ { if (inSection) { flush() } inSection = (tolower($0) ~ /^\[game options\]/); print; next }
    inSection && tolower($0) ~ "^" tolower(key) "[ \t]*=" { if (!done) { print key "=" value; done = 1 } next }
    { print }
    END { if (inSection) { flush() } else if (!done) { print "[Game Options]"; print key "=" value } }
  ' "$3" >"$3.new" && mv "$3.new" "$3"
}
# A Ctrl chord of the debug keys, the pointer at window point X Y.
chord() { # LETTER X Y
  "$XPROBE" --title "$TITLE" move "$2" "$3" keydown Ctrl key "$1" keyup Ctrl >/dev/null || fail "Ctrl+$1 could not be sent"
}
