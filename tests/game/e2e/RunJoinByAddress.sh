#!/usr/bin/env bash
# Joining a session by its address on an X display, as a player does it:
#
#   host     a headless game in its own copy of the set (+host +hostname DEMO +maxplayers 2
#            +newgame, player Ann): its lobby filled with the demo party
#   client   on the X display, no player name stored: the one-time notice, the base campaign, the
#            reminder; Multiplayer, the connection screen, Pick a Way, TCP/IP, Done; Join; the
#            address 127.0.0.1 typed into the address field, Return (Done)
#
# The first Done joins: the player-name popup comes next and its list shows the session's players
# (the host's Ann, drawn in the list's box), so that it cannot pass for the address popup with an
# empty list. The name typed there (dax) is the player's: the log's join line names him, not the
# address, and the ini keeps the address under "TCP/IP Address" and the name under "Player Name".
# The two fields' labels ("Address", "Your name") are the game's font drawing those words (strips
# that shell_textstrip draws), not the other field's word. Both games end with exit code 0 at
# SIGTERM.
#
# The environment: TKMAIN, TKPACK, SOURCE (data/demo), WORK, XPROBE, TEXTSTRIP. Every wait is a
# bound.
set -uo pipefail
: "${TEXTSTRIP:?}" "${TKMAIN:?}" "${TKPACK:?}" "${SOURCE:?}" "${WORK:?}" "${XPROBE:?}"
PATIENCE=${E2E_PATIENCE:-120}
source "$(dirname "$0")/XWindowWalk.sh"

