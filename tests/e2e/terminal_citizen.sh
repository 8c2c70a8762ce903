#!/usr/bin/env bash
# The program as a terminal program among others: without a terminal it says so and ends
# with code 1; a resize redraws the whole view at the new size without a key; Ctrl+Z gives
# the shell its screen and modes back, and "fg" brings the program back, drawn whole and
# reading keys raw again.
set -u
source "$(dirname "$0")/viewer_lib.bash"
cp "${ZELT_SOURCE_DIR:?}/data/sample.dbf" "${ZELT_SOURCE_DIR:?}/data/sample.dbt" "$work/"

# --- no terminal: a message on standard error, nothing on standard output, code 1 ---
(cd "$work" && ZELT_HOME="$work/home" "$zelt" sample.dbf </dev/null >"$work/out" 2>"$work/err")
code=$?
if [ "$code" != 1 ]; then echo "FAIL no terminal: exit $code, wanted 1"; failures=$((failures + 1)); fi
if [ -s "$work/out" ]; then echo "FAIL no terminal: wrote to standard output"; failures=$((failures + 1)); fi
if ! grep -q "terminal" "$work/err"; then echo "FAIL no terminal: no message on standard error"; failures=$((failures + 1)); fi
if [ -e "$work/home/zelt.lst" ]; then echo "FAIL no terminal: the table joined the recent files"; failures=$((failures + 1)); fi

start_shell
keys "stty -g > stty.before" Enter
# A terminal on the input alone is not enough.
keys "$zelt sample.dbf >/dev/null; echo \"out-exit:\$?\"" Enter
wait_for "out-exit:1"
check "message with the output redirected" "terminal"

# --- resize: 80 x 25 to 120 x 40, and the view follows without a key ---
# zelt runs as a command of its own, so that after a stop "fg" gives its exit code.
keys "clear; echo SHELL-BEFORE-ZELT" Enter
wait_for "SHELL-BEFORE-ZELT"
keys "$zelt sample.dbf" Enter
wait_for "[0]sample.dbf" || exit 1
keys Down Down
wait_for "3 / 8"
tmux -L "$sock" resize-window -t e2e -x 120 -y 40
for _ in $(seq 50); do
  last=$(screen | sed -n 40p)
  case "$last" in *1Help*) break ;; esac
  sleep 0.1
done
check "key bar on the new last row" "1Help"
if ! screen | sed -n 40p | grep -qF "1Help"; then
  echo "FAIL resize: the key bar is not on row 40"; failures=$((failures + 1))
fi
bottom=$(screen | sed -n 39p)
case "$bottom" in *╝) ;; *) echo "FAIL resize: row 39 is not the frame's bottom: '$bottom'"; failures=$((failures + 1)) ;; esac
width=$(screen | sed -n 39p | tr -d '\n' | wc -m)
if [ "$width" != 120 ]; then echo "FAIL resize: the frame is $width columns wide, wanted 120"; failures=$((failures + 1)); fi
check "cursor record kept" "3 / 8"

# --- Ctrl+Z: the shell's screen and modes; fg: the whole screen again, keys raw ---
keys C-z
wait_for "Stopped" || exit 1
check "the shell's screen is back" "SHELL-BEFORE-ZELT"
check_not "the grid is gone" "[0]sample.dbf"
keys "stty -g > stty.stopped" Enter
sleep 0.3
if ! cmp -s "$work/stty.before" "$work/stty.stopped"; then
  echo "FAIL Ctrl+Z: the terminal modes differ while stopped"; failures=$((failures + 1))
fi
keys "fg" Enter
wait_for "[0]sample.dbf" || exit 1
check "redrawn whole: key bar" "1Help"
check "redrawn whole: grid" "* NAME"
check "redrawn whole: counter" "3 / 8"
check_not "no shell text left" "Stopped"
keys Down
wait_for "4 / 8"
keys Escape
wait_for "SHELL-BEFORE-ZELT"  # the shell's screen is back before anything more is typed
# A key within the lone-ESC wait would make it Alt+key: the shell's line comes after it.
sleep 0.3
keys "echo \"zelt-exit:\$?\"" Enter
wait_for "zelt-exit:0"
keys "stty -g > stty.after" Enter
sleep 0.3
if ! cmp -s "$work/stty.before" "$work/stty.after"; then
  echo "FAIL: the terminal modes differ after the exit"; failures=$((failures + 1))
fi
finish
