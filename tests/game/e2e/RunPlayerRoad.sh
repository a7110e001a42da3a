#!/usr/bin/env bash
# The README's single-player road on an X display, by pointer and keys only (no console line, no
# +newgame), with the screen checked at every step:
#
#   first start   the one-time notice, the base campaign and its reminder; Single Player, New Game;
#                 the eight steps with choices that are not the first buttons (a female fenling
#                 thief of the fourth alignment), the name typed; the summary's gender, class and
#                 race lines stay as they were drawn after the class step through the alignment,
#                 abilities, skills and appearance steps; the race line is the game's font's
#                 drawing of "Race: Fenling" (a strip shell_textstrip draws), not of another race;
#                 the gender popup's help text, the gender buttons' words and the alignment
#                 buttons' labels are drawn; Accept: the new character's figure (not
#                 only its circle) stands at the start point, the straw dummy is drawn in the
#                 walled room seen through its door, and she walks where the ground is
#                 clicked; a click just above Idra's feet opens her conversation (a reply by key,
#                 Return ends it); a click on Rook's figure starts the fight (her attack line, the
#                 message window's lines changed), a click on the ground calls her back on her
#                 way to him; the side bar's Inventory and Escape bring the
#                 world back drawn whole; the side bar's record shows her record (its name
#                 label the font's drawing of the typed name), its Export writes her character
#                 file under that name, its return button brings the world back drawn whole;
#                 a click on the start
#                 area's east edge opens the world map, whose Hollow Pens (DMAR03) take the party
#                 there, drawn whole; the side bar's Options, Save, a new row named by typing,
#                 Done; SIGTERM. SaveProbe reads the save: DMAR03, the member with the typed name.
#   second start  Single Player, Load Game, the save's row, Load: the game is back in DMAR03 and
#                 its world is drawn whole.
#
# Figures are told from the ground by colour: the start area's grass is green above all, a
# figure's robe, skin and hair are not. "Drawn whole" is a viewport without black holes. Every
# wait is a bound, never a measurement. The environment: TKMAIN, TKPACK, SOURCE (data/demo), WORK,
# XPROBE, XKEYHOLD, SAVEPROBE.
set -uo pipefail
: "${TKMAIN:?}" "${TKPACK:?}" "${SOURCE:?}" "${WORK:?}" "${XPROBE:?}" "${XKEYHOLD:?}" "${SAVEPROBE:?}" "${TEXTSTRIP:?}"
PATIENCE=${E2E_PATIENCE:-120}
NAME=Wenda
SAVE_NAME=Pens
# shellcheck source=XWindowWalk.sh
source "$(dirname "$0")/XWindowWalk.sh"

