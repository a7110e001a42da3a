#!/usr/bin/env bash
# The spell book, the area map with its notes, the shopkeeper's store and the save screen's
# pictures, end to end on an X display ("Debug Mode=1", "Over Confirm Everything=1", +newgame
# with the demo party), each step checked on the window's picture or on Print Screen's
# screenshots:
#
#   mage book   the side bar's spell-book button, DMMAGE's portrait, level 1; a ready slot clicked:
#               the question, its first button forgets the spell (the slot changes); a known spell
#               clicked: memorised into the freed slot (the slots' screenshot differs once the
#               flash is over); a right click on the known spell: its description, Done; Escape.
#   priest book the side bar's priest-book button, the cleric's portrait (the fifth), level 1; a
#               known spell clicked: memorised into the free slot (the slots' screenshot differs
#               once the flash is over); Escape. From the action bar (the member's key, F7, the
#               spell's key in the choice) the cleric casts Hearth Blessing and the mage Lantern
#               Glow; the priest book then shows the blessing's slot shaded (its slots differ from
#               before the cast).
#   contingency DMMAGE alone selected, the contingency spell cast from the action bar: the book's
#               panel lists the conditions and targets; a spell, a condition and a target chosen
#               make Done usable; Done: the world. The book's contingencies button: the review's
#               first row shows the number, the condition and the target drawn by the engine's
#               font, the second row nothing; Done, Escape.
#   sequencer   the sequencer spell cast: two spells chosen make Done usable (one does not); Done.
#   area map    the side bar's map button; a right click on explored ground opens the note popup:
#               "Old well" typed, a colour, Done: the marker drawn on the map; a click elsewhere
#               on the map moves the world view (the world's screenshot differs afterwards); the
#               world-map button, Escape.
#   store       the whole party selected, the view scrolled to the area's top, a click on Orla
#               Quince, her answer: the store opens; the first row, Buy; the party-gold label
#               equals the strip the engine's own font draws over the panel's mosaic; Done.
#   save        Quick Save; Options, Save: the quick save's row shows a screenshot that is not the
#               panel's background. SaveProbe: DMMAGE with the memorised spell and one Lantern
#               Glow cast, DMCLERIC with the memorised spell and the blessing cast, the note with
#               its text on DMAR01, the gold lowered.
#               panel's background. SaveProbe: DMMAGE with the memorised spell, the contingency
#               and the sequence with their spells (cast in the book), the note with its text on
#               DMAR01, the gold lowered.
#
# The steps that cannot pass yet stay behind the switches below (1 walks a step, 0 leaves it out).
#
# The environment: TKMAIN, TKPACK, SOURCE (data/demo), WORK, XPROBE, SAVEPROBE, RECORDSTRIP.
set -uo pipefail
: "${TKMAIN:?}" "${TKPACK:?}" "${SOURCE:?}" "${WORK:?}" "${XPROBE:?}" "${SAVEPROBE:?}" "${RECORDSTRIP:?}"
PATIENCE=${E2E_PATIENCE:-120}
BOOKS_WALK_MAGE_BOOK=${BOOKS_WALK_MAGE_BOOK:-1}
BOOKS_WALK_PRIEST_BOOK=${BOOKS_WALK_PRIEST_BOOK:-1}
BOOKS_WALK_CONTINGENCY=${BOOKS_WALK_CONTINGENCY:-1}
BOOKS_WALK_AREA_MAP=${BOOKS_WALK_AREA_MAP:-1}
BOOKS_WALK_STORE=${BOOKS_WALK_STORE:-1}
BOOKS_WALK_SAVE=${BOOKS_WALK_SAVE:-1}
# The store's gold label against the composer's strip, the note's text in the save.
BOOKS_CHECK_GOLD_LABEL=${BOOKS_CHECK_GOLD_LABEL:-1}
BOOKS_CHECK_NOTE_TEXT=${BOOKS_CHECK_NOTE_TEXT:-1}
# shellcheck source=XWindowWalk.sh
source "$(dirname "$0")/XWindowWalk.sh"

