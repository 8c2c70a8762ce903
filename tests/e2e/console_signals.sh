#!/usr/bin/env bash
# The terminal is given back when the program is ended by a signal: termination, hang-up,
# interrupt and a fatal fault each leave the shell's screen and terminal modes as they were.
set -u
. "$(dirname "$0")/console_common.bash"

for sig in TERM HUP INT SEGV; do
  start_driver
  wait_pane "CONSOLE DRIVER"
  pid=$(driver_pid)
  [ -n "$pid" ] || fail "no driver process"
  kill -s "$sig" "$pid"
  code=$((128 + $(kill -l "$sig")))
  check_shell_restored "$code"
done
echo "console signals: ok"
