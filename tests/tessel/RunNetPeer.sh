#!/bin/sh
# Runs netpeer as host and client on 127.0.0.1 and checks their logs, twice: first the whole
# exchange, after which the client is killed (the host must log the leave and free the slot), then
# a brief one, after which the host is (the client's session must close). Every wait is an upper
# bound.
#   RunNetPeer.sh <path of netpeer>
set -u
PEER="$1"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/netpeer-run.XXXXXX") || exit 1
HOST_PID=""
CLIENT_PID=""
cleanup() {
    [ -n "$HOST_PID" ] && kill -9 "$HOST_PID" 2>/dev/null
    [ -n "$CLIENT_PID" ] && kill -9 "$CLIENT_PID" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

free_port() {
    python3 -c 'import socket; s=socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# wait_line <file> <text> <seconds>: TRUE once the file holds the text.
wait_line() {
    n=0
    while [ "$n" -lt $(($3 * 10)) ]; do
        grep -q -- "$2" "$1" 2>/dev/null && return 0
        sleep 0.1
        n=$((n + 1))
    done
    echo "missing '$2' in $1 after $3 s"
    return 1
}

fail() {
    echo "FAILED: $1"
    echo "--- host log"; cat "$WORK/host.log"
    echo "--- client log"; cat "$WORK/client.log"
    exit 1
}

# start_pair [brief]: host, then client, on a free port.
start_pair() {
    PORT=$(free_port)
    : >"$WORK/host.log"
    : >"$WORK/client.log"
    "$PEER" host "$PORT" 127.0.0.1 ${1:-} >"$WORK/host.log" 2>&1 &
    HOST_PID=$!
    wait_line "$WORK/host.log" "HOSTING MP-demo" 20 || fail "host did not open the session"
    "$PEER" client "$PORT" 127.0.0.1 ${1:-} >"$WORK/client.log" 2>&1 &
    CLIENT_PID=$!
}

# no_reports <case>: neither side's log holds a report of a sanitizer (a side killed at the end
# of a case ends without its exit code, so its log is read).
no_reports() {
    if grep -q "Sanitizer\|runtime error:" "$WORK/host.log" "$WORK/client.log"; then
        fail "a sanitizer report ($1)"
    fi
}

# count <file> <pattern>: lines of the file that match.
count() {
    grep -c -- "$2" "$1"
}

# Case 1: the whole exchange, then the client is killed and the host logs the leave.
start_pair
wait_line "$WORK/client.log" "FOUND MP-demo passworded 1" 20 || fail "no session found"
wait_line "$WORK/client.log" "PLAYERS 2 Warden Rover" 20 || fail "client: players"
wait_line "$WORK/host.log" "PLAYERS 2 Warden Rover" 20 || fail "host: players"
wait_line "$WORK/host.log" "NOTICE Rover " 20 || fail "host: join notice"
wait_line "$WORK/client.log" "CLIENT READY" 240 || fail "client did not finish"
wait_line "$WORK/host.log" "CHAT \[Rover\] well met, Warden" 20 || fail "host: chat"
grep -q "CHAT \[Warden\] hail from Warden" "$WORK/client.log" || fail "client: chat"
grep -q "wrong\|missing\|FAIL" "$WORK/client.log" "$WORK/host.log" && fail "a wrong message"
# Every number once, in order: 201 data bodies and 99 game messages, checked on both sides.
[ "$(count "$WORK/client.log" "^GOT [0-9]* size [0-9]* ok$")" -eq 201 ] || fail "client: data bodies"
[ "$(count "$WORK/client.log" "^RAN [0-9]* [A-Za-z]* ok$")" -eq 99 ] || fail "client: game messages"
[ "$(count "$WORK/host.log" "^DIGEST [0-9]* size [0-9]* ok$")" -eq 201 ] || fail "host: digests"
[ "$(count "$WORK/host.log" "^GAME [0-9]* [A-Za-z]* ok$")" -eq 99 ] || fail "host: game answers"
grep -q "^ANSWERED 300$" "$WORK/host.log" || fail "host: answers"
for n in 0 1 2 3 4 5 6 7 8 9 10 11 12 13; do
    grep -q "^DIGEST $n size " "$WORK/host.log" || grep -q "^GAME $n " "$WORK/host.log" || fail "host: answer $n"
done
for size in 1 100 956 957 1010 2100 3000 102400 65536; do
    grep -q "^GOT [0-9]* size $size ok$" "$WORK/client.log" || fail "client: a body of $size bytes"
done
for kind in AddAction AppendAction SetSoundSetEntry SetPath StopMoving AddEffect SetFormationMove \
    StopAndAct ClearFormationMove ClearActions; do
    grep -q "^RAN [0-9]* $kind ok$" "$WORK/client.log" || fail "client: $kind"
done
# The settings body arrived whole: the client's fields are the host's.
HOST_SETTINGS=$(grep "^SETTINGS " "$WORK/host.log")
CLIENT_SETTINGS=$(grep "^SETTINGS " "$WORK/client.log")
[ -n "$HOST_SETTINGS" ] && [ "$HOST_SETTINGS" = "$CLIENT_SETTINGS" ] || fail "settings differ"
echo "$HOST_SETTINGS" | grep -q "importing 3 store 1 .* start ZZSTART 321,654" || fail "settings: options"
kill -9 "$CLIENT_PID"
wait "$CLIENT_PID" 2>/dev/null
CLIENT_PID=""
wait_line "$WORK/host.log" "HOST DONE" 30 || fail "host did not see the client leave"
wait "$HOST_PID"
[ $? -eq 0 ] || fail "host exit code"
HOST_PID=""
no_reports "case 1"
cat "$WORK/host.log" "$WORK/client.log" | grep "FAULTS\|LEAVE\|SETTINGS"

# Case 2: a brief exchange, then the host is killed; the client's session closes.
start_pair brief
wait_line "$WORK/client.log" "CLIENT READY" 60 || fail "client did not finish (case 2)"
grep -q "wrong\|missing\|FAIL" "$WORK/client.log" "$WORK/host.log" && fail "a wrong message (case 2)"
kill -9 "$HOST_PID"
wait "$HOST_PID" 2>/dev/null
HOST_PID=""
wait_line "$WORK/client.log" "SESSION CLOSED game loaded 0" 30 || fail "client session did not close"
wait "$CLIENT_PID"
[ $? -eq 0 ] || fail "client exit code"
CLIENT_PID=""
no_reports "case 2"
echo "netpeer: both cases passed"
exit 0
