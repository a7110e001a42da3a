#!/usr/bin/env bash
# The screens a player opens from the world screen, end to end on an X display, and the keys typed
# into its console line ("Debug Mode=1", started with +newgame as the README offers):
#
#   screens     the game paused and the world's picture taken; every side-bar button from the
#               area map to the options (controls 1 to 7 of the world layout's side bar) and
#               every key of the key map's page entries (Keymap.ini's [Keymap Page]: inventory,
#               record, journal, map, spell books, options) opens its screen: the screen's line
#               in the log and a picture that is not the world's (the stand-in screens a plain
#               background over the whole view); Escape brings the world back drawn whole, the
#               same picture as before the screen opened.
#   store       the console line's StartStore("DMSTORE"): the store's hidden side bar leaves a
#               plain column (not the world's picture), the potion's icon lies inside its slot;
#               Done, and Space pauses the game again.
#   console     Ctrl+Space opens the console line (its text wiped by Backspace); a line with doubled letters typed as a fast
#               typist types it (each key held across the game's updates, the next stroke right
#               after the release) arrives whole; Enter runs it and the line keeps the keyboard:
#               the page keys typed next go into the line (no screen opens, the world's picture
#               above the line stays as it was) and Enter runs them as the next line; a letter
#               held down repeats in the line once the screen shows it drawn three times;
#               Ctrl+Space closes the line.
#   rest        the game let run again and the party walked out of the enemies' sight: the side
#               bar's Rest button; the message window's line says how long the party rested.
#   save        a name with doubled letters typed as a fast typist types it into the save
#               screen's name field (the options screen's Save, the first row) names the save
#               folder.
#
# The world layout's side bar stays at the window's left edge; the other screens centre their
# 640 x 480 layouts in the 800 x 600 window. Every step waits for what it does to show (a log line,
# the window's picture); each wait is a bound, never a measurement.
#
# The side bar's buttons each show their own word (the light ink of their art) in the paused world,
# and the right side bar the party's portraits.
#
# The environment: TKMAIN, TKPACK, SOURCE (data/demo), WORK, XPROBE.
set -uo pipefail
: "${TKMAIN:?}" "${TKPACK:?}" "${SOURCE:?}" "${WORK:?}" "${XPROBE:?}"
PATIENCE=${E2E_PATIENCE:-120}
# shellcheck source=XWindowWalk.sh
source "$(dirname "$0")/XWindowWalk.sh"

LOG=
# The number of lines of the log matching the extended regular expression.
count_lines() { grep -Ec -- "$1" "$LOG"; }
# TRUE once the log holds more than COUNT lines matching PATTERN, within SECONDS.
wait_more() {
  local sPattern=$1 nCount=$2 nTenths=$(($3 * 10)) i
  for ((i = 0; i < nTenths; i++)); do
    [ "$(count_lines "$sPattern")" -gt "$nCount" ] && return 0
    sleep 0.1
  done
  return 1
}
# The box's checksum.
box_hash() {
  local sHash
  sHash=$("$XPROBE" --title "$TITLE" hash "$@") || fail "the window could not be read"
  echo "${sHash#hash }"
}
# The number of pixels of the box X0 Y0 X1 Y1 meeting COND.
count_pixels_box() {
  local sCount
  sCount=$("$XPROBE" --title "$TITLE" count "$@") || fail "the window could not be read"
  echo "${sCount#count }"
}
# Saves the window's picture as WORK/NAME.ppm (for a failure's report).
keep_picture() { "$XPROBE" --title "$TITLE" grab "$WORK/$1.ppm" >/dev/null 2>&1; }
# Moves the pointer to (X, Y) and waits for the window to draw it there.
pointer() { act move "$1" "$2"; }
# Space (the pause's key) until the log holds one line more of LINE, sent again while none comes
# (a key sent before the window has the keyboard is lost); fails with WHAT after five tries.
space_until() {
  local sLine=$1 sWhat=$2 nBefore nTry
  nBefore=$(count_lines "$sLine")
  for ((nTry = 0; nTry < 5; nTry++)); do
    "$XPROBE" --title "$TITLE" move "$REST_X" "$REST_Y" key space >/dev/null || fail "Space could not be sent"
    wait_more "$sLine" "$nBefore" 15 && return 0
  done
  fail "$sWhat"
}

