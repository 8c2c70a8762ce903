#!/usr/bin/env bash
# The memo window in a real terminal: Space on a memo cell opens the record's memo, typed
# text and F2 store it, and python3-dbfread reads the new text back, for dBase III and
# dBase IV (.dbt) and FoxPro and Visual FoxPro (.fpt) memo files. Line ends come back as
# CR LF, blank lines included.
set -u
PY=/usr/bin/python3
[ -x "$PY" ] && "$PY" -c "import dbfread, dbf" 2>/dev/null || { echo "python3-dbfread or python3-dbf missing"; exit 77; }
source "$(dirname "$0")/viewer_lib.bash"
fixtures="${ZELT_TEST_DATA:?}/fixtures"
cp "$fixtures"/dbase_83.dbf "$fixtures"/dbase_83.dbt "$fixtures"/dbase_8b.dbf "$fixtures"/dbase_8b.dbt \
  "$fixtures"/dbase_30.dbf "$fixtures"/dbase_30.fpt "$work/"
"$PY" - "$work/foxpro.dbf" <<'PYEOF'
import sys, dbf
t = dbf.Table(sys.argv[1], 'NAME C(10); NOTES M', dbf_type='fp')
t.open(dbf.READ_WRITE)
t.append(('abc', 'line one\nline two\n\nend'))
t.close()
PYEOF

# first_memo TABLE: the first memo field of the first record, as Python's repr of the bytes
first_memo() {
  "$PY" - "$1" <<'PYEOF'
import sys, dbfread
t = dbfread.DBF(sys.argv[1], encoding='latin1')
memo = next(f.name for f in t.fields if f.type == 'M')
value = next(iter(t))[memo]
print(repr((value or '').encode('latin1')))
PYEOF
}

start_shell
for table in dbase_83 dbase_8b dbase_30 foxpro; do
  old=$(first_memo "$work/$table.dbf")
  # The memo as the window saves it: "ZQ" typed before the old text, every line ended by CR LF;
  # a new memo typed into an empty one ends with LF alone.
  want=$("$PY" -c "
import sys
old = eval(sys.argv[1])
if not old:
    print(repr(b'ZQ\n'))
else:
    lines = (b'ZQ' + old).replace(b'\r\n', b'\n').split(b'\n')
    if lines[-1] == b'': lines.pop()
    print(repr(b''.join(line + b'\r\n' for line in lines)))" "$old")
  run_zelt "$table.dbf"
  wait_for "[0]$table.dbf" || continue
  keys Space
  wait_for "Memo editor" || continue
  keys Z Q F2
  sleep 0.3
  check_not "$table: the memo window closed" "Memo editor"
  keys Escape
  wait_for "zelt-exit:0"
  got=$(first_memo "$work/$table.dbf")
  if [ "$got" != "$want" ]; then
    echo "FAIL $table: dbfread reads $got, want $want"
    failures=$((failures + 1))
  fi
done
finish