LOG=$RUN/Tavrel.log
hash_box() { # X0 Y0 X1 Y1
  local sHash
  sHash=$("$XPROBE" --title "$TITLE" hash "$@") || fail "the window could not be read"
  echo "${sHash#hash }"
}
count_box() { # X0 Y0 X1 Y1 COND
  local sCount
  sCount=$("$XPROBE" --title "$TITLE" count "$@") || fail "the window could not be read"
  echo "${sCount#count }"
}
# The pixels of a box that are not grass: bluer than green, or redder than green by a margin.
figure_pixels() { # X0 Y0 X1 Y1
  echo $(($(count_box "$@" 'b>g') + $(count_box "$@" 'r>g+24')))
}
# Waits until the box shows at least N figure pixels.
wait_figure() { # WHAT N X0 Y0 X1 Y1
  local sWhat=$1 nWant=$2
  shift 2
  for ((nTry = 0; nTry < PATIENCE * 5; nTry++)); do
    [ "$(figure_pixels "$@")" -ge "$nWant" ] && return 0
    sleep 0.2
  done
  fail "$sWhat: $(figure_pixels "$@") figure pixels in the box $*, not $nWant"
}
# The world screen's viewport (between the side bars, above the message window) is drawn whole:
# black covers at most 5% of it more than BLACK_BEFORE, the black of the same view before a screen
# opened over it, or (BLACK_BEFORE 0) at most a quarter of it: the fog over unexplored ground is
# drawn with every other pixel black, a view not drawn is black all over.
VIEW="64 0 $((800 - 64)) 510"
BLACK_BEFORE=0
black_pixels() { count_box $VIEW 'r<6,g<6,b<6'; }
# The world may take a few frames to come back: the count is watched for up to 30 s.
world_whole() { # WHAT
  local nMost=$((BLACK_BEFORE > 0 ? BLACK_BEFORE + 672 * 510 / 20 : 672 * 510 / 4))
  "$XPROBE" --title "$TITLE" until-count 30 lt $((nMost + 1)) $VIEW 'r<6,g<6,b<6' \
    >/dev/null 2>&1 || {
    "$XPROBE" --title "$TITLE" grab "$WORK/not-whole.ppm" >/dev/null
    fail "$1: $(black_pixels) black pixels in the world's viewport ($BLACK_BEFORE before; the picture in $WORK/not-whole.ppm)"
  }
}
# A click as a player makes it: the pointer moves there, the game sees it rest, then the button.
click_at() { # X Y
  "$XPROBE" --title "$TITLE" move "$1" "$2" >/dev/null || fail "the pointer could not be moved"
  "$XPROBE" --title "$TITLE" rest 1 "$1" "$2" $(($1 + 1)) $(($2 + 1)) >/dev/null
  "$XPROBE" --title "$TITLE" move "$1" "$2" button 1 down button 1 up >/dev/null || fail "the click could not be sent"
}
# Control CONTROL of panel PANEL in layout CHU, as a box in window coordinates.
box() {
  python3 - "$SOURCE/chu/$1.json" "$2" "$3" "$DX" "$DY" <<'PY'
import json, sys
p = next(p for p in json.load(open(sys.argv[1]))["panels"] if p["id"] == int(sys.argv[2]))
c = next(c for c in p["controls"] if c["id"] == int(sys.argv[3]))
x, y = int(sys.argv[4]) + p["x"] + c["x"], int(sys.argv[5]) + p["y"] + c["y"]
print(x, y, x + c["width"], y + c["height"])
PY
}
# ---- first start -------------------------------------------------------------------------------
prepare_run
start
click START 8 2
click START 7 2
click START 9 2
click START 0 0
click START 0 0
# The summary's first three lines (gender, class, race) once the race is chosen: 17 rows a line.
read -r nSumX0 nSumY0 nSumX1 _ <<<"$(box GUICG 0 9)"
SUMMARY="$nSumX0 $nSumY0 $nSumX1 $((nSumY0 + 3 * 17))"
# Gender: female (button 3), Done, the portrait's Done. Race: fenling (button 3). Class: mage
# (button 8). Alignment: the fourth button (5, lawful neutral).
click GUICG 0 0
# The popups' texts are drawn: the gender popup's help (light letters in its text display), the
# gender buttons' words, and every alignment button's label.
light_pixels() { count_box "$@" 'r>180,g>180,b>180'; }
wait_light() { # WHAT N X0 Y0 X1 Y1
  local sWhat=$1 nWant=$2
  shift 2
  "$XPROBE" --title "$TITLE" until-count 15 ge "$nWant" "$@" 'r>180,g>180,b>180' >/dev/null 2>&1 \
    || fail "$sWhat: $(light_pixels "$@") light pixels in the box $*, not $nWant"
}
wait_light "the gender popup's help text" 100 $(box GUICG 1 5)
# The gender buttons carry their words in their art: the words' light ink, and the two unlike.
for nButton in 2 3; do
  "$XPROBE" --title "$TITLE" until-count 15 ge 15 $(box GUICG 1 "$nButton") 'r>=235,g>=220,b>=180' >/dev/null 2>&1 \
    || fail "gender button $nButton shows no word ($(count_box $(box GUICG 1 "$nButton") 'r>=235,g>=220,b>=180') pixels of ink)"
