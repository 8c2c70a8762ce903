# Helpers for the viewer's end-to-end scripts: a private tmux server with one 80 x 25 shell,
# keys, screen captures and checks. Source it; it sets $work, $sock, $failures and a trap.
command -v tmux >/dev/null 2>&1 || { echo "tmux missing"; exit 77; }
zelt="${ZELT_BIN_DIR:?}/zelt"
work=$(mktemp -d)
sock="zelt-e2e-$(basename "$0" .sh)-$$"
failures=0
cleanup() {
  tmux -L "$sock" kill-server >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/home"
export LANG=C.UTF-8 LC_ALL=C.UTF-8

screen() { tmux -L "$sock" capture-pane -p -t e2e; }
keys() { tmux -L "$sock" send-keys -t e2e "$@"; }
# wait_for TEXT: until the screen shows TEXT (at most about 5 seconds)
wait_for() {
  for _ in $(seq 50); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  echo "FAIL: never saw '$1'; the screen was:"
  screen
  failures=$((failures + 1))
  return 1
}
check() {  # check NAME TEXT: the screen shows TEXT now
  if ! screen | grep -qF -- "$2"; then
    echo "FAIL $1: '$2' not on the screen:"
    screen
    failures=$((failures + 1))
  fi
}
check_not() {
  if screen | grep -qF -- "$2"; then
    echo "FAIL $1: '$2' still on the screen"
    failures=$((failures + 1))
  fi
}
# start_shell: a clean shell in $work whose screen shows a marker line
start_shell() {
  tmux -L "$sock" -f /dev/null new-session -d -s e2e -x 80 -y 25 \
    "env -i PATH=/usr/bin:/bin HOME=$work/home ZELT_HOME=$work/home TERM=xterm-256color LANG=C.UTF-8 bash --norc --noprofile"
  keys "cd $work && clear && echo SHELL-BEFORE-ZELT" Enter
  wait_for "SHELL-BEFORE-ZELT" || exit 1
}
# run_zelt ARGS...: starts zelt from the shell; its exit code is printed as "zelt-exit:N"
run_zelt() { keys "clear; echo SHELL-BEFORE-ZELT; $zelt $*; echo \"zelt-exit:\$?\"" Enter; }
finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
  fi
  echo "all checks passed"
}
# start_on_sample: the sample table and its memo copied into $work and opened in zelt; their
# checksum before is kept for sample_unchanged.
start_on_sample() {
  cp "${ZELT_SOURCE_DIR:?}/data/sample.dbf" "${ZELT_SOURCE_DIR:?}/data/sample.dbt" "$work/"
  sample_before=$(cat "$work/sample.dbf" "$work/sample.dbt" | md5sum)
  start_shell
  run_zelt sample.dbf
  wait_for "[0]sample.dbf" || exit 1
}
# sample_unchanged WHAT: the sample's files are byte for byte as before.
sample_unchanged() {
  if [ "$sample_before" != "$(cat "$work/sample.dbf" "$work/sample.dbt" | md5sum)" ]; then
    echo "FAIL: $1 changed the table files"
    failures=$((failures + 1))
  fi
}
