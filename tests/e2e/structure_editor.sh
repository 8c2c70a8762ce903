#!/bin/bash
# The structure editor in a real terminal: "/cr new.dbf" creates a table from the typed
# fields and browses it; "/ms" adds a field to it. python3-dbfread and ogrinfo read the
# results.
set -u
source "$(dirname "$0")/viewer_lib.bash"
PY=/usr/bin/python3

start_shell
run_zelt /cr new.dbf
wait_for "Create" || exit 1
check "first row" "NEWFIELD"
keys N A M E Tab n 8 Tab 2 Tab
wait_for "Numeric" || exit 1
keys Enter
wait_for "[0]new.dbf" || exit 1
keys F10
wait_for "zelt-exit:0" || exit 1

run_zelt /ms new.dbf
wait_for "Modify structure" || exit 1
keys F5 C I T Y Escape
sleep 0.4
keys Enter
wait_for "[0]new.dbf" || exit 1
keys F10
wait_for "zelt-exit:0" || exit 1

if [ -x "$PY" ] && "$PY" -c 'import dbfread' 2>/dev/null; then
  fields=$("$PY" -c 'import sys, dbfread; t = dbfread.DBF(sys.argv[1]); print([(f.name, f.type, f.length, f.decimal_count) for f in t.fields], len(t))' "$work/new.dbf")
  [ "$fields" = "[('NAME', 'N', 8, 2), ('CITY', 'C', 10, 0)] 0" ] || { echo "FAIL dbfread: $fields"; failures=$((failures + 1)); }
fi
[ -f "$work/new.bak" ] || { echo "FAIL: no new.bak after /ms"; failures=$((failures + 1)); }
if command -v ogrinfo >/dev/null; then
  ogrinfo -ro -al -so "$work/new.dbf" | grep -q "^CITY: String (10.0)" || { echo "FAIL ogrinfo"; failures=$((failures + 1)); }
fi
finish