done
[ "$(hash_box $(box GUICG 1 2))" != "$(hash_box $(box GUICG 1 3))" ] || fail "the two gender buttons look alike"
click GUICG 1 3; click GUICG 1 0; click GUICG 11 0
click GUICG 0 1; click GUICG 8 3; click GUICG 8 0
# The thief (button 8) opens the kit popup: its Done keeps no kit and closes both.
click GUICG 0 2; click GUICG 2 8; click GUICG 22 7
sChosen=$(hash_box $SUMMARY)
# The race line of the summary is the game's font drawing "Race: Fenling": the light pixels of a
# strip TEXTSTRIP draws with the font lie on the summary's light pixels, at the display's left
# and some line of it; the strip of another race's name lies on none.
"$TEXTSTRIP" "$WORK/set" NORMAL "Race: Fenling" "$WORK/race.ppm" >/dev/null || fail "the race line's strip could not be drawn"
"$TEXTSTRIP" "$WORK/set" NORMAL "Race: Tallfolk" "$WORK/other-race.ppm" >/dev/null || fail "the other race's strip could not be drawn"
read -r nSumBoxX0 nSumBoxY0 nSumBoxX1 nSumBoxY1 <<<"$(box GUICG 0 9)"
# The window looked at until the line shows (a bound).
nEnd=$((SECONDS + 15))
while :; do
  "$XPROBE" --title "$TITLE" grab "$WORK/summary.ppm" >/dev/null || fail "the window could not be read"
  nRace=$(strip_mismatch "$WORK/summary.ppm" "$WORK/race.ppm" 12 $nSumBoxX0 $nSumBoxY0 $nSumBoxX1 $((nSumBoxY0 + 5 * 17)))
  ((nRace <= 80 || SECONDS >= nEnd)) && break
  sleep 0.2
done
nOther=$(strip_mismatch "$WORK/summary.ppm" "$WORK/other-race.ppm" 12 $nSumBoxX0 $nSumBoxY0 $nSumBoxX1 $((nSumBoxY0 + 5 * 17)))
((nRace <= 80)) || fail "the summary's race line is not the font's \"Race: Fenling\" ($nRace per thousand of its light pixels differ; see $WORK/summary.ppm and $WORK/race.ppm)"
((nOther > 200)) || fail "the summary's race line also matches \"Race: Tallfolk\" ($nOther per thousand differ): the comparison tells no word from another"
echo "the summary's race line is the font's \"Race: Fenling\" ($nRace per thousand differ; \"Race: Tallfolk\" $nOther)"
click GUICG 0 3
# Lawful good (button 2) is not a thief's alignment ("Alignmnt"): that button is disabled.
for nButton in 3 4 5 6 7 8 9 10; do
  wait_light "the label of alignment button $nButton" 30 $(box GUICG 3 $nButton)
done
click GUICG 3 5; click GUICG 3 0
[ "$(hash_box $SUMMARY)" = "$sChosen" ] || fail "the summary's gender, class and race changed at the alignment step"
# Abilities, skills (the record screen's level-up popup: the thief's proficiency and skill points
# spent, Done), appearance (colours, then the sound set).
click GUICG 0 4; click GUICG 4 0
[ "$(hash_box $SUMMARY)" = "$sChosen" ] || fail "the summary's gender, class and race changed at the abilities step"
click GUICG 0 5; spend_level_up_points skills
click GUICG 0 6; click GUICG 13 0; click GUICG 19 0
[ "$(hash_box $SUMMARY)" = "$sChosen" ] || fail "the summary's gender, class and race changed by the last steps"
click GUICG 0 7; click GUICG 5 2; act type "$NAME"; click GUICG 5 0
click GUICG 0 8
wait_for "$LOG" 'Game: DMAR01 .* party DMRECRUIT' "$PATIENCE" || fail "no status line of the new game on DMAR01"
"$XPROBE" --title "$TITLE" rest 5 $WHOLE >/dev/null
world_whole "the new game"

# The new character stands at the start point (its circle round area (420, 380), window (399, 254)
# in the first view): its figure above the circle, not only the circle.
wait_figure "the new character at the start point" 60 384 195 416 258
# The straw dummy in the walled room (area (720, 384), window (699, 258)) is in her sight through
# the door: its figure is drawn on the room's floor, whose stone has less blue than green.
for ((nTry = 0; nTry < PATIENCE * 5; nTry++)); do
  [ "$(count_box 684 200 716 262 'b>g')" -ge 40 ] && break
  sleep 0.2