# KEY=VALUE under [Multiplayer] of the ini FILE (added after the section's header, or with a new
# section at the end).
set_multiplayer() {
  awk -v key="$1" -v value="$2" '
    /^\[/ { if (inSection && !done) { print key "=" value; done = 1 } inSection = (tolower($0) ~ /^\[multiplayer\]/); print; next }
    inSection && tolower($0) ~ "^" tolower(key) "[ \t]*=" { if (!done) { print key "=" value; done = 1 } next }
    { print }
    END { if (!done) { if (!inSection) print "[Multiplayer]"; print key "=" value } }
  ' "$3" >"$3.new" && mv "$3.new" "$3"
}
# The value of KEY under [Multiplayer] of the ini FILE.
multiplayer_value() {
  awk -v key="$1" '
    /^\[/ { inSection = (tolower($0) ~ /^\[multiplayer\]/); next }
    inSection { line = $0; sub(/\r$/, "", line); n = index(line, "=");
      if (n > 0 && tolower(substr(line, 1, n - 1)) == tolower(key)) { print substr(line, n + 1); exit } }
  ' "$2"
}

# Types TEXT (digits, lower-case letters and dots) into the field at control CONTROL of panel
# PANEL of GUICONN one key at a time, each key awaited by the change it makes to the field: the
# game reads the keys once an update, and keys of one update are taken in the order of its key
# table, not in the order they came, so a burst could be taken out of order.
type_into() {
  local nPanel=$1 nControl=$2 sText=$3 aBox sKey i
  read -r -a aBox <<<"$(python3 - "$SOURCE/chu/GUICONN.json" "$DX" "$DY" "$nPanel" "$nControl" <<'PY'
import json, sys
p = next(p for p in json.load(open(sys.argv[1]))["panels"] if p["id"] == int(sys.argv[4]))
c = next(c for c in p["controls"] if c["id"] == int(sys.argv[5]))
x, y = int(sys.argv[2]) + p["x"] + c["x"], int(sys.argv[3]) + p["y"] + c["y"]
print(x, y, x + c["width"], y + c["height"])
PY
)"
  for ((i = 0; i < ${#sText}; i++)); do
    sKey=${sText:i:1}
    [ "$sKey" = . ] && sKey=period
    "$XPROBE" --title "$TITLE" hash "${aBox[@]}" key "$sKey" changed - "$PATIENCE" "${aBox[@]}" >/dev/null \
      || fail "the field did not take the key $sKey"
  done
}

# The label at control CONTROL of panel PANEL of GUICONN shows TEXT as the game's font draws it
# (a strip TEXTSTRIP draws), not OTHER: waited for until its box holds light pixels.
expect_label() {
  local nPanel=$1 nControl=$2 sText=$3 sOther=$4 aBox nText nOther
  read -r -a aBox <<<"$(python3 - "$SOURCE/chu/GUICONN.json" "$DX" "$DY" "$nPanel" "$nControl" <<'PY'
import json, sys
p = next(p for p in json.load(open(sys.argv[1]))["panels"] if p["id"] == int(sys.argv[4]))
c = next(c for c in p["controls"] if c["id"] == int(sys.argv[5]))
x, y = int(sys.argv[2]) + p["x"] + c["x"], int(sys.argv[3]) + p["y"] + c["y"]
print(x, y, x + c["width"], y + c["height"])
PY
)"
  "$XPROBE" --title "$TITLE" until-count "$PATIENCE" ge 20 "${aBox[@]}" 'r>=150,g>=150,b>=150' >/dev/null 2>&1 \
    || { "$XPROBE" --title "$TITLE" grab "$WORK/label-$nPanel.ppm" >/dev/null
      fail "panel $nPanel's label $nControl shows no text (see $WORK/label-$nPanel.ppm)"; }
  "$XPROBE" --title "$TITLE" grab "$WORK/label-$nPanel.ppm" >/dev/null || fail "the window could not be read"
  "$TEXTSTRIP" "$WORK/set" NORMAL "$sText" "$WORK/label-text.ppm" >/dev/null || fail "the strip of \"$sText\" could not be drawn"
  "$TEXTSTRIP" "$WORK/set" NORMAL "$sOther" "$WORK/label-other.ppm" >/dev/null || fail "the strip of \"$sOther\" could not be drawn"
  nText=$(strip_mismatch "$WORK/label-$nPanel.ppm" "$WORK/label-text.ppm" 6 "${aBox[@]}")
  nOther=$(strip_mismatch "$WORK/label-$nPanel.ppm" "$WORK/label-other.ppm" 6 "${aBox[@]}")
  ((nText <= 80)) || fail "panel $nPanel's label $nControl is not the font's \"$sText\" ($nText per thousand differ; see $WORK/label-$nPanel.ppm)"
  ((nOther > 200)) || fail "panel $nPanel's label $nControl also passes for \"$sOther\" ($nOther per thousand differ)"
  echo "panel $nPanel's label: \"$sText\" ($nText per thousand differ; \"$sOther\" $nOther)"
}

prepare_run
PORT=$(python3 -c 'import socket
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("127.0.0.1", 0))
print(s.getsockname()[1])')
set_multiplayer Port "$PORT" "$RUN/Tavrel.ini"

HOST=$WORK/host
cp -R "$WORK/set" "$HOST" && mkdir -p "$HOST/tmp" || fail "no host folder"
for sPair in "Over Confirm Everything=0" "Logging On=1" "Full Screen=0" "Demo Archery=0"; do
  set_option "${sPair%%=*}" "${sPair#*=}" "$HOST/Tavrel.ini"
done
set_multiplayer Port "$PORT" "$HOST/Tavrel.ini"
set_multiplayer "Player Name" Ann "$HOST/Tavrel.ini"
# The courier Pell stays out, as in the other runs that play the start area: an empty script in
# each copy's override stands for the start area's, whose only blocks bring him in.
for sDir in "$HOST" "$RUN"; do
  printf 'SC\nSC\n' >"$sDir/override/DMAR01.BCS" || fail "the start area's script could not be replaced"
done
(cd "$HOST" && SDL_VIDEODRIVER=dummy TMPDIR="$HOST/tmp" exec "$TKMAIN" +host +hostname DEMO +maxplayers 2 +newgame) \
  >"$HOST/stdout.txt" 2>"$HOST/stderr.txt" &
HOST_PID=$!
trap '[ -n "$PID" ] && kill -KILL "$PID" 2>/dev/null; kill -KILL "$HOST_PID" 2>/dev/null' EXIT
wait_for "$HOST/Tavrel.log" 'TKMain: lobby slot 3: [^ ]+ controlled by Ann' "$PATIENCE" || fail "the host's lobby was not filled"

start
click START 8 2
click START 7 2
click START 9 2
click START 0 1
click START 0 0
click GUICONN 0 0
click GUICONN 1 1
click GUICONN 1 6
click GUICONN 0 3
# The address popup has the keyboard: the address typed, then Return, the screen's key for Done.
# Its Done writes the address to the ini once it has taken the whole of it.
expect_label 5 268435456 "Address" "Your name"
type_into 5 1 "127.0.0.1"
"$XPROBE" --title "$TITLE" key Return >/dev/null || fail "Return could not be sent"
for ((i = 0; i < PATIENCE * 10; i++)); do
  [ "$(multiplayer_value "TCP/IP Address" "$RUN/Tavrel.ini")" = 127.0.0.1 ] && break
  sleep 0.1
done
[ "$(multiplayer_value "TCP/IP Address" "$RUN/Tavrel.ini")" = 127.0.0.1 ] || fail "the address popup's Done did not take 127.0.0.1"
wait_for "$RUN/Tavrel.log" 'Message 12 - Session List Second' "$PATIENCE" || fail "the join did not list the sessions"
grep -q 'TKMain: join failed' "$RUN/Tavrel.log" && fail "the join failed"

# The player-name popup: the host's player drawn in its list (the list's box, panel 8 control 3 of
# GUICONN, holds pixels of the list's light text colours).
read -r nX0 nY0 nW nH <<<"$(python3 - "$SOURCE/chu/GUICONN.json" "$DX" "$DY" <<'PY'
import json, sys
p = next(p for p in json.load(open(sys.argv[1]))["panels"] if p["id"] == 8)
c = next(c for c in p["controls"] if c["id"] == 3)
print(int(sys.argv[2]) + p["x"] + c["x"], int(sys.argv[3]) + p["y"] + c["y"], c["width"], c["height"])
PY
)"
# The text is light grey; the pointer, which is light too, is moved off the list first.
LIGHT='r>=150,g>=150,b>=150'
act move 20 580
"$XPROBE" --title "$TITLE" until-count "$PATIENCE" ge 20 "$nX0" "$nY0" $((nX0 + nW)) $((nY0 + nH)) "$LIGHT" >/dev/null 2>&1 \
  || { "$XPROBE" --title "$TITLE" grab "$WORK/player-name.ppm" >/dev/null
    fail "the player-name popup lists no player (see $WORK/player-name.ppm)"; }

expect_label 8 268435461 "Your name" "Address"
# The name typed into the name field, then Return (Done): the join goes on as dax.
type_into 8 5 "dax"
"$XPROBE" --title "$TITLE" key Return >/dev/null || fail "Return could not be sent"
wait_for "$RUN/Tavrel.log" 'TKMain: joined MP-DEMO as ' "$PATIENCE" || fail "the client logged no join"
sJoined=$(grep -Eo 'TKMain: joined MP-DEMO as .*' "$RUN/Tavrel.log" | tail -n 1)
[ "$sJoined" = "TKMain: joined MP-DEMO as dax" ] || fail "the join line says \"$sJoined\""
[ "$(multiplayer_value "Player Name" "$RUN/Tavrel.ini")" = dax ] || fail "the ini's player name is not dax"
[ "$(multiplayer_value "TCP/IP Address" "$RUN/Tavrel.ini")" = 127.0.0.1 ] || fail "the ini's address is not 127.0.0.1"
for n in 0 1 2 3; do
  wait_for "$RUN/Tavrel.log" "TKMain: lobby slot $n: [^ ]+ controlled by Ann" "$PATIENCE" \
    || fail "the client's lobby slot $n was not filled"
done
STARTED_LINE='TKMain: multiplayer game started in DMAR01 with .*'
wait_for "$HOST/Tavrel.log" "$STARTED_LINE" "$PATIENCE" || fail "the host's game did not start"
wait_for "$RUN/Tavrel.log" "$STARTED_LINE" "$PATIENCE" || fail "the client's game did not start"

stop_cleanly
# The host has no window on the display but would show its quit question there: with the
# questions off, SIGTERM ends it as it ends the client.
kill -TERM "$HOST_PID" 2>/dev/null || fail "the host had already ended"
for ((i = 0; i < PATIENCE * 10; i++)); do kill -0 "$HOST_PID" 2>/dev/null || break; sleep 0.1; done
kill -0 "$HOST_PID" 2>/dev/null && fail "the host did not end within $PATIENCE s of SIGTERM"
wait "$HOST_PID" || fail "the host ended with exit code $?"
grep -Eq 'Sanitizer|runtime error:' "$HOST/stderr.txt" && fail "a sanitizer report of the host"
echo "join-by-address: the first Done joined; the player-name popup listed the host's player; joined as dax"
