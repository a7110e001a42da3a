#!/usr/bin/env bash
# The start area's own life and the debug keys end to end on an X display, with "Debug Mode=1",
# "WILD SURGE KEYS=1" and logging:
#
#   1  TKMain +newgame by day: two looks 10 frames apart differ inside the torch's and the
#      fountain's boxes and not round them (the creatures' idle frames and the water's tiles
#      change the view elsewhere too).
#   2  Ctrl+T until 21:00: the torch still burns, the fountain (hours 6 to 19) is gone.
#   3  Ctrl+N: the viewport flashes red 128; Ctrl+4: the trap's outline is drawn in the colour
#      0xFF0000 (a colour word: blue 255).
#   4  Ctrl+X at a known point: the "Mouse Position:" line with its tile and search square;
#      Ctrl+S three times and Ctrl+A: "Sequence Attack - Backslash"; Ctrl+1: "Armor Level 2";
#      Ctrl+H: "Surge Number 1".
#   5  Ctrl+I: the hero's chat line (sound type 25), then, after its length, the mage's answer
#      (type 32), each once, in that order.
#   6  Ctrl+M over the mage, then Enter: the dump's "DEBUG DUMP: CGameSprite", her creature
#      resource and "Items:" in the log.
#   7  Ctrl+Y over the mage: she dies; her portrait turns grey; the hero's death reaction follows.
#   8  The area map opened, which merges the two notes of one marker cell (step 9 reads the note).
#   9  The enemies in sight killed (Ctrl+Y), Quick Save: SaveProbe lists the area's three sounds
#      and three statics as tkpack wrote them and one note holding both lines; the save's picture
#      is the view.
#  10  The console's MoveToArea("DMAR03") with the DMAR03 archive flagged for disc 2 in this run's
#      copy and the "CD2:" folder empty: the disc overlay's lines are drawn; the archive put into
#      the folder, the members able to act arrive in DMAR03 and the world is drawn again.
#  11  SIGTERM: exit code 0, nothing in Tavrel.err but the session header, no sanitizer report.
#
# STEPS lists the steps run (all by default); the thread checker's form runs "1 2 3 4 5 7".
# Screenshots are window grabs (xprobe's PPM); the log's "Message: NAME | TEXT" lines are the
# message window's. Every wait is a bound, never a measurement.
#
# The environment: TKMAIN, TKPACK, SOURCE (data/demo), WORK, XPROBE, XKEYHOLD, SAVEPROBE.
set -uo pipefail
: "${TKMAIN:?}" "${TKPACK:?}" "${SOURCE:?}" "${WORK:?}" "${XPROBE:?}" "${XKEYHOLD:?}" "${SAVEPROBE:?}"
PATIENCE=${E2E_PATIENCE:-120}
STEPS=" ${STEPS:-1 2 3 4 5 6 7 8 9 10} "
# shellcheck source=XWindowWalk.sh
source "$(dirname "$0")/XWindowWalk.sh"
# shellcheck source=XWorldView.sh
source "$(dirname "$0")/XWorldView.sh"