done
[ "$(count_box 684 200 716 262 'b>g')" -ge 40 ] || fail "the straw dummy is not drawn in the walled room"
# It walks: the ground at (300, 250) clicked, its figure there.
click_at 300 250
wait_figure "the new character after the walk" 60 284 190 316 254

# Idra: a click just above her feet (her figure at (100, 57) stands on (100, 75)); a reply by key 1,
# Return ends the conversation.
nLines=$(grep -c '^Message: Idra Fenwick | Evening, travellers' "$LOG")
for ((nTry = 0; nTry < 5; nTry++)); do
  click_at 100 71
  wait_more_lines "$LOG" '^Message: Idra Fenwick \| Evening, travellers' "$nLines" 20 && break
done
wait_more_lines "$LOG" '^Message: Idra Fenwick \| Evening, travellers' "$nLines" 1 || fail "no conversation with Idra"
"$XPROBE" --title "$TITLE" move 400 300 key 1 >/dev/null || fail "key 1 could not be sent"
wait_for "$LOG" '^Message: Idra Fenwick \| Bless you\.' "$PATIENCE" || fail "key 1: no next line of hers"
"$XPROBE" --title "$TITLE" move 400 300 key Return >/dev/null || fail "Return could not be sent"

# The fight: a click on Rook's figure (his feet at window (239, 374)) sends the new character, who
# holds no weapon and fights with the fist, against him. The message window shows it: its lines
# change and the log has her attack line naming him.
MESSAGES="70 515 700 555"
sMessages=$(hash_box $MESSAGES)
nAttacks=$(grep -c "^Message: $NAME | Attacks Rook\$" "$LOG")
bFight=0
for ((nTry = 0; nTry < 5; nTry++)); do
  click_at 239 355
  if wait_more_lines "$LOG" "^Message: $NAME \\| Attacks Rook\$" "$nAttacks" 15; then
    bFight=1
    break
  fi
done
[ "$bFight" = 1 ] || fail "a click on Rook started no attack of $NAME's"
for ((nTry = 0; nTry < 50; nTry++)); do
  [ "$(hash_box $MESSAGES)" != "$sMessages" ] && break
  sleep 0.2
done
[ "$(hash_box $MESSAGES)" != "$sMessages" ] || fail "the message window did not change with the attack on Rook"
# She is called back at once, on her way to him (a new character stands no fight with him): the
# ground she walked to before, clicked.
click_at 300 250

# The inventory from the side bar, Escape: the world again, drawn whole.
read -r nInvX nInvY <<<"$(side_bar 3)"
BLACK_BEFORE=$(black_pixels)
act move "$nInvX" "$nInvY" button 1 down button 1 up
"$XPROBE" --title "$TITLE" settle "$PATIENCE" $WHOLE >/dev/null || fail "the inventory did not settle"
# Escape, sent again while the grass west of the start point (which the inventory's panel covers)
# is not back.
bBack=0
for ((nTry = 0; nTry < 5; nTry++)); do
  "$XPROBE" --title "$TITLE" move 400 300 key Escape >/dev/null || fail "Escape could not be sent"
  if "$XPROBE" --title "$TITLE" until-count 15 ge 8000 90 130 200 250 'g>r+8,g>b+8' >/dev/null 2>&1; then
    bBack=1
    break
  fi
done
[ "$bBack" = 1 ] || fail "Escape did not bring the world back from the inventory"
"$XPROBE" --title "$TITLE" rest 5 $WHOLE >/dev/null
world_whole "the world after the inventory"