# The world view of the 800 x 600 window (between the side bars, above the bottom panels), less a
# margin, and the place the pointer rests at while a screen is checked: dark ground at the view's
# bottom right, under no creature and no control.
VIEW="80 20 720 490"
REST_X=700
REST_Y=480
# The console line's row at the window's bottom and the world above it.
LINE_BOX="64 558 736 600"
ABOVE_LINE="0 0 800 510"
# The message window, above the console line's row.
MESSAGES_BOX="64 510 720 558"

# A screen opened (its log line LINE, more of them than COUNT; "-" for the inventory, which writes
# none) shows a picture that is not the
# world's; a stand-in (PLAIN=1) erases the whole view (the pointer rests outside it).
expect_screen() {
  local sWhat=$1 sLine=$2 nCount=$3 bPlain=$4
  if [ "$sLine" != - ]; then
    wait_more "$sLine" "$nCount" "$PATIENCE" || { keep_picture "shown-$sWhat"; fail "$sWhat: no line \"$sLine\""; }
  fi
  if ((bPlain)); then
    # The whole box but the pointer's picture.
    local nPixels=$(((720 - 80) * (490 - 20) - 1600))
    "$XPROBE" --title "$TITLE" until-count "$PATIENCE" ge "$nPixels" $VIEW 'r<8,g<8,b<8' >/dev/null 2>&1 \
      || { keep_picture "shown-$sWhat"; fail "$sWhat: the screen does not draw its plain background (see $WORK/shown-$sWhat.ppm)"; }
  else
    "$XPROBE" --title "$TITLE" changed "$WORLD_VIEW" "$PATIENCE" $VIEW >/dev/null 2>&1 \
      || { keep_picture "shown-$sWhat"; fail "$sWhat: the world's view is still shown (see $WORK/shown-$sWhat.ppm)"; }
  fi
}
# The number of pixels in which the pictures (binary PPM files) A and B differ.
picture_difference() {
  python3 - "$1" "$2" <<'PY'
import sys
a, b = (open(f, "rb").read() for f in sys.argv[1:3])
ha, hb = (d.split(b"\n", 3) for d in (a, b))
if ha[:3] != hb[:3]:
    print(1 << 30)
else:
    pa, pb = ha[3], hb[3]
    print(sum(1 for i in range(0, min(len(pa), len(pb)), 3) if pa[i:i + 3] != pb[i:i + 3]))
PY
}
# TRUE once the window shows the world's picture (WORK/world.ppm) again, within SECONDS, but for
# at most 2,000 pixels (0.4 % of the window): the screen the player comes back from may have
# refreshed a party member's figure (the inventory puts its animation back to its first frame).
wait_world() {
  local nEnd=$((SECONDS + $1))
  while ((SECONDS < nEnd)); do
    "$XPROBE" --title "$TITLE" grab "$WORK/now.ppm" >/dev/null || fail "the window could not be read"
    (($(picture_difference "$WORK/world.ppm" "$WORK/now.ppm") <= 2000)) && return 0
    sleep 0.1
  done
  return 1
}
# TRUE when the picture (a binary PPM file) shows the world screen: the side bar's World button
# (control 0 of panel 0, at the window's left edge) carries its word in its light ink, which the
# screens that centre their layouts never draw there (the start screen draws its frame), and the
# message window shows at least one line in the red of the pause's line.
world_on_picture() {
  python3 - "$1" "$SOURCE/chu/GUIW.json" $MESSAGES_BOX <<'PY'
import json, sys
data = open(sys.argv[1], "rb").read()
head = data.split(b"\n", 3)
if len(head) < 4 or head[0] != b"P6":
    sys.exit(1)
w, h = (int(v) for v in head[1].split())
pixels = head[3]
def count(x0, y0, x1, y1, cond):
    n = 0
    for y in range(max(0, y0), min(h, y1)):
        row = pixels[y * w * 3:(y + 1) * w * 3]
        for x in range(max(0, x0), min(w, x1)):
            if cond(row[x * 3], row[x * 3 + 1], row[x * 3 + 2]):
                n += 1
    return n
panel = next(p for p in json.load(open(sys.argv[2]))["panels"] if p["id"] == 0)
button = next(c for c in panel["controls"] if c["id"] == 0)
x, y = panel["x"] + button["x"], panel["y"] + button["y"]
ink = count(x, y, x + button["width"], y + button["height"], lambda r, g, b: r >= 235 and g >= 220 and b >= 180)
mx0, my0, mx1, my1 = (int(v) for v in sys.argv[3:7])
red = count(mx0, my0, mx1, my1, lambda r, g, b: r > 150 and g < 80 and b < 80)
sys.exit(0 if ink >= 15 and red >= 100 else 1)
PY
}
# TRUE once the window shows the world screen with the pause's line (world_on_picture), within SECONDS.
wait_world_on_screen() {
  local nEnd=$((SECONDS + $1))
  while ((SECONDS < nEnd)); do
    "$XPROBE" --title "$TITLE" grab "$WORK/now.ppm" >/dev/null || fail "the window could not be read"
    world_on_picture "$WORK/now.ppm" && return 0
    sleep 0.1
  done
  return 1
}
# Escape on the screen brings the world back, drawn whole: the picture before the screen opened.
expect_world_back() {
  local sWhat=$1
  "$XPROBE" --title "$TITLE" key Escape >/dev/null || fail "$sWhat: Escape could not be sent"
  if ! wait_world "$PATIENCE"; then
    keep_picture "back-$sWhat"
    fail "$sWhat: after Escape the window does not show the world as before (see $WORK/back-$sWhat.ppm and $WORK/world.ppm)"
  fi
}