LOG=
count_lines() { grep -Ec -- "$1" "$LOG"; }
# TRUE once the log holds more than COUNT lines matching PATTERN, within PATIENCE.
wait_more() { wait_more_lines "$LOG" "$1" "$2" "$PATIENCE"; }
# The window box X0 Y0 X1 Y1 of control CONTROL (or the whole panel for -1) of panel PANEL of
# layout CHU, placed as the screens place their layouts (DX, DY).
box() { # CHU PANEL CONTROL
  python3 - "$SOURCE/chu/$1.json" "$2" "$3" "$DX" "$DY" <<'PY' || fail "no control $3 on panel $2 of $1"
import json, sys
panel, control, ox, oy = (int(a) for a in sys.argv[2:6])
p = next(p for p in json.load(open(sys.argv[1]))["panels"] if p["id"] == panel)
c = p if control < 0 else next(c for c in p["controls"] if c["id"] == control)
x, y = ox + p["x"] + (c["x"] if control >= 0 else 0), oy + p["y"] + (c["y"] if control >= 0 else 0)
print(x, y, x + c["width"], y + c["height"])
PY
}
# A press of mouse button BUTTON (1 or 3) on window point X Y once the pointer is drawn there,
# then the window settled; nothing is required to change (a control already in the state asked
# for draws nothing new).
press_at() { # X Y BUTTON WHAT
  pointer_to "$1" "$2" "$4"
  "$XPROBE" --title "$TITLE" button "$3" down button "$3" up >/dev/null || fail "the click on $4 could not be sent"
  settle "$4"
}
press() { press_at $(centre "$1" "$2" "$3") 1 "$1 $2 $3"; }
# A right click on control CONTROL of panel PANEL of CHU: the window must change.
right_click() { # CHU PANEL CONTROL
  local sBefore
  sBefore=$(picture)
  pointer_to $(centre "$1" "$2" "$3") "$1 $2 $3"
  "$XPROBE" --title "$TITLE" button 3 down button 3 up changed "$sBefore" "$PATIENCE" $WHOLE rest 2 $WHOLE >/dev/null \
    || fail "the window did not change after the right click on $1 $2 $3"
}
# The strip of the view that shows the area's top wall once the view stands at the area's top-left
# corner: it holds no figure (the standing figures' own animation and the selection circles never
# let a larger part of the view rest), so it is still exactly when the view no longer scrolls.
VIEW_STILL="100 20 700 60"
# The pointer's resting place for the pictures: the window's bottom-right corner, on no control.
REST=(795 595)
# Print Screen with the pointer at rest: the screenshot the next frame writes (54 + 800 x 600 x 3
# bytes) moved to WORK/NAME.bmp, sent again while none comes.
SHOTS=
shot() {
  local sName=$1 sFile nTry i
  rm -f "$SHOTS"/*.bmp
  "$XPROBE" --title "$TITLE" move "${REST[@]}" rest 2 $WHOLE >/dev/null || fail "$sName: the pointer could not be moved"
  for ((nTry = 0; nTry < 5; nTry++)); do
    "$XPROBE" --title "$TITLE" move "${REST[@]}" key Print >/dev/null || fail "$sName: Print Screen could not be sent"
    for ((i = 0; i < 100; i++)); do
      sFile=$(ls "$SHOTS"/*.bmp 2>/dev/null | head -n 1)
      if [ -n "$sFile" ] && [ "$(stat -c %s "$sFile")" = 1440054 ]; then
        mv "$sFile" "$WORK/$sName.bmp"
        "$XPROBE" --title "$TITLE" grab "$WORK/$sName.ppm" >/dev/null || fail "$sName: the window could not be read"
        return 0
      fi
      sleep 0.1
    done
  done
  fail "$sName: no screenshot in $SHOTS after Print Screen"
}
# The pixels in which two screenshots (BMP) or grabs (PPM) differ within the box X0 Y0 X1 Y1.
difference() { # A B X0 Y0 X1 Y1
  python3 - "$@" <<'PY'
import sys
def read(name):
    data = open(name, "rb").read()
    if data[:2] == b"BM":
        off = int.from_bytes(data[10:14], "little")
        w = int.from_bytes(data[18:22], "little", signed=True)
        h = int.from_bytes(data[22:26], "little", signed=True)
        stride = (w * 3 + 3) & ~3
        rows = []
        for y in range(abs(h)):
            src = (abs(h) - 1 - y) if h > 0 else y
            row = data[off + src * stride:off + src * stride + w * 3]
            rows.append(bytes(b for i in range(w) for b in (row[3 * i + 2], row[3 * i + 1], row[3 * i])))
        return w, abs(h), rows
    head = data.split(b"\n", 3)
    w, h = map(int, head[1].split())
    return w, h, [head[3][y * w * 3:(y + 1) * w * 3] for y in range(h)]
wa, ha, a = read(sys.argv[1])
wb, hb, b = read(sys.argv[2])
if (wa, ha) != (wb, hb):
    print(1 << 30)
    sys.exit()
x0, y0, x1, y1 = map(int, sys.argv[3:7])
print(sum(a[y][3 * x:3 * x + 3] != b[y][3 * x:3 * x + 3]
          for y in range(max(y0, 0), min(y1, ha)) for x in range(max(x0, 0), min(x1, wa))))
PY
}
# The number of different colours of a grab (PPM) within the box X0 Y0 X1 Y1.
colours_in() { # PICTURE X0 Y0 X1 Y1
  python3 - "$@" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
head = data.split(b"\n", 3)
w, h = map(int, head[1].split())
x0, y0, x1, y1 = map(int, sys.argv[2:6])
print(len({head[3][(y * w + x) * 3:(y * w + x) * 3 + 3] for y in range(y0, min(y1, h)) for x in range(x0, min(x1, w))}))
PY
}
# A label of layout CHU without alignment flags (centred) drawn as the composer draws it (the
# panel's mosaic, the engine's font) against the grab GRAB: the number of differing pixels, 0 when
# equal. With KIND "lineN" the text is line N of a text display instead; the strip's window box
# (X Y W H) is kept in WORK/strip-CHU-PANEL-CONTROL.ppm.box.
label_difference() { # CHU PANEL CONTROL TEXT GRAB [KIND]
  local sStrip=$WORK/strip-$1-$2-$3.ppm sPlace sBox
  sPlace=$(python3 - "$SOURCE/chu/$1.json" "$2" "$3" <<'PY'
import json, sys
p = next(p for p in json.load(open(sys.argv[1]))["panels"] if p["id"] == int(sys.argv[2]))
c = next(c for c in p["controls"] if c["id"] == int(sys.argv[3]))
print(p["mosaic"], p["x"], p["y"], c["x"], c["y"], c["width"], c["height"])
PY
) || fail "no control $3 on panel $2 of $1"
  # shellcheck disable=SC2086
  sBox=$("$RECORDSTRIP" "$WORK/set" 16 $sPlace "${6:-centred}" "$4" "$sStrip" 2>"$sStrip.txt" | grep '^box ') \
    || fail "the strip of \"$4\" could not be composed: $(cat "$sStrip.txt")"
  echo "${sBox#box }" >"$sStrip.box"
  python3 - "$5" "$sStrip" ${sBox#box } <<'PY'
import sys
def read(name):
    data = open(name, "rb").read()
    head = data.split(b"\n", 3)
    w, h = map(int, head[1].split())
    return w, h, head[3]
wg, hg, g = read(sys.argv[1])
ws, hs, s = read(sys.argv[2])
x0, y0, w, h = map(int, sys.argv[3:7])
if (ws, hs) != (w, h) or x0 + w > wg or y0 + h > hg:
    print(1 << 30)
    sys.exit()
print(sum(g[((y0 + y) * wg + x0 + x) * 3:((y0 + y) * wg + x0 + x) * 3 + 3] != s[(y * w + x) * 3:(y * w + x) * 3 + 3]
          for y in range(h) for x in range(w)))
PY
}
# The side bar's button CONTROL clicked; the screen's line "CLASS: activated" waited for and the
# window settled.
open_from_side_bar() { # CONTROL CLASS
  local nBefore
  nBefore=$(count_lines "^$2: activated")
  press_at $(side_bar "$1") 1 "the side bar's button $1"
  wait_more "^$2: activated" "$nBefore" || fail "the side bar's button $1 did not open $2"
  settle "$2"
}
# Escape back to the world screen, which sets its action bar up again (its state line).
WORLD_BACK='^COmnButtonArray: state '
back_to_world() {
  local nBefore
  nBefore=$(count_lines "$WORLD_BACK")
  "$XPROBE" --title "$TITLE" move "${REST[@]}" key Escape >/dev/null || fail "Escape could not be sent"
  wait_more "$WORLD_BACK" "$nBefore" || fail "Escape did not bring the world back"
  # The world's figures move on: at most 2 s of looks for the picture to rest.
  "$XPROBE" --title "$TITLE" rest 2 $WHOLE >/dev/null || fail "the window could not be read"
}
# A line run in the world screen's console line (Ctrl+Space opens and closes it).
console_line() { # LINE
  local nBefore
  nBefore=$(count_lines '^CScreenWorld: popup 6$')
  "$XPROBE" --title "$TITLE" move "${REST[@]}" keydown Ctrl key space keyup Ctrl >/dev/null || fail "Ctrl+Space could not be sent"
  wait_more '^CScreenWorld: popup 6$' "$nBefore" || fail "Ctrl+Space did not open the console line"
  act type "$1"
  # The line's cursor blinks: the keys that follow come in their order, after the line has run.
  "$XPROBE" --title "$TITLE" key Return >/dev/null || fail "Enter could not be sent"
  nBefore=$(count_lines '^CScreenWorld: popup -1$')
  "$XPROBE" --title "$TITLE" keydown Ctrl key space keyup Ctrl >/dev/null || fail "Ctrl+Space could not be sent"
  wait_more '^CScreenWorld: popup -1$' "$nBefore" || fail "Ctrl+Space did not close the console line"
}

# The party member of key KEY (1 to 6) alone selected: the key is sent until the bar's state line
# of the new selection comes.
select_member() { # KEY
  local nBefore nTry
  for ((nTry = 0; nTry < 5; nTry++)); do
    nBefore=$(count_lines '^COmnButtonArray: state [0-9]+$')
    "$XPROBE" --title "$TITLE" move "${REST[@]}" key "$1" >/dev/null || fail "key $1 could not be sent"
    wait_more_lines "$LOG" '^COmnButtonArray: state [0-9]+$' "$nBefore" 5 && return 0
  done
  fail "key $1 selected no member"
}
# The selected member casts SPELL from the action bar: F7 (the cast-spell button of a caster's
# bar) opens the choice of her memorised spells (state 103), whose log lines name the spell of each
# entry with its function key; that key casts the spell (one on the caster herself at once). The
# feedback line "NAME | Casts TITLE" is waited for.
cast_from_bar() { # SPELL NAME TITLE
  local nChoices nCasts sKey nTry
  for ((nTry = 0; nTry < 5; nTry++)); do
    nChoices=$(count_lines '^COmnButtonArray: state 103$')
    "$XPROBE" --title "$TITLE" move "${REST[@]}" key F7 >/dev/null || fail "F7 could not be sent"
    wait_more_lines "$LOG" '^COmnButtonArray: state 103$' "$nChoices" 5 && break
  done
  ((nTry < 5)) || fail "F7 opened no choice of $2's spells"
  # The entries of the choice just opened: the lines after its state line.
  sKey=$(awk -v n="$nChoices" -v spell="$1" '/^COmnButtonArray: state 103$/ { if (++seen > n) { open = 1 }; next }
    open && /^COmnButtonArray: choice / { if ($4 == spell) { print $3; exit }; next }
    open && /^COmnButtonArray: / { exit }' "$LOG")
  [ -n "$sKey" ] || fail "$2's spell choice has no entry of $1: $(grep -E '^COmnButtonArray: choice ' "$LOG" | tail -n 12 | tr '\n' ' ')"
  nCasts=$(count_lines "^Message: $2 \\| Casts $3")
  "$XPROBE" --title "$TITLE" move "${REST[@]}" key "$sKey" >/dev/null || fail "$sKey could not be sent"
  wait_more "^Message: $2 \\| Casts $3" "$nCasts" || fail "$2 did not cast $3 ($sKey in her spell choice)"
}
# The cleric's priest book: her portrait in the book (the fifth), level 1; the first known spell
# memorised into the slot her spells leave free; Escape.
priest_book_memorise() {
  open_from_side_bar 6 CScreenPriestSpell
  press GUIPR 1 4
  press GUIPR 2 55
  read -r x0 y0 _ _ <<<"$(box GUIPR 2 3)"
  read -r _ _ x1 y1 <<<"$(box GUIPR 2 14)"
  PRIEST_SLOTS="$x0 $y0 $x1 $y1"
  shot priest-full
  click GUIPR 2 27
  shot priest-memorised
  (($(difference "$WORK/priest-full.bmp" "$WORK/priest-memorised.bmp" $PRIEST_SLOTS) > 0)) \
    || fail "the known priest spell was not memorised (see $WORK/priest-memorised.ppm)"
  back_to_world
  echo "priest book: the cleric's known spell memorised"
}
# From the action bar the cleric (key 5) casts Hearth Blessing and the mage (key 2) Lantern Glow,
# each on herself; the cleric selected again, her book shows the blessing's slot shaded: its slots
# differ from the memorised state before the cast (looked at until they do, within PATIENCE: the
# slot is spent as the cast goes off).
cast_priest_and_mage_spells() {
  local nEnd
  select_member 5
  cast_from_bar DMBLESS "Maren Thistlewood" "Hearth Blessing"
  select_member 2
  cast_from_bar DMGLOW "Brenna Vask" "Lantern Glow"
  select_member 5
  open_from_side_bar 6 CScreenPriestSpell
  nEnd=$((SECONDS + PATIENCE))
  while :; do
    shot priest-cast
    (($(difference "$WORK/priest-memorised.bmp" "$WORK/priest-cast.bmp" $PRIEST_SLOTS) > 0)) && break
    ((SECONDS < nEnd)) || fail "the priest book does not show the cast slot shaded (see $WORK/priest-cast.ppm)"
  done
  back_to_world
  echo "action bar: the cleric's blessing and the mage's glow cast; the priest book shows the cast slot"
}

# ---- the start: the demo party's new game on the start area ------------------------------------
prepare_run "Debug Mode=1" "Over Confirm Everything=1"
# Pell the courier stays out: his walk would fall among the steps.
printf 'SC\nSC\n' >"$RUN/override/DMAR01.BCS" || fail "the start area's script could not be replaced"
LOG=$RUN/Tavrel.log
SHOTS=$RUN/ScrnShot
NSTART=1
(cd "$RUN" && TMPDIR="$RUN/tmp" exec "$TKMAIN" +newgame) >"$RUN/stdout1.txt" 2>"$RUN/stderr1.txt" &
PID=$!
STATUS='^Game: DMAR01 .* party DMHERO DMMAGE DMSCOUT DMBLADE DMCLERIC gold ([0-9]+)'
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
# The portraits' column at the window's right edge: the world's view animates (the water, the
# idle figures, the torches) and may not rest for two looks in a row; the portraits show the new
# game drawn.
"$XPROBE" --title "$TITLE" settle "$PATIENCE" $((WIDTH - 64)) 0 "$WIDTH" $((HEIGHT - 90)) >/dev/null \
  || fail "the portraits did not settle: the new game"
[[ "$(grep -E "$STATUS" "$LOG" | tail -n 1)" =~ $STATUS ]] && GOLD=${BASH_REMATCH[1]}
# The demo party starts without gold: the store's steps need some.
if ((BOOKS_WALK_STORE)); then
  console_line 'CLUAConsole:new():AddGold(500)'
  GOLD=$((${GOLD:-0} + 500))
fi

# ---- the mage book -----------------------------------------------------------------------------
if ((BOOKS_WALK_MAGE_BOOK)); then
  open_from_side_bar 5 CScreenWizSpell
  press GUIMG 1 1
  press GUIMG 2 56
  # The memorised slots (controls 3 to 14) and the first known spell (27).
  read -r x0 y0 _ _ <<<"$(box GUIMG 2 3)"
  read -r _ _ x1 y1 <<<"$(box GUIMG 2 14)"
  SLOTS="$x0 $y0 $x1 $y1"
  shot book-full
  # A ready slot: the question, its first button forgets the spell.
  click GUIMG 2 3
  shot book-question
  (($(difference "$WORK/book-full.bmp" "$WORK/book-question.bmp" $(box GUIMG 4 -1)) > 1000)) \
    || fail "the ready slot asked no question (see $WORK/book-question.ppm)"
  click GUIMG 4 0
  shot book-forgot
  (($(difference "$WORK/book-full.bmp" "$WORK/book-forgot.bmp" $SLOTS) > 0)) \
    || fail "the question's first button forgot no spell (see $WORK/book-forgot.ppm)"
  # A known spell memorised into the freed slot: the slots differ from the forgotten state once
  # the flash is over (the screenshot waits for the window to rest).
  click GUIMG 2 27
  shot book-memorised
  (($(difference "$WORK/book-forgot.bmp" "$WORK/book-memorised.bmp" $SLOTS) > 0)) \
    || fail "the known spell was not memorised (see $WORK/book-memorised.ppm)"
  # Its description, and Done.
  right_click GUIMG 2 27
  shot book-description
  (($(difference "$WORK/book-memorised.bmp" "$WORK/book-description.bmp" $(box GUIMG 3 -1)) > 1000)) \
    || fail "the right click showed no description (see $WORK/book-description.ppm)"
  click GUIMG 3 5
  shot book-done
  nDiff=$(difference "$WORK/book-memorised.bmp" "$WORK/book-done.bmp" $(box GUIMG 2 -1))
  ((nDiff == 0)) || fail "the book after the description's Done differs in $nDiff pixels (see $WORK/book-done.ppm)"
  back_to_world
  echo "mage book: a slot forgotten after the question, a spell memorised, its description shown"
fi

# ---- the priest book and the casts from the action bar -----------------------------------------
if ((BOOKS_WALK_PRIEST_BOOK)); then
  priest_book_memorise
  cast_priest_and_mage_spells
fi

# ---- the contingency and the sequencer -----------------------------------------------------------
# The list text of row ROW of rule table TABLE (contcond or conttarg: its first column's string
# reference) in the demo's talk-table recipes.
rule_row_text() { # TABLE ROW
  python3 - "$SOURCE/rules/$1.2da" "$2" "$SOURCE/tlk" <<'PY' || fail "no text for row $2 of $1"
import glob, json, sys
rows = [l.split() for l in open(sys.argv[1]).read().splitlines()[3:] if l.strip()]
strref = int(rows[int(sys.argv[2])][1])
for name in sorted(glob.glob(sys.argv[3] + "/*.json")):
    for s in json.load(open(name)).get("strings", []):
        if s["id"] == strref:
            print(s["text"])
            sys.exit()
sys.exit(1)
PY
}
# The centre of the world screen's portrait button MEMBER (its layout keeps the portraits at the
# window's right edge): "X Y".
world_portrait() { # MEMBER
  python3 - "$SOURCE/chu/GUIW.json" "$1" "$WIDTH" <<'PY'
import json, sys
p = next(p for p in json.load(open(sys.argv[1]))["panels"] if p["id"] == 1)
c = next(c for c in p["controls"] if c["id"] == int(sys.argv[2]))
print(int(sys.argv[3]) - 640 + p["x"] + c["x"] + c["width"] // 2, p["y"] + c["y"] + c["height"] // 2)
PY
}
# Member MEMBER alone selected by a click on its world portrait: the action bar's state line.
select_in_world() { # MEMBER
  local nBefore
  nBefore=$(count_lines '^COmnButtonArray: state ')
  pointer_to $(world_portrait "$1") "the world's portrait $1"
  "$XPROBE" --title "$TITLE" button 1 down button 1 up >/dev/null || fail "the click on the world's portrait $1 could not be sent"
  wait_more '^COmnButtonArray: state ' "$nBefore" || fail "the world's portrait $1 set no action bar up"
}
# The centre of the world screen's action-bar button BUTTON (0 to 11; its layout keeps the bar at
# the window's bottom-left corner): "X Y".
action_bar_button() { # BUTTON
  python3 - "$SOURCE/chu/GUIW.json" "$1" "$HEIGHT" <<'PY'
import json, sys
p = next(p for p in json.load(open(sys.argv[1]))["panels"] if p["id"] == 3)
c = next(c for c in p["controls"] if c["id"] == int(sys.argv[2]))
print(p["x"] + c["x"] + c["width"] // 2, int(sys.argv[3]) - 480 + p["y"] + c["y"] + c["height"] // 2)
PY
}
# The action bar's cast-spell button of a lone mage (the seventh).
CAST_SPELL_BUTTON=6
# The selected mage casts SPELL from the action bar: the cast-spell button opens the spell choice
# (state 103), whose log lines name each spell's button by its function key; that key presses the
# button (a click would fall on the cast-spell button's place: a double click). ("Debug Mode"
# takes every Ctrl chord, the key map's Cast Spell among them.) A
# spell that stores spells then opens the mage book's contingency panel: the book's line, the
# window settled.
cast_storing_spell() { # SPELL
  local nBefore sKey
  nBefore=$(count_lines '^COmnButtonArray: state 103$')
  pointer_to $(action_bar_button "$CAST_SPELL_BUTTON") "the action bar's cast-spell button"
  "$XPROBE" --title "$TITLE" button 1 down button 1 up >/dev/null || fail "the click on the cast-spell button could not be sent"
  wait_more '^COmnButtonArray: state 103$' "$nBefore" || fail "the cast-spell button opened no spell choice"
  sKey=$(awk -v spell="$1" '/^COmnButtonArray: state 103$/ { key = "" }
    $1 == "COmnButtonArray:" && $2 == "choice" && $4 == spell { key = $3 } END { print key }' "$LOG")
  [ -n "$sKey" ] || fail "the spell choice lists no $1: $(grep '^COmnButtonArray: choice' "$LOG" | tail -n 12 | tr '\n' ';')"
  nBefore=$(count_lines '^CScreenWizSpell: activated')
  "$XPROBE" --title "$TITLE" move "${REST[@]}" key "$sKey" >/dev/null || fail "$sKey could not be sent"
  wait_more '^CScreenWizSpell: activated' "$nBefore" || fail "casting $1 did not open the mage book"
  settle "the contingency panel of $1"
}
# The panel's Done (control 27 of panel 6): the world screen again.
contingency_done() {
  local nBefore
  nBefore=$(count_lines "$WORLD_BACK")
  pointer_to $(centre GUIMG 6 27) "the contingency panel's Done"
  "$XPROBE" --title "$TITLE" button 1 down button 1 up >/dev/null || fail "the click on the contingency panel's Done could not be sent"
  wait_more "$WORLD_BACK" "$nBefore" || fail "the contingency panel's Done did not bring the world back"
  "$XPROBE" --title "$TITLE" rest 2 $WHOLE >/dev/null || fail "the window could not be read"
}
# The condition and the target the contingency takes: the rows of the rule tables (the lowest
# hit points, which the run's walk never brings about, so the contingency stays stored).
CONTINGENCY_CONDITION=4
CONTINGENCY_TARGET=0
# DMMAGE casts the contingency from the action bar: the panel lists the rule tables' conditions and
# targets; the first candidate, a condition and a target chosen, Done (shown usable only then)
# brings the world back. The book's contingencies button then opens the review: its first row
# shows number 1, the condition and the target; Done, Escape.
contingency_steps() {
  local sCondition sTarget nDiff nX nY nW nH
  sCondition=$(rule_row_text contcond "$CONTINGENCY_CONDITION")
  sTarget=$(rule_row_text conttarg "$CONTINGENCY_TARGET")
  select_in_world 1
  cast_storing_spell DMCONTIN
  shot contingency-open
  nDiff=$(label_difference GUIMG 6 4 "$sCondition" "$WORK/contingency-open.ppm" "line$CONTINGENCY_CONDITION")
  ((nDiff == 0)) || fail "the condition list's line $CONTINGENCY_CONDITION is not \"$sCondition\" ($nDiff pixels differ; see $WORK/contingency-open.ppm)"
  nDiff=$(label_difference GUIMG 6 6 "$sTarget" "$WORK/contingency-open.ppm" "line$CONTINGENCY_TARGET")
  ((nDiff == 0)) || fail "the target list's line $CONTINGENCY_TARGET is not \"$sTarget\" ($nDiff pixels differ; see $WORK/contingency-open.ppm)"
  click GUIMG 6 11
  shot contingency-spell
  (($(difference "$WORK/contingency-open.bmp" "$WORK/contingency-spell.bmp" $(box GUIMG 6 22)) > 0)) \
    || fail "the chosen candidate shows in no chosen-spell slot (see $WORK/contingency-spell.ppm)"
  # The two rows clicked on their lines.
  read -r nX nY nW nH <"$WORK/strip-GUIMG-6-4.ppm.box"
  press_at $((nX + nW / 2)) $((nY + nH / 2)) 1 "the condition \"$sCondition\""
  read -r nX nY nW nH <"$WORK/strip-GUIMG-6-6.ppm.box"
  press_at $((nX + nW / 2)) $((nY + nH / 2)) 1 "the target \"$sTarget\""
  shot contingency-chosen
  (($(difference "$WORK/contingency-spell.bmp" "$WORK/contingency-chosen.bmp" $(box GUIMG 6 27)) > 0)) \
    || fail "Done did not become usable with a spell, a condition and a target (see $WORK/contingency-chosen.ppm)"
  contingency_done
  # The review, from the book's page.
  open_from_side_bar 5 CScreenWizSpell
  shot contingency-page
  click GUIMG 2 55
  shot contingency-review
  nDiff=$(label_difference GUIMG 7 $((0x1000001f)) 1 "$WORK/contingency-review.ppm")
  ((nDiff == 0)) || fail "the review's first row is not numbered 1 ($nDiff pixels differ; see $WORK/contingency-review.ppm)"
  nDiff=$(label_difference GUIMG 7 $((0x10000025)) "$sCondition" "$WORK/contingency-review.ppm")
  ((nDiff == 0)) || fail "the review's first row does not show \"$sCondition\" ($nDiff pixels differ; see $WORK/contingency-review.ppm)"
  nDiff=$(label_difference GUIMG 7 $((0x1000002b)) "$sTarget" "$WORK/contingency-review.ppm")
  ((nDiff == 0)) || fail "the review's first row does not show \"$sTarget\" ($nDiff pixels differ; see $WORK/contingency-review.ppm)"
  # One contingency: the second row shows nothing, neither a spell nor a dispel button, where the
  # first shows both.
  (($(colours_in "$WORK/contingency-review.ppm" $(box GUIMG 7 25)) > 1)) \
    || fail "the review's first row shows no spell (see $WORK/contingency-review.ppm)"
  (($(colours_in "$WORK/contingency-review.ppm" $(box GUIMG 7 43)) > 1)) \
    || fail "the review's first row shows no dispel button (see $WORK/contingency-review.ppm)"
  for nControl in 26 44; do
    (($(colours_in "$WORK/contingency-review.ppm" $(box GUIMG 7 "$nControl")) == 1)) \
      || fail "the review's second row shows control $nControl (see $WORK/contingency-review.ppm)"
  done
  click GUIMG 7 2
  shot contingency-review-done
  nDiff=$(difference "$WORK/contingency-page.bmp" "$WORK/contingency-review-done.bmp" $(box GUIMG 2 -1))
  ((nDiff == 0)) || fail "the book after the review's Done differs in $nDiff pixels (see $WORK/contingency-review-done.ppm)"
  back_to_world
  echo "contingency: cast from the action bar, a spell, \"$sCondition\" and \"$sTarget\" stored; the review lists it"
}
# DMMAGE casts the sequencer: the panel without lists; Done usable only once both of its two spells
# are chosen (the first candidate twice: the next copy, or the next spell once the last copy is
# chosen); Done brings the world back.
sequencer_steps() {
  cast_storing_spell DMSEQUE
  shot sequencer-open
  click GUIMG 6 11
  shot sequencer-one
  (($(difference "$WORK/sequencer-open.bmp" "$WORK/sequencer-one.bmp" $(box GUIMG 6 22)) > 0)) \
    || fail "the first chosen spell shows in no slot (see $WORK/sequencer-one.ppm)"
  (($(difference "$WORK/sequencer-open.bmp" "$WORK/sequencer-one.bmp" $(box GUIMG 6 27)) == 0)) \
    || fail "Done changed with one spell of the two chosen (see $WORK/sequencer-one.ppm)"
  click GUIMG 6 11
  shot sequencer-two
  (($(difference "$WORK/sequencer-one.bmp" "$WORK/sequencer-two.bmp" $(box GUIMG 6 23)) > 0)) \
    || fail "the second chosen spell shows in no slot (see $WORK/sequencer-two.ppm)"
  (($(difference "$WORK/sequencer-one.bmp" "$WORK/sequencer-two.bmp" $(box GUIMG 6 27)) > 0)) \
    || fail "Done did not become usable with both spells chosen (see $WORK/sequencer-two.ppm)"
  contingency_done
  echo "sequencer: cast from the action bar, two spells stored"
}
# What the quick save keeps of them (SaveProbe's lines in PROBE): the contingency with its
# condition, its target and one spell, the sequence with two; each stored spell one of DMMAGE's
# level-1 spells, no longer ready; the sequence's releasing spell an ability, not a spell of the
# mage book.
contingency_probe_checks() { # PROBE
  local sLine aSpells nStored sSpell
  sLine=$(grep -E "^contingency 1 effect 232 condition $CONTINGENCY_CONDITION target $CONTINGENCY_TARGET spells [A-Z0-9_]+ - -\$" "$1") \
    || fail "DMMAGE holds no contingency of one spell: $(grep '^contingency ' "$1" | tr '\n' ';')"
  aSpells=("${sLine##* spells }")
  sLine=$(grep -E '^contingency 1 effect 256 condition -1 target -1 spells [A-Z0-9_]+ [A-Z0-9_]+ -$' "$1") \
    || fail "DMMAGE holds no sequence of two spells: $(grep '^contingency ' "$1" | tr '\n' ';')"
  aSpells+=("${sLine##* spells }")
  # shellcheck disable=SC2068
  for sSpell in ${aSpells[@]}; do
    [ "$sSpell" = - ] && continue
    nStored=$(printf '%s\n' ${aSpells[@]} | grep -cx "$sSpell")
    (($(grep -cx "memorized 1 mage 1 $sSpell cast" "$1") >= nStored)) \
      || fail "the stored $sSpell is ready still: $(grep '^memorized 1 ' "$1" | tr '\n' ';')"
  done
  grep -q '^known 1 mage [0-9] DMSEQUED$' "$1" && fail "the sequence's releasing spell went into the mage book"
  return 0
}
if ((BOOKS_WALK_CONTINGENCY)); then
  contingency_steps
  sequencer_steps
fi

# ---- the area map and its notes ------------------------------------------------------------------
if ((BOOKS_WALK_AREA_MAP)); then
  shot world-before-map
  open_from_side_bar 1 CScreenMap
  shot map
  read -r mx0 my0 mx1 my1 <<<"$(box GUIMAP 2 2)"
  # Explored ground: the party's own places, which the party has seen since the start. The
  # points tried go out from the map's middle until one opens the note popup (panel 5).
  POPUP=$(box GUIMAP 5 -1)
  bOpened=0
  for sPoint in "0 0" "-40 0" "40 0" "0 -40" "0 40" "-80 -40" "80 40"; do
    read -r ox oy <<<"$sPoint"
    nX=$(((mx0 + mx1) / 2 + ox))
    nY=$(((my0 + my1) / 2 + oy))
    pointer_to "$nX" "$nY" "the map at $nX, $nY"
    "$XPROBE" --title "$TITLE" button 3 down button 3 up >/dev/null || fail "the right click on the map could not be sent"
    settle "the map after a right click"
    # A grab: the popup's text field holds the keyboard, Print Screen too.
    "$XPROBE" --title "$TITLE" move "${REST[@]}" rest 2 $WHOLE grab "$WORK/map-right.ppm" >/dev/null || fail "the window could not be read"
    if (($(difference "$WORK/map.ppm" "$WORK/map-right.ppm" $POPUP) > 5000)); then
      bOpened=1
      break
    fi
  done
  ((bOpened)) || fail "no right click on the map opened the note popup (see $WORK/map-right.ppm)"
  click GUIMAP 5 1
  act type "Old well"
  press GUIMAP 5 6
  click GUIMAP 5 0
  shot map-note
  (($(difference "$WORK/map.bmp" "$WORK/map-note.bmp" $((nX - 16)) $((nY - 16)) $((nX + 16)) $((nY + 16))) > 0)) \
    || fail "no marker drawn where the note was made (see $WORK/map-note.ppm)"
  # A click elsewhere on the map moves the world's view there.
  press_at $((mx0 + 40)) $((my0 + 40)) 1 "the map's top-left part"
  # The world-map button, and Escape back.
  nBefore=$(count_lines '^CScreenWorldMap: activated')
  press GUIMAP 2 1
  wait_more '^CScreenWorldMap: activated' "$nBefore" || fail "the world-map button did not open the world map"
  settle "the world map"
  # Escape leaves the world map for the area map, a second Escape the area map for the world.
  nBefore=$(count_lines '^CScreenMap: activated')
  "$XPROBE" --title "$TITLE" move "${REST[@]}" key Escape >/dev/null || fail "Escape could not be sent"
  wait_more '^CScreenMap: activated' "$nBefore" || fail "Escape did not leave the world map for the area map"
  settle "the area map"
  back_to_world
  shot world-after-map
  (($(difference "$WORK/world-before-map.bmp" "$WORK/world-after-map.bmp" 80 20 720 380) > 10000)) \
    || fail "the click on the map did not move the world's view (see $WORK/world-after-map.ppm)"
  echo "area map: the note made, its marker drawn, the view moved, the world map opened and left"
fi

# ---- the store -------------------------------------------------------------------------------------
if ((BOOKS_WALK_STORE)); then
  # The whole party selected ("="), the view scrolled to the area's top-left corner (the pointer
  # on the window's corner until the view rests), and Orla Quince (area 200, 130) clicked: the
  # view then stands at the area's corner, an area point x, y at window x + 64, y.
  nGroups=$(count_lines '^COmnButtonArray: state 109$')
  for ((nTry = 0; nTry < 5; nTry++)); do
    "$XPROBE" --title "$TITLE" move 700 480 key equal >/dev/null || fail "= could not be sent"
    wait_more_lines "$LOG" '^COmnButtonArray: state 109$' "$nGroups" 15 && break
  done
  ((nTry < 5)) || fail "= did not select the whole party"
  "$XPROBE" --title "$TITLE" move 0 0 settle "$PATIENCE" $VIEW_STILL >/dev/null || fail "the view did not rest at the area's corner"
  nReplies=$(count_lines '^Message: 1: \|')
  press_at 264 120 1 "Orla Quince"
  wait_more '^Message: 1: \|' "$nReplies" || fail "talking to Orla Quince showed no answer"
  # Her first answer opens the store.
  nStores=$(count_lines '^CScreenStore: activated')
  "$XPROBE" --title "$TITLE" key 1 >/dev/null || fail "key 1 could not be sent"
  wait_more '^CScreenStore: activated' "$nStores" || fail "Orla Quince's answer opened no store"
  settle "the store"
  click GUISTORE 2 5
  click GUISTORE 2 2
  shot store-bought
  echo "store: a row bought"
fi

# ---- the quick save and the save screen's pictures ----------------------------------------------
if ((BOOKS_WALK_SAVE)); then
  if ((BOOKS_WALK_STORE)); then
    # Done: the world again (the world's figures move on: no settling looked for).
    nBefore=$(count_lines "$WORLD_BACK")
    click GUISTORE 3 0
    wait_more "$WORLD_BACK" "$nBefore" || fail "the store's Done did not bring the world back"
  fi
  # Out of the enemies' sight, above the walled room (area 666, 150): the view at the area's
  # top-left corner, the whole party sent there (the click twice, a few pixels apart, in case the
  # first is lost); the save is asked again while they walk.
  "$XPROBE" --title "$TITLE" move 700 480 key equal >/dev/null || fail "= could not be sent"
  "$XPROBE" --title "$TITLE" move 0 0 settle "$PATIENCE" $VIEW_STILL >/dev/null || fail "the view did not rest at the area's corner"
  for nX in 730 724; do
    pointer_to "$nX" 150 "the place out of the enemies' sight"
    "$XPROBE" --title "$TITLE" button 1 down button 1 up >/dev/null || fail "the click out of the enemies' sight could not be sent"
  done
  SAVED='^Message: .*Quick save done\.$'
  nSaved=$(count_lines "$SAVED")
  sKey=$(quick_save_key)
  nEnd=$((SECONDS + PATIENCE))
  until (($(count_lines "$SAVED") > nSaved)); do
    ((SECONDS < nEnd)) || fail "no quick save was done"
    "$XPROBE" --title "$TITLE" move "${REST[@]}" key "$sKey" >/dev/null || fail "Quick Save could not be sent"
    wait_more_lines "$LOG" "$SAVED" "$nSaved" 5
  done
  QUICK=$RUN/save/000000001-Quick-Save
  open_from_side_bar 7 CScreenOptions
  nBefore=$(count_lines '^CScreenSave: activated')
  press GUIOPT 2 6
  wait_more '^CScreenSave: activated' "$nBefore" || fail "the options screen's Save did not open the save screen"
  settle "the save screen"
  shot save
  # The save's rows: the quick save's picture button on a row shows its screenshot, many colours,
  # where the panel's background has few.
  nBest=0
  for nRow in 1 2 3 4; do
    n=$(colours_in "$WORK/save.ppm" $(box GUISAVE 0 "$nRow"))
    ((n > nBest)) && nBest=$n
  done
  ((nBest > 64)) || fail "no row of the save screen shows a screenshot (at most $nBest colours; see $WORK/save.ppm)"
  "$SAVEPROBE" "$QUICK" >"$WORK/probe.txt" 2>"$WORK/probe.err" || fail "SaveProbe could not read the quick save: $(cat "$WORK/probe.err")"
  "$SAVEPROBE" --area "$QUICK" DMAR01 >"$WORK/probe-area.txt" 2>"$WORK/probe-area.err" \
    || fail "SaveProbe could not read DMAR01 of the quick save: $(cat "$WORK/probe-area.err")"
  if ((BOOKS_WALK_MAGE_BOOK)); then
    # The ready DMSPELL forgotten, the first known spell (DMSPELL) memorised again: it waits for
    # the next rest, unready.
    grep -q '^memorized 1 mage 1 DMSPELL available$' "$WORK/probe.txt" \
      && fail "the forgotten DMSPELL is still ready: $(grep '^memorized 1 ' "$WORK/probe.txt" | tr '\n' ';')"
    [ "$(grep -c '^memorized 1 mage 1 DMSPELL cast$' "$WORK/probe.txt")" -eq 1 ] \
      || fail "DMMAGE does not hold the newly memorised DMSPELL: $(grep '^memorized 1 ' "$WORK/probe.txt" | tr '\n' ';')"
  fi
  if ((BOOKS_WALK_PRIEST_BOOK)); then
    # The cleric (member 4): the blessing she had ready cast from the bar and the one memorised in
    # the book waiting for the next rest (no blessing left ready), her Warm Hands still ready; the
    # mage: one of her two glows cast from the bar (besides any the contingency or the sequence
    # stored).
    [ "$(grep -c '^memorized 4 priest 1 DMBLESS cast$' "$WORK/probe.txt")" -eq 2 ] \
      && ! grep -q '^memorized 4 priest 1 DMBLESS available$' "$WORK/probe.txt" \
      && [ "$(grep -c '^memorized 4 priest 1 DMHEAL available$' "$WORK/probe.txt")" -eq 1 ] \
      || fail "DMCLERIC does not hold the cast DMBLESS, the one memorised in the book and her ready DMHEAL: $(grep '^memorized 4 ' "$WORK/probe.txt" | tr '\n' ';')"
    nGlowsStored=$(grep '^contingency ' "$WORK/probe.txt" | sed 's/.* spells //' | tr ' ' '\n' | grep -cx DMGLOW)
    [ "$(grep -c '^memorized 1 mage 1 DMGLOW cast$' "$WORK/probe.txt")" -eq $((1 + nGlowsStored)) ] \
      && [ "$(grep -c '^memorized 1 mage 1 DMGLOW available$' "$WORK/probe.txt")" -eq $((1 - nGlowsStored)) ] \
      || fail "DMMAGE does not hold the glow cast from the bar ($nGlowsStored stored): $(grep '^memorized 1 ' "$WORK/probe.txt" | tr '\n' ';')"
  fi
  ((BOOKS_WALK_CONTINGENCY)) && contingency_probe_checks "$WORK/probe.txt"
  if ((BOOKS_WALK_AREA_MAP)); then
    grep -Eq '^note at [0-9]+ [0-9]+ colour [0-9]+ flags 0x[0-9a-f]+ text ' "$WORK/probe-area.txt" \
      || fail "DMAR01 holds no note: $(tr '\n' ';' <"$WORK/probe-area.txt")"
    if ((BOOKS_CHECK_NOTE_TEXT)); then
      grep -Eq '^note at [0-9]+ [0-9]+ colour [0-9]+ flags 0x[0-9a-f]+ text Old well$' "$WORK/probe-area.txt" \
        || fail "DMAR01 holds no note \"Old well\": $(grep '^note' "$WORK/probe-area.txt" | tr '\n' ';')"
    fi
  fi
  if ((BOOKS_WALK_STORE)); then
    nGold=$(awk '$1 == "gold" { print $2; exit }' "$WORK/probe.txt")
    [ -n "${GOLD:-}" ] && ((nGold < GOLD)) || fail "the party's gold was not lowered by the purchase: $nGold of ${GOLD:-?}"
    # The store's party-gold label (0x1000002A of the buy panel) showed that gold after the purchase.
    if ((BOOKS_CHECK_GOLD_LABEL)); then
      nDiff=$(label_difference GUISTORE 2 $((0x1000002a)) "$nGold" "$WORK/store-bought.ppm")
      ((nDiff == 0)) || fail "the store's gold label is not $nGold ($nDiff pixels differ; see $WORK/store-bought.ppm and $WORK/strip-GUISTORE-*.ppm)"
    fi
  fi
  echo "save: a row with its screenshot ($nBest colours); the save holds what the steps did"
fi
# SIGTERM with "Over Confirm Everything" on brings the quit question (a box of the window's title
# over it, No its default): its first button, Yes, clicked on the row through the buttons; then
# the clean end.
kill -TERM "$PID" 2>/dev/null || fail "TKMain had already ended"
sGame=$("$XPROBE" --title "$TITLE" geometry) || fail "the window could not be found"
for ((i = 0; i < PATIENCE * 10; i++)); do
  sBox=$("$XPROBE" --title "$TITLE" --topmost 1 geometry 2>/dev/null)
  [ -n "$sBox" ] && [ "$sBox" != "$sGame" ] && break
  sleep 0.1
done
[ -n "$sBox" ] && [ "$sBox" != "$sGame" ] || fail "SIGTERM brought no quit question"
"$XPROBE" --title "$TITLE" --topmost 1 grab "$WORK/quit.ppm" >/dev/null || fail "the quit question could not be read"
read -r nX nY <<<"$(python3 - "$WORK/quit.ppm" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
head = data.split(b"\n", 3)
w, h = map(int, head[1].split())
y = h * 72 // 100
row = [head[3][(y * w + x) * 3:(y * w + x) * 3 + 3] for x in range(w)]
start = None
for x in range(w + 1):
    inside = x < w and row[x] != row[0]
    if inside and start is None:
        start = x
    elif not inside and start is not None:
        if x - start >= 30:
            print((start + x) // 2, y)
            sys.exit()
        start = None
print(-1, y)
PY
)"
((nX >= 0)) || fail "no button on the quit question (see $WORK/quit.ppm)"
"$XPROBE" --title "$TITLE" --topmost 1 move "$nX" "$nY" button 1 down button 1 up >/dev/null \
  || fail "the quit question's Yes could not be clicked"
for ((i = 0; i < PATIENCE * 10; i++)); do kill -0 "$PID" 2>/dev/null || break; sleep 0.1; done
kill -0 "$PID" 2>/dev/null && fail "TKMain did not end after the quit question's Yes"
wait "$PID"
nExit=$?
PID=
[ "$nExit" -eq 0 ] || fail "TKMain ended with exit code $nExit"
grep -Eq 'Sanitizer|runtime error:' "$RUN/stderr$NSTART.txt" && fail "a sanitizer report"
if [ -f "$RUN/Tavrel.err" ] && grep -Ev '^$|^-+Start Logging Session-+$' "$RUN/Tavrel.err" | grep -q .; then
  fail "Tavrel.err holds more than the session header"
fi
echo "PASS"
