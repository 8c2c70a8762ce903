#!/usr/bin/env bash
# The menu bar in a real terminal: F9 and Alt+letters open the pull-downs, Left and Right go
# round the bar, Esc gives the status line back; the favourites file gets the table; the
# column setup hides a column; Alt+F4 lists the titles; "Exit" ends at once. The table is
# never written.
set -u
source "$(dirname "$0")/viewer_lib.bash"
start_on_sample

keys F9
wait_for "Recent files"
check "the bar" " File  View  Edit  Commands  Tools  Favorites  Help "
keys Left
wait_for "Internet Homepage"
keys Right Right
wait_for "Hide deleted records"
keys Escape
sleep 0.3
check "status line back" "[0]sample.dbf"
check_not "pull-down gone" "Hide deleted records"

# Favorites: "Add to favorites" writes the table's path into the favourites file.
keys M-o
wait_for "Organize favorites"
keys a
sleep 0.5
fvr=$(find "$work/home" -name 'zelt.fvr' | head -1)
if [ -z "$fvr" ] || ! grep -qF "sample.dbf" "$fvr"; then
  echo "FAIL: the favourites file does not hold the table"
  failures=$((failures + 1))
fi
keys M-o
wait_for "$work/sample.dbf"

keys Escape
# Column setup from the View menu: NAME hidden.
keys M-v
wait_for "Hide deleted records"
keys u
wait_for "Column setup"
keys Space Enter
sleep 0.5
check_not "NAME hidden" "* NAME"

# Go to field: the titles in a list.
keys M-F4
wait_for "SALARY"
keys Escape

keys M-f
wait_for "Recent files"
keys x
wait_for "zelt-exit:0"

sample_unchanged "the menus"
finish
