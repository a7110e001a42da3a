#!/usr/bin/env bash
# The party screens end to end on an X display, by pointer and keys ("Debug Mode=1", started with
# +newgame), with Print Screen screenshots where the screen is checked:
#
#   start       the console line keeps the courier away and begins chapter 2 ("CHAPTER" 2); the
#               start area's script has given chapter 1 an open task, a task done and a plain
#               note, and gives chapter 2 its first note.
#   journal     the side bar's Journal: chapter 2, its text with its large initial; the
#               previous-chapter arrow shows chapter 1 (its text drawn anew); the views of open tasks, tasks done and own notes each draw the
#               entries anew, the first line of the open tasks the task's text (a strip drawn with
#               the engine's font); the sort button changes its caption; the next-chapter arrow
#               brings chapter 2 back as it was; in the notes view a click on an empty line
#               opens the note editor, "Meet Orla at the mill" typed and Done show the note's line
#               (a strip drawn with the engine's font), a click on that line opens it again and
#               Delete, its question ("Delete this note?") and the question's Delete take it
#               away; Escape returns to the world.
#   map         the side bar's Map: the map panel; '1' then '2' move the selection frame from the
#               first portrait to the second; a double click on the map returns to the world.
#   inventory   the side bar's Inventory, the second portrait (the mage): a right click on the
#               unidentified ring opens its description with the name and the notice (strips
#               drawn with the engine's font); Abilities opens the identify choice, its item
#               button identifies the ring with the scroll of knowing (its name shows, the ring's
#               slot loses the unidentified overlay); a double click on the arrows opens the split
#               popup, whose plus twice shows 3 (a strip drawn with the engine's font) and Done
#               puts three in a quiver; the draught pressed on the
#               paper doll goes to a quick slot; a colour from the grid draws the doll anew; the
#               gold pile on the ground joins the party's gold.
#   record      the fourth portrait (the blade): Level Up, + on the first proficiency row draws
#               its star, Done; the third (the scout, a thief): Level Up, his skill points spent,
#               Done; the first (the hero): dual class into a mage; his customisation: the sound
#               set HOLLOW (its play button twice), the healer's script from the script picker
#               (drawn over the menu), the second portrait pair; a second customisation
#               cancelled.
#   save        the party out of the enemies' sight, Quick Save; SaveProbe: the blade a fighter of
#               level 3 with a proficiency, the scout a thief of level 2 with his 25 skill points,
#               the mage's colours, the hero a fighter turned mage, the arrows split, the draught
#               in a quick slot and the gold; every member's sound set, script and portraits, the
#               customised hero's HOLLOW, DMHEALER and the second pair.
#   rest        the journal again, its rest button: the question ("Rest until the morning?"), its
#               Rest rests the party, the dream's chapter screen closed by Enter.
#   end         the run asks questions ("Over Confirm Everything=1"), so it quits as a player
#               does: the Options key, Quit and its question, the start screen's Quit and its
#               question.
#
# The variables below switch groups of steps off (all on by default) when a run must leave a
# screen out.
#
# No assertion in Tavrel.err, no sanitizer report. Control positions come from the demo's layout
# recipes; every wait is a bound, never a measurement (XWindowWalk.sh holds what the window walks
# share). The environment: TKMAIN, TKPACK, SOURCE (data/demo), WORK, XPROBE, SAVEPROBE, TEXTSTRIP.
set -uo pipefail
: "${TKMAIN:?}" "${TKPACK:?}" "${SOURCE:?}" "${WORK:?}" "${XPROBE:?}" "${SAVEPROBE:?}" "${TEXTSTRIP:?}"
PATIENCE=${E2E_PATIENCE:-120}
# The split popup (a double click on the stack), its count, Done and the quiver; the paper doll's
# potion; the colour grid; the gold pile.
PARTY_INVENTORY_MOVES=${PARTY_INVENTORY_MOVES:-1}
# The description popup's name and notice labels and its identify choice (the inventory's popup
# controls): on.
PARTY_INVENTORY_POPUPS=${PARTY_INVENTORY_POPUPS:-1}
# The hero's dual class into mage.
PARTY_DUAL_CLASS=${PARTY_DUAL_CLASS:-1}
# The notes view's editor: a new note written, opened again and deleted.
PARTY_JOURNAL_NOTES=${PARTY_JOURNAL_NOTES:-1}
# The journal's rest button, its question and the rest.
PARTY_JOURNAL_REST=${PARTY_JOURNAL_REST:-1}
# The record's customisation: sound set, script and portraits chosen, a second customisation
# cancelled.
PARTY_CUSTOMIZE=${PARTY_CUSTOMIZE:-1}
# The menu's script picker: the second described script chosen.
PARTY_CUSTOMIZE_SCRIPT=${PARTY_CUSTOMIZE_SCRIPT:-1}
# The double click on the map back to the world (else Escape).
PARTY_MAP_VIEW=${PARTY_MAP_VIEW:-1}
# shellcheck source=XWindowWalk.sh
source "$(dirname "$0")/XWindowWalk.sh"

