#!/usr/bin/env bash
# The game end to end on the demo data set: TKMain started in a copy of the set that tkpack builds,
# as a player would start it, and ended as closing the window ends it (SIGTERM).
#
#   RunTKMain.sh CASE [ARG]
#     headless RESOLUTION  start-up to the start screen, SIGTERM, the options written back
#     one-instance         a second start while the first runs returns at once with 0, and so
#                          does a start whose lock cannot be made
#     bad-start            a cut key file, missing talk tables, start-up input the game cannot use
#     xvfb                 the window, its picture and the pointer on an X display, the start
#                          screen's buttons pressed and released, Single Player and Back, Alt+Enter
#     xvfb-1280            the same window at Resolution 1280 (the interface at double size) on a
#                          1600 x 1200 screen
#     session              on an X display: +newgame starts a new game with the demo party, which
#                          walks out of the enemies' sight, where Quick Save writes the save folder, a restart's load screen brings it back, a
#                          third run's save replaces it
#     session-complete     on an X display: +newgame, Quick Save, the side bar's Rest button and
#                          Quick Save again one rest round later; a second start's Multiplayer
#                          page exports a new character (NAME.CHR and NAME.BIO), read back by
#                          SaveProbe's character mode
#     newgame              +newgame: the start area loaded (its dump in the log) and a walk between
#                          its two entry points planned on the path-search thread
#     world                +newgame headless: the game runs on the start area's world screen for
#                          5 s and ends cleanly at SIGTERM
#     effects              +newgame headless: the demo scout is ordered to shoot the straw dummy;
#                          its attack, the first arrow in flight, the dummy's falling hit points
#                          (the last at 0 or below) and its death come in the log in that order,
#                          then a clean end at SIGTERM
#     opcodes              +newgame headless with "Demo Spells=1": the hedge-witch's spells at her
#                          straw man come in the log in order (the poison taking it from 30 to 24
#                          a point at a time, its potion bringing it back to 30 and no higher, the
#                          sleep, the charm, the hold and her invisibility, each with its end;
#                          her hound summoned and gone 8 s later, her snare armed and set off by
#                          Old Ned walking onto it, his hit points lower, the fireball gone),
#                          then a clean end at SIGTERM
#     spells               +newgame headless with "Demo Spells=2": the mage's flame cone, bouncing
#                          lightning bolt, three-missile volley and chain of strikes at the straw
#                          dummy, each cast before its projectile and the projectiles in that
#                          order, the bolt's bounce count, the spark cell playing and done; both
#                          dummies lose hit points to the cone and to the chain; a clean end at
#                          SIGTERM
#     vef                  +newgame headless with "Demo Spells=3": the mage casts the fireball, its
#                          carrier flying with its companion VEF, then the falling star, its
#                          impact and its two effects; then the VEF made at the straw dummy runs
#                          its three components, each line after the one before (each cast
#                          before its projectile's); both dummies lose hit points after the
#                          first cast; a clean end at SIGTERM
#     xvfb-vef             the vef scene on an X display: once the VEF is made at the straw
#                          dummy and its cell runs, the window shows the cell's pale pixels in a
#                          box on the dummy's feet
#     xvfb-spells          the same on an X display: the window differs from a grab before the
#                          first cast within the flame lattice's box while the lattice stands,
#                          and above the first strike column's foot while the column stands
#     scene                +newgame headless: the courier comes into the start area, calls out and
#                          hands over a letter and gold; his line, the gold line and the item line
#                          come in the log once each, then a clean end at SIGTERM
#     xvfb-world           +newgame on an X display: Print Screen writes screenshots of the world
#                          screen; paused, the Right key held and the pointer on the window's
#                          right edge move the view to the right, the Up key held moves it up
#                          and stops at the area's top border, and the window shows the screenshot's picture
#     opengl               +newgame on an X display with "3D Acceleration=1": five seconds of the
#                          game drawn through OpenGL, Print Screen's screenshot a 24-bit BMP of
#                          the game's size, a clean end at SIGTERM
#     lua-scripts          the start and end scripts: the demo's own lines; scripts reaching the
#                          application, an option and a command (its error on standard error);
#                          no scripts; a failing script; a precompiled one; a second start
#     lua-console          on an X display with "Debug Mode=1", +newgame: Ctrl+Space opens the
#                          console line, a line typed there runs with the start script's globals;
#                          a line that never ends is interrupted by SIGTERM
#     xvfb-play            +newgame on an X display: the key map's screenshot key writes
#                          screenshots, the screen's corners are painted, Quick Save shows its line,
#                          after Quick Load the interface round the map is the one before the save,
#                          a line typed into the console in one burst arrives whole
#     xvfb-dialog          +newgame on an X display: the party selected with a box drag, a click on
#                          Idra Fenwick opens her conversation (her line and the numbered replies
#                          in the log), key 1 echoes the reply and shows her next line, Return ends
#                          it; with "Debug Mode=1" the console line reads the lamp count her
#                          script raises, and a second click opens her thanks
#     xvfb-opcodes         +newgame on an X display with the spell scene: the party out of sight, a
#                          quick save with the witch's snare armed (SaveProbe: one area projectile
#                          record), the ring of flame drawn in its radius when Old Ned walks in and
#                          gone once it burns out, a quick load whose snare fires again
#     xvfb-creatures       +newgame on an X display with the archery scene: once the dummy is dead,
#                          key 2 selects the second member, who says her selection line; her first
#                          quick spell set to Lantern Glow on the bar (Shift+F4, then the key
#                          the choice's log line gives it), F4 casts it:
#                          her figure glows, then looks as before once the glow is gone; a
#                          quick save refused with the line naming the enemies in sight, then,
#                          the party out of their sight, a quick save loaded, paused and saved (A), A loaded, paused and saved (B): the
#                          party's records and two creatures of the start area the same byte for
#                          byte in A and B, her spells and the members' slots in A; the
#                          console's CreateCreature of a damaged creature file: one refusal line,
#                          no creature. Without SAVEPROBE (the thread checker's form) it ends
#                          after the first quick save's load
#     xvfb-fight           +newgame on an X display: the party selected with a box drag, a click on
#                          Rook, the hedge bandit, starts the fight (a member's attack line naming
#                          him, attack rolls, his attack line naming a member and his spell's cast
#                          line in the log)
#     xvfb-areaobjects     +newgame on an X display: the party selected with a box drag; a click on
#                          the door closes it (the 142 line, the doorway's pixels change), a
#                          second opens it; a click in the room walks the party in over the trap,
#                          whose global the console line reads as 1; a click on the chest (the
#                          112 line) and on the sign (its text); a sword the console line gives
#                          the first member dragged on the inventory screen to a ground slot;
#                          Quick Save, whose DMAR01 SaveProbe reads (door open, trap sprung, chest
#                          with its potion, a pile with the sword at the member's cell), and the
#                          same lines after Quick Load and a second Quick Save; the view scrolled
#                          to the area's top-right corner, a click on the exit (the 93 line)
#     xvfb-handlers        +newgame on an X display: the party through the start area's exit (the 93
#                          line, the autosave, the loading screen) into DMAR02, all five members
#                          round its Entry1; the pedlar's flight (29) and turn (229), farther
#                          from the party; a click on the warden, key 1: he unbars and opens the
#                          gate (196, 143, its pixels change) and walks through it, his hound
#                          within six cells at each of five readings; a click on the wanderer,
#                          key 1: a sixth portrait; his second talk (key 1, F1), key 1: the
#                          portrait goes; Bren outside the party, the gate open and unlocked,
#                          DM_WARDEN_PASS 2 in the save. Without SAVEPROBE it ends once the gate has opened
#     xvfb-thief           +newgame on an X display with the archery scene: once the dummy is dead,
#                          the party through the exit into DMAR02, whose Quick Save (A) holds the
#                          scout's quiver at 40 less the arrows the log counted, its slot in hand; a
#                          click on Pim Kettleby, key 1: he picks the warden's chest's lock (145
#                          and the picked lock's line), takes its potion (257) and slips away (108)
#                          off the screen; Quick Save (B) without him in DMAR02, the chest unlocked
#                          and empty. Without SAVEPROBE it ends once he has gone from his place
#     xvfb-worldui         +newgame on an X display: key 1 and F1/Escape move the action bar
#                          through its states; a click on the chest opens the container panel,
#                          a click on its first cell moves the potion to the backpack and the
#                          close button closes it; Quick Save's line; Idra's conversation opens
#                          its window (popup 29) and ends; the clock moved to 21:30 plays DAYNITE
#                          and the ground turns to its night tiles; the save holds the potion
#     multiplayer          two headless games on 127.0.0.1, each in its own copy of the set with
#                          the same free UDP port: the host (+host +hostname DEMO +maxplayers 2
#                          +newgame, player Ann) fills the lobby's slots 0-4 with the demo party,
#                          the client (+connect 127.0.0.1 +name Bob) joins, sees the same five
#                          characters, and both enter the world screen in the same area with the
#                          same party; with "Demo Session=1" the host gives DMHERO a potion (the
#                          same slot in both logs) and its mage casts a lightning bolt at the
#                          dummy (the client fires its copy), then the host's hero walks up to
#                          the dummy and strikes it dead: each log tells the death from its own
#                          dummy (the client's from its copy) and the last hit points agree;
#                          then DM_SESSION set on the host: the door opens,
#                          DM_BELL is 7, the view shakes and DMSPARKE stands at the door on both;
#                          the host's leader talks to DMLAMP, the client shows her states and the
#                          reply the host picks, its word for the host 1282 and then -1; the
#                          host's quick save named on both; a clean end at SIGTERM for both.
#                          The host names the run's own master server (MasterServerStandIn.py on
#                          127.0.0.1): its first heartbeat comes before the client starts, the
#                          basic query with a challenge is answered by one packet with the
#                          validate pair of the run's key, the status query by four, and the
#                          host's end sends a state-changed heartbeat; voice chat switched on
#                          says on both that it is not available; the client applies the host's
#                          journal entries of the start area
#     multiplayer-nohost   the client alone against a port where no game listens: the listing's
#                          waits end, the join fails with error 3 on the connection screen, and the
#                          game still ends cleanly at SIGTERM
#     mpservices           host Ann and client Bob (whose set lacks DMAR02's area file) play the
#                          session acts ("Demo Session Acts=1", slots 0-1 Ann's, 2-3 Bob's): both
#                          walk, Bob shuts and opens DMDoor1, takes the chest's potion and drops it
#                          into Ann's hero's backpack, the host's script raises the chapter, Bob
#                          rests, all leave through DMExit1 to DMAR02 (its area file from the
#                          host); each act's lines the same in both logs; Bob's game ends, the host
#                          tells it and walks his first character
#     mpthree              three headless games, Ann hosting, Bob and Cara (slot 3) joining: the
#                          session acts 1, 2 and 6 with the same lines in all three logs; Bob's
#                          game ends, Ann's walks his character and Cara sees it; Ann removes Cara
#                          (KickPlayer), her log tells it and Cara's start screen the lost session
#     mpfaults             the mpservices acts with Bob reaching the host through the fault relay
#                          (RELAY): every act's lines the same in both logs, and the relay's
#                          counts of dropped, delayed and overtaking datagrams each above 0
#     xvfb-mpclick         host (Ann) and client (Bob) each on a virtual X display of its own
#                          (xvfb-run -a twice, XVFB_RUN), the host's lobby aid giving Bob slots 2
#                          and 3: Bob selects his two with a box drag in the session, which comes up
#                          running; his click on the grass walks them there (both logs name the same
#                          cells where each stands), his click on the open door closes it (his
#                          member's 142 line) and the host's screenshot's doorway changes
#     mplobby              host Ann on the X display (+maxplayers 3 keeps her lobby open; "Over
#                          Confirm Everything=1", "Demo Party Gold=100"), client Bob headless:
#                          the host's popup 1 withdraws Bob's permission 7 and grants it again,
#                          popup 2 sets the importing option 1 (Bob's log tells each settings
#                          change); slot 0's portrait opens the summary, whose class line is the
#                          font's "Level 1 Fighter" (TEXTSTRIP); slot 3's ready box cleared, its
#                          popup 3 removes DMBLADE (slot 3 empty and the party gold 100 -> 75 in
#                          both logs); popup 1's kick of Bob and the question: Bob's start screen
#                          shows the lost session, the host's lists no Bob; Bob ends at SIGTERM,
#                          the host by the lobby's Leave and the start screen's Quit
#     mpversion            a client at "Maximum Frame Rate=60" joins a host at 30: refused with
#                          the version check's reason 3 naming both rates, its start screen shows
#                          text 1614, and the host's lobby lists the player, then no longer
#     record               +newgame on an X display with "Over Confirm Everything=1", the party out
#                          of the enemies' sight (a quick save done): the world side bar opens the
#                          hero's record (screenshot A); the statistics popup shows his strongest
#                          foe, favourite weapon and kills; the mage's record has Level Up
#                          disabled; the hero's Level Up shows the summary (B, its first line the
#                          engine's font over the panel's mosaic) and the figures, Escape restores
#                          the record (C equals A), Level Up and Done change only the hit points
#                          there (D); two exports as BRANNOC, the second after the overwrite
#                          question; the rest button's question and the rest; the quit question's
#                          Yes; SaveProbe reads BRANNOC.chr at level 2 with the hit points the
#                          record showed
#     xvfb-wm              on an X display with a window manager: the windowed game has a title bar
#                          at the start and after Alt+Enter twice; the quit question shows (or, with
#                          XVFB_NO_FONTS=1 and no core fonts, cannot show and the window closes)
#     xvfb-chapter         +newgame on an X display with "Debug Mode=1": the console line's
#                          CreateEngine(1) shows the chapter screen with CHPTXT1: its title drawn,
#                          its text rising between two grabs while the title stays; Enter returns
#                          to the world screen
#     xvfb-options         the options screen on an X display: from the start screen Sound (the
#                          music knob to its left end), Gameplay (Weather off, Feedback's GUI
#                          knob one step left), Graphics (brightness to its right end lightens the
#                          frame, Cancel gives the frame back), Return; Movies (the ini's
#                          [MOVIES] names three watched movies, one without description): two
#                          rows and Play disabled, the second row and Play hand RESTCAMP to the
#                          movie player and the screen comes back with Play disabled, Credits
#                          plays ENDCRDIT, Escape the top page: Tavrel.ini holds the
#                          changes and the old brightness; a second start's Sound shows the knob
#                          where the first left it; +newgame, the Options key, Quit, the
#                          question (three buttons once the clock has gone on, else two), Cancel,
#                          Quit, Quit: the start screen's top page; its Quit ends the run
#
# The environment names the programs and folders: TKMAIN, TKPACK, SOURCE (data/demo), WORK (a
# folder of this run's own), for xvfb XPROBE and STARTFRAME, for xvfb-world XPROBE, XKEYHOLD and
# WORLDSHOTS, for opengl XPROBE, for record XPROBE, SAVEPROBE and RECORDSTRIP, for mplobby XPROBE
# and TEXTSTRIP. Every run gets its own copy of the set with Over Confirm Everything=0, Logging On=1, Full Screen=0 and Screen Position 0/0 in
# its Tavrel.ini (and Demo Archery=0 but in the effects case), and its own TMPDIR (the one-instance lock file lives there), so runs in
# parallel never meet. With DEMOSET the set is copied from there instead of built. The waits are bounds: a run goes on as soon as what it waits for is there.
set -uo pipefail

CASE=${1:?case}
: "${TKMAIN:?}" "${TKPACK:?}" "${SOURCE:?}" "${WORK:?}"

# Every TKMain this run started and has not reaped yet; whatever way the script ends, those still
# alive are ended with it, so none outlives the test.
STARTED=()
end_started() {
  local nPid
  for nPid in "${STARTED[@]}"; do
    kill -KILL "$nPid" 2>/dev/null
  done
}

trap end_started EXIT
trap 'exit 1' TERM INT

# The threads' stacks of every TKMain of the run still alive, for a failure that leaves one
# running (a game that stopped answering shows where it waits); bounded, and only where gdb is.
dump_started() {
  local nPid
  command -v gdb >/dev/null || return 0
  for nPid in "${STARTED[@]}"; do
    kill -0 "$nPid" 2>/dev/null || continue
    echo "---- the threads of TKMain $nPid" >&2
    timeout 60 gdb -p "$nPid" -batch -nx -ex "thread apply all bt 30" 2>/dev/null \
      | grep -E '^(Thread|#)' >&2
  done
}

fail() {
  echo "FAIL: $*" >&2
  dump_started
  end_started
  for f in "${RUN:-/nonexistent}"/stderr*.txt "${RUN:-/nonexistent}/Tavrel.log" "${RUN:-/nonexistent}/Tavrel.err"; do
    [ -s "$f" ] && { echo "---- $f" >&2; tail -n 40 "$f" >&2; }
  done
  exit 1
}

# Sets KEY=VALUE under [Program Options] of the ini file FILE, or under [SECTION] when given (the
# key replaced where it stands, else added right after the section's header; the section added
# when the file has none).
set_option() {
  local sKey=$1 sValue=$2 sFile=$3 sSection=${4:-Program Options}
  awk -v key="$sKey" -v value="$sValue" -v section="[$sSection]" '
    function flush() { if (inSection && !done) { print key "=" value; done = 1 } }
    /^\[/ {
      if (inSection) { flush() }
      inSection = (index(tolower($0), tolower(section)) == 1)
      print
      next
    }
    inSection && tolower($0) ~ "^" tolower(key) "[ \t]*=" { if (!done) { print key "=" value; done = 1 } next }
    { print }
    END { if (inSection) { flush() } else if (!done) { print section; print key "=" value } }
  ' "$sFile" >"$sFile.new" && mv "$sFile.new" "$sFile"
}

# The bound of every wait on the game, in seconds: not a measurement but a guard against a hung run,
# far beyond what a machine loaded well past its cores needs under the sanitizers. Each wait goes on
# as soon as what it waits for is there.
PATIENCE=${E2E_PATIENCE:-120}

# The demo set in WORK/set: a copy of DEMOSET when given (the set tkpack built once for all the
# runs, TKMain.e2e.demoset), else built here.
rm -rf "$WORK"
mkdir -p "$WORK"
if [ -n "${DEMOSET:-}" ]; then
  [ -f "$DEMOSET/Tavrel.ini" ] || fail "DEMOSET $DEMOSET holds no demo set"
  cp -R "$DEMOSET" "$WORK/set" || fail "the demo set could not be copied"
else
  "$TKPACK" "$SOURCE" "$WORK/set" >"$WORK/tkpack.txt" 2>&1 || { cat "$WORK/tkpack.txt" >&2; fail "tkpack"; }
fi

# A fresh run folder WORK/NAME from the set, with the run's ini keys and its own TMPDIR.
new_run() {
  RUN=$WORK/$1
  rm -rf "$RUN"
  cp -R "${2:-$WORK/set}" "$RUN"
  mkdir -p "$RUN/tmp"
  set_option "Over Confirm Everything" 0 "$RUN/Tavrel.ini"
  set_option "Logging On" 1 "$RUN/Tavrel.ini"
  set_option "Full Screen" 0 "$RUN/Tavrel.ini"
  set_option "Screen Position X" 0 "$RUN/Tavrel.ini"
  set_option "Screen Position Y" 0 "$RUN/Tavrel.ini"
  # The demo's archery scene (+newgame) only where a case asks for it: it fights in the start area.
  set_option "Demo Archery" 0 "$RUN/Tavrel.ini"
  # No party banter: its conversations start at random and would hold the scenes the runs watch.
  set_option "Demo Banter" 0 "$RUN/Tavrel.ini"
  # The one-time notice of the very first run has been seen: the start screen opens on the campaign
  # choice alone, the frame the window runs compare with.
  set_option "One Time Popup" 1 "$RUN/Tavrel.ini" "Game Options"
}

# make_set_without_area AREA DIR: DIR holds the demo set built by tkpack from a copy of the sources
# whose manifest leaves out AREA's area file (a game there must get it from the host).
make_set_without_area() {
  local sArea=$1 sSet=$2 sSource=$WORK/source-without-$1
  rm -rf "$sSource" "$sSet"
  cp -R "$SOURCE" "$sSource" || fail "the sources could not be copied"
  python3 - "$sSource/dataset.json" "$sArea.ARE" <<'PY' || fail "the manifest without $sArea.ARE could not be written"
import json, sys
sPath, sResource = sys.argv[1], sys.argv[2].upper()
d = json.load(open(sPath))
nLeft = 0
for a in d["archives"]:
    aKept = [g for g in a.get("generated", []) if g.get("resource", "").upper() != sResource]
    nLeft += len(a.get("generated", [])) - len(aKept)
    if "generated" in a:
        a["generated"] = aKept
if nLeft != 1:
    sys.exit("%s found %d times" % (sResource, nLeft))
json.dump(d, open(sPath, "w"), indent=2)
PY
  "$TKPACK" "$sSource" "$sSet" >"$WORK/tkpack-without-$sArea.txt" 2>&1 || { cat "$WORK/tkpack-without-$sArea.txt" >&2; fail "tkpack without $sArea.ARE"; }
  "$TKPACK" --list "$sSet" | grep -qi "$sArea\.ARE" && fail "the set without $sArea.ARE still lists it"
  return 0
}

# Starts TKMain in RUN in the background (PID), standard output and error into RUN/stderrN.txt.
NSTART=0
start() {
  NSTART=$((NSTART + 1))
  (cd "$RUN" && TMPDIR="$RUN/tmp" exec "$TKMAIN" "$@") >"$RUN/stdout$NSTART.txt" 2>"$RUN/stderr$NSTART.txt" &
  PID=$!
  STARTED+=("$PID")
}

# TRUE once FILE matches the extended regular expression, within SECONDS polls of a tenth of a
# second each: on a loaded machine a poll takes longer, so the bound stretches with the load.
wait_for() {
  local sFile=$1 sPattern=$2 nSeconds=$3
  local nTenths=$((nSeconds * 10))
  for ((i = 0; i < nTenths; i++)); do
    [ -f "$sFile" ] && grep -Eq -- "$sPattern" "$sFile" && return 0
    sleep 0.1
  done
  return 1
}

# copy_save FROM TO: a copy of the save folder FROM as TO. The save's files are replaced through
# temporary files that may still come and go after its line (one file after another): the copy
# waits until none is left and is taken again if one came or vanished under it, within PATIENCE.
copy_save() {
  local sFrom=$1 sTo=$2 i
  for ((i = 0; i < PATIENCE * 10; i++)); do
    if ! ls -A "$sFrom" 2>/dev/null | grep -q '^\.tswrite-'; then
      rm -rf "$sTo"
      if cp -R "$sFrom" "$sTo" 2>/dev/null && ! ls -A "$sTo" | grep -q '^\.tswrite-'; then
        return 0
      fi
    fi
    sleep 0.1
  done
  return 1
}

# Keeps the courier Pell out of a run: an empty script in the copy's override stands for the start
# area's, whose only blocks bring him in twelve seconds of game time into a new game. His walk to
# the party, his letter (which takes the first free backpack slot of the member he reaches) and his
# lines would otherwise fall among the steps of a run that is not about him.
no_courier() {
  printf 'SC\nSC\n' >"$RUN/override/DMAR01.BCS" || fail "the start area's script could not be replaced"
}

# The stout straw dummy (DMDUMMY2, 60 pixels behind the dummy, the mage's projectile scene's second
# target) on no side in a run whose scene is not about it: a copy of its creature file from the
# set's archive, allegiance 128, in the copy's override. The run's saves in the start area then
# meet only the enemies they met before it stood there (an enemy in sight refuses a save).
calm_second_dummy() {
  python3 - "$RUN" <<'PYEOF' || fail "DMDUMMY2.CRE could not be made"
import os, struct, sys
run = sys.argv[1]
key = open(os.path.join(run, "Tessel.key"), "rb").read()
assert key[:8] == b"KEY V1  "
nBifs, nRes, offBifs, offRes = struct.unpack_from("<4I", key, 8)
for n in range(nRes):
    name, kind, locator = struct.unpack_from("<8sHI", key, offRes + 14 * n)
    if name.rstrip(b"\0").upper() == b"DMDUMMY2" and kind == 0x3F1:
        break
else:
    sys.exit("no DMDUMMY2.CRE in the key file")
_, offName, nName, _ = struct.unpack_from("<IIHH", key, offBifs + 12 * (locator >> 20))
bif = key[offName:offName + nName].rstrip(b"\0").decode().replace("\\", "/")
path = os.path.join(run, bif)
if not os.path.exists(path):
    path = os.path.join(run, *[p for p in bif.split("/")])
data = open(path, "rb").read()
assert data[:8] == b"BIFFV1  "
nFiles, _, offFiles = struct.unpack_from("<3I", data, 8)
for n in range(nFiles):
    loc, off, size, _ = struct.unpack_from("<4I", data, offFiles + 16 * n)
    if (loc & 0x3FFF) == (locator & 0x3FFF):
        cre = bytearray(data[off:off + size])
        break
else:
    sys.exit("DMDUMMY2.CRE is not in " + bif)
assert cre[:8] == b"CRE V1.0"
cre[0x270] = 128
open(os.path.join(run, "override", "DMDUMMY2.CRE"), "wb").write(cre)
PYEOF
}

# TRUE once FILE has more than COUNT lines matching the extended regular expression, within
# SECONDS polls as wait_for's: for a line the program writes again (a status line, a message).
wait_for_more() {
  local sFile=$1 sPattern=$2 nCount=$3 nSeconds=$4 i
  local nTenths=$((nSeconds * 10))
  for ((i = 0; i < nTenths; i++)); do
    [ -f "$sFile" ] && [ "$(grep -Ec -- "$sPattern" "$sFile")" -gt "$nCount" ] && return 0
    sleep 0.1
  done
  return 1
}

# TRUE once "+newgame" has left the game on the world screen, within SECONDS polls as wait_for's:
# the world screen's status line (the extended regular expression STATUS) logged after the start
# area's walk ("TKMain: path ..."). The new game enters the world screen, the start screen comes
# back for that walk and then selects the world screen again; input sent in between is lost, and
# a box drag begun before the second change ends with it.
wait_new_game() {
  local sStatus=$1 nSeconds=$2
  local nTenths=$((nSeconds * 10))
  for ((i = 0; i < nTenths; i++)); do
    [ -f "$RUN/Tavrel.log" ] && awk -v status="$sStatus" '
      /^TKMain: path / { walked = 1; next }
      walked && $0 ~ status { found = 1; exit }
      END { exit !found }' "$RUN/Tavrel.log" && return 0
    sleep 0.1
  done
  return 1
}

# TRUE once process PID has ended, within SECONDS; its exit code in EXIT_CODE.
wait_exit() {
  local nPid=$1 nSeconds=$2
  local nTenths=$((nSeconds * 10))
  for ((i = 0; i < nTenths; i++)); do
    if ! kill -0 "$nPid" 2>/dev/null; then
      wait "$nPid"
      EXIT_CODE=$?
      local aLeft=() nStarted
      for nStarted in "${STARTED[@]}"; do
        [ "$nStarted" = "$nPid" ] || aLeft+=("$nStarted")
      done
      STARTED=("${aLeft[@]}")
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# The cursor's line once its three BAMs are found (the names in any order).
CURSOR_LINE='3 of 3 cursor BAMs found:( (CURSARW|CURSORS|TOOLSCRL)){3}'

# The cursor stand-in's line (the three cursor BAMs found), then the start screen's.
wait_started() {
  wait_for "$RUN/Tavrel.log" "$CURSOR_LINE" "$PATIENCE" \
    || fail "no line of the cursor naming the three cursor BAMs in Tavrel.log within $PATIENCE s"
  wait_for "$RUN/Tavrel.log" 'activated, menu mode 0' "$PATIENCE" \
    || fail "the start screen was not activated within $PATIENCE s"
  local nCursor nStart
  nCursor=$(grep -En "$CURSOR_LINE" "$RUN/Tavrel.log" | head -n 1 | cut -d: -f1)
  nStart=$(grep -En 'activated, menu mode 0' "$RUN/Tavrel.log" | head -n 1 | cut -d: -f1)
  [ "$nCursor" -lt "$nStart" ] || fail "the start screen was activated before the cursors were loaded"
  # Its first tick opens the campaign choice over the main menu.
  wait_for "$RUN/Tavrel.log" 'CScreenStart: popup 7' "$PATIENCE" \
    || fail "the start screen did not open the campaign choice (popup 7) within $PATIENCE s"
}

# SIGTERM ends the run with exit code 0, no sanitizer report, nothing in Tavrel.err
# but the session header.
stop_cleanly() {
  kill -TERM "$PID" 2>/dev/null || fail "TKMain had already ended"
  wait_exit "$PID" "$PATIENCE" || { kill -KILL "$PID"; fail "TKMain did not end within $PATIENCE s of SIGTERM"; }
  expect_clean_end
}
# The end just waited for (EXIT_CODE) was clean: exit code 0, no sanitizer report, nothing in
# Tavrel.err but the session header.
expect_clean_end() {
  [ "$EXIT_CODE" -eq 0 ] || fail "TKMain ended with exit code $EXIT_CODE"
  if grep -Eq 'Sanitizer|runtime error:' "$RUN/stderr$NSTART.txt"; then
    fail "a sanitizer report"
  fi
  # Opening the logs writes the session header into both; anything else in the error log is a fault.
  if [ -f "$RUN/Tavrel.err" ] && grep -Ev '^$|^-+Start Logging Session-+$' "$RUN/Tavrel.err" | grep -q .; then
    fail "Tavrel.err holds more than the session header"
  fi
}

# The ini holds KEY=VALUE under [Program Options] (keys case-blind, as the game reads them).
expect_option() {
  local sKey=$1 sValue=$2
  local sFound
  sFound=$(awk -v key="$sKey" '
    /^\[/ { inSection = (tolower($0) ~ /^\[program options\]/); next }
    inSection { line = $0; sub(/\r$/, "", line); n = index(line, "=");
      if (n > 0 && tolower(substr(line, 1, n - 1)) == tolower(key)) { print substr(line, n + 1); exit } }
  ' "$RUN/Tavrel.ini")
  if [ -n "$sValue" ]; then
    [ "$sFound" = "$sValue" ] || fail "Tavrel.ini: \"$sKey=$sFound\", expected \"$sKey=$sValue\""
  else
    grep -Eiq "^$sKey=" "$RUN/Tavrel.ini" || fail "Tavrel.ini has no \"$sKey\""
  fi
}

# Every key SaveProgramOptions writes (those of the window: a windowed run keeps BitsPerPixel).
SAVED_KEYS=("Font Name" "Double Byte Character Support" "Drop Capitals" "3D Acceleration" "16Bit Textures"
  "Display Frequency" "Resolution" "Maximum Frame Rate" "Path Search Nodes" "Tooltips" "Translucent Shadows"
  "Sprite Mirror" "Gamma Correction" "Brightness Correction" "Backwards Compatible 3d" "Volume Movie"
  "Volume Music" "Volume Voices" "Volume Ambients" "Volume SFX" "SoftSrcKeyBltFast" "SoftBltFast"
  "SoftSrcKeyBlt" "SoftBlt" "SoftMirrorBlt" "Screen Position X" "Screen Position Y")

headless_env() {
  export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
}

# The window's title.
TITLE="Tavrelgard II - Embervale - Ashcrown"

# The window shows the reference frame (shell_startframe) at RESOLUTION with the pointer at
# (X, Y) and, when given, the campaign choice's button PRESSED shown pressed: the picture is read
# until it is that frame, for at most 5 s (the game draws it within a few frames). With WIGGLE=1
# the pointer is moved off (X, Y) and back before each read: a move sent before the window takes
# pointer events is not seen by the game.
expect_frame() {
  local nResolution=$1 x=$2 y=$3 sWhat=$4 nPressed=${5:-}
  "$STARTFRAME" "$WORK/set" 16 "$nResolution" "$x" "$y" "$WORK/expected.ppm" $nPressed \
    || fail "$sWhat: the reference frame could not be composed"
  local tEnd=$((SECONDS + PATIENCE))
  while ((SECONDS < tEnd)); do
    if [ "${WIGGLE:-0}" = 1 ]; then
      "$XPROBE" --title "$TITLE" move $((x + 1)) "$y" move "$x" "$y" >/dev/null || fail "$sWhat: the move could not be sent"
    fi
    "$XPROBE" --title "$TITLE" grab "$WORK/shown.ppm" >/dev/null || fail "$sWhat: the window could not be read"
    cmp -s "$WORK/expected.ppm" "$WORK/shown.ppm" && return 0
    sleep 0.1
  done
  cp "$WORK/expected.ppm" "$WORK/expected-$sWhat.ppm"
  cp "$WORK/shown.ppm" "$WORK/shown-$sWhat.ppm"
  fail "$sWhat: the window's picture differs from the reference frame (see $WORK/shown-$sWhat.ppm and $WORK/expected-$sWhat.ppm)"
}

# The window keeps showing the reference frame: read ten more times (each read is a round trip
# to the X server, so the game has drawn frames in between).
expect_same_frames() {
  local nResolution=$1 x=$2 y=$3 sWhat=$4
  "$STARTFRAME" "$WORK/set" 16 "$nResolution" "$x" "$y" "$WORK/expected.ppm" || fail "$sWhat: no reference frame"
  for ((i = 0; i < 10; i++)); do
    "$XPROBE" --title "$TITLE" sync grab "$WORK/shown.ppm" >/dev/null || fail "$sWhat: the window could not be read"
    cmp -s "$WORK/expected.ppm" "$WORK/shown.ppm" || fail "$sWhat: a pixel changed"
  done
}

# The bottom 42 rows of the 800 x 600 window, where the console line takes the action bar's
# place: with the pointer resting at the window's centre only the console line changes them.
BOTTOM="0 558 800 600"
bottom() {
  local sHash
  sHash=$("$XPROBE" --title "$TITLE" --wait 30 hash $BOTTOM) || fail "the window could not be read"
  echo "${sHash#hash }"
}
# Sends KEY with MODIFIER (Shift or Ctrl, or "") held down around it, and waits until the bottom
# rows change: the game took the key. With TRIES > 1 the key is sent again while nothing changes
# (a key sent before the window has the keyboard is lost).
send_key() {
  local sModifier=$1 sKey=$2 sWhat=$3 nTries=${4:-1} sBefore nTry
  sBefore=$(bottom)
  for ((nTry = 0; nTry < nTries; nTry++)); do
    if [ -n "$sModifier" ]; then
      "$XPROBE" --title "$TITLE" move 400 300 keydown "$sModifier" >/dev/null || fail "$sModifier could not be held"
    fi
    "$XPROBE" --title "$TITLE" move 400 300 key "$sKey" >/dev/null || fail "$sWhat could not be sent"
    # The probe looks at the rows every 50 ms, for at most 5 s.
    if "$XPROBE" --title "$TITLE" changed "$sBefore" 5 $BOTTOM >/dev/null 2>&1; then
      [ -z "$sModifier" ] || "$XPROBE" --title "$TITLE" keyup "$sModifier" >/dev/null
      return 0
    fi
    [ -z "$sModifier" ] || "$XPROBE" --title "$TITLE" keyup "$sModifier" >/dev/null
  done
  fail "the game did not take $sWhat"
}

# The world screen of a new game on an X display, for the cases that play it with the pointer. The
# new game's view stands at (84, 125) of the start area in the 800 x 600 window (the world view
# starts at x 64): an area point (x, y) is at (x - 20, y - 125) of the window. The game polls the
# pointer and the buttons once an update, so every step waits for what the window shows or the log
# says; each wait is a bound. SHOT is the grabbed picture's file.
#
# The number of pixels of the window, within the box X0 Y0 X1 Y1 (right and bottom exclusive),
# whose red, green and blue meet the condition COND (xprobe's: "r<16,g>=240,b<16", "r>g+24").
count_pixels() {
  local sCount
  sCount=$("$XPROBE" --title "$TITLE" count "$@") || fail "the window could not be read"
  echo "${sCount#count }"
}
# The number of pixels of the box X0 Y0 X1 Y1 (right and bottom exclusive) in which the pictures
# (binary PPM files, the window's grabs) A and B differ.
box_difference() {
  python3 - "$@" <<'PY'
import sys
def read(name):
    data = open(name, "rb").read()
    head = data.split(b"\n", 3)
    width, height = map(int, head[1].split())
    return width, height, head[3]
wa, ha, pa = read(sys.argv[1])
wb, hb, pb = read(sys.argv[2])
x0, y0, x1, y1 = map(int, sys.argv[3:7])
if (wa, ha) != (wb, hb):
    print(1 << 30)
    sys.exit()
n = 0
for y in range(max(y0, 0), min(y1, ha)):
    for x in range(max(x0, 0), min(x1, wa)):
        i = (y * wa + x) * 3
        n += pa[i:i + 3] != pb[i:i + 3]
print(n)
PY
}
# wait_pixels SECONDS OP N X0 Y0 X1 Y1 COND: TRUE once count_pixels of the box and condition
# compares with N by OP (-ge, -lt), within SECONDS; the probe counts every 50 ms.
wait_pixels() {
  local nSeconds=$1 sOp=${2#-} nCount=$3
  shift 3
  "$XPROBE" --title "$TITLE" until-count "$nSeconds" "$sOp" "$nCount" "$@" >/dev/null 2>&1
}
# The pointer brought onto a point before a press (pointer_to).
# shellcheck source=XPointer.sh
source "$(dirname "${BASH_SOURCE[0]}")/XPointer.sh"
# A click at window point (X, Y) once the window shows the pointer there (pointer_to). The pointer
# must then stay there until something shows the game took the click: the caller's next wait.
click_at() {
  pointer_to "$@"
  "$XPROBE" --title "$TITLE" button 1 down button 1 up >/dev/null || fail "the click at ${3:-window point $1, $2} could not be sent"
}
# Opens the world screen's console line (Ctrl+Space) without moving the pointer, Ctrl held until
# the console's popup line: the poll that takes the key has also taken a click sent before it, at
# the pointer's place, so a click's caller that cannot see its effect at once waits on this.
console_here() {
  local nConsole
  nConsole=$(grep -Ec -- '^CScreenWorld: popup 6$' "$RUN/Tavrel.log")
  "$XPROBE" --title "$TITLE" keydown Ctrl key space >/dev/null || fail "Ctrl+Space could not be sent"
  wait_for_more "$RUN/Tavrel.log" '^CScreenWorld: popup 6$' "$nConsole" "$PATIENCE" || fail "Ctrl+Space did not open the console line"
  "$XPROBE" --title "$TITLE" keyup Ctrl >/dev/null || fail "Ctrl could not be let go"
}
# One reading through the world screen's console line: opens the line (with HERE=1 as
# console_here, the pointer left where it is; else Ctrl+Space), types CALL the first time (the line
# keeps its text), runs it (Enter), waits up to SECONDS for one line more of the extended regular
# expression ANSWER in the log, and closes the line again. TRUE when the answer came.
bConsoleTyped=0
console_read() {
  local bHere=$1 sCall=$2 sAnswer=$3 nSeconds=$4 nAnswers bAnswered=0
  nAnswers=$(grep -Ec -- "$sAnswer" "$RUN/Tavrel.log")
  if ((bHere)); then
    console_here
  else
    send_key Ctrl space "Ctrl+Space" 5
  fi
  if ((!bConsoleTyped)); then
    "$XPROBE" --title "$TITLE" type "$sCall" >/dev/null || fail "the console line could not be typed"
    bConsoleTyped=1
  fi
  "$XPROBE" --title "$TITLE" move 400 300 key Return >/dev/null || fail "Enter could not be sent"
  wait_for_more "$RUN/Tavrel.log" "$sAnswer" "$nAnswers" "$nSeconds" && bAnswered=1
  send_key Ctrl space "Ctrl+Space" 5
  ((bAnswered))
}
# The number of lines of LOG (the run's Tavrel.log, set by the run) matching the extended regular
# expression.
count_lines() {
  grep -Ec -- "$1" "$LOG"
}
# Sends KEY (xprobe's name) until LOG holds one line more of LINE than before, sending it again
# while none comes within WAIT seconds (default 15; a key sent before the window has the keyboard
# is lost).
key_until() {
  local sKey=$1 sLine=$2 sWhat=$3 nWait=${4:-15} nBefore nTry
  nBefore=$(count_lines "$sLine")
  for ((nTry = 0; nTry < 5; nTry++)); do
    "$XPROBE" --title "$TITLE" move 400 300 key "$sKey" >/dev/null || fail "$sWhat could not be sent"
    wait_for_more "$LOG" "$sLine" "$nBefore" "$nWait" && return 0
  done
  fail "$sWhat: no new line \"$sLine\" in Tavrel.log"
}
# A click at window point (X, Y) (click_at) until LOG holds one line more of LINE than before,
# sending the click again while none comes (a click lost before the window took the pointer starts
# nothing). The pointer steps aside first: the area picks the object under the pointer when the
# pointer moves.
click_until() {
  local nX=$1 nY=$2 sLine=$3 sWhat=$4 nBefore nTry
  nBefore=$(count_lines "$sLine")
  for ((nTry = 0; nTry < 5; nTry++)); do
    click_at "$nX" "$nY" "$sWhat"
    wait_for_more "$LOG" "$sLine" "$nBefore" 15 && return 0
  done
  fail "$sWhat: no new line \"$sLine\" in Tavrel.log"
}
# The selection box is drawn pure green.
GREEN='r<16,g>=240,b<16'
# The box over the party (area 400, 350 to 530, 450), all five members: pressed at its first
# corner (once the window shows the pointer there) and moved 12 pixels up and left, until the game
# draws that small box (it took the press at the corner); then dragged to the other corner, and
# released once the game draws the whole box. A press the game took only after the move (at the moved point) draws no box: it
# is released and the drag begun again. With LINE (an extended regular expression) the selection
# must also add a line LINE to Tavrel.log (the bar's state line of the new selection); a drag
# whose release selected no one (the box ended before it by the game) is made again.
select_party() {
  local sLine=${1:-} nTry nBefore nLines
  pointer_to 380 225 "the box's first corner"
  nBefore=$(count_pixels 0 0 800 600 "$GREEN")
  for ((nTry = 0; nTry < 5; nTry++)); do
    [ -z "$sLine" ] || nLines=$(grep -Ec -- "$sLine" "$RUN/Tavrel.log")
    ((nTry == 0)) || pointer_to 380 225 "the box's first corner"
    "$XPROBE" --title "$TITLE" button 1 down >/dev/null || fail "the box could not be begun"
    "$XPROBE" --title "$TITLE" move 368 213 >/dev/null || fail "the box could not be begun"
    if wait_pixels 15 -ge $((nBefore + 20)) 0 0 800 600 "$GREEN"; then
      "$XPROBE" --title "$TITLE" move 450 280 move 510 325 >/dev/null || fail "the box could not be drawn"
      # The whole box's outline is 460 pixels; the box to the way point (450, 280) has 250.
      wait_pixels "$PATIENCE" -ge $((nBefore + 400)) 0 0 800 600 "$GREEN" || fail "the whole box was not drawn"
      "$XPROBE" --title "$TITLE" button 1 up >/dev/null || fail "the box could not be ended"
      [ -z "$sLine" ] && return 0
      wait_for_more "$RUN/Tavrel.log" "$sLine" "$nLines" 15 && return 0
      # The box gone under the pointer: the next try counts from a picture without it.
      wait_pixels "$PATIENCE" -lt $((nBefore + 20)) 0 0 800 600 "$GREEN" || fail "the selection box stayed after its release"
      continue
    fi
    "$XPROBE" --title "$TITLE" button 1 up >/dev/null || fail "the box could not be ended"
  done
  fail "the game drew no selection box over the party${sLine:+ that logged \"$sLine\"}"
}

# A UDP port of 127.0.0.1 that nothing holds now (bound and let go at once).
free_udp_port() {
  python3 -c 'import socket
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("127.0.0.1", 0))
print(s.getsockname()[1])'
}

# The session acts' runs ("Demo Session Acts=1"). The lines of act N in the log of run RUN (between
# its marker and the next act's marker) that match the extended regular expression PATTERN:
# act_lines RUN N PATTERN. Acts skipped by the host's act list end where the next one taken up
# begins.
act_lines() {
  awk -v n="$2" -v p="$3" '
    $0 ~ /^TKMain: session act [0-9]+$/ { on = ($4 == n); next }
    on && $0 ~ p' "$1/Tavrel.log"
}
# The last place each character of the party (aParty) stood at in act N on run RUN.
last_places() { local sName; for sName in "${aParty[@]}"; do act_lines "$1" "$2" "TKMain: session: $sName stands at " | tail -n 1; done; }
# Act N's lines matching PATTERN, sorted, are the same on the host (HOST_RUN) as on each client
# (CLIENT_RUNS, or CLIENT_RUN alone), and the host has some.
same_lines() {
  local sHost sClient sRun
  sHost=$(act_lines "$HOST_RUN" "$1" "$2" | sort)
  [ -n "$sHost" ] || fail "act $1: no line \"$2\" on the host"
  for sRun in "${CLIENT_RUNS[@]:-$CLIENT_RUN}"; do
    sClient=$(act_lines "$sRun" "$1" "$2" | sort)
    [ "$sHost" = "$sClient" ] || fail "act $1: the host has \"$sHost\", $(basename "$sRun") \"$sClient\""
  done
}

# RUN's log shows NAME stop in AREA on a cell at most one cell (box distance) from X.Y, after act
# N's marker and before the second act marker after it, within PATIENCE: a copy's stop comes
# over the network after its controller's, however late, and a copy walking to within one cell
# of its controller's place is left to end its own walk there.
stood_near() {
  local sRun=$1 nAct=$2 sName=$3 sArea=$4 nX=$5 nY=$6 i
  for ((i = 0; i < PATIENCE * 10; i++)); do
    awk -v n="$nAct" -v name="$sName" -v area="$sArea" -v x="$nX" -v y="$nY" '
      function abs(v) { return v < 0 ? -v : v }
      /^TKMain: session act [0-9]+$/ { if ($4 == n) { on = 1 } else if (on && ++nAfter == 2) { exit } next }
      on && $3 == name && $4 == "stands" && $8 == area {
        split($6, c, ".")
        if (abs(c[1] - x) <= 1 && abs(c[2] - y) <= 1) { found = 1; exit }
      }
      END { exit !found }' "$sRun/Tavrel.log" && return 0
    sleep 0.1
  done
  return 1
}
# The game of the player NAME: the host's (HOST_RUN) for the player who hosts, else the one of
# HOST_RUN, CLIENT_RUNS or CLIENT_RUN whose log tells that it joined as NAME.
run_of_player() {
  local sRun
  for sRun in "$HOST_RUN" "${CLIENT_RUNS[@]:-$CLIENT_RUN}"; do
    if [ "$sRun" = "$HOST_RUN" ]; then
      grep -q "^TKMain: hosting " "$sRun/Tavrel.log" && grep -Eq "^TKMain: lobby player 0: $1\$" "$sRun/Tavrel.log" \
        && { echo "$sRun"; return 0; }
    elif grep -q "^TKMain: joined MP-DEMO as $1\$" "$sRun/Tavrel.log"; then
      echo "$sRun"
      return 0
    fi
  done
  return 1
}
# The last line of RUN in which NAME stops in AREA in act N (between its marker and the next); when
# there is none, the first after the next act's marker and before the one after that, once there
# is one, within PATIENCE: owner_stop RUN N NAME AREA. The host ends an act when its copies stand
# at their places; a copy walks its path without meeting anyone, so it may stand there before its
# controller, still walking round the others, has stopped, and the controller's stop then comes
# after the next act's marker.
owner_stop() {
  local sRun=$1 nAct=$2 sName=$3 sArea=$4 sLine i
  for ((i = 0; i < PATIENCE * 10; i++)); do
    sLine=$(awk -v n="$nAct" -v name="$sName" -v area="$sArea" '
      /^TKMain: session act [0-9]+$/ { if ($4 == n) { on = 1 } else if (on && ++nAfter == 2) { exit } next }
      on && $1 == "TKMain:" && $2 == "session:" && $3 == name && $4 == "stands" && $8 == area {
        if (nAfter == 0) { own = $0 } else if (later == "") { later = $0 }
      }
      END { print (own != "" ? own : later) }' "$sRun/Tavrel.log")
    [ -n "$sLine" ] && { echo "$sLine"; return 0; }
    sleep 0.1
  done
  act_lines "$sRun" "$nAct" "^TKMain: session: $sName stands at " | tail -n 1
  return 1
}
# Where each of the five (aParty, in character-slot order) stopped last in act N in AREA, as the
# machine that controls it (the host's lobby line of its slot) saw it: every other machine
# (HOST_RUN, CLIENT_RUNS or CLIENT_RUN) saw its copy stop there or on a neighbouring cell.
same_places() {
  local nAct=$1 sArea=$2 n sPlayer sOwner sLast sRun nX nY
  for ((n = 0; n < ${#aParty[@]}; n++)); do
    sPlayer=$(grep -Eo "^TKMain: lobby slot $n: ${aParty[$n]} controlled by [^ ]+" "$HOST_RUN/Tavrel.log" | tail -n 1 | awk '{ print $NF }')
    sOwner=$(run_of_player "$sPlayer") || fail "act $nAct: no game of ${aParty[$n]}'s player \"$sPlayer\""
    sLast=$(owner_stop "$sOwner" "$nAct" "${aParty[$n]}" "$sArea") \
      || fail "act $nAct: $(basename "$sOwner") did not see its ${aParty[$n]} stop in $sArea: \"$sLast\""
    read -r nX nY <<<"$(echo "$sLast" | awk '{ split($6, c, "."); print c[1], c[2] }')"
    for sRun in "$HOST_RUN" "${CLIENT_RUNS[@]:-$CLIENT_RUN}"; do
      [ "$sRun" = "$sOwner" ] && continue
      stood_near "$sRun" "$nAct" "${aParty[$n]}" "$sArea" "$nX" "$nY" \
        || fail "act $nAct: $(basename "$sOwner") saw \"$sLast\", $(basename "$sRun") saw ${aParty[$n]} stop elsewhere: $(act_lines "$sRun" "$nAct" "^TKMain: session: ${aParty[$n]} stands at " | tr '\n' ';')"
    done
  done
}
# The fault relay (RELAY, udp_fault_relay) from a free port of its own to the host's port PORT,
# its counts line written to WORK/relay-counts.txt when it ends: RELAY_PORT once it listens. It is
# ended with the games that the run started.
start_relay() {
  local i
  RELAY_PORT=$(free_udp_port)
  "$RELAY" "$RELAY_PORT" "$1" "$WORK/relay-counts.txt" >"$WORK/relay.txt" 2>&1 &
  RELAY_PID=$!
  STARTED+=("$RELAY_PID")
  for ((i = 0; i < PATIENCE * 10; i++)); do
    grep -q "^UdpFaultRelay: 127.0.0.1:$RELAY_PORT to 127.0.0.1:$1\$" "$WORK/relay.txt" 2>/dev/null && return 0
    kill -0 "$RELAY_PID" 2>/dev/null || fail "the relay did not start: $(cat "$WORK/relay.txt")"
    sleep 0.1
  done
  fail "the relay did not listen on $RELAY_PORT within $PATIENCE s"
}
# The relay ended by SIGTERM with exit code 0, and its counts of each fault above 0 (and every
# held datagram overtaken or sent alone).
expect_relay_faults() {
  local i sCounts
  kill -TERM "$RELAY_PID" 2>/dev/null || fail "the relay had already ended"
  for ((i = 0; i < PATIENCE * 10; i++)); do
    kill -0 "$RELAY_PID" 2>/dev/null || break
    sleep 0.1
  done
  wait "$RELAY_PID" || fail "the relay ended with exit code $?: $(cat "$WORK/relay.txt")"
  sCounts=$(cat "$WORK/relay-counts.txt" 2>/dev/null) || fail "the relay wrote no counts"
  echo "$sCounts"
  [[ "$sCounts" =~ ^UdpFaultRelay:\ ([0-9]+)\ datagrams,\ ([0-9]+)\ dropped,\ ([0-9]+)\ delayed,\ ([0-9]+)\ overtaken, ]] \
    || fail "the relay's counts line is not of its form: $sCounts"
  ((BASH_REMATCH[2] > 0 && BASH_REMATCH[3] > 0 && BASH_REMATCH[4] > 0)) \
    || fail "the relay did not meet each fault at least once: $sCounts"
}
# Starts TKMain in RUN as start does, but on a virtual X display of its own (xvfb-run -a), for the
# runs whose games each have a display: PID is xvfb-run's (its exit code is the game's), GAME_PID
# the game's own, XDISPLAY and XAUTH the display's DISPLAY and XAUTHORITY, which a wrapper writes
# before it becomes the game. The game, not xvfb-run, is what the run's end kills: xvfb-run then
# ends and takes its server along.
start_on_own_display() {
  local sInfo i
  NSTART=$((NSTART + 1))
  sInfo=$RUN/display$NSTART.txt
  rm -f "$sInfo"
  (cd "$RUN" && TMPDIR="$RUN/tmp" exec "$XVFB_RUN" -a -s "-screen 0 1024x768x24" \
    bash -c 'echo "$$ $DISPLAY $XAUTHORITY" >"$0.new" && mv "$0.new" "$0" && exec "$@"' "$sInfo" "$TKMAIN" "$@") \
    >"$RUN/stdout$NSTART.txt" 2>"$RUN/stderr$NSTART.txt" &
  PID=$!
  for ((i = 0; i < PATIENCE * 10; i++)); do
    [ -s "$sInfo" ] && break
    kill -0 "$PID" 2>/dev/null || fail "xvfb-run ended before the game started: $(cat "$RUN/stderr$NSTART.txt")"
    sleep 0.1
  done
  read -r GAME_PID XDISPLAY XAUTH <"$sInfo" || fail "no display for the game in $RUN"
  STARTED+=("$GAME_PID")
}
# The xprobe calls and the log helpers that follow go to the host's or the client's game (the
# two-display runs).
on_host() {
  export DISPLAY=$HOST_DISPLAY XAUTHORITY=$HOST_XAUTH
  RUN=$HOST_RUN LOG=$HOST_RUN/Tavrel.log PID=$HOST_GAME NSTART=$HOST_START
}
on_client() {
  export DISPLAY=$CLIENT_DISPLAY XAUTHORITY=$CLIENT_XAUTH
  RUN=$CLIENT_RUN LOG=$CLIENT_RUN/Tavrel.log PID=$CLIENT_GAME NSTART=$CLIENT_START
}

# The way into the second area of the handlers and thief runs: the party selected with a box
# drag, the view scrolled to the start area's top-right corner and a click on the exit DMExit1
# (area 992, 300 to 1023, 480; with the view against that corner an area point (x, y) is at
# (x - 288, y) of the window). The exit moves the whole party: the game saves the autosave
# first, shows the loading screen and brings the party to DMAR02's Entry1, where the view then
# stands at (185, 256): an area point (x, y) is at (x - 121, y - 256) of the window. SHOT names
# the grab of a failure.
to_dmar02() {
  local ARROW='r>=240,g>=200,b>=120' EXITED LOADING nTry nEnd
  select_party '^COmnButtonArray: state 109$'
  EXITED='^TKMain: [^ ]+ 93 DMExit1$'
  for ((nTry = 0; nTry < 3; nTry++)); do
    "$XPROBE" --title "$TITLE" move 799 0 >/dev/null || fail "the pointer could not be moved"
    wait_pixels "$PATIENCE" -ge 3 799 8 800 11 "$ARROW" || fail "the view did not come to the area's top-right corner"
    click_at 720 380 "the exit"
    wait_for "$LOG" "$EXITED" "$PATIENCE" && break
  done
  grep -Eq -- "$EXITED" "$LOG" || fail "the click on the exit: no line \"TKMain: NAME 93 DMExit1\" in Tavrel.log"
  nEnd=$((SECONDS + PATIENCE))
  until [ -d "$RUN/save/000000000-Auto-Save" ]; do
    ((SECONDS < nEnd)) || fail "the exit saved no \"000000000-Auto-Save\": $(ls "$RUN/save" 2>&1 | tr '\n' ' ')"
    sleep 0.2
  done
  # The party placed in DMAR02: after the autosave's line, each of the five members enters the
  # new area's visibility map at its place round Entry1 (512, 620).
  nEnd=$((SECONDS + PATIENCE))
  until awk '/^SaveGame$/ { saved = 1; n = 0; next } saved && /^CVisibilityMap::AddCharacter / { n++ }
      END { exit !(n >= 5) }' "$LOG"; do
    ((SECONDS < nEnd)) || fail "the party was not placed in DMAR02 after the exit's autosave"
    sleep 0.2
  done
  # The loading screen's picture (its red-brown panel, window 260, 120 to 540, 320) goes once the
  # world screen is back.
  LOADING='r>=120,r<=160,g>=60,g<=80,b>=50,b<=76'
  wait_pixels "$PATIENCE" -lt 1000 260 120 540 320 "$LOADING" || { "$XPROBE" --title "$TITLE" grab "$SHOT-loading.ppm" >/dev/null; fail "the loading screen stayed (see $SHOT-loading.ppm)"; }
}

# The key of Quick Save in the run's Keymap.ini, into sQuickSave; SAVED is the line of a save done.
SAVED='^Message: .*Quick save done\.$'
quick_save_key() {
  sQuickSave=$(awk '{ line = $0; sub(/\r$/, "", line) } tolower(line) ~ /^quick save=/ { print tolower(substr(line, 12, 1)); exit }' \
    "$RUN/Keymap.ini")
  [ -n "$sQuickSave" ] || fail "Keymap.ini has no \"Quick Save\""
}
# The second area in a save (the handlers and thief runs): Quick Save (a save refused while the
# area settles or a conversation runs is asked again), then SaveProbe's area mode with the
# creatures reads DMAR02 of it into WORK/NAME.txt.
probe_dmar02() {
  key_until "$sQuickSave" "$SAVED" "Quick Save"
  "$SAVEPROBE" --area "$RUN/save/000000001-Quick-Save" DMAR02 --creatures >"$WORK/$1.txt" 2>"$WORK/$1.err" \
    || fail "SaveProbe --area could not read DMAR02 of the quick save: $(cat "$WORK/$1.err")"
}
# The position "X Y" of creature NAME in the probe's lines WORK/WHAT.txt.
creature_at() {
  awk -v name="$2" '$1 == "creature" && $2 == name { print $8, $9; found = 1; exit } END { exit !found }' "$WORK/$1.txt" \
    || fail "the save's DMAR02 holds no creature $2: $(tr '\n' ' ' <"$WORK/$1.txt")"
}
# The distance in search cells (16 x 12 pixels; the larger of the two) from point X Y to the
# nearest party member of the probe's lines WORK/WHAT.txt.
nearest_member() {
  awk -v x="$2" -v y="$3" 'function abs(v) { return v < 0 ? -v : v }
    $1 == "member" { dx = abs(int($4 / 16) - int(x / 16)); dy = abs(int($5 / 12) - int(y / 12)); d = dx > dy ? dx : dy
      if (best == "" || d < best) best = d }
    END { if (best == "") exit 1; print best }' "$WORK/$1.txt" || fail "the save holds no member in DMAR02"
}

# Quick Save after a fight (the creatures and thief runs): a save is refused while the fight
# counts as going on, as the creatures run; Quick Save (the key in sQuickSave) is sent until one
# more save is done than before (a refused one again a second later; the whole bound is PATIENCE).
quick_save_after_fight() {
  local nDone nRefused nEnd i
  nDone=$(count_lines "$SAVED")
  nEnd=$((SECONDS + PATIENCE))
  until [ "$(count_lines "$SAVED")" -gt "$nDone" ]; do
    ((SECONDS < nEnd)) || fail "no quick save was done within $PATIENCE s of the fight"
    nRefused=$(count_lines '^Message: .*You cannot save the game')
    "$XPROBE" --title "$TITLE" move 400 300 key "$sQuickSave" >/dev/null || fail "Quick Save could not be sent"
    for ((i = 0; i < 150; i++)); do
      [ "$(count_lines "$SAVED")" -gt "$nDone" ] && break
      [ "$(count_lines '^Message: .*You cannot save the game')" -gt "$nRefused" ] && { sleep 0.3; break; }
      sleep 0.1
    done
  done
}

# The mage's projectile scene ("Demo Spells=2", the director's lines). wait_line_after FILE N
# PATTERN: TRUE once a line below line N of FILE matches the extended regular expression, within
# PATIENCE; its line number in LINE_AT. The game must still run meanwhile.
wait_line_after() {
  local sFile=$1 nAfter=$2 sPattern=$3 nAt i
  for ((i = 0; i < PATIENCE * 10; i++)); do
    nAt=$(tail -n +$((nAfter + 1)) "$sFile" 2>/dev/null | grep -En -- "$sPattern" | head -n 1 | cut -d: -f1)
    if [ -n "$nAt" ]; then
      LINE_AT=$((nAfter + nAt))
      return 0
    fi
    kill -0 "$PID" 2>/dev/null || fail "TKMain ended before \"$sPattern\""
    sleep 0.1
  done
  return 1
}
# The projectiles' lines in the order they come, each below the one before; each cast line comes
# before its projectile's, the casts in their order. Then the bolt's bounce count, and the hit
# points: both dummies lose some between the cone and the bolt, and between the chain and the
# spark cell.
SPELL_SHOTS=('TKMain: CProjectileFlameCone in DMAR01$' 'TKMain: CProjectileFlamePiece lattice [0-9]+ pieces in '
  'TKMain: CProjectileLightningBolt in DMAR01$' 'TKMain: CProjectileLightningBounce in DMAR01$'
  'TKMain: CProjectileMagicMissiles fired 3$' 'TKMain: CProjectileChainStrike in DMAR01$'
  'TKMain: CProjectileStrikeColumn in DMAR01$' 'TKMain: VVC DMSPARKV playing$' 'TKMain: VVC DMSPARKV done$')
# The cast before each of the first, third, fifth and sixth lines above.
declare -A SPELL_CAST=([0]=DMCONE [2]=DMBOLT [4]=DMVOLLY [5]=DMCHAIN)
expect_spell_scene() {
  local sLog=$1 n nBefore=0 nCast=0 nAt
  declare -A aAt=()
  for ((n = 0; n < ${#SPELL_SHOTS[@]}; n++)); do
    wait_line_after "$sLog" "$nBefore" "${SPELL_SHOTS[$n]}" \
      || fail "no line \"${SPELL_SHOTS[$n]}\" in Tavrel.log after line $nBefore within $PATIENCE s"
    nBefore=$LINE_AT
    aAt[$n]=$LINE_AT
    if [ -n "${SPELL_CAST[$n]:-}" ]; then
      nAt=$(awk -v from="$nCast" -v cast="TKMain: DMMAGE casts ${SPELL_CAST[$n]}" 'NR > from && $0 == cast { print NR; exit }' "$sLog")
      [ -n "$nAt" ] && ((nAt < LINE_AT)) \
        || fail "no \"TKMain: DMMAGE casts ${SPELL_CAST[$n]}\" after line $nCast and before \"${SPELL_SHOTS[$n]}\" (line $LINE_AT)"
      nCast=$nAt
    fi
  done
  wait_line_after "$sLog" "${aAt[3]}" 'TKMain: CProjectileLightningBounce bounces [0-9]+$' \
    || fail "the bounce bolt's end (its bounce count) was never told"
  SPELL_BOUNCES=$(sed -n "${LINE_AT}p" "$sLog" | awk '{ print $NF }')
  # Each dummy's hit points fall between the lines FROM and TO (the cone's and the bolt's, the
  # chain's and the spark's).
  local sDummy nFrom nTo sWhat
  for sWhat in "cone ${aAt[0]} ${aAt[2]}" "chain ${aAt[5]} ${aAt[7]}"; do
    read -r sWhat nFrom nTo <<<"$sWhat"
    for sDummy in DMDUMMY DMDUMMY2; do
      awk -v from="$nFrom" -v to="$nTo" -v name="$sDummy" 'NR > from && NR < to && $2 == name && $3 == "hit" \
          && $6 == "->" && $7 < $5 { hurt = 1 } END { exit !hurt }' "$sLog" \
        || fail "$sDummy lost no hit points to the $sWhat (lines $nFrom to $nTo)"
    done
  done
}

case "$CASE" in
newgame)
  headless_env
  new_run newgame
  start +newgame
  for sLine in 'DEBUG DUMP: CGameArea' '[+]newgame' 'Name: DMAR01' 'Outdoor: TRUE' 'Day/Night: TRUE' \
    'Extended Night: TRUE' 'Rain Probability: 20%'; do
    wait_for "$RUN/Tavrel.log" "$sLine" "$PATIENCE" || fail "no line \"$sLine\" of the start area's dump in Tavrel.log"
  done
  for sEntry in Entry1 Entry2; do
    grep -Eiq "$sEntry" "$RUN/Tavrel.log" || fail "the dump names no entry point $sEntry"
  done
  wait_for "$RUN/Tavrel.log" 'TKMain: path Entry1 -> Entry2: result 1, [0-9]+ waypoints' "$PATIENCE" \
    || fail "no served path from Entry1 to Entry2 in Tavrel.log"
  stop_cleanly
  echo "newgame: the start area loaded, its walk planned, ended with 0"
  ;;

world)
  headless_env
  new_run world
  start +newgame
  # The game is set up and the world screen selected once the new game's status line is there.
  wait_for "$RUN/Tavrel.log" 'Game: DMAR01 .* party DMHERO DMMAGE' "$PATIENCE" \
    || fail "no status line of the new game on DMAR01 in Tavrel.log"
  # Five seconds of the game on the start area: ticks, frames and the area's own threads.
  sleep 5
  kill -0 "$PID" 2>/dev/null || fail "TKMain ended during the game"
  stop_cleanly
  # The walker that plans the new game's path lives until it leaves and says nothing: no line under
  # the talk table's text 0 (the name of a creature without one), and no one dies.
  sProbe=$(grep -E '^Message: (Tavrel demo data set \||.*\| Falls apart$)' "$RUN/Tavrel.log" | head -n 1)
  [ -z "$sProbe" ] || fail "a line from the path walker in the message window: $sProbe"
  echo "world: the new game ran on the start area for 5 s and ended with 0"
  ;;

multiplayer)
  headless_env
  PORT=$(free_udp_port)
  # The run's master server, on a port of its own choosing; the run's key for its challenge.
  MASTER_LOG=$WORK/master.txt
  MASTER_KEY=Vr4nQe
  python3 "$(dirname "${BASH_SOURCE[0]}")/MasterServerStandIn.py" "$MASTER_LOG" "$MASTER_KEY" "$PATIENCE" \
    >"$WORK/master-stderr.txt" 2>&1 &
  MASTER_PID=$!
  STARTED+=("$MASTER_PID")
  wait_for "$MASTER_LOG" '^listening [0-9]+$' "$PATIENCE" || fail "the master server stand-in did not start: $(cat "$WORK/master-stderr.txt")"
  MASTER_PORT=$(awk '$1 == "listening" { print $2; exit }' "$MASTER_LOG")
  QUERY_PORT=$(free_udp_port)
  new_run mp-host
  HOST_RUN=$RUN
  set_option "Port" "$PORT" "$RUN/Tavrel.ini" "Multiplayer"
  set_option "Player Name" "Ann" "$RUN/Tavrel.ini" "Multiplayer"
  set_option "Demo Session" 1 "$RUN/Tavrel.ini"
  set_option "Master Server" "127.0.0.1:$MASTER_PORT" "$RUN/Tavrel.ini" "GameSpy"
  set_option "Port" "$QUERY_PORT" "$RUN/Tavrel.ini" "GameSpy"
  set_option "Secret Key" "$MASTER_KEY" "$RUN/Tavrel.ini" "GameSpy"
  set_option "Enabled" 1 "$RUN/Tavrel.ini" "RogerWilco"
  start +host +hostname DEMO +maxplayers 2 +newgame
  HOST_PID=$PID
  HOST_START=$NSTART
  wait_for "$HOST_RUN/Tavrel.log" 'TKMain: hosting MP-DEMO' "$PATIENCE" || fail "the host logged no \"hosting MP-DEMO\""
  # The listing's first heartbeat at once, before anything else of the run; the stand-in's two
  # queries answered as it checks them.
  wait_for "$MASTER_LOG" "^heartbeat $QUERY_PORT plain\$" "$PATIENCE" \
    || fail "no heartbeat naming query port $QUERY_PORT reached the master server: $(cat "$MASTER_LOG")"
  grep -q '^bad heartbeat' "$MASTER_LOG" && fail "the master server got a text that is no heartbeat: $(grep '^bad' "$MASTER_LOG")"
  for sQuery in basic status; do
    wait_for "$MASTER_LOG" "^$sQuery " "$PATIENCE" || fail "the stand-in's $sQuery query was never checked: $(cat "$MASTER_LOG")"
    grep -q "^$sQuery ok" "$MASTER_LOG" || fail "the $sQuery query: $(grep "^$sQuery " "$MASTER_LOG")"
  done
  grep -q "$MASTER_KEY" "$HOST_RUN/Tavrel.log" "$HOST_RUN/Tavrel.err" && fail "the secret key is in the host's logs"
  for n in 0 1 2 3; do
    wait_for "$HOST_RUN/Tavrel.log" "TKMain: lobby slot $n: [^ ]+ controlled by Ann" "$PATIENCE" \
      || fail "the host's lobby slot $n was not filled"
  done
  new_run mp-client
  CLIENT_RUN=$RUN
  set_option "Port" "$PORT" "$RUN/Tavrel.ini" "Multiplayer"
  set_option "Demo Session" 1 "$RUN/Tavrel.ini"
  set_option "Enabled" 1 "$RUN/Tavrel.ini" "RogerWilco"
  start +connect 127.0.0.1 +name Bob
  CLIENT_PID=$PID
  CLIENT_START=$NSTART
  wait_for "$CLIENT_RUN/Tavrel.log" 'TKMain: joined MP-DEMO as Bob' "$PATIENCE" || fail "the client logged no join"
  for n in 0 1 2 3; do
    wait_for "$CLIENT_RUN/Tavrel.log" "TKMain: lobby slot $n: [^ ]+ controlled by Ann" "$PATIENCE" \
      || fail "the client's lobby slot $n was not filled"
    sHost=$(grep -Eo "TKMain: lobby slot $n: .*" "$HOST_RUN/Tavrel.log" | tail -n 1)
    sClient=$(grep -Eo "TKMain: lobby slot $n: .*" "$CLIENT_RUN/Tavrel.log" | tail -n 1)
    [ "$sHost" = "$sClient" ] || fail "lobby slot $n: the host has \"$sHost\", the client \"$sClient\""
  done
  # Voice chat switched on: each machine says once that it is not available here.
  VOICE_LINE='Voice chat is not available on this system\.$'
  for sRun in "$HOST_RUN" "$CLIENT_RUN"; do
    wait_for "$sRun/Tavrel.log" "$VOICE_LINE" "$PATIENCE" || fail "no voice-chat line in $sRun/Tavrel.log"
  done
  STARTED_LINE='TKMain: multiplayer game started in DMAR01 with .*'
  wait_for "$HOST_RUN/Tavrel.log" "$STARTED_LINE" "$PATIENCE" || fail "the host's game did not start"
  wait_for "$CLIENT_RUN/Tavrel.log" "$STARTED_LINE" "$PATIENCE" || fail "the client's game did not start"
  sHost=$(grep -Eo "$STARTED_LINE" "$HOST_RUN/Tavrel.log" | tail -n 1)
  sClient=$(grep -Eo "$STARTED_LINE" "$CLIENT_RUN/Tavrel.log" | tail -n 1)
  [ "$sHost" = "$sClient" ] || fail "the host started \"$sHost\", the client \"$sClient\""
  # The start area's script writes chapter 1's open task, task done and note on the host; the
  # client applies each announcement.
  for sEntry in 31630 31631 31632; do
    wait_for "$CLIENT_RUN/Tavrel.log" "TKMain: journal entry $sEntry chapter 1 type [0-9]+ from the host\$" "$PATIENCE" \
      || fail "the client did not apply the host's journal entry $sEntry"
  done
  # The second act ("Demo Session=1"): the host gives DMHERO a potion, which the equipment message
  # brings to the client in the same slot; then the mage's bolt at the dummy, whose copy the
  # client fires; once the bolt's bounce bolt has gone on the host, the host's hero walks up to the
  # dummy and strikes it until it is dead. Each machine tells the death from its own dummy (the
  # client from its copy, which the host's messages kill), and the client's dummy comes to the
  # host's last hit points.
  sStarted=$sHost
  SLOT_LINE='TKMain: DMHERO slot [0-9]+ DMPOTN$'
  for sRun in "$HOST_RUN" "$CLIENT_RUN"; do
    wait_for "$sRun/Tavrel.log" "$SLOT_LINE" "$PATIENCE" || fail "no line \"$SLOT_LINE\" in $sRun/Tavrel.log"
  done
  sHost=$(grep -Eo "$SLOT_LINE" "$HOST_RUN/Tavrel.log")
  sClient=$(grep -Eo "$SLOT_LINE" "$CLIENT_RUN/Tavrel.log")
  [ "$sHost" = "$sClient" ] || fail "the host has \"$sHost\", the client \"$sClient\""
  wait_for "$HOST_RUN/Tavrel.log" 'TKMain: CProjectileLightningBolt in DMAR01$' "$PATIENCE" || fail "the host's mage fired no bolt"
  PID=$CLIENT_PID wait_line_after "$CLIENT_RUN/Tavrel.log" 0 '^TKMain: CProjectileLightningBolt in DMAR01 \(copy\)$' \
    || fail "the client fired no copy of the bolt"
  nClientBoltAt=$LINE_AT
  PID=$HOST_PID wait_line_after "$HOST_RUN/Tavrel.log" 0 '^TKMain: CProjectileLightningBounce gone$' \
    || fail "the host's bounce bolt never ended"
  HP_LINE='TKMain: DMDUMMY hit points -?[0-9]+ -> -?[0-9]+$'
  grep -Eq "$HP_LINE" "$HOST_RUN/Tavrel.log" || fail "the bolt did not hurt the host's dummy"
  last_hit_points() { grep -Eo "$HP_LINE" "$1/Tavrel.log" | tail -n 1; }
  # The death: on the host after the hero's attack, its hit points at 0 or below by then; on the
  # client after its copy of the bolt. Each is told once (checked at the end), so neither dummy
  # was dead before.
  DEAD_LINE='^TKMain: DMDUMMY is dead$'
  PID=$HOST_PID wait_line_after "$HOST_RUN/Tavrel.log" "$LINE_AT" '^TKMain: DMHERO attacks DMDUMMY$' \
    || fail "the host's hero was not sent at the dummy after the bolt"
  PID=$HOST_PID wait_line_after "$HOST_RUN/Tavrel.log" "$LINE_AT" "$DEAD_LINE" || fail "the host's dummy did not die"
  sDeathHitPoints=$(head -n "$LINE_AT" "$HOST_RUN/Tavrel.log" | grep -Eo "$HP_LINE" | tail -n 1)
  [ "${sDeathHitPoints##* }" -le 0 ] || fail "the host's dummy died with hit points left: $sDeathHitPoints"
  PID=$CLIENT_PID wait_line_after "$CLIENT_RUN/Tavrel.log" "$nClientBoltAt" "$DEAD_LINE" || fail "the client's dummy did not die"
  sHost=$(last_hit_points "$HOST_RUN")
  nEnd=$((SECONDS + PATIENCE))
  until [ "$(last_hit_points "$CLIENT_RUN")" = "$sHost" ]; do
    ((SECONDS < nEnd)) || fail "the client's dummy: \"$(last_hit_points "$CLIENT_RUN")\", the host's \"$sHost\""
    sleep 0.1
  done
  # The third act: the host sets DM_SESSION, whose door script opens DMDoor1, rings DM_BELL to 7,
  # shakes the view and makes DMSPARKE at the door; each reaches the client through its message.
  wait_for "$HOST_RUN/Tavrel.log" 'TKMain: DM_SESSION 1$' "$PATIENCE" || fail "the host never set DM_SESSION"
  for sRun in "$HOST_RUN" "$CLIENT_RUN"; do
    for sLine in 'TKMain: door DMDoor1 open$' 'TKMain: global DM_BELL 7$' 'TKMain: the view shakes$' \
      'TKMain: VEF DMSPARKE at DMDoor1$'; do
      wait_for "$sRun/Tavrel.log" "$sLine" "$PATIENCE" || fail "no line \"$sLine\" in $sRun/Tavrel.log"
    done
  done
  # The host's leader talks to the lamplighter: the client shows the state the host shows, and
  # its word for the host's player is the conducting one (1282); the host picks reply 1, and the
  # client echoes it and shows the next state; both end the conversation, the host's word back
  # at -1. Each line is looked for after the one before on its machine.
  STATE_LINE='TKMain: dialog state [0-9]+$'
  PID=$HOST_PID wait_line_after "$HOST_RUN/Tavrel.log" 0 "$STATE_LINE" || fail "the host showed no dialog state"
  nHostAt=$LINE_AT
  sFirst=$(sed -n "${LINE_AT}p" "$HOST_RUN/Tavrel.log")
  PID=$CLIENT_PID wait_line_after "$CLIENT_RUN/Tavrel.log" 0 "^$sFirst\$" || fail "the client did not show \"$sFirst\""
  nClientAt=$LINE_AT
  wait_for "$CLIENT_RUN/Tavrel.log" 'TKMain: player slot [0-9]+ game mode 1282 \(host\)$' "$PATIENCE" \
    || fail "the client's word for the host never read 1282"
  PID=$HOST_PID wait_line_after "$HOST_RUN/Tavrel.log" "$nHostAt" 'TKMain: dialog reply 1$' || fail "the host picked no reply 1"
  PID=$HOST_PID wait_line_after "$HOST_RUN/Tavrel.log" "$LINE_AT" "$STATE_LINE" || fail "the host showed no next state"
  sNext=$(sed -n "${LINE_AT}p" "$HOST_RUN/Tavrel.log")
  [ "$sNext" != "$sFirst" ] || fail "the host's next state is the first again: $sNext"
  PID=$CLIENT_PID wait_line_after "$CLIENT_RUN/Tavrel.log" "$nClientAt" 'TKMain: dialog reply 1$' || fail "the client did not echo reply 1"
  PID=$CLIENT_PID wait_line_after "$CLIENT_RUN/Tavrel.log" "$LINE_AT" "^$sNext\$" || fail "the client did not show \"$sNext\""
  nClientAt=$LINE_AT
  for sRun in "$HOST_RUN" "$CLIENT_RUN"; do
    wait_for "$sRun/Tavrel.log" 'TKMain: dialog ended$' "$PATIENCE" || fail "no \"dialog ended\" in $sRun/Tavrel.log"
  done
  PID=$CLIENT_PID wait_line_after "$CLIENT_RUN/Tavrel.log" "$nClientAt" 'TKMain: player slot [0-9]+ game mode -1 \(host\)$' \
    || fail "the client's word for the host did not come back to -1"
  # The host's quick save after the conversation: both machines name its reserved save.
  for sRun in "$HOST_RUN" "$CLIENT_RUN"; do
    wait_for "$sRun/Tavrel.log" 'TKMain: save 000000001-Quick-Save$' "$PATIENCE" || fail "no quick save's name in $sRun/Tavrel.log"
  done
  RUN=$CLIENT_RUN PID=$CLIENT_PID NSTART=$CLIENT_START stop_cleanly
  # The join flag's changes sent state-changed heartbeats already: the host's end sends one more.
  nChanged=$(grep -c "^heartbeat $QUERY_PORT statechanged\$" "$MASTER_LOG")
  RUN=$HOST_RUN PID=$HOST_PID NSTART=$HOST_START stop_cleanly
  [ "$(last_hit_points "$CLIENT_RUN")" = "$(last_hit_points "$HOST_RUN")" ] \
    || fail "at the end the client's dummy: \"$(last_hit_points "$CLIENT_RUN")\", the host's \"$(last_hit_points "$HOST_RUN")\""
  nEnd=$((SECONDS + PATIENCE))
  until [ "$(grep -c "^heartbeat $QUERY_PORT statechanged\$" "$MASTER_LOG")" -gt "$nChanged" ]; do
    ((SECONDS < nEnd)) || fail "no state-changed heartbeat at the host's end: $(cat "$MASTER_LOG")"
    sleep 0.1
  done
  for sRun in "$HOST_RUN" "$CLIENT_RUN"; do
    [ "$(grep -Ec "$VOICE_LINE" "$sRun/Tavrel.log")" -eq 1 ] || fail "the voice-chat line is not once in $sRun/Tavrel.log"
    [ "$(grep -Ec "$DEAD_LINE" "$sRun/Tavrel.log")" -eq 1 ] || fail "the dummy's death is not told once in $sRun/Tavrel.log"
  done
  kill -TERM "$MASTER_PID" 2>/dev/null
  wait "$MASTER_PID"
  echo "multiplayer: listed by $(grep -c '^heartbeat' "$MASTER_LOG") heartbeats, both queries answered as checked, voice chat not available on both, the journal's three entries on the client"
  echo "multiplayer: both machines entered ${sStarted#TKMain: multiplayer game started in }, the potion in both, the bolt and its copy, the hero's blows, the dummy dead at ${sHost##* } on both; the door opened, the bell at 7, the view shaken and the spark at the door on both; ${sFirst#TKMain: dialog } and ${sNext#TKMain: dialog } on both, the host's word 1282 and -1 on the client; the quick save named on both; ended with 0"
  ;;

multiplayer-nohost)
  headless_env
  PORT=$(free_udp_port)
  new_run mp-nohost
  set_option "Port" "$PORT" "$RUN/Tavrel.ini" "Multiplayer"
  start +connect 127.0.0.1 +name Bob
  wait_for "$RUN/Tavrel.log" 'TKMain: join failed \(error 3\)' "$PATIENCE" || fail "no failed join (error 3) in Tavrel.log"
  grep -q 'TKMain: joined' "$RUN/Tavrel.log" && fail "the client says it joined"
  kill -0 "$PID" 2>/dev/null || fail "TKMain ended after the failed join"
  stop_cleanly
  echo "multiplayer-nohost: the join failed with error 3 and the game ended with 0"
  ;;

mpservices | mpfaults)
  # Host Ann and client Bob play the session acts ("Demo Session Acts=1"): the lobby aid gives
  # slots 0-1 to Ann and 2-3 to Bob, every permission to everyone; the client's set lacks
  # DMAR02's area file, which it then gets from the host. Each act's lines are looked for
  # between its marker and the next one, and compared between the two logs. In mpfaults Bob
  # reaches the host through the fault relay (RELAY, udp_fault_relay), which drops, delays and
  # reorders datagrams on its schedule: the same acts, the same lines, each fault met at least once.
  headless_env
  PORT=$(free_udp_port)
  make_set_without_area DMAR02 "$WORK/set-client"
  new_run mps-host
  HOST_RUN=$RUN
  set_option "Port" "$PORT" "$RUN/Tavrel.ini" "Multiplayer"
  set_option "Player Name" "Ann" "$RUN/Tavrel.ini" "Multiplayer"
  set_option "Demo Controllers" "0,0,1,1" "$RUN/Tavrel.ini" "Multiplayer"
  set_option "Demo Permissions" "11111111" "$RUN/Tavrel.ini" "Multiplayer"
  set_option "Demo Session Acts" 1 "$RUN/Tavrel.ini"
  start +host +hostname DEMO +maxplayers 2 +newgame
  HOST_PID=$PID
  HOST_START=$NSTART
  wait_for "$HOST_RUN/Tavrel.log" 'TKMain: hosting MP-DEMO' "$PATIENCE" || fail "the host logged no \"hosting MP-DEMO\""
  for n in 0 1 2 3; do
    wait_for "$HOST_RUN/Tavrel.log" "TKMain: lobby slot $n: [^ ]+ controlled by Ann" "$PATIENCE" \
      || fail "the host's lobby slot $n was not filled"
  done
  new_run mps-client "$WORK/set-client"
  CLIENT_RUN=$RUN
  if [ "$CASE" = mpfaults ]; then
    : "${RELAY:?}"
    start_relay "$PORT"
    set_option "Port" "$RELAY_PORT" "$RUN/Tavrel.ini" "Multiplayer"
  else
    set_option "Port" "$PORT" "$RUN/Tavrel.ini" "Multiplayer"
  fi
  set_option "Demo Session Acts" 1 "$RUN/Tavrel.ini"
  start +connect 127.0.0.1 +name Bob
  CLIENT_PID=$PID
  CLIENT_START=$NSTART
  wait_for "$CLIENT_RUN/Tavrel.log" 'TKMain: joined MP-DEMO as Bob' "$PATIENCE" || fail "the client logged no join"
  for sRun in "$HOST_RUN" "$CLIENT_RUN"; do
    for n in 0 1; do
      wait_for "$sRun/Tavrel.log" "TKMain: lobby slot $n: [^ ]+ controlled by Ann" "$PATIENCE" \
        || fail "lobby slot $n is not Ann's in $sRun/Tavrel.log"
    done
    for n in 2 3; do
      wait_for "$sRun/Tavrel.log" "TKMain: lobby slot $n: [^ ]+ controlled by Bob" "$PATIENCE" \
        || fail "lobby slot $n is not Bob's in $sRun/Tavrel.log"
    done
  done
  STARTED_LINE='TKMain: multiplayer game started in DMAR01 with .*'
  for sRun in "$HOST_RUN" "$CLIENT_RUN"; do
    wait_for "$sRun/Tavrel.log" "$STARTED_LINE" "$PATIENCE" || fail "no game start in $sRun/Tavrel.log"
  done
  sParty=$(grep -Eo "$STARTED_LINE" "$HOST_RUN/Tavrel.log" | tail -n 1)
  read -r -a aParty <<<"${sParty#*with }"
  [ "${#aParty[@]}" -eq 5 ] || fail "the game did not start with five characters: ${aParty[*]}"
  sBobWalker=$(grep -Eo 'TKMain: lobby slot 2: [^ ]+ controlled by Bob' "$HOST_RUN/Tavrel.log" | tail -n 1 | awk '{ print $5 }')
  # Acts 1-6 (or up to MPSERVICES_LAST_ACT, the thread checker's form stops after 5): each taken
  # up on both machines and done on the host.
  nLastAct=${MPSERVICES_LAST_ACT:-7}
  for ((nAct = 1; nAct <= (nLastAct < 6 ? nLastAct : 6); nAct++)); do
    for sRun in "$HOST_RUN" "$CLIENT_RUN"; do
      wait_for "$sRun/Tavrel.log" "TKMain: session act $nAct\$" "$PATIENCE" || fail "act $nAct was not taken up in $sRun/Tavrel.log"
    done
    wait_for "$HOST_RUN/Tavrel.log" "TKMain: session act $nAct done\$" "$PATIENCE" || fail "act $nAct did not end on the host"
  done
  if ((nLastAct >= 7)); then
    wait_for "$CLIENT_RUN/Tavrel.log" 'TKMain: session act 7$' "$PATIENCE" || fail "act 7 was not taken up on the client"
  fi
  # 1: everyone walked to a meeting place; every machine saw each of the five stop on the cell
  # where its controller stopped it (a copy's last stop may come in after the next act's marker).
  same_places 1 DMAR01
  sAct1=$(last_places "$HOST_RUN" 1 | grep -E ": (${aParty[0]}|$sBobWalker) stands at ")
  # 2: Bob's walker shut and opened DMDoor1, and both saw it.
  same_lines 2 '^TKMain: door DMDoor1 (open|shut)$'
  act_lines "$HOST_RUN" 2 '^TKMain: door DMDoor1 open$' | grep -q . || fail "act 2: the door was not opened"
  # 3: the chest's potion to Bob's character, then into Ann's first character's backpack: the same
  # exchanges on both.
  same_lines 3 '^TKMain: item '
  act_lines "$HOST_RUN" 3 "^TKMain: item DMPOTN to ${aParty[0]} slot [0-9]+\$" | grep -q . || fail "act 3: no potion to ${aParty[0]}"
  # 4: the host's script raised the chapter: CHPTXT2 shown and closed on both.
  for sLine in '^TKMain: chapter screen CHPTXT2 mode [0-9]+ panel [0-9]+$' '^TKMain: chapter screen CHPTXT2 closed$'; do
    same_lines 4 "$sLine"
  done
  # 5: Bob rested: the same dream and clock on both, DRMTXT1 shown and closed on both.
  same_lines 5 '^TKMain: rest, dream [0-9-]+, clock [0-9]+$'
  act_lines "$HOST_RUN" 5 '^TKMain: rest, dream 1, clock ' | grep -q . || fail "act 5: the rest's dream is not 1"
  for sLine in '^TKMain: chapter screen DRMTXT1 mode [0-9]+ panel [0-9]+$' '^TKMain: chapter screen DRMTXT1 closed$'; do
    same_lines 5 "$sLine"
  done
  if ((nLastAct < 6)); then
    RUN=$CLIENT_RUN PID=$CLIENT_PID NSTART=$CLIENT_START stop_cleanly
    RUN=$HOST_RUN PID=$HOST_PID NSTART=$HOST_START stop_cleanly
    echo "mpservices: acts 1-$nLastAct alike on both; ended with 0"
    exit 0
  fi
  # 6: through DMExit1 into DMAR02: the client's area file came from the host; both saw the five
  # stop on the same cells there.
  grep -Eq '^TKMain: resource DMAR02\.ARE from the host, [1-9][0-9]* bytes$' "$CLIENT_RUN/Tavrel.log" \
    || fail "the client did not get DMAR02.ARE from the host"
  same_places 6 DMAR02
  # 7: Bob's game ends; the host tells it and walks Bob's first character itself.
  nLeftAt=$(wc -l <"$HOST_RUN/Tavrel.log")
  RUN=$CLIENT_RUN PID=$CLIENT_PID NSTART=$CLIENT_START stop_cleanly
  PID=$HOST_PID wait_line_after "$HOST_RUN/Tavrel.log" "$nLeftAt" '^TKMain: player Bob left$' || fail "the host did not tell Bob's leaving"
  PID=$HOST_PID wait_line_after "$HOST_RUN/Tavrel.log" "$LINE_AT" "^TKMain: session: $sBobWalker stands at [0-9]+\\.[0-9]+ in DMAR02\$" \
    || fail "the host did not walk $sBobWalker after Bob left"
  wait_for "$HOST_RUN/Tavrel.log" 'TKMain: session acts done$' "$PATIENCE" || fail "the host did not end the acts"
  RUN=$HOST_RUN PID=$HOST_PID NSTART=$HOST_START stop_cleanly
  [ "$CASE" = mpfaults ] && expect_relay_faults
  echo "$CASE: ${sParty#TKMain: }; act 1 $(echo "$sAct1" | tr '\n' ';'); the door, the potion, CHPTXT2, the rest and DRMTXT1 alike on both; DMAR02.ARE from the host; Bob left and the host walked $sBobWalker; ended with 0"
  ;;

xvfb-mpclick)
  # Host Ann and client Bob, each on a virtual X display of its own (xvfb-run -a each), the host's
  # lobby aid giving Bob character slots 2 and 3 (DMSCOUT and DMBLADE). Both new games' views
  # stand at (84, 125) of the start area, as a single player's does: an area point (x, y) is at
  # (x - 20, y - 125) of the 800 x 600 window.
  : "${XPROBE:?}" "${XVFB_RUN:?}"
  export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
  WHOLE="0 0 100000 100000"
  PORT=$(free_udp_port)
  new_run mpclick-host
  HOST_RUN=$RUN
  no_courier
  set_option "Port" "$PORT" "$RUN/Tavrel.ini" "Multiplayer"
  set_option "Player Name" "Ann" "$RUN/Tavrel.ini" "Multiplayer"
  set_option "Demo Controllers" "0,0,1,1" "$RUN/Tavrel.ini" "Multiplayer"
  set_option "Demo Permissions" "11111111" "$RUN/Tavrel.ini" "Multiplayer"
  start_on_own_display +host +hostname DEMO +maxplayers 2 +newgame
  HOST_GAME=$GAME_PID HOST_DISPLAY=$XDISPLAY HOST_XAUTH=$XAUTH HOST_START=$NSTART HOST_XVFB=$PID
  wait_for "$HOST_RUN/Tavrel.log" 'TKMain: hosting MP-DEMO' "$PATIENCE" || fail "the host logged no \"hosting MP-DEMO\""
  new_run mpclick-client
  CLIENT_RUN=$RUN
  no_courier
  set_option "Port" "$PORT" "$RUN/Tavrel.ini" "Multiplayer"
  start_on_own_display +connect 127.0.0.1 +name Bob
  CLIENT_GAME=$GAME_PID CLIENT_DISPLAY=$XDISPLAY CLIENT_XAUTH=$XAUTH CLIENT_START=$NSTART CLIENT_XVFB=$PID
  [ "$HOST_DISPLAY" != "$CLIENT_DISPLAY" ] || fail "host and client share the display $HOST_DISPLAY"
  # The client's lobby shows its two slots handed over (the host may start before its own lobby
  # draws them again).
  for n in 2 3; do
    wait_for "$CLIENT_RUN/Tavrel.log" "TKMain: lobby slot $n: [^ ]+ controlled by Bob" "$PATIENCE" \
      || fail "the client's lobby does not show slot $n as Bob's"
  done
  for sRun in "$HOST_RUN" "$CLIENT_RUN"; do
    wait_for "$sRun/Tavrel.log" 'TKMain: multiplayer game started in DMAR01 with .*' "$PATIENCE" \
      || fail "no game started in $sRun/Tavrel.log"
  done
  # The host's screenshot: Print Screen with the pointer at rest (the border below the interface)
  # writes a BMP into the host's ScrnShot folder, moved to WORK/NAME.bmp once whole (54 +
  # 800 x 600 x 3 bytes).
  host_shot() {
    local sName=$1 sFile nTry i
    on_host
    rm -f "$RUN/ScrnShot"/*.bmp
    for ((nTry = 0; nTry < 5; nTry++)); do
      "$XPROBE" --title "$TITLE" move 790 590 key Print >/dev/null || fail "$sName: Print Screen could not be sent to the host"
      for ((i = 0; i < 100; i++)); do
        sFile=$(ls "$RUN/ScrnShot"/*.bmp 2>/dev/null | head -n 1)
        if [ -n "$sFile" ] && [ "$(stat -c %s "$sFile")" = 1440054 ]; then
          mv "$sFile" "$WORK/$sName.bmp"
          return 0
        fi
        sleep 0.1
      done
    done
    fail "$sName: no screenshot in the host's ScrnShot after Print Screen"
  }
  # The pixels of box X0 Y0 X1 Y1 in which two of the host's screenshots differ.
  bmp_difference() {
    python3 - "$@" <<'PY'
import sys
def read(name):
    data = open(name, "rb").read()
    off = int.from_bytes(data[10:14], "little")
    w = int.from_bytes(data[18:22], "little", signed=True)
    h = int.from_bytes(data[22:26], "little", signed=True)
    stride = (w * 3 + 3) & ~3
    return w, abs(h), lambda x, y: data[off + ((abs(h) - 1 - y) if h > 0 else y) * stride + 3 * x:][:3]
wa, ha, a = read(sys.argv[1])
wb, hb, b = read(sys.argv[2])
x0, y0, x1, y1 = map(int, sys.argv[3:7])
if (wa, ha) != (wb, hb):
    print(1 << 30)
    sys.exit()
print(sum(a(x, y) != b(x, y) for y in range(max(y0, 0), min(y1, ha)) for x in range(max(x0, 0), min(x1, wa))))
PY
  }
  # 1. On the client, Bob's two members selected with a box drag over the party (the members he
  # does not control are not his to select): the group bar's line.
  on_client
  "$XPROBE" --title "$TITLE" --wait 30 rest 5 $WHOLE >/dev/null || fail "the client's window was not found"
  select_party '^COmnButtonArray: state 109$'
  # The session comes up running: the client's teardown of its own game before the host's save
  # pauses nothing but its own world, so nobody pauses the session on Bob's behalf.
  for sRun in "$HOST_RUN" "$CLIENT_RUN"; do
    grep -q '^Message: Bob | The world holds its breath\.$' "$sRun/Tavrel.log" \
      && fail "the session came up paused on Bob's behalf in $sRun/Tavrel.log"
  done
  # 2. A click on the grass west of the party (area 270, 275): both walk there; the host logs
  # where each stands once its walk ends, and so does the client, at the same cells.
  # The lines of member NAME's walks' ends in the log of RUN, and the last of them.
  stands_count() { grep -Ec -- "^TKMain: session: $2 stands at " "$1/Tavrel.log"; }
  stands_last() { grep -E -- "^TKMain: session: $2 stands at " "$1/Tavrel.log" | tail -n 1; }
  declare -A aHostStands aClientStands
  for sMember in DMSCOUT DMBLADE; do
    aHostStands[$sMember]=$(stands_count "$HOST_RUN" $sMember)
    aClientStands[$sMember]=$(stands_count "$CLIENT_RUN" $sMember)
  done
  click_at 250 150 "the grass west of the party"
  # Each member's walk ends anew on both machines, the last place the same on both.
  for sMember in DMSCOUT DMBLADE; do
    nEnd=$((SECONDS + PATIENCE))
    until (($(stands_count "$HOST_RUN" $sMember) > aHostStands[$sMember])) \
      && (($(stands_count "$CLIENT_RUN" $sMember) > aClientStands[$sMember])) \
      && [ "$(stands_last "$HOST_RUN" $sMember)" = "$(stands_last "$CLIENT_RUN" $sMember)" ]; do
      ((SECONDS < nEnd)) || fail "$sMember after the click on the grass: the host has \"$(stands_last "$HOST_RUN" $sMember)\", the client \"$(stands_last "$CLIENT_RUN" $sMember)\""
      sleep 0.2
    done
  done
  # 3. The host's screenshot with the door open, then the client's click on the open door (its
  # leaf against the wall above the doorway, area 488, 280): Bob's first member to reach it
  # closes it (the client runs the action: its 142 line); the doorway on the host's screen
  # (area 448, 320 to 512, 448: window 428, 195 to 492, 323) changes.
  host_shot door-open
  on_client
  click_until 468 155 '^TKMain: DM(SCOUT|BLADE) 142 DMDoor1$' "the client's click on the open door"
  DOORWAY="428 195 492 323"
  nEnd=$((SECONDS + PATIENCE))
  while :; do
    host_shot door-closed
    nDiff=$(bmp_difference "$WORK/door-open.bmp" "$WORK/door-closed.bmp" $DOORWAY)
    ((nDiff > 500)) && break
    ((SECONDS < nEnd)) || fail "the host's doorway did not change after the client closed the door ($nDiff pixels; see $WORK/door-open.bmp and $WORK/door-closed.bmp)"
    sleep 0.5
  done
  # Both end cleanly at SIGTERM: the client first, then the host.
  for sSide in client host; do
    on_$sSide
    kill -TERM "$PID" 2>/dev/null || fail "the $sSide's game had already ended"
    nXvfb=$HOST_XVFB
    [ "$sSide" = host ] || nXvfb=$CLIENT_XVFB
    for ((i = 0; i < PATIENCE * 10; i++)); do
      kill -0 "$PID" 2>/dev/null || break
      sleep 0.1
    done
    kill -0 "$PID" 2>/dev/null && fail "the $sSide's game did not end within $PATIENCE s of SIGTERM"
    wait "$nXvfb"
    EXIT_CODE=$?
    expect_clean_end
  done
  echo "xvfb-mpclick: Bob's click on the grass: $(stands_last "$HOST_RUN" DMSCOUT | cut -d' ' -f3-), $(stands_last "$HOST_RUN" DMBLADE | cut -d' ' -f3-) on both; his click on the door closed it, the host's doorway changed in $nDiff pixels; both ended with 0"
  ;;

mpthree)
  # Three headless games: host Ann, clients Bob and Cara (the lobby aid gives slots 0-1 to Ann, 2
  # to Bob and 3 to Cara, every permission to everyone) play the session acts 1, 2 and 6 ("Demo
  # Session Act List=1,2,6,7"): each act's lines the same in all three logs (where each character
  # stopped last on the host, on the other two as well). Then Bob's game ends: the host and Cara
  # tell it, and the host walks Bob's character (act 7) with Cara still in the session; once the
  # acts are done the host removes Cara ("Demo Session
  # Kick=Cara": its KickPlayer, as the lobby's kick button does): Ann logs it, and Cara's game is
  # back on its start screen with the lost session's message.
  headless_env
  PORT=$(free_udp_port)
  new_run mp3-host
  HOST_RUN=$RUN
  set_option "Port" "$PORT" "$RUN/Tavrel.ini" "Multiplayer"
  set_option "Player Name" "Ann" "$RUN/Tavrel.ini" "Multiplayer"
  set_option "Demo Controllers" "0,0,1,2" "$RUN/Tavrel.ini" "Multiplayer"
  set_option "Demo Permissions" "11111111" "$RUN/Tavrel.ini" "Multiplayer"
  set_option "Demo Session Acts" 1 "$RUN/Tavrel.ini"
  set_option "Demo Session Act List" "1,2,6,7" "$RUN/Tavrel.ini"
  set_option "Demo Session Kick" "Cara" "$RUN/Tavrel.ini"
  start +host +hostname DEMO +maxplayers 3 +newgame
  HOST_PID=$PID HOST_START=$NSTART
  wait_for "$HOST_RUN/Tavrel.log" 'TKMain: hosting MP-DEMO' "$PATIENCE" || fail "the host logged no \"hosting MP-DEMO\""
  for n in 0 1 2 3; do
    wait_for "$HOST_RUN/Tavrel.log" "TKMain: lobby slot $n: [^ ]+ controlled by Ann" "$PATIENCE" \
      || fail "the host's lobby slot $n was not filled"
  done
  # Bob joins first (the aid's player 1), then Cara (player 2).
  CLIENT_RUNS=()
  declare -A aClientPid aClientStart
  for sName in Bob Cara; do
    new_run "mp3-$sName"
    CLIENT_RUNS+=("$RUN")
    set_option "Port" "$PORT" "$RUN/Tavrel.ini" "Multiplayer"
    set_option "Demo Session Acts" 1 "$RUN/Tavrel.ini"
    start +connect 127.0.0.1 +name "$sName"
    aClientPid[$sName]=$PID
    aClientStart[$sName]=$NSTART
    wait_for "$RUN/Tavrel.log" "TKMain: joined MP-DEMO as $sName" "$PATIENCE" || fail "$sName logged no join"
  done
  BOB_RUN=${CLIENT_RUNS[0]} CARA_RUN=${CLIENT_RUNS[1]}
  for sRun in "${CLIENT_RUNS[@]}"; do
    wait_for "$sRun/Tavrel.log" 'TKMain: lobby slot 2: [^ ]+ controlled by Bob' "$PATIENCE" || fail "slot 2 is not Bob's in $sRun"
    wait_for "$sRun/Tavrel.log" 'TKMain: lobby slot 3: [^ ]+ controlled by Cara' "$PATIENCE" || fail "slot 3 is not Cara's in $sRun"
  done
  STARTED_LINE='TKMain: multiplayer game started in DMAR01 with .*'
  for sRun in "$HOST_RUN" "${CLIENT_RUNS[@]}"; do
    wait_for "$sRun/Tavrel.log" "$STARTED_LINE" "$PATIENCE" || fail "no game start in $sRun/Tavrel.log"
  done
  sParty=$(grep -Eo "$STARTED_LINE" "$HOST_RUN/Tavrel.log" | tail -n 1)
  read -r -a aParty <<<"${sParty#*with }"
  [ "${#aParty[@]}" -eq 5 ] || fail "the game did not start with five characters: ${aParty[*]}"
  sBobWalker=${aParty[2]}
  # Acts 1, 2 and 6: each taken up on all three machines and done on the host; act 7 taken up.
  for nAct in 1 2 6; do
    for sRun in "$HOST_RUN" "${CLIENT_RUNS[@]}"; do
      wait_for "$sRun/Tavrel.log" "TKMain: session act $nAct\$" "$PATIENCE" || fail "act $nAct was not taken up in $sRun/Tavrel.log"
    done
    wait_for "$HOST_RUN/Tavrel.log" "TKMain: session act $nAct done\$" "$PATIENCE" || fail "act $nAct did not end on the host"
  done
  for sRun in "${CLIENT_RUNS[@]}"; do
    wait_for "$sRun/Tavrel.log" 'TKMain: session act 7$' "$PATIENCE" || fail "act 7 was not taken up in $sRun/Tavrel.log"
  done
  for sRun in "$HOST_RUN" "${CLIENT_RUNS[@]}"; do
    for nAct in 3 4 5; do
      grep -q "^TKMain: session act $nAct\$" "$sRun/Tavrel.log" && fail "act $nAct, not in the list, was taken up in $sRun/Tavrel.log"
    done
  done
  # 1: the five stopped at the meeting places.
  same_places 1 DMAR01
  # 2: Bob's character (his is the lowest slot outside the host's) shut and opened DMDoor1; all
  # three saw the same changes, and Cara's character did not work the door.
  same_lines 2 '^TKMain: door DMDoor1 (open|shut)$'
  act_lines "$HOST_RUN" 2 '^TKMain: door DMDoor1 open$' | grep -q . || fail "act 2: the door was not opened"
  act_lines "$CARA_RUN" 2 "^TKMain: ${aParty[3]} [0-9]+ DMDoor1\$" | grep -q . && fail "act 2: Cara's character worked the door"
  # 6: through DMExit1 into DMAR02, where the five stopped.
  same_places 6 DMAR02
  # Bob's game ends: the host tells it and walks his character (act 7); Cara, still in the
  # session, is told too and goes on with the host (no leave of hers until the host removes her).
  nLeftAt=$(wc -l <"$HOST_RUN/Tavrel.log")
  nCaraAt=$(wc -l <"$CARA_RUN/Tavrel.log")
  RUN=$BOB_RUN PID=${aClientPid[Bob]} NSTART=${aClientStart[Bob]} stop_cleanly
  PID=$HOST_PID wait_line_after "$HOST_RUN/Tavrel.log" "$nLeftAt" '^TKMain: player Bob left$' || fail "the host did not tell Bob's leaving"
  WALKED="^TKMain: session: $sBobWalker stands at [0-9]+\\.[0-9]+ in DMAR02\$"
  PID=$HOST_PID wait_line_after "$HOST_RUN/Tavrel.log" "$LINE_AT" "$WALKED" || fail "the host did not walk $sBobWalker after Bob left"
  sWalked=$(sed -n "${LINE_AT}p" "$HOST_RUN/Tavrel.log")
  wait_for "$HOST_RUN/Tavrel.log" 'TKMain: session act 7 done$' "$PATIENCE" || fail "act 7 did not end on the host"
  PID=${aClientPid[Cara]} wait_line_after "$CARA_RUN/Tavrel.log" "$nCaraAt" '^TKMain: player Bob left$' \
    || fail "Cara was not told that Bob left"
  # The acts done, the host removes Cara: Ann's log tells it, Cara's game returns to its start
  # screen with the lost session's message (popup 2).
  wait_for "$HOST_RUN/Tavrel.log" 'TKMain: session acts done$' "$PATIENCE" || fail "the host did not end the acts"
  wait_for "$HOST_RUN/Tavrel.log" '^TKMain: player Cara removed by the host$' "$PATIENCE" || fail "Ann's log does not tell that Cara was removed"
  PID=${aClientPid[Cara]} wait_line_after "$CARA_RUN/Tavrel.log" "$nCaraAt" '^TKMain: this machine removed by the host$' \
    || fail "Cara's game was not told it was removed"
  PID=${aClientPid[Cara]} wait_line_after "$CARA_RUN/Tavrel.log" "$LINE_AT" '^CScreenStart: popup 2$' \
    || fail "Cara's start screen did not show the lost session"
  RUN=$CARA_RUN PID=${aClientPid[Cara]} NSTART=${aClientStart[Cara]} stop_cleanly
  RUN=$HOST_RUN PID=$HOST_PID NSTART=$HOST_START stop_cleanly
  echo "mpthree: ${sParty#TKMain: }; acts 1, 2 and 6 alike on all three; Bob left, the host walked $sBobWalker (${sWalked#TKMain: session: }) with Cara still in; Cara removed by the host, her start screen showed it; ended with 0"
  ;;

mplobby)
  # The lobby's popups as the host's player works them: host Ann on the run's X display (the
  # ctest runs the script under xvfb-run), client Bob headless. "+maxplayers 3" keeps the host in
  # its lobby with the premade party in slots 0-3 (the automatic host starts only once three
  # players have joined, and only two ever do); "Over Confirm Everything=1" makes the kick ask.
  # On the host: popup 1 (the permissions button) withdraws Bob's permission 7 and grants it
  # back, popup 2 (its options button) sets the importing option to statistics only, each change
  # told in Bob's log as his game applies the host's settings; slot 0's portrait opens the
  # summary, whose class line is the engine's font drawing the hero's class and level; popup 3 of
  # slot 3 removes that character (both lobbies show the slot empty and the party gold lowered);
  # popup 1's kick of Bob and the question's Kick: Bob's game is back on its start screen with
  # the lost session, the host's lobby no longer lists him. Both end cleanly at SIGTERM.
  : "${XPROBE:?}" "${TEXTSTRIP:?}"
  export SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
  PORT=$(free_udp_port)
  new_run mpl-host
  HOST_RUN=$RUN
  HOST_LOG=$HOST_RUN/Tavrel.log
  no_courier
  set_option "Port" "$PORT" "$RUN/Tavrel.ini" "Multiplayer"
  set_option "Player Name" "Ann" "$RUN/Tavrel.ini" "Multiplayer"
  set_option "Over Confirm Everything" 1 "$RUN/Tavrel.ini"
  set_option "Demo Party Gold" 100 "$RUN/Tavrel.ini" "Multiplayer"
  export SDL_VIDEODRIVER=x11
  start +host +hostname DEMO +maxplayers 3 +newgame
  HOST_PID=$PID HOST_START=$NSTART
  wait_for "$HOST_LOG" 'TKMain: hosting MP-DEMO' "$PATIENCE" || fail "the host logged no \"hosting MP-DEMO\""
  for n in 0 1 2 3; do
    wait_for "$HOST_LOG" "TKMain: lobby slot $n: [^ ]+ controlled by Ann" "$PATIENCE" \
      || fail "the host's lobby slot $n was not filled"
  done
  new_run mpl-client
  CLIENT_RUN=$RUN
  CLIENT_LOG=$CLIENT_RUN/Tavrel.log
  no_courier
  set_option "Port" "$PORT" "$RUN/Tavrel.ini" "Multiplayer"
  export SDL_VIDEODRIVER=dummy
  start +connect 127.0.0.1 +name Bob
  CLIENT_PID=$PID CLIENT_START=$NSTART
  export SDL_VIDEODRIVER=x11
  wait_for "$CLIENT_LOG" 'TKMain: joined MP-DEMO as Bob' "$PATIENCE" || fail "the client logged no join"
  for n in 0 1 2 3; do
    wait_for "$CLIENT_LOG" "TKMain: lobby slot $n: [^ ]+ controlled by Ann" "$PATIENCE" \
      || fail "the client's lobby slot $n was not filled"
  done
  wait_for "$HOST_LOG" '^TKMain: lobby player [1-5]: Bob$' "$PATIENCE" || fail "the host's lobby does not list Bob"
  # Once Bob is ready the host's aid gives the party 100 gold ("Demo Party Gold"): its message
  # reaches both machines.
  for sLog in "$HOST_LOG" "$CLIENT_LOG"; do
    wait_for "$sLog" '^TKMain: party gold 0 -> 100$' "$PATIENCE" || fail "the party did not get its 100 gold in $sLog"
  done
  BOB=$(grep -Eo '^TKMain: lobby player [1-5]: Bob$' "$HOST_LOG" | tail -n 1 | awk '{ print $4 }')
  BOB=${BOB%:}
  # From here on the clicks go to the host's window (800 x 600; the lobby's 640 x 480 layout
  # centred in it). Control positions come from the demo's GUIMP recipe; every click waits for
  # the line the game writes when it took the click.
  RUN=$HOST_RUN PID=$HOST_PID NSTART=$HOST_START LOG=$HOST_LOG
  sGeometry=$("$XPROBE" --title "$TITLE" --wait 30 geometry) || fail "the host's window was not found"
  read -r _ _ _ nWidth nHeight <<<"$(echo "$sGeometry" | head -n 1)"
  DX=$(((nWidth - 640) / 2)) DY=$(((nHeight - 480) / 2))
  # The window point of control CONTROL of panel PANEL of the layout CHU (GUIMP, the lobby's,
  # when not set): its centre, or with a third argument "box" its box X0 Y0 X1 Y1.
  lobby_at() {
    python3 - "$SOURCE/chu/${CHU:-GUIMP}.json" "$DX" "$DY" "$1" "$2" "${3:-centre}" <<'PY'
import json, sys
p = next(p for p in json.load(open(sys.argv[1]))["panels"] if p["id"] == int(sys.argv[4]))
c = next(c for c in p["controls"] if c["id"] == int(sys.argv[5]))
x, y = int(sys.argv[2]) + p["x"] + c["x"], int(sys.argv[3]) + p["y"] + c["y"]
print(*((x + c["width"] // 2, y + c["height"] // 2) if sys.argv[6] == "centre" else (x, y, x + c["width"], y + c["height"])))
PY
  }
  # A click on control CONTROL of panel PANEL once the pointer is drawn there; then one line more
  # of LINE (an extended regular expression) in FILE than before, within PATIENCE. A toggle's or
  # a kick's click is never sent twice: only the click that opens the first popup is sent again
  # while its line does not come (the lobby enables that button once the joining player's slots
  # are synchronised).
  # Two presses within 32 pixels of each other and half a second apart are a double click, which
  # the lobby's buttons do not take as a click: the point of a click on control CONTROL of panel
  # PANEL (into PX, PY) is its centre, or, when that is that near the last click's point
  # (LAST_X, LAST_Y), a point near an edge of the control that is not (a control too small for
  # one is the caller's to keep apart).
  LAST_X=-100 LAST_Y=-100
  lobby_point() {
    local aBox nX nY
    read -r -a aBox <<<"$(lobby_at "$1" "$2" box)" || fail "no control $2 on ${CHU:-GUIMP}'s panel $1"
    ((${#aBox[@]} == 4)) || fail "no control $2 on ${CHU:-GUIMP}'s panel $1"
    PX=$(((aBox[0] + aBox[2]) / 2)) PY=$(((aBox[1] + aBox[3]) / 2))
    near() { (($1 - LAST_X <= 32 && LAST_X - $1 <= 32 && $2 - LAST_Y <= 32 && LAST_Y - $2 <= 32)); }
    near "$PX" "$PY" || return 0
    for nX in $((aBox[0] + 3)) $((aBox[2] - 4)); do
      near "$nX" "$PY" || { PX=$nX; return 0; }
    done
    for nY in $((aBox[1] + 3)) $((aBox[3] - 4)); do
      near "$PX" "$nY" || { PY=$nY; return 0; }
    done
  }
  lobby_click() {
    local nPanel=$1 nControl=$2 sFile=$3 sLine=$4 sWhat=$5 nTries=${6:-1} nBefore nTry
    lobby_point "$nPanel" "$nControl"
    nBefore=$(grep -Ec -- "$sLine" "$sFile")
    for ((nTry = 0; nTry < nTries; nTry++)); do
      click_at "$PX" "$PY" "$sWhat"
      LAST_X=$PX LAST_Y=$PY
      wait_for_more "$sFile" "$sLine" "$nBefore" $((nTries > 1 ? 15 : PATIENCE)) && return 0
    done
    fail "$sWhat: no new line \"$sLine\" in $sFile"
  }
  lobby_shot() {
    "$XPROBE" --title "$TITLE" move $((DX + 630)) $((DY + 470)) sync grab "$WORK/$1.ppm" >/dev/null || fail "the host's window could not be read"
  }
  "$XPROBE" --title "$TITLE" rest 5 0 0 100000 100000 >/dev/null 2>&1
  # Slot 0's portrait button shows the hero's small portrait (its blue-grey ground).
  PORTRAIT_GROUND='r>=80,r<=100,g>=100,g<=120,b>=130,b<=150'
  "$XPROBE" --title "$TITLE" until-count "$PATIENCE" ge 400 $(lobby_at 0 6 box) "$PORTRAIT_GROUND" >/dev/null 2>&1 \
    || { lobby_shot lobby; fail "slot 0's portrait button shows no portrait (see $WORK/lobby.ppm)"; }
  lobby_shot lobby
  # 1. Popup 1: Bob's permission 7 (toggle 13 + his player slot) withdrawn, then granted again.
  lobby_click 0 29 "$HOST_LOG" '^CScreenMultiPlayer: popup 1$' "the permissions button" 8
  lobby_shot permissions
  SEEN="^TKMain: settings: player [0-5] Bob permission 7"
  lobby_click 1 $((13 + BOB)) "$CLIENT_LOG" "$SEEN withdrawn\$" "Bob's permission 7"
  lobby_shot permission-withdrawn
  # A second click on the same toggle soon after the first is a double click, which the
  # toggles do not take: a click on Bob's name label (no control that reacts, farther than the
  # double click's reach) comes in between, as a player's hand would.
  lobby_point 1 $((0x10000005 + BOB))
  "$XPROBE" --title "$TITLE" move "$PX" "$PY" button 1 down button 1 up >/dev/null \
    || fail "the click on Bob's name could not be sent"
  LAST_X=$PX LAST_Y=$PY
  lobby_click 1 $((13 + BOB)) "$CLIENT_LOG" "$SEEN granted\$" "Bob's permission 7 again"
  # 2. Popup 2: the importing option statistics only (button 4, value 1), Done; popup 1's Done.
  lobby_click 1 62 "$HOST_LOG" '^CScreenMultiPlayer: popup 2$' "popup 1's options button"
  lobby_click 2 4 "$CLIENT_LOG" '^TKMain: settings: importing option 1$' "the statistics-only option"
  lobby_shot options
  lobby_click 2 8 "$HOST_LOG" '^CScreenMultiPlayer: popup 2 closed$' "popup 2's Done"
  lobby_click 1 63 "$HOST_LOG" '^CScreenMultiPlayer: popup 1 closed$' "popup 1's Done"
  # 3. Slot 0's portrait: the summary (popup 8). Its left display's sixth line (after name,
  # gender, race, alignment and an empty line) is the hero's class line, text 11293 with his
  # class's title and level: the light pixels of a strip that TEXTSTRIP draws of it with the
  # engine's font lie on the display's light pixels there; the strip of another class lies on none.
  lobby_click 0 6 "$HOST_LOG" '^CScreenMultiPlayer: popup 8$' "slot 0's portrait"
  CLASS_LINE="Level 1 Fighter" OTHER_LINE="Level 1 Mage"
  "$TEXTSTRIP" "$WORK/set" NORMAL "$CLASS_LINE" "$WORK/class-line.ppm" >/dev/null || fail "the class line's strip could not be drawn"
  "$TEXTSTRIP" "$WORK/set" NORMAL "$OTHER_LINE" "$WORK/other-line.ppm" >/dev/null || fail "the other line's strip could not be drawn"
  read -r nX0 nY0 nX1 nY1 <<<"$(lobby_at 8 2 box)"
  nEnd=$((SECONDS + PATIENCE))
  while :; do
    lobby_shot summary
    nClass=$(strip_mismatch "$WORK/summary.ppm" "$WORK/class-line.ppm" 6 "$nX0" "$nY0" "$nX1" $((nY0 + 8 * 17)))
    ((nClass <= 80 || SECONDS >= nEnd)) && break
    sleep 0.2
  done
  nOther=$(strip_mismatch "$WORK/summary.ppm" "$WORK/other-line.ppm" 6 "$nX0" "$nY0" "$nX1" $((nY0 + 8 * 17)))
  ((nClass <= 80)) || fail "the summary's class line is not the font's \"$CLASS_LINE\" ($nClass per thousand differ; see $WORK/summary.ppm and $WORK/class-line.ppm)"
  ((nOther > 200)) || fail "the summary's class line also passes for \"$OTHER_LINE\" ($nOther per thousand differ)"
  lobby_click 8 1 "$HOST_LOG" '^CScreenMultiPlayer: popup 8 closed$' "the summary's Done"
  # 4. Popup 3 of slot 3 (its character button, 18 + 3): Remove. The host empties the slot at
  # once and takes the character's gold from the party's; Bob's game follows the host's settings
  # and its gold message.
  GOLD='^TKMain: party gold [0-9]+ -> [0-9]+$'
  nHostGold=$(grep -Ec -- "$GOLD" "$HOST_LOG")
  nClientGold=$(grep -Ec -- "$GOLD" "$CLIENT_LOG")
  # The slot's ready flag cleared first (its toggle, control 3): the lobby opens a character's
  # popup only while the character is not ready. DMBLADE carries 25 gold, which the removal
  # takes from the party's 100 on both machines.
  lobby_click 0 3 "$CLIENT_LOG" '^TKMain: settings: character slot 3 ready 0$' "slot 3's ready toggle"
  lobby_click 0 21 "$HOST_LOG" '^CScreenMultiPlayer: popup 3$' "slot 3's character button"
  lobby_shot slot-popup
  lobby_click 3 3 "$HOST_LOG" '^TKMain: lobby slot 3: empty$' "popup 3's Remove"
  wait_for "$CLIENT_LOG" '^TKMain: lobby slot 3: empty$' "$PATIENCE" || fail "Bob's lobby does not show slot 3 empty"
  for sRun in "$HOST_RUN" "$CLIENT_RUN"; do
    nBefore=$nHostGold
    [ "$sRun" = "$HOST_RUN" ] || nBefore=$nClientGold
    wait_for_more "$sRun/Tavrel.log" "$GOLD" "$nBefore" "$PATIENCE" || fail "no party gold change in $sRun/Tavrel.log after the removal"
    read -r nFrom nTo <<<"$(grep -E -- "$GOLD" "$sRun/Tavrel.log" | tail -n 1 | awk '{ print $4, $6 }')"
    ((nFrom == 100 && nTo == 75)) || fail "$(basename "$sRun"): the party gold went from $nFrom to $nTo at the removal, not 100 to 75"
  done
  lobby_shot slot-removed
  # 5. Popup 1's kick of Bob (control = his player slot), the question (popup 7) and its Kick.
  lobby_click 0 29 "$HOST_LOG" '^CScreenMultiPlayer: popup 1$' "the permissions button"
  nClientAt=$(wc -l <"$CLIENT_LOG")
  lobby_click 1 "$BOB" "$HOST_LOG" '^CScreenMultiPlayer: popup 7$' "Bob's kick button"
  lobby_shot kick-question
  lobby_click 7 1 "$HOST_LOG" '^TKMain: player Bob removed by the host$' "the question's Kick"
  PID=$CLIENT_PID wait_line_after "$CLIENT_LOG" "$nClientAt" '^TKMain: this machine removed by the host$' \
    || fail "Bob's game was not told it was removed"
  PID=$CLIENT_PID wait_line_after "$CLIENT_LOG" "$LINE_AT" '^CScreenStart: popup 2$' \
    || fail "Bob's start screen did not show the lost session"
  # Popup 1's row of Bob empties (his name label holds no light pixels of text any more), and
  # once popup 1 is closed the lobby's player list no longer names him.
  "$XPROBE" --title "$TITLE" until-count "$PATIENCE" lt 5 $(lobby_at 1 $((0x10000005 + BOB)) box) 'r>=150,g>=150,b>=150' >/dev/null 2>&1 \
    || { lobby_shot kicked; fail "popup 1 still names Bob (see $WORK/kicked.ppm)"; }
  lobby_shot kicked
  lobby_click 1 63 "$HOST_LOG" "^TKMain: lobby player $BOB empty\$" "popup 1's Done after the kick"
  lobby_shot lobby-after
  RUN=$CLIENT_RUN PID=$CLIENT_PID NSTART=$CLIENT_START stop_cleanly
  # The host's player leaves as a player does (with the questions on, SIGTERM would ask whether
  # to quit): the lobby's Leave and its question, then the start screen's Quit and its question.
  lobby_click 0 30 "$HOST_LOG" '^CScreenMultiPlayer: popup 7$' "the lobby's Leave"
  lobby_click 7 1 "$HOST_LOG" '^CScreenStart: popup 2$' "the question's Leave"
  "$XPROBE" --title "$TITLE" rest 5 0 0 100000 100000 >/dev/null 2>&1
  lobby_shot start-screen
  # The start screen tells that the session has ended (its popup 2); its button closes it and
  # the screen opens on the campaign choice (popup 7), whose first campaign brings its reminder
  # (popup 9); the reminder's button leaves the top page, whose Quit asks (popup 3).
  CHU=START lobby_click 2 1 "$HOST_LOG" '^CScreenStart: popup 7$' "the start screen's message button"
  CHU=START lobby_click 7 2 "$HOST_LOG" '^CScreenStart: popup 9$' "the campaign choice"
  CHU=START lobby_point 9 2
  pointer_to "$PX" "$PY" "the reminder's button"
  sBox=$(CHU=START lobby_at 0 3 box)
  "$XPROBE" --title "$TITLE" hash $sBox button 1 down button 1 up changed - "$PATIENCE" $sBox >/dev/null \
    || fail "the reminder did not close"
  LAST_X=$PX LAST_Y=$PY
  CHU=START lobby_click 0 3 "$HOST_LOG" '^CScreenStart: popup 3$' "the start screen's Quit"
  CHU=START lobby_point 3 1
  pointer_to "$PX" "$PY" "the quit question's Quit"
  "$XPROBE" --title "$TITLE" button 1 down button 1 up >/dev/null || fail "the quit question's Quit could not be clicked"
  wait_exit "$HOST_PID" "$PATIENCE" || fail "the host did not end after the quit question"
  RUN=$HOST_RUN NSTART=$HOST_START expect_clean_end
  echo "mplobby: Bob's permission 7 withdrawn and granted, importing option 1 on his side; the summary's class line \"$CLASS_LINE\" ($nClass per thousand differ, another class $nOther); slot 3 emptied on both, the party gold $nFrom -> $nTo; Bob kicked, his start screen showed the lost session; ended with 0"
  ;;

mpversion)
  # A client whose frame rate differs from the host's is refused as soon as it joins: the version
  # check's reason 3 names both rates, the start screen's version popup shows text 1614, and the
  # host's lobby no longer lists the player.
  headless_env
  PORT=$(free_udp_port)
  new_run mpv-host
  HOST_RUN=$RUN
  set_option "Port" "$PORT" "$RUN/Tavrel.ini" "Multiplayer"
  set_option "Player Name" "Ann" "$RUN/Tavrel.ini" "Multiplayer"
  set_option "Maximum Frame Rate" 30 "$RUN/Tavrel.ini"
  start +host +hostname DEMO +maxplayers 2 +newgame
  HOST_PID=$PID
  HOST_START=$NSTART
  wait_for "$HOST_RUN/Tavrel.log" 'TKMain: hosting MP-DEMO' "$PATIENCE" || fail "the host logged no \"hosting MP-DEMO\""
  wait_for "$HOST_RUN/Tavrel.log" 'TKMain: lobby slot 0: [^ ]+ controlled by Ann' "$PATIENCE" || fail "the host's lobby was not filled"
  new_run mpv-client
  CLIENT_RUN=$RUN
  set_option "Port" "$PORT" "$RUN/Tavrel.ini" "Multiplayer"
  set_option "Maximum Frame Rate" 60 "$RUN/Tavrel.ini"
  start +connect 127.0.0.1 +name Bob
  CLIENT_PID=$PID
  CLIENT_START=$NSTART
  wait_for "$CLIENT_RUN/Tavrel.log" '^TKMain: join refused: version check 3 \(host 30, this machine 60\)$' "$PATIENCE" \
    || fail "the client was not refused for its frame rate"
  wait_for "$CLIENT_RUN/Tavrel.log" '^TKMain: version popup text 1614: ' "$PATIENCE" || fail "the client's start screen did not show text 1614"
  grep -q '^TKMain: multiplayer game started' "$CLIENT_RUN/Tavrel.log" && fail "the refused client started a game"
  wait_for "$HOST_RUN/Tavrel.log" '^TKMain: lobby player [0-5]: Bob$' "$PATIENCE" || fail "the host's lobby never listed Bob"
  nAt=$(grep -n '^TKMain: lobby player [0-5]: Bob$' "$HOST_RUN/Tavrel.log" | tail -n 1 | cut -d: -f1)
  sSlot=$(sed -n "${nAt}p" "$HOST_RUN/Tavrel.log" | awk '{ sub(/:$/, "", $4); print $4 }')
  PID=$HOST_PID wait_line_after "$HOST_RUN/Tavrel.log" "$nAt" "^TKMain: lobby player $sSlot empty\$" || fail "the host's lobby still lists Bob"
  grep -q '^TKMain: multiplayer game started' "$HOST_RUN/Tavrel.log" && fail "the host started a game"
  RUN=$CLIENT_RUN PID=$CLIENT_PID NSTART=$CLIENT_START stop_cleanly
  RUN=$HOST_RUN PID=$HOST_PID NSTART=$HOST_START stop_cleanly
  echo "mpversion: $(grep -Eo 'join refused: .*' "$CLIENT_RUN/Tavrel.log" | head -n 1), text 1614 shown; the host's lobby player $sSlot empty again; ended with 0"
  ;;

effects)
  headless_env
  new_run effects
  set_option "Demo Archery" 1 "$RUN/Tavrel.ini"
  start +newgame
  # The lines of the demo's archery scene, each waited for in turn.
  EFFECT_LINES=('TKMain: DMSCOUT attacks DMDUMMY' 'TKMain: projectile 1 in flight in DMAR01'
    'TKMain: DMDUMMY hit points -?[0-9]+ -> -?[0-9]+' 'TKMain: DMDUMMY is dead')
  nBefore=0
  for sLine in "${EFFECT_LINES[@]}"; do
    wait_for "$RUN/Tavrel.log" "$sLine" "$PATIENCE" || fail "no line \"$sLine\" in Tavrel.log within $PATIENCE s"
    nAt=$(grep -En -- "$sLine" "$RUN/Tavrel.log" | head -n 1 | cut -d: -f1)
    [ "$nAt" -gt "$nBefore" ] || fail "\"$sLine\" came before the line it follows"
    nBefore=$nAt
  done
  # The last change of the dummy's hit points left it at 0 or below.
  nLast=$(grep -E 'TKMain: DMDUMMY hit points' "$RUN/Tavrel.log" | tail -n 1 | awk '{ print $NF }')
  [ "$nLast" -le 0 ] || fail "the dummy's last hit points are $nLast, not 0 or below"
  kill -0 "$PID" 2>/dev/null || fail "TKMain ended during the scene"
  stop_cleanly
  echo "effects: the scout's attack, an arrow in flight, the dummy's hit points down to $nLast and its death, ended with 0"
  ;;

opcodes)
  headless_env
  new_run opcodes
  set_option "Demo Spells" 1 "$RUN/Tavrel.ini"
  start +newgame
  # The demo's spell scene: the witch's casts at her straw man and what each does to it, in order.
  # Each line is waited for after the one before it (the first match below the last line found).
  # The witch stands on no side (EA 128), so her charm makes the straw man hostile to the party's
  # side (EA 254), not its ally.
  OPCODE_LINES=('TKMain: DMWITCH casts DMNETTLE at DMSTRAWM$' 'TKMain: DMSTRAWM poisoned$')
  for ((n = 30; n > 24; n--)); do
    OPCODE_LINES+=("TKMain: DMSTRAWM hit points $n -> $((n - 1))\$")
  done
  OPCODE_LINES+=('TKMain: DMSTRAWM hit points 24 -> 30$'
    'TKMain: DMWITCH casts DMDROWSE at DMSTRAWM$' 'TKMain: DMSTRAWM asleep$' 'TKMain: DMSTRAWM awake$'
    'TKMain: DMWITCH casts DMFRIEND at DMSTRAWM$' 'TKMain: DMSTRAWM charmed EA 254$' 'TKMain: DMSTRAWM EA 128$'
    'TKMain: DMWITCH casts DMSTILL at DMSTRAWM$' 'TKMain: DMSTRAWM held$' 'TKMain: DMSTRAWM free$'
    'TKMain: DMWITCH casts DMFADE at DMWITCH$' 'TKMain: DMWITCH invisible$' 'TKMain: DMWITCH visible$'
    'TKMain: DMWITCH casts DMCALLH at DMWITCH$' 'TKMain: DMBRIAR summoned in DMAR01$'
    'TKMain: DMWITCH casts DMSNARE at 700\.330$' 'TKMain: area projectile armed in DMAR01$'
    'TKMain: DMSTRAWM walks to 700\.330$' 'TKMain: area projectile exploded in DMAR01$' 'TKMain: fireball gone$')
  # The hound's end comes 8 s of game time after its coming, wherever the other lines fall: game
  # time runs no faster than the clock, so at least 7 s of it have passed (a bound, never a wait).
  nBefore=0
  for sLine in "${OPCODE_LINES[@]}"; do
    nAt=
    for ((i = 0; i < PATIENCE * 10; i++)); do
      nAt=$(tail -n +$((nBefore + 1)) "$RUN/Tavrel.log" 2>/dev/null | grep -En -- "$sLine" | head -n 1 | cut -d: -f1)
      [ -n "$nAt" ] && break
      kill -0 "$PID" 2>/dev/null || fail "TKMain ended before \"$sLine\""
      sleep 0.1
    done
    [ -n "$nAt" ] || fail "no line \"$sLine\" in Tavrel.log after line $nBefore within $PATIENCE s"
    nBefore=$((nBefore + nAt))
    [ "$sLine" = 'TKMain: DMBRIAR summoned in DMAR01$' ] && tSummoned=$SECONDS
  done
  wait_for "$RUN/Tavrel.log" 'TKMain: DMBRIAR unsummoned$' "$PATIENCE" || fail "the hound was never unsummoned"
  ((SECONDS - tSummoned >= 7)) || fail "the hound was unsummoned $((SECONDS - tSummoned)) s after it came, not 8 s of game time"
  # Old Ned walked onto the snare before it went off, and its fire hurt him: his hit points after
  # the explosion's line are below the 30 his drink gave back.
  nExploded=$(grep -n 'TKMain: area projectile exploded in DMAR01$' "$RUN/Tavrel.log" | head -n 1 | cut -d: -f1)
  wait_for "$RUN/Tavrel.log" 'TKMain: DMSTRAWM hit points 30 -> ' "$PATIENCE" || fail "the snare's fire did not hurt Old Ned"
  nBurnt=$(grep -n 'TKMain: DMSTRAWM hit points 30 -> ' "$RUN/Tavrel.log" | tail -n 1 | cut -d: -f1)
  ((nBurnt > nExploded - 3)) || fail "Old Ned's hit points fell before the snare went off (line $nBurnt, explosion line $nExploded)"
  [ "$(grep -c 'TKMain: area projectile armed in DMAR01$' "$RUN/Tavrel.log")" -eq 1 ] || fail "the snare was armed more than once"
  # Between the poison's first line and the drink every change is one point down; none after the
  # drink goes past the straw man's 30.
  sChanges=$(grep -Eo 'TKMain: DMSTRAWM hit points -?[0-9]+ -> -?[0-9]+$' "$RUN/Tavrel.log" | awk '{ print $5 " " $7 }')
  [ "$(head -n 7 <<<"$sChanges" | tr '\n' ' ')" = "30 29 29 28 28 27 27 26 26 25 25 24 24 30 " ] \
    || fail "the straw man's hit points went otherwise: $(tr '\n' ' ' <<<"$sChanges")"
  awk '$2 > 30 { exit 1 }' <<<"$sChanges" || fail "the straw man's hit points went past 30"
  kill -0 "$PID" 2>/dev/null || fail "TKMain ended during the scene"
  stop_cleanly
  grep -Eq 'Assertion|AssertionFailed' "$RUN/Tavrel.err" && fail "an assertion in Tavrel.err: $(grep -E 'Assertion' "$RUN/Tavrel.err" | head -n 3)"
  echo "opcodes: the poison 30 -> 24, the drink back to 30, sleep, charm, hold and the witch's invisibility, each with its end; the hound summoned and gone, the snare armed and set off by Old Ned, the fireball gone; ended with 0"
  ;;

spells)
  headless_env
  new_run spells
  set_option "Demo Spells" 2 "$RUN/Tavrel.ini"
  start +newgame
  expect_spell_scene "$RUN/Tavrel.log"
  stop_cleanly
  echo "spells: the cone, the bolt (bounces $SPELL_BOUNCES), three missiles and the chain, both dummies hurt by the cone and the chain, the spark cell played; ended with 0"
  ;;

vef)
  headless_env
  new_run vef
  set_option "Demo Spells" 3 "$RUN/Tavrel.ini"
  start +newgame
  # The scene's lines in the order they come, each below the one before; the second cast comes
  # after the first and before the star's impact.
  VEF_LINES=('TKMain: DMMAGE casts DMFIRE$' 'TKMain: CProjectileFireball in DMAR01 with DMSPARKE$'
    'TKMain: CProjectileFalling impact at -?[0-9]+ -?[0-9]+$' 'TKMain: visual effect SPCOMEX1$'
    'TKMain: visual effect SPCOMEX2$' 'TKMain: VEF DMSPARKE component 0$'
    'TKMain: VEF DMSPARKE component 1$' 'TKMain: VEF DMSPARKE component 2$')
  declare -A aVefAt=()
  nBefore=0
  for ((n = 0; n < ${#VEF_LINES[@]}; n++)); do
    wait_line_after "$RUN/Tavrel.log" "$nBefore" "${VEF_LINES[$n]}" \
      || fail "no line \"${VEF_LINES[$n]}\" in Tavrel.log after line $nBefore within $PATIENCE s"
    nBefore=$LINE_AT
    aVefAt[$n]=$LINE_AT
  done
  nStar=$(grep -n 'TKMain: DMMAGE casts DMSTAR$' "$RUN/Tavrel.log" | head -n 1 | cut -d: -f1)
  [ -n "$nStar" ] && ((nStar > aVefAt[0] && nStar < aVefAt[2])) \
    || fail "no \"TKMain: DMMAGE casts DMSTAR\" after the first cast (line ${aVefAt[0]}) and before the impact (line ${aVefAt[2]})"
  # Both dummies' hit points fall after the first cast.
  for sDummy in DMDUMMY DMDUMMY2; do
    awk -v from="${aVefAt[0]}" -v name="$sDummy" 'NR > from && $2 == name && $3 == "hit" \
        && $6 == "->" && $7 < $5 { hurt = 1 } END { exit !hurt }' "$RUN/Tavrel.log" \
      || fail "$sDummy lost no hit points after the first cast (line ${aVefAt[0]})"
  done
  kill -0 "$PID" 2>/dev/null || fail "TKMain ended during the scene"
  stop_cleanly
  echo "vef: the fireball with its companion, the falling star's impact and its two effects, the VEF's three components, both dummies hurt; ended with 0"
  ;;

xvfb-spells)
  # The same scene as a player sees it. The new game's view stands at (84, 125) of the start area
  # in the 800 x 600 window (the world view starts at x 64): an area point (x, y) is at
  # (x - 20, y - 125) of the window. The pointer rests on open ground, clear of the boxes.
  : "${XPROBE:?}"
  export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
  new_run xvfb-spells
  set_option "Demo Spells" 2 "$RUN/Tavrel.ini"
  LOG="$RUN/Tavrel.log"
  STATUS='Game: DMAR01 .* party DMHERO DMMAGE DMSCOUT DMBLADE DMCLERIC gold [0-9]+ reputation [0-9]+'
  start +newgame
  wait_new_game "$STATUS" "$PATIENCE" || fail "no status line of the new game on DMAR01 after its walk in Tavrel.log"
  "$XPROBE" --title "$TITLE" --wait 30 move 150 100 >/dev/null || fail "the window was not found"
  # The frame before the first cast (the mage casts 4 s of game time after the world is up), once
  # the window shows the world: the grass of the view's top-left quarter.
  wait_pixels "$PATIENCE" -ge 20000 70 10 300 200 'g>r+40,g>b+40' || fail "the window never showed the start area's grass"
  "$XPROBE" --title "$TITLE" grab "$WORK/before.ppm" >/dev/null || fail "the window could not be read"
  grep -q 'TKMain: CProjectileFlameCone in' "$LOG" && fail "the cone was cast before the first frame of the world was read"
  # grab_until NAME GONE BOX MIN: grabs into WORK/NAME.ppm until at least MIN pixels of the box
  # differ from the frame before; every grab counts only while LOG has no line GONE yet (read
  # again after the grab: the frame was drawn while the object stood). The count in DIFF.
  grab_until() {
    local sName=$1 sGone=$2 nMin=$6
    while :; do
      "$XPROBE" --title "$TITLE" grab "$WORK/$sName.ppm" >/dev/null || fail "the window could not be read"
      grep -Eq -- "$sGone" "$LOG" && fail "$sName: drawn in only $DIFF pixels of the box ${*:3:4} before it was gone (see $WORK/$sName.ppm, $WORK/before.ppm)"
      DIFF=$(box_difference "$WORK/before.ppm" "$WORK/$sName.ppm" "${@:3:4}")
      ((DIFF >= nMin)) && return 0
    done
  }
  # 1. The flame lattice: the pieces' box (area pixels of their feet; each piece's 32 x 32 frame
  # stands up to 56 pixels above its point), its far part from the mage (the cone opens east from
  # her), so that her own casting figure stays out of it.
  wait_line_after "$LOG" 0 'TKMain: CProjectileFlamePiece lattice [0-9]+ pieces in ' || fail "no flame lattice within $PATIENCE s"
  read -r nX0 nY0 nX1 nY1 <<<"$(sed -n "${LINE_AT}p" "$LOG" | awk '{ print $(NF - 3), $(NF - 2), $(NF - 1), $NF }')"
  LATTICE="$((nX0 + (nX1 - nX0) * 2 / 5 - 20)) $((nY0 - 56 - 125)) $((nX1 - 20)) $((nY1 + 8 - 125))"
  DIFF=0
  grab_until lattice 'TKMain: CProjectileFlameCone gone$' $LATTICE 300
  nLattice=$DIFF
  # 2. The first strike column: above the foot of its target (the column's three stacked
  # sequences, 24 pixels wide and 64 high each, stand on it), clear of the dummy's own figure.
  wait_line_after "$LOG" "$LINE_AT" 'TKMain: CProjectileStrikeColumn 1 at [0-9]+ [0-9]+$' || fail "no strike column within $PATIENCE s"
  read -r nX nY <<<"$(sed -n "${LINE_AT}p" "$LOG" | awk '{ print $(NF - 1), $NF }')"
  COLUMN="$((nX - 12 - 20)) $((nY - 192 - 125)) $((nX + 12 - 20)) $((nY - 80 - 125))"
  DIFF=0
  grab_until column 'TKMain: CProjectileStrikeColumn 1 gone$' $COLUMN 300
  nColumn=$DIFF
  wait_for "$LOG" 'TKMain: VVC DMSPARKV done$' "$PATIENCE" || fail "the spark cell did not end"
  stop_cleanly
  echo "xvfb-spells: the flame lattice ($nLattice pixels of $LATTICE) and the strike column ($nColumn pixels of $COLUMN) drawn; ended with 0"
  ;;

xvfb-vef)
  # The visual effects scene as a player sees it (the view as in xvfb-spells: an area point
  # (x, y) is at (x - 20, y - 125) of the window). The VEF made at the straw dummy draws its spark
  # cell there: 32 x 32 frames standing on the dummy's feet (16 pixels to each side, 24 above and
  # 8 below), in pale whites no colour of the start area's ground has.
  : "${XPROBE:?}"
  export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
  new_run xvfb-vef
  set_option "Demo Spells" 3 "$RUN/Tavrel.ini"
  LOG="$RUN/Tavrel.log"
  STATUS='Game: DMAR01 .* party DMHERO DMMAGE DMSCOUT DMBLADE DMCLERIC gold [0-9]+ reputation [0-9]+'
  start +newgame
  wait_new_game "$STATUS" "$PATIENCE" || fail "no status line of the new game on DMAR01 after its walk in Tavrel.log"
  "$XPROBE" --title "$TITLE" --wait 30 move 150 100 >/dev/null || fail "the window was not found"
  wait_pixels "$PATIENCE" -ge 20000 70 10 300 200 'g>r+40,g>b+40' || fail "the window never showed the start area's grass"
  # The frame before the first cast (4 s of game time after the world is up).
  "$XPROBE" --title "$TITLE" grab "$WORK/before.ppm" >/dev/null || fail "the window could not be read"
  grep -q 'TKMain: DMMAGE casts' "$LOG" && fail "the mage cast before the first frame of the world was read"
  wait_line_after "$LOG" 0 'TKMain: VEF DMSPARKE made at -?[0-9]+ -?[0-9]+$' || fail "no VEF made at the dummy within $PATIENCE s"
  read -r nX nY <<<"$(sed -n "${LINE_AT}p" "$LOG" | awk '{ print $(NF - 1), $NF }')"
  CELL="$((nX - 16 - 20)) $((nY - 24 - 125)) $((nX + 16 - 20)) $((nY + 8 - 125))"
  # The spark's whites (and its light spot's) in the box before the cast.
  nPaleBefore=$(python3 - "$WORK/before.ppm" $CELL <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
head = data.split(b"\n", 3)
width = int(head[1].split()[0])
x0, y0, x1, y1 = map(int, sys.argv[2:6])
px = head[3]
print(sum(1 for y in range(y0, y1) for x in range(x0, x1)
          if px[(y * width + x) * 3] >= 190 and px[(y * width + x) * 3 + 1] >= 190 and px[(y * width + x) * 3 + 2] >= 170))
PY
)
  SPARK='r>=190,g>=190,b>=170'
  wait_line_after "$LOG" "$LINE_AT" 'TKMain: VEF DMSPARKE component 0$' || fail "the VEF's cell never ran"
  # The probe counts every 50 ms until the box holds the spark's pixels; the cell plays for 3 s of
  # game time, and the nested effect brings it again.
  wait_pixels "$PATIENCE" -ge $((nPaleBefore + 12)) $CELL "$SPARK" \
    || { "$XPROBE" --title "$TITLE" grab "$WORK/vef.ppm" >/dev/null; fail "no spark drawn at the dummy: $(count_pixels $CELL "$SPARK") pale pixels in $CELL, $nPaleBefore before the cast (see $WORK/vef.ppm, $WORK/before.ppm)"; }
  nSpark=$(count_pixels $CELL "$SPARK")
  "$XPROBE" --title "$TITLE" grab "$WORK/vef.ppm" >/dev/null || fail "the window could not be read"
  stop_cleanly
  echo "xvfb-vef: the VEF's spark drawn at the dummy ($nSpark pale pixels of $CELL, $nPaleBefore before the cast); ended with 0"
  ;;

scene)
  headless_env
  new_run scene
  start +newgame
  # Every paragraph of the message window is a log line "Message: NAME | TEXT". The courier comes a
  # few seconds into the game; each line is waited for, then the run goes on a while so that a
  # second delivery would show.
  SCENE_LINES=('Message: Pell[^|]* \| Post for Idra Fenwick! Would you see she gets it\? The sender paid for your trouble\.$'
    'Message: [^|]*\| Gold received: 50$' 'Message: [^|]*\| The party receives an item\.$')
  for sLine in "${SCENE_LINES[@]}"; do
    wait_for "$RUN/Tavrel.log" "$sLine" "$PATIENCE" || fail "no line \"$sLine\" in Tavrel.log within $PATIENCE s"
  done
  sleep 5
  kill -0 "$PID" 2>/dev/null || fail "TKMain ended during the scene"
  stop_cleanly
  for sLine in "${SCENE_LINES[@]}"; do
    nCount=$(grep -Ec -- "$sLine" "$RUN/Tavrel.log")
    [ "$nCount" -eq 1 ] || fail "\"$sLine\" is in Tavrel.log $nCount times, not once"
  done
  echo "scene: the courier's line, the gold line and the item line once each, ended with 0"
  ;;

xvfb-world)
  : "${XPROBE:?}" "${XKEYHOLD:?}" "${WORLDSHOTS:?}"
  export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
  new_run xvfb-world
  # The slowest scrolling (120 pixels a second), so that half a second of the Right key and half a
  # second of the pointer on the edge each move the view without reaching the area's right border.
  set_option "Mouse Scroll Speed" 6 "$RUN/Tavrel.ini" "Game Options"
  set_option "Keyboard Scroll Speed" 18 "$RUN/Tavrel.ini" "Game Options"
  STATUS='Game: DMAR01 .* party DMHERO DMMAGE DMSCOUT DMBLADE DMCLERIC gold [0-9]+ reputation [0-9]+'
  start +newgame
  wait_new_game "$STATUS" "$PATIENCE" || fail "no status line of the new game on DMAR01 after its walk in Tavrel.log"
  sGeometry=$("$XPROBE" --title "$TITLE" --wait 30 geometry move 400 300) || fail "the window was not found"
  grep -q '^window 0 0 800 600$' <<<"$sGeometry" || fail "the window is not 800 x 600 at (0, 0): $sGeometry"
  # The area's part of the screen at 800 x 600, kept clear of a message window grown to its
  # medium size: the world view lies between the side bars, above the bottom panels.
  VIEW=(64 0 736 446)
  SHOTS="$RUN/ScrnShot"
  # The pointer rests on open ground in every view of the run: a creature under it pulses its
  # marker frame by frame (the party stands round the window's middle).
  POINTER=(150 100)
  # Print Screen, then the screenshot the next frame writes, moved to WORK/NAME.bmp once it has all
  # of its 54 + 800 x 600 x 3 bytes. With TRIES > 1 the key is sent again while no screenshot comes:
  # before the world screen is up, Print Screen does nothing.
  shot() {
    local sName=$1 nTries=${2:-1} sFile
    # A screenshot left from an earlier Print Screen (one sent again while the first was on its
    # way) is not this one.
    rm -f "$SHOTS"/*.bmp
    for ((nTry = 0; nTry < nTries; nTry++)); do
      "$XPROBE" --title "$TITLE" move "${POINTER[@]}" key Print >/dev/null || fail "$sName: Print Screen could not be sent"
      for ((i = 0; i < 100; i++)); do
        sFile=$(ls "$SHOTS"/*.bmp 2>/dev/null | head -n 1)
        if [ -n "$sFile" ] && [ "$(stat -c %s "$sFile")" = 1440054 ]; then
          mv "$sFile" "$WORK/$sName.bmp"
          return 0
        fi
        sleep 0.1
      done
    done
    fail "$sName: no screenshot in $SHOTS after Print Screen"
  }
  shot up 30
  # Space pauses the game: the clock stops and with it the pond's animation, so that two
  # screenshots in a row show the same area.
  "$XPROBE" --title "$TITLE" move "${POINTER[@]}" key space >/dev/null || fail "Space could not be sent"
  bStill=0
  for ((nTry = 0; nTry < 20; nTry++)); do
    shot still1
    shot still2
    if "$WORLDSHOTS" same "$WORK/still1.bmp" "$WORK/still2.bmp" "${VIEW[@]}" >/dev/null; then
      bStill=1
      break
    fi
  done
  [ "$bStill" = 1 ] || fail "the world view kept changing after Space"
  shot A
  # Right held for half a second: the view moves right, the picture left.
  "$XKEYHOLD" Right 500 >/dev/null || fail "Right could not be held"
  shot B
  "$WORLDSHOTS" shift "$WORK/A.bmp" "$WORK/B.bmp" "${VIEW[@]}" || fail "B is not A moved left"
  # The pointer on the window's right edge for half a second scrolls the same way.
  "$XPROBE" --title "$TITLE" move 799 300 >/dev/null || fail "the move could not be sent"
  sleep 0.5
  "$XPROBE" --title "$TITLE" move "${POINTER[@]}" >/dev/null || fail "the move could not be sent"
  shot C
  "$WORLDSHOTS" shift "$WORK/B.bmp" "$WORK/C.bmp" "${VIEW[@]}" || fail "C is not B moved left"
  # The window shows C's picture as the present widens 5-6-5 colours, but for the pointer (at
  # POINTER, its picture from 16 pixels up and left to 32 down and right).
  bShown=0
  for ((i = 0; i < 50; i++)); do
    "$XPROBE" --title "$TITLE" grab "$WORK/shown.ppm" >/dev/null || fail "the window could not be read"
    if "$WORLDSHOTS" window "$WORK/C.bmp" "$WORK/shown.ppm" 5 6 5 134 84 182 132 >"$WORK/window.txt"; then
      bShown=1
      break
    fi
    sleep 0.1
  done
  [ "$bShown" = 1 ] || fail "the window does not show screenshot C: $(cat "$WORK/window.txt")"
  # Up held long enough to reach the area's top border; held again, nothing moves.
  "$XKEYHOLD" Up 3000 >/dev/null || fail "Up could not be held"
  shot D
  "$WORLDSHOTS" down "$WORK/C.bmp" "$WORK/D.bmp" "${VIEW[@]}" || fail "D is not C moved down"
  "$XKEYHOLD" Up 500 >/dev/null || fail "Up could not be held"
  shot E
  "$WORLDSHOTS" same "$WORK/D.bmp" "$WORK/E.bmp" "${VIEW[@]}" || fail "Up moved the view past the top border"
  stop_cleanly
  echo "xvfb-world: the world screen's screenshots, paused, scrolled right by key and by the window's edge, stopped at the top border"
  ;;

headless)
  nResolution=${2:-800}
  headless_env
  new_run "headless-$nResolution"
  [ "$nResolution" = 800 ] || set_option "Resolution" "$nResolution" "$RUN/Tavrel.ini"
  start
  wait_started
  stop_cleanly
  expect_option "First Run" 0
  expect_option "Strref On" 0
  expect_option "Resolution" "$nResolution"
  expect_option "Maximum Frame Rate" 30
  expect_option "Screen Position X" 0
  expect_option "Screen Position Y" 0
  for sKey in "${SAVED_KEYS[@]}"; do
    expect_option "$sKey" ""
  done
  echo "headless at $nResolution: started, ended with 0, options written"
  ;;

one-instance)
  headless_env
  new_run one-instance
  start
  nFirst=$PID
  nFirstStart=$NSTART
  wait_started
  sIni=$(md5sum <"$RUN/Tavrel.ini")
  sLog=$(md5sum <"$RUN/Tavrel.log")
  start
  wait_exit "$PID" "$PATIENCE" || { kill -KILL "$PID"; fail "a second start did not return within $PATIENCE s"; }
  [ "$EXIT_CODE" -eq 0 ] || fail "a second start ended with exit code $EXIT_CODE"
  [ "$(md5sum <"$RUN/Tavrel.ini")" = "$sIni" ] || fail "a second start changed Tavrel.ini"
  [ "$(md5sum <"$RUN/Tavrel.log")" = "$sLog" ] || fail "a second start changed Tavrel.log"
  kill -0 "$nFirst" 2>/dev/null || fail "the first start ended with the second"
  PID=$nFirst
  NSTART=$nFirstStart
  stop_cleanly
  # After the first has ended, a third start runs.
  rm -f "$RUN/Tavrel.log"
  start
  wait_started
  stop_cleanly
  # A lock that cannot be made (a folder where its file goes): the start ends at once with 0,
  # names the lock file on standard error and leaves the folder alone.
  aLocks=("$RUN"/tmp/mutex-*.lock)
  [ -f "${aLocks[0]}" ] || fail "no lock file in the run's temporary folder"
  for sLock in "${aLocks[@]}"; do
    rm -f "$sLock" && mkdir "$sLock"
  done
  sIni=$(md5sum <"$RUN/Tavrel.ini")
  sLog=$(md5sum <"$RUN/Tavrel.log")
  start
  wait_exit "$PID" 20 || { kill -KILL "$PID"; fail "a start without its lock went on"; }
  [ "$EXIT_CODE" -eq 0 ] || fail "a start without its lock ended with exit code $EXIT_CODE"
  grep -q "cannot create the lock file" "$RUN/stderr$NSTART.txt" || fail "no lock-file line on standard error"
  [ "$(md5sum <"$RUN/Tavrel.ini")" = "$sIni" ] || fail "a start without its lock changed Tavrel.ini"
  [ "$(md5sum <"$RUN/Tavrel.log")" = "$sLog" ] || fail "a start without its lock changed Tavrel.log"
  echo "one instance: the second start returned with 0, the third ran, one without its lock returned with 0"
  ;;

bad-start)
  headless_env
  # A key file cut to its first 8 bytes: the key-table assertion, the ini untouched.
  new_run cut-key
  head -c 8 "$RUN/Tessel.key" >"$RUN/Tessel.key.cut" && mv "$RUN/Tessel.key.cut" "$RUN/Tessel.key"
  cp "$RUN/Tavrel.ini" "$WORK/ini-before"
  start
  wait_exit "$PID" "$PATIENCE" || { kill -KILL "$PID"; fail "TKMain went on with a cut key file"; }
  [ "$EXIT_CODE" -ne 0 ] || fail "TKMain ended with 0 on a cut key file"
  grep -q "Error initializing key table, bad key file" "$RUN/stderr$NSTART.txt" \
    || fail "no key-table assertion on standard error"
  cmp -s "$WORK/ini-before" "$RUN/Tavrel.ini" || fail "Tavrel.ini changed"
  # Talk tables: none at all; a female one without the male one.
  for sCase in "no-tlk:dialog.tlk dialogf.tlk:No tlk file" "female-only:dialog.tlk:Could not open male tlk file"; do
    IFS=: read -r sName sRemove sMessage <<<"$sCase"
    new_run "$sName"
    for f in $sRemove; do rm -f "$RUN/$f"; done
    start
    wait_exit "$PID" "$PATIENCE" || { kill -KILL "$PID"; fail "$sName: TKMain went on"; }
    [ "$EXIT_CODE" -ne 0 ] || fail "$sName: TKMain ended with 0"
    grep -q "$sMessage" "$RUN/stderr$NSTART.txt" || fail "$sName: no \"$sMessage\" on standard error"
  done
  # An option out of its range and a command-line word the game does not know: one line each on
  # standard error, and the game runs as usual.
  new_run unusable-input
  set_option "Tooltips" 150 "$RUN/Tavrel.ini"
  start +conect
  wait_started
  stop_cleanly
  [ "$(grep -c 'Tooltips' "$RUN/stderr$NSTART.txt")" -eq 1 ] || fail "not one line naming Tooltips on standard error"
  grep 'Tooltips' "$RUN/stderr$NSTART.txt" | grep -q '150' || fail "the Tooltips line does not name the value read"
  [ "$(grep -c -- '+conect' "$RUN/stderr$NSTART.txt")" -eq 1 ] || fail "not one line naming +conect on standard error"
  expect_option "Tooltips" 60
  echo "bad start-up data: each stops with its message; unusable input is named and the run goes on"
  ;;

xvfb)
  : "${XPROBE:?}" "${STARTFRAME:?}"
  export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
  new_run xvfb
  start
  wait_started
  sGeometry=$("$XPROBE" --title "$TITLE" --wait 30 geometry move 400 300) || fail "the window was not found"
  echo "$sGeometry"
  grep -q '^window 0 0 800 600$' <<<"$sGeometry" || fail "the window is not 800 x 600 at (0, 0): $sGeometry"
  # The game draws at the ini's BitsPerPixel, 16 when the key is absent (as in the demo set), in a
  # window too: the picture reaches the window through a 5-6-5 surface. The main menu is shaded
  # behind the campaign choice, the border panels frame it.
  WIGGLE=1 expect_frame 800 400 300 normal
  # The campaign choice's first button: pressed while the left button is held on it, at rest
  # while the held pointer is away, pressed again when it comes back, at rest after a release away
  # from it (a release on it chooses the campaign and opens the reminder).
  "$XPROBE" --title "$TITLE" move 400 315 button 1 down >/dev/null || fail "the press could not be sent"
  expect_frame 800 400 315 pressed 2
  "$XPROBE" --title "$TITLE" move 400 465 >/dev/null || fail "the move could not be sent"
  expect_frame 800 400 465 "held away"
  "$XPROBE" --title "$TITLE" move 400 315 >/dev/null || fail "the move could not be sent"
  expect_frame 800 400 315 "pressed again" 2
  "$XPROBE" --title "$TITLE" move 400 465 >/dev/null || fail "the move could not be sent"
  expect_frame 800 400 465 "away again"
  "$XPROBE" --title "$TITLE" button 1 up >/dev/null || fail "the release could not be sent"
  expect_frame 800 400 465 released
  # A press and a release on a button of the shaded main menu (its last one, below the choice)
  # change nothing: once the pointer's frame is shown, the picture stays that frame.
  "$XPROBE" --title "$TITLE" move 400 465 button 1 down >/dev/null || fail "the press could not be sent"
  expect_frame 800 400 465 "pressed on the menu"
  "$XPROBE" --title "$TITLE" button 1 up >/dev/null || fail "the release could not be sent"
  expect_frame 800 400 465 "released on the menu"
  expect_same_frames 800 400 465 "on the menu"
  # Single Player and Back. The campaign choice is answered (the base campaign, then the
  # reminder's never-show button); the main menu is then shaded no more. Page 1 of the menu hides
  # its last two buttons, Back shows the top page's six again: the rows of the last button tell
  # the pages apart. The buttons pressed all lie above those rows, and the pointer stays on them.
  # The window rows of the top page's last button: the first row and the number of rows.
  read -r nMenuRow nMenuRows <<<"$(python3 - "$SOURCE/chu/START.json" <<'PY'
import json, sys
p = next(p for p in json.load(open(sys.argv[1]))["panels"] if p["id"] == 0)
c = next(c for c in p["controls"] if c["id"] == 5)
print(60 + p["y"] + c["y"], c["height"])
PY
)"
  menu_rows() { # a checksum of those rows
    local sHash
    sHash=$("$XPROBE" --title "$TITLE" hash 0 "$nMenuRow" 800 $((nMenuRow + nMenuRows))) \
      || fail "the window could not be read"
    echo "${sHash#hash }"
  }
  start_click() { # PANEL CONTROL of START, centred in the 800 x 600 window
    local xy
    xy=$(python3 - "$SOURCE/chu/START.json" "$1" "$2" <<'PY'
import json, sys
p = next(p for p in json.load(open(sys.argv[1]))["panels"] if p["id"] == int(sys.argv[2]))
c = next(c for c in p["controls"] if c["id"] == int(sys.argv[3]))
print(80 + p["x"] + c["x"] + c["width"] // 2, 60 + p["y"] + c["y"] + c["height"] // 2)
PY
) || fail "no control $2 on panel $1 of START"
    # Moved and clicked in one call, as a quick player does: the move and the press may reach the
    # game between its read of the pointer and its read of the buttons, and the press must still
    # be taken on this button. Each click's caller waits for its page.
    "$XPROBE" --title "$TITLE" move $xy button 1 down button 1 up >/dev/null || fail "the click on START $1 $2"
  }
  # wait_rows OP MD5 WHAT: the last button's rows become (==) or leave (!=) the picture MD5.
  wait_rows() {
    local tEnd=$((SECONDS + PATIENCE))
    while ((SECONDS < tEnd)); do
      [ "$(menu_rows)" "$1" "$2" ] && return 0
      sleep 0.1
    done
    fail "$3"
  }
  start_click 7 2
  wait_for "$RUN/Tavrel.log" 'CScreenStart: popup 9' "$PATIENCE" || fail "the base campaign did not open the reminder"
  sShaded=$(menu_rows)
  start_click 9 2
  wait_rows != "$sShaded" "the main menu stayed shaded after the reminder"
  # Settled: two looks in a row show the same rows.
  sTop=$(menu_rows)
  for ((i = 0; i < PATIENCE * 10; i++)); do
    sNow=$(menu_rows)
    [ "$sNow" = "$sTop" ] && break
    sTop=$sNow
  done
  start_click 0 0
  wait_rows != "$sTop" "Single Player did not turn to the single-player page"
  start_click 0 3
  wait_rows = "$sTop" "Back did not bring the top page's buttons back"
  # Alt+Enter: full screen, written into the ini at the quit.
  "$XPROBE" --title "$TITLE" key Alt+Return >/dev/null || fail "Alt+Enter could not be sent"
  read -r _ nW nH <<<"$("$XPROBE" --title "$TITLE" screen)"
  bFull=0
  tEnd=$((SECONDS + PATIENCE))
  while ((SECONDS < tEnd)); do
    if "$XPROBE" --title "$TITLE" geometry | grep -q "^window 0 0 $nW $nH\$"; then
      bFull=1
      break
    fi
    sleep 0.1
  done
  [ "$bFull" -eq 1 ] || fail "Alt+Enter did not switch to full screen within $PATIENCE s"
  stop_cleanly
  expect_option "Full Screen" 1
  # The next start's window covers the whole screen.
  rm -f "$RUN/Tavrel.log"
  start
  wait_started
  sGeometry=$("$XPROBE" --title "$TITLE" --wait 30 geometry) || fail "the full-screen window was not found"
  grep -q "^window 0 0 $nW $nH\$" <<<"$sGeometry" || fail "full screen: $sGeometry on a screen of $nW x $nH"
  stop_cleanly
  echo "xvfb: the window showed the start frame, its buttons pressed and released, Single Player and Back turned the menu's pages, Alt+Enter went to full screen and the next start opened so"
  ;;

xvfb-1280)
  : "${XPROBE:?}" "${STARTFRAME:?}"
  export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
  new_run xvfb-1280
  set_option "Resolution" 1280 "$RUN/Tavrel.ini"
  start
  wait_started
  sGeometry=$("$XPROBE" --title "$TITLE" --wait 30 geometry move 640 480) || fail "the window was not found"
  echo "$sGeometry"
  grep -q '^window 0 0 1280 960$' <<<"$sGeometry" || fail "the window is not 1280 x 960 at (0, 0): $sGeometry"
  # The interface at double size fills the screen: no border art.
  WIGGLE=1 expect_frame 1280 640 480 normal
  # The campaign choice's first button, at twice its place: (440, 480), 400 x 60.
  "$XPROBE" --title "$TITLE" move 640 510 button 1 down >/dev/null || fail "the press could not be sent"
  expect_frame 1280 640 510 pressed 2
  "$XPROBE" --title "$TITLE" move 640 700 >/dev/null || fail "the move could not be sent"
  expect_frame 1280 640 700 "held away"
  "$XPROBE" --title "$TITLE" button 1 up >/dev/null || fail "the release could not be sent"
  expect_frame 1280 640 700 released
  stop_cleanly
  echo "xvfb at 1280: the window showed the double-size start frame, its button pressed and released"
  ;;

session)
  : "${XPROBE:?}"
  export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
  new_run session
  # The set's key map names the two keys: "ctrl-q" is sent as Ctrl+q, "q" as q.
  keymap_key() {
    local sValue
    sValue=$(awk -v key="$1" '
      { line = $0; sub(/\r$/, "", line); n = index(line, "=");
        if (n > 0 && tolower(substr(line, 1, n - 1)) == tolower(key)) { print substr(line, n + 1); exit } }
    ' "$RUN/Keymap.ini")
    [ -n "$sValue" ] || fail "Keymap.ini has no \"$1\""
    case "$sValue" in
    [Cc][Tt][Rr][Ll]-?) echo "Ctrl+$(echo "${sValue: -1}" | tr 'A-Z' 'a-z')" ;;
    *) echo "${sValue:0:1}" | tr 'A-Z' 'a-z' ;;
    esac
  }
  sQuickSave=$(keymap_key "Quick Save")
  sQuickLoad=$(keymap_key "Quick Load")
  SAVE="$RUN/save/000000001-Quick-Save"
  # The status line the start screen logs after a new game and a load.
  STATUS='Game: DMAR01 .* party DMHERO DMMAGE DMSCOUT DMBLADE DMCLERIC gold [0-9]+ reputation [0-9]+'
  # The pointer is put inside the window first, so that the window has the keyboard. A key sent
  # while the window is still being mapped is lost, and the probe cannot reach a window that is not
  # mapped yet: the key is sent again, up to five times, until the log shows what it does.
  press_until() {
    local sKey=$1 sPattern=$2 sWhat=$3
    for ((nTry = 0; nTry < 5; nTry++)); do
      if ! "$XPROBE" --title "$TITLE" --wait 30 move 400 300 key "$sKey" >/dev/null; then
        sleep 1
        continue
      fi
      wait_for "$RUN/Tavrel.log" "$sPattern" 20 && return 0
    done
    fail "no $sWhat in Tavrel.log after $sKey"
  }
  # A click on control CONTROL of panel PANEL of the layout recipe CHU (centred in the window).
  menu_click() {
    local sGeometry nWidth nHeight xy
    sGeometry=$("$XPROBE" --title "$TITLE" --wait 30 geometry) || fail "the window was not found"
    read -r _ _ _ nWidth nHeight <<<"$(echo "$sGeometry" | head -n 1)"
    xy=$(python3 - "$SOURCE/chu/$1.json" "$2" "$3" "$(((nWidth - 640) / 2))" "$(((nHeight - 480) / 2))" <<'PY'
import json, sys
panels = json.load(open(sys.argv[1]))["panels"]
p = next(p for p in panels if p["id"] == int(sys.argv[2]))
c = next(c for c in p["controls"] if c["id"] == int(sys.argv[3]))
print(int(sys.argv[4]) + p["x"] + c["x"] + c["width"] // 2, int(sys.argv[5]) + p["y"] + c["y"] + c["height"] // 2)
PY
) || fail "no control $3 on panel $2 of $1"
    # The press once the pointer is drawn on the control, then the release once the picture shows
    # the press (the control drawn pressed), and back once it shows the release: the pointer stays
    # on the control until the game has taken both (a release taken at the next control's place
    # is no click).
    pointer_to $xy "$1 $2 $3"
    "$XPROBE" --title "$TITLE" hash 0 0 "$nWidth" "$nHeight" button 1 down changed - "$PATIENCE" 0 0 "$nWidth" "$nHeight" \
      >/dev/null || fail "the press on $1 $2 $3 changed nothing"
    "$XPROBE" --title "$TITLE" hash 0 0 "$nWidth" "$nHeight" button 1 up changed - "$PATIENCE" 0 0 "$nWidth" "$nHeight" \
      >/dev/null || fail "the release on $1 $2 $3 changed nothing"
  }
  # +newgame starts a new game with the demo party; Quick Save writes the save folder.
  new_game_and_save() {
    start +newgame
    wait_started
    wait_for "$RUN/Tavrel.log" '^NewGame' "$PATIENCE" || fail 'no "NewGame" in Tavrel.log after +newgame'
    wait_new_game "$STATUS" "$PATIENCE" || fail "no status line of the new game after its walk in Tavrel.log"
    # The party taken out of the enemies' sight first: the game saves only then.
    select_party '^COmnButtonArray: state 109$'
    walk_out_of_sight
    press_until "$sQuickSave" '^SaveGame' '"SaveGame"'
    # The save is over when the start screen logs the game's status after "SaveGame": only then
    # are the folder, the options and the temporary files in their final state.
    for ((i = 0; i < 600; i++)); do
      awk -v status="$STATUS" '/^SaveGame/ { saved = 1 } saved && $0 ~ status { found = 1 } END { exit !found }' \
        "$RUN/Tavrel.log" && break
      sleep 0.1
    done
    # The save's pictures come later: the save asks the main thread for them, which draws them
    # in the first frame that finds the game loop between two updates (a frame that finds a
    # member held by the game loop leaves them to a later one), and each is
    # written through a temporary file and a rename. They are all there once the thumbnail and
    # the portraits are and no temporary file is left.
    for ((i = 0; i < PATIENCE * 10; i++)); do
      [ -f "$SAVE/TAVREL.BMP" ] && [ -f "$SAVE/PORTRT0.BMP" ] && [ -f "$SAVE/PORTRT1.BMP" ] \
        && ! ls -A "$SAVE" | grep -q '^\.tswrite' && break
      sleep 0.1
    done
  }
  expect_save() {
    [ "$(head -c 8 "$SAVE/TAVREL.GAM")" = "GAMEV2.0" ] || fail "TAVREL.GAM is not a GAMEV2.0 record"
    [ "$(od -An -tu4 -j 0x24 -N4 "$SAVE/TAVREL.GAM" | tr -d ' ')" = 5 ] || fail "TAVREL.GAM's party count is not 5"
    [ "$(head -c 8 "$SAVE/TAVREL.SAV")" = "SAV V1.0" ] || fail "TAVREL.SAV is not a save archive"
    for sName in DMAR01 default.toh default.tot; do
      grep -aqi "$sName" "$SAVE/TAVREL.SAV" || fail "TAVREL.SAV holds no $sName"
    done
    [ "$(head -c 8 "$SAVE/WORLDMAP.WMP")" = "WMAPV1.0" ] || fail "WORLDMAP.WMP is not a world map"
    [ "$(stat -c %s "$SAVE/TAVREL.BMP" 2>/dev/null)" = 23462 ] || fail "TAVREL.BMP is not the 23,462-byte thumbnail"
    for sName in PORTRT0.BMP PORTRT1.BMP; do
      [ -f "$SAVE/$sName" ] || fail "the save has no $sName"
    done
    [ ! -e "$SAVE/ACWTEMP.BMP" ] && [ ! -e "$SAVE/ACWTEMP.bmp" ] || fail "a game of the base campaign wrote the expansion marker"
    [ -z "$(ls -A "$RUN/tempsave" 2>/dev/null)" ] || fail "tempsave is not empty after the save"
    [ -z "$(ls -A "$RUN/save" | grep '^\.')" ] || fail "the save root holds a left-over folder: $(ls -A "$RUN/save")"
  }
  new_game_and_save
  expect_save
  sBefore=$(grep -Eo "$STATUS" "$RUN/Tavrel.log" | tail -n 1)
  stop_cleanly
  # A second start: the menus lead to the load screen, which loads the quick save (its row, the
  # only one, then Load).
  rm -f "$RUN/Tavrel.log"
  start
  wait_started
  menu_click START 7 2
  wait_for "$RUN/Tavrel.log" 'CScreenStart: popup 9' "$PATIENCE" || fail "the reminder did not open"
  menu_click START 9 2
  menu_click START 0 0
  menu_click START 0 1
  wait_for "$RUN/Tavrel.log" 'CScreenLoad: activated' "$PATIENCE" || fail "the load screen did not open"
  menu_click GUILOAD 0 26
  wait_for "$RUN/Tavrel.log" '^LoadGame' "$PATIENCE" || fail 'no "LoadGame" in Tavrel.log after the load screen'
  wait_for "$RUN/Tavrel.log" "$STATUS" "$PATIENCE" || fail "no status line of the loaded game in Tavrel.log"
  sAfter=$(grep -Eo "$STATUS" "$RUN/Tavrel.log" | tail -n 1)
  # The whole line, the day and hour with it, is the saved game's.
  [ "$sAfter" = "$sBefore" ] || fail "the loaded game's status \"$sAfter\" differs from the saved one \"$sBefore\""
  stop_cleanly
  # A third run: a new game saved over the first replaces the folder, nothing left beside it.
  rm -f "$RUN/Tavrel.log"
  new_game_and_save
  expect_save
  stop_cleanly
  echo "session: +newgame started the demo party's game, Quick Save wrote it, the load screen brought it back, a second save replaced it"
  ;;

opengl)
  # The demo set with "3D Acceleration=1": +newgame on an X display for five seconds, drawn through
  # OpenGL (Mesa's software renderer unless the caller chose otherwise); Print Screen on the world
  # screen writes a 24-bit screenshot of the game size.
  : "${XPROBE:?}"
  export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
  export LIBGL_ALWAYS_SOFTWARE=${LIBGL_ALWAYS_SOFTWARE:-1}
  new_run opengl
  set_option "3D Acceleration" 1 "$RUN/Tavrel.ini"
  nStarted=$(date +%s%N)
  STATUS='Game: DMAR01 .* party DMHERO DMMAGE DMSCOUT DMBLADE DMCLERIC gold [0-9]+ reputation [0-9]+'
  start +newgame
  wait_new_game "$STATUS" "$PATIENCE" || fail "no status line of the new game on DMAR01 after its walk in Tavrel.log"
  kill -0 "$PID" 2>/dev/null || fail "TKMain ended before the world screen"
  # The game's size: the Resolution option's width at 4:3 (800 x 600 when the key is absent).
  nGameWidth=$(awk '
    /^\[/ { inSection = (tolower($0) ~ /^\[program options\]/); next }
    inSection { line = $0; sub(/\r$/, "", line); n = index(line, "=");
      if (n > 0 && tolower(substr(line, 1, n - 1)) == "resolution") { print substr(line, n + 1); exit } }
  ' "$RUN/Tavrel.ini")
  nGameWidth=${nGameWidth:-800}
  nGameHeight=$((nGameWidth * 3 / 4))
  nShotSize=$((54 + nGameWidth * nGameHeight * 3))
  # Print Screen, sent again while no screenshot comes (a key sent before the window has the
  # keyboard, or before the world screen is up, does nothing); the screenshot is taken once it has
  # all of its bytes.
  SHOTS="$RUN/ScrnShot"
  sShot=""
  for ((nTry = 0; nTry < 60; nTry++)); do
    [ -z "$sShot" ] || break
    "$XPROBE" --title "$TITLE" --wait 30 move $((nGameWidth / 2)) $((nGameHeight / 2)) key Print >/dev/null \
      || fail "Print Screen could not be sent"
    for ((i = 0; i < 20; i++)); do
      sFile=$(ls "$SHOTS"/*.bmp 2>/dev/null | head -n 1)
      if [ -n "$sFile" ] && [ "$(stat -c %s "$sFile")" = "$nShotSize" ]; then
        sShot=$WORK/opengl-screenshot.bmp
        cp "$sFile" "$sShot"
        break
      fi
      sleep 0.1
    done
  done
  [ -n "$sShot" ] || fail "no screenshot of $nShotSize bytes in $SHOTS after Print Screen"
  # A 24-bit bottom-up BMP of the game's size: "BM", the file size, width, height, one plane, 24 bits.
  header_field() { od -An -tu"$2" -j "$1" -N"$2" "$sShot" | tr -d ' '; }
  [ "$(head -c 2 "$sShot")" = "BM" ] || fail "the screenshot is not a BMP file"
  [ "$(header_field 2 4)" = "$nShotSize" ] || fail "the screenshot's header gives size $(header_field 2 4)"
  [ "$(header_field 18 4)" = "$nGameWidth" ] || fail "the screenshot is $(header_field 18 4) wide, not $nGameWidth"
  [ "$(header_field 22 4)" = "$nGameHeight" ] || fail "the screenshot is $(header_field 22 4) high, not $nGameHeight"
  [ "$(header_field 26 2)" = 1 ] && [ "$(header_field 28 2)" = 24 ] || fail "the screenshot is not 24 bits a pixel"
  # The picture is not all one colour: the world screen was drawn, not just cleared.
  awk '{ if (!($0 in seen)) { seen[$0] = 1; n++ } if (n >= 2) { exit } } END { exit n < 2 }' \
    < <(tail -c +55 "$sShot" | od -An -v -tx1 -w3) || fail "the screenshot holds a single colour"
  # The run lasts five seconds from its start: the game goes on drawing frames, ticking and running
  # the area's threads until then.
  nLeft=$(((5000000000 - ($(date +%s%N) - nStarted)) / 1000000))
  [ "$nLeft" -gt 0 ] && sleep "$(printf '%d.%03d' $((nLeft / 1000)) $((nLeft % 1000)))"
  kill -0 "$PID" 2>/dev/null || fail "TKMain ended during the game"
  grep -q 'Assert' "$RUN/stderr$NSTART.txt" && fail "an assertion on standard error"
  stop_cleanly
  echo "opengl: the new game ran on OpenGL for 5 s, Print Screen wrote $sShot, ended with 0"
  ;;

lua-scripts)
  headless_env
  TAB=$'\t'
  # The demo's own scripts: the start line before the start screen, the end line after SIGTERM.
  new_run lua-demo
  start
  wait_for "$RUN/stdout$NSTART.txt" '^luaAuto\.cfg: console ready \(Lua 5\.2\), Ctrl\+Space with Debug Mode=1$' "$PATIENCE" \
    || fail "no start line of the demo's luaAuto.cfg on standard output"
  wait_started
  stop_cleanly
  grep -qx 'luaAutoS.cfg: goodbye' "$RUN/stdout$NSTART.txt" || fail "no end line of the demo's luaAutoS.cfg"
  grep -q '^lua:' "$RUN/stderr$NSTART.txt" && fail "a lua: line on standard error"
  # Scripts that reach the application, leave a global for the end script, switch an option and
  # call a command without its argument.
  new_run lua-scripts
  printf '%s\n' \
    'print("auto", type(GetTavrelTessel()), CGAMEOPTIONS_GUIFEEDBACK_HIGHEST, io, os, package, tolua)' \
    'marker = 41' 'CLUAConsole:new():StrrefOn()' 'CLUAConsole:new():CreateItem()' >"$RUN/luaAuto.cfg"
  printf '%s\n' 'print("bye", marker, fed)' >"$RUN/luaAutoS.cfg"
  start
  wait_for "$RUN/stdout$NSTART.txt" "^auto${TAB}userdata${TAB}6${TAB}nil${TAB}nil${TAB}nil${TAB}nil\$" "$PATIENCE" \
    || fail "no line \"auto userdata 6 nil nil nil nil\" on standard output"
  wait_started
  # A second start while the first runs stops before initialisation: neither script runs.
  nFirst=$PID
  nFirstStart=$NSTART
  start
  wait_exit "$PID" "$PATIENCE" || { kill -KILL "$PID"; fail "a second start did not return within $PATIENCE s"; }
  grep -q 'auto' "$RUN/stdout$NSTART.txt" && fail "the second start ran luaAuto.cfg"
  grep -q 'bye' "$RUN/stdout$NSTART.txt" && fail "the second start ran luaAutoS.cfg"
  PID=$nFirst
  NSTART=$nFirstStart
  stop_cleanly
  grep -qx "bye${TAB}41${TAB}nil" "$RUN/stdout$NSTART.txt" || fail "no line \"bye 41 nil\" after SIGTERM"
  grep -qxF "lua: toLua - argument 1 of function 'CreateItem' should be of type 'char*'." "$RUN/stderr$NSTART.txt" \
    || fail "no line of CreateItem's argument error on standard error"
  expect_option "Strref On" 1
  # No scripts: the shell's run, without a word of Lua.
  new_run lua-none
  rm -f "$RUN/luaAuto.cfg" "$RUN/luaAutoS.cfg"
  start
  wait_started
  stop_cleanly
  grep -Eq '^lua:|luaAuto' "$RUN/stdout$NSTART.txt" "$RUN/stderr$NSTART.txt" && fail "a line of Lua without scripts"
  expect_option "Strref On" 0
  # A start script that fails: the rest of it does not run, the game starts.
  new_run lua-error
  printf '%s\n' 'error("x")' 'print("after")' >"$RUN/luaAuto.cfg"
  start
  wait_started
  stop_cleanly
  grep -qxF 'lua: luaAuto.cfg:1: x' "$RUN/stderr$NSTART.txt" || fail "no line \"lua: luaAuto.cfg:1: x\" on standard error"
  grep -q 'after' "$RUN/stdout$NSTART.txt" && fail "the failing script went on"
  # A precompiled start script: refused, nothing of it runs, the game starts.
  new_run lua-binary
  printf '\033Lua\122\000print("ran")\n' >"$RUN/luaAuto.cfg"
  start
  wait_started
  stop_cleanly
  grep -qF "attempt to load a binary chunk (mode is 't')" "$RUN/stderr$NSTART.txt" \
    || fail "no binary-chunk refusal on standard error"
  grep -q 'ran' "$RUN/stdout$NSTART.txt" && fail "the precompiled script ran"
  echo "lua-scripts: the demo's lines, the scripts' lines and errors, no scripts, a failing and a precompiled script, a second start"
  ;;

lua-console)
  : "${XPROBE:?}"
  export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
  TAB=$'\t'
  # A run on the new game with "Debug Mode=1" and the two scripts of the headless runs: Ctrl+Space
  # opens the console line, LINE is typed into it and Enter is pressed (awaited when WAIT is 1).
  console_run() {
    local sName=$1 sLine=$2 bWait=$3
    new_run "$sName"
    set_option "Debug Mode" 1 "$RUN/Tavrel.ini"
    printf '%s\n' \
      'print("auto", type(GetTavrelTessel()), CGAMEOPTIONS_GUIFEEDBACK_HIGHEST, io, os, package, tolua)' \
      'marker = 41' 'CLUAConsole:new():StrrefOn()' 'CLUAConsole:new():CreateItem()' >"$RUN/luaAuto.cfg"
    printf '%s\n' 'print("bye", marker, fed)' >"$RUN/luaAutoS.cfg"
    start +newgame
    wait_new_game 'Game: DMAR01 .* party DMHERO DMMAGE DMSCOUT DMBLADE DMCLERIC gold [0-9]+ reputation [0-9]+' "$PATIENCE" \
      || fail "no status line of the new game on DMAR01 after its walk in Tavrel.log"
    send_key Ctrl space "Ctrl+Space" 5
    # The whole line in one burst: every key arrives, in order, however fast it comes.
    "$XPROBE" --title "$TITLE" type "$sLine" >/dev/null || fail "the line could not be typed"
    if [ "$bWait" = 1 ]; then
      # Enter echoes the line into the message window (the line keeps the keyboard and its look).
      local nEchoes
      nEchoes=$(grep -c '^Message: ' "$RUN/Tavrel.log")
      "$XPROBE" --title "$TITLE" move 400 300 key Return >/dev/null || fail "Enter could not be sent"
      wait_for_more "$RUN/Tavrel.log" '^Message: ' "$nEchoes" "$PATIENCE" || fail "the game did not take Enter"
    else
      "$XPROBE" --title "$TITLE" key Return >/dev/null || fail "Enter could not be sent"
    fi
  }
  # A line that uses the start script's global, prints, logs and calls a command wrongly.
  sLine='fed = marker + 1; print("fed", fed); CLUAConsole:new():LogSet("fed " .. fed); CLUAConsole:new():CreateItem()'
  console_run lua-console "$sLine" 1
  wait_for "$RUN/stdout$NSTART.txt" "^fed${TAB}42\$" "$PATIENCE" || fail "no line \"fed 42\" on standard output"
  wait_for "$RUN/Tavrel.log" '^fed 42$' "$PATIENCE" || fail "no line \"fed 42\" in Tavrel.log"
  sHistory=$(awk '
    /^\[/ { inSection = (tolower($0) ~ /^\[lua edit\]/); next }
    inSection { line = $0; sub(/\r$/, "", line); if (tolower(substr(line, 1, 8)) == "string0=") { print substr(line, 9); exit } }
  ' "$RUN/Tavrel.ini")
  [ "$sHistory" = "$sLine" ] || fail "Tavrel.ini's [Lua Edit] String0 is \"$sHistory\""
  stop_cleanly
  grep -qx "bye${TAB}41${TAB}42" "$RUN/stdout$NSTART.txt" || fail "no line \"bye 41 42\" after SIGTERM"
  [ "$(grep -cxF "lua: toLua - argument 1 of function 'CreateItem' should be of type 'char*'." "$RUN/stderr$NSTART.txt")" = 2 ] \
    || fail "not two lines of CreateItem's argument error on standard error"
  # A line that never ends: SIGTERM interrupts it, the game ends cleanly and the end script runs.
  console_run lua-console-loop 'print("looping") while true do end' 0
  wait_for "$RUN/stdout$NSTART.txt" '^looping$' "$PATIENCE" || fail "the endless line did not start"
  stop_cleanly
  grep -qxF 'lua: interrupted' "$RUN/stderr$NSTART.txt" || fail "no line \"lua: interrupted\" on standard error"
  grep -q '^bye' "$RUN/stdout$NSTART.txt" || fail "the end script did not run after the interrupted line"
  echo "lua-console: Ctrl+Space opened the console, a typed line ran with the start script's globals; an endless line was interrupted by SIGTERM"
  ;;

xvfb-chapter)
  # The chapter screen as the console opens it. The 640 x 480 panels stand at (80, 60) of the
  # 800 x 600 window: the title label's box is (140, 96)-(660, 132), the text's (160, 170)-(640, 460).
  : "${XPROBE:?}"
  export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
  new_run xvfb-chapter
  set_option "Debug Mode" 1 "$RUN/Tavrel.ini"
  no_courier
  start +newgame
  wait_new_game 'Game: DMAR01 .* party DMHERO DMMAGE DMSCOUT DMBLADE DMCLERIC gold [0-9]+ reputation [0-9]+' "$PATIENCE" \
    || fail "no status line of the new game on DMAR01 after its walk in Tavrel.log"
  "$XPROBE" --title "$TITLE" --wait 30 move 400 300 >/dev/null || fail "the window was not found"
  LOG="$RUN/Tavrel.log"
  SHOWN='^TKMain: chapter screen CHPTXT1 mode 0 panel [0-9]+$'
  send_key Ctrl space "Ctrl+Space" 5
  "$XPROBE" --title "$TITLE" type 'CLUAConsole:new():CreateEngine(1)' >/dev/null || fail "the console line could not be typed"
  "$XPROBE" --title "$TITLE" move 400 300 key Return >/dev/null || fail "Enter could not be sent"
  wait_for "$LOG" "$SHOWN" "$PATIENCE" || fail "the chapter screen did not show CHPTXT1"
  # The title: light pixels on the dark panel.
  LIGHT='r>=150,g>=150,b>=150'
  wait_pixels "$PATIENCE" -ge 100 140 96 660 132 "$LIGHT" \
    || { "$XPROBE" --title "$TITLE" grab "$WORK/chapter-title.ppm" >/dev/null; fail "no title drawn (see $WORK/chapter-title.ppm)"; }
  # The text rises: a second grab differs in the text's box once a line has moved, the title not.
  "$XPROBE" --title "$TITLE" grab "$WORK/chapter-1.ppm" >/dev/null || fail "the window could not be read"
  sText1=$("$XPROBE" --title "$TITLE" hash 160 170 640 460) || fail "the window could not be read"
  bMoved=0
  for ((nTry = 0; nTry < 300; nTry++)); do
    sText2=$("$XPROBE" --title "$TITLE" hash 160 170 640 460) || fail "the window could not be read"
    if [ "$sText2" != "$sText1" ]; then
      bMoved=1
      break
    fi
    sleep 0.1
  done
  ((bMoved)) || fail "the text did not move"
  "$XPROBE" --title "$TITLE" grab "$WORK/chapter-2.ppm" >/dev/null || fail "the window could not be read"
  nText=$(box_difference "$WORK/chapter-1.ppm" "$WORK/chapter-2.ppm" 160 170 640 460)
  nTitle=$(box_difference "$WORK/chapter-1.ppm" "$WORK/chapter-2.ppm" 140 96 660 132)
  ((nText > 0)) || fail "the two grabs show the same text"
  ((nTitle == 0)) || fail "the title changed between the grabs ($nTitle pixels)"
  # Enter leaves for the world screen.
  nClosed=$(grep -Ec '^TKMain: chapter screen CHPTXT1 closed$' "$LOG")
  "$XPROBE" --title "$TITLE" move 400 300 key Return >/dev/null || fail "Enter could not be sent"
  wait_for_more "$LOG" '^TKMain: chapter screen CHPTXT1 closed$' "$nClosed" "$PATIENCE" || fail "Enter did not close the chapter screen"
  wait_pixels "$PATIENCE" -lt 20 140 96 660 132 "$LIGHT" || fail "the chapter's title stayed after Enter"
  stop_cleanly
  echo "xvfb-chapter: CreateEngine(1) showed CHPTXT1 with its title, the text rose ($nText pixels changed, the title none), Enter returned to the world"
  ;;

xvfb-options)
  # The 640 x 480 layout stands at (80, 60) of the 800 x 600 window; the places come from the
  # recipes of START and GUIOPT. Every step waits for the log's popup line or the window's picture.
  : "${XPROBE:?}"
  export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
  new_run xvfb-options
  LOG="$RUN/Tavrel.log"
  WHOLE="0 0 800 600"
  # chu_xy SET PANEL CONTROL [FRACTION]: the window point of the control, at FRACTION (0 to 1) of
  # its width from its left edge (its middle by default), at its middle row.
  chu_xy() {
    python3 - "$SOURCE/chu/$1.json" "$2" "$3" "${4:-0.5}" <<'PY' || fail "no control $3 on panel $2 of $1"
import json, sys
p = next(p for p in json.load(open(sys.argv[1]))["panels"] if p["id"] == int(sys.argv[2]))
c = next(c for c in p["controls"] if c["id"] == int(sys.argv[3]))
print(80 + p["x"] + c["x"] + int(c["width"] * float(sys.argv[4])), 60 + p["y"] + c["y"] + c["height"] // 2)
PY
  }
  # chu_box SET PANEL CONTROL: the control's box in the window (right and bottom exclusive).
  chu_box() {
    python3 - "$SOURCE/chu/$1.json" "$2" "$3" <<'PY' || fail "no control $3 on panel $2 of $1"
import json, sys
p = next(p for p in json.load(open(sys.argv[1]))["panels"] if p["id"] == int(sys.argv[2]))
c = next(c for c in p["controls"] if c["id"] == int(sys.argv[3]))
x, y = 80 + p["x"] + c["x"], 60 + p["y"] + c["y"]
print(x, y, x + c["width"], y + c["height"])
PY
  }
  # Moved and clicked in one call; the pointer then rests in the window's corner, outside every
  # panel, so that the pictures compared do not hold it.
  # The click waits for the game to draw the pointer on the control before it presses, and for
  # the drawing of the pointer moved one pixel aside after it (the game draws the pointer where
  # its poll found it, so the click was polled too) before the pointer leaves: a click and the
  # move away that fell between two polls would reach the game where the pointer went.
  press_on() { # SET PANEL CONTROL [FRACTION]
    local nX nY
    read -r nX nY <<<"$(chu_xy "$@")"
    press_at "$nX" "$nY" "$*"
  }
  press_at() { # X Y WHAT
    local nX=$1 nY=$2 sBox
    sBox="$((nX - 12)) $((nY - 12)) $((nX + 13)) $((nY + 13))"
    # shellcheck disable=SC2086
    "$XPROBE" --title "$TITLE" hash $sBox move "$nX" "$nY" changed - "$PATIENCE" $sBox \
      button 1 down button 1 up move $((nX + 1)) "$nY" changed - "$PATIENCE" $sBox move 790 590 >/dev/null \
      || fail "the click on $3"
  }
  # The same click for a control that ends the program: no look at the window after it.
  press_to_end() { # SET PANEL CONTROL [FRACTION]
    local nX nY sBox
    read -r nX nY <<<"$(chu_xy "$@")"
    sBox="$((nX - 12)) $((nY - 12)) $((nX + 13)) $((nY + 13))"
    # shellcheck disable=SC2086
    "$XPROBE" --title "$TITLE" hash $sBox move "$nX" "$nY" changed - "$PATIENCE" $sBox button 1 down button 1 up \
      >/dev/null || fail "the click on $*"
  }
  # popup_opens N SET PANEL CONTROL [FRACTION]: the click opens the options screen's popup N.
  popup_opens() {
    local nPopup=$1 nBefore
    shift
    nBefore=$(count_lines "^CScreenOptions: popup $nPopup\$")
    press_on "$@"
    wait_for_more "$LOG" "^CScreenOptions: popup $nPopup\$" "$nBefore" "$PATIENCE" || fail "$* did not open popup $nPopup"
    "$XPROBE" --title "$TITLE" settle "$PATIENCE" $WHOLE >/dev/null || fail "popup $nPopup did not settle"
  }
  settled_hash() { # X0 Y0 X1 Y1
    "$XPROBE" --title "$TITLE" settle "$PATIENCE" $WHOLE >/dev/null || fail "the window did not settle"
    local sHash
    sHash=$("$XPROBE" --title "$TITLE" hash "$@") || fail "the window could not be read"
    echo "${sHash#hash }"
  }
  mean_of() { # PPM: the mean of every channel of every pixel
    python3 - "$1" <<'PY'
import sys
d = open(sys.argv[1], "rb").read()
h = d.split(b"\n", 3)
px = h[3]
print(sum(px) // max(len(px), 1))
PY
  }
  # From the start screen: the campaign, the reminder, the main menu's Options.
  to_front_end_options() {
    wait_started
    "$XPROBE" --title "$TITLE" --wait 30 move 400 300 >/dev/null || fail "the window was not found"
    press_on START 7 2
    wait_for "$LOG" 'CScreenStart: popup 9' "$PATIENCE" || fail "the base campaign did not open the reminder"
    press_on START 9 2
    "$XPROBE" --title "$TITLE" settle "$PATIENCE" $WHOLE >/dev/null || fail "the main menu did not settle"
    popup_opens 13 START 0 4
  }

  # Three movies watched; the last has no description.
  for sMovie in DEMOMOV RESTCAMP NITEDAY; do
    set_option "$sMovie" 1 "$RUN/Tavrel.ini" MOVIES
  done
  # text_rows PPM X0 Y0 X1 Y1: the window row in the middle of each line of light text in the
  # box, one a line from the top (a line is a band of rows holding text pixels, the gaps between
  # lines hold none).
  text_rows() {
    python3 - "$@" <<'PY'
import sys
d = open(sys.argv[1], "rb").read()
h = d.split(b"\n", 3)
w, _ = map(int, h[1].split())
px = h[3]
x0, y0, x1, y1 = map(int, sys.argv[2:6])
def lit(y):
    row = px[(y * w + x0) * 3:(y * w + x1) * 3]
    return any(row[i] + row[i + 1] + row[i + 2] > 480 for i in range(0, len(row), 3))
nTop = None
for y in range(y0, y1 + 1):
    if y < y1 and lit(y):
        nTop = y if nTop is None else nTop
    elif nTop is not None:
        print((nTop + y - 1) // 2)
        nTop = None
PY
  }

  start
  to_front_end_options
  # Sound: the music knob to its left end, Done.
  popup_opens 7 GUIOPT 13 8
  press_on GUIOPT 7 4 0.01
  sKnob=$(settled_hash $(chu_box GUIOPT 7 4))
  press_on GUIOPT 7 24
  # Gameplay: Weather off; Feedback: the GUI knob one step left of its place (level 5 of 6 shows
  # position 4), Done, Done.
  popup_opens 8 GUIOPT 13 9
  press_on GUIOPT 8 47
  popup_opens 9 GUIOPT 8 5
  press_on GUIOPT 9 8 $(python3 -c 'print((3 * 44 + 6) / 232)')
  press_on GUIOPT 9 26
  "$XPROBE" --title "$TITLE" settle "$PATIENCE" $WHOLE >/dev/null || fail "the gameplay popup did not come back"
  press_on GUIOPT 8 7
  "$XPROBE" --title "$TITLE" settle "$PATIENCE" $WHOLE >/dev/null || fail "the front-end panel did not come back"
  # Graphics: brightness to its right end lightens the frame; Cancel gives the frame back.
  "$XPROBE" --title "$TITLE" grab "$WORK/options-before.ppm" >/dev/null || fail "the window could not be read"
  sBefore=$(settled_hash $WHOLE)
  popup_opens 6 GUIOPT 13 7
  "$XPROBE" --title "$TITLE" grab "$WORK/options-graphics.ppm" >/dev/null || fail "the window could not be read"
  press_on GUIOPT 6 3 0.99
  "$XPROBE" --title "$TITLE" settle "$PATIENCE" $WHOLE >/dev/null || fail "the brighter frame did not settle"
  "$XPROBE" --title "$TITLE" grab "$WORK/options-bright.ppm" >/dev/null || fail "the window could not be read"
  nDim=$(mean_of "$WORK/options-graphics.ppm")
  nBright=$(mean_of "$WORK/options-bright.ppm")
  ((nBright > nDim)) || fail "brightness at its right end did not lighten the frame ($nDim, then $nBright)"
  press_on GUIOPT 6 32
  tEnd=$((SECONDS + PATIENCE))
  while [ "$(settled_hash $WHOLE)" != "$sBefore" ]; do
    ((SECONDS < tEnd)) || { "$XPROBE" --title "$TITLE" grab "$WORK/options-after.ppm" >/dev/null; fail "Cancel did not give the frame back (see $WORK/options-before.ppm, options-after.ppm)"; }
    sleep 0.1
  done
  # Return: the start screen, the options on disk.
  nMenu=$(count_lines 'activated, menu mode')
  press_on GUIOPT 13 11
  wait_for_more "$LOG" 'activated, menu mode' "$nMenu" "$PATIENCE" || fail "Return did not bring the start screen back"
  "$XPROBE" --title "$TITLE" settle "$PATIENCE" $WHOLE >/dev/null || fail "the start screen did not settle"

  # Movies: the two watched movies with a description listed (NITEDAY has none), Play disabled;
  # the second row chosen enables Play; Play hands RESTCAMP to the movie player once and the screen
  # comes back with Play disabled; Credits plays ENDCRDIT; Escape goes to the start screen's top page.
  nMovies=$(count_lines '^CScreenMovies: activated$')
  press_on START 0 2
  wait_for_more "$LOG" '^CScreenMovies: activated$' "$nMovies" "$PATIENCE" || fail "the start screen's Movies did not open the movies screen"
  sPlayOff=$(settled_hash $(chu_box GUIMOVIE 0 2))
  "$XPROBE" --title "$TITLE" grab "$WORK/movies.ppm" >/dev/null || fail "the window could not be read"
  mapfile -t aRows < <(text_rows "$WORK/movies.ppm" $(chu_box GUIMOVIE 0 0))
  ((${#aRows[@]} == 2)) || fail "the movies list shows ${#aRows[@]} rows, not 2 (see $WORK/movies.ppm)"
  # Row 2 (RESTCAMP's description): Play enabled.
  read -r nListX0 _ _ _ <<<"$(chu_box GUIMOVIE 0 0)"
  nX=$((nListX0 + 40)) nY=${aRows[1]}
  press_at "$nX" "$nY" "the second movie's row"
  [ "$(settled_hash $(chu_box GUIMOVIE 0 2))" != "$sPlayOff" ] || fail "choosing the second movie left Play disabled"
  # Play: RESTCAMP handed to the movie player, once; the screen back with Play disabled.
  nMovies=$(count_lines '^CScreenMovies: activated$')
  press_on GUIMOVIE 0 2
  wait_for_more "$LOG" '^CScreenMovies: activated$' "$nMovies" "$PATIENCE" || fail "the movies screen did not come back after Play"
  [ "$(count_lines '^CScreenMovies: playing ')" -eq 1 ] || fail "Play did not hand one movie to the movie player: $(grep '^CScreenMovies: playing ' "$LOG" | tr '\n' ';')"
  grep -q '^CScreenMovies: playing RESTCAMP$' "$LOG" || fail "Play did not hand RESTCAMP to the movie player: $(grep '^CScreenMovies: playing ' "$LOG")"
  [ "$(settled_hash $(chu_box GUIMOVIE 0 2))" = "$sPlayOff" ] || fail "Play is not disabled after the movie"
  # Credits: the end credits' movie; then Escape: the start screen's top page.
  nMovies=$(count_lines '^CScreenMovies: activated$')
  press_on GUIMOVIE 0 3
  wait_for_more "$LOG" '^CScreenMovies: activated$' "$nMovies" "$PATIENCE" || fail "the movies screen did not come back after Credits"
  grep -q '^CScreenMovies: playing ENDCRDIT$' "$LOG" || fail "Credits did not play ENDCRDIT"
  "$XPROBE" --title "$TITLE" settle "$PATIENCE" $WHOLE >/dev/null || fail "the movies screen did not settle"
  nMenu=$(count_lines 'activated, menu mode 0')
  "$XPROBE" --title "$TITLE" key Escape >/dev/null || fail "Escape could not be sent"
  wait_for_more "$LOG" 'activated, menu mode 0' "$nMenu" "$PATIENCE" || fail "Escape did not bring the start screen's top page"
  stop_cleanly
  expect_option "Volume Music" 0
  expect_option "Brightness Correction" 0
  grep -Eiq '^Weather=0' "$RUN/Tavrel.ini" || fail "Tavrel.ini has no \"Weather=0\""
  grep -Eiq '^GUI Feedback Level=4' "$RUN/Tavrel.ini" || fail "Tavrel.ini has no \"GUI Feedback Level=4\""

  # A second start: Sound shows the music knob where the first left it.
  rm -f "$LOG"
  start
  to_front_end_options
  popup_opens 7 GUIOPT 13 8
  [ "$(settled_hash $(chu_box GUIOPT 7 4))" = "$sKnob" ] || fail "the second start's music knob is not where the first left it"
  stop_cleanly

  # +newgame, the Options key, Quit: the three-button question (unsaved progress, "Over Confirm
  # Everything" on); Cancel, Quit, Quit: the start screen's top page. With the questions on, the
  # run ends by the start screen's Quit and its question (SIGTERM would ask in a message box).
  rm -f "$LOG"
  set_option "Over Confirm Everything" 1 "$RUN/Tavrel.ini"
  no_courier
  start +newgame
  wait_new_game 'Game: DMAR01 .* party DMHERO DMMAGE DMSCOUT DMBLADE DMCLERIC gold [0-9]+ reputation [0-9]+' "$PATIENCE" \
    || fail "no status line of the new game on DMAR01 after its walk in Tavrel.log"
  "$XPROBE" --title "$TITLE" --wait 30 move 400 300 >/dev/null || fail "the window was not found"
  nOptions=$(count_lines '^CScreenOptions: activated')
  for ((nTry = 0; nTry < 5; nTry++)); do
    "$XPROBE" --title "$TITLE" move 400 300 key o >/dev/null || fail "the Options key could not be sent"
    wait_for_more "$LOG" '^CScreenOptions: activated' "$nOptions" 10 && break
  done
  wait_for_more "$LOG" '^CScreenOptions: activated' "$nOptions" 1 || fail "the Options key did not open the options screen"
  "$XPROBE" --title "$TITLE" settle "$PATIENCE" $WHOLE >/dev/null || fail "the options screen did not settle"
  # The question: three buttons (Save, Quit, Cancel) once the game's clock has gone on since the new
  # game, else the plain question (Quit, Cancel).
  nFive=$(count_lines '^CScreenOptions: popup 5$')
  nFour=$(count_lines '^CScreenOptions: popup 4$')
  press_on GUIOPT 2 10
  nQuestion=0
  for ((i = 0; i < PATIENCE * 10 && nQuestion == 0; i++)); do
    (($(count_lines '^CScreenOptions: popup 5$') > nFive)) && nQuestion=5
    (($(count_lines '^CScreenOptions: popup 4$') > nFour)) && nQuestion=4
    sleep 0.1
  done
  ((nQuestion != 0)) || fail "Quit did not ask"
  "$XPROBE" --title "$TITLE" settle "$PATIENCE" $WHOLE >/dev/null || fail "the question did not settle"
  nQuitButton=$((nQuestion - 4))
  press_on GUIOPT "$nQuestion" $((nQuitButton + 1))
  "$XPROBE" --title "$TITLE" settle "$PATIENCE" $WHOLE >/dev/null || fail "the main panel did not come back"
  popup_opens "$nQuestion" GUIOPT 2 10
  nMenu=$(count_lines 'activated, menu mode 0')
  press_on GUIOPT "$nQuestion" "$nQuitButton"
  wait_for_more "$LOG" 'activated, menu mode 0' "$nMenu" "$PATIENCE" || fail "Quit did not bring the start screen's top page"
  "$XPROBE" --title "$TITLE" settle "$PATIENCE" $WHOLE >/dev/null || fail "the start screen did not settle"
  nBefore=$(count_lines '^CScreenStart: popup 3$')
  press_on START 0 3
  wait_for_more "$LOG" '^CScreenStart: popup 3$' "$nBefore" "$PATIENCE" || fail "the start screen's Quit did not ask"
  "$XPROBE" --title "$TITLE" settle "$PATIENCE" $WHOLE >/dev/null || fail "the quit question did not settle"
  press_to_end START 3 1
  wait_exit "$PID" "$PATIENCE" || { kill -KILL "$PID"; fail "TKMain did not end after the quit question"; }
  expect_clean_end
  echo "xvfb-options: Sound, Gameplay and Feedback changes reached Tavrel.ini, brightness lightened the frame and Cancel gave it back, Movies listed two, played RESTCAMP and the credits, the second start showed the music knob as left, Quit asked and went to the start screen"
  ;;

xvfb-play)
  # The game as a new player meets it on an X display: the interface round the map after Quick Load,
  # a burst of typed text, the screenshot key the key map names, the quick save's line.
  : "${XPROBE:?}" "${WORLDSHOTS:?}"
  export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
  TAB=$'\t'
  new_run xvfb-play
  set_option "Debug Mode" 1 "$RUN/Tavrel.ini"
  # The key map's keys in the probe's names: "Ctrl-Q" is sent as Ctrl+q, "Print Screen" as Print.
  keymap_key() {
    local sValue
    sValue=$(awk -v key="$1" '
      { line = $0; sub(/\r$/, "", line); n = index(line, "=");
        if (n > 0 && tolower(substr(line, 1, n - 1)) == tolower(key)) { print substr(line, n + 1); exit } }
    ' "$RUN/Keymap.ini")
    [ -n "$sValue" ] || fail "Keymap.ini has no \"$1\""
    case "$sValue" in
    "Print Screen") echo Print ;;
    F[0-9]*) echo "$sValue" ;;
    [Cc][Tt][Rr][Ll]-?) echo "Ctrl+$(echo "${sValue: -1}" | tr 'A-Z' 'a-z')" ;;
    *) echo "${sValue:0:1}" | tr 'A-Z' 'a-z' ;;
    esac
  }
  sShotKey=$(keymap_key "Screen Shot")
  sQuickSave=$(keymap_key "Quick Save")
  sQuickLoad=$(keymap_key "Quick Load")
  STATUS='Game: DMAR01 .* party DMHERO DMMAGE DMSCOUT DMBLADE DMCLERIC gold [0-9]+ reputation [0-9]+'
  start +newgame
  wait_new_game "$STATUS" "$PATIENCE" || fail "no status line of the new game on DMAR01 after its walk in Tavrel.log"
  "$XPROBE" --title "$TITLE" --wait 30 move 400 300 >/dev/null || fail "the window was not found"
  SHOTS="$RUN/ScrnShot"
  # The key the key map's [Keymap Fixed] names for screenshots, then the screenshot the next frame
  # writes, moved to WORK/NAME.bmp once it has all of its bytes; sent again while none comes.
  shot() {
    local sName=$1 nTries=${2:-1} sFile
    rm -f "$SHOTS"/*.bmp
    for ((nTry = 0; nTry < nTries; nTry++)); do
      "$XPROBE" --title "$TITLE" move 400 300 key "$sShotKey" >/dev/null || fail "$sName: $sShotKey could not be sent"
      for ((i = 0; i < 100; i++)); do
        sFile=$(ls "$SHOTS"/*.bmp 2>/dev/null | head -n 1)
        if [ -n "$sFile" ] && [ "$(stat -c %s "$sFile")" = 1440054 ]; then
          mv "$sFile" "$WORK/$sName.bmp"
          return 0
        fi
        sleep 0.1
      done
    done
    fail "$sName: no screenshot in $SHOTS after $sShotKey (the key map's Screen Shot key)"
  }
  # Space pauses the game, so that nothing but what the keys do changes the interface; the pause
  # is in force once its line ("The world holds its breath.") is logged.
  PAUSED='^Message: .*The world holds its breath'
  # The party taken out of the enemies' sight, and saved there once (the game saves only once it
  # sees no enemy; the key goes again while it refuses): the pause below stops the sighting's
  # count, so the save made while paused needs the enemies out of sight first.
  select_party '^COmnButtonArray: state 109$'
  walk_out_of_sight
  for ((nTry = 0; nTry < 10; nTry++)); do
    "$XPROBE" --title "$TITLE" move 400 300 key "$sQuickSave" >/dev/null || fail "Quick Save could not be sent"
    wait_for "$RUN/Tavrel.log" '^SaveGame' 15 && break
  done
  grep -q '^SaveGame' "$RUN/Tavrel.log" || fail "no \"SaveGame\" in Tavrel.log out of the enemies' sight"
  shot first 30
  nPauses=$(grep -Ec "$PAUSED" "$RUN/Tavrel.log")
  "$XPROBE" --title "$TITLE" move 400 300 key space >/dev/null || fail "Space could not be sent"
  wait_for_more "$RUN/Tavrel.log" "$PAUSED" "$nPauses" "$PATIENCE" || fail "no pause line after Space"
  shot before
  # The bottom bar is drawn from one side bar to the other: its left and right ends and the gap
  # between its two groups of buttons are the bar's flat colour (not what the screen showed before
  # the world screen).
  for sPart in "64 561 72 597" "312 561 352 597" "552 561 736 597"; do
    "$WORLDSHOTS" flat "$WORK/before.bmp" $sPart 600 >/dev/null \
      || fail "the bottom bar is not painted between the side bars at $sPart (see $WORK/before.bmp)"
  done
  # Quick Save, and its line in the message window.
  nSaves=$(grep -c '^SaveGame' "$RUN/Tavrel.log")
  "$XPROBE" --title "$TITLE" move 400 300 key "$sQuickSave" >/dev/null || fail "Quick Save could not be sent"
  wait_for_more "$RUN/Tavrel.log" '^SaveGame' "$nSaves" "$PATIENCE" || fail "no \"SaveGame\" in Tavrel.log after Quick Save"
  for ((i = 0; i < 300; i++)); do
    awk -v status="$STATUS" -v n="$nSaves" '/^SaveGame/ { saved++ } saved > n && $0 ~ status { found = 1 } END { exit !found }' \
      "$RUN/Tavrel.log" && break
    sleep 0.1
  done
  shot saved
  "$WORLDSHOTS" same "$WORK/before.bmp" "$WORK/saved.bmp" 64 510 736 600 >/dev/null \
    && fail "the message window shows no line after Quick Save"
  # Quick Load: the interface round the map is the one before the save (the map itself is left
  # out: the loaded game's view need not be where it was).
  nLoads=$(grep -c '^LoadGame' "$RUN/Tavrel.log")
  "$XPROBE" --title "$TITLE" move 400 300 key "$sQuickLoad" >/dev/null || fail "Quick Load could not be sent"
  for ((i = 0; i < 300; i++)); do
    [ "$(grep -c '^LoadGame' "$RUN/Tavrel.log")" -gt "$nLoads" ] && break
    sleep 0.1
  done
  # The loaded game's own status line (the log holds the saved game's too), then its pause.
  for ((i = 0; i < 300; i++)); do
    awk -v status="$STATUS" -v loads="$nLoads" '/^LoadGame/ { n++ } n > loads && $0 ~ status { found = 1 }
      END { exit !found }' "$RUN/Tavrel.log" && break
    sleep 0.1
  done
  awk -v status="$STATUS" -v loads="$nLoads" '/^LoadGame/ { n++ } n > loads && $0 ~ status { found = 1 }
    END { exit !found }' "$RUN/Tavrel.log" || fail "no status line of the loaded game"
  nPauses=$(grep -Ec "$PAUSED" "$RUN/Tavrel.log")
  "$XPROBE" --title "$TITLE" move 400 300 key space >/dev/null || fail "Space could not be sent"
  wait_for_more "$RUN/Tavrel.log" "$PAUSED" "$nPauses" "$PATIENCE" || fail "no pause line after Space in the loaded game"
  shot loaded 10
  # The message window is left out too: the load starts it afresh, while the frame before the
  # save holds the game's first lines; so is the clock (left bar, 328 to 358), which shows the time.
  for sPart in "left bar:0 0 64 328" "left bar:0 358 64 600" "right bar:736 0 800 600" "bottom bar:64 558 736 600"; do
    "$WORLDSHOTS" same "$WORK/before.bmp" "$WORK/loaded.bmp" ${sPart#*:} >/dev/null \
      || fail "after Quick Load the ${sPart%%:*} differs from the frame before the save (see $WORK/before.bmp, $WORK/loaded.bmp)"
  done
  # A line typed in one burst into the console (Ctrl+Space opens it): every key arrives, in order.
  send_key Ctrl space "Ctrl+Space" 5
  "$XPROBE" --title "$TITLE" type 'print("Hello", "CLUAConsole", "aabbccdd", "Quick Brown Fox")' >/dev/null \
    || fail "the line could not be typed"
  "$XPROBE" --title "$TITLE" key Return >/dev/null || fail "Enter could not be sent"
  wait_for "$RUN/stdout$NSTART.txt" "^Hello${TAB}CLUAConsole${TAB}aabbccdd${TAB}Quick Brown Fox\$" "$PATIENCE" \
    || fail "the typed line did not arrive whole: $(grep -a -E 'Hello|CLUA|print' "$RUN/stdout$NSTART.txt" "$RUN/stderr$NSTART.txt" | tail -n 3)"
  stop_cleanly
  echo "xvfb-play: the key map's screenshot key, the painted corners, the quick save's line, the interface after Quick Load, a typed burst arriving whole"
  ;;

xvfb-dialog)
  # The demo conversation as a player holds it. The new game's view stands at (84, 125) of the
  # start area in the 800 x 600 window (the world view starts at x 64): an area point (x, y) is
  # at (x - 20, y - 125) of the window. With "Logging On" every paragraph of the message window is
  # also a log line "Message: NAME | TEXT".
  : "${XPROBE:?}"
  export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
  new_run xvfb-dialog
  no_courier
  set_option "Debug Mode" 1 "$RUN/Tavrel.ini"
  STATUS='Game: DMAR01 .* party DMHERO DMMAGE DMSCOUT DMBLADE DMCLERIC gold [0-9]+ reputation [0-9]+'
  start +newgame
  wait_new_game "$STATUS" "$PATIENCE" || fail "no status line of the new game on DMAR01 after its walk in Tavrel.log"
  "$XPROBE" --title "$TITLE" --wait 30 move 400 300 >/dev/null || fail "the window was not found"
  LOG="$RUN/Tavrel.log"
  SHOT=$WORK/dialog.ppm
  # Idra's figure, unlike the grass round her place, is redder than it is green.
  FIGURE='r>g+24'
  # A click on Idra at window point (X, CLICK_Y, by default Y), once her figure stands at (X, Y),
  # until LINE is logged.
  talk_to_idra() {
    local nX=$1 nY=$2 sLine=$3 sWhat=$4 nClickY=${5:-$2} nTry
    for ((nTry = 0; nTry < 5; nTry++)); do
      wait_pixels "$PATIENCE" -ge 100 $((nX - 8)) $((nY - 30)) $((nX + 8)) $((nY + 15)) "$FIGURE" \
        || fail "$sWhat: Idra is not at her place"
      click_at "$nX" "$nClickY" "Idra"
      wait_for "$LOG" "$sLine" 15 && return 0
    done
    fail "$sWhat: no line \"$sLine\" in Tavrel.log after clicking Idra"
  }
  # The new game's view stands at (84, 125): Idra's figure (area 120, 182) is at (100, 57) of the
  # window, her feet (area 120, 200) at (100, 75). A creature is pointed at round its feet, and
  # its figure ends there: the click aims a few pixels above them (area 120, 196).
  # The game polls the buttons once per update and takes a press or release where the pointer is
  # at that poll: the drag waits for the group bar's line, the sign that the release was taken
  # over the party, before the pointer goes on to Idra (else the box may end at her).
  select_party '^COmnButtonArray: state 109$'
  talk_to_idra 100 57 '^Message: Idra Fenwick \| Evening, travellers' "the first conversation" 71
  wait_for "$LOG" '^Message: 1: \| Of course\. Show us the way\.' "$PATIENCE" || fail "no reply 1 in the log"
  wait_for "$LOG" "^Message: 2: \\| Not tonight, I'm afraid\\." "$PATIENCE" || fail "no reply 2 in the log"
  "$XPROBE" --title "$TITLE" move 400 300 key 1 >/dev/null || fail "key 1 could not be sent"
  wait_for "$LOG" '^Message: [A-Za-z][^|]* \| Of course\. Show us the way\.' "$PATIENCE" \
    || fail "key 1: no echo of the chosen reply in the log"
  wait_for "$LOG" "^Message: Idra Fenwick \\| Bless you\\." "$PATIENCE" || fail "key 1: no next line of hers"
  wait_for "$LOG" '^Message: \| End Dialog' "$PATIENCE" || fail "no end button after her next line"
  "$XPROBE" --title "$TITLE" move 400 300 key Return >/dev/null || fail "Return could not be sent"
  wait_for "$LOG" '^Message: Aldric Tallow \| $' "$PATIENCE" || fail "Return: the conversation did not end"
  # Her lines turned the view to her (to the area's corner); the conversation's end scrolls it back
  # to where it stood when the conversation began, the new game's view (84, 125), where her place
  # (area 120, 182) is at (100, 57) of the window again. The leader who spoke to her stands just in
  # front of her place, and her script sends her to the lamp post and back as soon as the clock
  # runs again: were he still there when she comes back (after about two seconds of game time),
  # she would stop short of her place, and after her few tries stay there. So the game is paused
  # (Space) at once, the party is sent to the open grass at window (300, 300) while the clock
  # stands, and the game goes on (Space again): he leaves as she sets out, whatever the pace of
  # this script. Then the party is sent again, should the first order have been lost, until no
  # selection circle is left round her place. The game takes a click where the pointer is when it
  # next polls the buttons, so the pointer stays on the grass for the second Space: moved back to
  # (400, 300) before that poll, it would make the click one on the member standing there, who
  # alone would then be selected.
  PAUSED='^Message: \| The world holds its breath\.$'
  RESUMED='^Message: \| The world breathes again\.$'
  "$XPROBE" --title "$TITLE" move 400 300 key space >/dev/null || fail "Space could not be sent"
  wait_for "$LOG" "$PAUSED" "$PATIENCE" || fail "Space: the game was not paused after the conversation"
  click_at 300 300 "the open grass"
  "$XPROBE" --title "$TITLE" key space >/dev/null || fail "Space could not be sent"
  wait_for "$LOG" "$RESUMED" "$PATIENCE" || fail "Space: the game did not go on"
  # The click was an order to the whole party, not a click on one member (which selects that
  # member alone: his is then the only circle, and the others stay round her place unseen by the
  # check below): the group's bar is still the last one entered.
  [ "$(grep -E '^COmnButtonArray: state ' "$LOG" | tail -n 1)" = "COmnButtonArray: state 109" ] \
    || fail "the click on the open grass did not order the whole party: $(grep -E '^COmnButtonArray: state ' "$LOG" | tail -n 1)"
  nEnd=$((SECONDS + PATIENCE)); nNextClick=$((SECONDS + 10))
  until wait_pixels 10 -lt 10 64 25 176 135 "$GREEN"; do
    ((SECONDS < nEnd)) || fail "the party did not walk away from Idra"
    "$XPROBE" --title "$TITLE" button 1 down button 1 up >/dev/null || fail "the click could not be sent"
  done
  # Her script sends her to the lamp post, where she raises the area's lamp count, and back. Her
  # whole trip takes about two seconds, less than two looks at the window may take on a loaded
  # machine, so her absence is not watched for: the console line (Debug Mode) reads the count from
  # the game until it has been raised, a lasting sign that her script ran past the walk there.
  # Each reading opens the line (Ctrl+Space), runs the call (Enter) and closes the line again
  # (Ctrl+Space); the line keeps its text, so the call is typed only once. The first reading opens
  # the line with the pointer left on the grass: the loop's last click may not have been taken yet
  # (the circles can be gone before it), and the console's popup line tells it was.
  QUERY='^Message: \| Global: DM_LAMPS_LIT DMAR01 set to '
  nEnd=$((SECONDS + PATIENCE)); bHere=1
  until grep -Eq "${QUERY}4\$" "$LOG"; do
    ((SECONDS < nEnd)) || fail "Idra did not light the lamp: no line \"DM_LAMPS_LIT DMAR01 set to 4\" in Tavrel.log"
    console_read "$bHere" 'CLUAConsole:new():GetGlobal("DM_LAMPS_LIT","DMAR01")' "$QUERY" 15 || true
    bHere=0
  done
  # Once she is home again, the second conversation opens on the thanks, the leader walking up to
  # her again, in front of her: a creature is pointed at round its feet, so the click aims just
  # above hers (area 120, 196), behind his.
  talk_to_idra 100 57 '^Message: Idra Fenwick \| You came back!' "the second conversation" 71
  stop_cleanly
  echo "xvfb-dialog: Idra's conversation opened by a click, answered by key 1, ended by Return; her thanks on the second click"
  ;;

xvfb-areaobjects)
  # The start area's objects as a player meets them. The new game's view stands at (84, 125) of the
  # start area in the 800 x 600 window: an area point (x, y) is at (x - 20, y - 125) of the window.
  # With "Logging On" the creature actions that work doors, containers and exits log a line
  # "TKMain: NAME ACTION OBJECT", and every paragraph of the message window is a log line
  # "Message: NAME | TEXT".
  : "${XPROBE:?}"
  export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
  new_run xvfb-areaobjects
  set_option "Debug Mode" 1 "$RUN/Tavrel.ini"
  no_courier
  STATUS='Game: DMAR01 .* party DMHERO DMMAGE DMSCOUT DMBLADE DMCLERIC gold [0-9]+ reputation [0-9]+'
  start +newgame
  wait_new_game "$STATUS" "$PATIENCE" || fail "no status line of the new game on DMAR01 after its walk in Tavrel.log"
  "$XPROBE" --title "$TITLE" --wait 30 move 400 300 >/dev/null || fail "the window was not found"
  LOG="$RUN/Tavrel.log"
  SHOT=$WORK/areaobjects.ppm
  # The doorway's two tiles (area 448, 320 to 512, 448): window 428, 195 to 492, 323. The md5 of
  # that box of the window's picture.
  doorway() {
    local sHash
    sHash=$("$XPROBE" --title "$TITLE" hash 428 195 492 323) || fail "the window could not be read"
    echo "${sHash#hash }"
  }
  # 1. The party selected with a box drag; the group bar's line (logged at every selection of
  # more than one member) once the game has taken the release: a click sent sooner would come
  # between the same two polls as the release and end the box where it is.
  GROUP='^COmnButtonArray: state 109$'
  select_party "$GROUP"
  sOpen=$(doorway)
  # 2. A click on the open door (its leaf against the wall above the doorway, area 488, 280): the
  # whole party is sent, the first member to reach the door closes it and stops the others, and
  # the doorway's pixels change.
  click_until 468 155 '^TKMain: [^ ]+ 142 DMDoor1$' "the click on the open door"
  nEnd=$((SECONDS + PATIENCE))
  while [ "$(doorway)" = "$sOpen" ]; do
    ((SECONDS < nEnd)) || fail "the doorway's pixels did not change as the door closed"
    sleep 0.2
  done
  # The other members were stopped when the door turned: one 142 line, not one per member.
  [ "$(grep -Ec '^TKMain: [^ ]+ 142 DMDoor1$' "$LOG")" -eq 1 ] || fail "the door was worked more than once for one click"
  # 3. A click on the closed door (area 480, 330, between the members' places) opens it again.
  click_until 460 205 '^TKMain: [^ ]+ 142 DMDoor1$' "the click on the closed door"
  [ "$(grep -Ec '^TKMain: [^ ]+ 142 DMDoor1$' "$LOG")" -eq 2 ] || fail "not one 142 line for the second click"
  # 4. A click inside the room (area 620, 400) walks the party in through the doorway, over the
  # trap DMTrap1; the console line reads the global its script sets. The party is still the
  # selection of step 1 (the door clicks keep it): the bar's last state line is the group's. (A
  # box drawn again over the start places misses the members the door clicks moved.) The game
  # takes a press and its release at its next poll, where it has the pointer then: the click is
  # sent once the window shows the pointer at the click's point, and the pointer stays there
  # until the game has taken the click. The first reading's Ctrl+Space does not move it: the
  # poll that takes the key has taken the click sent before it, so the console line opening
  # tells the click was taken. (A pointer moved on at once to the window's centre, over the
  # members' start places, turned the click into one on the member standing there, who was
  # then selected alone and the party did not walk.) The readings go on until the global reads
  # 1, within PATIENCE; a new bar state line after the click (the click changed the selection
  # instead of walking the party) or the bound passed ends the try. The next one selects the
  # whole party again with "=" where the bar says it is not (with the whole party selected the
  # key centres the view instead) and clicks a few pixels further right (the game drops a walk
  # order to the very point of the last one), after the log lines since the last click.
  BAR='^COmnButtonArray: state [0-9]+$'
  bar_state() {
    grep -E -- "$BAR" "$LOG" | tail -n 1 | cut -d' ' -f3
  }
  [ "$(bar_state)" = 109 ] || fail "the party is not the selection after the door clicks: bar state $(bar_state)"
  # The console's answer: "set to N", or "Does not exist" while no script has set it.
  QUERY='^Message: \| Global: DM_TRAP_SPRUNG GLOBAL'
  SPRUNG='^Message: \| Global: DM_TRAP_SPRUNG GLOBAL set to 1$'
  # The pointer's arrow, drawn by the game from its own poll of the pointer: its bright yellow
  # (the room's floor is a darker tan).
  ARROW='r>=240,g>=200,b>=120'
  # One console reading of the trap's global, TRUE when it reads 1. With HERE=1 the console line
  # is opened with the pointer left where it is (Ctrl held until the console's popup line).
  read_trap() {
    console_read "$1" 'CLUAConsole:new():GetGlobal("DM_TRAP_SPRUNG","GLOBAL")' "$QUERY" "$PATIENCE" \
      || fail "the console line did not answer the trap's global"
    grep -Eq -- "$SPRUNG" "$LOG"
  }
  bSprung=0
  for ((nTry = 0; nTry < 3 && !bSprung; nTry++)); do
    if ((nTry > 0)); then
      echo "xvfb-areaobjects: the trap did not fire after click $nTry in the room; since then: $(sed -n "$((nClickLine + 1)),\$p" "$LOG" | tr '\n' '/')"
      if [ "$(bar_state)" != 109 ]; then
        nGroups=$(grep -Ec -- "$GROUP" "$LOG")
        "$XPROBE" --title "$TITLE" move 400 300 key equal >/dev/null || fail "= could not be sent"
        wait_for_more "$LOG" "$GROUP" "$nGroups" "$PATIENCE" || fail "= did not select the party again"
      fi
    fi
    nX=$((600 + 8 * nTry))
    # The pointer off the click's point (the console readings leave it at the window's centre),
    # then on it, each move until the window shows the pointer where it was sent.
    "$XPROBE" --title "$TITLE" move 400 300 >/dev/null || fail "the pointer could not be moved"
    wait_pixels "$PATIENCE" -lt 10 "$nX" 275 $((nX + 12)) 287 "$ARROW" || fail "the pointer stayed at the room's point"
    "$XPROBE" --title "$TITLE" move "$nX" 275 >/dev/null || fail "the pointer could not be moved"
    wait_pixels "$PATIENCE" -ge 20 "$nX" 275 $((nX + 12)) 287 "$ARROW" || fail "the pointer was not drawn at the room's point"
    nClickLine=$(wc -l <"$LOG")
    nBars=$(grep -Ec -- "$BAR" "$LOG")
    "$XPROBE" --title "$TITLE" button 1 down button 1 up >/dev/null || fail "the click could not be sent"
    bHere=1
    nEnd=$((SECONDS + PATIENCE))
    while ((SECONDS < nEnd)); do
      if read_trap "$bHere"; then
        bSprung=1
        break
      fi
      bHere=0
      [ "$(grep -Ec -- "$BAR" "$LOG")" -eq "$nBars" ] || break
      sleep 0.5
    done
  done
  ((bSprung)) || fail "the trap did not fire: no line \"DM_TRAP_SPRUNG GLOBAL set to 1\" in Tavrel.log"
  # 5. A click on the chest (area 556, 478): the 112 line (the container panel opens; its contents
  # are the world screen's run to check).
  click_until 536 353 '^TKMain: [^ ]+ 112 DMChest1$' "the click on the chest"
  # 6. A click on the sign (area 404, 285): its text in the message window.
  click_until 384 160 'Quarry road: mind the loose stones' "the click on the sign"
  # The container panel closed by its close button (the panel stands at the window's bottom, its
  # close button at 490, 50 of it, 60 x 30).
  click_until 520 575 '^CScreenWorld: popup -1$' "the container's close button"
  # The whole party (selected again with "=" where the bar says it is not) leaves the room, whose
  # dummy it sees, for a place out of the enemies' sight, where the game lets it save (step 8).
  if [ "$(bar_state)" != 109 ]; then
    nGroups=$(grep -Ec -- "$GROUP" "$LOG")
    "$XPROBE" --title "$TITLE" move 400 300 key equal >/dev/null || fail "= could not be sent"
    wait_for_more "$LOG" "$GROUP" "$nGroups" "$PATIENCE" || fail "= did not select the party again"
  fi
  walk_out_of_sight
  # The saves of steps 8 and 9 (with SAVEPROBE only) and the members' arrival. The game saves once
  # the party sees no enemy, which may be before the members stand still: the quick save is made
  # again until two saves in a row hold the members at the same places (SaveProbe's member lines),
  # so that step 7 drops the sword where the first member stays.
  if [ -n "${SAVEPROBE:-}" ]; then
    sQuickSave=$(awk '{ line = $0; sub(/\r$/, "", line) } tolower(line) ~ /^quick save=/ { print tolower(substr(line, 12, 1)); exit }' \
      "$RUN/Keymap.ini")
    sQuickLoad=$(awk '{ line = $0; sub(/\r$/, "", line) } tolower(line) ~ /^quick load=/ { print tolower(substr(line, 12, 1)); exit }' \
      "$RUN/Keymap.ini")
    [ -n "$sQuickSave" ] && [ -n "$sQuickLoad" ] || fail "Keymap.ini has no \"Quick Save\" or \"Quick Load\""
    SAVED='^Message: .*Quick save done\.$'
    quick_save() {
      key_until "$sQuickSave" "$SAVED" "Quick Save"
    }
    # The probe's door, region and container lines of the quick save (the members' places left out:
    # a member still on its way when the game saved walks on after a load).
    probe_area() {
      "$SAVEPROBE" --area "$RUN/save/000000001-Quick-Save" DMAR01 >"$WORK/$1.txt" 2>"$WORK/$1.err" \
        || fail "SaveProbe --area could not read DMAR01 of the quick save: $(cat "$WORK/$1.err")"
      grep -v '^member ' "$WORK/$1.txt" | sort >"$WORK/$1.objects"
    }
    nEnd=$((SECONDS + PATIENCE))
    sPlaces=""
    while :; do
      ((SECONDS < nEnd)) || fail "the members did not come to rest out of the enemies' sight: $sPlaces"
      quick_save
      probe_area arrival
      sNow=$(grep '^member ' "$WORK/arrival.txt" | tr '\n' ' ')
      [ -n "$sNow" ] && [ "$sNow" = "$sPlaces" ] && break
      sPlaces=$sNow
      sleep 0.5
    done
  fi
  # 7. The console line gives the first member a sword (into backpack slot 18, the first free one;
  # the demo party's own gear has no item records, and the ground refuses an item without one),
  # then the inventory screen (the world side bar's Inventory button, control 3 of its panel 0 at
  # the window's left edge): the sword dragged from backpack slot 18 (control 30 of panel 2 of the
  # inventory layout) to the first ground slot (control 68). The inventory screen centres its
  # 640 x 480 layout in the window.
  MADE='^Message: \| sword given$'
  nMade=$(grep -Ec -- "$MADE" "$LOG")
  send_key Ctrl space "Ctrl+Space" 5
  # The console line keeps step 4's query: the statements typed after it run after it once more.
  "$XPROBE" --title "$TITLE" type ' CLUAConsole:new():CreateItem("DMSWORD",1,0,0) CLUAConsole:new():DisplayText("sword given")' \
    >/dev/null || fail "the console line could not be typed"
  "$XPROBE" --title "$TITLE" move 400 300 key Return >/dev/null || fail "Enter could not be sent"
  wait_for_more "$LOG" "$MADE" "$nMade" "$PATIENCE" || fail "the console line did not run: no line \"sword given\""
  send_key Ctrl space "Ctrl+Space" 5
  # The centre of control CONTROL of panel PANEL of the inventory layout, in the window (the
  # layout's centres read once a run: panel, control, x, y in the layout).
  inventory_centre() {
    local sCentres=$WORK/centres-GUIINV.txt sGeometry nWidth nHeight
    if [ ! -s "$sCentres" ]; then
      python3 - "$SOURCE/chu/GUIINV.json" >"$sCentres.new" <<'PY' || fail "the layout GUIINV could not be read"
import json, sys
for p in json.load(open(sys.argv[1]))["panels"]:
    for c in p["controls"]:
        print(p["id"], c["id"], p["x"] + c["x"] + c["width"] // 2, p["y"] + c["y"] + c["height"] // 2)
PY
      mv "$sCentres.new" "$sCentres"
    fi
    sGeometry=$("$XPROBE" --title "$TITLE" geometry) || fail "the window was not found"
    read -r _ _ _ nWidth nHeight <<<"$(echo "$sGeometry" | head -n 1)"
    awk -v panel="$1" -v control="$2" -v dx=$(((nWidth - 640) / 2)) -v dy=$(((nHeight - 480) / 2)) \
      '$1 == panel && $2 == control { print dx + $3, dy + $4; found = 1; exit } END { exit !found }' "$sCentres" \
      || fail "no control $2 on panel $1 of GUIINV"
  }
  # The checksum of the 32 x 32 box round a point of the window: an empty item slot's frame looks
  # the same in every slot of a row, a slot holding an item does not.
  slot_look() {
    local sHash
    sHash=$("$XPROBE" --title "$TITLE" hash $(($1 - 16)) $(($2 - 16)) $(($1 + 16)) $(($2 + 16))) \
      || fail "the window could not be read"
    echo "${sHash#hash }"
  }
  # TRUE once slot A (x y) looks OP (= or !=) slot B (x y), looking every tenth of a second within
  # PATIENCE.
  wait_slots() {
    local sOp=$5 nEnd=$((SECONDS + PATIENCE))
    until [ "$(slot_look "$1" "$2")" "$sOp" "$(slot_look "$3" "$4")" ]; do
      ((SECONDS < nEnd)) || return 1
      sleep 0.1
    done
  }
  read -r xPack yPack <<<"$(inventory_centre 2 30)"
  read -r xPack2 yPack2 <<<"$(inventory_centre 2 31)"
  read -r xPack3 yPack3 <<<"$(inventory_centre 2 32)"
  read -r xGround yGround <<<"$(inventory_centre 2 68)"
  read -r xGround2 yGround2 <<<"$(inventory_centre 2 69)"
  read -r nX nY <<<"$(python3 - "$SOURCE/chu/GUIW.json" <<'PY'
import json, sys
p = next(p for p in json.load(open(sys.argv[1]))["panels"] if p["id"] == 0)
c = next(c for c in p["controls"] if c["id"] == 3)
print(p["x"] + c["x"] + c["width"] // 2, p["y"] + c["y"] + c["height"] // 2)
PY
)"
  # The inventory screen pauses the world while it is up: its message lines mark the way in and out.
  PAUSED='^Message: \| The world holds its breath\.$'
  RESUMED='^Message: \| The world breathes again\.$'
  nPaused=$(grep -Ec -- "$PAUSED" "$LOG")
  nResumed=$(grep -Ec -- "$RESUMED" "$LOG")
  # The click once the window shows the pointer on the button (drawn there, or the button lit
  # under it): the game has the pointer's new place.
  click_at "$nX" "$nY" "Inventory"
  wait_for_more "$LOG" "$PAUSED" "$nPaused" "$PATIENCE" || fail "the click on Inventory did not open the inventory screen"
  # The inventory screen shows the sword once backpack slots 19 and 20 look alike (empty) and slot
  # 18 does not.
  wait_slots "$xPack2" "$yPack2" "$xPack3" "$yPack3" = && wait_slots "$xPack" "$yPack" "$xPack2" "$yPack2" != \
    || fail "the inventory screen did not show the sword in backpack slot 18"
  # The game polls the pointer and the buttons once a frame and draws the pointer, and the item it
  # holds, into the window's picture: each move waits until the picture shows the pointer moved
  # (the game has the new place, where the press or release that follows is taken), and the
  # press (the sword leaves its slot) and the release (it lands on the ground slot) each wait for
  # their picture. The slots are compared with the pointer away from them.
  "$XPROBE" --title "$TITLE" hash 0 0 800 600 move "$xPack" "$yPack" changed - "$PATIENCE" 0 0 800 600 \
    >/dev/null || fail "the pointer was not drawn on backpack slot 18"
  "$XPROBE" --title "$TITLE" hash 0 0 800 600 button 1 down changed - "$PATIENCE" 0 0 800 600 \
    >/dev/null || fail "the press on backpack slot 18 changed nothing"
  "$XPROBE" --title "$TITLE" hash 0 0 800 600 move "$xGround" "$yGround" changed - "$PATIENCE" 0 0 800 600 \
    >/dev/null || fail "the pointer was not drawn on the ground slot"
  "$XPROBE" --title "$TITLE" hash 0 0 800 600 button 1 up changed - "$PATIENCE" 0 0 800 600 \
    >/dev/null || fail "the release on the ground slot changed nothing"
  "$XPROBE" --title "$TITLE" move 400 580 >/dev/null || fail "the pointer could not be moved"
  wait_slots "$xPack" "$yPack" "$xPack2" "$yPack2" = || fail "the sword did not leave backpack slot 18"
  wait_slots "$xGround" "$yGround" "$xGround2" "$yGround2" != || fail "the sword did not land on the ground slot"
  # Escape: back to the world.
  "$XPROBE" --title "$TITLE" move 400 300 key Escape >/dev/null || fail "Escape could not be sent"
  wait_for_more "$LOG" "$RESUMED" "$nResumed" "$PATIENCE" || fail "the world screen did not come back after Escape"
  # Steps 8 and 9 with SAVEPROBE only.
  if [ -n "${SAVEPROBE:-}" ]; then
    # 8. Quick Save (the key map's key; a save refused while the area settles is asked again), then
    # SaveProbe's area mode reads the saved DMAR01: the door open, the trap sprung (no longer
    # trapped), the chest still holding its potion.
    quick_save
    probe_area saved
    grep -qx 'door DMDoor1 open 1' "$WORK/saved.txt" || fail "the save does not hold DMDoor1 open: $(tr '\n' ' ' <"$WORK/saved.txt")"
    grep -Eq '^region DMTrap1 type 0 trapped 0 ' "$WORK/saved.txt" || fail "the save holds DMTrap1 still trapped: $(tr '\n' ' ' <"$WORK/saved.txt")"
    grep -qx 'container DMChest1 type 2 at 556 500 items DMPOTN' "$WORK/saved.txt" \
      || fail "the save does not hold DMChest1 with its potion: $(tr '\n' ' ' <"$WORK/saved.txt")"
    # The dropped sword: a ground pile (type 4) in the first member's search cell (16 x 12 pixels).
    awk '$1 == "member" && $2 == 0 { mx = int($4 / 16); my = int($5 / 12) }
      $1 == "container" && $2 == "-" && $4 == 4 && $9 == "DMSWORD" && NF == 9 { px[++n] = int($6 / 16); py[n] = int($7 / 12) }
      END { for (i = 1; i <= n; i++) if (px[i] == mx && py[i] == my) exit 0; exit 1 }' "$WORK/saved.txt" \
      || fail "the save holds no pile with the sword in the first member's cell: $(tr '\n' ' ' <"$WORK/saved.txt")"
    # 9. Quick Load (its line, then the loaded game's status line), Quick Save again: the probe gives
    # the same lines.
    nLoads=$(grep -c '^LoadGame' "$LOG")
    "$XPROBE" --title "$TITLE" move 400 300 key "$sQuickLoad" >/dev/null || fail "Quick Load could not be sent"
    nEnd=$((SECONDS + PATIENCE))
    until awk -v status="$STATUS" -v loads="$nLoads" '/^LoadGame/ { n++ } n > loads && $0 ~ status { found = 1 }
      END { exit !found }' "$LOG"; do
      ((SECONDS < nEnd)) || fail "no status line of the game loaded by Quick Load"
      sleep 0.2
    done
    quick_save
    probe_area loaded
    cmp -s "$WORK/saved.objects" "$WORK/loaded.objects" \
      || fail "the area's objects differ after Quick Load: $(diff "$WORK/saved.objects" "$WORK/loaded.objects" | tr '\n' ' ')"
  fi
  # 10. The view scrolled to the area's top-right corner, then a click on the exit DMExit1 (area
  # 992, 300 to 1023, 480). The pointer in the window's top-right corner scrolls the view up and
  # right; the game draws the scrolling pointer there as a block in the corner, 8 rows high, and,
  # once the view stands against both borders and can scroll no further, the blocked pointer: a
  # line down the window's right edge, 11 rows long. The view's 672 x 446 part of the window
  # starts at its left side bar (x 64): with the view against the area's top-right corner an area
  # point (x, y) is at (x - 288, y) of the window, so the exit is at 704, 300 to 735, 446. The
  # click is sent once the window shows the pointer moved onto the exit. The party is sent to the
  # exit: the member that takes the walk through it logs the 93 line. The frames go on meanwhile
  # (the game ends cleanly below).
  EXITED='^TKMain: [^ ]+ 93 DMExit1$'
  nExited=$(grep -Ec -- "$EXITED" "$LOG")
  for ((nTry = 0; nTry < 3; nTry++)); do
    "$XPROBE" --title "$TITLE" move 799 0 >/dev/null || fail "the pointer could not be moved"
    wait_pixels "$PATIENCE" -ge 3 799 8 800 11 "$ARROW" || fail "the view did not come to the area's top-right corner"
    click_at 720 380 "the exit"
    wait_for_more "$LOG" "$EXITED" "$nExited" "$PATIENCE" && break
  done
  [ "$(grep -Ec -- "$EXITED" "$LOG")" -gt "$nExited" ] || fail "the click on the exit: no new line \"TKMain: NAME 93 DMExit1\" in Tavrel.log"
  # 11. SIGTERM: a clean end.
  stop_cleanly
  echo "xvfb-areaobjects: the door closed and opened by clicks, the trap fired on the way in, the chest opened, the sign read, an item dropped on the ground, the area's objects saved and loaded, the exit clicked"
  ;;
xvfb-handlers)
  # The second area's people as a player meets them. The party walks out of the start area by its
  # exit (as the area-objects run does) into DMAR02, where the pedlar runs from it, the warden
  # lets it through his gate at its word, his hound keeps at his heels and the wanderer joins the
  # party and leaves it again. With "Logging On" each creature action logs "TKMain: NAME ACTION
  # TARGET" at its first pass, and every paragraph of the message window is a log line
  # "Message: NAME | TEXT". Without SAVEPROBE (the thread checker's form) the run ends after the
  # gate has opened.
  : "${XPROBE:?}"
  export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
  new_run xvfb-handlers
  no_courier
  STATUS='Game: DMAR01 .* party DMHERO DMMAGE DMSCOUT DMBLADE DMCLERIC gold [0-9]+ reputation [0-9]+'
  start +newgame
  wait_new_game "$STATUS" "$PATIENCE" || fail "no status line of the new game on DMAR01 after its walk in Tavrel.log"
  "$XPROBE" --title "$TITLE" --wait 30 move 400 300 >/dev/null || fail "the window was not found"
  LOG="$RUN/Tavrel.log"
  SHOT=$WORK/handlers
  shot() {
    "$XPROBE" --title "$TITLE" grab "$SHOT-$1.ppm" >/dev/null || fail "the window could not be read"
  }
  to_dmar02
  # The view now stands at (185, 256) of DMAR02: an area point (x, y) is at (x - 121, y - 256) of
  # the window.
  quick_save_key
  if [ -n "${SAVEPROBE:-}" ]; then
    probe_dmar02 arrived
    # All five members stand in DMAR02 within eight cells of Entry1 (512, 620): their formation's
    # places round it (the fifth place lies seven cells behind it).
    [ "$(grep -c '^member ' "$WORK/arrived.txt")" -eq 5 ] || fail "not all five members in DMAR02: $(tr '\n' ' ' <"$WORK/arrived.txt")"
    awk 'function abs(v) { return v < 0 ? -v : v }
      $1 == "member" && (abs(int($4 / 16) - 32) > 8 || abs(int($5 / 12) - 51) > 8) { bad = 1 } END { exit bad }' "$WORK/arrived.txt" \
      || fail "a member stands far from Entry1: $(grep '^member ' "$WORK/arrived.txt" | tr '\n' ' ')"
  fi
  # 2. The pedlar Ossa Wynn, placed at 600, 640 beside the entry, sees the party and runs from its
  # nearest member (29), then, her passes run, turns to face it (229); by then she stands farther
  # from the nearest member than at her place, where the run began.
  wait_for "$LOG" '^TKMain: DMPEDLAR 29 DM[A-Z]+$' "$PATIENCE" || fail "no line \"TKMain: DMPEDLAR 29 NAME\": Ossa did not run from the party"
  wait_for "$LOG" '^TKMain: DMPEDLAR 229 DM[A-Z]+$' "$PATIENCE" || fail "no line \"TKMain: DMPEDLAR 229 NAME\": Ossa did not turn to the party"
  [ "$(grep -En '^TKMain: DMPEDLAR 29 ' "$LOG" | head -n 1 | cut -d: -f1)" -lt "$(grep -En '^TKMain: DMPEDLAR 229 ' "$LOG" | head -n 1 | cut -d: -f1)" ] \
    || fail "Ossa turned to the party before she ran"
  if [ -n "${SAVEPROBE:-}" ]; then
    probe_dmar02 ran
    read -r xOssa yOssa <<<"$(creature_at ran DMPEDLAR)"
    nFrom=$(nearest_member arrived 600 640)
    nNow=$(nearest_member ran "$xOssa" "$yOssa")
    ((nNow > nFrom)) || fail "Ossa stands no farther from the party ($nNow cells) than at her place ($nFrom cells)"
  fi
  # 3. A click on Hobb Carrow (his feet at area 704, 572; the click a few pixels above them, window
  # 583, 310) with the party selected: the leader walks up and the conversation opens on his line;
  # key 1 picks "Let us through.", whose action sets DM_WARDEN_PASS to 1, and his script unbars
  # the gate (196) and opens it (143). The gate's leaf (window 522, 195 to 560, 260, left of his
  # head) changes as it swings open.
  gate() {
    local sHash
    sHash=$("$XPROBE" --title "$TITLE" hash 522 195 560 260) || fail "the window could not be read"
    echo "${sHash#hash }"
  }
  sClosed=$(gate)
  click_until 583 310 '^Message: Hobb Carrow \| Hold there\.' "the click on Hobb Carrow"
  wait_for "$LOG" '^Message: 1: \| Let us through\.' "$PATIENCE" || fail "no reply 1 of Hobb's conversation in the log"
  key_until 1 '^TKMain: DMWARDEN 196 DMGate2$' "key 1 in Hobb's conversation"
  wait_for "$LOG" '^TKMain: DMWARDEN 143 DMGate2$' "$PATIENCE" || fail "no line \"TKMain: DMWARDEN 143 DMGate2\": Hobb did not open the gate"
  nEnd=$((SECONDS + PATIENCE))
  while [ "$(gate)" = "$sClosed" ]; do
    ((SECONDS < nEnd)) || { shot gate; fail "the gate's pixels did not change as it opened (see $SHOT-gate.ppm)"; }
    sleep 0.2
  done
  if [ -z "${SAVEPROBE:-}" ]; then
    stop_cleanly
    echo "xvfb-handlers: the party travelled to DMAR02, Ossa ran and turned, Hobb unbarred and opened the gate"
    exit 0
  fi
  # Then he walks through the gate (its cells are row 44) to the yard beyond (664, 470), and Tuck
  # keeps within six cells of him at each of five readings, the last once Hobb is past the gate.
  nReadings=0; bPast=0
  nEnd=$((SECONDS + PATIENCE))
  while ((nReadings < 5 || !bPast)); do
    ((SECONDS < nEnd)) || fail "Hobb did not walk past the gate: at $xHobb $yHobb"
    probe_dmar02 warden
    read -r xHobb yHobb <<<"$(creature_at warden DMWARDEN)"
    read -r xTuck yTuck <<<"$(creature_at warden DMHOUND)"
    nApart=$(awk -v a="$xHobb" -v b="$yHobb" -v c="$xTuck" -v d="$yTuck" 'function abs(v) { return v < 0 ? -v : v }
      BEGIN { dx = abs(int(a / 16) - int(c / 16)); dy = abs(int(b / 12) - int(d / 12)); print dx > dy ? dx : dy }')
    ((nApart <= 6)) || fail "Tuck stands $nApart cells from Hobb (Hobb at $xHobb $yHobb, Tuck at $xTuck $yTuck)"
    ((yHobb / 12 < 44)) && bPast=1
    nReadings=$((nReadings + 1))
  done
  grep -qx 'variable DM_WARDEN_PASS 2' "$WORK/warden.txt" || fail "DM_WARDEN_PASS is not 2: $(tr '\n' ' ' <"$WORK/warden.txt")"
  # 4. A click on Bren Tallow (his feet at area 380, 600, the click a few pixels above them, window
  # 259, 338): his conversation; key 1 picks "Walk with you? Gladly.", and he joins the party: a
  # sixth portrait is drawn in the portrait column at the window's right (its sixth place, window
  # 740, 365 to 796, 425, empty before).
  portrait6() {
    local sHash
    sHash=$("$XPROBE" --title "$TITLE" hash 740 365 796 425) || fail "the window could not be read"
    echo "${sHash#hash }"
  }
  sEmpty=$(portrait6)
  click_until 259 338 '^Message: Bren Tallow \| You have the look of people going somewhere\.' "the click on Bren Tallow"
  wait_for "$LOG" '^Message: 1: \| Walk with you\? Gladly\.' "$PATIENCE" || fail "no reply 1 of Bren's conversation in the log"
  key_until 1 '^TKMain: DMWANDER 19 -$' "key 1 in Bren's conversation"
  "$XPROBE" --title "$TITLE" changed "$sEmpty" "$PATIENCE" 740 365 796 425 >/dev/null 2>&1 \
    || { shot joined; fail "no sixth portrait was drawn after Bren joined (see $SHOT-joined.ppm)"; }
  # The second talk: key 1 selects the first member alone (his class bar), F1 (the bar's talk
  # button) gives him the talk targeting, and a click on Bren, now a member himself, opens his
  # member's conversation; key 1 picks "Go your own way." and he leaves the party: the sixth
  # portrait goes.
  CLASS_STATE='^COmnButtonArray: state ([1-9]|1[0-9]|20|112)$'
  key_until 1 "$CLASS_STATE" "key 1 after Bren joined"
  "$XPROBE" --title "$TITLE" move 400 300 key F1 >/dev/null || fail "F1 could not be sent"
  click_until 259 338 '^Message: Bren Tallow \| The road has been kind so far' "the talk with Bren as a member"
  wait_for "$LOG" '^Message: 1: \| Go your own way\.' "$PATIENCE" || fail "no reply 1 of Bren's member conversation in the log"
  key_until 1 '^TKMain: DMWANDER 21 -$' "key 1 in Bren's member conversation"
  nEnd=$((SECONDS + PATIENCE))
  until [ "$(portrait6)" = "$sEmpty" ]; do
    ((SECONDS < nEnd)) || { shot left; fail "the sixth portrait stayed after Bren left (see $SHOT-left.ppm)"; }
    sleep 0.2
  done
  # 5. Quick Save: Bren outside the party again, neutral (EA 128) with the neutral leaver's script
  # of level 6, standing in DMAR02; the gate open and unlocked, the lane marked open.
  probe_dmar02 left
  grep -Eq '^creature DMWANDER ea 128 script6 WTASIGHT at ' "$WORK/left.txt" \
    || fail "the save does not hold Bren outside the party: $(tr '\n' ' ' <"$WORK/left.txt")"
  grep -qx 'door DMGate2 open 1' "$WORK/left.txt" || fail "the save does not hold DMGate2 open: $(tr '\n' ' ' <"$WORK/left.txt")"
  grep -Eq '^lock DMGate2 locked 0 ' "$WORK/left.txt" || fail "the save holds DMGate2 still locked: $(tr '\n' ' ' <"$WORK/left.txt")"
  grep -qx 'variable DM_WARDEN_PASS 2' "$WORK/left.txt" || fail "DM_WARDEN_PASS is not 2: $(tr '\n' ' ' <"$WORK/left.txt")"
  # 6. SIGTERM: a clean end.
  stop_cleanly
  echo "xvfb-handlers: the party travelled to DMAR02, Ossa ran and turned, Hobb opened the gate and walked through it with Tuck at his heels, Bren joined the party and left it"
  ;;
xvfb-thief)
  # The thief of the second area as a player meets him, after the start area's archery practice.
  # With "Logging On" each creature action logs "TKMain: NAME ACTION TARGET" at its first pass, the
  # demo director logs each of the scout's arrows ("TKMain: projectile N in flight in DMAR01"),
  # and every paragraph of the message window is a log line "Message: NAME | TEXT". Without
  # SAVEPROBE (the thread checker's form) the archery practice is left out and the run ends once
  # Pim has slipped away: the lock, the potion and the escape on the game loop while the main
  # thread draws them.
  : "${XPROBE:?}"
  export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
  new_run xvfb-thief
  no_courier
  [ -z "${SAVEPROBE:-}" ] || set_option "Demo Archery" 1 "$RUN/Tavrel.ini"
  # The lock's feedback line among every kind of feedback.
  set_option "Effect Text Level" 63 "$RUN/Tavrel.ini" "Game Options"
  STATUS='Game: DMAR01 .* party DMHERO DMMAGE DMSCOUT DMBLADE DMCLERIC gold [0-9]+ reputation [0-9]+'
  start +newgame
  wait_new_game "$STATUS" "$PATIENCE" || fail "no status line of the new game on DMAR01 after its walk in Tavrel.log"
  "$XPROBE" --title "$TITLE" --wait 30 move 400 300 >/dev/null || fail "the window was not found"
  LOG="$RUN/Tavrel.log"
  SHOT=$WORK/thief
  shot() {
    "$XPROBE" --title "$TITLE" grab "$SHOT-$1.ppm" >/dev/null || fail "the window could not be read"
  }
  quick_save_key
  SAVE="$RUN/save/000000001-Quick-Save"
  SHOTS='^TKMain: projectile [0-9]+ in flight in DMAR01$'
  # 1. The archery practice: the scout shoots at the dummy until it dies, each arrow one of the
  # forty in her quiver.
  [ -z "${SAVEPROBE:-}" ] || wait_for "$LOG" 'TKMain: DMDUMMY is dead' "$PATIENCE" || fail "no line of the dummy's death"
  # 2. Into DMAR02, where Pim Kettleby stands beside the warden's post (his feet at area 780, 630,
  # window 659, 374) and the warden's chest DMChest2 beside it. His clothes' deep blue, found
  # nowhere else on the grass right of the pond (at most a few pixels of the hero's shield), show
  # his figure there.
  to_dmar02
  if [ -n "${SAVEPROBE:-}" ]; then
    # Quick Save (A) once the party stands there (no save is made in the start area while Rook,
    # hostile, stands in the party's sight): the scout's quiver in it holds forty less the arrows
    # the log counted up to the save, and the quiver's slot (11) is the one in hand: the bow
    # shoots what the quiver holds.
    quick_save_after_fight
    nShots=$(awk -v shots="$SHOTS" -v saved="$SAVED" '$0 ~ shots { n++ } $0 ~ saved { print n + 0; exit }' "$LOG")
    ((nShots > 0)) || fail "the log counted no arrow before the save"
    "$SAVEPROBE" "$SAVE" >"$WORK/probeA.txt" || fail "SaveProbe could not read save A"
    grep -qx "slot 2 11 DMARROW $((40 - nShots))" "$WORK/probeA.txt" \
      || fail "save A's quiver is not at 40 less the $nShots shots: $(grep '^slot 2 ' "$WORK/probeA.txt" | tr '\n' ' ')"
    grep -qx 'wielded 2 slot 11 ability 0' "$WORK/probeA.txt" \
      || fail "save A's scout does not hold the quiver's slot: $(grep '^wielded ' "$WORK/probeA.txt" | tr '\n' ' ')"
  fi
  FIGURE='r<=60,g<=80,b>=110'
  PIM_BOX="640 325 680 365"
  wait_pixels "$PATIENCE" -ge 40 $PIM_BOX "$FIGURE" || { shot pim; fail "Pim is not drawn at his place (see $SHOT-pim.ppm)"; }
  # A click a few pixels above his feet (window 659, 368) with the party selected: the leader walks
  # up and the conversation opens on his line, which the message window shows (its box, window
  # 64 to 736, 512 to 558, changes); key 1 picks "Show me.", whose action sets DM_PIM_TRICK to 1.
  MESSAGES="64 512 736 558"
  sMessages=$("$XPROBE" --title "$TITLE" hash $MESSAGES) || fail "the window could not be read"
  click_until 659 368 '^Message: Pim Kettleby \| Want to see a trick\?' "the click on Pim Kettleby"
  "$XPROBE" --title "$TITLE" changed "${sMessages#hash }" "$PATIENCE" $MESSAGES >/dev/null 2>&1 \
    || { shot talk; fail "the message window did not show Pim's line (see $SHOT-talk.ppm)"; }
  shot talk
  wait_for "$LOG" '^Message: 1: \| Show me\.' "$PATIENCE" || fail "no reply 1 of Pim's conversation in the log"
  # His script then picks the chest's lock (145) and shows the picked lock's line, takes the potion
  # (257) and slips away (108), in that order.
  key_until 1 '^TKMain: DMPIM 145 DMChest2$' "key 1 in Pim's conversation"
  LOCKED='^Message: Pim Kettleby \| The lock clicks open\.$'
  TOOK='^TKMain: DMPIM 257 '
  SLIPPED='^TKMain: DMPIM 108 -$'
  wait_for "$LOG" "$LOCKED" "$PATIENCE" || fail "no line of the picked lock in the log"
  wait_for "$LOG" "$TOOK" "$PATIENCE" || fail "no line \"TKMain: DMPIM 257 ...\": Pim did not take the potion"
  wait_for "$LOG" "$SLIPPED" "$PATIENCE" || fail "no line \"TKMain: DMPIM 108 -\": Pim did not slip away"
  nPicked=$(grep -En -- '^TKMain: DMPIM 145 DMChest2$' "$LOG" | head -n 1 | cut -d: -f1)
  nLocked=$(grep -En -- "$LOCKED" "$LOG" | head -n 1 | cut -d: -f1)
  nTook=$(grep -En -- "$TOOK" "$LOG" | head -n 1 | cut -d: -f1)
  nSlipped=$(grep -En -- "$SLIPPED" "$LOG" | head -n 1 | cut -d: -f1)
  ((nPicked < nLocked && nLocked < nTook && nTook < nSlipped)) \
    || fail "the lock (line $nPicked), its line ($nLocked), the potion ($nTook) and the escape ($nSlipped) came out of order"
  # He walks off the screen's edge: he is drawn nowhere in the view right of the pond any more.
  wait_pixels "$PATIENCE" -lt 20 300 0 736 445 "$FIGURE" || { shot gone; fail "Pim is still in the view (see $SHOT-gone.ppm)"; }
  shot gone
  if [ -z "${SAVEPROBE:-}" ]; then
    stop_cleanly
    echo "xvfb-thief: Pim picked the chest's lock, took the potion and slipped away"
    exit 0
  fi
  # Within the bound he is no longer in the area: saved again until DMAR02 of the save holds no
  # creature DMPIM.
  nEnd=$((SECONDS + PATIENCE))
  while :; do
    probe_dmar02 thiefB
    grep -q '^creature DMPIM ' "$WORK/thiefB.txt" || break
    ((SECONDS < nEnd)) || fail "Pim is still in DMAR02: $(grep '^creature DMPIM ' "$WORK/thiefB.txt")"
    sleep 1
  done
  # 3. Quick Save (B), the last of those saves: DMChest2 unlocked and without the potion.
  grep -Eq '^lock DMChest2 locked 0 difficulty 40$' "$WORK/thiefB.txt" \
    || fail "save B holds DMChest2 still locked: $(tr '\n' ' ' <"$WORK/thiefB.txt")"
  grep -Eq '^container DMChest2 ' "$WORK/thiefB.txt" || fail "save B holds no DMChest2: $(tr '\n' ' ' <"$WORK/thiefB.txt")"
  grep -Eq '^container DMChest2 .*DMPOTN' "$WORK/thiefB.txt" && fail "save B's DMChest2 still holds DMPOTN: $(grep '^container DMChest2 ' "$WORK/thiefB.txt")"
  grep -qx 'variable DM_PIM_TRICK 2' "$WORK/thiefB.txt" || fail "DM_PIM_TRICK is not 2: $(tr '\n' ' ' <"$WORK/thiefB.txt")"
  # 4. SIGTERM: a clean end.
  stop_cleanly
  echo "xvfb-thief: the scout's quiver ran down by $nShots arrows; Pim picked the chest's lock, took the potion and slipped away out of DMAR02"
  ;;
xvfb-worldui)
  # The world screen's interface as a player meets it: the action bar, the container panel, a
  # conversation's window, nightfall and Quick Save. The new game's view stands at (84, 125) of the
  # start area in the 800 x 600 window: an area point (x, y) is at (x - 20, y - 125) of the window.
  # With "Logging On" the action bar logs "COmnButtonArray: state N" for every state it enters,
  # the world screen "CScreenWorld: popup N" for every change of its popup, "CScreenWorld:
  # container cell N" for every click that reaches a container panel's cell and "CScreenWorld:
  # movie NAME" for every movie it plays; every paragraph of the message window is a log line
  # "Message: NAME | TEXT".
  : "${XPROBE:?}" "${SAVEPROBE:?}"
  export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
  new_run xvfb-worldui
  set_option "Debug Mode" 1 "$RUN/Tavrel.ini"
  no_courier
  sQuickSave=$(awk '{ line = $0; sub(/\r$/, "", line) } tolower(line) ~ /^quick save=/ { print tolower(substr(line, 12, 1)); exit }' \
    "$RUN/Keymap.ini")
  [ -n "$sQuickSave" ] || fail "Keymap.ini has no \"Quick Save\""
  STATUS='Game: DMAR01 .* party DMHERO DMMAGE DMSCOUT DMBLADE DMCLERIC gold [0-9]+ reputation [0-9]+'
  start +newgame
  wait_new_game "$STATUS" "$PATIENCE" || fail "no status line of the new game on DMAR01 after its walk in Tavrel.log"
  "$XPROBE" --title "$TITLE" --wait 30 move 400 300 >/dev/null || fail "the window was not found"
  LOG="$RUN/Tavrel.log"
  SHOT=$WORK/worldui.ppm
  # The md5 of the window's box X0 Y0 X1 Y1 (right and bottom exclusive).
  box_md5() {
    local sHash
    sHash=$("$XPROBE" --title "$TITLE" hash "$1" "$2" "$3" "$4") || fail "the window could not be read"
    echo "${sHash#hash }"
  }
  # A class bar (states 1 to 20) or the bar of a creature of another class (112).
  CLASS_STATE='^COmnButtonArray: state ([1-9]|1[0-9]|20|112)$'
  # 1. The whole party selected (the bar of a group, state 109), key 1 selects the first member:
  # its class bar. F1 (the bar's first button, talk) gives the group its talk targeting and Escape
  # ends it: the bar's state line comes again.
  select_party '^COmnButtonArray: state 109$'
  key_until 1 "$CLASS_STATE" "key 1"
  nStates=$(count_lines "$CLASS_STATE")
  "$XPROBE" --title "$TITLE" move 400 300 key F1 >/dev/null || fail "F1 could not be sent"
  key_until Escape "$CLASS_STATE" "Escape after F1"
  [ "$(count_lines "$CLASS_STATE")" -gt "$nStates" ] || fail "no class bar again after F1 and Escape"
  # 2. The first member (still the one selected) sent by a click on the chest (area 556, 478)
  # walks in through the open door and opens the container panel (popup 8).
  click_until 536 353 '^CScreenWorld: popup 8$' "the click on the chest"
  # The panel stands at the window's bottom (y 510 to 600): the container's first cell at (144, 4)
  # of it, 40 x 40; its close button at (490, 50), 60 x 30. A click on the cell moves the potion
  # to the member's first free backpack slot; its picture leaves the cell. The game polls the
  # buttons and takes a click at the pointer's place of that poll: the pointer stays on the cell
  # until the cell's log line shows the click arrived, and only then leaves it for the picture.
  nClosed=$(count_lines '^CScreenWorld: popup -1$')
  "$XPROBE" --title "$TITLE" move 400 300 >/dev/null || fail "the pointer could not be moved"
  sCell=$(box_md5 145 515 183 553)
  click_until 164 534 '^CScreenWorld: container cell 0$' "the click on the container's first cell"
  "$XPROBE" --title "$TITLE" move 400 300 >/dev/null || fail "the pointer could not be moved"
  nEnd=$((SECONDS + PATIENCE))
  while [ "$(box_md5 145 515 183 553)" = "$sCell" ]; do
    ((SECONDS < nEnd)) || fail "the container's first cell did not change after its click"
    sleep 0.2
  done
  [ "$(count_lines '^CScreenWorld: popup -1$')" -eq "$nClosed" ] || fail "the container panel closed on the click on its cell"
  click_until 520 575 '^CScreenWorld: popup -1$' "the container's close button"
  # 3. The view's ground by day (a box of it, left of the right side bar) and the left side bar
  # while nothing covers the new game's view. The side bar is hashed without its clock (y 328 to 358),
  # whose wheels turn with the game's time.
  GROUND="600 20 730 110"
  side_md5() {
    echo "$(box_md5 0 0 64 326) $(box_md5 0 360 64 400)"
  }
  sDay=$(box_md5 $GROUND)
  sSide=$(side_md5)
  # 4. A click on Idra (just above her feet at area 120, 200) opens her conversation in the dialog
  # window (popup 29) with her opening line; key 1 answers, Return ends it. The rest of the party
  # (the first member stands at the chest) selected with the box: the bar of a group.
  select_party '^COmnButtonArray: state 109$'
  click_until 100 71 '^CScreenWorld: popup 29$' "the click on Idra"
  wait_for "$LOG" '^Message: Idra Fenwick \| Evening, travellers' "$PATIENCE" || fail "no opening line of Idra's"
  wait_for "$LOG" '^Message: 1: \| ' "$PATIENCE" || fail "no reply 1 in the log"
  key_until 1 '^Message: Idra Fenwick \| Bless you\.' "key 1 in the conversation"
  wait_for "$LOG" '^Message: \| End Dialog' "$PATIENCE" || fail "no end button after her next line"
  # The conversation's end writes an empty line in the name of the member who talked to her.
  key_until Return '^(CScreenWorld: popup -1|Message: [^|]+ \| )$' "Return at the conversation's end"
  # 5. The world screen as it was before the conversation: the conversation dims the side bars and
  # moved the camera to Idra; its end lights them again and scrolls the camera back, a step a
  # tick, to where it began (the log has no line for either). Then the console line moves the
  # clock to 21:30 (96750 ticks into the day): DAYNITE plays, the world screen comes back (its
  # side bar as before) and the same view's ground box shows the night tiles.
  nEnd=$((SECONDS + PATIENCE))
  until [ "$(side_md5)" = "$sSide" ] && [ "$(box_md5 $GROUND)" = "$sDay" ]; do
    ((SECONDS < nEnd)) || fail "after the conversation: the world screen did not come back to the view and side bar it had before"
    sleep 0.2
  done
  # Ctrl+Space opens the console line (popup 6); Ctrl stays down until the game has taken it (it
  # reads the modifier when it polls the keys).
  nConsole=$(count_lines '^CScreenWorld: popup 6$')
  for ((nTry = 0; nTry < 5; nTry++)); do
    "$XPROBE" --title "$TITLE" move 400 300 keydown Ctrl key space >/dev/null || fail "Ctrl+Space could not be sent"
    wait_for_more "$LOG" '^CScreenWorld: popup 6$' "$nConsole" 15 && break
    "$XPROBE" --title "$TITLE" keyup Ctrl >/dev/null || fail "Ctrl could not be let go"
  done
  "$XPROBE" --title "$TITLE" keyup Ctrl >/dev/null || fail "Ctrl could not be let go"
  [ "$(count_lines '^CScreenWorld: popup 6$')" -gt "$nConsole" ] || fail "Ctrl+Space: no new line \"CScreenWorld: popup 6\" in Tavrel.log"
  "$XPROBE" --title "$TITLE" type 'GetTavrelTessel():GetObjectGame():GetWorldTimer():AdvanceCurrentTime(96750)' >/dev/null \
    || fail "the console line could not be typed"
  key_until Return '^CScreenWorld: movie DAYNITE$' "the clock moved to 21:30"
  nEnd=$((SECONDS + PATIENCE))
  until [ "$(side_md5)" = "$sSide" ] && [ "$(box_md5 $GROUND)" != "$sDay" ]; do
    ((SECONDS < nEnd)) || fail "after DAYNITE: the world screen did not come back with the ground's night tiles"
    sleep 0.2
  done
  # 6. Quick Save: its line (text 10237) in the message window. The game refuses a save while the
  # party sees an enemy (Rook from the start places, the dummy from the chest): the whole party
  # (key 1 selects the first member alone, "=" then all five: the bar of a group) walks out of
  # their sight first, to a place inside the ground's box, whose checks are over. A refused save
  # (or one while the area settles, "TKMain: no save") is asked again while the members walk and
  # the sighting runs out.
  key_until 1 "$CLASS_STATE" "key 1 before the save"
  key_until equal '^COmnButtonArray: state 109$' "= before the save"
  walk_out_of_sight
  nEnd=$((SECONDS + PATIENCE))
  until [ "$(count_lines '^Message: .*Quick save done\.$')" -gt 0 ]; do
    ((SECONDS < nEnd)) || fail "no quick save was done within $PATIENCE s of the walk out of the enemies' sight"
    "$XPROBE" --title "$TITLE" move 400 300 key "$sQuickSave" >/dev/null || fail "Quick Save could not be sent"
    sleep 1
  done
  # 7. SIGTERM: a clean end; the quick save holds the potion in a member's backpack (slots 18-33).
  stop_cleanly
  "$SAVEPROBE" "$RUN/save/000000001-Quick-Save" >"$WORK/probe.txt" || fail "SaveProbe could not read the quick save"
  awk '$1 == "slot" && $3 >= 18 && $3 <= 33 && $4 == "DMPOTN" { found = 1 } END { exit !found }' "$WORK/probe.txt" \
    || fail "the quick save holds no DMPOTN in a backpack slot: $(tr '\n' ' ' <"$WORK/probe.txt")"
  echo "xvfb-worldui: the bar's states, the chest's panel and its potion, Idra's conversation window, nightfall, Quick Save"
  ;;
xvfb-opcodes)
  # The spell scene on an X display, played as a player meets it: the party walks out of the
  # enemies' sight; once the witch's Ember Snare lies armed a quick save keeps it (SaveProbe lists
  # the area projectile record); Old Ned walks onto it and it bursts into a ring of flame, drawn
  # inside the explosion's radius and gone again once the flames burn out; a quick load brings the
  # armed snare back and it fires again when Ned walks in. Each wait is a bound.
  : "${XPROBE:?}" "${SAVEPROBE:?}"
  export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
  new_run xvfb-opcodes
  calm_second_dummy
  set_option "Demo Spells" 1 "$RUN/Tavrel.ini"
  set_option "Demo Archery" 1 "$RUN/Tavrel.ini"
  STATUS='Game: DMAR01 .* party DMHERO DMMAGE DMSCOUT DMBLADE DMCLERIC gold [0-9]+ reputation [0-9]+'
  start +newgame
  wait_new_game "$STATUS" "$PATIENCE" || fail "no status line of the new game on DMAR01 after its walk in Tavrel.log"
  "$XPROBE" --title "$TITLE" --wait 30 move 400 300 >/dev/null || fail "the window was not found"
  LOG="$RUN/Tavrel.log"
  # The archery practice first: the straw dummy, hostile, stands by the courtyard; once the scout
  # has shot it down only Rook is an enemy, far from where the party goes.
  wait_for "$LOG" 'TKMain: DMDUMMY is dead' "$PATIENCE" || fail "no line of the dummy's death"
  quick_save_key
  SAVE="$RUN/save/000000001-Quick-Save"
  # The snare lies at area (700, 330), window (680, 205); its explosion's radius of 96 (72 rows
  # high on the ground) is the box below. Fire is what is bright and red-yellow there: the
  # courtyard's stones and the figures hold none of it.
  BLAST="584 133 777 278"
  FIRE='r>=220,g>=90,b<=80,r>g+40'
  fire_pixels() { count_pixels $BLAST "$FIRE"; }
  # 1. The whole party ("=") out of the enemies' sight, to the courtyard's north side (area 620,
  # 220; window 600, 95): far from Rook and the dummy, outside the snare's reach, the witch and Ned
  # still in sight (creatures nobody sees are not kept busy).
  nGroups=$(count_lines '^COmnButtonArray: state 109$')
  "$XPROBE" --title "$TITLE" move 400 300 key equal >/dev/null || fail "= could not be sent"
  wait_for_more "$LOG" '^COmnButtonArray: state 109$' "$nGroups" "$PATIENCE" || fail "= did not select the party"
  for nX in 600 606; do
    pointer_to "$nX" 95 "the courtyard's north side"
    "$XPROBE" --title "$TITLE" button 1 down button 1 up >/dev/null || fail "the click on the courtyard could not be sent"
    sleep 1
  done
  # 2. The snare armed: Quick Save until one is done (a save is refused while the snare flies).
  wait_for "$LOG" 'TKMain: area projectile armed in DMAR01$' "$PATIENCE" || fail "the snare was never armed"
  nFireBefore=$(fire_pixels)
  quick_save_after_fight
  [ "$(grep -c 'TKMain: area projectile exploded' "$LOG")" -eq 0 ] || fail "the snare went off before the save was done"
  "$SAVEPROBE" --area "$SAVE" DMAR01 >"$WORK/snare.txt" 2>"$WORK/snare.err" \
    || fail "SaveProbe --area could not read DMAR01: $(cat "$WORK/snare.err")"
  [ "$(grep -c '^areaprojectile ' "$WORK/snare.txt")" -eq 1 ] \
    && grep -Eq '^areaprojectile DMSNARE count 1 at ' "$WORK/snare.txt" \
    || fail "the save does not hold the one armed snare: $(tr '\n' ' ' <"$WORK/snare.txt")"
  # 3. Ned walks in; the frame before the explosion (grabbed while the log has no explosion yet)
  # holds no fire, frames after it do, and once the fireball and its flames are gone the box holds
  # no more fire than before.
  wait_for "$LOG" 'TKMain: DMSTRAWM walks to 700\.330$' "$PATIENCE" || fail "Old Ned did not walk onto the snare"
  nFireAtWalk=$(fire_pixels)
  wait_for "$LOG" 'TKMain: area projectile exploded in DMAR01$' "$PATIENCE" || fail "the snare did not go off within $PATIENCE s of Ned's walk"
  # The ring of flame: the probe counts every 50 ms until the box holds its fire (at most one frame
  # in a loaded run may show only part of it).
  wait_pixels "$PATIENCE" -ge $((nFireAtWalk + 50)) $BLAST "$FIRE" \
    || fail "no ring of flame was drawn: $(fire_pixels) fire pixels in the blast's box, $nFireAtWalk before"
  "$XPROBE" --title "$TITLE" grab "$WORK/blast.ppm" >/dev/null || fail "the window could not be read"
  wait_for "$LOG" 'TKMain: fireball gone$' "$PATIENCE" || fail "the fireball never went"
  wait_pixels "$PATIENCE" -lt $((nFireBefore + 20)) $BLAST "$FIRE" \
    || { "$XPROBE" --title "$TITLE" grab "$WORK/after.ppm" >/dev/null; fail "the flames did not burn out: $(fire_pixels) fire pixels in the box, $nFireBefore before (see $WORK/after.ppm)"; }
  # 4. Quick Load: the armed snare again, and it fires when Ned walks in.
  nLoads=$(count_lines '^LoadGame')
  nExploded=$(count_lines 'TKMain: area projectile exploded in DMAR01$')
  sQuickLoad=$(awk '{ line = $0; sub(/\r$/, "", line) } tolower(line) ~ /^quick load=/ { print tolower(substr(line, 12, 1)); exit }' \
    "$RUN/Keymap.ini")
  [ -n "$sQuickLoad" ] || fail "Keymap.ini has no \"Quick Load\""
  key_until "$sQuickLoad" '^LoadGame' "Quick Load"
  wait_for_more "$LOG" 'TKMain: area projectile exploded in DMAR01$' "$nExploded" "$PATIENCE" \
    || fail "the loaded snare did not go off when Ned walked in"
  awk -v loads="$nLoads" '/^LoadGame/ { n++ } n > loads && /TKMain: area projectile armed in DMAR01$/ { armed = 1 }
    n > loads && armed && /TKMain: DMSTRAWM walks to 700\.330$/ { walked = 1 } END { exit !(armed && walked) }' "$LOG" \
    || fail "after the load the snare was not armed before Ned walked onto it"
  stop_cleanly
  echo "xvfb-opcodes: the snare saved armed, its ring of flame drawn and burnt out, the loaded snare set off again"
  ;;
xvfb-creatures)
  # The demo party's creatures through a save and a load. With "Logging On" every paragraph of the
  # message window is a log line "Message: NAME | TEXT"; "Demo Archery" lets the scout shoot the
  # dummy first (its lines as in the effects case). Each wait is a bound. Without SAVEPROBE (the
  # thread checker's form) the run ends after the first Quick Load: the fight, the selection line,
  # a save and a load while frames draw are what the threads share; the records compared across a
  # second load and the console's refusal are the address checker's run.
  : "${XPROBE:?}"
  export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
  new_run xvfb-creatures
  # The courier would walk up to the party while the mage's figure is looked at, and the party
  # makes room for him.
  no_courier
  set_option "Debug Mode" 1 "$RUN/Tavrel.ini"
  set_option "Demo Archery" 1 "$RUN/Tavrel.ini"
  # What the creatures say is also written in the message window.
  set_option "Subtitles" 1 "$RUN/Tavrel.ini" "Game Options"
  # Every kind of feedback line, the casting lines among them.
  set_option "Effect Text Level" 63 "$RUN/Tavrel.ini" "Game Options"
  LOG="$RUN/Tavrel.log"
  keymap_letter() {
    awk -v key="$1" '{ line = $0; sub(/\r$/, "", line); n = index(line, "=");
      if (n > 0 && tolower(substr(line, 1, n - 1)) == tolower(key)) { print tolower(substr(line, n + 1, 1)); exit } }' \
      "$RUN/Keymap.ini"
  }
  sQuickSave=$(keymap_letter "Quick Save")
  sQuickLoad=$(keymap_letter "Quick Load")
  [ -n "$sQuickSave" ] && [ -n "$sQuickLoad" ] || fail "Keymap.ini has no \"Quick Save\" or \"Quick Load\""
  # The damaged creature file in the copy's override: a header whose items section starts past
  # the file's end (every other section empty, the slot table whole).
  python3 - "$RUN/override/DMBROKEN.CRE" <<'PYEOF' || fail "DMBROKEN.CRE could not be made"
import struct, sys
header = 0x2D4
cre = bytearray(header + 80)
cre[0:8] = b"CRE V1.0"
for field in (0x2A0, 0x2A8, 0x2B0, 0x2B8, 0x2C4):
    struct.pack_into("<I", cre, field, header)
struct.pack_into("<II", cre, 0x2BC, len(cre) + 400, 1)
for slot in range(38):
    struct.pack_into("<H", cre, header + 2 * slot, 0xFFFF)
struct.pack_into("<H", cre, header + 76, 1000)
open(sys.argv[1], "wb").write(cre)
PYEOF
  STATUS='Game: DMAR01 .* party DMHERO DMMAGE DMSCOUT DMBLADE DMCLERIC gold [0-9]+ reputation [0-9]+'
  start +newgame
  wait_new_game "$STATUS" "$PATIENCE" || fail "no status line of the new game on DMAR01 after its walk in Tavrel.log"
  "$XPROBE" --title "$TITLE" --wait 30 move 400 300 >/dev/null || fail "the window was not found"
  # 1. The archery scene ends with the dummy's death; key 2 selects Brenna Vask, who says one of
  # her selection lines.
  wait_for "$LOG" 'TKMain: DMDUMMY is dead' "$PATIENCE" || fail "no line of the dummy's death"
  key_until 2 '^Message: Brenna Vask \| (The words are ready\.|You called\?)$' "key 2"
  # 2. Her first quick spell, as a player sets it: Shift+F4 (the right click of the bar's fourth
  # button, quick spell 0 of a mage's bar) opens the choice of her memorised spells (state 102),
  # whose log lines name the spell of each entry with its function key; that key of Lantern Glow
  # (DMGLOW) takes it as quick spell 0 and her bar comes back (state 1); F4 then casts it on
  # herself at once. Shift stays held until the choice is open.
  nChoices=$(count_lines '^COmnButtonArray: state 102$')
  "$XPROBE" --title "$TITLE" move 400 300 keydown Shift >/dev/null || fail "Shift could not be held"
  key_until F4 '^COmnButtonArray: state 102$' "Shift+F4"
  "$XPROBE" --title "$TITLE" keyup Shift >/dev/null || fail "Shift could not be released"
  # The entries of the choice just opened: the lines after its state line.
  sGlowKey=$(awk -v n="$nChoices" '/^COmnButtonArray: state 102$/ { if (++seen > n) { open = 1 }; next }
    open && /^COmnButtonArray: choice / { if ($4 == "DMGLOW") { print $3; exit } ; next }
    open && /^COmnButtonArray: / { exit }' "$LOG")
  [ -n "$sGlowKey" ] || fail "the spell choice has no entry of Lantern Glow (DMGLOW): $(grep -E '^COmnButtonArray: choice ' "$LOG" | tr '\n' ' ')"
  key_until "$sGlowKey" '^COmnButtonArray: state 1$' "$sGlowKey (Lantern Glow) in the spell choice"
  # Her figure (her feet at area 460, 380: window 440, 255) as it stands before the cast: her staff,
  # body and face, above the selection circles and clear of the hero's shield on her left and of
  # the scout, who may come to stand close on her right after the practice.
  MAGE_BOX="426 190 451 246"
  # Eight frames over two seconds: her idle figure's frames as they come round.
  for ((k = 0; k < 8; k++)); do
    "$XPROBE" --title "$TITLE" move 400 300 grab "$WORK/mage-before-$k.ppm" >/dev/null || fail "the window could not be read"
    sleep 0.25
  done
  # The fewest pixels of her box in which the picture FILE differs from any of those frames.
  least_difference() {
    local n nLeast=""
    for ((k = 0; k < 8; k++)); do
      n=$(box_difference "$WORK/mage-before-$k.ppm" "$1" $MAGE_BOX)
      [ -z "$nLeast" ] || ((n < nLeast)) && nLeast=$n
    done
    echo "$nLeast"
  }
  # A press that was taken starts the cast, and a second one while she casts would start it again:
  # the key goes again only after a whole bound without the cast's line (the thread checker's
  # build on a loaded machine takes its time).
  key_until F4 '^Message: Brenna Vask \| Casts Lantern Glow' "F4" "$PATIENCE"
  # Lantern Glow (a glow of twelve seconds of game time) tints her: from one to five seconds after
  # the cast no frame shows her box as any frame before did, whatever frame of her idle figure it
  # shows; once the glow is gone a frame shows it as one of them again.
  tGlow=$((SECONDS + 1))
  while ((SECONDS < tGlow)); do sleep 0.1; done
  nFrames=0
  while ((SECONDS < tGlow + 4)); do
    "$XPROBE" --title "$TITLE" grab "$WORK/mage-glow.ppm" >/dev/null || fail "the window could not be read"
    nDiffer=$(least_difference "$WORK/mage-glow.ppm")
    ((nDiffer > 20)) || fail "the mage does not glow $((SECONDS - tGlow + 1)) s after the cast: only $nDiffer pixels of her box differ (see $WORK/mage-glow.ppm)"
    nFrames=$((nFrames + 1))
    sleep 0.2
  done
  ((nFrames > 0)) || fail "no frame of the glow was read"
  nEnd=$((SECONDS + PATIENCE))
  until "$XPROBE" --title "$TITLE" grab "$WORK/mage-after.ppm" >/dev/null \
    && (($(least_difference "$WORK/mage-after.ppm") <= 8)); do
    ((SECONDS < nEnd)) || fail "the mage's box never looked as before the cast again within $PATIENCE s (see $WORK/mage-after.ppm, $WORK/mage-before-0.ppm)"
    sleep 0.2
  done
  # 3. A save is refused while the fight with the dummy counts as going on, and while the party
  # sees an enemy: from the start places it sees Rook, and the refusal names why, in the message
  # window and in the key's log line. Quick Save is sent until that refusal comes (a refusal of
  # the fight again a second later; no save may be done meanwhile).
  ENEMY_LINE='You cannot save the game with enemies nearby\.'
  nEnd=$((SECONDS + PATIENCE))
  until [ "$(count_lines "^Message: \\| $ENEMY_LINE\$")" -gt 0 ]; do
    ((SECONDS < nEnd)) || fail "no refusal naming the enemies in sight within $PATIENCE s of the fight"
    [ "$(count_lines '^Message: .*Quick save done\.$')" -eq 0 ] || fail "a save was done while the party saw Rook"
    nRefused=$(count_lines '^Message: .*You cannot save the game')
    "$XPROBE" --title "$TITLE" move 400 300 key "$sQuickSave" >/dev/null || fail "Quick Save could not be sent"
    for ((i = 0; i < 150; i++)); do
      [ "$(count_lines '^Message: .*You cannot save the game')" -gt "$nRefused" ] && { sleep 0.3; break; }
      sleep 0.1
    done
  done
  [ "$(count_lines '^Message: .*Quick save done\.$')" -eq 0 ] || fail "a save was done while the party saw Rook"
  [ "$(count_lines "^TKMain: no save: $ENEMY_LINE\$")" -gt 0 ] || fail "the refused save's log line does not name the enemies"
  # Then the whole party ("=": key 2 selected Brenna alone), sent out of the enemies' sight: Quick
  # Save is sent until one is done (a refused one again a second later; the whole bound is
  # PATIENCE).
  nGroups=$(count_lines '^COmnButtonArray: state 109$')
  "$XPROBE" --title "$TITLE" move 400 300 key equal >/dev/null || fail "= could not be sent"
  wait_for_more "$LOG" '^COmnButtonArray: state 109$' "$nGroups" "$PATIENCE" || fail "= did not select the party"
  walk_out_of_sight
  nEnd=$((SECONDS + PATIENCE))
  until [ "$(count_lines '^Message: .*Quick save done\.$')" -gt 0 ]; do
    ((SECONDS < nEnd)) || fail "no quick save was done within $PATIENCE s of the fight"
    nRefused=$(count_lines '^Message: .*You cannot save the game')
    "$XPROBE" --title "$TITLE" move 400 300 key "$sQuickSave" >/dev/null || fail "Quick Save could not be sent"
    for ((i = 0; i < 150; i++)); do
      [ "$(count_lines '^Message: .*Quick save done\.$')" -gt 0 ] && break
      [ "$(count_lines '^Message: .*You cannot save the game')" -gt "$nRefused" ] && { sleep 0.3; break; }
      sleep 0.1
    done
  done
  # Quick Load, and the loaded game paused (its line "The world holds its breath."), so that a
  # save is of the moment the load brought back.
  PAUSED='^Message: .*The world holds its breath'
  load_paused() {
    local nLoads
    nLoads=$(count_lines '^LoadGame')
    key_until "$sQuickLoad" '^LoadGame' "Quick Load $1"
    # The loaded game's own status line, after its LoadGame (the save writes one too).
    for ((i = 0; i < PATIENCE * 10; i++)); do
      awk -v status="$STATUS" -v loads="$nLoads" '/^LoadGame/ { n++ } n > loads && $0 ~ status { found = 1 }
        END { exit !found }' "$LOG" && break
      sleep 0.1
    done
    awk -v status="$STATUS" -v loads="$nLoads" '/^LoadGame/ { n++ } n > loads && $0 ~ status { found = 1 }
      END { exit !found }' "$LOG" || fail "no status line of the game loaded $1"
    key_until space "$PAUSED" "Space after load $1"
  }
  # 4. That save loaded (a new game's party takes the dialog its rules give it at its first load),
  # paused, Quick Save (A), kept aside in the save folder (a later quick save replaces the quick
  # save's own folder); SaveProbe reads the members' slots and spells from it.
  SAVE="$RUN/save/000000001-Quick-Save"
  # The save's files are replaced through temporary files that may still come and go after its
  # line: a copy or a read waits until none is left.
  save_settled() {
    for ((i = 0; i < PATIENCE * 10; i++)); do
      ls -A "$SAVE" 2>/dev/null | grep -q '^\.tswrite-' || return 0
      sleep 0.1
    done
    fail "the quick save's temporary files did not go within $PATIENCE s"
  }
  save_settled
  load_paused 1
  if [ -z "${SAVEPROBE:-}" ]; then
    stop_cleanly
    echo "xvfb-creatures: the selection line, the quick spell cast, Quick Save and Quick Load after the fight"
    exit 0
  fi
  key_until "$sQuickSave" '^Message: .*Quick save done\.$' "Quick Save (A)"
  save_settled
  copy_save "$SAVE" "$RUN/save/900000001-Save-A" || fail "save A could not be kept"
  "$SAVEPROBE" "$RUN/save/900000001-Save-A" >"$WORK/probeA.txt" || fail "SaveProbe could not read save A"
  # The hero's helmet, armour, shield and sword (the engine's slots 6, 1, 9, 35), the mage's staff,
  # her known and memorised spells (one Lantern Glow cast), her quick spell 0 with the one Lantern
  # Glow left and Lantern Glow as the spell she has cast most, the scout's quiver.
  for sLine in 'slot 0 6 DMHELM ' 'slot 0 1 DMPLATE ' 'slot 0 9 DMSHLD ' 'slot 0 35 DMLSWORD ' 'slot 1 35 DMSTAFF ' \
    'slot 2 11 DMARROW ' 'known 1 mage 1 DMGLOW$' 'known 1 mage 1 DMSPELL$' 'memorized 1 mage 1 DMSPELL available$' \
    'memorized 1 mage 1 DMGLOW available$' 'memorized 1 mage 1 DMGLOW cast$' 'quickspell 1 0 DMGLOW count 1$' \
    'favourite 1 spell DMGLOW$'; do
    grep -q "^$sLine" "$WORK/probeA.txt" || fail "save A lacks \"$sLine\": $(tr '\n' ' ' <"$WORK/probeA.txt")"
  done
  # The quick spell cast one of her two Lantern Glows.
  [ "$(grep -c '^memorized 1 mage 1 DMGLOW ' "$WORK/probeA.txt")" -eq 2 ] \
    || fail "save A does not hold two memorised DMGLOW: $(tr '\n' ' ' <"$WORK/probeA.txt")"
  # 5. A loaded, paused, Quick Save (B): the party's records and creature data, and the start
  # area's records of Idra (DMLAMP) and Rook (DMBANDIT), are the same in A and B.
  load_paused 2
  key_until "$sQuickSave" '^Message: .*Quick save done\.$' "Quick Save (B)"
  save_settled
  "$SAVEPROBE" --compare "$RUN/save/900000001-Save-A" "$SAVE" DMAR01 DMLAMP DMBANDIT >"$WORK/compare.txt" \
    || fail "saves A and B differ: $(tr '\n' ' ' <"$WORK/compare.txt")"
  # 6. The console's CreateCreature of the damaged file: one refusal line naming it, its type and
  # the offset.
  REFUSAL='^Tavrel: DMBROKEN CRE \(1009\): refused at byte [0-9]+: '
  send_key Ctrl space "Ctrl+Space" 5
  "$XPROBE" --title "$TITLE" type 'CLUAConsole:new():CreateCreature("DMBROKEN")' >/dev/null || fail "the console line could not be typed"
  "$XPROBE" --title "$TITLE" move 400 300 key Return >/dev/null || fail "Return could not be sent"
  wait_for "$RUN/Tavrel.err" "$REFUSAL" "$PATIENCE" || fail "no refusal line of DMBROKEN in Tavrel.err"
  # 7. SIGTERM: a clean end, as stop_cleanly's, the error log holding the session header and that
  # one line.
  kill -TERM "$PID" 2>/dev/null || fail "TKMain had already ended"
  wait_exit "$PID" "$PATIENCE" || { kill -KILL "$PID"; fail "TKMain did not end within $PATIENCE s of SIGTERM"; }
  [ "$EXIT_CODE" -eq 0 ] || fail "TKMain ended with exit code $EXIT_CODE"
  grep -Eq 'Sanitizer|runtime error:' "$RUN/stderr$NSTART.txt" && fail "a sanitizer report"
  grep -Ev '^$|^-+Start Logging Session-+$' "$RUN/Tavrel.err" >"$WORK/errors.txt"
  [ "$(wc -l <"$WORK/errors.txt")" -eq 1 ] || fail "Tavrel.err holds more than the refusal: $(cat "$WORK/errors.txt")"
  echo "xvfb-creatures: the selection line, the quick spell cast, saves A and B the same across a load, the damaged file refused"
  ;;
xvfb-fight)
  # The demo fight as a player starts it: the party selected with a box drag, a click on Rook, the
  # hedge bandit (area 260, 500: window 240, 375), sends it against him. With "Effect Text Level"
  # 63 every feedback line shows, the attack rolls among them; with "Logging On" every paragraph of
  # the message window is also a log line "Message: NAME | TEXT".
  : "${XPROBE:?}"
  export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
  STATUS='Game: DMAR01 .* party DMHERO DMMAGE DMSCOUT DMBLADE DMCLERIC gold [0-9]+ reputation [0-9]+'
  MEMBER='(Aldric Tallow|Brenna Vask|Hobb Granitefoot|Sylwen Ashgrove)'
  # The start screen seeds the dice from the clock, so a fight can end with Rook fallen before his
  # spell, or his spell can fail: such a fight proves nothing about the spell, and a new game is
  # played (at most eight; with the demo's odds of about one in four, eight such fights in a row do
  # not happen). Whether he swings before he casts is the dice's too.
  bCast=0
  for ((nFight = 0; nFight < 8; nFight++)); do
    new_run xvfb-fight
    set_option "Effect Text Level" 63 "$RUN/Tavrel.ini" "Game Options"
    start +newgame
    wait_new_game "$STATUS" "$PATIENCE" || fail "no status line of the new game on DMAR01 after its walk in Tavrel.log"
    "$XPROBE" --title "$TITLE" --wait 30 move 400 300 >/dev/null || fail "the window was not found"
    LOG="$RUN/Tavrel.log"
    SHOT=$WORK/fight.ppm
    # A click a few pixels above his feet (a creature is pointed at round its feet; its figure ends
    # there), until a member's attack line naming him is logged. A click that found no one selected starts nothing and moves no one: the party is
    # selected again and the click sent again.
    bStarted=0
    for ((nTry = 0; nTry < 5; nTry++)); do
      select_party
      click_at 240 371 "Rook"
      if wait_for "$LOG" "^Message: $MEMBER \\| Attacks Rook\$" 15; then
        bStarted=1
        break
      fi
    done
    [ "$bStarted" = 1 ] || fail "no member's attack line naming Rook in Tavrel.log after clicking him"
    wait_for "$LOG" "^Message: ($MEMBER|Rook) \\| (Off-hand )?[Aa]ttack roll [0-9]+ [-+] [0-9]+ = [0-9]+" "$PATIENCE" \
      || fail "no attack roll line in the log"
    wait_for "$LOG" "^Message: Rook \\| (Casts Ember Dart : $MEMBER|Falls apart|Spell failed)\$" "$PATIENCE" \
      || fail "no line of Rook casting DMSPELL (Ember Dart) at a member"
    stop_cleanly
    if grep -Eq "^Message: Rook \\| Casts Ember Dart : $MEMBER\$" "$LOG"; then
      bCast=1
      break
    fi
    echo "xvfb-fight: Rook fell before casting or his spell failed; another fight"
  done
  [ "$bCast" = 1 ] || fail "no line of Rook casting DMSPELL (Ember Dart) at a member in eight fights"
  echo "xvfb-fight: a click on Rook sends the selected party against him; rolls, his answer and his spell in the log"
  ;;

xvfb-wm)
  # Under a window manager: a windowed game has a frame with a title bar, at the start and after
  # Alt+Enter twice; the quit question shows and answers; a quit question the display cannot show
  # (no core fonts: XVFB_NO_FONTS=1) still lets the window close.
  : "${XPROBE:?}"
  export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
  command -v openbox >/dev/null || fail "no window manager (openbox) to run under"
  openbox >"$WORK/openbox.txt" 2>&1 &
  WM_PID=$!
  trap 'end_started; kill -TERM "$WM_PID" 2>/dev/null' EXIT
  new_run xvfb-wm
  # The window's frame: "frame L R T B" with a title bar (T above the side borders) and the
  # window's own hints asking for decorations, within 10 s.
  expect_decorated() {
    local sWhat=$1 sFrame=""
    for ((i = 0; i < 100; i++)); do
      sFrame=$("$XPROBE" --title "$TITLE" --wait 30 frame 2>/dev/null | tr '\n' ' ')
      if echo "$sFrame" | grep -Eq '^frame [0-9]+ [0-9]+ ([1-9][0-9]+) [0-9]+ decorations on'; then
        return 0
      fi
      sleep 0.1
    done
    fail "$sWhat: the window has no title bar ($sFrame)"
  }
  start
  wait_started
  expect_decorated "at the start"
  # The window is given the keyboard first: the window manager may not have focused it yet on a
  # loaded machine, and a key sent to no window is lost.
  "$XPROBE" --title "$TITLE" move 400 300 focus key Alt+Return >/dev/null || fail "Alt+Enter could not be sent"
  # The second Alt+Enter goes once the first has taken the window to full screen (no frame): sent
  # while the window is still being switched, it could be lost on a loaded machine.
  sFrame=""
  for ((i = 0; i < 300; i++)); do
    sFrame=$("$XPROBE" --title "$TITLE" --wait 30 frame 2>/dev/null | tr '\n' ' ')
    echo "$sFrame" | grep -q 'decorations off' && break
    sleep 0.1
  done
  echo "$sFrame" | grep -q 'decorations off' || fail "after Alt+Enter: the window did not go to full screen ($sFrame)"
  "$XPROBE" --title "$TITLE" --wait 30 move 400 300 focus key Alt+Return >/dev/null || fail "Alt+Enter could not be sent"
  expect_decorated "after Alt+Enter twice"
  stop_cleanly
  # The quit question: asked when the window is closed, "Over Confirm Everything" on.
  set_option "Over Confirm Everything" 1 "$RUN/Tavrel.ini"
  set_option "Full Screen" 0 "$RUN/Tavrel.ini"
  rm -f "$RUN/Tavrel.log"
  start
  wait_started
  # The close request, sent again while nothing comes of it (a request sent before the window
  # takes them is lost).
  close_window() {
    for ((nTry = 0; nTry < 5; nTry++)); do
      "$XPROBE" --title "$TITLE" --wait 30 close >/dev/null || fail "the close request could not be sent"
      for ((i = 0; i < 20; i++)); do
        kill -0 "$PID" 2>/dev/null || return 0
        [ "$("$XPROBE" --title "$TITLE" --topmost 1 geometry 2>/dev/null)" != "$("$XPROBE" --title "$TITLE" geometry 2>/dev/null)" ] \
          && return 0
        sleep 0.1
      done
    done
  }
  close_window
  if [ "${XVFB_NO_FONTS:-0}" = 1 ]; then
    # The box cannot be made: the close goes ahead.
    wait_exit "$PID" 20 || fail "without fonts for the quit question the window could not be closed"
    [ "$EXIT_CODE" -eq 0 ] || fail "TKMain ended with exit code $EXIT_CODE"
    grep -q 'the message box could not be shown' "$RUN/stderr$NSTART.txt" || fail "no line of the box that could not be shown"
    echo "xvfb-wm (no fonts): a decorated window at the start and after Alt+Enter; a quit question that cannot be shown lets the window close"
  else
    # The box shows above the window, with the same title, and waits for its answer; Escape
    # answers No and the game goes on.
    bBox=0
    for ((i = 0; i < 100; i++)); do
      sBox=$("$XPROBE" --title "$TITLE" --topmost 1 geometry 2>/dev/null)
      sGame=$("$XPROBE" --title "$TITLE" geometry 2>/dev/null)
      if [ -n "$sBox" ] && [ "$sBox" != "$sGame" ]; then
        bBox=1
        break
      fi
      sleep 0.1
    done
    [ "$bBox" = 1 ] || fail "the quit question did not show"
    grep -q 'the message box could not be shown' "$RUN/stderr$NSTART.txt" && fail "the quit question could not be shown"
    "$XPROBE" --title "$TITLE" --topmost 1 focus key Escape >/dev/null || fail "Escape could not be sent to the question"
    for ((i = 0; i < 50; i++)); do
      [ "$("$XPROBE" --title "$TITLE" --topmost 1 geometry 2>/dev/null)" = "$sGame" ] && break
      sleep 0.1
    done
    [ "$("$XPROBE" --title "$TITLE" --topmost 1 geometry 2>/dev/null)" = "$sGame" ] || fail "Escape did not answer the quit question"
    kill -0 "$PID" 2>/dev/null || fail "the game ended though the quit question was answered No"
    # SIGTERM would ask the question again: this run ends here.
    kill -KILL "$PID"
    wait_exit "$PID" 5
    echo "xvfb-wm: a decorated window at the start and after Alt+Enter; the quit question shows and answers"
  fi
  ;;

session-complete)
  # The rest and the character export end to end: +newgame, Quick Save (A), the world side bar's
  # Rest button, Quick Save (B): B's game time lies one rest round (36,000 ticks) after A's. Then a
  # second start's Multiplayer page, Create Character, the eight steps, Accept, a file name typed
  # into the export popup and Done: the characters folder holds NAME.CHR and NAME.BIO, the game's
  # own import reads the file back, and the start screen shows its multiplayer page again.
  : "${XPROBE:?}" "${SAVEPROBE:?}"
  export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
  new_run session-complete
  set_option "Heal Party on Rest" 0 "$RUN/Tavrel.ini" "Game Options"
  sKey=$(awk -F= 'tolower($1) == "quick save" { sub(/\r$/, "", $2); print tolower($2); exit }' "$RUN/Keymap.ini")
  case "$sKey" in ctrl-?) sQuickSave="Ctrl+${sKey: -1}" ;; *) sQuickSave=${sKey:0:1} ;; esac
  SAVE="$RUN/save/000000001-Quick-Save"
  STATUS='Game: DMAR01 .* party DMHERO DMMAGE DMSCOUT DMBLADE DMCLERIC gold [0-9]+ reputation [0-9]+'
  # ACT runs the xprobe commands, then waits for the picture to change (the probe looks before
  # the commands and then every 50 ms, within PATIENCE), and then until two looks in a row agree
  # (at most 2 s: on a screen with animation they never agree).
  WHOLE="0 0 100000 100000"
  act() {
    "$XPROBE" --title "$TITLE" hash $WHOLE "$@" changed - "$PATIENCE" $WHOLE rest 2 $WHOLE >/dev/null \
      || fail "the window did not change after: $*"
  }
  # A click on control CONTROL of panel PANEL of the layout recipe CHU, centred in the window.
  # A layout's control centres are read once a run (WORK/centres-CHU.txt: panel, control, x, y in
  # the layout), then placed in the window.
  click() {
    local sGeometry nWidth nHeight xy sCentres=$WORK/centres-$1.txt
    sGeometry=$("$XPROBE" --title "$TITLE" --wait 30 geometry) || fail "the window was not found"
    read -r _ _ _ nWidth nHeight <<<"$(echo "$sGeometry" | head -n 1)"
    if [ ! -s "$sCentres" ]; then
      python3 - "$SOURCE/chu/$1.json" >"$sCentres.new" <<'PY' || fail "the layout $1 could not be read"
import json, sys
for p in json.load(open(sys.argv[1]))["panels"]:
    for c in p["controls"]:
        print(p["id"], c["id"], p["x"] + c["x"] + c["width"] // 2, p["y"] + c["y"] + c["height"] // 2)
PY
      mv "$sCentres.new" "$sCentres"
    fi
    xy=$(awk -v panel="$2" -v control="$3" -v dx=$(((nWidth - 640) / 2)) -v dy=$(((nHeight - 480) / 2)) \
      '$1 == panel && $2 == control { print dx + $3, dy + $4; found = 1; exit } END { exit !found }' "$sCentres") \
      || fail "no control $3 on panel $2 of $1"
    # The pointer is drawn on the control before the press (click_at's reason); then act's waits,
    # against the picture from before the pointer moved.
    local sBefore
    sBefore=$("$XPROBE" --title "$TITLE" hash $WHOLE) || fail "the window could not be read"
    pointer_to $xy "$1 $2 $3"
    "$XPROBE" --title "$TITLE" button 1 down button 1 up changed "${sBefore#hash }" "$PATIENCE" $WHOLE rest 2 $WHOLE >/dev/null \
      || fail "the window did not change after the click on $1 $2 $3"
  }
  # The quick save key, sent again until the log holds NSAVES "SaveGame" lines, then the status
  # line the start screen logs after the save.
  quick_save() {
    local nSaves=$1
    for ((nTry = 0; nTry < 5; nTry++)); do
      "$XPROBE" --title "$TITLE" --wait 30 move 400 300 key "$sQuickSave" >/dev/null || { sleep 1; continue; }
      for ((i = 0; i < 200; i++)); do
        [ "$(grep -c '^SaveGame' "$RUN/Tavrel.log")" -ge "$nSaves" ] && break 2
        sleep 0.1
      done
    done
    [ "$(grep -c '^SaveGame' "$RUN/Tavrel.log")" -ge "$nSaves" ] || fail "no SaveGame line number $nSaves"
    for ((i = 0; i < PATIENCE * 10; i++)); do
      awk -v status="$STATUS" -v n="$nSaves" '/^SaveGame/ { saved++ } saved >= n && $0 ~ status { found = 1 } END { exit !found }' \
        "$RUN/Tavrel.log" && return 0
      sleep 0.1
    done
    fail "no status line after save $nSaves"
  }
  probe_time() {
    "$SAVEPROBE" "$1" >"$2" || fail "SaveProbe could not read $1"
    awk '$1 == "time" { print $2 }' "$2"
  }
  # A game folder for the copy of save A (SaveProbe reads a save in the save folder of a game folder).
  rm -rf "$WORK/gameA"
  cp -R "$WORK/set" "$WORK/gameA" && mkdir -p "$WORK/gameA/save" || fail "no game folder for save A"
  start +newgame
  wait_started
  wait_new_game "$STATUS" "$PATIENCE" || fail "no status line of the new game after its walk in Tavrel.log"
  # The party taken out of the enemies' sight first: the game saves only then.
  select_party '^COmnButtonArray: state 109$'
  walk_out_of_sight
  quick_save 1
  # Save A is read after the rest: its copy now, so that the game clock does not run on while the
  # probe reads it (the bound on the rest's ticks counts every tick between the two saves).
  copy_save "$SAVE" "$WORK/gameA/save/${SAVE##*/}" || fail "the first quick save could not be copied"
  # The world side bar's Rest button (control 11 of panel 0 of the world screen's layout).
  read -r nX nY <<<"$(python3 - "$SOURCE/chu/GUIW.json" <<'PY'
import json, sys
p = next(p for p in json.load(open(sys.argv[1]))["panels"] if p["id"] == 0)
c = next(c for c in p["controls"] if c["id"] == 11)
print(p["x"] + c["x"] + c["width"] // 2, p["y"] + c["y"] + c["height"] // 2)
PY
)"
  nMessages=$(grep -c '^Message:' "$RUN/Tavrel.log")
  click_at "$nX" "$nY" "the Rest button"
  # The rest is over once it has shown its text (a new "Message:" line); the second save waits
  # for it, else its key could come first.
  for ((i = 0; i < PATIENCE * 10; i++)); do
    [ "$(grep -c '^Message:' "$RUN/Tavrel.log")" -gt "$nMessages" ] && break
    sleep 0.1
  done
  [ "$(grep -c '^Message:' "$RUN/Tavrel.log")" -gt "$nMessages" ] || fail "the rest showed no text"
  # A rest may show a dream (the chapter screen's text DRMTXT): Return closes it.
  for ((i = 0; i < PATIENCE * 10; i++)); do
    nShown=$(grep -c '^TKMain: chapter screen DRMTXT[0-9]* mode' "$RUN/Tavrel.log")
    nClosed=$(grep -c '^TKMain: chapter screen DRMTXT[0-9]* closed' "$RUN/Tavrel.log")
    ((nShown <= nClosed)) && break
    "$XPROBE" --title "$TITLE" key Return >/dev/null 2>&1
    sleep 0.5
  done
  quick_save 2
  nTimeA=$(probe_time "$WORK/gameA/save/${SAVE##*/}" "$WORK/probeA.txt")
  nTimeB=$(probe_time "$SAVE" "$WORK/probeB.txt")
  nRested=$((nTimeB - nTimeA))
  [ "$nRested" -ge 36000 ] && [ "$nRested" -le 37000 ] || fail "the rest moved the clock by $nRested ticks ($nTimeA to $nTimeB)"
  stop_cleanly

  # The export: Multiplayer, Create Character, the eight steps, Accept, the export popup.
  rm -f "$RUN/Tavrel.log"
  start
  wait_started
  click START 7 2
  wait_for "$RUN/Tavrel.log" 'CScreenStart: popup 9' "$PATIENCE" || fail "the reminder did not open"
  click START 9 2
  click START 0 1
  click START 0 2
  click GUICG 0 0; click GUICG 1 3; click GUICG 1 0; click GUICG 11 0
  click GUICG 0 1; click GUICG 8 3; click GUICG 8 0
  # The fighter opens the kit popup, its first row (no kit) selected: its Done.
  click GUICG 0 2; click GUICG 2 2; click GUICG 22 7
  click GUICG 0 3; click GUICG 3 2; click GUICG 3 0
  click GUICG 0 4; click GUICG 4 0
  # Skills: the record screen's level-up popup, the fighter's proficiency points spent (the seven
  # rows' plus buttons in turn, twice), Done.
  click GUICG 0 5
  for _ in 1 2; do
    for nPlus in 1 3 5 7 9 11 13; do click GUIREC 3 "$nPlus"; done
  done
  click GUIREC 3 0
  click GUICG 0 6; click GUICG 13 0; click GUICG 19 0
  NAME=Wrenna
  FILE=Wrenex
  click GUICG 0 7; click GUICG 5 2; act type "$NAME"; click GUICG 5 0
  click GUICG 0 8
  click GUICG 21 7; act type "$FILE"; click GUICG 21 0
  wait_for "$RUN/Tavrel.log" 'activated, menu mode 2' "$PATIENCE" || fail "the start screen's multiplayer page did not come back"
  sChr=$(ls "$RUN/characters" 2>/dev/null | grep -ix "$FILE.CHR" | head -n 1)
  sBio=$(ls "$RUN/characters" 2>/dev/null | grep -ix "$FILE.BIO" | head -n 1)
  [ -n "$sChr" ] || fail "the characters folder holds no $FILE.CHR: $(ls "$RUN/characters" 2>&1)"
  [ -n "$sBio" ] || fail "the characters folder holds no $FILE.BIO"
  [ "$(head -c 8 "$RUN/characters/$sChr")" = "CHR V2.0" ] || fail "$sChr is not a CHR V2.0 file"
  nSize=$(stat -c %s "$RUN/characters/$sChr")
  nCreature=$(od -An -tu4 -j 0x2C -N4 "$RUN/characters/$sChr" | tr -d ' ')
  [ "$nSize" -eq $((100 + nCreature)) ] || fail "$sChr is $nSize bytes, not 100 plus the creature's $nCreature"
  [ "$(od -An -c -j 100 -N8 "$RUN/characters/$sChr" | tr -d ' ')" = "CREV1.0" ] || fail "$sChr holds no creature at 100"
  stop_cleanly
  "$SAVEPROBE" --character "$RUN" "$FILE" >"$WORK/probeC.txt" || fail "SaveProbe could not import $FILE"
  cat "$WORK/probeC.txt"
  grep -Eq "^character version 0x20 name \"$NAME\" " "$WORK/probeC.txt" || fail "the import did not give version 0x20 and the name $NAME"
  echo "session-complete: a rest moved the clock by $nRested ticks; $FILE.CHR and $FILE.BIO written and read back"
  ;;

record)
  # The character record end to end: +newgame, the party out of the enemies' sight (a quick save
  # done), the world side bar's record button (A, a screenshot), Information (the statistics popup:
  # the hero's strongest foe, favourite weapon and kills), Done; the second portrait (the mage: Level Up disabled), the first; Level Up
  # (B: the popup's first summary line), its Cancel-position button (the character's figures in
  # its text), Escape (C: the record as in A), Level Up and Done (D: the record differs from A in
  # the hit-point labels and nowhere but there, the armour class, the information text and the
  # Level Up button); Export with "Brannoc" and Done, Export with "brannoc" and Done, the
  # overwrite question and its first button; the side bar's rest button, the rest question and its
  # first button; SIGTERM and the quit question's Yes. Then characters/BRANNOC.chr once, SaveProbe reading it at the new level with the
  # hit points the record showed (the labels equal strips shell_recordstrip composes with the
  # engine's font over the panel's mosaic), one export line per Done, the party's rest in the log.
  : "${XPROBE:?}" "${SAVEPROBE:?}" "${RECORDSTRIP:?}"
  export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
  new_run record
  set_option "Over Confirm Everything" 1 "$RUN/Tavrel.ini"
  LOG=$RUN/Tavrel.log
  STATUS='Game: DMAR01 .* party DMHERO DMMAGE DMSCOUT DMBLADE DMCLERIC gold [0-9]+ reputation [0-9]+'
  WHOLE="0 0 100000 100000"
  LAYOUT=$SOURCE/chu/GUIREC.json
  # The interface's corner in the 800 x 600 window: the record's 640 x 480 panels are centred.
  OX=80
  OY=60
  # The window boxes (X0 Y0 X1 Y1) of a control of the record's layout, and of a whole panel.
  rec_box() {
    python3 - "$LAYOUT" "$1" "$2" "$OX" "$OY" <<'PY' || fail "no control $2 on panel $1 of GUIREC"
import json, sys
panel, control, ox, oy = (int(a) for a in sys.argv[2:6])
p = next(p for p in json.load(open(sys.argv[1]))["panels"] if p["id"] == panel)
if control < 0:
    print(ox + p["x"], oy + p["y"], ox + p["x"] + p["width"], oy + p["y"] + p["height"])
else:
    c = next(c for c in p["controls"] if c["id"] == control)
    x, y = ox + p["x"] + c["x"], oy + p["y"] + c["y"]
    print(x, y, x + c["width"], y + c["height"])
PY
  }
  # The place of a control in its panel (X Y W H) and its panel's corner and mosaic, for the composer.
  rec_place() {
    python3 - "$LAYOUT" "$1" "$2" <<'PY' || fail "no control $2 on panel $1 of GUIREC"
import json, sys
panel, control = int(sys.argv[2]), int(sys.argv[3])
p = next(p for p in json.load(open(sys.argv[1]))["panels"] if p["id"] == panel)
c = next(c for c in p["controls"] if c["id"] == control)
print(p["mosaic"], p["x"], p["y"], c["x"], c["y"], c["width"], c["height"])
PY
  }
  # A click on a control of the record's layout once the pointer is drawn there (click_at), then
  # the window's change and its settling (at most 2 s of looks): the game took it.
  rec_click() {
    local x0 y0 x1 y1 sBefore
    read -r x0 y0 x1 y1 <<<"$(rec_box "$1" "$2")"
    sBefore=$("$XPROBE" --title "$TITLE" hash $WHOLE) || fail "the window could not be read"
    pointer_to $(((x0 + x1) / 2)) $(((y0 + y1) / 2)) "GUIREC $1 $2"
    "$XPROBE" --title "$TITLE" button 1 down button 1 up changed "${sBefore#hash }" "$PATIENCE" $WHOLE rest 2 $WHOLE >/dev/null \
      || fail "the window did not change after the click on GUIREC $1 $2 ($3)"
  }
  # The pointer's resting place for the pictures: the border below the interface, on no control.
  REST_POINTER=(790 590)
  # Print Screen with the pointer at rest, the screenshot the next frame writes moved to
  # WORK/NAME.bmp once it has its 54 + 800 x 600 x 3 bytes (as xvfb-world's), and a grab of the
  # window at the same moment as WORK/NAME.ppm.
  SHOTS=$RUN/ScrnShot
  shot() {
    local sName=$1 sFile nTry i
    rm -f "$SHOTS"/*.bmp
    "$XPROBE" --title "$TITLE" move "${REST_POINTER[@]}" rest 2 $WHOLE >/dev/null || fail "$sName: the pointer could not be moved"
    for ((nTry = 0; nTry < 5; nTry++)); do
      "$XPROBE" --title "$TITLE" move "${REST_POINTER[@]}" key Print >/dev/null || fail "$sName: Print Screen could not be sent"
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
  # The pixels in which two pictures (the screenshots' BMPs or the grabs' PPMs) differ within the
  # window box X0 Y0 X1 Y1, those inside the boxes that follow (four numbers each) left out.
  shot_difference() {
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
    px = head[3]
    return w, h, [px[y * w * 3:(y + 1) * w * 3] for y in range(h)]
wa, ha, a = read(sys.argv[1])
wb, hb, b = read(sys.argv[2])
if (wa, ha) != (wb, hb):
    print(1 << 30)
    sys.exit()
box = list(map(int, sys.argv[3:7]))
skip = [list(map(int, sys.argv[i:i + 4])) for i in range(7, len(sys.argv), 4)]
n = 0
for y in range(max(box[1], 0), min(box[3], ha)):
    for x in range(max(box[0], 0), min(box[2], wa)):
        if any(s[0] <= x < s[2] and s[1] <= y < s[3] for s in skip):
            continue
        n += a[y][3 * x:3 * x + 3] != b[y][3 * x:3 * x + 3]
print(n)
PY
  }
  # The control's text as the composer draws it (KIND label, or lineN of a text display) against
  # the grab GRAB in the box the composer drew: the number of differing pixels, 0 when equal.
  strip_difference() {
    local nPanel=$1 nControl=$2 sKind=$3 sText=$4 sGrab=$5 sStrip=$WORK/strip-$1-$2-$3.ppm sMosaic px py cx cy cw ch sBox
    read -r sMosaic px py cx cy cw ch <<<"$(rec_place "$nPanel" "$nControl")"
    sBox=$("$RECORDSTRIP" "$WORK/set" 16 "$sMosaic" "$px" "$py" "$cx" "$cy" "$cw" "$ch" "$sKind" "$sText" "$sStrip" \
      2>"$sStrip.txt" | grep '^box ') || fail "the strip of \"$sText\" could not be composed: $(cat "$sStrip.txt")"
    python3 - "$sGrab" "$sStrip" ${sBox#box } <<'PY'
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
n = 0
for y in range(h):
    a = ((y0 + y) * wg + x0) * 3
    for x in range(w):
        n += g[a + 3 * x:a + 3 * x + 3] != s[(y * w + x) * 3:(y * w + x) * 3 + 3]
print(n)
PY
  }
  PANEL2=$(rec_box 2 -1)
  start +newgame
  wait_started
  wait_new_game "$STATUS" "$PATIENCE" || fail "no status line of the new game after its walk in Tavrel.log"
  wait_for "$LOG" "^TKMain: DMHERO's record: 3 kills, favourite weapon DMLSWORD$" "$PATIENCE" \
    || fail "the hero was given no record of deeds"
  # Out of the enemies' sight, where the party may rest: a quick save, refused while an enemy is in
  # sight and sent again until one is done, tells that the party got there.
  select_party '^COmnButtonArray: state 109$'
  walk_out_of_sight
  quick_save_key
  quick_save_after_fight
  # The world side bar's record button (control 4 of panel 0 of the world's layout, at the
  # window's left edge).
  read -r nX nY <<<"$(python3 - "$SOURCE/chu/GUIW.json" <<'PY'
import json, sys
p = next(p for p in json.load(open(sys.argv[1]))["panels"] if p["id"] == 0)
c = next(c for c in p["controls"] if c["id"] == 4)
print(p["x"] + c["x"] + c["width"] // 2, p["y"] + c["y"] + c["height"] // 2)
PY
)"
  sBefore=$("$XPROBE" --title "$TITLE" hash $WHOLE) || fail "the window could not be read"
  click_at "$nX" "$nY" "the record button"
  "$XPROBE" --title "$TITLE" changed "${sBefore#hash }" "$PATIENCE" $WHOLE rest 2 $WHOLE >/dev/null \
    || fail "the record button changed nothing"
  shot A
  # The record panel is drawn: its mosaic's colour covers most of it.
  read -r x0 y0 x1 y1 <<<"$PANEL2"
  [ "$(count_pixels $x0 $y0 $x1 $y1 'r>=40,r<=52,g>=44,g<=56,b>=38,b<=50')" -ge 100000 ] \
    || fail "the record panel is not on the screen (see $WORK/A.ppm)"

  # Information: the statistics popup with the hero's strongest foe and his kills.
  rec_click 2 1 Information
  shot statistics
  [ "$(shot_difference "$WORK/A.bmp" "$WORK/statistics.bmp" $(rec_box 4 -1))" -gt 1000 ] \
    || fail "Information opened no statistics popup (see $WORK/statistics.ppm)"
  for sCheck in "0x10000005:Rook" "0x10000008:Long sword (melee)" "0x10000016:3"; do
    nDiff=$(strip_difference 4 $((${sCheck%%:*})) label "${sCheck#*:}" "$WORK/statistics.ppm")
    [ "$nDiff" -eq 0 ] || fail "the statistics popup's label ${sCheck%%:*} is not \"${sCheck#*:}\" ($nDiff pixels differ; see $WORK/statistics.ppm and $WORK/strip-4-*.ppm)"
  done
  rec_click 4 24 "the statistics popup's Done"
  shot back
  nDiff=$(shot_difference "$WORK/A.bmp" "$WORK/back.bmp" $PANEL2)
  [ "$nDiff" -eq 0 ] || fail "the record after the statistics popup differs from A in $nDiff pixels"

  # The mage's record: she is short of her next level, Level Up is disabled.
  rec_click 1 1 "the second portrait"
  shot mage
  [ "$(shot_difference "$WORK/A.bmp" "$WORK/mage.bmp" $(rec_box 2 37))" -gt 0 ] \
    || fail "Level Up is drawn on the mage's record as on the hero's (see $WORK/mage.ppm)"
  rec_click 1 0 "the first portrait"
  shot hero
  nDiff=$(shot_difference "$WORK/A.bmp" "$WORK/hero.bmp" $PANEL2)
  [ "$nDiff" -eq 0 ] || fail "the hero's record, selected again, differs from A in $nDiff pixels"

  # Level Up: the popup's summary, its first line the talk table's heading of the gains.
  rec_click 2 37 "Level Up"
  shot B
  [ "$(shot_difference "$WORK/A.bmp" "$WORK/B.bmp" $(rec_box 3 -1))" -gt 1000 ] || fail "Level Up opened no popup"
  nDiff=$(strip_difference 3 110 line0 "Gains of the new level" "$WORK/B.ppm")
  [ "$nDiff" -eq 0 ] || fail "the level-up popup's first line is not the heading of the gains ($nDiff pixels differ; see $WORK/B.ppm and $WORK/strip-3-110-line0.ppm)"
  # The Cancel-position button shows the character's figures instead of the summary.
  rec_click 3 125 "the level-up popup's figures button"
  shot figures
  [ "$(shot_difference "$WORK/B.bmp" "$WORK/figures.bmp" $(rec_box 3 110))" -gt 0 ] \
    || fail "the figures button left the summary on the popup"
  # Escape undoes the level-up: the record as in A.
  sBefore=$("$XPROBE" --title "$TITLE" hash $WHOLE) || fail "the window could not be read"
  "$XPROBE" --title "$TITLE" key Escape changed "${sBefore#hash }" "$PATIENCE" $WHOLE rest 2 $WHOLE >/dev/null \
    || fail "Escape did not close the level-up popup"
  shot C
  nDiff=$(shot_difference "$WORK/A.bmp" "$WORK/C.bmp" $PANEL2)
  [ "$nDiff" -eq 0 ] || fail "the record after the cancelled level-up differs from A in $nDiff pixels (see $WORK/A.ppm and $WORK/C.ppm)"

  # Level Up and Done: the record at the new level.
  rec_click 2 37 "Level Up"
  rec_click 3 0 "the level-up popup's Done"
  shot D
  HP_CURRENT=$(rec_box 2 $((0x10000029)))
  HP_MAXIMUM=$(rec_box 2 $((0x1000002a)))
  # (The hero is clever enough for magic: from his second level on Dual Class is enabled.)
  nDiff=$(shot_difference "$WORK/A.bmp" "$WORK/D.bmp" $PANEL2 $HP_CURRENT $HP_MAXIMUM $(rec_box 2 $((0x10000028))) \
    $(rec_box 2 45) $(rec_box 2 37) $(rec_box 2 0))
  [ "$nDiff" -eq 0 ] || fail "the record at the new level differs from A in $nDiff pixels outside the hit points, the armour class, the information text, Level Up and Dual Class"
  [ "$(shot_difference "$WORK/A.bmp" "$WORK/D.bmp" $(rec_box 2 0))" -gt 0 ] || fail "Dual Class is drawn at the new level as before it"
  for sBox in "$HP_CURRENT" "$HP_MAXIMUM"; do
    [ "$(shot_difference "$WORK/A.bmp" "$WORK/D.bmp" $sBox)" -gt 0 ] || fail "a hit-point label did not change at the new level"
  done

  # Export: the name typed, Done writes BRANNOC.chr.
  EXPORTED='^COmnGame: character file BRANNOC written$'
  nExports=$(grep -c "$EXPORTED" "$LOG")
  rec_click 2 36 Export
  read -r x0 y0 x1 y1 <<<"$(rec_box 13 6)"
  pointer_to $(((x0 + x1) / 2)) $(((y0 + y1) / 2)) "the export name"
  "$XPROBE" --title "$TITLE" button 1 down button 1 up >/dev/null || fail "the export name could not be clicked"
  sBefore=$("$XPROBE" --title "$TITLE" hash $WHOLE) || fail "the window could not be read"
  "$XPROBE" --title "$TITLE" type Brannoc changed "${sBefore#hash }" "$PATIENCE" $WHOLE rest 2 $WHOLE >/dev/null \
    || fail "the export name field took no letters"
  rec_click 13 4 "the export popup's Done"
  wait_for_more "$LOG" "$EXPORTED" "$nExports" "$PATIENCE" || fail "Done wrote no BRANNOC"
  # Again with the name in lower case: the file is there, the question comes; its first button
  # writes over it.
  rec_click 2 36 Export
  read -r x0 y0 x1 y1 <<<"$(rec_box 13 6)"
  pointer_to $(((x0 + x1) / 2)) $(((y0 + y1) / 2)) "the export name"
  "$XPROBE" --title "$TITLE" button 1 down button 1 up >/dev/null || fail "the export name could not be clicked"
  sBefore=$("$XPROBE" --title "$TITLE" hash $WHOLE) || fail "the window could not be read"
  "$XPROBE" --title "$TITLE" type brannoc changed "${sBefore#hash }" "$PATIENCE" $WHOLE rest 2 $WHOLE >/dev/null \
    || fail "the export name field took no letters"
  rec_click 13 4 "the export popup's Done"
  [ "$(grep -c "$EXPORTED" "$LOG")" -eq $((nExports + 1)) ] \
    || fail "the second Done wrote the file before the overwrite question was answered"
  shot question
  [ "$(shot_difference "$WORK/D.bmp" "$WORK/question.bmp" $(rec_box 10 -1))" -gt 1000 ] || fail "no overwrite question"
  rec_click 10 0 "the overwrite question's first button"
  wait_for_more "$LOG" "$EXPORTED" $((nExports + 1)) "$PATIENCE" \
    || fail "the overwrite question's first button wrote no BRANNOC"

  # The side bar's rest button: the question, its first button, the party's rest.
  nRests=$(grep -Ec '^Message: .*rested for [0-9]+ hours' "$LOG")
  rec_click 0 9 "the rest button"
  shot rest
  [ "$(shot_difference "$WORK/D.bmp" "$WORK/rest.bmp" $(rec_box 10 -1))" -gt 1000 ] || fail "no rest question (see $WORK/rest.ppm)"
  rec_click 10 0 "the rest question's first button"
  wait_for_more "$LOG" '^Message: .*rested for [0-9]+ hours' "$nRests" "$PATIENCE" \
    || fail "the party did not rest (the question: $WORK/rest.ppm)"
  # SIGTERM closes the window as its close button does: with "Over Confirm Everything" on, the quit
  # question (a box of the same title over the window, No its default) comes first; its first
  # button, Yes, is clicked: the button's middle on the row through the buttons.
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
px = head[3]
y = h * 72 // 100
row = [px[(y * w + x) * 3:(y * w + x) * 3 + 3] for x in range(w)]
runs, start = [], None
for x in range(w + 1):
    inside = x < w and row[x] != row[0]
    if inside and start is None:
        start = x
    elif not inside and start is not None:
        if x - start >= 30:
            runs.append((start + x) // 2)
        start = None
print(runs[0] if runs else -1, y)
PY
)"
  ((nX >= 0)) || fail "no button on the quit question (see $WORK/quit.ppm)"
  "$XPROBE" --title "$TITLE" --topmost 1 move "$nX" "$nY" button 1 down button 1 up >/dev/null \
    || fail "the quit question's Yes could not be clicked"
  wait_exit "$PID" "$PATIENCE" || { kill -KILL "$PID"; fail "TKMain did not end after the quit question's Yes (see $WORK/quit.ppm)"; }
  expect_clean_end

  [ "$(grep -c "$EXPORTED" "$LOG")" -eq $((nExports + 2)) ] \
    || fail "the log does not hold one export line for each of the two Done"
  [ "$(ls "$RUN/characters" | grep -ic '^brannoc\.chr$')" -eq 1 ] \
    || fail "the characters folder does not hold BRANNOC.chr exactly once: $(ls "$RUN/characters" | tr '\n' ' ')"
  "$SAVEPROBE" --character "$RUN" BRANNOC >"$WORK/probe.txt" || fail "SaveProbe could not read BRANNOC.chr"
  cat "$WORK/probe.txt"
  read -r _ nLevel _ _ _ nHitPoints nMaxHitPoints <<<"$(grep '^levels ' "$WORK/probe.txt")"
  [ "${nLevel:-}" = 2 ] || fail "BRANNOC.chr is not at level 2: $(grep '^levels ' "$WORK/probe.txt")"
  ((nMaxHitPoints > 18 && nHitPoints == nMaxHitPoints)) || fail "BRANNOC.chr has $nHitPoints of $nMaxHitPoints hit points, not a full rise from 18"
  # The record at the new level showed those hit points, drawn as the composer draws them.
  for nLabel in $((0x10000029)) $((0x1000002a)); do
    nDiff=$(strip_difference 2 "$nLabel" label "$nMaxHitPoints" "$WORK/D.ppm")
    [ "$nDiff" -eq 0 ] || fail "the record's hit-point label $nLabel is not $nMaxHitPoints ($nDiff pixels differ; see $WORK/D.ppm and $WORK/strip-2-$nLabel-label.ppm)"
  done
  echo "record: A, B, C and D as expected; BRANNOC.chr written twice (the second after the question), level 2 with $nMaxHitPoints hit points; the party rested"
  ;;

*)
  echo "unknown case $CASE" >&2
  exit 2
  ;;
esac
