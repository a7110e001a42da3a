#!/usr/bin/env bash
# Three kinds of character made end to end on an X display, by pointer and keys, with Print Screen
# screenshots where the screen is checked:
#
#   first start   Single Player, New Game: a human male fighter with the kit popup's second row (a
#                 kit of the demo's); on the abilities popup Reroll, Store, Reroll, Recall (the six
#                 score labels of the screenshot after Recall equal those after Store, and the
#                 second roll's differ), one point moved down and up (the labels as after Recall);
#                 the skills step's level-up popup with its proficiency points spent, Done; a colour
#                 part and a swatch (the paper doll's rectangle changes, and the next screenshot
#                 shows it the same); the sounds folder's second set; the name typed; Accept; Quick
#                 Save. SaveProbe: one member, the kit's value, 89,000 experience, scores within the
#                 demo's race and class tables with a total of at least 75, the proficiency points
#                 spent.
#   second start  Multiplayer, Create Character: an elf (the demo's Fenling) female mage of the
#                 demo's school; at spell level 1 seven spells of other schools taken, an eighth
#                 refused (it stays unselected), the school's spell taken, Done; the automatic
#                 button fills the further levels; appearance, the name, Accept; the export popup, the file name
#                 typed, Done. SaveProbe on the characters folder's file: at every spell level the
#                 specialist's picks, at least one spell of its school, never SPWI402, the school's
#                 kit.
#   third start   Single Player, New Game, Import, character files, the file of the second start:
#                 generation resumes at appearance (its popups' Done, the name's Done); Accept;
#                 Quick Save. SaveProbe: the party's member has the file's name, known spells,
#                 kit, experience and scores.
#
# No assertion in Tavrel.err, no sanitizer report. Control positions come from the demo's layout
# recipes; every wait is a bound, never a measurement (XWindowWalk.sh holds what the window walks
# share). The environment: TKMAIN, TKPACK, SOURCE (data/demo), WORK, XPROBE, SAVEPROBE.
set -uo pipefail
: "${TKMAIN:?}" "${TKPACK:?}" "${SOURCE:?}" "${WORK:?}" "${XPROBE:?}" "${SAVEPROBE:?}"
PATIENCE=${E2E_PATIENCE:-120}
# shellcheck source=XWindowWalk.sh
source "$(dirname "$0")/XWindowWalk.sh"
LOG=$RUN/Tavrel.log
FIGHTER=Torvald
MAGE=Ilsabet
FILE=ILSABET