LOG=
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
# The box of control CONTROL of panel PANEL of layout CHU in the window: X0 Y0 X1 Y1 (a whole
# panel for control -1).
box_of() {
  python3 - "$SOURCE/chu/$1.json" "$2" "$3" "$DX" "$DY" <<'PY' || fail "no control $3 on panel $2 of $1"
import json, sys
panel, control, dx, dy = (int(a) for a in sys.argv[2:6])
p = next(p for p in json.load(open(sys.argv[1]))["panels"] if p["id"] == panel)
if control < 0:
    print(dx + p["x"], dy + p["y"], dx + p["x"] + p["width"], dy + p["y"] + p["height"])
else:
    c = next(c for c in p["controls"] if c["id"] == control)
    x, y = dx + p["x"] + c["x"], dy + p["y"] + c["y"]
    print(x, y, x + c["width"], y + c["height"])
PY
}
# At most 2 s until two looks at the window agree (the running world's animations never do).
calm() { "$XPROBE" --title "$TITLE" rest 2 $WHOLE >/dev/null || fail "the window could not be read"; }
box_hash() {
  local sHash
  sHash=$("$XPROBE" --title "$TITLE" hash "$@") || fail "the window could not be read"
  echo "${sHash#hash }"
}
# The pointer's resting place for the pictures: the border below the layouts, on no control.
rest_pointer() { "$XPROBE" --title "$TITLE" move 5 $((DY + 478)) rest 2 $WHOLE >/dev/null || fail "the pointer could not be moved"; }
# The window's picture as WORK/NAME.ppm with the pointer at rest, once it has settled.
grab() {
  rest_pointer
  "$XPROBE" --title "$TITLE" grab "$WORK/$1.ppm" >/dev/null || fail "$1: the window could not be read"
}
# Print Screen with the pointer at rest: the screenshot the next frame writes, moved to
# WORK/NAME.bmp once it has its 54 + WIDTH x HEIGHT x 3 bytes.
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
# Waits, within PATIENCE, until the box X0 Y0 X1 Y1 looks the same before and after a frame the
# game is known to have drawn in between (its Print Screen's screenshot): a picture still being
# built (a part whose art comes a frame later) changes across that frame, a kept one does not.
frame_steady() { # X0 Y0 X1 Y1 WHAT
  local nEnd=$((SECONDS + PATIENCE)) sBefore sAfter
  while ((SECONDS < nEnd)); do
    sBefore=$(box_hash "$1" "$2" "$3" "$4")
    shot frame-steady
    sAfter=$(box_hash "$1" "$2" "$3" "$4")
    [ "$sBefore" = "$sAfter" ] && return 0
  done
  fail "$5 kept changing from one frame to the next"
}
# A click on a control once the pointer is drawn there; then the window's change and its settling.
press() { # CHU PANEL CONTROL [BUTTON]
  local xy sBefore nButton=${4:-1}
  xy=$(centre "$1" "$2" "$3") || fail "no control $3 on panel $2 of $1"
  sBefore=$(picture)
  pointer_to $xy "$1 $2 $3"
  "$XPROBE" --title "$TITLE" button "$nButton" down button "$nButton" up changed "$sBefore" "$PATIENCE" $WHOLE rest 2 $WHOLE >/dev/null \
    || fail "the window did not change after the click on $1 $2 $3"
}
# A double click at X Y: two clicks, each a press and its release (the game takes a press and a
# release between two of its polls as a click), each followed by a move of the pointer one pixel
# aside and the game's drawing of it (the game draws the pointer where its poll found it: the
# click was polled too). Both clicks go in one probe that watches only a small box around the
# pointer, so that the second follows the first's poll by one look (50 ms) and both reach the
# game within the double click's frames.
double_click() { # X Y WHAT
  local nX=$1 nY=$2
  local sBox="$((nX - 24)) $((nY - 24)) $((nX + 25)) $((nY + 25))"
  pointer_to "$nX" "$nY" "$3"
  # shellcheck disable=SC2086
  "$XPROBE" --title "$TITLE" hash $sBox \
    button 1 down button 1 up move $((nX + 1)) "$nY" changed - "$PATIENCE" $sBox \
    button 1 down button 1 up move "$nX" "$nY" changed - "$PATIENCE" $sBox >/dev/null \
    || fail "the double click on $3: the window did not draw the pointer after a click"
}
# TRUE when the box X0 Y0 X1 Y1 differs between the pictures (binary PPM files) A and B.
boxes_differ() {
  python3 - "$@" <<'PY'
import sys
def read(name):
    data = open(name, "rb").read()
    head = data.split(b"\n", 3)
    w, h = map(int, head[1].split())
    return w, head[3]
wa, a = read(sys.argv[1])
wb, b = read(sys.argv[2])
x0, y0, x1, y1 = map(int, sys.argv[3:7])
sys.exit(0 if any(a[(y * wa + x0) * 3:(y * wa + x1) * 3] != b[(y * wb + x0) * 3:(y * wb + x1) * 3] for y in range(y0, y1)) else 1)
PY
}
# The text TEXT drawn with the engine's font (a strip TEXTSTRIP draws) in the box of control
# CONTROL of panel PANEL of CHU on the picture: at most 100 of a thousand of its light pixels off
# (another text is several hundred off).
# With "dark" the text is written dark on a light ground.
expect_text() { # PICTURE CHU PANEL CONTROL TEXT WHAT [dark]
  local sStrip=$WORK/strip-$2-$3-$4.ppm nOff
  "$TEXTSTRIP" "$WORK/set" NORMAL "$5" "$sStrip" >/dev/null || fail "the strip of \"$5\" could not be drawn"
  nOff=$(strip_mismatch "$1" "$sStrip" 40 $(box_of "$2" "$3" "$4") ${7:-})
  ((nOff <= 100)) || fail "$6 is not \"$5\" ($nOff of 1000 of the strip's pixels off; see $1 and $sStrip)"
}