# ---- the start: the demo party's new game on the start area, paused ----------------------------
prepare_run "Debug Mode=1"
# Pell the courier stays out: his walk would change the paused world's picture before the pause.
printf 'SC\nSC\n' >"$RUN/override/DMAR01.BCS" || fail "the start area's script could not be replaced"
LOG=$RUN/Tavrel.log
NSTART=1
(cd "$RUN" && TMPDIR="$RUN/tmp" exec "$TKMAIN" +newgame) >"$RUN/stdout1.txt" 2>"$RUN/stderr1.txt" &
PID=$!
# +newgame enters the world screen, comes back to the start screen for the start area's walk and
# then selects the world screen again: the status line after the walk's line.
STATUS='^Game: DMAR01 .* party DMHERO DMMAGE DMSCOUT DMBLADE DMCLERIC gold'
for ((i = 0; i < PATIENCE * 10; i++)); do
  [ -f "$LOG" ] && awk -v status="$STATUS" '/^TKMain: path / { walked = 1; next } walked && $0 ~ status { found = 1; exit }
    END { exit !found }' "$LOG" && break
  sleep 0.1
done
((i < PATIENCE * 10)) || fail "no status line of the new game on DMAR01 after its walk"
sGeometry=$("$XPROBE" --title "$TITLE" --wait 30 geometry) || fail "the window was not found"
read -r _ _ _ WIDTH HEIGHT <<<"$(echo "$sGeometry" | head -n 1)"
[ "$WIDTH" = 800 ] && [ "$HEIGHT" = 600 ] || fail "the window is $WIDTH x $HEIGHT, not 800 x 600"
DX=$(((WIDTH - 640) / 2))
DY=$(((HEIGHT - 480) / 2))
"$XPROBE" --title "$TITLE" move "$REST_X" "$REST_Y" >/dev/null || fail "the pointer could not be moved"
# Space pauses the game (sent again while no pause line comes: a key sent before the window has
# the keyboard is lost); the paused world then settles.
PAUSED='^Message: .*The world holds its breath'
space_until "$PAUSED" "Space did not pause the game"
# The world's picture is kept once it shows the paused world: the world screen takes the keys
# before it has drawn over the start screen's page, which may stand unchanged long enough to look
# settled. The picture kept is itself checked, with the view's checksum the same on both sides.
nEnd=$((SECONDS + PATIENCE))
while :; do
  "$XPROBE" --title "$TITLE" settle "$PATIENCE" $WHOLE >/dev/null || fail "the paused world did not settle"
  WORLD_VIEW=$(box_hash $VIEW)
  keep_picture world
  world_on_picture "$WORK/world.ppm" && [ "$(box_hash $VIEW)" = "$WORLD_VIEW" ] && break
  ((SECONDS < nEnd)) || fail "the window does not show the paused world (see $WORK/world.ppm)"
  sleep 0.1