# Control CONTROL of panel PANEL in layout CHU, as a box in window coordinates: X0 Y0 X1 Y1.
box() {
  python3 - "$SOURCE/chu/$1.json" "$2" "$3" "$DX" "$DY" <<'PY' || fail "no control $3 on panel $2 of $1"
import json, sys
p = next(p for p in json.load(open(sys.argv[1]))["panels"] if p["id"] == int(sys.argv[2]))
c = next(c for c in p["controls"] if c["id"] == int(sys.argv[3]))
x, y = int(sys.argv[4]) + p["x"] + c["x"], int(sys.argv[5]) + p["y"] + c["y"]
print(x, y, x + c["width"], y + c["height"])
PY
}
hash_box() { # X0 Y0 X1 Y1
  local sHash
  sHash=$("$XPROBE" --title "$TITLE" hash "$@") || fail "the window could not be read"
  echo "${sHash#hash }"
}
# The pointer's resting place for the pictures: the border below the layouts, on no control.
REST_POINTER=()
rest_pointer() {
  REST_POINTER=(5 $((DY + 478)))
  "$XPROBE" --title "$TITLE" move "${REST_POINTER[@]}" rest 2 $WHOLE >/dev/null || fail "the pointer could not be moved"
}
# Print Screen with the pointer at rest: the screenshot the next frame writes, moved to
# WORK/NAME.bmp once it has its 54 + WIDTH x HEIGHT x 3 bytes.
shot() {
  local sName=$1 sFile nTry i nSize=$((54 + WIDTH * HEIGHT * 3))
  mkdir -p "$RUN/ScrnShot"
  rm -f "$RUN/ScrnShot"/*.bmp
  rest_pointer
  for ((nTry = 0; nTry < 5; nTry++)); do
    "$XPROBE" --title "$TITLE" move "${REST_POINTER[@]}" key Print >/dev/null || fail "$sName: Print Screen could not be sent"
    for ((i = 0; i < 100; i++)); do
      sFile=$(ls "$RUN/ScrnShot"/*.bmp 2>/dev/null | head -n 1)
      if [ -n "$sFile" ] && [ "$(stat -c %s "$sFile")" = "$nSize" ]; then
        sleep 0.2
        mv "$sFile" "$WORK/$sName.bmp"
        return 0
      fi
      sleep 0.1
    done
  done
  fail "$sName: no screenshot in $RUN/ScrnShot after Print Screen"
}
# The pixels in which two screenshots differ within the boxes given (four numbers each).
shot_difference() { # A.bmp B.bmp X0 Y0 X1 Y1 [X0 Y0 X1 Y1 ...]
  python3 - "$@" <<'PY'
import sys
def read(name):
    data = open(name, "rb").read()
    off = int.from_bytes(data[10:14], "little")
    w = int.from_bytes(data[18:22], "little", signed=True)
    h = int.from_bytes(data[22:26], "little", signed=True)
    stride = (w * 3 + 3) & ~3
    rows = []
    for y in range(abs(h)):
        src = (abs(h) - 1 - y) if h > 0 else y
        rows.append(data[off + src * stride:off + src * stride + w * 3])
    return w, abs(h), rows
wa, ha, a = read(sys.argv[1])
wb, hb, b = read(sys.argv[2])
if (wa, ha) != (wb, hb):
    print(1 << 30)
    sys.exit()
n = 0
for i in range(3, len(sys.argv), 4):
    x0, y0, x1, y1 = map(int, sys.argv[i:i + 4])
    for y in range(max(y0, 0), min(y1, ha)):
        for x in range(max(x0, 0), min(x1, wa)):
            n += a[y][3 * x:3 * x + 3] != b[y][3 * x:3 * x + 3]
print(n)
PY
}
# The centre of line ROW (from 0) of text list CONTROL of panel PANEL in GUICG.
list_row() { # PANEL CONTROL ROW
  local x0 y0 x1 y1
  read -r x0 y0 x1 y1 <<<"$(box GUICG "$1" "$2")"
  echo $(((x0 + x1) / 2)) $((y0 + 2 + $3 * 17 + 8))
}
click_list_row() { # PANEL CONTROL ROW
  local sBefore
  sBefore=$(picture)
  pointer_to $(list_row "$@") "line $3 of GUICG $1 $2"
  "$XPROBE" --title "$TITLE" button 1 down button 1 up changed "$sBefore" "$PATIENCE" $WHOLE rest 2 $WHOLE >/dev/null \
    || fail "the window did not change after the click on line $3 of GUICG $1 $2"
}
# The key map's Quick Save, sent again while the game refuses it, until the log's SaveGame line;
# then SaveProbe's reading of the quick save into WORK/NAME.txt.
quick_save() { # NAME
  local nEnd=$((SECONDS + PATIENCE)) nRefused i nSaves
  nSaves=$(grep -c '^SaveGame' "$LOG")
  leave_enemies_sight
  while ((SECONDS < nEnd)); do
    nRefused=$(grep -c '^TKMain: no save' "$LOG")
    "$XPROBE" --title "$TITLE" key "$(quick_save_key)" >/dev/null || fail "the quick save key could not be sent"
    for ((i = 0; i < PATIENCE * 10; i++)); do
      [ "$(grep -c '^SaveGame' "$LOG")" -gt "$nSaves" ] && break 2
      [ "$(grep -c '^TKMain: no save' "$LOG")" -gt "$nRefused" ] && break
      sleep 0.1
    done
    sleep 0.5
  done
  wait_more_lines "$LOG" '^SaveGame' "$nSaves" "$PATIENCE" || fail "no SaveGame line after the quick save key"
  local sSave
  sSave=$(ls -d "$RUN"/save/*-Quick-Save 2>/dev/null | head -n 1)
  [ -n "$sSave" ] || fail "no quick save folder: $(ls "$RUN/save")"
  "$SAVEPROBE" "$sSave" >"$WORK/$1.txt" || fail "SaveProbe could not read $sSave"
  cat "$WORK/$1.txt"
}
# The start screen once more: the base campaign and its reminder.
restart() {
  start
  click START 7 2
  wait_for "$LOG" 'CScreenStart: popup 9' "$PATIENCE" || fail "the reminder did not open"
  click START 9 2
}
# A 2DA table of the demo's rules as "ROW COLUMN VALUE" lines.
table() { # NAME
  python3 - "$SOURCE/rules/$1.2da" <<'PY'
import sys
lines = [l.split() for l in open(sys.argv[1]).read().splitlines()[2:] if l.strip()]
head = lines[0]
for row in lines[1:]:
    for name, value in zip(head, row[1:]):
        print(row[0], name, value)
PY
}

# The demo's mage spells of spell level LEVEL in the order the spell popup shows them (by name,
# then resource name), one a line: "BUTTON RESREF SCHOOL" (buttons 2 onward).
spell_buttons() { # LEVEL
  python3 - "$SOURCE" "$1" <<'PY'
import glob, json, os, sys
source, level = sys.argv[1], int(sys.argv[2])
names = {}
for f in glob.glob(os.path.join(source, "tlk", "*.json")):
    for e in json.load(open(f)).get("strings", []):
        names.setdefault(e["id"], e["text"])
spells = []
for f in glob.glob(os.path.join(source, "records", "spwi", "*.json")):
    r = json.load(open(f))
    resref = os.path.basename(f)[:-5].upper()
    if r["level"] == level and resref[4:] not in ("402", "802"):
        spells.append((names.get(r["name"], ""), resref, r["school"]))
for i, (name, resref, school) in enumerate(sorted(spells)):
    print(i + 2, resref, school)
PY
}
# Checks SaveProbe's abilities line of member MEMBER in FILE against the demo's tables for race
# RACE and class or kit row CLASS: each score within the race's bounds moved by its adjustment and
# not below the class's minimum, a total of at least 75.
check_abilities() { # FILE MEMBER RACE CLASS
  python3 - "$SOURCE/rules" "$@" <<'PY' || fail "the scores of $1 are outside the demo's tables"
import sys
rules, probe, member, race, cls = sys.argv[1:6]
def table(name):
    lines = [l.split() for l in open(f"{rules}/{name}.2da").read().splitlines()[2:] if l.strip()]
    return {row[0]: dict(zip(lines[0], map(int, row[1:]))) for row in lines[1:]}
req, adj, creq = table("abracerq"), table("abracead"), table("abclasrq")
line = next(l.split() for l in open(probe) if l.startswith(f"abilities {member} "))
scores = dict(zip(line[2::2], map(int, line[3::2])))
total = 0
for name, short in (("STR", "str"), ("DEX", "dex"), ("CON", "con"), ("INT", "int"), ("WIS", "wis"), ("CHR", "cha")):
    value = scores[short]
    low = max(req[race]["MIN_" + name] + adj[race]["MOD_" + name], creq[cls]["MIN_" + name])
    high = req[race]["MAX_" + name] + adj[race]["MOD_" + name]
    total += value
    if not low <= value <= high:
        sys.exit(f"{short} {value} outside {low}..{high}")
if total < 75:
    sys.exit(f"the total {total} is below 75")
print(f"abilities within the tables of {race} {cls}, total {total}")
PY
}
# SaveProbe's known mage spells of member MEMBER in FILE: "LEVEL RESREF" lines, sorted.
known_spells() { # FILE MEMBER
  awk -v m="$2" '$1 == "known" && $2 == m && $3 == "mage" { print $4, toupper($5) }' "$1" | sort
}

prepare_run
start

# ---- first start: the fighter with a kit -------------------------------------------------------
click START 8 2
click START 7 2
click START 9 2
click START 0 0
click START 0 0
# Gender: male (button 2), Done, the portrait's Done. Race: human (button 2).
click GUICG 0 0; click GUICG 1 2; click GUICG 1 0; click GUICG 11 0
click GUICG 0 1; click GUICG 8 2; click GUICG 8 0
# Class: fighter (button 2): the kit popup, its second row (a kit), Done. Alignment: button 2.
click GUICG 0 2; click GUICG 2 2; click GUICG 22 2; click GUICG 22 7
click GUICG 0 3; click GUICG 3 2; click GUICG 3 0
# Abilities: the six score labels (and the points label) in the screenshots.
click GUICG 0 4
SCORES=()
for nLabel in 3 4 5 6 7 8; do SCORES+=($(box GUICG 4 $((0x10000000 + nLabel)))); done
POINTS=$(box GUICG 4 $((0x10000002)))
click GUICG 4 2
click GUICG 4 37
shot stored
click GUICG 4 2
shot rerolled
click GUICG 4 38
shot recalled
nDiff=$(shot_difference "$WORK/stored.bmp" "$WORK/recalled.bmp" "${SCORES[@]}")
[ "$nDiff" = 0 ] || fail "the scores after Recall differ from those after Store in $nDiff pixels (see $WORK/stored.bmp, $WORK/recalled.bmp)"
nDiff=$(shot_difference "$WORK/stored.bmp" "$WORK/rerolled.bmp" "${SCORES[@]}")
[ "$nDiff" -gt 0 ] || fail "the second roll shows the stored scores"
echo "abilities: Recall brings back the stored scores; the second roll differed in $nDiff pixels"
# One point down (the first score whose minus takes one: the points label changes) and up again.
sPoints=$(hash_box $POINTS)
nMoved=
for nMinus in 17 19 21 23 25 27; do
  click GUICG 4 "$nMinus"
  rest_pointer
  if [ "$(hash_box $POINTS)" != "$sPoints" ]; then nMoved=$nMinus; break; fi
done
[ -n "$nMoved" ] || fail "no score's minus took a point"
click GUICG 4 $((nMoved - 1))
shot moved
nDiff=$(shot_difference "$WORK/recalled.bmp" "$WORK/moved.bmp" "${SCORES[@]}" $POINTS)
[ "$nDiff" = 0 ] || fail "a point moved down and up changed the scores in $nDiff pixels (see $WORK/moved.bmp)"
click GUICG 4 0
# Skills: the record screen's level-up popup, the proficiency points spent, Done.
click GUICG 0 5; spend_level_up_points
# Appearance: the colour popup; a part, a swatch; the doll's rectangle changes and stays.
click GUICG 0 6
DOLL=$(box GUICG 13 1)
shot doll-before
click GUICG 13 2
click GUICG 14 5
shot doll-after
shot doll-next
nDiff=$(shot_difference "$WORK/doll-before.bmp" "$WORK/doll-after.bmp" $DOLL)
[ "$nDiff" -gt 0 ] || fail "the paper doll did not change with the swatch (see $WORK/doll-after.bmp)"
nSame=$(shot_difference "$WORK/doll-after.bmp" "$WORK/doll-next.bmp" $DOLL)
[ "$nSame" = 0 ] || fail "the paper doll changed from one frame to the next in $nSame pixels"
echo "appearance: the swatch changed $nDiff pixels of the paper doll, the next frame the same"
click GUICG 13 0
# The sound list: line 0 is "Default", line 2 the folder's second set.
click_list_row 19 45 2
shot sounds
click GUICG 19 0
# Name, Accept, the world, Quick Save.
click GUICG 0 7; click GUICG 5 2; act type "$FIGHTER"; click GUICG 5 0
click GUICG 0 8
wait_for "$LOG" 'Game: DMAR01 .* party DMRECRUIT' "$PATIENCE" || fail "no status line of the new game"
quick_save fighter
P=$WORK/fighter.txt
grep -qx 'party 1' "$P" || fail "the party is not the one new member"
grep -qx "member 0 name \"$FIGHTER\" script DMRECRUIT" "$P" || fail "no member named $FIGHTER"
grep -qx 'experience 0 89000' "$P" || fail "the fighter's experience is not 89,000: $(grep '^experience' "$P")"
# The kit popup's second row: the fighter kit list's row 1, a KitList row n, kit value 0x4000 | n.
nKitRow=$(awk 'NR > 3 && $1 == 1 { print $2 }' "$SOURCE/rules/klfightr.2da")
sKitLabel=$(awk -v n="$nKitRow" 'NR > 3 && $1 == n { print $2 }' "$SOURCE/rules/kitlist.2da")
grep -Eqx "kit 0 0x[0-9a-fA-F]{4} $(printf '0x%04X' $((0x4000 | nKitRow)))" "$P" \
  || fail "the fighter's kit is not $sKitLabel (0x4000 | $nKitRow): $(grep '^kit' "$P")"
check_abilities "$P" 0 HUMAN "$sKitLabel"
# The level-up popup's Done needs every point spent: at least the first level's slots are.
nFirst=$(awk '$1 == "FIGHTER" { print $2 }' "$SOURCE/rules/profs.2da")
nSpent=$(awk '$1 == "proficiency" && $2 == 0 { n += $4 } END { print n + 0 }' "$P")
[ "$nSpent" -ge "$nFirst" ] || fail "the fighter spent $nSpent proficiency points, fewer than the first level's $nFirst"
echo "fighter: kit $sKitLabel, 89,000 experience, $nSpent proficiency points spent"
stop_cleanly

# ---- second start: the specialist mage, exported -----------------------------------------------
restart
# Multiplayer, Create Character: generation for the characters folder.
click START 0 1
click START 0 2
click GUICG 0 0; click GUICG 1 3; click GUICG 1 0; click GUICG 11 0
click GUICG 0 1; click GUICG 8 3; click GUICG 8 0
# Mage (button 7): the school popup; the demo's school (school 3, kit 0x100, button 4: a school
# elves may take), Done.
click GUICG 0 2; click GUICG 2 7; click GUICG 12 4; click GUICG 12 0
shot school
click GUICG 0 3; click GUICG 3 2; click GUICG 3 0
click GUICG 0 4; click GUICG 4 0
# Skills: the level-up popup; back on the generation screen the spell popup opens at level 1.
click GUICG 0 5; spend_level_up_points
SCHOOL=3
mapfile -t aSpells < <(spell_buttons 1)
aOther=()
nSchoolButton=
for sLine in "${aSpells[@]}"; do
  read -r nButton _ nSchool <<<"$sLine"
  if [ "$nSchool" = "$SCHOOL" ]; then nSchoolButton=${nSchoolButton:-$nButton}; else aOther+=("$nButton"); fi
done
[ -n "$nSchoolButton" ] && [ "${#aOther[@]}" -ge 8 ] || fail "the demo has no school spell and eight others at level 1"
shot spells-empty
for nButton in "${aOther[@]:0:7}"; do click GUICG 7 "$nButton"; done
# The eighth of another school is refused: its button looks as before.
EIGHTH=$(box GUICG 7 "${aOther[7]}")
click GUICG 7 "${aOther[7]}"
shot spells-refused
nDiff=$(shot_difference "$WORK/spells-empty.bmp" "$WORK/spells-refused.bmp" $EIGHTH)
[ "$nDiff" = 0 ] || fail "the eighth spell of another school was taken ($nDiff pixels of its button changed)"
nDiff=$(shot_difference "$WORK/spells-empty.bmp" "$WORK/spells-refused.bmp" $(box GUICG 7 "${aOther[0]}"))
[ "$nDiff" -gt 0 ] || fail "the first spell taken does not show as chosen"
click GUICG 7 "$nSchoolButton"
click GUICG 7 0
# Level 2: the automatic button fills it and every further level.
click GUICG 7 30
shot after-spells
# Appearance, name, Accept: the export popup, the file name typed, Done.
click GUICG 0 6; click GUICG 13 0; click GUICG 19 0
click GUICG 0 7; click GUICG 5 2; act type "$MAGE"; click GUICG 5 0
click GUICG 0 8
click GUICG 21 7; act type "$FILE"; click GUICG 21 0
wait_for "$LOG" 'activated, menu mode 2' "$PATIENCE" || fail "the start screen's multiplayer page did not come back"
sChr=$(ls "$RUN/characters" 2>/dev/null | grep -ix "$FILE.CHR" | head -n 1)
[ -n "$sChr" ] || fail "the characters folder holds no $FILE.CHR: $(ls "$RUN/characters" 2>&1)"
stop_cleanly
M=$WORK/mage.txt
"$SAVEPROBE" --character "$RUN" "$FILE" >"$M" || fail "SaveProbe could not read $FILE.CHR"
cat "$M"
grep -Eq "^character .* name \"$MAGE\"" "$M" || fail "$FILE.CHR does not hold the name $MAGE"
# The school's kit (school 3: 0x100); at every spell level the specialist's picks, one at least of
# the school, never SPWI402.
grep -Eqx "kit 0 0x[0-9a-fA-F]{4} 0x0100" "$M" || fail "the mage's kit is not the school's 0x100: $(grep '^kit' "$M")"
# (The class's own abilities may grant a spell besides, not one of the popup's SPWI spells.)
known_spells "$M" 0 >"$WORK/mage-known.txt"
grep ' SPWI' "$WORK/mage-known.txt" >"$WORK/mage-learnt.txt"
grep -q ' SPWI402$' "$WORK/mage-learnt.txt" && fail "the mage knows SPWI402"
nLevels=$(awk '{ print $1 }' "$WORK/mage-learnt.txt" | sort -u | wc -l)
[ "$nLevels" -ge 2 ] || fail "the mage knows spells of $nLevels levels: $(cat "$WORK/mage-learnt.txt")"
for nLevel in $(awk '{ print $1 }' "$WORK/mage-learnt.txt" | sort -u); do
  nKnown=$(awk -v l="$nLevel" '$1 == l' "$WORK/mage-learnt.txt" | wc -l)
  nOwn=0
  for sSpell in $(awk -v l="$nLevel" '$1 == l { print $2 }' "$WORK/mage-learnt.txt"); do
    [ "$(python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['school'])" "$SOURCE/records/spwi/${sSpell,,}.json")" = "$SCHOOL" ] \
      && nOwn=$((nOwn + 1))
  done
  # A specialist's picks by spell level: the mage's 7, 6, 5, 5, 4, 4, 3, 2, 2 and one more.
  nPicks=$(echo 8 7 6 6 5 5 4 3 3 | cut -d' ' -f"$nLevel")
  [ "$nKnown" = "$nPicks" ] || fail "the mage knows $nKnown spells of level $nLevel, not the specialist's $nPicks"
  [ "$nOwn" -ge 1 ] || fail "the mage knows no spell of the school at level $nLevel"
done
echo "mage: kit 0x100, $nLevels spell levels each with the specialist's picks, one of the school at least, no SPWI402"

# ---- third start: the file imported into a new game --------------------------------------------
restart
click START 0 0
click START 0 0
# Import: the source popup's character files, the file's line, Done: generation at appearance.
click GUICG 0 13
click GUICG 24 1
nLine=$(ls "$RUN/characters" | sed -n 's/\.[Cc][Hh][Rr]$//p' | tr a-z A-Z | sort | grep -nx "$FILE" | cut -d: -f1)
[ -n "$nLine" ] || fail "no line of $FILE in the characters folder's list"
click_list_row 20 2 $((nLine - 1))
shot import-list
click GUICG 20 0
# The summary shows the file's character with the appearance step next: the appearance (its
# colours and sound set as the file has them), the name step (the file's name in its field), Accept.
shot imported
click GUICG 0 6; click GUICG 13 0; click GUICG 19 0
click GUICG 0 7; click GUICG 5 0
click GUICG 0 8
wait_for "$LOG" 'Game: DMAR01 .* party' "$PATIENCE" || fail "no status line of the new game"
quick_save imported
I=$WORK/imported.txt
grep -qx 'party 1' "$I" || fail "the party is not the one imported member"
grep -Eq "^member 0 name \"$MAGE\"" "$I" || fail "no member named $MAGE"
known_spells "$I" 0 >"$WORK/imported-known.txt"
cmp -s "$WORK/mage-known.txt" "$WORK/imported-known.txt" || fail "the imported member's spells differ from the file's: $(diff "$WORK/mage-known.txt" "$WORK/imported-known.txt")"
[ "$(grep '^kit ' "$I")" = "$(grep '^kit ' "$M")" ] || fail "the imported member's kit differs from the file's"
[ "$(grep '^experience ' "$I")" = "$(grep '^experience ' "$M")" ] || fail "the imported member's experience differs from the file's"
[ "$(grep '^abilities ' "$I")" = "$(grep '^abilities ' "$M")" ] || fail "the imported member's scores differ from the file's"
echo "import: $MAGE in the party with the file's spells, kit, experience and scores"
stop_cleanly

echo PASS