# Where the text TEXT drawn with the engine's font fits best in the box of control CONTROL of
# panel PANEL of CHU on the picture: the window point of the strip's centre and its mismatch (of a
# thousand of its light pixels), "X Y OFF".
text_at() { # PICTURE CHU PANEL CONTROL TEXT [dark]
  local sStrip=$WORK/strip-at-$2-$3-$4.ppm
  "$TEXTSTRIP" "$WORK/set" NORMAL "$5" "$sStrip" >/dev/null || fail "the strip of \"$5\" could not be drawn"
  strip_place "$1" "$sStrip" 40 $(box_of "$2" "$3" "$4") ${6:-}
}

# A click on the row of list CONTROL of panel PANEL of CHU that shows TEXT (light on the list's
# ground), found on the window's picture; then the window's change.
pick_row() { # CHU PANEL CONTROL TEXT WHAT
  local nX nY nOff sBefore sName=row-$2-$3
  grab "$sName"
  read -r nX nY nOff <<<"$(text_at "$WORK/$sName.ppm" "$1" "$2" "$3" "$4")"
  ((nOff <= 150)) || fail "$5: no row \"$4\" in the list ($nOff of 1000 off; see $WORK/$sName.ppm)"
  sBefore=$(picture)
  pointer_to "$nX" "$nY" "$5"
  "$XPROBE" --title "$TITLE" button 1 down button 1 up changed "$sBefore" "$PATIENCE" $WHOLE rest 2 $WHOLE >/dev/null \
    || fail "$5: the click on its row changed nothing"
}

# A click on a control whose hover changes the picture (a menu's help text): the picture taken once
# the pointer rests there, then the click and the window's change.
press_hovered() { # CHU PANEL CONTROL
  local xy sBefore
  xy=$(centre "$1" "$2" "$3") || fail "no control $3 on panel $2 of $1"
  pointer_to $xy "$1 $2 $3"
  "$XPROBE" --title "$TITLE" rest 2 $WHOLE >/dev/null || fail "the window could not be read"
  sBefore=$(picture)
  "$XPROBE" --title "$TITLE" button 1 down button 1 up changed "$sBefore" "$PATIENCE" $WHOLE rest 2 $WHOLE >/dev/null \
    || fail "the window did not change after the click on $1 $2 $3"
}

# The run asks questions, so it ends as a player quits (SIGTERM would ask in a message box): the
# Options key, the options' Quit and its question's Quit (the plain question, or the one that
# also offers a save once the game's clock has gone on), the start screen's Quit and its
# question's Quit. Then the end's checks: exit code 0, no sanitizer report, nothing in Tavrel.err
# but the session header.
quit_by_menus() {
  local nOptions nTry nFive nFour nQuestion nMenu i
  nOptions=$(count_lines '^CScreenOptions: activated')
  for ((nTry = 0; nTry < 5; nTry++)); do
    "$XPROBE" --title "$TITLE" move 700 480 key o >/dev/null || fail "the Options key could not be sent"
    wait_more '^CScreenOptions: activated' "$nOptions" 10 && break
  done
  ((nTry < 5)) || fail "the Options key did not open the options screen"
  settle "the options screen"
  nFive=$(count_lines '^CScreenOptions: popup 5$')
  nFour=$(count_lines '^CScreenOptions: popup 4$')
  press GUIOPT 2 10
  nQuestion=0
  for ((i = 0; i < PATIENCE * 10 && nQuestion == 0; i++)); do
    (($(count_lines '^CScreenOptions: popup 5$') > nFive)) && nQuestion=5
    (($(count_lines '^CScreenOptions: popup 4$') > nFour)) && nQuestion=4
    sleep 0.1
  done
  ((nQuestion != 0)) || fail "the options' Quit did not ask"
  settle "the options' quit question"
  nMenu=$(count_lines 'activated, menu mode 0')
  press GUIOPT "$nQuestion" $((nQuestion - 4))
  wait_more 'activated, menu mode 0' "$nMenu" "$PATIENCE" || fail "the question's Quit did not bring the start screen's top page"
  settle "the start screen"
  nQuestion=$(count_lines '^CScreenStart: popup 3$')
  press START 0 3
  wait_more '^CScreenStart: popup 3$' "$nQuestion" "$PATIENCE" || fail "the start screen's Quit did not ask"
  settle "the start screen's quit question"
  pointer_to $(centre START 3 1) "the start screen's quit question's Quit"
  "$XPROBE" --title "$TITLE" button 1 down button 1 up >/dev/null || fail "the click on the quit question's Quit"
  for ((i = 0; i < PATIENCE * 10; i++)); do kill -0 "$PID" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$PID" 2>/dev/null && fail "TKMain did not end within $PATIENCE s of the quit question's Quit"
  wait "$PID"
  local nExit=$?
  PID=
  [ "$nExit" -eq 0 ] || fail "TKMain ended with exit code $nExit"
  grep -Eq 'Sanitizer|runtime error:' "$RUN/stderr$NSTART.txt" && fail "a sanitizer report"
  if [ -f "$RUN/Tavrel.err" ] && grep -Ev '^$|^-+Start Logging Session-+$' "$RUN/Tavrel.err" | grep -q .; then
    fail "Tavrel.err holds more than the session header"
  fi
}

# ---- the start --------------------------------------------------------------------------------
# Drop capitals, which double-byte text leaves out: the chapter's large initial.
prepare_run "Debug Mode=1" "Double Byte Character Support=0" "Drop Capitals=1" "Over Confirm Everything=1"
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
DX=$(((WIDTH - 640) / 2))
DY=$(((HEIGHT - 480) / 2))
# The console line (sent again while it does not open: a key sent before the window has the
# keyboard is lost): no courier, chapter 2.
for ((nTry = 0; nTry < 5; nTry++)); do
  nConsole=$(count_lines '^CScreenWorld: popup 6$')
  "$XPROBE" --title "$TITLE" move 700 480 keydown Ctrl key space keyup Ctrl >/dev/null || fail "Ctrl+Space could not be sent"
  wait_more '^CScreenWorld: popup 6$' "$nConsole" 15 && break