done

# ---- the side bar's words: each button shows its own word ---------------------------------------
# The world, map, journal, items, record, spell books, options, hide and rest buttons (controls 0
# to 7, 10 and 11; 8, the session's, is drawn only in a session, 9 is the clock): the word's light
# ink (the blank button art has none) inside the button, and no two buttons alike.
read_side_bar_box() {
  python3 - "$SOURCE/chu/GUIW.json" "$1" <<'PY'
import json, sys
p = next(p for p in json.load(open(sys.argv[1]))["panels"] if p["id"] == 0)
c = next(c for c in p["controls"] if c["id"] == int(sys.argv[2]))
x, y = p["x"] + c["x"], p["y"] + c["y"]
print(x, y, x + c["width"], y + c["height"])
PY
}
declare -A SIDE_BAR_HASHES=()
for nButton in 0 1 2 3 4 5 6 7 10 11; do
  read -r nX0 nY0 nX1 nY1 <<<"$(read_side_bar_box "$nButton")" || fail "no side-bar button $nButton"
  # Waited for (a bound): the side bar is drawn with the world screen.
  "$XPROBE" --title "$TITLE" until-count "$PATIENCE" ge 15 "$nX0" "$nY0" "$nX1" "$nY1" 'r>=235,g>=220,b>=180' >/dev/null 2>&1 \
    || { keep_picture side-bar; fail "side-bar button $nButton shows no word ($(count_pixels_box "$nX0" "$nY0" "$nX1" "$nY1" 'r>=235,g>=220,b>=180') pixels of ink; see $WORK/side-bar.ppm)"; }
  sHash=$(box_hash "$nX0" "$nY0" "$nX1" "$nY1")
  [ -z "${SIDE_BAR_HASHES[$sHash]:-}" ] \
    || { keep_picture side-bar; fail "side-bar buttons ${SIDE_BAR_HASHES[$sHash]} and $nButton look alike (see $WORK/side-bar.ppm)"; }
  SIDE_BAR_HASHES[$sHash]=$nButton
done
echo "side bar: every button shows its own word"