step() { [[ "$STEPS" == *" $1 "* ]]; }
# The new game's view stands at area point (84, 125) in the viewport, which starts at window x 64.
to_window() { echo $(($1 - 84 + 64)) $(($2 - 125)); }
# The share (per thousand) of the pixels of box X0 Y0 X1 Y1 of a grab that have colour R G B, each
# channel within 4 (the back surface keeps 5 or 6 bits a channel: 128 comes back as 132).
colour_share() { # GRAB X0 Y0 X1 Y1 R G B
  python3 - "$@" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
head = data.split(b"\n", 3)
w, h = map(int, head[1].split())
p = head[3]
x0, y0, x1, y1, r, g, b = map(int, sys.argv[2:9])
n = hit = 0
for y in range(max(0, y0), min(h, y1)):
    for x in range(max(0, x0), min(w, x1)):
        i = (y * w + x) * 3
        n += 1
        hit += abs(p[i] - r) <= 4 and abs(p[i + 1] - g) <= 4 and abs(p[i + 2] - b) <= 4
print(hit * 1000 // max(n, 1))
PY
}
# The pixels in which two grabs differ within the boxes given ("X0 Y0 X1 Y1" each), one count
# per box, then the count in the rings 8 pixels wide round the boxes (outside every box).
changes_in_boxes() { # A B BOX...
  python3 - "$@" <<'PY'
import sys
def read(name):
    data = open(name, "rb").read()
    head = data.split(b"\n", 3)
    w, h = map(int, head[1].split())
    return w, h, head[3]
RING = 8
wa, ha, a = read(sys.argv[1])
wb, hb, b = read(sys.argv[2])
args = list(map(int, sys.argv[3:]))
boxes = [args[i:i + 4] for i in range(0, len(args), 4)]
counts = [0] * (len(boxes) + 1)
for y in range(0, min(ha, hb)):
    ra = a[y * wa * 3:(y + 1) * wa * 3]
    rb = b[y * wb * 3:(y + 1) * wb * 3]
    if ra == rb:
        continue
    for x in range(0, min(wa, wb)):
        if ra[x * 3:x * 3 + 3] == rb[x * 3:x * 3 + 3]:
            continue
        inside = [n for n, (x0, y0, x1, y1) in enumerate(boxes) if x0 <= x < x1 and y0 <= y < y1]
        if inside:
            counts[inside[0]] += 1
        elif any(x0 - RING <= x < x1 + RING and y0 - RING <= y < y1 + RING for (x0, y0, x1, y1) in boxes):
            counts[-1] += 1
print(*counts)
PY
}
# The last "Message:" line matching the extended regular expression appears after COUNT of them.
wait_message() { # PATTERN COUNT
  wait_more "^Message: .*$1" "$2" "$PATIENCE" || fail "no message line $1 in the log"
}

# The statics' boxes in the window (the torch drawn 20 pixels up; a margin for the tint's edge).
read -r nTorchX nTorchY <<<"$(to_window 540 446)"
read -r nFountX nFountY <<<"$(to_window 650 590)"
TORCH_BOX="$((nTorchX - 14)) $((nTorchY - 52)) $((nTorchX + 14)) $((nTorchY + 10))"
FOUNT_BOX="$((nFountX - 24)) $((nFountY - 30)) $((nFountX + 24)) $((nFountY + 10))"

# ---- 1. the new game by day ------------------------------------------------------------------------
prepare_run "Debug Mode=1" "Demo Banter=0"
set_game_option "WILD SURGE KEYS" 1 "$RUN/Tavrel.ini"
# The party's lines shown in the message window (and so in the log) although they have sounds.
set_game_option "Subtitles" 1 "$RUN/Tavrel.ini"
# This run's copy keeps DMAR03's archive on disc 2: its key entry flagged for disc 2 (location
# 0x8), the archive itself kept aside and the "CD2:" alias naming an empty folder.
if step 10; then
  python3 - "$RUN/Tessel.key" <<'PY' || fail "the key file has no DEMOAR03 archive"
import struct, sys
key = bytearray(open(sys.argv[1], "rb").read())
_, nArchives, _, nAt, _ = struct.unpack("<8sIIII", key[:24])
for n in range(nArchives):
    at = nAt + 12 * n
    _, nName, nLength, _ = struct.unpack("<IIHH", key[at:at + 12])
    if key[nName:nName + nLength].rstrip(b"\0").lower() == b"data\\demoar03.bif":
        struct.pack_into("<H", key, at + 10, 0x8)
        open(sys.argv[1], "wb").write(key)
        sys.exit(0)
sys.exit(1)
PY
  mkdir -p "$WORK/disc2" "$RUN/cd2"
  mv "$RUN/data/DEMOAR03.bif" "$WORK/disc2/" || fail "no DEMOAR03 archive in the run's copy"
  awk '{ print } /^CD1:=/ { print "CD2:=.\\cd2\\\r" }' "$RUN/Tavrel.ini" >"$RUN/Tavrel.ini.new" && mv "$RUN/Tavrel.ini.new" "$RUN/Tavrel.ini"
  grep -q '^CD2:=' "$RUN/Tavrel.ini" || fail "no CD2: alias in the run's ini"
fi
start_new_game
# The start screen goes once the world screen is selected: the view's grass (green over red and
# blue in most of its pixels by day) is awaited.
rest_pointer
for ((i = 0; i < PATIENCE; i++)); do
  grab world
  python3 - "$WORK/world.ppm" $VIEW_X0 $VIEW_Y0 $VIEW_X1 $VIEW_Y1 <<'PY' && break
import sys
data = open(sys.argv[1], "rb").read()
head = data.split(b"\n", 3)
w, h = map(int, head[1].split())
p = head[3]
x0, y0, x1, y1 = map(int, sys.argv[2:6])
n = green = 0
for y in range(y0, min(y1, h), 4):
    for x in range(x0, min(x1, w), 4):
        i = (y * w + x) * 3
        n += 1
        green += p[i + 1] > p[i] + 20 and p[i + 1] > p[i + 2] + 20
sys.exit(0 if green * 3 > n else 1)
PY
  sleep 1
done
((i < PATIENCE)) || fail "the world screen did not come up (see $WORK/world.ppm)"
# No courier: his letter's conversation would hold the world.
console 'CLUAConsole:new():SetGlobal("DM_COURIER","GLOBAL",1)'
"$XPROBE" --title "$TITLE" rest 3 $WHOLE >/dev/null
rest_pointer
if step 1; then
  # The fountain plays at a chance each period: up to PATIENCE looks until both boxes change.
  for ((i = 0; i < PATIENCE; i++)); do
    grab day-a
    sleep 0.33
    grab day-b
    read -r nTorch nFount nElse <<<"$(changes_in_boxes "$WORK/day-a.ppm" "$WORK/day-b.ppm" $TORCH_BOX $FOUNT_BOX)"
    ((nElse == 0)) || fail "the view changed round the statics' boxes ($nElse pixels; see $WORK/day-a.ppm, $WORK/day-b.ppm)"
    ((nTorch > 0 && nFount > 0)) && break
  done
  ((nTorch > 0 && nFount > 0)) || fail "the torch ($nTorch) or the fountain ($nFount) did not move by day"
  echo "1: by day the torch ($nTorch pixels) and the fountain ($nFount) move, nothing round them"
fi

# ---- 2. night ----------------------------------------------------------------------------------------
nHour=$(grep -E '^Game: DMAR01 ' "$LOG" | tail -n 1 | sed -E 's/.* hour ([0-9]+) .*/\1/')
[[ "$nHour" =~ ^[0-9]+$ ]] || fail "no hour in the status line"
if step 2; then
  for ((n = (21 - nHour + 24) % 24; n > 0; n--)); do
    chord t 5 $((HEIGHT - 5))
    sleep 0.2
  done
  # The day's tint turns to the night's over a few frames.
  "$XPROBE" --title "$TITLE" rest 3 $WHOLE >/dev/null
  for ((i = 0; i < PATIENCE; i++)); do
    grab night-a
    sleep 0.33
    grab night-b
    read -r nTorch nFount nElse <<<"$(changes_in_boxes "$WORK/night-a.ppm" "$WORK/night-b.ppm" $TORCH_BOX $FOUNT_BOX)"
    ((nTorch > 0 && nFount == 0 && nElse == 0)) && break
    sleep 1
  done
  ((nTorch > 0 && nFount == 0)) || fail "at night the torch ($nTorch) should move and the fountain ($nFount) not (see $WORK/night-a.ppm)"
  ((nElse == 0)) || fail "at night the view changed round the statics' boxes ($nElse pixels)"
  echo "2: at 21:00 the torch burns, the fountain is gone"
fi

# ---- 3. the red flash and the trigger outlines --------------------------------------------------------
if step 3; then
  for ((nTry = 0; nTry < 5; nTry++)); do
    chord n 5 $((HEIGHT - 5))
    grab flash
    nRed=$(colour_share "$WORK/flash.ppm" $VIEW_X0 $VIEW_Y0 $VIEW_X1 $VIEW_Y1 128 0 0)
    ((nRed >= 900)) && break
  done
  ((nRed >= 900)) || fail "Ctrl+N: only $nRed per thousand of the viewport red 128 (see $WORK/flash.ppm)"
  # The flash lasts 60 frames; the outlines are looked for once it is over.
  sleep 3
  chord 4 5 $((HEIGHT - 5))
  read -r nTrapX0 nTrapY0 <<<"$(to_window 472 368)"
  read -r nTrapX1 nTrapY1 <<<"$(to_window 496 412)"
  for ((i = 0; i < PATIENCE; i++)); do
    grab triggers
    nOutline=$(colour_share "$WORK/triggers.ppm" $((nTrapX0 - 2)) $((nTrapY0 - 2)) $((nTrapX1 + 3)) $((nTrapY1 + 3)) 0 0 255)
    ((nOutline > 0)) && break
    sleep 1
  done
  ((nOutline > 0)) || fail "Ctrl+4: no 0xFF0000 outline over DMTrap1 (see $WORK/triggers.ppm)"
  chord 4 5 $((HEIGHT - 5))
  echo "3: the viewport flashed red ($nRed per thousand); the trap's outline ($nOutline per thousand of its box)"
fi

# ---- 4. the position line, the sequences, the armour level, the surge number ---------------------------
if step 4; then
  read -r nX nY <<<"$(to_window 420 425)"
  nLines=$(count_lines '^Message: \| Mouse Position:')
  pointer_to "$nX" "$nY" "area point 420, 425"
  chord x "$nX" "$nY"
  wait_message 'Mouse Position:' "$nLines"
  sPosition=$(grep -E '^Message: \| Mouse Position:' "$LOG" | tail -n 1)
  echo "$sPosition"
  [[ "$sPosition" =~ Mouse\ Position:([0-9]+),([0-9]+)\ \ Tile\ Position:([0-9]+),([0-9]+)\ \ Search\ Square:([0-9]+),([0-9]+)\ Area:\ DMAR01 ]] \
    || fail "the position line has not its parts: $sPosition"
  nAx=${BASH_REMATCH[1]} nAy=${BASH_REMATCH[2]}
  ((nAx >= 418 && nAx <= 422 && nAy >= 423 && nAy <= 427)) || fail "the position line names $nAx, $nAy, not 420, 425"
  ((BASH_REMATCH[3] == nAx / 64 && BASH_REMATCH[4] == nAy / 64 && BASH_REMATCH[5] == nAx / 16 && BASH_REMATCH[6] == nAy / 12)) \
    || fail "the tile or search square does not follow from the point: $sPosition"
  rest_pointer
  for _ in 1 2 3; do
    nLines=$(count_lines '^Message: \| Sequence ')
    chord s 5 $((HEIGHT - 5))
    wait_message 'Sequence ' "$nLines"
  done
  nLines=$(count_lines '^Message: \| Sequence Attack - Backslash$')
  chord a 5 $((HEIGHT - 5))
  wait_message 'Sequence Attack - Backslash$' "$nLines"
  nLines=$(count_lines '^Message: \| Armor Level 2$')
  chord 1 5 $((HEIGHT - 5))
  wait_message 'Armor Level 2$' "$nLines"
  nLines=$(count_lines '^Message: \| Surge Number 1$')
  chord h 5 $((HEIGHT - 5))
  wait_message 'Surge Number 1$' "$nLines"
  echo "4: the position line, Sequence Attack - Backslash, Armor Level 2, Surge Number 1"
fi

# ---- 5. forced banter ------------------------------------------------------------------------------------
if step 5; then
  sChat='Aldric Tallow \| Say, Brenna, did you ever find that ferryman\?$'
  sAnswer='Brenna Vask \| He rowed off with my boots, Aldric\. Ask me no more\.$'
  # The pair is drawn (the hero with the mage, either first); a draw that falls on another pair or
  # on the single player's interaction is followed by another Ctrl+I.
  sChatM='Brenna Vask \| Aldric, what do you make of this road\?$'
  sAnswerM='Aldric Tallow \| A road like any other, Brenna, only longer\.$'
  nChats=$(count_lines "^Message: ($sChat|$sChatM)")
  for ((nTry = 0; nTry < 20; nTry++)); do
    chord i 5 $((HEIGHT - 5))
    wait_more "^Message: ($sChat|$sChatM)" "$nChats" 10 && break
  done
  ((nTry < 20)) || fail "Ctrl+I started no chat between the hero and the mage"
  sFirst=$(grep -E "^Message: ($sChat|$sChatM)" "$LOG" | tail -n 1)
  if [[ "$sFirst" == *"Say, Brenna"* ]]; then sWanted=$sAnswer; else sWanted=$sAnswerM; fi
  wait_more "^Message: $sWanted" 0 "$PATIENCE" || fail "no answer after: $sFirst"
  # The answer comes after the first line, once.
  awk -v first="$sFirst" -v answer="^Message: $sWanted" '$0 == first { seen = 1; next } seen && $0 ~ answer { n++ } END { exit n != 1 }' "$LOG" \
    || fail "the answer did not follow the first line once"
  echo "5: $sFirst, then the answer"
fi

# The mage (the second member) stands at area point (460, 380), the portraits' column at the right
# holds her portrait second.
read -r nMageX nMageY <<<"$(to_window 460 380)"
nMageY=$((nMageY - 20))
# The picture inside the portrait's frame.
PORTRAIT2_BOX="$((WIDTH - 46)) 84 $((WIDTH - 18)) 138"
# The share (per thousand) of the pixels of a box that are grey (channels within 8 of each other).
grey_share() { # GRAB X0 Y0 X1 Y1
  python3 - "$@" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
head = data.split(b"\n", 3)
w, h = map(int, head[1].split())
p = head[3]
x0, y0, x1, y1 = map(int, sys.argv[2:6])
n = grey = 0
for y in range(y0, min(y1, h)):
    for x in range(x0, min(x1, w)):
        i = (y * w + x) * 3
        n += 1
        grey += max(p[i:i + 3]) - min(p[i:i + 3]) <= 8
print(grey * 1000 // max(n, 1))
PY
}

# ---- 6. the dump of the mage ------------------------------------------------------------------------------
if step 6; then
  nDumps=$(count_lines '^DEBUG DUMP: CGameSprite')
  nOpen=$(count_lines '^CScreenWorld: popup 6$')
  pointer_to "$nMageX" "$nMageY" "the mage"
  chord m "$nMageX" "$nMageY"
  wait_more '^CScreenWorld: popup 6$' "$nOpen" "$PATIENCE" || fail "Ctrl+M did not open the console line"
  "$XPROBE" --title "$TITLE" key Return >/dev/null || fail "Enter could not be sent"
  wait_more '^DEBUG DUMP: CGameSprite' "$nDumps" "$PATIENCE" || fail "no dump of the mage in the log"
  sleep 1
  awk -v n="$nDumps" '/^DEBUG DUMP: CGameSprite/ { if (++seen > n) on = 1 } on' "$LOG" >"$WORK/dump.txt"
  grep -q 'DMMAGE' "$WORK/dump.txt" || fail "the dump names not the mage's creature resource: $(head -n 5 "$WORK/dump.txt" | tr '\n' ';')"
  grep -q 'Items:' "$WORK/dump.txt" || fail "the dump has no Items: block"
  if [ "$(grep -E '^CScreenWorld: popup ' "$LOG" | tail -n 1)" = "CScreenWorld: popup 6" ]; then
    "$XPROBE" --title "$TITLE" keydown Ctrl key space keyup Ctrl >/dev/null
  fi
  rest_pointer
  echo "6: the mage's dump: $(head -n 1 "$WORK/dump.txt"), $(grep -c '' "$WORK/dump.txt") lines"
fi

# ---- 7. the mage dies ----------------------------------------------------------------------------------------
if step 7; then
  grab alive
  nGreyBefore=$(grey_share "$WORK/alive.ppm" $PORTRAIT2_BOX)
  nReactions=$(count_lines '^Message: Aldric Tallow \| Brenna! No!$')
  pointer_to "$nMageX" "$nMageY" "the mage"
  chord y "$nMageX" "$nMageY"
  rest_pointer
  for ((i = 0; i < PATIENCE; i++)); do
    grab dead
    nGrey=$(grey_share "$WORK/dead.ppm" $PORTRAIT2_BOX)
    ((nGrey >= 900)) && break
    sleep 1
  done
  ((nGrey >= 900)) || fail "the mage's portrait did not turn grey ($nGreyBefore before, $nGrey after; see $WORK/dead.ppm)"
  wait_more '^Message: Aldric Tallow \| Brenna! No!$' "$nReactions" "$PATIENCE" || fail "no death reaction of the hero"
  echo "7: the mage died, her portrait is grey ($nGreyBefore to $nGrey per thousand), the hero reacted"
fi

# ---- 8. the area map --------------------------------------------------------------------------------------------
if step 8; then
  read -r nX nY <<<"$(side_bar 1)"
  nMaps=$(count_lines '^CScreenMap: ')
  pointer_to "$nX" "$nY" "the side bar's map button"
  "$XPROBE" --title "$TITLE" button 1 down button 1 up >/dev/null || fail "the map button could not be clicked"
  wait_more '^CScreenMap: ' "$nMaps" "$PATIENCE" || fail "the area map did not open"
  "$XPROBE" --title "$TITLE" rest 3 $WHOLE >/dev/null
  grab map
  "$XPROBE" --title "$TITLE" key Escape >/dev/null
  "$XPROBE" --title "$TITLE" rest 3 $WHOLE >/dev/null
  echo "8: the area map was shown"
fi

# ---- 9. the quick save ----------------------------------------------------------------------------------------
if step 9; then
  # A save is refused while the party sees an enemy, and the hero, held in the debug sequence of
  # step 4, takes no step: the enemies in sight (Rook, area 260, 500, and the two straw dummies
  # at 720, 384 and 752, 435) are killed with Ctrl+Y instead.
  for sHostile in "260 500" "720 384" "752 435"; do
    read -r nX nY <<<"$(to_window $sHostile)"
    nY=$((nY - 20))
    pointer_to "$nX" "$nY" "the hostile at area $sHostile"
    chord y "$nX" "$nY"
    sleep 1
  done
  rest_pointer
  nSaves=$(count_lines '^Game: DMAR01 ')
  nEnd=$((SECONDS + PATIENCE))
  until [ "$(count_lines '^Game: DMAR01 ')" -gt "$nSaves" ]; do
    ((SECONDS < nEnd)) || fail "no quick save was done"
    "$XPROBE" --title "$TITLE" move 700 480 key "$(key_of "Quick Save")" >/dev/null || fail "Quick Save could not be sent"
    wait_more '^Game: DMAR01 ' "$nSaves" 2
  done
  [ "$(count_lines '^Game: DMAR01 ')" -gt "$nSaves" ] || fail "the quick save did not run"
  nSavedHour=$(grep -E '^Game: DMAR01 ' "$LOG" | tail -n 1 | sed -E 's/.* hour ([0-9]+) .*/\1/')
  sSave=$(ls -d "$RUN/save/"*Quick-Save 2>/dev/null | tail -n 1)
  [ -n "$sSave" ] || fail "no quick save folder"
  for ((i = 0; i < PATIENCE * 10; i++)); do [ -f "$sSave/TAVREL.GAM" ] && break; sleep 0.1; done
  "$SAVEPROBE" --area "$sSave" DMAR01 >"$WORK/probe-area.txt" || fail "SaveProbe could not read DMAR01 of the quick save"
  for sName in "sound DMBirds" "sound DMFire" "sound DMWind" "static DMTorch1" "static DMFount1" "static DMSmoke1"; do
    grep -qx "$sName packed" "$WORK/probe-area.txt" || fail "the save's $sName is not as tkpack wrote it: $(grep "^$sName" "$WORK/probe-area.txt")"
  done
  [ "$(grep -c '^sound ' "$WORK/probe-area.txt")" = 3 ] && [ "$(grep -c '^static ' "$WORK/probe-area.txt")" = 3 ] \
    || fail "the save's DMAR01 holds other sounds or statics: $(grep -E '^(sound|static) ' "$WORK/probe-area.txt" | tr '\n' ';')"
  grep '^note ' "$WORK/probe-area.txt"
  [ "$(grep -c '^note ' "$WORK/probe-area.txt")" = 1 ] || fail "the save's DMAR01 does not hold one note"
  grep -qE '^note at .* text Old well: the water is sweet\\nBridge: mind the third plank$' "$WORK/probe-area.txt" \
    || fail "the note does not hold both lines: $(grep '^note ' "$WORK/probe-area.txt")"
  # The save's picture is the area as the view shows it (the view's 512 x 384 pixels from its
  # corner, shrunk): against the same pixels of a grab, shrunk alike, the mean difference of a
  # channel is small (a gradient or another place would differ by far more).
  [ -f "$sSave/TAVREL.BMP" ] || fail "the save has no picture"
  rest_pointer
  grab saved-view
  nDifference=$(python3 - "$sSave/TAVREL.BMP" "$WORK/saved-view.ppm" $VIEW_X0 <<'PY'
import sys
bmp = open(sys.argv[1], "rb").read()
off = int.from_bytes(bmp[10:14], "little")
bw = int.from_bytes(bmp[18:22], "little", signed=True)
bh = int.from_bytes(bmp[22:26], "little", signed=True)
bits = int.from_bytes(bmp[28:30], "little")
if bits != 24 or bw <= 0:
    print(999)
    sys.exit(0)
stride = (bw * 3 + 3) & ~3
def picture(x, y):
    row = abs(bh) - 1 - y if bh > 0 else y
    i = off + row * stride + x * 3
    return bmp[i + 2], bmp[i + 1], bmp[i]
data = open(sys.argv[2], "rb").read()
head = data.split(b"\n", 3)
w, h = map(int, head[1].split())
p = head[3]
x0 = int(sys.argv[3])
sx, sy = 512 / bw, 384 / abs(bh)
total = n = 0
for y in range(abs(bh)):
    for x in range(bw):
        acc = [0, 0, 0]
        k = 0
        for yy in range(int(y * sy), int((y + 1) * sy)):
            for xx in range(int(x0 + x * sx), int(x0 + (x + 1) * sx)):
                i = (yy * w + xx) * 3
                for c in range(3):
                    acc[c] += p[i + c]
                k += 1
        q = picture(x, y)
        for c in range(3):
            total += abs(acc[c] / max(k, 1) - q[c])
            n += 1
print(int(total / max(n, 1)))
PY
)
  ((nDifference <= 24)) || fail "the save's picture is not the view (mean difference $nDifference; see $sSave/TAVREL.BMP, $WORK/saved-view.ppm)"
  echo "9: the save (hour $nSavedHour) holds the three sounds and statics as packed and one note of both lines; its picture is the view (mean difference $nDifference)"
fi

# ---- 10. the disc-swap overlay ------------------------------------------------------------------------------------
if step 10; then
  "$XPROBE" --title "$TITLE" move 400 300 key equal >/dev/null || fail "'=' could not be sent"
  # The line is typed and entered; the game loop then waits for the disc, so the console line's
  # closing is not awaited.
  nOpen=$(count_lines '^CScreenWorld: popup 6$')
  "$XPROBE" --title "$TITLE" move 700 480 keydown Ctrl key space keyup Ctrl >/dev/null || fail "Ctrl+Space could not be sent"
  wait_more '^CScreenWorld: popup 6$' "$nOpen" "$PATIENCE" || fail "Ctrl+Space did not open the console line"
  "$XPROBE" --title "$TITLE" type 'CLUAConsole:new():MoveToArea("DMAR03")' key Return >/dev/null || fail "the console line could not be typed"
  # The overlay: its background picture (one flat colour) at the layout's corner and its four
  # lines centred at the layout heights 175, 201, 217 and 233 (the layout centred in the window):
  # text pixels are light.
  nDX=$(((WIDTH - 640) / 2))
  nDY=$(((HEIGHT - 480) / 2))
  for ((i = 0; i < PATIENCE; i++)); do
    grab disc
    nLines=$(python3 - "$WORK/disc.ppm" "$nDX" "$nDY" <<'PY'
import collections, sys
data = open(sys.argv[1], "rb").read()
head = data.split(b"\n", 3)
w, h = map(int, head[1].split())
p = head[3]
dx, dy = int(sys.argv[2]), int(sys.argv[3])
looks = collections.Counter(p[(y * w + x) * 3:(y * w + x) * 3 + 3]
                            for y in range(dy + 10, dy + 150, 3) for x in range(dx + 10, dx + 240, 3))
if looks.most_common(1)[0][1] * 100 < sum(looks.values()) * 95:
    print(0)
    sys.exit(0)
found = 0
for top in (175, 201, 217, 233):
    light = 0
    for y in range(dy + top - 4, dy + top + 12):
        for x in range(0, w):
            i = (y * w + x) * 3
            light += p[i] + p[i + 1] + p[i + 2] > 450
    found += light > 20
print(found)
PY
)
    ((nLines == 4)) && break
    sleep 1
  done
  ((nLines == 4)) || fail "the disc overlay's four lines were not drawn (found $nLines; see $WORK/disc.ppm)"
  # The disc's folder gets its archive in one rename (the folder made beside it, on the same file
  # system), as a disc put in a drive shows its files at once.
  mkdir -p "$WORK/disc2/data" && mv "$WORK/disc2/DEMOAR03.bif" "$WORK/disc2/data/" && mv "$WORK/disc2/data" "$RUN/cd2/data" \
    || fail "the archive could not be put on disc 2"
  # The members able to act travel: the mage is dead and the hero, held in the debug sequence of
  # step 4 (no key lets him go), takes no step (with step 4 left out he goes too).
  aTravellers=(DMSCOUT DMBLADE)
  step 4 || aTravellers+=(DMHERO)
  step 7 || aTravellers+=(DMMAGE)
  for sMember in "${aTravellers[@]}"; do
    wait_for "$LOG" "^TKMain: $sMember [0-9]+ DMAR03\$" "$PATIENCE" || fail "$sMember did not arrive in DMAR03"
  done
  # The world drawn again: the overlay's background gone from the layout's corner.
  for ((i = 0; i < PATIENCE; i++)); do
    "$XPROBE" --title "$TITLE" rest 3 $WHOLE >/dev/null
    grab arrived
    nLines=$(changed_cells "$WORK/disc.ppm" "$WORK/arrived.ppm")
    ((nLines >= 50)) && break
  done
  ((nLines >= 50)) || fail "the world was not drawn again over the overlay ($nLines% of the view changed; see $WORK/arrived.ppm)"
  echo "10: the disc overlay's four lines, the archive put on disc 2, the party in DMAR03"
fi

# ---- 11. the end -------------------------------------------------------------------------------------------------
stop_cleanly
echo "11: TKMain ended cleanly"
