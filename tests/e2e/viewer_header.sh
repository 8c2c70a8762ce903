#!/usr/bin/env bash
# A table whose header claims more records than the file holds: the start-up question in a
# real terminal. Cancel ends with code 1 and the shell's screen back, the file untouched;
# Continue browses without writing; Correct writes the header, and the next start asks nothing.
set -u
source "$(dirname "$0")/viewer_lib.bash"
cp "${ZELT_TEST_DATA:?}/fixtures/dbase_03.dbf" "$work/odd.dbf"
printf '\x63' | dd of="$work/odd.dbf" bs=1 seek=4 conv=notrunc status=none  # 99 records
before=$(md5sum < "$work/odd.dbf")
start_shell

run_zelt odd.dbf
wait_for "Do you wish to write down the corrected header?" || exit 1
check "the buttons" "Correct"
keys Escape
wait_for "zelt-exit:1"
check "the shell's screen is back" "SHELL-BEFORE-ZELT"
[ "$(md5sum < "$work/odd.dbf")" = "$before" ] || { echo "FAIL: cancel changed the file"; failures=$((failures + 1)); }

run_zelt odd.dbf
wait_for "Do you wish to write down the corrected header?" || exit 1
keys Right Enter
wait_for "[0]odd.dbf"
keys Escape
wait_for "zelt-exit:0"
[ "$(md5sum < "$work/odd.dbf")" = "$before" ] || { echo "FAIL: continue changed the file"; failures=$((failures + 1)); }

run_zelt odd.dbf
wait_for "Do you wish to write down the corrected header?" || exit 1
keys Enter
wait_for "[0]odd.dbf"
keys Escape
wait_for "zelt-exit:0"
[ "$(md5sum < "$work/odd.dbf")" != "$before" ] || { echo "FAIL: correct wrote nothing"; failures=$((failures + 1)); }
run_zelt odd.dbf
wait_for "[0]odd.dbf"
check_not "no second question" "Do you wish"
keys Escape
wait_for "zelt-exit:0"
finish
