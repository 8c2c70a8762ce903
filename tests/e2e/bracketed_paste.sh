#!/usr/bin/env bash
# A paste in a real terminal (tmux, bracketed): two lines of TAB-separated cells go into the
# grid at the cursor, the second one appended as a new record, Cyrillic text stored in the
# table's DOS page; python3-dbfread reads the records back. In read-only mode (/ro) the same
# paste changes nothing.
set -u
source "$(dirname "$0")/viewer_lib.bash"
PY=/usr/bin/python3
"$PY" -c 'import dbf, dbfread' 2>/dev/null || exit 77

"$PY" - "$work/people.dbf" <<'PYEOF'
import sys, dbf
t = dbf.Table(sys.argv[1], 'name C(10); age N(3,0)', dbf_type='db3', codepage='cp866')
t.open(dbf.READ_WRITE)
t.append(('old', 1))
t.close()
PYEOF
before=$(md5sum < "$work/people.dbf")

start_shell
run_zelt -ro people.dbf
wait_for "[0]people.dbf" || exit 1
tmux -L "$sock" set-buffer -b paste "$(printf 'X\t9')"
tmux -L "$sock" paste-buffer -p -b paste -t e2e
sleep 0.5
keys Escape
wait_for "zelt-exit:0"
if [ "$before" != "$(md5sum < "$work/people.dbf")" ]; then
  echo "FAIL: a paste in read-only mode changed the table"
  failures=$((failures + 1))
fi

run_zelt people.dbf
wait_for "[0]people.dbf" || exit 1
tmux -L "$sock" set-buffer -b paste "$(printf 'Мир\t41\nBob\t52')"
tmux -L "$sock" paste-buffer -p -b paste -t e2e
wait_for "Bob"
check "the pasted Cyrillic cell" "Мир"
check "two records" "1 / 2"
keys Escape
wait_for "zelt-exit:0"

got=$("$PY" -c '
import sys, dbfread
print([(r["NAME"], r["AGE"]) for r in dbfread.DBF(sys.argv[1], encoding="cp866")])' "$work/people.dbf")
expected="[('Мир', 41), ('Bob', 52)]"
if [ "$got" != "$expected" ]; then
  echo "FAIL: dbfread reads $got, expected $expected"
  failures=$((failures + 1))
fi
finish
