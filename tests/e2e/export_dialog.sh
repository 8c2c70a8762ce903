#!/usr/bin/env bash
# The Export dialog in a real terminal: Ctrl+F9, a file name typed, OK; the export opens in
# the editor, the settings land in the configuration file; then Shift+F2 shows the fields.
set -u
source "$(dirname "$0")/viewer_lib.bash"
cp "${ZELT_TEST_DATA:?}/fixtures/dbase_03.dbf" "$work/t.dbf"
# Without a configuration file every band starts unchecked (and OK disabled).
printf '[Export]\r\nHeader=1\r\nDetail=1\r\nShowFile=1\r\n' > "$work/home/zelt.ini"
start_shell

run_zelt t.dbf
wait_for "[0]t.dbf" || exit 1
keys C-F9
wait_for "Column headers" || exit 1
check "the code page choices" "UTF-8"
keys Tab Tab out Enter
wait_for "out.txt" || exit 1
keys Escape
wait_for "[0]t.dbf"
[ -s "$work/out.txt" ] || { echo "FAIL: out.txt not written"; failures=$((failures + 1)); }
grep -q "^Filename=out.txt" "$work/home/zelt.ini" 2>/dev/null ||
  { echo "FAIL: the settings were not saved"; failures=$((failures + 1)); }
keys S-F2
wait_for "Field info" || exit 1
check "the heading" "# Name       Type       Width Dec Alias"
keys Escape
keys Escape
wait_for "zelt-exit:0"
finish
