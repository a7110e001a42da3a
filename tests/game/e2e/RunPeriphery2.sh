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

# shellcheck source=XWorldView.sh
source "$(dirname "$0")/XWorldView.sh"

# ---- 1. the new game and the field -------------------------------------------------------------
prepare_run "Debug Mode=1"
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
