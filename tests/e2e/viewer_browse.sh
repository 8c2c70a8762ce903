#!/usr/bin/env bash
# The real zelt in a real terminal (tmux): open the sample table, move, switch to the form and
# back, switch the text's code page twice, quit; the shell's screen comes back, the exit code is 0, and the
# table and memo files are byte for byte as before.
set -u
command -v tmux >/dev/null 2>&1 || { echo "tmux missing"; exit 77; }
zelt="${ZELT_BIN_DIR:?}/zelt"
work=$(mktemp -d)
sock="zelt-e2e-viewer-$$"
cleanup() {
  tmux -L "$sock" kill-server >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT
cp "${ZELT_SOURCE_DIR:?}/data/sample.dbf" "${ZELT_SOURCE_DIR:?}/data/sample.dbt" "$work/"
mkdir -p "$work/home"
before=$(cat "$work/sample.dbf" "$work/sample.dbt" | md5sum)
failures=0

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

export LANG=C.UTF-8 LC_ALL=C.UTF-8
tmux -L "$sock" -f /dev/null new-session -d -s e2e -x 80 -y 25 \
  "env -i PATH=/usr/bin:/bin HOME=$work/home ZELT_HOME=$work/home TERM=xterm-256color LANG=C.UTF-8 bash --norc --noprofile"
keys "cd $work && clear && echo SHELL-BEFORE-ZELT" Enter
wait_for "SHELL-BEFORE-ZELT" || exit 1
keys "$zelt sample.dbf; echo \"zelt-exit:\$?\"" Enter

wait_for "[0]sample.dbf" || exit 1
check "grid titles" "* NAME"
check "first record" "Hans Mueller"
check "counter" "1 / 8"
check "key bar" "1Help"
check_not "shell hidden" "SHELL-BEFORE-ZELT"

keys Down Down
wait_for "3 / 8"
keys C-End
wait_for "8 / 8"
keys F2
wait_for "Browse"
check "form label" "SALARY"
keys F2
wait_for "2Fields"
# F12 reads the OEM text as ANSI: the Cyrillic names change, and come back with F12 again.
check "Cyrillic in OEM" "Иван Петров"
keys F12
sleep 0.5
check_not "F12 translates the text" "Иван Петров"
keys F12
wait_for "Иван Петров"
keys Right Right
keys Escape
wait_for "zelt-exit:0"
check "the shell's screen is back" "SHELL-BEFORE-ZELT"
check_not "the grid is gone" "[0]sample.dbf"

after=$(cat "$work/sample.dbf" "$work/sample.dbt" | md5sum)
if [ "$before" != "$after" ]; then
  echo "FAIL: browsing changed the table files"
  failures=$((failures + 1))
fi
if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "viewer browse checks passed"
