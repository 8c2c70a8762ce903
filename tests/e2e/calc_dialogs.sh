#!/usr/bin/env bash
# The Calculator and Sum in a real terminal: Shift+F4, an expression recalculated on Enter,
# its value stored in the chosen field; Ctrl+F2 on a text column refused, on a numeric one
# the three totals.
set -u
source "$(dirname "$0")/viewer_lib.bash"
TOOL="${ZELT_BIN_DIR:?}/tests/records_tool"
[ -x "$TOOL" ] || { echo "missing $TOOL"; exit 1; }
"$TOOL" create "$work/t.dbf" 0 0 "NAME:C:8,QTY:N:5,OUT:N:8" || exit 1
"$TOOL" append "$work/t.dbf" NAME=PEN QTY=2 OUT=1 || exit 1
"$TOOL" append "$work/t.dbf" NAME=INK QTY=5 OUT=1 || exit 1
"$TOOL" delete "$work/t.dbf" 1 || exit 1
start_shell

run_zelt t.dbf
wait_for "[0]t.dbf" || exit 1
keys S-F4
wait_for "Insert into field" || exit 1
keys "QTY*3" Enter
wait_for "6.000000" || exit 1
keys Tab Space Down Down Enter Tab Enter  # OUT, then OK
wait_for "       6" || exit 1
"$TOOL" dump "$work/t.dbf" | head -1 | grep -q " 2020202020202036$" ||
  { echo "FAIL: OUT of the first record is not 6"; "$TOOL" dump "$work/t.dbf"; failures=$((failures + 1)); }

keys C-F2
wait_for "It's not numeric field." || exit 1
keys Enter
keys Right C-F2
wait_for "Without deleted records" || exit 1
check "all records" "7.000000"
check "without deleted records" "2.000000"
check "deleted records only" "5.000000"
keys Escape
sleep 0.3
check_not "the Sum dialog is closed" "Without deleted records"
keys Escape
wait_for "zelt-exit:0"
finish
