#!/usr/bin/env bash
# What a new user meets in a real terminal: "/ro" on a damaged table writes nothing (no
# header, no backup); a UTF-8 file name in the title; Alt+Down sent as ESC ESC [ B and a
# Down key split over a slow link neither quit nor lose the key; a table that does not open
# gives its reason and exit code 2; an unknown switch gives the usage and exit code 1.
set -u
source "$(dirname "$0")/viewer_lib.bash"
cp "${ZELT_TEST_DATA:?}/fixtures/dbase_03.dbf" "$work/odd.dbf"
printf '\x63' | dd of="$work/odd.dbf" bs=1 seek=4 conv=notrunc status=none  # 99 records
before=$(md5sum < "$work/odd.dbf")
files_before=$(ls -A "$work")
start_shell

run_zelt /ro odd.dbf
wait_for "The table is read-only: the correction stays in memory only." || exit 1
check_not "no button writes" "Correct"
keys Enter
wait_for "[0]odd.dbf"
keys C-b
keys Escape
wait_for "zelt-exit:0"
[ "$(md5sum < "$work/odd.dbf")" = "$before" ] || { echo "FAIL: /ro changed the table"; failures=$((failures + 1)); }
[ "$(ls -A "$work")" = "$files_before" ] || { echo "FAIL: /ro created a file: $(ls -A "$work")"; failures=$((failures + 1)); }

# The title shows the name's characters; a screen page that has them (850) shows them all.
cp "${ZELT_TEST_DATA:?}/fixtures/dbase_03.dbf" "$work/Übersicht_café.dbf"
printf '[Options]\r\nScreenCodePage=850\r\n' > "$work/home/zelt.ini"
run_zelt Übersicht_café.dbf
wait_for "[0]Übersicht_café.dbf" || exit 1
# rxvt's Alt+Down, then a Down whose tail comes 40 ms after its ESC: still browsing, one row on.
tmux -L "$sock" send-keys -t e2e -H 1b 1b 5b 42
sleep 0.3
check "Alt+Down does not quit" "[0]Übersicht_café.dbf"
tmux -L "$sock" send-keys -t e2e -H 1b
sleep 0.04
tmux -L "$sock" send-keys -t e2e -H 5b 42
wait_for "2 / 14"
check "the split Down does not quit" "[0]Übersicht_café.dbf"
keys Escape
wait_for "zelt-exit:0"
rm "$work/home/zelt.ini"

run_zelt missing.dbf
wait_for "zelt-exit:2" || exit 1
check "the message" "Cannot open file: $work/missing.dbf..."
check "the reason" "zelt: $work/missing.dbf: No such file or directory"

run_zelt "-x.dbf 2>home/errors"
wait_for "zelt-exit:1" || exit 1
head -1 "$work/home/errors" | grep -qF "zelt: unknown switch '-x.dbf'" ||
  { echo "FAIL: the unknown switch was not named"; failures=$((failures + 1)); }
grep -qF "/ro - Read Only mode" "$work/home/errors" || { echo "FAIL: no usage text"; failures=$((failures + 1)); }
finish