# ---- the portraits: each party member's small portrait in the right side bar's column ----------
# The right side bar (panel 1, at the window's right edge) shows portrait n of the party (DMHERO,
# DMMAGE, DMSCOUT, DMBLADE, DMCLERIC, as the status line lists them) as a 38 x 60 picture 3 pixels
# inside the rectangle centred in its button: the picture drawn there is the one the portrait's recipe makes
# (the party is unhurt: no red). At most 5 % of its pixels may differ by more than 8 a channel.
portrait_mismatch() { # PICTURE N MEMBER
  python3 - "$SOURCE" "$1" "$WIDTH" "$2" "$3" <<'PY'
import json, os, sys
source, picture, width, n, name = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
creature = json.load(open(os.path.join(source, "creatures", name.lower() + ".json")))
resource = creature["smallPortrait"].upper() + ".BMP"
recipe = None
for archive in json.load(open(os.path.join(source, "dataset.json")))["archives"]:
    for entry in archive.get("generated", []):
        if entry.get("resource", "").upper() == resource:
            recipe = json.load(open(os.path.join(source, entry["source"])))
if recipe is None:
    print("no recipe of %s" % resource)
    sys.exit(0)
colours = dict(zip(recipe["chars"], recipe["colours"]))
layout = json.load(open(os.path.join(source, "chu", "GUIW.json")))
panel = next(p for p in layout["panels"] if p["id"] == 1)
button = next(c for c in panel["controls"] if c["id"] == n)
bx = width - panel["width"] + button["x"]
by = panel["y"] + button["y"]
x0 = bx + max(0, (button["width"] - 38) // 2 - 3) + 3
y0 = by + max(0, (button["height"] - 60) // 2 - 3) + 3
data = open(picture, "rb").read()
head = data.split(b"\n", 3)
w = int(head[1].split()[0])
pixels = head[3]
off = 0
for y, row in enumerate(recipe["rows"]):
    for x, ch in enumerate(row):
        i = ((y0 + y) * w + x0 + x) * 3
        got = pixels[i:i + 3]
        if max(abs(got[k] - colours[ch][k]) for k in range(3)) > 8:
            off += 1
total = sum(len(r) for r in recipe["rows"])
print("%d of %d" % (off, total) if off * 20 > total else "")
PY
}
# The window looked at until it shows all five (a bound, not a measurement).
nEnd=$((SECONDS + PATIENCE))
while :; do
  "$XPROBE" --title "$TITLE" grab "$WORK/portraits.ppm" >/dev/null || fail "the window could not be read"
  sOff=
  nPortrait=0
  for sMember in DMHERO DMMAGE DMSCOUT DMBLADE DMCLERIC; do
    sOne=$(portrait_mismatch "$WORK/portraits.ppm" "$nPortrait" "$sMember") || fail "the portrait of $sMember could not be compared"
    [ -z "$sOne" ] || { sOff="portrait $nPortrait does not show $sMember's picture ($sOne pixels differ)"; break; }
    nPortrait=$((nPortrait + 1))
  done
  [ -z "$sOff" ] && break
  ((SECONDS < nEnd)) || fail "$sOff (see $WORK/portraits.ppm)"
  sleep 0.2
done
echo "portraits: the party's five pictures in the right side bar"

# ---- screens: the side bar's buttons and the key map's page keys ------------------------------
# The side bar's buttons 1 to 7: the screen, its log line and whether it is a stand-in.
SIDE_BAR=(
  "1 CScreenMap 0"
  "2 CScreenJournal 0"
  "3 - 0"
  "4 CScreenCharacter 0"
  "5 CScreenWizSpell 0"
  "6 CScreenPriestSpell 0"
  "7 CScreenOptions 0"
)
read_side_bar() {
  python3 - "$SOURCE/chu/GUIW.json" "$1" <<'PY'
import json, sys
p = next(p for p in json.load(open(sys.argv[1]))["panels"] if p["id"] == 0)
c = next(c for c in p["controls"] if c["id"] == int(sys.argv[2]))
print(p["x"] + c["x"] + c["width"] // 2, p["y"] + c["y"] + c["height"] // 2)
PY
}
for sEntry in "${SIDE_BAR[@]}"; do
  read -r nButton sClass bPlain <<<"$sEntry"
  read -r nX nY <<<"$(read_side_bar "$nButton")" || fail "no side-bar button $nButton"
  sLine="^$sClass: activated"
  [ "$sClass" = - ] && sLine=-
  nBefore=$(count_lines "$sLine")
  pointer "$nX" "$nY"
  "$XPROBE" --title "$TITLE" button 1 down button 1 up >/dev/null || fail "the click on side-bar button $nButton"
  expect_screen "button-$nButton" "$sLine" "$nBefore" 0
  # The pointer back at its resting place, out of the view's checked box's way.
  pointer "$REST_X" "$REST_Y"
  ((bPlain)) && expect_screen "button-$nButton" "$sLine" "$nBefore" 1
  expect_world_back "button-$nButton"
  echo "side-bar button $nButton: ${sClass/-/CScreenInventory} opened, Escape gave the world back"
done

# The key map's page keys (entries without Ctrl; "Return To Game" is the world itself, Character
# Arbitration needs a session).
declare -A PAGE_SCREENS=(
  ["inventory"]="- 0" ["character record"]="CScreenCharacter 0" ["journal"]="CScreenJournal 0"
  ["map"]="CScreenMap 0" ["wizard spells"]="CScreenWizSpell 0" ["priest spells"]="CScreenPriestSpell 0"
  ["options"]="CScreenOptions 0")
nKeys=0
while IFS='=' read -r sName sKey; do
  sName=$(echo "$sName" | tr 'A-Z' 'a-z')
  sKey=${sKey%$'\r'}
  [ -n "${PAGE_SCREENS[$sName]:-}" ] || continue
  [ "${#sKey}" = 1 ] || fail "the key map's page entry \"$sName\" is \"$sKey\", not one key"
  read -r sClass bPlain <<<"${PAGE_SCREENS[$sName]}"
  sLine="^$sClass: activated"
  [ "$sClass" = - ] && sLine=-
  nBefore=$(count_lines "$sLine")
  "$XPROBE" --title "$TITLE" key "$(echo "$sKey" | tr 'A-Z' 'a-z')" >/dev/null || fail "key $sKey could not be sent"
  expect_screen "key-$sKey" "$sLine" "$nBefore" "$bPlain"
  expect_world_back "key-$sKey"
  echo "key $sKey ($sName): ${sClass/-/CScreenInventory} opened, Escape gave the world back"
  nKeys=$((nKeys + 1))
done < <(awk '/^\[/ { page = ($0 ~ /^\[Keymap Page\]/); next } page && /=/' "$RUN/Keymap.ini")
[ "$nKeys" = 7 ] || fail "$nKeys page keys of the key map open a screen, not 7"

# Opens the console line with Ctrl+Space and waits for its popup line.
open_console() {
  local nConsole
  nConsole=$(count_lines '^CScreenWorld: popup 6$')
  "$XPROBE" --title "$TITLE" move "$REST_X" "$REST_Y" keydown Ctrl key space >/dev/null || fail "Ctrl+Space could not be sent"
  wait_more '^CScreenWorld: popup 6$' "$nConsole" "$PATIENCE" || fail "Ctrl+Space did not open the console line"
  "$XPROBE" --title "$TITLE" keyup Ctrl >/dev/null || fail "Ctrl could not be let go"
}

# ---- store: opened from the console line; its hidden side bar's column is no picture of the world,
# and the items' icons lie inside their slots ----------------------------------------------------
open_console
STORE_LINE='CLUAConsole:new():StartStore("DMSTORE")'
nStores=$(count_lines '^CScreenStore: activated')
"$XPROBE" --title "$TITLE" type "$STORE_LINE" key Return >/dev/null || fail "the store's line could not be typed"
wait_more '^CScreenStore: activated' "$nStores" "$PATIENCE" || fail "the store did not open"
"$XPROBE" --title "$TITLE" settle "$PATIENCE" $WHOLE >/dev/null || fail "the store did not settle"
# The left column of the centred layout (its side bar panel, hidden on this screen): plain.
"$XPROBE" --title "$TITLE" until-count "$PATIENCE" ge $((64 * 480)) $((DX)) $((DY)) $((DX + 64)) $((DY + 480)) 'r<8,g<8,b<8' \
  >/dev/null 2>&1 || { keep_picture store; fail "the store's left column is not plain (see $WORK/store.ppm)"; }
# The potion, the third row's item (slot control 7 of panel 2 at 20, 192 of the panel at 64, 0, 40
# x 40): its red inside the slot's middle.
read -r nSlotX nSlotY <<<"$(centre GUISTORE 2 7)"
nRed=$(count_pixels_box $((nSlotX - 12)) $((nSlotY - 12)) $((nSlotX + 12)) $((nSlotY + 12)) 'r>150,g<80,b<80')
((nRed >= 20)) || { keep_picture store; fail "the potion's icon is not inside its slot ($nRed red pixels in its middle; see $WORK/store.ppm)"; }
echo "store: a plain left column, the potion's icon inside its slot"
click GUISTORE 3 0
# Leaving the store lets the game run again: Space pauses it for the steps below.
space_until "$PAUSED" "Space did not pause the game after the store"
# The world drawn again over the store's page before the console's pictures below are taken.
wait_world_on_screen "$PATIENCE" || { keep_picture after-store; fail "after the store the window does not show the world (see $WORK/after-store.ppm)"; }
# The console line closed itself when the store opened; its text (the store's line) is wiped for
# the lines below: End, then one Backspace a character.
open_console
# (One probe a stroke: a key let go and pressed again at the same moment is the system's repeat.)
"$XPROBE" --title "$TITLE" key End >/dev/null || fail "End could not be sent"
for ((i = 0; i < ${#STORE_LINE} + 4; i++)); do
  "$XPROBE" --title "$TITLE" key BackSpace >/dev/null || fail "Backspace could not be sent"
done

# ---- console: the line keeps its keys; doubled letters and a held key arrive whole -------------
# Each key held 60 ms, two or more of the game's updates: the game reads the first stroke of a
# doubled letter while it is down, and the second comes before its next read.
TEXT='Wenna Ann Llewellyn'
nMessages=$(count_lines "^Message: \\| $TEXT\$")
"$XPROBE" --title "$TITLE" typeheld 60 "CLUAConsole:new():DisplayText(\"$TEXT\")" >/dev/null \
  || fail "the console line could not be typed"
"$XPROBE" --title "$TITLE" key Return >/dev/null || fail "Enter could not be sent"
wait_more "^Message: \\| $TEXT\$" "$nMessages" "$PATIENCE" \
  || fail "the line typed with doubled letters did not arrive whole: $(grep '^Message:' "$LOG" | tail -n 2 | tr '\n' ' ')"
"$XPROBE" --title "$TITLE" settle "$PATIENCE" $WHOLE >/dev/null || fail "the window did not settle after the line ran"
ABOVE=$(box_hash $ABOVE_LINE)
LINE=$(box_hash $LINE_BOX)
# The page keys typed after Enter stay in the line: the line's row changes, no screen opens and
# the world above the line keeps its picture; Enter runs them.
nScreens=$(count_lines '^CScreen[A-Za-z]*: activated')
PAGE_KEYS=$(awk -F= '/^\[/ { page = ($0 ~ /^\[Keymap Page\]/); next } page && length($2) >= 1 { k = tolower(substr($2, 1, 1)); if (k ~ /[a-z]/ && $2 !~ /-/) s = s k } END { print s }' "$RUN/Keymap.ini")
[ -n "$PAGE_KEYS" ] || fail "no page keys in Keymap.ini"
# A Lua comment, whatever the line held before.
"$XPROBE" --title "$TITLE" typeheld 60 "--$PAGE_KEYS" >/dev/null || fail "the page keys could not be typed"
"$XPROBE" --title "$TITLE" changed "$LINE" "$PATIENCE" $LINE_BOX >/dev/null || fail "the page keys did not show in the console line"
"$XPROBE" --title "$TITLE" settle "$PATIENCE" $WHOLE >/dev/null || fail "the window did not settle after the page keys"
[ "$(box_hash $ABOVE_LINE)" = "$ABOVE" ] || { keep_picture page-keys; fail "the page keys typed into the console line changed the world's picture (see $WORK/page-keys.ppm)"; }
nMessages=$(count_lines "^Message: \\| .*$PAGE_KEYS\$")
"$XPROBE" --title "$TITLE" key Return >/dev/null || fail "Enter could not be sent"
wait_more "^Message: \\| .*$PAGE_KEYS\$" "$nMessages" "$PATIENCE" || fail "the page keys typed after Enter did not stay in the console line"
[ "$(count_lines '^CScreen[A-Za-z]*: activated')" = "$nScreens" ] \
  || fail "a key typed into the console line opened a screen: $(grep ': activated' "$LOG" | tail -n 1)"
echo "console: the page keys $PAGE_KEYS stayed in the line"
# A letter held down: its first stroke and two repeats drawn in the line, then let go; Enter runs
# the line.
LINE=$(box_hash $LINE_BOX)
"$XPROBE" --title "$TITLE" keydown z changed "$LINE" "$PATIENCE" $LINE_BOX changed - "$PATIENCE" $LINE_BOX \
  changed - "$PATIENCE" $LINE_BOX keyup z >/dev/null || { "$XPROBE" --title "$TITLE" keyup z >/dev/null 2>&1; fail "the held z did not repeat in the console line"; }
nMessages=$(count_lines '^Message: \| .*zzz$')
"$XPROBE" --title "$TITLE" key Return >/dev/null || fail "Enter could not be sent"
wait_more '^Message: \| .*zzz$' "$nMessages" "$PATIENCE" || fail "the held key's repeats did not reach the line: $(grep '^Message:' "$LOG" | tail -n 1)"
echo "console: a held z repeated"
# Ctrl+Space closes the line while it holds the keyboard.
nClosed=$(count_lines '^CScreenWorld: popup -1$')
"$XPROBE" --title "$TITLE" keydown Ctrl key space keyup Ctrl >/dev/null || fail "Ctrl+Space could not be sent"
wait_more '^CScreenWorld: popup -1$' "$nClosed" "$PATIENCE" || fail "Ctrl+Space did not close the console line"

# ---- rest: the side bar's Rest button rests the party and the message window says for how long --
# The game refuses a rest (and a save) while the party sees an enemy, and from the start places it
# sees Rook and the dummy; the paused game moves nobody. As a player would: Space lets the game
# run again, the whole party ("=": the first member alone is selected, the bar of a group comes)
# walks out of the enemies' sight (walk_out_of_sight, from the new game's view, which no step has
# moved), and Rest is clicked until the party rests: again a second after each refusal (the
# members still walking, the sighting not yet run out), within PATIENCE.
RUNNING='^Message: .*The world breathes again'
space_until "$RUNNING" "Space did not let the paused game run again"
GROUP='^COmnButtonArray: state 109$'
nGroups=$(count_lines "$GROUP")
for ((nTry = 0; nTry < 5; nTry++)); do
  "$XPROBE" --title "$TITLE" move "$REST_X" "$REST_Y" key equal >/dev/null || fail "= could not be sent"
  wait_more "$GROUP" "$nGroups" 15 && break
done
((nTry < 5)) || fail "= did not select the whole party"
walk_out_of_sight
RESTED='^Message: \| The party rested for [0-9]+ hours\.$'
REFUSED='^Message: .*(You cannot rest with enemies nearby|Gather the party before resting)\.$'
nRested=$(count_lines "$RESTED")
read -r nX nY <<<"$(read_side_bar 11)"
pointer "$nX" "$nY"
nEnd=$((SECONDS + PATIENCE))
while :; do
  sMessages=$(box_hash $MESSAGES_BOX)
  nRefused=$(count_lines "$REFUSED")
  "$XPROBE" --title "$TITLE" button 1 down button 1 up >/dev/null || fail "the click on Rest"
  until [ "$(count_lines "$RESTED")" -gt "$nRested" ] || [ "$(count_lines "$REFUSED")" -gt "$nRefused" ]; do
    ((SECONDS < nEnd)) || fail "no message of the rest's length after Rest: $(grep '^Message:' "$LOG" | tail -n 1)"
    sleep 0.1
  done
  [ "$(count_lines "$RESTED")" -gt "$nRested" ] && break
  ((SECONDS < nEnd)) || fail "the rest was still refused $PATIENCE s after the walk out of the enemies' sight"
  sleep 1
done
"$XPROBE" --title "$TITLE" changed "$sMessages" "$PATIENCE" $MESSAGES_BOX >/dev/null || fail "the message window did not show the rest's line"
echo "rest: $(grep -E "$RESTED" "$LOG" | tail -n 1)"
# Space pauses the game again for the save below.
space_until "$PAUSED" "Space did not pause the game after the rest"

# ---- a save named with doubled letters: Options, Save, the first row, the name, Done -------------
read -r nX nY <<<"$(read_side_bar 7)"
pointer "$nX" "$nY"
nBefore=$(count_lines '^CScreenOptions: activated')
"$XPROBE" --title "$TITLE" button 1 down button 1 up >/dev/null || fail "the click on Options"
wait_more '^CScreenOptions: activated' "$nBefore" "$PATIENCE" || fail "the side bar's Options did not open the options screen"
"$XPROBE" --title "$TITLE" settle "$PATIENCE" $WHOLE >/dev/null || fail "the options screen did not settle"
click GUIOPT 2 6
wait_for "$LOG" 'CScreenSave: activated' "$PATIENCE" || fail "the save screen did not open"
"$XPROBE" --title "$TITLE" settle "$PATIENCE" $WHOLE >/dev/null || fail "the save screen did not settle"
click GUISAVE 0 26
SAVE_NAME=Wenna
"$XPROBE" --title "$TITLE" typeheld 60 "$SAVE_NAME" >/dev/null || fail "the save name could not be typed"
nSaves=$(count_lines '^SaveGame')
click GUISAVE 1 7
wait_more '^SaveGame' "$nSaves" "$PATIENCE" || fail "no SaveGame after the save screen's Done"
ls "$RUN/save" | grep -qx "[0-9]*-$SAVE_NAME" || fail "no save folder named $SAVE_NAME: $(ls "$RUN/save" | tr '\n' ' ')"
echo "save: the folder $(ls "$RUN/save" | grep -x "[0-9]*-$SAVE_NAME")"
stop_cleanly
echo "PASS"
