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
#   4  Time stop: the mage alone, sent down the field with the view following her, casts Still
#      Hour (DMTMSTOP) as her quick spell: the view turns grey but for her, two looks 15 frames
#      apart show the lamp DMLamp3 and the rest of the view unchanged and the walker DMWALKER's
#      sequence stands; after the stop the colours come back and the walker goes on.
#   5  The area script's steps (DM_STEP 1 to 7): the screen fades to black and back; the lamp
#      burns in its blue palette; it stands on one frame; the spark DMSPARKV is drawn where the
#      party came in; each member's experience line; the digger DMDIGGER comes up, sinks into its
#      hole (sequence 15) and comes up again (sequence 14); the walker lies down and gets up.
#   6  Tracking: the mage casts Trail Sense (DMTRACK): the field's tracking text in the message
#      window.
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
# STEPS: the last of steps 4 to 6 to run (the thread checker's run stops after the time stop).
STEPS=${STEPS:-6}
# shellcheck source=XWindowWalk.sh
source "$(dirname "$0")/XWindowWalk.sh"
# shellcheck source=XPointer.sh
source "$(dirname "$0")/XPointer.sh"

# shellcheck source=XWorldView.sh
source "$(dirname "$0")/XWorldView.sh"

# The number of pixels of box X0 Y0 X1 Y1 in which two grabs differ.
box_difference() {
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
print(sum(1 for y in range(y0, y1) for x in range(x0, x1)
          if a[(y * wa + x) * 3:(y * wa + x) * 3 + 3] != b[(y * wb + x) * 3:(y * wb + x) * 3 + 3]))
PY
}
# The share (percent) of the viewport's pixels with a colour (channels more than 24 apart) in a
# screenshot or grab, and their number.
colour_share() {
  PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$E2E_DIR" python3 - "$1" $VIEW_X0 $VIEW_Y0 $VIEW_X1 $VIEW_Y1 <<'PY'
import sys
from ShotRows import load
w, rows = load(sys.argv[1])
x0, y0, x1, y1 = map(int, sys.argv[2:6])
n = 0; total = 0
for y in range(y0, min(y1, len(rows))):
    r = rows[y]
    for x in range(x0, min(x1, w)):
        c = r[x * 3:x * 3 + 3]
        total += 1
        if max(c) - min(c) > 24:
            n += 1
print(n * 100 // max(total, 1), n)
PY
}
# A key until LOG holds one line more of LINE than before, sent again while none comes (a key
# the window did not take), within SECONDS (default 15) each time.
key_until() { # KEY LINE WHAT [SECONDS]
  local sKey=$1 sLine=$2 sWhat=$3 nWait=${4:-15} nBefore nTry
  nBefore=$(count_lines "$sLine")
  for ((nTry = 0; nTry < 5; nTry++)); do
    "$XPROBE" --title "$TITLE" move 400 300 key "$sKey" >/dev/null || fail "$sWhat could not be sent"
    wait_more "$sLine" "$nBefore" "$nWait" && return 0
  done
  fail "$sWhat: no new line \"$sLine\" in Tavrel.log"
}
# A double click at X Y: two clicks, each followed by a move of the pointer one pixel aside and
# the window's drawing of it, in one probe, so that both reach the game within the double click's
# frames.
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
# The selected mage's quick spell 0 set to SPELL as a player sets it: Shift+F4 opens the choice of
# her memorised spells (state 102), whose log lines name each entry's spell with its function
# key; that key takes it and the bar comes back (state 1).
choose_quick_spell() { # SPELL
  local nChoices sKey
  nChoices=$(count_lines '^COmnButtonArray: state 102$')
  "$XPROBE" --title "$TITLE" move 400 300 keydown Shift >/dev/null || fail "Shift could not be held"
  key_until F4 '^COmnButtonArray: state 102$' "Shift+F4"
  "$XPROBE" --title "$TITLE" keyup Shift >/dev/null || fail "Shift could not be released"
  sKey=$(awk -v n="$nChoices" -v spell="$1" '/^COmnButtonArray: state 102$/ { if (++seen > n) { open = 1 }; next }
    open && /^COmnButtonArray: choice / { if ($4 == spell) { print $3; exit } ; next }
    open && /^COmnButtonArray: / { exit }' "$LOG")
  [ -n "$sKey" ] || fail "the spell choice has no entry of $1: $(grep -E '^COmnButtonArray: choice ' "$LOG" | tr '\n' ' ')"
  key_until "$sKey" '^COmnButtonArray: state 1$' "$sKey ($1) in the spell choice"
}

# ---- 1. the new game and the field -------------------------------------------------------------
# The demo's menagerie round (which sets the field's creatures' sequences) and the party's banter
# (a conversation would hold the world) off.
prepare_run "Debug Mode=1" "Demo Menagerie=0" "Demo Banter=0"
start_new_game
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

# ---- 4. time stop ------------------------------------------------------------------------------
# The mage alone selected (key 2) is sent down the field and the view follows her by two double
# clicks on the ground (each centres the view on the point clicked): from the area's top-left
# corner (the view at 0, 0) window (400, 500) is area (336, 500), window (400, 400) then area
# (336, 645), and the view stands at (0, 390). The lamp (area 176, 600) stands at window (240, 210).
key_until 2 '^COmnButtonArray: state 1$' "key 2 (the mage)"
double_click 400 500 "the field below the party"
sleep 1
double_click 400 400 "the field by the lamp"
"$XPROBE" --title "$TITLE" rest 10 $WHOLE >/dev/null
LAMP_BOX="224 170 256 216"
# lamp_moves SECONDS: TRUE when the lamp's box changes within SECONDS (its flame runs through four
# frames over and over while time runs).
lamp_moves() { "$XPROBE" --title "$TITLE" hash $LAMP_BOX changed - "$1" $LAMP_BOX >/dev/null 2>&1; }
lamp_moves "$PATIENCE" || fail "the lamp's flame does not flicker before the time stop"
shot before-stop
read -r nColourBefore _ <<<"$(colour_share "$WORK/before-stop.bmp")"
# Her quick spell 0 set to Still Hour (DMTMSTOP) through the choice of her memorised spells
# (Shift+F4), as the creatures run sets hers, then cast with F4.
choose_quick_spell DMTMSTOP
key_until F4 '^Message: Brenna Vask \| Casts Still Hour' "F4 (Still Hour)" "$PATIENCE"
# The world turns grey but for the caster: most of the view without colour, her colours left.
for ((i = 0; i < PATIENCE; i++)); do
  shot stopped
  read -r nColour nColourPixels <<<"$(colour_share "$WORK/stopped.bmp")"
  ((nColour <= 10)) && break
  sleep 0.5
done
((nColour <= 10)) || fail "the view did not turn grey in the time stop: $nColour% of it has colour ($nColourBefore% before; see $WORK/stopped.bmp)"
((nColourPixels >= 60)) || fail "the caster lost her colours in the time stop: $nColourPixels coloured pixels (see $WORK/stopped.bmp)"
# Two looks 15 frames apart, taken as soon as the view is grey (the stop lasts 10 s of game time,
# which runs on while this script works): nothing but the mage moves; the lamp on the same frame.
grab stop-a
nWalkerLines=$(count_lines '^TKMain: DMWALKER sequence ')
sleep 0.5
grab stop-b
# The second look still in the stop: the view still grey.
read -r nColourB _ <<<"$(colour_share "$WORK/stop-b.ppm")"
((nColourB <= 10)) || fail "the time stop was over before the second look ($nColourB% coloured; see $WORK/stop-b.ppm)"
nLamp=$(box_difference "$WORK/stop-a.ppm" "$WORK/stop-b.ppm" $LAMP_BOX)
((nLamp == 0)) || fail "the lamp changed $nLamp pixels in the time stop (see $WORK/stop-a.ppm, $WORK/stop-b.ppm)"
nStill=$(changed_cells "$WORK/stop-a.ppm" "$WORK/stop-b.ppm")
((nStill <= 3)) || fail "$nStill% of the view's cells changed in the time stop (see $WORK/stop-a.ppm, $WORK/stop-b.ppm)"
[ "$(count_lines '^TKMain: DMWALKER sequence ')" = "$nWalkerLines" ] || fail "the walker changed his sequence in the time stop"
echo "4: the world stood grey ($nColour% coloured, the mage's $nColourPixels pixels; $nStill% of the cells changed)"
# After the stop (10 s of game time) the colours come back and the walker goes on.
for ((i = 0; i < PATIENCE; i++)); do
  sleep 1
  shot after-stop
  read -r nColour _ <<<"$(colour_share "$WORK/after-stop.bmp")"
  ((nColour * 100 >= nColourBefore * 90)) && break
done
((nColour * 100 >= nColourBefore * 90)) || fail "the colours did not come back after the time stop ($nColour%, $nColourBefore% before)"
wait_more '^TKMain: DMWALKER sequence ' "$nWalkerLines" "$PATIENCE" || fail "the walker did not go on after the time stop"
lamp_moves "$PATIENCE" || fail "the lamp's flame does not flicker again after the time stop"
echo "4: after the stop the world has its colours ($nColour%), the lamp flickers and the walker walks on"

# ---- 5. the area script's steps -----------------------------------------------------------------
if ((STEPS >= 5)); then
  # Each step runs once its global is set; the step's lines and pictures come within PATIENCE.
  dm_step() { console "CLUAConsole:new():SetGlobal(\"DM_STEP\",\"GLOBAL\",$1)"; }
  # 1: the screen fades to black and comes back.
  nBright=$(brightness "$WORK/after-stop.bmp")
  dm_step 1
  for ((i = 0; i < PATIENCE * 2; i++)); do
    grab step-1-black
    (($(brightness "$WORK/step-1-black.ppm") <= 8)) && break
    sleep 0.5
  done
  ((i < PATIENCE * 2)) || fail "step 1: the screen did not turn black (see $WORK/step-1-black.ppm)"
  for ((i = 0; i < PATIENCE * 2; i++)); do
    grab step-1-back
    nBack=$(brightness "$WORK/step-1-back.ppm")
    ((nBack * 100 >= nBright * 90)) && break
    sleep 0.5
  done
  ((nBack * 100 >= nBright * 90)) || fail "step 1: the screen did not come back ($nBack, $nBright before)"
  echo "5.1: the screen went black and came back ($nBack)"
  # 2: the lamp's flame and post in the blue palette: blue pixels in its box, none before (its
  # own palette is brown and yellow).
  BLUE='b>r+24,b>g+12'
  read -r _ nBlue <<<"$("$XPROBE" --title "$TITLE" count $LAMP_BOX "$BLUE")"
  ((nBlue == 0)) || fail "step 2: the lamp had $nBlue blue pixels before its new palette"
  dm_step 2
  "$XPROBE" --title "$TITLE" until-count "$PATIENCE" ge 40 $LAMP_BOX "$BLUE" >/dev/null \
    || { grab step-2; fail "step 2: the lamp is not drawn in its blue palette (see $WORK/step-2.ppm)"; }
  shot step-2
  echo "5.2: the lamp burns blue"
  # 3: the lamp frozen: its box stays as it is for 2 s (once the step has had a second to run),
  # and two looks 15 frames apart show it unchanged.
  lamp_moves "$PATIENCE" || fail "step 3: the lamp's flame does not flicker before the step"
  dm_step 3
  sleep 1
  lamp_moves 2 && fail "step 3: the frozen lamp's flame flickered"
  grab step-3-a
  sleep 0.5
  grab step-3-b
  nLamp=$(box_difference "$WORK/step-3-a.ppm" "$WORK/step-3-b.ppm" $LAMP_BOX)
  ((nLamp == 0)) || fail "step 3: the frozen lamp changed $nLamp pixels (see $WORK/step-3-a.ppm, $WORK/step-3-b.ppm)"
  echo "5.3: the lamp stands on one frame"
  # 4: the spark where the party came in (area 96, 640: window 160, 250): pale pixels there.
  SPARK_BOX="130 220 190 280"
  PALE='r>=200,g>=200,b>=200'
  read -r _ nPale <<<"$("$XPROBE" --title "$TITLE" count $SPARK_BOX "$PALE")"
  dm_step 4
  "$XPROBE" --title "$TITLE" until-count "$PATIENCE" ge $((nPale + 4)) $SPARK_BOX "$PALE" >/dev/null \
    || { grab step-4; fail "step 4: no spark drawn where the party came in (see $WORK/step-4.ppm)"; }
  shot step-4
  echo "5.4: the spark is drawn where the party came in"
  # 5: each member's experience line.
  nGains=$(count_lines '^Message: [^|]+ \| Gains [0-9]+ experience$')
  dm_step 5
  for ((i = 0; i < PATIENCE * 10; i++)); do
    (($(count_lines '^Message: [^|]+ \| Gains [0-9]+ experience$') >= nGains + 4)) && break
    sleep 0.1
  done
  ((i < PATIENCE * 10)) || fail "step 5: not four experience lines: $(grep -E '^Message: [^|]+ \| Gains' "$LOG" | tr '\n' ' ')"
  echo "5.5: every member gained the field quest's experience"
  # 6: the digger comes up, sinks into its hole (sequence 15) and comes up again (sequence 14).
  nDigger=$(count_lines '^TKMain: DMDIGGER sequence ')
  dm_step 6
  wait_for_sequence() { # NAME SEQUENCE FROM
    local nTenths=$((PATIENCE * 10)) k
    for ((k = 0; k < nTenths; k++)); do
      awk -v from="$3" -v pattern="^TKMain: $1 sequence $2 at " '/^TKMain: '"$1"' sequence / && ++n > from && $0 ~ pattern { found = 1; exit }
        END { exit !found }' "$LOG" && return 0
      sleep 0.1
    done
    return 1
  }
  wait_for_sequence DMDIGGER 14 "$nDigger" || fail "step 6: the digger did not come up (sequence 14)"
  nUp=$(count_lines '^TKMain: DMDIGGER sequence ')
  wait_for_sequence DMDIGGER 15 "$nUp" || fail "step 6: the digger did not sink into its hole (sequence 15)"
  nDown=$(count_lines '^TKMain: DMDIGGER sequence ')
  wait_for_sequence DMDIGGER 14 "$nDown" || fail "step 6: the digger did not come up again (sequence 14)"
  echo "5.6: the digger sank into its hole and came up again"
  # 7: the walker lies down (sequence 9, lying) and gets up (sequence 1) after his 30 passes.
  nWalker=$(count_lines '^TKMain: DMWALKER sequence ')
  dm_step 7
  wait_for_sequence DMWALKER 9 "$nWalker" || fail "step 7: the walker did not lie down"
  nLying=$(count_lines '^TKMain: DMWALKER sequence ')
  wait_for_sequence DMWALKER 1 "$nLying" || fail "step 7: the walker did not get up"
  echo "5.7: the walker lay down and got up"
fi

# ---- 6. tracking ---------------------------------------------------------------------------------
if ((STEPS >= 6)); then
  TRACKS='^Message: .*Fresh tracks cross the field: something digs under the grass\.$'
  choose_quick_spell DMTRACK
  nTracks=$(count_lines "$TRACKS")
  key_until F4 '^Message: Brenna Vask \| Casts Trail Sense' "F4 (Trail Sense)" "$PATIENCE"
  wait_more "$TRACKS" "$nTracks" "$PATIENCE" || fail "the field's tracking text is not in the message window"
  echo "6: the field's tracking text is in the message window"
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