# The record from the side bar: its panel is drawn, its name label is the font's drawing of the
# typed name (not of another); Export writes her file under the typed name; the record's return
# button brings the world back drawn whole.
read -r nRecX nRecY <<<"$(side_bar 4)"
# The record panel (panel 2 of GUIREC) in window coordinates, and its mosaic's colour, which
# covers most of it once it is drawn.
read -r nPanX0 nPanY0 nPanX1 nPanY1 <<<"$(python3 - "$SOURCE/chu/GUIREC.json" "$DX" "$DY" <<'PY'
import json, sys
p = next(p for p in json.load(open(sys.argv[1]))["panels"] if p["id"] == 2)
x, y = int(sys.argv[2]) + p["x"], int(sys.argv[3]) + p["y"]
print(x, y, x + p["width"], y + p["height"])
PY
)"
RECORD_COLOUR='r>=40,r<=52,g>=44,g<=56,b>=38,b<=50'
bRecord=0
for ((nTry = 0; nTry < 5; nTry++)); do
  click_at "$nRecX" "$nRecY"
  if "$XPROBE" --title "$TITLE" until-count 20 ge 100000 $nPanX0 $nPanY0 $nPanX1 $nPanY1 "$RECORD_COLOUR" >/dev/null 2>&1; then
    bRecord=1
    break
  fi
done
[ "$bRecord" = 1 ] || fail "the side bar's record button brought no record panel ($(count_box $nPanX0 $nPanY0 $nPanX1 $nPanY1 "$RECORD_COLOUR") pixels of its colour)"
settle "the record"
"$XPROBE" --title "$TITLE" grab "$WORK/record.ppm" >/dev/null || fail "the window could not be read"
"$TEXTSTRIP" "$WORK/set" NORMAL "$NAME" "$WORK/name.ppm" >/dev/null || fail "the name's strip could not be drawn"
"$TEXTSTRIP" "$WORK/set" NORMAL "Brannoc" "$WORK/other-name.ppm" >/dev/null || fail "the other name's strip could not be drawn"
# The label centres its line: the strip is looked for across the whole box.
read -r nNameX0 nNameY0 nNameX1 nNameY1 <<<"$(box GUIREC 2 $((0x1000000E)))"
NAME_BOX="$nNameX0 $nNameY0 $nNameX1 $nNameY1"
nName=$(strip_mismatch "$WORK/record.ppm" "$WORK/name.ppm" $((nNameX1 - nNameX0)) $NAME_BOX)
nOtherName=$(strip_mismatch "$WORK/record.ppm" "$WORK/other-name.ppm" $((nNameX1 - nNameX0)) $NAME_BOX)
((nName <= 80)) || fail "the record's name label is not the font's \"$NAME\" ($nName per thousand differ; see $WORK/record.ppm)"
((nOtherName > 200)) || fail "the record's name label also matches \"Brannoc\" ($nOtherName per thousand differ)"
echo "the record's name label is the font's \"$NAME\" ($nName per thousand differ; \"Brannoc\" $nOtherName)"
EXPORTED="^COmnGame: character file ${NAME^^} written\$"
click GUIREC 2 36
read -r x0 y0 x1 y1 <<<"$(box GUIREC 13 6)"
pointer_to $(((x0 + x1) / 2)) $(((y0 + y1) / 2)) "the export name"
"$XPROBE" --title "$TITLE" button 1 down button 1 up >/dev/null || fail "the export name could not be clicked"
act type "$NAME"
click GUIREC 13 4
wait_for "$LOG" "$EXPORTED" "$PATIENCE" || fail "the record's Export wrote no ${NAME^^}.chr"
"$SAVEPROBE" --character "$RUN" "${NAME^^}" >"$WORK/exported.txt" || fail "SaveProbe could not read ${NAME^^}.chr"
grep -q "^character version .* name \"$NAME\"" "$WORK/exported.txt" || fail "${NAME^^}.chr does not hold the name $NAME: $(head -n 3 "$WORK/exported.txt")"
click GUIREC 2 51
"$XPROBE" --title "$TITLE" rest 5 $WHOLE >/dev/null
world_whole "the world after the record"
BLACK_BEFORE=0

# The east edge: the view scrolled right by a held key, a click on the edge above the exit region
# (window (725, 60)); the party walks there and the world map opens.
bMap=0
for ((nTry = 0; nTry < 5; nTry++)); do
  "$XKEYHOLD" Right 2500 >/dev/null || fail "Right could not be held"
  click_at 725 60
  if wait_for "$LOG" 'CScreenWorldMap: activated' 60; then
    bMap=1
    break
  fi
