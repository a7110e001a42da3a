# Shared by the scripts that drive TKMain's window on an X display (RunTKMain.sh and the walks that
# source XWindowWalk.sh), sourced after the caller has defined fail and set XPROBE, TITLE and
# PATIENCE.

# Moves the pointer to window point (X, Y) and returns once the window shows it there. The game
# reads the pointer and then the buttons once an update, on its own thread, and takes a press at
# the place its read found: a move and a click sent together reach it in one pass of its event
# pump when it is slow (a loaded machine, the sanitizers), and the press is then taken at the old
# place. The game draws its pointer where its last read put it, so a picture showing the pointer
# at (X, Y) means the read found it there. The pointer steps one or two pixels aside first and
# then onto the point, each step awaited by a change of the box round the point (a pointer
# already drawn at (X, Y) changes nothing when moved there); a step the window shows no change
# for within a few seconds (a move the window did not take) is sent again, within PATIENCE.
pointer_to() {
  local nX=$1 nY=$2 sWhat=${3:-"window point $1, $2"} nEnd=$((SECONDS + PATIENCE)) nTry=0
  local aBox=($((nX - 8)) $((nY - 8)) $((nX + 16)) $((nY + 16)))
  while ((SECONDS < nEnd)); do
    "$XPROBE" --title "$TITLE" hash "${aBox[@]}" move $((nX + 1 + nTry % 2)) "$nY" changed - 5 "${aBox[@]}" \
      hash "${aBox[@]}" move "$nX" "$nY" changed - 5 "${aBox[@]}" >/dev/null 2>&1 && return 0
    nTry=$((nTry + 1))
  done
  fail "the pointer was not drawn at $sWhat"
}

# The game refuses a save (and a rest) while the party sees an enemy: from the demo's start places
# in DMAR01 it sees Rook, the hostile bandit (area 260, 500), and through the open door the dummy
# in the walled room. The selected members are sent, as a player would take them, to area
# (680, 150) above the room (window 660, 25 of the 800 x 600 window with the new game's view,
# which must still stand at (84, 125)): the room's walls hide the dummy there and Rook is out of
# sight, behind the room's west wall or beyond the sight range (448). The click is sent twice, a
# second apart and a few pixels apart (the game drops a walk order to the very point of the last
# one), in case the first is lost; the caller's save is asked again while the members walk and
# the enemies' sighting runs out.
walk_out_of_sight() {
  local nX
  for nX in 660 668; do
    pointer_to "$nX" 25 "the place out of the enemies' sight"
    "$XPROBE" --title "$TITLE" button 1 down button 1 up >/dev/null || fail "the click out of the enemies' sight could not be sent"
    sleep 1
  done
}
