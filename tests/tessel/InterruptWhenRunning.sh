#!/usr/bin/env bash
# Starts a program, waits until it reports on standard error that it is running (its first
# update: by then its handler for the terminal's interrupt is in place), sends it SIGINT as Ctrl+C
# would, and ends with the program's own exit code. Its standard output and error pass through.
# A program that never reports within 120 s, or does not end within 30 s after the interrupt, is
# killed and the run fails.
#   InterruptWhenRunning.sh PROGRAM ARGS...
set -u
sErr=$(mktemp)
trap 'rm -f "$sErr"' EXIT
# A shell without job control starts background commands with SIGINT ignored: put it back to its
# default, as a terminal's foreground program has it.
env --default-signal=INT "$@" 2>"$sErr" &
nPid=$!
for _ in $(seq 1 1200); do
  grep -q "running" "$sErr" && break
  kill -0 "$nPid" 2>/dev/null || break
  sleep 0.1
done
if ! grep -q "running" "$sErr"; then
  kill -KILL "$nPid" 2>/dev/null
  wait "$nPid"
  cat "$sErr" >&2
  echo "InterruptWhenRunning: the program never reported that it runs" >&2
  exit 97
fi
kill -INT "$nPid"
# Watched from here rather than by a background sleeper, which would hold the caller's output
# pipes open (and keep the caller waiting) for its whole 30 s after the program ended.
for _ in $(seq 1 300); do
  kill -0 "$nPid" 2>/dev/null || break
  sleep 0.1
done
kill -KILL "$nPid" 2>/dev/null
wait "$nPid"
nResult=$?
cat "$sErr" >&2
exit "$nResult"