done
[ "$bMap" = 1 ] || fail "the world map did not open after the clicks on DMAR01's east edge"
settle "the world map"
read -r nMapX nMapY <<<"$(world_map_icon DMAR03)"
act move "$nMapX" "$nMapY"
click_at "$nMapX" "$nMapY"
wait_for "$LOG" 'CScreenWorldMap::EnterArea' "$PATIENCE" || fail "the party did not travel from the world map"
"$XPROBE" --title "$TITLE" rest 5 $WHOLE >/dev/null
world_whole "DMAR03"

# The save: the side bar's Options (sent again while the world screen is not back yet), Save, the
# new-save row (after one row for each save there is: the world map's auto-save), the name typed,
# Done.
# A save is refused while a fight counts as going on (the one with Rook may still count): then the
# refusal's message and the options screen are left with Escape and the road tried again a few
# seconds later.
read -r nOptX nOptY <<<"$(side_bar 7)"
bSave=0
for ((nRound = 0; nRound < 8 && bSave == 0; nRound++)); do
  nOptions=$(grep -c 'CScreenOptions: activated' "$LOG")
  nRefused=$(grep -c 'CScreenOptions: saving refused' "$LOG")
  bOptions=0
  for ((nTry = 0; nTry < 5; nTry++)); do
    click_at "$nOptX" "$nOptY"
    if wait_more_lines "$LOG" 'CScreenOptions: activated' "$nOptions" 20; then
      bOptions=1
      break
    fi
  done
  [ "$bOptions" = 1 ] || fail "the side bar's Options did not open the options screen"
  settle "the options screen"
  click GUIOPT 2 6
  for ((i = 0; i < PATIENCE * 10; i++)); do
    if grep -q 'CScreenSave: activated' "$LOG"; then
      bSave=1
      break
    fi
    [ "$(grep -c 'CScreenOptions: saving refused' "$LOG")" -gt "$nRefused" ] && break
    sleep 0.1
  done
  if [ "$bSave" = 0 ]; then
    # The first Escape closes the refusal's message, the second leaves the options screen.
    "$XPROBE" --title "$TITLE" move 400 300 key Escape >/dev/null || fail "Escape could not be sent"
    "$XPROBE" --title "$TITLE" rest 2 $WHOLE >/dev/null
    "$XPROBE" --title "$TITLE" key Escape >/dev/null || fail "Escape could not be sent"
    "$XPROBE" --title "$TITLE" rest 5 $WHOLE >/dev/null
  fi
done
[ "$bSave" = 1 ] || fail "the save screen did not open"
nRows=$(find "$RUN/save" -mindepth 1 -maxdepth 1 -type d | wc -l)
save_as $((26 + nRows)) "$SAVE_NAME"
SAVE=$(cd "$RUN/save" && ls -d ./*-"$SAVE_NAME" 2>/dev/null | head -n 1)
[ -n "$SAVE" ] || fail "no save folder named $SAVE_NAME: $(ls "$RUN/save")"
stop_cleanly
"$SAVEPROBE" "$RUN/save/$SAVE" >"$WORK/save.txt" || fail "SaveProbe could not read $SAVE"
cat "$WORK/save.txt"
[ "$(awk '$1 == "area" { print $2; exit }' "$WORK/save.txt")" = DMAR03 ] || fail "the save is not in DMAR03"
grep -qx "member 0 name \"$NAME\" script DMRECRUIT" "$WORK/save.txt" || fail "no member named $NAME in the save"

# ---- second start: the load screen brings the save back ------------------------------------------
# The named save, the highest number, is the first row.
load_newest
wait_for "$LOG" '^Game: DMAR03 .* party DMRECRUIT ' "$PATIENCE" || fail "the loaded game is not in DMAR03"
"$XPROBE" --title "$TITLE" rest 5 $WHOLE >/dev/null
world_whole "the loaded game"
stop_cleanly
echo "PASS"
