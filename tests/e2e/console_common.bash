# Shared by the console end-to-end scripts: a private tmux server running the console
# driver in an 80x25 pane, with helpers to send keys, wait for the driver's log and
# capture the pane. Sourced, not run.
command -v tmux >/dev/null 2>&1 || exit 77
: "${ZELT_BIN_DIR:?}"
driver="$ZELT_BIN_DIR/tests/console_driver"
[ -x "$driver" ] || { echo "console_driver not built: $driver" >&2; exit 1; }

socket="zelt-console-$$-$RANDOM"
work=$(mktemp -d)
log="$work/log"
tm() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() { tm kill-server >/dev/null 2>&1; rm -rf "$work"; }
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; echo "--- log:" >&2; cat "$log" >&2 2>/dev/null; echo "--- pane:" >&2; tm capture-pane -p -t zc >&2 2>/dev/null; exit 1; }

# Waits until the log has a line matching the pattern (up to 10 s).
wait_log() {
  for _ in $(seq 1 100); do
    grep -qx -- "$1" "$log" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "no log line '$1'"
}

# Waits until the pane shows the text (up to 10 s).
wait_pane() {
  for _ in $(seq 1 100); do
    tm capture-pane -p -t zc | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "pane never showed '$1'"
}

# Waits until the pane no longer shows the text (up to 10 s).
wait_pane_gone() {
  for _ in $(seq 1 100); do
    tm capture-pane -p -t zc | grep -qF -- "$1" || return 0
    sleep 0.1
  done
  fail "pane still shows '$1'"
}

# The driver's process id, as it logged it.
driver_pid() { sed -n 's/^pid //p' "$log" | head -n 1; }

# After the driver ended: the shell's screen and terminal modes are as before.
check_shell_restored() {
  wait_pane "SHELL-AFTER $1"
  local pane
  pane=$(tm capture-pane -p -t zc)
  printf '%s\n' "$pane" | sed -n 1p | grep -qx "SHELL-BEFORE" || fail "shell screen not restored"
  printf '%s\n' "$pane" | grep -qE "CONSOLE|╔|═" && fail "program output left on the shell screen"
  for _ in $(seq 1 50); do [ -s "$work/stty.after" ] && break; sleep 0.1; done
  cmp -s "$work/stty.before" "$work/stty.after" || fail "terminal modes differ after exit"
}

# A session that lives as long as the test keeps the server up while the driver's session
# is replaced (a server whose last session ends shuts down and races the next start).
tm new-session -d -s keep -x 80 -y 25 "exec sleep 600" || { echo "tmux cannot start" >&2; exit 1; }

start_driver() {
  : >"$log"
  rm -f "$work/stty.before" "$work/stty.after"
  tm kill-session -t zc >/dev/null 2>&1
  tm new-session -d -s zc -x 80 -y 25 \
    "printf 'SHELL-BEFORE\n'; stty -g >'$work/stty.before'; '$driver' '$log'; rc=\$?; stty -g >'$work/stty.after'; printf 'SHELL-AFTER %s\n' \$rc; exec sleep 600"
  wait_log ready
}

# Sends one key (tmux key name) and checks the code the driver reports.
expect_key() {
  local before
  before=$(grep -c '^key ' "$log")
  tm send-keys -t zc "$1"
  for _ in $(seq 1 100); do
    [ "$(grep -c '^key ' "$log")" -gt "$before" ] && break
    sleep 0.05
  done
  local got
  got=$(grep '^key ' "$log" | tail -n 1)
  [ "$got" = "key $2" ] || fail "$1: expected key $2, got '$got'"
}
