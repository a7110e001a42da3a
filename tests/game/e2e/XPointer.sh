# Shared by the scripts that drive TKMain's window on an X display (RunTKMain.sh and the walks that
# source XWindowWalk.sh), sourced after the caller has defined fail and set XPROBE, TITLE and
# PATIENCE: the pointer brought onto a point, the party walked out of the enemies' sight, and a
# line of the window's text compared with a strip of the engine's font.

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

# A line of text in a window's picture against the strip shell_textstrip drew of it: the fewest
# pixels, per thousand of the strip's light pixels, that differ in lightness (light or not) with
# the strip placed with its top-left corner in the box X0 Y0 X1 Y1, at most DX pixels right of X0
# (the line starts at the control's left and an indent), anywhere down the box. With "dark" after
# the box the picture's ink is the dark pixels (a line written dark on a light ground, its strokes
# drawn bolder than the strip's): the strip's light pixels must be ink there, and the ink in the
# strip's box may be at most twice as much as the strip's.
strip_mismatch() { # PICTURE.ppm STRIP.ppm DX X0 Y0 X1 Y1 [dark]
  local sPlace
  sPlace=$(strip_place "$@") || return 1
  echo "${sPlace##* }"
}
# The same search: "X Y OFF", the window point of the strip's centre where it fits best and its
# mismatch there ("0 0 1000" when it fits nowhere).
strip_place() { # PICTURE.ppm STRIP.ppm DX X0 Y0 X1 Y1 [dark]
  python3 - "$@" <<'PY'
import sys
def read(name):
    data = open(name, "rb").read()
    head = data.split(b"\n", 3)
    w, h = map(int, head[1].split())
    return w, h, head[3]
def light(p, i):
    return p[i] + p[i + 1] + p[i + 2] > 330
bDark = len(sys.argv) > 8 and sys.argv[8] == "dark"
def ink(p, i):
    return light(p, i) != bDark
sw, sh, sp = read(sys.argv[1])
rw, rh, rp = read(sys.argv[2])
nDx = int(sys.argv[3])
x0, y0, x1, y1 = map(int, sys.argv[4:8])
ref = [(x, y) for y in range(rh) for x in range(rw) if light(rp, (y * rw + x) * 3)]
dark = [(x, y) for y in range(rh) for x in range(rw) if not light(rp, (y * rw + x) * 3)]
best = None
for dy in range(0, max(1, y1 - y0 - rh + 1)):
    for dx in range(0, nDx + 1):
        ox, oy = x0 + dx, y0 + dy
        if ox + rw > sw or oy + rh > sh:
            continue
        off = sum(1 for (x, y) in ref if not ink(sp, ((oy + y) * sw + ox + x) * 3))
        extra = sum(1 for (x, y) in dark if ink(sp, ((oy + y) * sw + ox + x) * 3))
        off += max(0, extra - len(ref)) if bDark else extra
        if best is None or off < best[0]:
            best = (off, ox + rw // 2, oy + rh // 2)
if best is None or not ref:
    print(0, 0, 1000)
else:
    print(best[1], best[2], best[0] * 1000 // len(ref))
PY
}