done
((nTry < 5)) || fail "Ctrl+Space did not open the console line"
nReady=$(count_lines '^Message: \| party ready$')
"$XPROBE" --title "$TITLE" type 'CLUAConsole:new():SetGlobal("DM_COURIER","GLOBAL",1) CLUAConsole:new():SetGlobal("CHAPTER","GLOBAL",2) CLUAConsole:new():DisplayText("party ready")' \
  key Return >/dev/null || fail "the console line could not be typed"
wait_more '^Message: \| party ready$' "$nReady" "$PATIENCE" || fail "the console line did not run"
nClosed=$(count_lines '^CScreenWorld: popup -1$')
"$XPROBE" --title "$TITLE" keydown Ctrl key space keyup Ctrl >/dev/null || fail "Ctrl+Space could not be sent"
wait_more '^CScreenWorld: popup -1$' "$nClosed" "$PATIENCE" || fail "Ctrl+Space did not close the console line"
calm

# ---- journal ----------------------------------------------------------------------------------
# The side bar's buttons stay at the window's left edge.
side_bar_button() {
  local nX nY nBefore
  read -r nX nY <<<"$(python3 - "$SOURCE/chu/GUIW.json" "$1" <<'PY'
import json, sys
p = next(p for p in json.load(open(sys.argv[1]))["panels"] if p["id"] == 0)
c = next(c for c in p["controls"] if c["id"] == int(sys.argv[2]))
print(p["x"] + c["x"] + c["width"] // 2, p["y"] + c["y"] + c["height"] // 2)
PY
)"
  pointer_to "$nX" "$nY" "side-bar button $1"
  "$XPROBE" --title "$TITLE" button 1 down button 1 up >/dev/null || fail "the click on side-bar button $1"
}
nJournal=$(count_lines '^CScreenJournal: activated')
side_bar_button 2
wait_more '^CScreenJournal: activated' "$nJournal" "$PATIENCE" || fail "the side bar's Journal did not open the journal"
settle "the journal"
# The journal opens at chapter 2, the one the party has reached; the previous-chapter arrow turns
# to chapter 1, the next one back to 2 (drawn as before).
grab journal-2
shot journal-2
CHAPTER_TEXT=$(box_of GUIJRNL 2 5)
ENTRIES=$(box_of GUIJRNL 2 1)
# Chapter 2's title begins with its large initial in the initial's red.
read -r nX0 nY0 _ _ <<<"$CHAPTER_TEXT"
nInitial=$("$XPROBE" --title "$TITLE" count "$nX0" "$nY0" $((nX0 + 60)) $((nY0 + 60)) 'r>90,g<70,b<70') || fail "the window could not be read"
((${nInitial#count } >= 20)) || fail "chapter 2's text has no large initial (${nInitial#count } red pixels; see $WORK/journal-2.ppm)"
press GUIJRNL 2 3
grab journal-1
boxes_differ "$WORK/journal-2.ppm" "$WORK/journal-1.ppm" $CHAPTER_TEXT || fail "the previous-chapter arrow left chapter 2's text (see $WORK/journal-1.ppm)"
press GUIJRNL 2 4
grab journal-back
boxes_differ "$WORK/journal-2.ppm" "$WORK/journal-back.ppm" $WHOLE && fail "the next-chapter arrow did not bring chapter 2 back as it was (see $WORK/journal-back.ppm)"
press GUIJRNL 2 3
grab journal-back
sBefore=journal-back
for sView in "7 done" "9 notes" "6 tasks"; do
  read -r nControl sName <<<"$sView"
  press GUIJRNL 2 "$nControl"
  grab "journal-$sName"
  boxes_differ "$WORK/$sBefore.ppm" "$WORK/journal-$sName.ppm" $ENTRIES || fail "the journal's $sName view drew the entries as before (see $WORK/journal-$sName.ppm)"
  sBefore=journal-$sName
done
shot journal-tasks
# The open task's text on the first lines of the tasks' view (the entry's date line may come first).
expect_text "$WORK/journal-tasks.ppm" GUIJRNL 2 1 "Idra Fenwick" "the open task's first line" dark
press GUIJRNL 2 10
grab journal-sorted
boxes_differ "$WORK/journal-tasks.ppm" "$WORK/journal-sorted.ppm" $(box_of GUIJRNL 2 $((0x1000000A))) \
  || fail "the sort button left its caption (see $WORK/journal-sorted.ppm)"
if ((PARTY_JOURNAL_NOTES)); then
  # Chapter 2 (the party's, where a new note goes), its notes view; a click on its empty list (an
  # empty line) opens the editor for a new note.
  NOTE_TEXT="Meet Orla at the mill"
  press GUIJRNL 2 4
  press GUIJRNL 2 9
  grab notes
  read -r nX0 nY0 nX1 nY1 <<<"$ENTRIES"
  sBefore=$(picture)
  pointer_to $(((nX0 + nX1) / 2)) $((nY1 - 8)) "an empty line of the notes"
  "$XPROBE" --title "$TITLE" button 1 down button 1 up changed "$sBefore" "$PATIENCE" $WHOLE rest 2 $WHOLE >/dev/null \
    || fail "a click on an empty line of the notes opened no editor"
  grab note-editor
  boxes_differ "$WORK/notes.ppm" "$WORK/note-editor.ppm" $(box_of GUIJRNL 9 -1) || fail "no note editor over the notes (see $WORK/note-editor.ppm)"
  # The text typed into the editor's field, which has the keyboard while the editor is open.
  EDIT=$(box_of GUIJRNL 9 0)
  rest_pointer
  "$XPROBE" --title "$TITLE" hash $EDIT type "$NOTE_TEXT" changed - "$PATIENCE" $EDIT rest 2 $WHOLE >/dev/null \
    || fail "the note's text typed did not show in the editor"
  grab note-typed
  press GUIJRNL 9 1
  grab note-added
  read -r nNoteX nNoteY nOff <<<"$(text_at "$WORK/note-added.ppm" GUIJRNL 2 1 "$NOTE_TEXT" dark)"
  ((nOff <= 100)) || fail "the new note's line is not \"$NOTE_TEXT\" ($nOff of 1000 off; see $WORK/note-added.ppm)"
  shot note-added
  # The note's line opens the editor on it; Delete (and the question's Delete) removes it.
  sBefore=$(picture)
  pointer_to "$nNoteX" "$nNoteY" "the new note's line"
  "$XPROBE" --title "$TITLE" button 1 down button 1 up changed "$sBefore" "$PATIENCE" $WHOLE rest 2 $WHOLE >/dev/null \
    || fail "a click on the note's line opened no editor"
  grab note-again
  boxes_differ "$WORK/note-added.ppm" "$WORK/note-again.ppm" $(box_of GUIJRNL 9 -1) || fail "no note editor over the note (see $WORK/note-again.ppm)"
  # Delete asks first (the run's questions are on): the question's text, then its Delete.
  press GUIJRNL 9 4
  grab note-question
  expect_text "$WORK/note-question.ppm" GUIJRNL 8 3 "Delete this note?" "the editor's Delete question"
  press GUIJRNL 8 0
  grab note-delete
  read -r _ _ nOff <<<"$(text_at "$WORK/note-delete.ppm" GUIJRNL 2 1 "$NOTE_TEXT" dark)"
  ((nOff > 100)) || fail "the deleted note's line is still there (see $WORK/note-delete.ppm)"
  echo "journal: a note written in the notes view, opened again and deleted after its question"
fi
echo "journal: chapters 2 and 1, the views of tasks, tasks done and notes, the sort"
"$XPROBE" --title "$TITLE" key Escape >/dev/null || fail "Escape could not be sent"
calm

# ---- map --------------------------------------------------------------------------------------
nMap=$(count_lines '^CScreenMap: activated')
side_bar_button 1
wait_more '^CScreenMap: activated' "$nMap" "$PATIENCE" || fail "the side bar's Map did not open the map"
settle "the map"
# '1' and then '2' select the first and then the second member: the selection frame leaves the
# first portrait for the second.
"$XPROBE" --title "$TITLE" key 1 rest 2 $WHOLE >/dev/null || fail "1 could not be sent"
grab map-1
"$XPROBE" --title "$TITLE" key 2 rest 2 $WHOLE >/dev/null || fail "2 could not be sent"
grab map-2
boxes_differ "$WORK/map-1.ppm" "$WORK/map-2.ppm" $(box_of GUIMAP 1 1) \
  || fail "'2' drew no selection frame round the second portrait (see $WORK/map-2.ppm)"
boxes_differ "$WORK/map-1.ppm" "$WORK/map-2.ppm" $(box_of GUIMAP 1 0) \
  || fail "'2' left the first portrait's selection frame (see $WORK/map-2.ppm)"
shot map-2
# Back to the world: a double click on the map once the layout's map control is the area map's
# own, else Escape: the map's lit Map button (its layout centred in the window) leaves the picture.
sMapButton=$(box_hash $(box_of GUIMAP 0 1))
if ((PARTY_MAP_VIEW)); then
  double_click $(centre GUIMAP 2 2) "the map"
else
  "$XPROBE" --title "$TITLE" key Escape >/dev/null || fail "Escape could not be sent"
fi
rest_pointer
"$XPROBE" --title "$TITLE" changed "$sMapButton" "$PATIENCE" $(box_of GUIMAP 0 1) >/dev/null \
  || fail "the map did not return to the world"
echo "map: '2' pressed, the world back"
calm
calm

# ---- inventory --------------------------------------------------------------------------------
PAUSED='^Message: \| The world holds its breath\.$'
nPaused=$(count_lines "$PAUSED")
side_bar_button 3
wait_more "$PAUSED" "$nPaused" "$PATIENCE" || fail "the side bar's Inventory did not open the inventory"
settle "the inventory"
# The second portrait: the mage's backpack, its first slot holding her ring, its last empty. The
# click shows the portrait's frame first; the backpack is awaited until it is the mage's.
read -r nPackX0 nPackY0 _ _ < <(box_of GUIINV 2 30)
read -r _ _ nPackX1 nPackY1 < <(box_of GUIINV 2 45)
sPack=$(box_hash "$nPackX0" "$nPackY0" "$nPackX1" "$nPackY1")
press GUIINV 1 1
"$XPROBE" --title "$TITLE" changed "$sPack" "$PATIENCE" "$nPackX0" "$nPackY0" "$nPackX1" "$nPackY1" >/dev/null \
  || fail "the second portrait did not bring up another backpack"
frame_steady "$nPackX0" "$nPackY0" "$nPackX1" "$nPackY1" "the mage's backpack"
grab inventory
[ "$(box_hash $(box_of GUIINV 2 30))" != "$(box_hash $(box_of GUIINV 2 45))" ] \
  || fail "the inventory does not show the mage's backpack (see $WORK/inventory.ppm)"
# The ring (the first backpack slot): a right click describes it.
press GUIINV 2 30 3
grab ring
boxes_differ "$WORK/inventory.ppm" "$WORK/ring.ppm" $(box_of GUIINV 5 -1) || fail "a right click on the ring opened no description (see $WORK/ring.ppm)"
shot ring
if ((PARTY_INVENTORY_POPUPS)); then
  expect_text "$WORK/ring.ppm" GUIINV 5 $((0x10000000)) "Plain Ring" "the description's name"
  expect_text "$WORK/ring.ppm" GUIINV 5 $((0x1000000B)) "(not identified)" "the description's notice"
  # Abilities: the identify choice; its item button identifies the ring with the scroll.
  press GUIINV 5 8
  grab identify
  boxes_differ "$WORK/ring.ppm" "$WORK/identify.ppm" $(box_of GUIINV 9 -1) || fail "Abilities opened no identify choice (see $WORK/identify.ppm)"
  press GUIINV 9 1
  grab identified
  expect_text "$WORK/identified.ppm" GUIINV 5 $((0x10000000)) "Ring of Quiet" "the identified ring's name"
  press GUIINV 5 4
  grab after-ring
  # The ring's slot without the overlay of an unidentified item.
  boxes_differ "$WORK/inventory.ppm" "$WORK/after-ring.ppm" $(box_of GUIINV 2 30) \
    || fail "the ring's slot still shows it unidentified (see $WORK/after-ring.ppm)"
  echo "inventory: the ring described, identified with the scroll"
else
  # Escape closes the description: the inventory as before it.
  rest_pointer
  sPopup=$(box_hash $(box_of GUIINV 5 -1))
  "$XPROBE" --title "$TITLE" key Escape changed "$sPopup" "$PATIENCE" $(box_of GUIINV 5 -1) >/dev/null \
    || fail "Escape left the description open"
  settle "the inventory after the description"
  grab after-ring
  boxes_differ "$WORK/inventory.ppm" "$WORK/after-ring.ppm" $(box_of GUIINV 2 -1) \
    && fail "the inventory after the description differs from before it (see $WORK/after-ring.ppm)"
  echo "inventory: the ring described, the description closed by Escape"
fi

# The arrows (backpack slot 8): a double click opens the split popup; its plus twice and Done put
# three on the cursor, which go into the first quiver.
if ((PARTY_INVENTORY_MOVES)); then
  grab before-split
  double_click $(centre GUIINV 2 37) "the arrows"
  grab split
  boxes_differ "$WORK/before-split.ppm" "$WORK/split.ppm" $(box_of GUIINV 4 -1) || fail "a double click on the arrows opened no split popup (see $WORK/split.ppm)"
  shot split
  press GUIINV 4 3
  press GUIINV 4 3
  grab split-3
  expect_text "$WORK/split-3.ppm" GUIINV 4 6 "3" "the split popup's count after + twice"
  press GUIINV 4 2
  press GUIINV 2 15
  # The draught (backpack slot 4) pressed on the paper doll goes to a quick slot.
  press GUIINV 2 33
  press GUIINV 2 50
  # Swatch 62, the colour grid, its first colour: the paper doll drawn anew in it, and the same
  # on the next frame (its bitmap kept).
  grab before-colour
  sDoll=$(box_hash $(box_of GUIINV 2 50))
  press GUIINV 2 62
  press GUIINV 3 0
  # The doll drawn anew in the colour once the popup has closed, and kept from then on.
  "$XPROBE" --title "$TITLE" changed "$sDoll" "$PATIENCE" $(box_of GUIINV 2 50) >/dev/null \
    || fail "the colour pick left the paper doll as it was"
  frame_steady $(box_of GUIINV 2 50) "the paper doll after the colour pick"
  grab colour
  boxes_differ "$WORK/before-colour.ppm" "$WORK/colour.ppm" $(box_of GUIINV 2 50) \
    || fail "the colour pick left the paper doll as it was (see $WORK/colour.ppm)"
  grab colour-again
  boxes_differ "$WORK/colour.ppm" "$WORK/colour-again.ppm" $(box_of GUIINV 2 50) \
    && fail "the paper doll changed between two frames after the colour pick (see $WORK/colour-again.ppm)"
  # The gold pile on the ground (the first ground slot): pressed, it joins the party's gold and
  # leaves the cursor empty (the slot and the cursor's look as an empty slot's).
  press GUIINV 2 68
  grab gold
  [ "$(box_hash $(box_of GUIINV 2 68))" = "$(box_hash $(box_of GUIINV 2 69))" ] \
    || fail "the gold pile is still on the ground (see $WORK/gold.ppm)"
fi
"$XPROBE" --title "$TITLE" key Escape >/dev/null || fail "Escape could not be sent"
calm

# ---- record -----------------------------------------------------------------------------------
# The fourth portrait (the blade): Level Up, + on the first proficiency row (its first star
# drawn), Done. The third (the scout, a thief): Level Up, the first skill's + held until Done shows
# every point spent, Done.
nRecord=$(count_lines '^CScreenCharacter: activated')
side_bar_button 4
wait_more '^CScreenCharacter: activated' "$nRecord" "$PATIENCE" || fail "the side bar's Record did not open the record"
settle "the record"
press GUIREC 1 3
press GUIREC 2 37
grab level-up
press GUIREC 3 1
grab proficiency
boxes_differ "$WORK/level-up.ppm" "$WORK/proficiency.ppm" $(box_of GUIREC 3 48) \
  || fail "+ on the first proficiency row drew no star (see $WORK/proficiency.ppm)"
shot proficiency
press GUIREC 3 0
press GUIREC 1 2
press GUIREC 2 37
read -r nX0 nY0 nX1 nY1 <<<"$(box_of GUIREC 3 0)"
pointer_to $(centre GUIREC 3 17) "the first skill's plus"
"$XPROBE" --title "$TITLE" hash "$nX0" "$nY0" "$nX1" "$nY1" button 1 down changed - "$PATIENCE" "$nX0" "$nY0" "$nX1" "$nY1" button 1 up \
  >/dev/null || fail "Done of the scout's level-up did not show every skill point spent"
shot skills
press GUIREC 3 0
echo "record: the blade's proficiency slot and the scout's skill points spent"
if ((PARTY_DUAL_CLASS)); then
  # The hero (clever enough for magic) at his second level: Level Up and Done, then Dual Class:
  # the Class step, mage (the class popup's third button), Done; the Skills step, a proficiency
  # point, Done; two spells to learn, Done; the popup's Done and the question's Yes.
  press GUIREC 1 0
  press GUIREC 2 37
  press GUIREC 3 0
  press GUIREC 2 0
  press GUIREC 5 3
  press GUIREC 6 3
  press GUIREC 6 8
  press GUIREC 5 4
  press GUIREC 15 50
  press GUIREC 15 76
  press GUIREC 8 0
  press GUIREC 8 1
  press GUIREC 8 29
  press GUIREC 5 2
  press GUIREC 10 0
  echo "record: the hero dual-classed into a mage"
fi
# The customised member: the hero after his dual class, else the scout selected last.
CUSTOM_MEMBER=2
((PARTY_DUAL_CLASS)) && CUSTOM_MEMBER=0
if ((PARTY_CUSTOMIZE)); then
  # Customize: the sound set HOLLOW, its play button twice, Done; the script, the second described
  # one (the healer), Done (PARTY_CUSTOMIZE_SCRIPT); the portraits, the picker, the second pair, Done; the menu's Done.
  press_hovered GUIREC 2 50
  press_hovered GUIREC 17 1
  pick_row GUIREC 20 5 HOLLOW "the sound set HOLLOW"
  for n in 1 2; do
    pointer_to $(centre GUIREC 20 7) "the sound popup's play button"
    "$XPROBE" --title "$TITLE" button 1 down button 1 up rest 2 $WHOLE >/dev/null || fail "the play button could not be pressed"
  done
  press_hovered GUIREC 20 10
  if ((PARTY_CUSTOMIZE_SCRIPT)); then
    press_hovered GUIREC 17 3
    pick_row GUIREC 11 2 Healer "the healer's script"
    press_hovered GUIREC 11 5
  fi
  press_hovered GUIREC 17 0
  press_hovered GUIREC 18 5
  pick_row GUIREC 19 2 DMWRENM "the second pair's large portrait"
  pick_row GUIREC 19 3 DMWRENS "the second pair's small portrait"
  press_hovered GUIREC 19 10
  press_hovered GUIREC 17 7
  # A second customisation, the sound set changed and the menu cancelled: nothing stays.
  press_hovered GUIREC 2 50
  press_hovered GUIREC 17 1
  pick_row GUIREC 20 5 DMGRUF "the sound set DMGRUF"
  press_hovered GUIREC 20 10
  press_hovered GUIREC 17 8
  echo "record: member $CUSTOM_MEMBER customised (HOLLOW, the healer's script, the second portraits), a second customisation cancelled"
fi
"$XPROBE" --title "$TITLE" key Escape >/dev/null || fail "Escape could not be sent"
calm

# ---- the save ---------------------------------------------------------------------------------
# The whole party ("=") walks out of the enemies' sight (a save is refused while they see one),
# Quick Save is sent until the save is done; SaveProbe reads it.
GROUP='^COmnButtonArray: state 109$'
nGroups=$(count_lines "$GROUP")
for ((nTry = 0; nTry < 5; nTry++)); do
  "$XPROBE" --title "$TITLE" move 700 480 key equal >/dev/null || fail "= could not be sent"
  wait_more "$GROUP" "$nGroups" 15 && break
done
((nTry < 5)) || fail "= did not select the whole party"
walk_out_of_sight
SAVED='^Message: \| Quick save done\.$'
sQuickSave=$(quick_save_key)
nEnd=$((SECONDS + PATIENCE))
until [ "$(count_lines "$SAVED")" -gt 0 ]; do
  ((SECONDS < nEnd)) || fail "no quick save was done"
  "$XPROBE" --title "$TITLE" move 700 480 key "$sQuickSave" >/dev/null || fail "Quick Save could not be sent"
  wait_more "$SAVED" 0 2
done
if ((PARTY_JOURNAL_REST)); then
  # Out of the enemies' sight (the quick save was taken), the journal's rest button asks first;
  # the question's Rest rests the party (the rest's line in the log).
  nJournal=$(count_lines '^CScreenJournal: activated')
  side_bar_button 2
  wait_more '^CScreenJournal: activated' "$nJournal" "$PATIENCE" || fail "the side bar's Journal did not open the journal again"
  settle "the journal"
  nRest=$(count_lines '^TKMain: rest, dream ')
  press GUIJRNL 0 9
  grab rest-question
  expect_text "$WORK/rest-question.ppm" GUIJRNL 8 3 "Rest until the morning?" "the journal's rest question"
  pointer_to $(centre GUIJRNL 8 0) "the rest question's Rest"
  "$XPROBE" --title "$TITLE" button 1 down button 1 up >/dev/null || fail "the click on the rest question's Rest"
  wait_more '^TKMain: rest, dream ' "$nRest" "$PATIENCE" || fail "the rest question's Rest did not rest the party"
  # The party's chapter lies past the first dream: the rest shows its text on the chapter screen,
  # which Enter closes (sent again while the screen has not taken it).
  sDream=$(grep -E '^TKMain: rest, dream ' "$LOG" | tail -n 1 | awk '{ print $4 }')
  if [ "${sDream%,}" != -1 ]; then
    wait_more '^TKMain: chapter screen DRMTXT' 0 "$PATIENCE" || fail "the rest showed no dream"
    nClosed=$(count_lines '^TKMain: chapter screen DRMTXT[0-9]+ closed$')
    for ((nTry = 0; nTry < 5; nTry++)); do
      "$XPROBE" --title "$TITLE" move 700 480 key Return >/dev/null || fail "Enter could not be sent"
      wait_more '^TKMain: chapter screen DRMTXT[0-9]+ closed$' "$nClosed" 10 && break
    done
    ((nTry < 5)) || fail "Enter did not close the dream's chapter screen"
  fi
  calm
  echo "journal: the party rested from the journal"
fi
quit_by_menus
"$SAVEPROBE" "$RUN/save/$(ls "$RUN/save" | grep -i quick | head -n 1)" >"$WORK/probe.txt" || fail "SaveProbe could not read the quick save"
# The blade (member 3) at level 3 with one proficiency more than the recipe's; the scout (member 2)
# a thief with the 25 points of his level in his skills; the mage's class and colours.
grep -Eq '^class 3 2 levels 3 ' "$WORK/probe.txt" || fail "the blade is not a fighter of level 3: $(grep '^class 3 ' "$WORK/probe.txt")"
[ "$(awk '$1 == "proficiency" && $2 == 3 { n += $4 } END { print n + 0 }' "$WORK/probe.txt")" -eq 1 ] \
  || fail "the blade has not the one proficiency point of his new slot: $(grep '^proficiency 3 ' "$WORK/probe.txt" | tr '\n' ' ')"
grep -Eq '^class 2 4 levels 2 ' "$WORK/probe.txt" || fail "the scout is not a thief of level 2: $(grep '^class 2 ' "$WORK/probe.txt")"
[ "$(awk '$1 == "thiefskills" && $2 == 2 { print $4 + $6 + $8 + $10 + $12 + $14 + $16 }' "$WORK/probe.txt")" -ge 25 ] \
  || fail "the scout's skills do not hold his 25 points: $(grep '^thiefskills 2 ' "$WORK/probe.txt")"
grep -Eq '^colors 1( [0-9]+){7}$' "$WORK/probe.txt" || fail "no colours of the mage: $(grep '^colors 1' "$WORK/probe.txt")"
if ((PARTY_DUAL_CLASS)); then
  # The hero a fighter turned mage: the dual-class class of the two, a mage spell known.
  grep -Eq '^class 0 7 ' "$WORK/probe.txt" || fail "the hero is not a fighter turned mage: $(grep '^class 0 ' "$WORK/probe.txt")"
  grep -Eq '^known 0 mage 1 ' "$WORK/probe.txt" || fail "the hero knows no mage spell: $(grep '^known 0 ' "$WORK/probe.txt")"
fi
if ((PARTY_INVENTORY_MOVES)); then
  # The arrows split (17 in the pack, 3 in a quiver), the potion in a quick slot, the gold pile in
  # the party's gold.
  grep -Eq '^slot 1 (11|12|13|14) DMARROW 3$' "$WORK/probe.txt" || fail "no three arrows in the mage's quiver: $(grep DMARROW "$WORK/probe.txt")"
  grep -Eq '^slot 1 (1[89]|2[0-9]|3[0-3]) DMARROW 17$' "$WORK/probe.txt" || fail "not 17 arrows left in the mage's pack: $(grep DMARROW "$WORK/probe.txt")"
  grep -Eq '^slot 1 (15|16|17) DMHEALP ' "$WORK/probe.txt" || fail "the draught is in no quick slot: $(grep DMHEALP "$WORK/probe.txt")"
  grep -qx 'gold 35' "$WORK/probe.txt" || fail "the party's gold is not the pile's 35: $(grep '^gold' "$WORK/probe.txt")"
fi
# Every member's customisation: sound set, own script, portraits; the customised member's as
# the first customisation left them.
for n in 0 1 2 3 4; do
  grep -Eq "^custom $n sound [^ ]+ script [^ ]+ portraits [^ ]+ [^ ]+\$" "$WORK/probe.txt" \
    || fail "SaveProbe tells no sound set, script and portraits of member $n"
done
if ((PARTY_CUSTOMIZE)); then
  sScript='[^ ]+'
  ((PARTY_CUSTOMIZE_SCRIPT)) && sScript=DMHEALER
  grep -Eqx "custom $CUSTOM_MEMBER sound HOLLOW script $sScript portraits DMWRENS DMWRENM" "$WORK/probe.txt" \
    || fail "member $CUSTOM_MEMBER is not as the customisation left him: $(grep "^custom $CUSTOM_MEMBER " "$WORK/probe.txt")"
fi
echo "save: $(grep -E '^(class|thiefskills) [23] ' "$WORK/probe.txt" | tr '\n' ';')"
echo "PASS"
