#!/usr/bin/env bash
# The real zelt in a real terminal (tmux) started without arguments: the file dialog lists
# the directory (a subdirectory, the table, a UTF-8 name in the screen's code page), walks
# into the subdirectory and back up, Enter on the table opens the grid, F3 there opens the
# second table through the dialog, Esc ends with code 0. Started again, Esc in the dialog
# ends with code 0 and the shell's screen back.
set -u
source "$(dirname "$0")/viewer_lib.bash"
cp "${ZELT_SOURCE_DIR:?}/data/sample.dbf" "${ZELT_SOURCE_DIR:?}/data/sample.dbt" "$work/"
mkdir "$work/archive"
cp "$work/sample.dbf" "$work/archive/old.dbf"
cp "$work/sample.dbt" "$work/archive/old.dbt"
cp "$work/sample.dbf" "$work/таблица.dbf"
cp "$work/sample.dbt" "$work/таблица.dbt"
touch "$work/notes.txt"
start_shell
run_zelt

wait_for "[UP---DIR]" || exit 1
check "the directory on the top edge" "$(basename "$work")"
check "mask on the bottom edge" "*.dbf"
check "subdirectory" "archive                      |[SUB--DIR]|"
check "table" "sample.dbf                   |"
check "UTF-8 name" "таблица.dbf"
check_not "other files not listed" "notes.txt"
check "key bar" "Drives"

keys a Enter
wait_for "old.dbf" || exit 1
check_not "inside the subdirectory" "sample.dbf"
keys BSpace
wait_for "sample.dbf" || exit 1
keys s Enter  # the first name beginning with "s"
wait_for "[0]sample.dbf" || exit 1
check "grid" "Hans Mueller"

# F3: the dialog again, in the directory it was left in; "a" selects the subdirectory.
keys F3
wait_for "[UP---DIR]" || exit 1
keys a Enter
wait_for "old.dbf" || exit 1
keys Down Enter
wait_for "[1]" || exit 1
check "second table" "old.dbf"
keys Escape
wait_for "zelt-exit:0"
check "the shell's screen is back" "SHELL-BEFORE-ZELT"

run_zelt
wait_for "[UP---DIR]" || exit 1
keys Escape
wait_for "zelt-exit:0"
check_not "the dialog is gone" "[UP---DIR]"
finish
