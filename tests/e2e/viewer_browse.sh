#!/usr/bin/env bash
# The real zelt in a real terminal (tmux): open the sample table, move, switch to the form
# and back, switch the text's code page twice, quit; the shell's screen comes back, the exit
# code is 0, and the table and memo files are byte for byte as before.
set -u
source "$(dirname "$0")/viewer_lib.bash"
start_on_sample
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

sample_unchanged "browsing"
finish
