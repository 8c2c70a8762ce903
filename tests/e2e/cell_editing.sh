#!/usr/bin/env bash
# Editing a table another program wrote (python3-dbf, with a memo file) in a real terminal:
# F4, values typed into C, N, D and L fields, a move to the next record, quit. python3-dbfread
# reads exactly the new values, and every other byte of both files is as before. Then the
# record commands from their keys (append, delete, Del and pack, zap), each read back.
set -u
PY=/usr/bin/python3
[ -x "$PY" ] && "$PY" -c "import dbfread, dbf" 2>/dev/null || { echo "python3-dbfread or python3-dbf missing"; exit 77; }
source "$(dirname "$0")/viewer_lib.bash"

"$PY" - "$work/people.dbf" <<'PYEOF'
import sys, dbf, datetime
t = dbf.Table(sys.argv[1], 'NAME C(10); QTY N(6,2); DAY D; OK L; NOTES M', dbf_type='db3')
t.open(dbf.READ_WRITE)
t.append(('Ann', 1.25, datetime.date(2001, 2, 3), False, 'first memo'))
t.append(('Bob', 2.5, datetime.date(2002, 3, 4), True, 'second memo'))
t.append(('Cyd', 3, datetime.date(2003, 4, 5), False, 'third memo'))
t.close()
PYEOF
cp "$work/people.dbf" "$work/before.dbf"
cp "$work/people.dbt" "$work/before.dbt"

# records TABLE: every record as dbfread decodes it, deleted ones included, one per line
records() {
  "$PY" - "$1" <<'PYEOF'
import sys, dbfread
t = dbfread.DBF(sys.argv[1], load=True)
for r in t.records:
    print(dict(r))
print('deleted:', len(t.deleted))
PYEOF
}

start_shell
run_zelt people.dbf
wait_for "[0]people.dbf" || exit 1
# The day's text as the grid shows it, whatever the date format: typed back in the same form.
keys F4
wait_for "EditOF" || exit 1
keys Z e d Tab 1 2 , 5 Tab
day=$(screen | grep -o '0[0-9][.-/]0[0-9][.-/]2001\|2001[.-/]0[0-9][.-/]0[0-9]' | head -1)
case "$day" in
  02?03?2001) typed="12.31.1999" ;;
  03?02?2001) typed="31.12.1999" ;;
  2001?02?03) typed="1999.12.31" ;;
  *) echo "FAIL: the date column shows '$day'"; screen; failures=$((failures + 1)); typed="" ;;
esac
for ((k = 0; k < ${#typed}; k++)); do keys "${typed:k:1}"; done
keys Tab T Down
sleep 0.3
keys Escape
wait_for "EditON"
keys Escape
wait_for "zelt-exit:0"

got=$(records "$work/people.dbf")
want=$(cat <<'EOF'
{'NAME': 'Zed', 'QTY': 12.5, 'DAY': datetime.date(1999, 12, 31), 'OK': True, 'NOTES': 'first memo'}
{'NAME': 'Bob', 'QTY': 2.5, 'DAY': datetime.date(2002, 3, 4), 'OK': True, 'NOTES': 'second memo'}
{'NAME': 'Cyd', 'QTY': 3.0, 'DAY': datetime.date(2003, 4, 5), 'OK': False, 'NOTES': 'third memo'}
deleted: 0
EOF
)
if [ "$got" != "$want" ]; then
  echo "FAIL edit: dbfread reads"; echo "$got"; echo "want"; echo "$want"
  failures=$((failures + 1))
fi
# Only the four edited fields of the first record differ.
diffs=$("$PY" - "$work/before.dbf" "$work/people.dbf" <<'PYEOF'
import sys
a, b = open(sys.argv[1], 'rb').read(), open(sys.argv[2], 'rb').read()
header = a[8] | a[9] << 8
print(len(a) == len(b), [i - header for i in range(len(a)) if a[i] != b[i]][:1], sum(1 for i in range(len(a)) if a[i] != b[i] and not header + 1 <= i < header + 1 + 10 + 6 + 8 + 1))
PYEOF
)
[ "$diffs" = "True [1] 0" ] || { echo "FAIL bytes: $diffs"; failures=$((failures + 1)); }
cmp -s "$work/before.dbt" "$work/people.dbt" || { echo "FAIL: the memo file changed"; failures=$((failures + 1)); }

# count TABLE: records the header counts, and the names of the live ones
count() {
  "$PY" - "$1" <<'PYEOF'
import sys, dbfread
t = dbfread.DBF(sys.argv[1], load=True)
print(t.header.numrecords, [r['NAME'] for r in t.records])
PYEOF
}
expect_count() {  # NAME WANT
  local got
  got=$(count "$work/people.dbf")
  [ "$got" = "$2" ] || { echo "FAIL $1: $got, want $2"; failures=$((failures + 1)); }
}

run_zelt people.dbf
wait_for "[0]people.dbf" || exit 1
keys S-F5
wait_for "4 / 4"
keys Escape
wait_for "zelt-exit:0"
expect_count "append" "4 ['Zed', 'Bob', 'Cyd', '']"

run_zelt people.dbf
wait_for "[0]people.dbf" || exit 1
keys F8
wait_for "Do you wish to delete record from database?"
keys Enter
wait_for "1 / 3"
keys DC
sleep 0.3
keys M-F8
wait_for "Do you wish to pack database?"
keys Enter
wait_for "2 / 2"
keys Escape
wait_for "zelt-exit:0"
expect_count "delete, mark and pack" "2 ['Cyd', '']"

run_zelt people.dbf
wait_for "[0]people.dbf" || exit 1
keys C-F8
wait_for "Do you wish to zap database?"
keys Left Enter
sleep 0.3
keys Escape
wait_for "zelt-exit:0"
expect_count "zap" "0 []"

# The same commands through the Commands menu (Alt+M and the items' hot letters).
"$PY" - "$work/people.dbf" <<'PYEOF'
import sys, dbf
t = dbf.Table(sys.argv[1])
t.open(dbf.READ_WRITE)
for name in ('Ann', 'Bob', 'Cyd'):
    t.append((name, 1, None, False, ''))
t.close()
PYEOF
expect_count "refilled" "3 ['Ann', 'Bob', 'Cyd']"
run_zelt people.dbf
wait_for "[0]people.dbf" || exit 1
keys M-m
wait_for "Truncate" || exit 1
keys a
wait_for "4 / 4"
keys C-Home
wait_for "1 / 4"
keys M-m
wait_for "Truncate"
keys d
wait_for "1 / 3"
keys DC
sleep 0.3
keys M-m
wait_for "Truncate"
keys p
wait_for "Do you wish to pack database?"
keys Enter
wait_for "2 / 2"
keys Escape
wait_for "zelt-exit:0"
expect_count "menu append, delete, mark and pack" "2 ['Cyd', '']"
run_zelt people.dbf
wait_for "[0]people.dbf" || exit 1
keys M-m
wait_for "Truncate"
keys z
wait_for "Do you wish to zap database?"
keys Left Enter
sleep 0.3
keys Escape
wait_for "zelt-exit:0"
expect_count "menu zap" "0 []"
finish
